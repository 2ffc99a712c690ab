// Editing one variable's value on an input line of its own: the line is evaluated on = and
// its value stored; an error keeps the line open at the error.
#include <algorithm>
#include <array>
#include <optional>

#include "firmware/eval/calc_entries.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/implicit_brackets.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/template_linearizing.h"
#include "firmware/system/input/token_classes_brackets.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/variable_keys.h"
#include "firmware/system/screens/variable_screen.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kEditorDone = 3;

// Keys that would put something the value line cannot hold (statements, relations,
// commands of other screens); the complex mode's extra keys are among them.
constexpr std::array<uint16_t, 13> kDroppedKeys = {KeyCodeIntegral,      KeyCodeDerivative,
                                                   KeyCodeSum,           KeyCodeProduct,
                                                   TokenPercent,         TokenPolar,
                                                   TokenRectangular,     TokenStatementSeparator,
                                                   KeyCodeRecurringMark, TokenDivisionWithRemainder,
                                                   TokenEquals,          TokenPreAns,
                                                   TokenSimplify};

struct Evaluated {
  uint8_t status;
  // Where the evaluator stopped; empty when the bracket check refused the line, which has
  // put the cursor on the bracket itself.
  std::optional<std::size_t> error_at;
};

// The line as the evaluator reads it, evaluated into `result`.
Evaluated EvaluateLine(std::array<uint8_t, emu::CalcResultBytes>& result) {
  const std::span<uint8_t> buffer(emu::EXECODEBUFTOP.Data(), emu::EXECODEBUFTOP.Size());
  const std::span<const uint8_t> line(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size());
  if (IsMathInput()) {
    const TokenLine natural(line, emu::INPUTBUFTOP.Address());
    if (CheckBracketNesting(natural) == 0) return {SyntaxError, std::nullopt};
    LinearizeTemplates(buffer, natural, 0, LinearizeScope::WholeLine);
  } else {
    std::copy(line.begin(), line.end(), buffer.begin());
  }
  std::span<uint8_t> text = buffer;
  const uint8_t status = emu::CallCalcWithText(CalcEntry, text, result.data());
  const std::size_t stopped =
      text.empty() ? buffer.size() : static_cast<std::size_t>(text.data() - buffer.data());
  return {status, std::min(stopped, buffer.size() - 1)};
}

void PutErrorPositionIntoLine(std::size_t position) {
  if (IsMathInput()) {
    std::array<uint8_t, emu::CalcTextBytes> linear{};
    LinearizeTemplates(linear, InputTokenLine(), position, LinearizeScope::UpToOffset);
  } else {
    bCursolPos = static_cast<uint8_t>(std::min<std::size_t>(position, emu::INPUTBUFTOP.Size() - 1));
  }
}

}  // namespace

uint16_t DropVariableScreenKey(uint16_t key) {
  return std::find(kDroppedKeys.begin(), kDroppedKeys.end(), key) != kDroppedKeys.end() ? 0 : key;
}

uint8_t EditVariableValue(uint8_t index) {
  gRclStrSW = 1;
  StateDisp = DispCalculation;
  EnterInputScreen(1);
  StateMain = 0;
  for (;;) {
    ProcessCalcKey(0);
    VramToLcd(0);
    const uint16_t key = DropVariableScreenKey(GetKey(KeysNoFormatFunctionVariableSettings));
    NowKeyCode = key;
    if (key == KeyCodeHome) {
      StateMain = kEditorDone;
      return 1;
    }
    if (key == KeyCodeBack) {
      StateMain = kEditorDone;
      return 0;
    }
    if (!IsEqualsKey(key)) continue;

    natCountMax = 0;
    LastCode = 0;
    NowKeyCode = 0;  // the key is this screen's, not the line's
    if (emu::INPUTBUFTOP[0] == 0) continue;
    AddImplicitBrackets();
    std::array<uint8_t, emu::CalcResultBytes> result{};
    const Evaluated evaluated = EvaluateLine(result);
    if (evaluated.status == 0 || evaluated.status > LastErrorNumber) {
      StoreSelectedVariable(ConstValueRecord(result.data(), ValueRecordBytes), index);
      StateMain = kEditorDone;
      return 0;
    }
    if (evaluated.error_at) PutErrorPositionIntoLine(*evaluated.error_at);
    StateInput = ErrorShown;
    const uint16_t closed_by = ShowError(evaluated.status);
    StateInput = InputTyping;
    natCountMax = 0;
    if (IsMathInput()) {
      const std::span<uint8_t> copy = ExecuteCopyBuffer();
      if (!copy.empty())
        std::copy_n(emu::INPUTBUFTOP.Data(), std::min<std::size_t>(copy.size(), emu::INPUTBUFTOP.Size()),
                    copy.begin());
      bCursolPosLast = bCursolPos;
    }
    if (closed_by == KeyCodeHome) {
      NowKeyCode = KeyCodeHome;
      StateMain = kEditorDone;
      return 1;
    }
    NowKeyCode = KeyCodeEdit;
  }
}

}  // namespace fw
