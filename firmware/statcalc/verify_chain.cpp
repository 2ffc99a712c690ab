/*
 * Evaluates a chain of relations in token text for the verify feature. Chain scans the first side
 * into a zeroed 56-byte stack frame, reads the relation token that ended that scan, and then
 * loops: step past the token, scan the next side, compare the pair through VerifyRelationTable,
 * and carry the right value over as the next left. Every link is evaluated even after one fails,
 * so a later error is still reported; the truths are ANDed and stored as (1 or 0, 0) in the
 * record. StepTokenPointerBack works on the word at ER4, which VerifyRelationChain sets before the
 * chain begins.
 */
#include "firmware/statcalc/verify_chain.h"

#include <array>
#include <optional>

#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/verify_relation_table.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/services.h"

namespace fw {
namespace {

using emu::Regs;
constexpr uint8_t NotComparable = 3;
constexpr uint8_t LastRelationIndex = 5;
constexpr uint8_t EqualIndex = 0;
constexpr uint8_t NotEqualIndex = 3;
constexpr unsigned ValueBytes = 28;

uint16_t LoadWordAt(uint16_t at) {
  uint8_t bytes[2] = {};
  LoadGroup(at, bytes, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
void StoreWordAt(uint16_t at, uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  StoreGroup(at, bytes, 2);
}
uint8_t ByteAt(uint16_t at) {
  uint8_t value = 0;
  LoadByte(at, value);
  return value;
}

// The left and right values of the link being compared, zero to start with: outside the
// complex calculation a scan fills only the real part.
class ChainFrame {
 public:
  ChainFrame() {
    const std::array<uint8_t, 2 * ValueBytes> zero{};
    FramePush(zero.data(), zero.size());
    // base_ is the SP after the push, so the left value occupies the lower 28 bytes and the right
    // value the upper 28.
    base_ = Regs.SP;
  }
  // The 56 bytes are popped and discarded.
  ~ChainFrame() { FramePop(nullptr, 2 * ValueBytes); }
  ChainFrame(const ChainFrame&) = delete;
  ChainFrame& operator=(const ChainFrame&) = delete;

  uint16_t Left() const { return base_; }
  uint16_t Right() const { return static_cast<uint16_t>(base_ + ValueBytes); }

 private:
  uint16_t base_ = 0;
};

uint8_t Scan(uint16_t word, uint16_t into) {
  Regs.SetER(0, word);
  Regs.SetER(2, into);
  ScanExpressionB();
  return Regs.R[0];
}

// The relation index of the token at `at` (its last byte), if it is a relation.
std::optional<uint8_t> RelationAt(uint16_t at) {
  const uint8_t token = ByteAt(at);
  if (token == TokenEquals) return EqualIndex;
  // Any other relation is taken as a last byte of at most 5 preceded by TokenLeadFB, and that byte
  // is the index itself.
  if (token <= LastRelationIndex && ByteAt(static_cast<uint16_t>(at - 1)) == TokenLeadFB) return token;
  return std::nullopt;
}

// The scan position stepped back onto the token that ended the last scan; its address.
uint16_t StepBackToEnding(uint16_t word) {
  StepTokenPointerBack();
  return LoadWordAt(word);
}

void SetSmall(uint16_t at, uint8_t value) {
  Regs.SetER(0, at);
  Regs.R[2] = value;
  BcdSetSmallInt();
}

bool IsZero(uint16_t number) {
  return On(BcdSignOf, number) == BcdSignZero;
}

// One link: the handler of `index` on the two values; R0 of a failure, else the truth.
struct Link {
  uint8_t status = 0;
  bool holds = false;
};
Link CompareOne(uint8_t index, uint16_t left, uint16_t right) {
  On(VerifyRelationTable[index], left, right);
  return {Regs.R[0], Regs.R[1] == 1};
}
Link CompareLink(uint8_t index, uint16_t left, uint16_t right) {
  Link link = CompareOne(index, left, right);
  if (link.status != 0 || MODE_Main != ModeComplex) return link;
  const auto left_imaginary = static_cast<uint16_t>(left + BcdBytes);
  const auto right_imaginary = static_cast<uint16_t>(right + BcdBytes);
  // Ordering relations need both imaginary parts zero, or the link is not comparable; = needs both
  // parts equal, and != holds if either part differs. Example: 1+2i != 1+3i gives false on the
  // real parts and true on the imaginary ones, so the link holds.
  if (index != EqualIndex && index != NotEqualIndex) {
    if (!IsZero(left_imaginary) || !IsZero(right_imaginary)) return {NotComparable, false};
    return link;
  }
  const Link imaginary = CompareOne(index, left_imaginary, right_imaginary);
  if (imaginary.status != 0) return imaginary;
  link.holds = index == EqualIndex ? link.holds && imaginary.holds : link.holds || imaginary.holds;
  return link;
}

uint8_t Chain(uint16_t word, uint16_t record) {
  ChainFrame frame;
  if (const uint8_t status = Scan(word, frame.Left()); status != 0) return status;
  // The scan stops on the relation, so one step back lands on its last byte.
  const std::optional<uint8_t> first = RelationAt(StepBackToEnding(word));
  if (!first) return SyntaxError;
  // The direction every relation of the chain keeps; "=" leaves it to the next one.
  uint8_t direction = *first;
  uint8_t index = direction;
  bool answer = true;
  for (;;) {
    emu::SvcPollBreakKey();
    if (Regs.R[0] != 0) return BreakError;
    // One step forward, past the relation's last byte, undoing the step back.
    StoreWordAt(word, static_cast<uint16_t>(LoadWordAt(word) + 1));
    if (const uint8_t status = Scan(word, frame.Right()); status != 0) return status;
    const Link link = CompareLink(index, frame.Left(), frame.Right());
    if (link.status != 0) return link.status;
    // There is no early return on false: the remaining sides are still scanned and compared.
    answer = answer && link.holds;

    const uint16_t ending = StepBackToEnding(word);
    // A zero byte ends the text; the record gets the truth as its real part and 0 as its imaginary
    // part.
    if (ByteAt(ending) == 0) {
      SetSmall(record, answer ? 1 : 0);
      SetSmall(static_cast<uint16_t>(record + BcdBytes), 0);
      return 0;
    }
    // ER0 = right, ER2 = left: the right value carried over as the next link's left.
    Regs.SetER(0, frame.Right());
    Regs.SetER(2, frame.Left());
    CopyCalcValue();
    const std::optional<uint8_t> next = RelationAt(ending);
    if (!next) return SyntaxError;
    index = *next;
    // A plain = neither sets nor checks the direction.
    if (ByteAt(ending) == TokenEquals) continue;
    // A chain that began with = takes its direction from the first relation that is not =.
    if (direction == EqualIndex) {
      direction = index;
    } else if (direction % 3 != index % 3) {
      return SyntaxError;
    }
  }
}

}  // namespace

void StepTokenPointerBack() {
  // ER4 holds the address of the scan-position word, which VerifyRelationChain sets before the
  // chain runs.
  const uint16_t word = Regs.ER(4);
  StoreWordAt(word, static_cast<uint16_t>(LoadWordAt(word) - 1));
}

void VerifyRelationChain() {
  ReturnSlot return_slot;
  SavedRegisters kept(4, 12);
  const uint16_t word = Regs.ER(0);
  const uint16_t record = Regs.ER(2);
  // ER4 gets the word so that StepTokenPointerBack, called from inside Chain, finds it; kept puts
  // the saved registers back on return.
  Regs.SetER(4, word);
  AnswerByte(Chain(word, record));
}

}  // namespace fw
