/*
 * Runs the SOLVE type of the equation application. RunSolverInputLoop edits an expression, and an
 * equals key goes to RunSolverFromInput, which saves the input line, prepares it for execution and
 * builds CALC_VAL_LIST. RunSolverVariables lets the user pick the unknown with ChooseSolveVariable
 * and enter its start value with EnterInitialValue. It refuses when another variable in use has an
 * imaginary part, and otherwise hands over to RunSolve, which stores the start value, executes the
 * line and shows the solution. Each step answers a key code that the caller above translates. All
 * of them share the screen state globals, NowKeyCode and the input and execution buffers.
 */
#include "firmware/apps/equation/equation_solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "firmware/apps/equation/equation_mode.h"
#include "firmware/apps/value_entry.h"
#include "firmware/eval/calc_list/calc_value_list.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/key_handler_context.h"
#include "firmware/system/input/open_brackets.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

// StateDispSub while a search runs.
constexpr uint8_t kSolving = 4;
// StateDispSub values the execution leaves when it has a solution; with the choice variant the
// screen also offers continue and exit lines.
constexpr uint8_t kSolution = 0x20;
constexpr uint8_t kSolutionWithChoice = 0x40;
// StateDispSub left behind when the value screen is closed with HOME or BACK.
constexpr uint8_t kLeftValueScreen = 5;
// Ends CALC_VAL_LIST, and also marks that no solvable variable was chosen.
constexpr uint8_t kListEnd = 0xFF;
constexpr uint8_t kLargeFont = 14;

using Line = std::array<uint8_t, 200>;
using Value = std::array<uint8_t, ValueRecordBytes>;

uint16_t Filtered(uint16_t key) {
  // Keys found in SolverIgnoredKeys read as 0.
  return std::find(SolverIgnoredKeys.begin(), SolverIgnoredKeys.end(), key) != SolverIgnoredKeys.end() ? 0 : key;
}

bool IsSolvable(uint8_t token) {
  // Only A to Z can be solved; Ans can be listed but is never chosen.
  return token >= TokenVariableA && token <= TokenVariableZ;
}

// CALC_VAL_LIST walked within its 12 bytes.
std::size_t ListLength() {
  std::size_t n = 0;
  while (n < emu::CALC_VAL_LIST.Size() && emu::CALC_VAL_LIST[n] != kListEnd) ++n;
  return n;
}

std::size_t LineLength(const uint8_t* line, std::size_t size) {
  // Index of the first zero byte, or size when there is none.
  return std::find(line, line + size, 0) - line;
}

// A variable's one-character name: A-F, or the glyphs of x, y and z.
std::string VariableName(uint8_t token) {
  // 0x41-0x46 are their own characters, and 0x47-0x49 become 0x10-0x12, so 0x48 gives 0x11. Any
  // other token reads as a question mark.
  if (token >= 0x41 && token <= 0x46) return std::string(1, static_cast<char>(token));
  if (token >= 0x47 && token <= 0x49) return std::string(1, static_cast<char>(0x10 + token - 0x47));
  return "?";
}

// Display characters even over a solution shown in natural display, whose form writes the
// negative sign as another letter; the solution's form stays for the screen it is on.
std::string ValueText(const Value& value) {
  BcdNumber number;
  std::memcpy(number.data(), value.data(), BcdBytes);
  std::array<char, 64> text{};
  const uint8_t result_form = FcdShift;
  FcdShift = 0;
  FormatNumberText(number, text, 0);
  FcdShift = result_form;
  std::string s(text.data());
  // At most 12 characters are kept.
  if (s.size() > 12) s.resize(12);
  return s;
}

void PutLineBack(const Line& saved) {
  // Copies the whole 200-byte saved line back, including the zeros after its end.
  std::memcpy(emu::INPUTBUFTOP.Data(), saved.data(), saved.size());
}

void CopyExecutedLine() {
  // The line as executed replaces the input buffer, over the input buffer's full size.
  std::memcpy(emu::INPUTBUFTOP.Data(), emu::CALCBUFTOP.Data(), emu::INPUTBUFTOP.Size());
}

// Whether the token string (up to its end, within `size`) reads the variable `token`, and
// which stored functions it calls; walked token by token, so the second byte of a two-byte
// token is never taken for a variable.
struct Uses {
  bool variable = false, f = false, g = false;
};
Uses Scan(const uint8_t* line, std::size_t size, uint8_t token) {
  Uses uses;
  const TokenLine tokens(std::span<const uint8_t>(line, size));
  // Stops at a zero token or the end of the buffer, whichever comes first.
  for (std::size_t at = 0; at < tokens.Size() && tokens[at] != 0; at = tokens.Next(at)) {
    const uint16_t code = tokens.TokenAt(at);
    if (code == token) uses.variable = true;
    if (code == TokenStoredFunctionF) uses.f = true;
    if (code == TokenStoredFunctionG) uses.g = true;
  }
  return uses;
}

}  // namespace

uint8_t HasComplexVariable(uint8_t token) {
  const uint8_t* line = emu::INPUTBUFTOP.Data();
  // A scan for token 0 only collects the f and g calls, since the walk stops at a zero token
  // before it could match.
  const Uses calls = Scan(line, emu::INPUTBUFTOP.Size(), 0);
  // Every variable from Ans to Z except the unknown is looked for in the line and, when the line
  // calls them, in the stored f and g texts.
  for (uint8_t v = TokenAns; v <= TokenVariableZ; ++v) {
    if (v == token) continue;
    bool used = Scan(line, emu::INPUTBUFTOP.Size(), v).variable;
    if (calls.f) used = used || Scan(emu::TBL_FX_KEEP.Data(), emu::TBL_FX_KEEP.Size(), v).variable;
    if (calls.g) used = used || Scan(emu::TBL_GX_KEEP.Data(), emu::TBL_GX_KEEP.Size(), v).variable;
    if (!used) continue;
    Value value{};
    RecallVariable(static_cast<uint8_t>(v - TokenAns), value);
    // The second half of the value record is the imaginary part; the first variable in use with a
    // nonzero one answers 1.
    if (emu::CallBcdSignOf(value.data() + BcdBytes) != BcdSignZero) return 1;
  }
  return 0;
}

uint16_t ChooseSolveVariable(uint8_t& choice) {
  // Up to 12 tokens in the Ans to Z range are gathered in list order; choice is the position of
  // the highlighted one.
  std::array<uint8_t, 12> tokens{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < ListLength(); ++i) {
    const uint8_t t = emu::CALC_VAL_LIST[i];
    if (t >= TokenAns && t <= TokenVariableZ) tokens[count++] = t;
  }
  // With no entry or a single one no list is shown, and the shifted execute key is answered as if
  // confirmed.
  if (count == 0) {
    choice = kListEnd;
    return KeyCodeShiftedExe;
  }
  if (count == 1) {
    choice = IsSolvable(tokens[0]) ? 0 : kListEnd;
    return KeyCodeShiftedExe;
  }
  std::size_t current = 0, top = 0;
  for (;;) {
    top = std::min(top, current);
    if (current >= top + 3) top = current - 2;
    std::array<std::string, 3> lines;
    for (std::size_t i = 0; i < 3; ++i)
      if (top + i < count) lines[i] = VariableName(tokens[top + i]);
    ShowFourLineScreen(GetMessage(MessageUnknown), lines[0], lines[1], lines[2],
                       static_cast<uint8_t>(current - top + 2));
    emu::SetHostReportText(lines[current - top]);
    const uint16_t key = GetKey(KeysNoFormatCatalogFunctionToolsSettings);
    // Up and Down wrap around; the page keys move three rows and stop at the ends.
    if (key == KeyCodeUp) current = current == 0 ? count - 1 : current - 1;
    if (key == KeyCodeDown) current = current + 1 == count ? 0 : current + 1;
    if (key == KeyCodePageUp) current = current >= 3 ? current - 3 : 0;
    if (key == KeyCodePageDown) current = std::min(current + 3, count - 1);
    if (key == KeyCodeHome || key == KeyCodeBack) return key;
    if (IsEqualsKey(key)) {
      // Confirming a non-solvable entry such as Ans answers kListEnd.
      choice = IsSolvable(tokens[current]) ? static_cast<uint8_t>(current) : kListEnd;
      return key;
    }
  }
}

uint16_t EnterInitialValue(uint8_t token, ValueRecord value) {
  const uint8_t shown = StateDisp;
  const uint8_t entry_sub = StateDispSub;
  StateDisp = DispSolver;
  StateDispSub = 2;
  Value start{};
  std::copy(value.begin(), value.end(), start.begin());
  int line = 1;
  uint16_t result = 0;
  for (;;) {
    StateInput = InputResultShown;
    const std::string label = VariableName(token) + "=" + ValueText(start);
    std::string execute = "\xF0\x33";
    execute += GetMessage(MessageExecute);
    ShowFourLineScreen(GetMessage(MessageEnterValue), GetMessage(MessageInitial), label, execute,
                       static_cast<uint8_t>(line + 2));
    emu::SetHostReportText(ValueText(start));
    const uint16_t key = Filtered(GetKey(line == 2 ? KeysNoMenusSettings : KeysNoFormatToolsSettings));
    NowKeyCode = key;
    if (line == 1 && (IsTokenKeyCode(key) || key == KeyCodeRight || IsEqualsKey(key))) {
      // Right and equals both open the entry as Right; EnterInputScreen is skipped only for the
      // edit key.
      if (key == KeyCodeRight || IsEqualsKey(key)) NowKeyCode = KeyCodeRight;
      if (key != KeyCodeEdit) EnterInputScreen(0);
      StateInput = InputTyping;
      StateDisp = DispSolver;
      RunValueEntry();
      // Value entry may change the display state, so the solver screen is set again.
      StateDisp = DispSolver;
      StateDispSub = 2;
      if (IsEqualsKey(NowKeyCode)) {
        std::memcpy(start.data(), emu::KEKKADATA.Data(), start.size());
        line = 2;
      } else if (NowKeyCode == KeyCodeHome) {
        result = KeyCodeHome;
        StateDispSub = kLeftValueScreen;
        break;
      }
      continue;
    }
    if (key == KeyCodeUp || key == KeyCodeDown) line = 3 - line;
    if (key == KeyCodePageUp) line = 1;
    if (key == KeyCodePageDown) line = 2;
    if (line == 2 && IsEqualsKey(key)) {
      result = key;
      StateDispSub = entry_sub;
      break;
    }
    if (key == KeyCodeHome || key == KeyCodeBack) {
      result = key;
      StateDispSub = kLeftValueScreen;
      break;
    }
  }
  std::copy(start.begin(), start.end(), value.begin());
  StateDisp = shown;
  return result;
}

// slot is token - 0x40, so A (0x41) is slot 1. Each pass stores the start value, executes the line
// and reads the variable back as found with its imaginary half cleared. Answer 0 from the
// execution ends with the shifted execute key, and a state other than a solution ends with HOME or
// Left. Continue reruns from found.
uint16_t RunSolve(uint8_t token, ValueRecord value) {
  const uint8_t slot = static_cast<uint8_t>(token - 0x40);
  Value start{};
  for (;;) {
    std::copy(value.begin(), value.end(), start.begin());
    StoreVariable(slot, value);
    YajirushiSymbol = 0;
    LastCode = 0;
    natCountMax = 0;
    KeyHandlerContext context = KeyHandlerContextNow();
    const uint8_t answer = ExecuteInputLine(context);
    if (answer == 0) return KeyCodeShiftedExe;
    StateInput = answer == 1 ? InputTyping : InputResultShown;
    Value found{};
    RecallVariable(slot, found);
    std::memset(found.data() + BcdBytes, 0, BcdBytes);
    StoreVariable(slot, found);
    const uint8_t sub = StateDispSub;
    if (sub != kSolution && sub != kSolutionWithChoice)
      return NowKeyCode == KeyCodeHome ? KeyCodeHome : KeyCodeLeft;
    const bool natural = IsMathInput();
    int line = 1;
    for (;;) {
      ClearVram(ClearFirstPage);
      bFontSize = kLargeFont;
      RefreshInputLine();
      ShowResult(std::span<const uint8_t, ResultRecordBytes>(emu::KEKKADATA.Data(), ResultRecordBytes));
      if (sub == kSolutionWithChoice) {
        DrawMessageText(0, 34, GetMessage(MessageContinue));
        DrawMessageText(0, 50, GetMessage(MessageExit));
        // The bar at y 33 or 49 covers the continue or exit text drawn one pixel below it.
        FillRect(0, line == 1 ? 33 : 49, 192, 15, 2);
      }
      VramToLcd(0);
      const uint16_t key = GetKey(sub == kSolution ? KeysNoFormatCatalogFunctionTools : KeysNoMenusSettings);
      NowKeyCode = key;
      // On a plain solution, a change of math input while the key was read answers AC.
      if (sub == kSolution && IsMathInput() != natural) return KeyCodeAc;
      if (key == KeyCodeHome) return key;
      if (key == KeyCodeAc) return KeyCodeShiftedExe;
      if (key == KeyCodeBack) {
        // BACK keeps the found value in the variable but puts the start value back in value, so
        // the next value screen shows the old start.
        StoreVariable(slot, found);
        std::copy(start.begin(), start.end(), value.begin());
        return KeyCodeBack;
      }
      if (sub == kSolution) {
        if (IsEqualsKey(key)) return key;
        continue;
      }
      if (key == KeyCodeUp || key == KeyCodeDown) line = 3 - line;
      if (key == KeyCodePageUp) line = 1;
      if (key == KeyCodePageDown) line = 2;
      if (IsEqualsKey(key)) {
        if (line == 2) return key;
        // Continue: the next search starts from the value found.
        StoreVariable(slot, found);
        StateDispSub = kSolving;
        EnterInputScreen(1);
        CopyExecutedLine();
        StateInput = InputResultShown;
        std::copy(found.begin(), found.end(), value.begin());
        break;
      }
    }
  }
}

// Loops until result is set. The choose step runs first and again after BACK from the value screen
// when count is over 1; with one variable BACK leaves. Example: RunSolve answering BACK leaves
// result 0, so the value screen reopens with the restored start value.
uint16_t RunSolverVariables(uint8_t count, uint8_t& flag) {
  StateDispSub = 2;
  uint8_t choice = 0;
  uint8_t token = emu::CALC_VAL_LIST[0];
  uint16_t result = 0;
  Value value{};
  bool choose = true;
  while (result == 0) {
    if (choose) {
      const uint16_t c = ChooseSolveVariable(choice);
      if (c == KeyCodeHome) {
        result = KeyCodeHome;
        break;
      }
      if (IsEqualsKey(c)) {
        // kListEnd or a position past the list leaves as BACK, with the input back to typing.
        if (choice == kListEnd || choice >= ListLength()) {
          StateInput = InputTyping;
          result = KeyCodeBack;
          break;
        }
        token = emu::CALC_VAL_LIST[choice];
        emu::CALC_VAL_LIST_P[0] = choice;
      } else if (c == KeyCodeBack) {
        StateInput = InputTyping;
        result = KeyCodeBack;
        break;
      }
      RecallVariable(static_cast<uint8_t>(token - 0x40), value);
      // The start value shown first is zero.
      value.fill(0);
      choose = false;
    }
    const uint16_t k = EnterInitialValue(token, value);
    if (k == KeyCodeHome) {
      result = KeyCodeHome;
      break;
    }
    if (IsEqualsKey(k)) {
      // The chosen position and token are recorded for the execution.
      emu::CALC_VAL_LIST_P[0] = choice;
      emu::SOLVE_VAL_NO[0] = token;
      StateDisp = DispSolver;
      StateDispSub = kSolving;
      EnterInputScreen(1);
      CopyExecutedLine();
      StateInput = InputResultShown;
    } else if (k == KeyCodeBack) {
      if (count > 1) {
        choose = true;
        continue;
      }
      StateInput = InputTyping;
      result = KeyCodeBack;
      break;
    }
    if (HasComplexVariable(token) == 1) {
      // flag 1 makes RunSolverFromInput show a Math error.
      flag = 1;
      result = KeyCodeLeft;
      break;
    }
    const uint16_t s = RunSolve(token, value);
    if (s == KeyCodeLeft) {
      // flag 2 with Left makes RunSolverInputLoop redraw the input with refresh 1.
      flag = 2;
      result = s;
    } else if (s == KeyCodeHome) {
      result = s;
    } else if (s == KeyCodeAc || IsEqualsKey(s)) {
      EnterInputScreen(1);
      StateInput = InputTyping;
      result = s;
    } else if (s != KeyCodeBack) {
      // Any other answer but BACK ends as the shifted execute key; BACK keeps looping.
      result = KeyCodeShiftedExe;
    }
  }
  LastCode = 0;
  natCountMax = 0;
  StateDispSub = 1;
  return result;
}

// Saves the first 200 bytes of the input line so every exit can put it back. Answers 1 after an
// error screen, else the flag left by RunSolverVariables, which is 2 after a Left answer and 0
// otherwise.
uint8_t RunSolverFromInput() {
  Line saved{};
  std::memcpy(saved.data(), emu::INPUTBUFTOP.Data(), saved.size());
  pExecuteDisp = emu::INPUTBUFTOP.Address();
  uint8_t error = 0;
  uint8_t flag = 0;
  std::span<uint8_t> start;
  // A zero answer from PrepareExecuteBuffer is a syntax error.
  if (PrepareExecuteBuffer(start) == 0) {
    error = SyntaxError;
  } else {
    const emu::RegisterFile kept = emu::Regs;
    // BuildCalcValList reports its status in R[0]; the registers are restored after it is read.
    BuildCalcValList();
    const uint8_t status = emu::Regs.R[0];
    emu::Regs = kept;
    uint8_t count = 0;
    for (std::size_t i = 0; i < ListLength(); ++i)
      if (IsSolvable(emu::CALC_VAL_LIST[i])) ++count;
    if (status != 0) {
      error = status;
    } else if (count == 0) {
      error = NoVariableError;
    } else {
      StateInput = InputResultShown;
      const uint16_t k = RunSolverVariables(count, flag);
      if (flag == 1) {
        error = MathError;
      } else {
        NowKeyCode = k;
        StateDisp = DispCalculation;
        // After a solution or BACK the saved line returns with the cursor at its end, and
        // NowKeyCode reads BACK so the input loop goes back to typing.
        if (IsEqualsKey(k) || k == KeyCodeBack) {
          ClearVram(ClearFirstPage);
          PutLineBack(saved);
          bCursolPos = static_cast<uint8_t>(LineLength(saved.data(), saved.size()));
          NowKeyCode = KeyCodeBack;
        }
      }
    }
  }
  if (error != 0) {
    natCountMax = 0;
    LastCode = 0;
    StateInput = ErrorShown;
    NowKeyCode = ShowError(error);
    ClearVram(ClearFirstPage);
    StateDisp = DispCalculation;
    PutLineBack(saved);
    // The cursor goes to the end of the line except after a syntax error.
    if (error != SyntaxError) bCursolPos = static_cast<uint8_t>(LineLength(saved.data(), saved.size()));
    flag = 1;
  }
  // With math input the line is also copied to EXECODEBUFTOP and the cursor remembered.
  if (IsMathInput()) {
    std::memcpy(emu::EXECODEBUFTOP.Data(), emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size());
    bCursolPosLast = bCursolPos;
  }
  return error != 0 ? 1 : flag;
}

// The outer pass restarts the input screen. The inner pass feeds refresh into ProcessCalcKey,
// shows the line and reads one key; HOME returns and BACK reopens the type menu.
void RunSolverInputLoop() {
  for (;;) {
    StateDisp = DispCalculation;
    EnterInputScreen(1);
    StateDispSub = 0;
    ghanten = 0;
    uint8_t refresh = 0;
    bool restart = false;
    while (!restart) {
      ProcessCalcKey(refresh);
      VramToLcd(0);
      ShowEmptyInputHint();
      const uint16_t key = Filtered(GetKey(KeysNoFormat));
      NowKeyCode = key;
      uint16_t rule_key = 0;
      if (key == KeyCodeHome) return;
      if (key == KeyCodeAc) {
        refresh = 0;
        continue;
      }
      if (IsEqualsKey(key)) {
        // Equals is ignored on an empty line or while statement input is set.
        if (emu::INPUTBUFTOP[0] == 0 || (StateInput & InputStatementsBit) != 0) {
          refresh = 0;
          continue;
        }
        CloseOpenBrackets();
        // StateDispSub becomes 1 only when the solver display is entered from another display.
        if (StateDisp != DispSolver) StateDispSub = 1;
        StateDisp = DispSolver;
        StateConve = 0;
        ComplexDispState = 0;
        IsResScrol = 0;
        const uint8_t r = RunSolverFromInput();
        // A Left answer without an error redraws with refresh 1.
        if (r != 1 && NowKeyCode == KeyCodeLeft) {
          refresh = 1;
          continue;
        }
        rule_key = NowKeyCode;
      } else if (key == KeyCodeBack) {
        const uint8_t r = ChooseEquationType();
        // Answer 0 (another type) or 2 (HOME) returns so RunEquationMode picks the next loop; 1
        // restarts this one.
        if (r == 0 || r == 2) return;
        if (r == 1) {
          restart = true;
          continue;
        }
        rule_key = NowKeyCode;
      } else {
        refresh = 0;
        continue;
      }
      // rule_key is the key the solve or menu left behind: HOME returns, AC restarts the screen,
      // and BACK or equals go back to typing with refresh 1.
      if (rule_key == KeyCodeHome) return;
      if (rule_key == KeyCodeAc) {
        restart = true;
        continue;
      }
      if (rule_key == KeyCodeBack || IsEqualsKey(rule_key)) {
        ClearVram(ClearFirstPage);
        StateInput = InputTyping;
        refresh = 1;
      } else {
        refresh = 0;
      }
    }
  }
}

}  // namespace fw
