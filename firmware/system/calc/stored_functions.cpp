// The stored functions f(x) and g(x): evaluated with an argument, loaded for editing, and
// searched for the Abs( token.
#include "firmware/system/calc/mode_loop.h"

#include <array>
#include <cstring>

#include "firmware/eval/calc_entries.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/template_linearizing.h"
#include "firmware/system/input/token_classes_brackets.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Any other value of `which` selects g(x); this file passes 2 for it.
constexpr uint8_t FunctionF = 1;

const emu::RamArea& StoredFunction(uint8_t which) {
  return which == FunctionF ? emu::TBL_FX_KEEP : emu::TBL_GX_KEEP;
}

std::span<const uint8_t> Bytes(const emu::RamArea& area) {
  return std::span<const uint8_t>(area.Data(), area.Size());
}

// Searches the area's whole size, token by token.
bool Contains(const emu::RamArea& function, uint8_t token) {
  return FindToken(Bytes(function), token) != nullptr;
}

// The function text as the evaluator reads it: linear tokens. False when the natural
// form's templates do not nest.
bool LinearFunctionText(const emu::RamArea& function, std::span<uint8_t> text) {
  const TokenLine line(Bytes(function), function.Address());
  if (IsSetup2D == 0) {
    CopyTokenString(text, line.Bytes());
    return true;
  }
  const uint32_t shown = pExecuteDisp;
  pExecuteDisp = function.Address();
  const bool nested = CheckBracketNesting(line) != 0;
  if (nested) LinearizeTemplates(text, line, 0, LinearizeScope::CopyOnly);
  pExecuteDisp = shown;
  return nested;
}

// The tokens a stored function may not hold in this state; 6 for a function that reaches
// itself through a reference.
uint8_t CheckFunctionTokens(std::span<const uint8_t> text, uint8_t which) {
  const uint8_t self = which == FunctionF ? TokenStoredFunctionF : TokenStoredFunctionG;
  const bool complex = MODE_Main == ModeComplex;
  const bool solver = MODE_Main == ModeEquation && MODE_sub == 8;
  const bool in_formula = Sikisyori1 != 0;
  const TokenLine line(text);
  // The walk stops at the terminator or the end of the text.
  for (std::size_t at = 0; at < line.Size() && line[at] != 0; at = line.Next(at)) {
    const uint8_t token = line[at];
    if (token >= 0x41 && token <= 0x45 && line[at + 1] >= 0x30 && line[at + 1] <= 0x39) return SyntaxError;
    if ((token == 0x50 || token == 0x53) && (complex || solver || in_formula)) return SyntaxError;
    if ((token == 0x51 || token == 0x52) && (complex || in_formula)) return SyntaxError;
    if (token == 0xAA) return SyntaxError;
    if (token == 0xD7 && complex) return SyntaxError;
    if (token == TokenStoredFunctionF && Contains(emu::TBL_FX_KEEP, self)) return CircularError;
    if (token == TokenStoredFunctionG && Contains(emu::TBL_GX_KEEP, self)) return CircularError;
  }
  return 0;
}

// The evaluator's state that an evaluation inside another one must give back.
struct EvaluatorState {
  uint8_t formula1 = Sikisyori1;
  uint8_t formula2 = Sikisyori2;
  uint32_t top = pExecuteTop;
  std::array<uint8_t, 48> functions{};
  std::array<uint8_t, 140> numbers{};

  EvaluatorState() {
    std::memcpy(functions.data(), emu::FUNCSTACKTOP.Data(), functions.size());
    std::memcpy(numbers.data(), emu::NUMSTACKTOP.Data(), numbers.size());
  }
  void Restore() const {
    std::memcpy(emu::FUNCSTACKTOP.Data(), functions.data(), functions.size());
    std::memcpy(emu::NUMSTACKTOP.Data(), numbers.data(), numbers.size());
    Sikisyori1 = formula1;
    Sikisyori2 = formula2;
    pExecuteTop = top;
  }
};

// Walks a function's tokens for Abs(; `other` is set when it refers to the other one.
bool HoldsAbs(const emu::RamArea& function, uint8_t other_reference, bool& other) {
  const TokenLine line(Bytes(function));
  for (std::size_t at = 0; at < line.Size() && line[at] != 0; at = line.Next(at)) {
    if (line[at] == TokenAbsoluteValue) return true;
    if (line[at] == other_reference) other = true;
  }
  return false;
}

// f(x) and g(x) may refer to each other: each is visited once.
uint8_t HasToken68(uint8_t which) {
  bool other = false;
  const uint8_t other_reference = which == FunctionF ? TokenStoredFunctionG : TokenStoredFunctionF;
  if (HoldsAbs(StoredFunction(which), other_reference, other)) return 1;
  if (!other) return 0;
  bool unused = false;
  const uint8_t back_reference = which == FunctionF ? TokenStoredFunctionF : TokenStoredFunctionG;
  return HoldsAbs(StoredFunction(which == FunctionF ? 2 : FunctionF), back_reference, unused) ? 1 : 0;
}

constexpr uint8_t StateDispSubFunction = 5;

}  // namespace

// An empty function gives UndefinedError and a text that does not nest gives SyntaxError, before
// any state changes. Then X is saved and set to the argument, and the evaluator state is
// snapshotted after that store. The text is evaluated, the evaluator state is restored, and the
// result is copied over `record`. X gets its old value back last. `record` is read as the argument
// and then written with CalcResultBytes of result.
uint8_t PrepareFunctionText(uint8_t* record, uint8_t which) {
  const emu::RamArea& function = StoredFunction(which);
  if (function.Data()[0] == 0) return UndefinedError;
  std::array<uint8_t, emu::CalcTextBytes> text{};
  if (!LinearFunctionText(function, text)) return SyntaxError;
  if (const uint8_t refused = CheckFunctionTokens(text, which); refused != 0) return refused;

  const emu::RamArea x_re = VariableSlotRe(VariableSlot::X);
  const emu::RamArea x_im = VariableSlotIm(VariableSlot::X);
  BcdNumber saved_re{};
  BcdNumber saved_im{};
  std::memcpy(saved_re.data(), x_re.Data(), BcdBytes);
  std::memcpy(saved_im.data(), x_im.Data(), BcdBytes);
  StoreVariable(static_cast<uint8_t>(VariableSlot::X), ConstValueRecord(record, ValueRecordBytes));
  const EvaluatorState evaluator;

  std::array<uint8_t, emu::CalcResultBytes> result{};
  std::span<uint8_t> reading(text);
  // The evaluator's status is returned as it is; the result bytes are copied to `record` whatever
  // it is.
  const uint8_t status = emu::CallCalcWithText(CalcEntry, reading, result.data());

  evaluator.Restore();
  std::memcpy(record, result.data(), result.size());
  // Both parts of X get back what they held before the call.
  std::memcpy(x_re.Data(), saved_re.data(), BcdBytes);
  std::memcpy(x_im.Data(), saved_im.data(), BcdBytes);
  return status;
}

uint8_t FxHasToken68() {
  return HasToken68(FunctionF);
}
uint8_t GxHasToken68() {
  return HasToken68(2);
}

// StateDisp is set to the list display on every path out, including the undefined-function error.
// f(x) goes through PrepareExecuteBuffer. g(x) is copied into the input line and then linearized,
// or copied, into `out`.
uint8_t LoadFunctionForEdit(uint8_t which, std::span<uint8_t>& out) {
  StateDisp = DispCalculation;
  StateDispSub = StateDispSubFunction;
  pExecuteDisp = emu::INPUTBUFTOP.Address();
  const emu::RamArea& function = StoredFunction(which);
  if (function.Data()[0] == 0) {
    StateDisp = DispList;
    return UndefinedError;
  }
  uint8_t status = 0;
  if (which == FunctionF) {
    // The table's f(x) line takes the function into the line itself.
    if (PrepareExecuteBuffer(out) == 0) status = SyntaxError;
  } else {
    // Outside undo mode, `out` is empty, and only the input line receives the function.
    out = IsUndoMode() ? std::span<uint8_t>(emu::EXECODEBUFTOP.Data(), emu::EXECODEBUFTOP.Size())
                       : std::span<uint8_t>{};
    const std::span<uint8_t> line(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size());
    CopyTokenString(line, Bytes(function));
    if (IsMathInput()) {
      const TokenLine natural(line, emu::INPUTBUFTOP.Address());
      // Templates that do not nest give SyntaxError, but the input line already holds the
      // function.
      if (CheckBracketNesting(natural) == 0) {
        status = SyntaxError;
      } else if (!out.empty()) {
        LinearizeTemplates(out, natural, 0, LinearizeScope::WholeLine);
      }
    } else if (!out.empty()) {
      CopyTokenString(out, line);
    }
  }
  StateDisp = DispList;
  return status;
}

}  // namespace fw
