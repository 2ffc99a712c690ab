/*
 * Reads tokens at the scan pointer ER14, steps the pointer forward or back, and sorts tokens into
 * evaluator classes. Answers come in R0 or R2, with the flags set from the answer. FetchToken,
 * SkipToken and ReadDigitToken advance by the token's length, which is two bytes from a first byte
 * of TwoByteTokenLead or above and one byte otherwise. PreviousTokenPosition steps back one or two
 * bytes but never before ScanStartWord. An address that does not map reads as byte 0.
 */
#include "firmware/eval/scan/token_reading.h"

#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/text/token_codes.h"

namespace fw {

namespace {

using emu::Regs;

// ReadDigitToken's answer for a token that is neither a digit nor the end.
constexpr uint8_t kNotADigit = 0xFF;

// The byte at an emulated address, 0 where nothing maps.
uint8_t TokenByteAt(uint16_t address) {
  uint8_t byte = 0;
  LoadByte(address, byte);
  return byte;
}

bool Maps(uint16_t address) {
  return emu::EmuHostAddress(address) != nullptr;
}

// The token at a position and its length in bytes.
struct TokenAt {
  uint16_t token;
  uint16_t length;
};
// The bytes FD 32 give token 0xFD32 with length 2, with the first byte high.
TokenAt ReadTokenAt(uint16_t position) {
  const uint8_t first = TokenByteAt(position);
  if (first < TwoByteTokenLead) return {first, 1};
  return {static_cast<uint16_t>(first << 8 | TokenByteAt(static_cast<uint16_t>(position + 1))), 2};
}

// R0 gets the answer and Z is set for 0, the form in which the set tests and ClassifyToken answer.
void AnswerFlag(uint8_t answer) {
  Regs.R[0] = answer;
  Regs.SetFlag(emu::FlagZ, answer == 0);
}

}  // namespace

void FetchToken() {
  const TokenAt at = ReadTokenAt(Regs.ER(14));
  Regs.SetER(0, at.token);
  Regs.SetER(14, static_cast<uint16_t>(Regs.ER(14) + at.length));
  Regs.R[3] = static_cast<uint8_t>(at.token >> 8);
  Regs.R[2] = EvaluatorTokenKind(at.token);
  SetByteFlags(Regs.R[2]);
}

void SkipToken() {
  const uint16_t position = Regs.ER(14);
  uint16_t next = 0;
  if (Maps(position)) {
    next = static_cast<uint16_t>(position + ReadTokenAt(position).length);
    // A position past RAM becomes 0, the same as a pointer that does not map.
    if (!emu::IsRamAddress(next)) next = 0;
  }
  Regs.SetER(14, next);
}

void PreviousTokenPosition() {
  const uint16_t start = ScanStartWord;
  const uint16_t current = Regs.ER(14);
  uint16_t previous = 0;
  // A pointer at or before the start, or one that does not map, gives 0. From start 0x9000 and
  // current 0x9003 with 0xFD at 0x9001, the result is 0x9001.
  if (Maps(current) && start < current) {
    previous = static_cast<uint16_t>(current - 1);
    // Two bytes back stands the lead of a two-byte token, unless that is before the start.
    if (previous != start && TokenByteAt(static_cast<uint16_t>(current - 2)) >= TwoByteTokenLead)
      previous = static_cast<uint16_t>(current - 2);
  }
  Regs.SetER(14, previous);
}

void ClassifyToken() {
  AnswerFlag(EvaluatorTokenKind(Regs.ER(0)));
}

void TokenClassOf() {
  Regs.SetER(0, Regs.ER(2));
  Regs.R[2] = EvaluatorTokenKind(Regs.ER(0));
  SetByteFlags(Regs.R[2]);
}

void IsTokenInSetA() {
  const uint16_t token = Regs.ER(0);
  // One-byte prefix functions below 0xC1 pass, except 0x6A, 0x6B, 0x85, 0x86 and 0x92; of the
  // multi-argument tokens, only 0x7D passes.
  const bool single_argument_function = token <= 0xFF && EvaluatorTokenKind(token) == KindPrefixFunction &&
                                        token < 0xC1 && token != 0x6A && token != 0x6B && token != 0x85 &&
                                        token != 0x86 && token != 0x92 &&
                                        (token == 0x7D || !IsMultiArgumentToken(token));
  AnswerFlag(single_argument_function ? 1 : 0);
}

void IsTokenInSetB() {
  // The token is rebuilt from R3 and R0, so R1 does not affect the class, while the TokenSimplify
  // test uses all of ER0.
  const uint16_t token = static_cast<uint16_t>(Regs.R[3] << 8 | Regs.R[0]);
  const uint8_t token_class = EvaluatorTokenKind(token);
  const bool follows_operand =
      Regs.ER(0) != TokenSimplify && token_class >= KindPostfix && token_class <= KindStore;
  AnswerFlag(follows_operand ? 1 : 0);
}

void ReadDigitToken() {
  // ER2 is saved because FetchToken puts the class in R2 and the first byte in R3.
  SavedRegisters er2(2, 2);
  FetchToken();
  const uint16_t token = Regs.ER(0);
  // Token 0x37 answers 7 with C set.
  const bool digit = token >= 0x30 && token <= 0x39;
  uint8_t answer = kNotADigit;
  if (digit)
    answer = static_cast<uint8_t>(token - 0x30);
  else if (Regs.R[2] == KindExpressionEnd)
    answer = 0x0A;
  Regs.R[0] = answer;
  Regs.SetFlag(emu::FlagC, digit);
}

}  // namespace fw
