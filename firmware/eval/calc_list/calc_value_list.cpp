/*
 * Builds the list of variables a stored calculation asks for. FetchToken scans the token code in
 * EXECODEBUFTOP through ER14, and List records each of A to z once, in first-use order. Outside
 * the equation display bit the scan also follows statements: a statement that begins "V =" makes V
 * its target, and V counts as assigned after the next statement separator. A later read of an
 * assigned variable is then not listed. ScanStartWord is set for the scan and reset to 0 after it.
 */
#include "firmware/eval/calc_list/calc_value_list.h"

#include <cstdint>

#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kFree = 0xFF;
constexpr unsigned kListBytes = 11;
constexpr uint8_t kVariableClass = 5;
constexpr uint8_t kOperatorClass = 2;
constexpr uint8_t kTerminatorClass = 10;
constexpr uint8_t kNoTarget = 0xFF;

// Adds the token at the first free byte unless it is already in the list; when all 11 bytes are
// taken, a new token is dropped.
void List(uint8_t token) {
  uint8_t* list = emu::CALC_VAL_LIST.Data();
  for (unsigned i = 0; i < kListBytes; ++i) {
    if (list[i] == token) return;
    if (list[i] == kFree) {
      list[i] = token;
      return;
    }
  }
}

// Only A to z name a value a prompt can ask for; the other variable-class tokens (Ans,
// PreAns, the cell mark, the work values) count as the answer memories do.
bool Listed(uint16_t token) {
  return token >= TokenVariableA && token <= TokenVariableZ;
}

}  // namespace

void BuildCalcValList() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  uint8_t* list = emu::CALC_VAL_LIST.Data();
  for (unsigned i = 0; i < kListBytes; ++i) list[i] = kFree;
  // With DispEquationBit set, every A-z that is read is listed, with no statement tracking and no
  // error on an empty list.
  const bool list_all = (StateDisp & DispEquationBit) != 0;
  uint16_t assigned = 0;  // bit = token - 0x41
  uint8_t target = kNoTarget;
  bool in_statement = false;
  const uint16_t start = emu::EXECODEBUFTOP.Address();
  const auto end = static_cast<uint16_t>(start + emu::EXECODEBUFTOP.Size());
  ScanStartWord = start;
  Regs.SetER(14, start);
  // The scan runs while ER14 stays within the buffer, or until it meets a terminator other than
  // the statement separator.
  while (Regs.ER(14) >= start && Regs.ER(14) < end) {
    FetchToken();
    const uint16_t token = Regs.ER(0);
    const uint8_t token_class = Regs.R[2];
    if (token_class == kVariableClass) {
      if (!Listed(token)) {
        // A variable that is not listed, such as Ans, still starts a statement, so a following '='
        // is not taken as an assignment.
        in_statement = true;
        continue;
      }
      const auto bit = static_cast<uint16_t>(1U << (token - TokenVariableA));
      if (!list_all) {
        // Only the first token of a statement is tested for assignment. The next token is fetched,
        // and if it is not an operator-class '=' the scan steps back so that token is read again.
        if (!in_statement) {
          in_statement = true;
          FetchToken();
          if (Regs.ER(0) == TokenEquals && Regs.R[2] == kOperatorClass) {
            target = static_cast<uint8_t>(token);
            // The target itself is not listed.
            continue;
          }
          PreviousTokenPosition();
        }
        if ((assigned & bit) != 0) continue;
      }
      List(static_cast<uint8_t>(token));
    } else if (token_class == kTerminatorClass) {
      // A statement separator closes the statement and marks its target assigned for the
      // statements after it; any other terminator ends the scan.
      if (token != TokenStatementSeparator) break;
      in_statement = false;
      if (target != kNoTarget) assigned = static_cast<uint16_t>(assigned | 1U << (target - TokenVariableA));
      target = kNoTarget;
    } else {
      in_statement = true;
    }
  }
  ScanStartWord = 0;
  // NoVariableError is given only when statement analysis ran and nothing was listed.
  Regs.R[0] = !list_all && list[0] == kFree ? NoVariableError : 0;
}

}  // namespace fw
