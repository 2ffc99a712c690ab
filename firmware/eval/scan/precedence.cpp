/*
 * Decides, from token priorities, when the operator tokens waiting on the function stack are
 * computed. The stack holds R10 two-byte entries, which StackedToken reads. Each reduction looks
 * at the top entry and either stops, by Compare or its own mode, or pops it through ComputeTop,
 * which hands it to DispatchToken. Each loop ends at an empty stack, a stopping token or the first
 * nonzero R2, and KeptTokenRegister restores ER0 on every one of those exits. FractionChainCheck
 * walks the same entries without computing any of them.
 */
#include "firmware/eval/scan/precedence.h"

#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/token_dispatcher.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"

namespace fw {

namespace {

using emu::Regs;

// The answers of ComparePriority.
constexpr uint8_t kLeaveStacked = 0;
constexpr uint8_t kSameAsStacked = 1;
constexpr uint8_t kComputeStacked = 2;

// Identical tokens answer 1, so a caller can tell a repeated operator from a higher one; an
// identical bracket stays instead, since each nested bracket waits for its own closing.
uint8_t Compare(uint16_t incoming, uint16_t stacked) {
  if (incoming == stacked) return IsOpenBracketToken(stacked) ? kLeaveStacked : kSameAsStacked;
  // An opening bracket stops every reduction but the one that "=" causes.
  if (IsOpenBracketToken(stacked)) return incoming == TokenEquals ? kComputeStacked : kLeaveStacked;
  // Equal priorities compute the stacked token first: one group associates to the left.
  return TokenPriority(stacked) >= TokenPriority(incoming) ? kComputeStacked : kLeaveStacked;
}

// Entries are two bytes, low byte first, and index 0 is the bottom entry.
uint16_t StackedToken(uint8_t index) {
  uint8_t token[2] = {0, 0};
  LoadGroup(static_cast<uint16_t>(FunctionStackAddress + 2 * index), token, 2);
  return static_cast<uint16_t>(token[1] << 8 | token[0]);
}

// Pops the top token and computes it; R2 := DispatchToken's status.
void ComputeTop() {
  // R10 drops before the dispatch, so the handler sees a stack without the token it computes.
  const uint8_t top = static_cast<uint8_t>(Regs.R[10] - 1);
  const uint16_t token = StackedToken(top);
  Regs.R[10] = top;
  Regs.SetER(0, token);
  DispatchToken();
}

// The reductions keep ER0 for their caller; DispatchToken does not.
class KeptTokenRegister {
 public:
  // ER0 is captured here and written back by the destructor, so it comes back after an early error
  // return as well.
  KeptTokenRegister() : token_(Regs.ER(0)) {}
  ~KeptTokenRegister() { Regs.SetER(0, token_); }
  KeptTokenRegister(const KeptTokenRegister&) = delete;
  KeptTokenRegister& operator=(const KeptTokenRegister&) = delete;
  uint16_t Token() const { return token_; }

 private:
  uint16_t token_;
};

enum class ReduceMode { All, ToBracket, ToSeparator };

void Reduce(ReduceMode mode) {
  KeptTokenRegister kept;
  Regs.R[2] = 0;
  while (Regs.R[10] != 0) {
    const uint16_t stacked = StackedToken(static_cast<uint8_t>(Regs.R[10] - 1));
    // A pending sexagesimal mark is refused by every mode of reduction.
    if (stacked == TokenSexagesimalMark) {
      Regs.R[2] = SyntaxError;
      return;
    }
    // A special function's token stays uncomputed for its own routine, which goes on reading its
    // argument.
    if (EvaluatorTokenKind(stacked) == KindSpecialFunction) return;
    const bool bracket = IsOpenBracketToken(stacked);
    if (bracket && mode == ReduceMode::ToSeparator && IsMultiArgumentToken(stacked)) return;
    ComputeTop();
    if (Regs.R[2] != 0) return;
    // In the All mode an opening bracket is computed and the loop goes on, so brackets left open
    // are closed at the end.
    if (bracket && mode == ReduceMode::ToBracket) return;
  }
}

}  // namespace

bool IsOpenBracketToken(uint16_t token) {
  return token < 0x97 || token == 0xC9 || token == 0xCA;
}

bool IsMultiArgumentToken(uint16_t token) {
  return (token >= 0x7D && token <= 0x82) || (token >= 0x87 && token <= 0x8E) || token == 0x93 ||
         token == 0x94;
}

uint8_t TokenPriority(uint16_t token) {
  const uint8_t lead = static_cast<uint8_t>(token >> 8);
  // Any other two-byte token is ranked by its low byte alone.
  if (lead == 0xFE || lead == 0xFA) return 9;
  const uint8_t code = static_cast<uint8_t>(token);
  struct Band {
    uint8_t first;
    uint8_t priority;
  };
  // From the highest band down; the first band a code reaches gives its priority.
  constexpr Band kBands[] = {{0xC9, 12}, {0xC8, 11}, {0xC0, 10}, {0xB8, 9}, {0xAF, 8}, {0xAC, 7},
                             {0xAB, 6},  {0xA8, 5},  {0xA6, 4},  {0xA5, 3}, {0xA3, 2}, {0xA0, 1}};
  // Example: 0xAD passes the bands from 0xC9 down to 0xAF and first reaches 0xAC, giving 7; codes
  // below 0xA0 fall through to 0.
  for (const Band& band : kBands)
    if (code >= band.first) return band.priority;
  return 0;
}

void ComparePriority() {
  Regs.R[4] = Compare(Regs.ER(0), Regs.ER(4));
}

void ReduceForOperator() {
  KeptTokenRegister kept;
  const uint16_t incoming = kept.Token();
  Regs.R[2] = 0;
  while (Regs.R[10] != 0) {
    const uint16_t stacked = StackedToken(static_cast<uint8_t>(Regs.R[10] - 1));
    // Only a second sexagesimal mark may meet a pending one, and it then computes it.
    if (stacked == TokenSexagesimalMark && incoming != TokenSexagesimalMark) {
      Regs.R[2] = SyntaxError;
      return;
    }
    const uint8_t order = Compare(incoming, stacked);
    if (order == kLeaveStacked) return;
    // A fraction operator does not compute an equal one before it: they chain.
    if (order == kSameAsStacked && incoming == TokenFraction) return;
    ComputeTop();
    if (Regs.R[2] != 0) return;
  }
}

void ReduceAll() {
  Reduce(ReduceMode::All);
}

void ReduceToBracket() {
  Reduce(ReduceMode::ToBracket);
}

void ReduceToSeparator() {
  Reduce(ReduceMode::ToSeparator);
}

void FractionChainCheck() {
  int pending_fractions = 0;
  uint8_t answer = 0;
  // Example: with R2 = 5 and entries 5 and 4 both 0x00C8, entry 5 counts one, entry 4 counts two,
  // and the answer is 4. Entries answering 2 are passed over, and the first entry that would stay
  // ends the walk with 0.
  for (uint8_t entries = Regs.R[2]; entries != 0; --entries) {
    const uint8_t order = Compare(TokenFraction, StackedToken(static_cast<uint8_t>(entries - 1)));
    if (order == kLeaveStacked) break;
    if (order == kSameAsStacked && ++pending_fractions == 2) {
      answer = entries;
      break;
    }
  }
  Regs.R[2] = answer;
}

}  // namespace fw
