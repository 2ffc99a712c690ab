#include "firmware/system/screens/setup_menu.h"

#include <cstring>
#include <optional>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/list_editor.h"
#include "runtime/firmware_main.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {
namespace {

// The graph application's words; 0xBB06 chooses f(x) (0) or g(x).
constexpr emu::RamU16 GraphChosenFunction{0xBB06};
constexpr emu::RamU16 GraphShowF{0xBB02};
constexpr emu::RamU16 GraphShowG{0xBB04};
constexpr emu::RamU16 GraphStyleF{0xC3D8};
constexpr emu::RamU16 GraphStyleG{0xC3DA};
constexpr emu::RamU16 GraphWord110{0xC110};
constexpr emu::RamU16 GraphWord112{0xC112};
constexpr emu::RamU16 GraphWord114{0xC114};
constexpr emu::RamU16 GraphWord116{0xC116};
constexpr emu::RamU16 GraphWord118{0xC118};
constexpr emu::RamU16 GraphZoomFactor{0xC3E4};
// StateConve and ComplexDispState side by side, cleared in one store.
constexpr emu::RamU16 ResultForms{0x91A8};

bool ChosenIsG() {
  return GraphChosenFunction != 0;
}
emu::RamU16 ChosenShowWord() {
  return ChosenIsG() ? GraphShowG : GraphShowF;
}
emu::RamU16 ChosenStyleWord() {
  return ChosenIsG() ? GraphStyleG : GraphStyleF;
}
bool ChosenFunctionEmpty() {
  return (ChosenIsG() ? emu::TBL_GX_KEEP : emu::TBL_FX_KEEP)[0] == 0;
}

uint8_t Rebuild() {
  ResultForms = 0;
  IsResScrol = 0;
  return 1;
}

// After a plain setting: the screen must be rebuilt while an input is pending or a
// result of these applications is shown.
uint8_t RuleR() {
  const bool shown = StateDisp == 1;
  const bool rebuild = (StateDisp & 0x10) || (MODE_Main == ModeEquation && shown && MODE_sub != 8) ||
                       (MODE_Main == ModeRatio && shown) ||
                       (MODE_Main == ModeInequality && MODE_sub != 8 && shown) ||
                       (MODE_Main == ModeDistribution && shown);
  return rebuild ? Rebuild() : 0;
}

// Back to the plain calculation line when a screen of it was being shown.
void BackToCalculationLine() {
  if (StateDisp & 0x80) {
    StateDisp = 1;
    StateDispSub = 0;
    StateInput = 1;
    StateInputSub = 0;
  }
}

uint8_t SetInputForm(uint8_t math, uint8_t line_output) {
  ApplyInputFormSetting(math);
  IsSetupMathLineOUT = line_output;
  return Rebuild();
}

uint8_t SetMultiLineFont(uint8_t size) {
  SETUP_MultiLineFontSize = size;
  if (IsMathInput()) return RuleR();
  if ((StateInput & 0x0F) == 1) {
    EnterInputScreen(0x81);
  } else {
    ClearVramPage();
    ResetLineOrigin();
    StateInputSub = StateInputSub | 0x20;
  }
  return Rebuild();
}

uint8_t SetSimplification(uint8_t manual) {
  IsSetupSimpMAN = manual;
  BackToCalculationLine();
  EnterInputScreen(2);
  ClearReplayBuffers();
  return Rebuild();
}

uint8_t SetVerify(uint8_t on) {
  IsVerify = on;
  if (MODE_Main == ModeCalculation || MODE_Main == ModeStatistics || MODE_Main == ModeComplex) {
    BackToCalculationLine();
    EnterInputScreen(1);
    ClearReplayBuffers();
  }
  return Rebuild();
}

template <typename Variable>
uint8_t Set(Variable variable, uint8_t value) {
  variable = value;
  return RuleR();
}

uint8_t SetWord(emu::RamU16 word, uint16_t value) {
  word = value;
  return RuleR();
}

// Of a pair of items, the first sets `first_value` and the second the other.
uint8_t Pair(uint16_t code, uint16_t first, uint8_t first_value, uint8_t second_value) {
  return code == first ? first_value : second_value;
}

}  // namespace

uint8_t ApplySetupItem(uint16_t code) {
  const auto low = static_cast<uint8_t>(code & 0xFF);
  if (code >= 0xEC02 && code <= 0xEC04) return Set(SETUP_ANGLE, static_cast<uint8_t>(low + 2));
  if (code >= 0xEC05 && code <= 0xEC0E) {
    SETUP_DISP = 8;
    return Set(SETUP_FIG, static_cast<uint8_t>(low - 5));
  }
  if (code >= 0xEC0F && code <= 0xEC18) {
    SETUP_DISP = 9;
    return Set(SETUP_FIG, static_cast<uint8_t>(low - 15));
  }
  if (code >= 0xEC47 && code <= 0xEC4A) return Set(Setup_algoBackground, static_cast<uint8_t>(low - 0x47));
  if (code >= 0xEC54 && code <= 0xEC57) return SetWord(ChosenStyleWord(), static_cast<uint8_t>(low - 0x54));
  switch (code) {
    case 0xEC19:
    case 0xEC1A:
      return Set(SETUP_DISP, Pair(code, 0xEC19, 0, 4));
    case 0xEC1B:
    case 0xEC1C:
      IsSetupComplexDisp = Pair(code, 0xEC1B, 1, 0);
      return Set(ComplexDispState, 0);
    case 0xEC1D:
    case 0xEC1E:
      IsFrequency = Pair(code, 0xEC1D, 1, 0);
      ClearListData();
      return RuleR();
    case 0xEC21:
    case 0xEC22:
      return Set(IsSetupDOT, Pair(code, 0xEC21, 1, 0));
    case 0xEC25:
    case 0xEC26:
      return SetInputForm(1, Pair(code, 0xEC25, 0, 1));
    case 0xEC27:
    case 0xEC28:
      return SetInputForm(0, Pair(code, 0xEC27, 0, 1));
    case 0xEC29:
    case 0xEC2A:
      return SetMultiLineFont(Pair(code, 0xEC29, 14, 10));
    case 0xEC2B:
    case 0xEC2C:
      SETupAPO = Pair(code, 0xEC2B, 0, 1);
      return 0;
    case 0xEC2D:
    case 0xEC2E:
    case 0xEC2F:
      SETupTableGX = static_cast<uint8_t>(low - 0x2D);
      ClearListData();
      return RuleR();
    case 0xEC30:
    case 0xEC31:
      return Set(IsSetupFRACabc, Pair(code, 0xEC30, 1, 0));
    case 0xEC32:
    case 0xEC33:
      return Set(Setup_dispEXPI, Pair(code, 0xEC32, 0, 1));
    case 0xEC34:
    case 0xEC35:
      return Set(IsSetupEqnComplexResult, Pair(code, 0xEC34, 1, 0));
    case 0xEC36:
    case 0xEC37:
      return Set(IsSetupSeparationDisp, Pair(code, 0xEC36, 1, 0));
    case 0xEC38:
    case 0xEC39:
      return SetSimplification(Pair(code, 0xEC38, 0, 1));
    case 0xEC3A:
    case 0xEC3B:
      return Set(IsSetupENGDisp, Pair(code, 0xEC3A, 1, 0));
    case 0xEC40:
    case 0xEC41:
      return Set(IsSetupSS_AutoCalc, Pair(code, 0xEC40, 1, 0));
    case 0xEC42:
    case 0xEC43:
      return Set(IsSetupSS_ShowCellNumber, Pair(code, 0xEC42, 0, 1));
    case 0xEC44:
    case 0xEC45:
      return Set(SETUP_QRversion, Pair(code, 0xEC44, 3, 11));
    case 0xEC4B:
    case 0xEC4C:
      return Set(Setup_algoUnit, Pair(code, 0xEC4B, 0, 1));
    case 0xEC4D:
      if (!ChosenFunctionEmpty()) ChosenShowWord() = 1;
      return RuleR();
    case 0xEC4E:
      return SetWord(ChosenShowWord(), 0);
    case 0xEC58:
    case 0xEC59:
      return SetWord(GraphWord112, Pair(code, 0xEC58, 1, 0));
    case 0xEC5A:
    case 0xEC5B:
    case 0xEC5C:
      return SetWord(GraphWord110, code == 0xEC5A ? 1 : code == 0xEC5B ? 0 : 2);
    case 0xEC5D:
    case 0xEC5E:
      return SetWord(GraphWord114, Pair(code, 0xEC5D, 1, 0));
    case 0xEC5F:
    case 0xEC60:
      return SetWord(GraphWord116, Pair(code, 0xEC5F, 1, 0));
    case 0xEC61:
    case 0xEC62:
      return SetWord(GraphWord118, Pair(code, 0xEC61, 1, 0));
    case 0xEC65:
    case 0xEC66:
    case 0xEC67:
      return SetWord(GraphZoomFactor, code == 0xEC65 ? 2 : code == 0xEC66 ? 3 : 10);
    case 0xEC68:
    case 0xEC69:
      return SetVerify(Pair(code, 0xEC68, 1, 0));
    default:
      return RuleR();
  }
}

namespace {

// The rule of one list; none when the setting holds a value the list has no row for and
// the rule of the next list in its chain answers instead.
std::optional<uint8_t> ChoiceOf(uint16_t list) {
  const auto either = [](bool first) -> uint8_t { return first ? 1 : 2; };
  switch (list) {
    case 0xEB48:
      if (IsSetupMathLineOUT > 1 || IsSetup2D > 1) return std::nullopt;
      return static_cast<uint8_t>((IsSetup2D == 1 ? 0 : 2) + IsSetupMathLineOUT);
    case 0xEB67:
      if (SETUP_ANGLE < 4 || SETUP_ANGLE > 6) return std::nullopt;
      return static_cast<uint8_t>(SETUP_ANGLE - 4);
    case 0xEB60:
      switch (SETUP_DISP) {
        case 8:
          return 0;
        case 9:
          return 1;
        case 0:
        case 4:
          return 2;
        default:
          return std::nullopt;
      }
    case 0xEB66:
      return static_cast<uint8_t>(Setup_dispEXPI != 0 ? 2 : 1);
    case 0xEB63:
      return static_cast<uint8_t>(IsSetupComplexDisp == 1 ? 0 : 1);
    case 0xEB64:
      return either(IsSetupSeparationDisp == 1);
    case 0xEB49:
      return either(IsFrequency == 1);
    case 0xEB4A:
      return either(IsSetupSS_AutoCalc == 1);
    case 0xEB4B:
      return static_cast<uint8_t>(IsSetupSS_ShowCellNumber == 0 ? 0 : 1);
    case 0xEB4C:
    case 0xEB4D:
      return either(IsSetupEqnComplexResult == 1);
    case 0xEB4E:
      return static_cast<uint8_t>(SETupTableGX <= 1 ? SETupTableGX : 2);
    case 0xEB51:
      return static_cast<uint8_t>(ChosenShowWord() == 1 ? 0 : 1);
    case 0xEB53: {
      const uint16_t style = ChosenStyleWord();
      if (style > 3) return std::nullopt;
      return static_cast<uint8_t>(style);
    }
    case 0xEB54:
      return either(GraphWord112 != 0);
    case 0xEB55:
      switch (GraphWord110) {
        case 1:
          return 1;
        case 0:
          return 2;
        case 2:
          return 3;
        default:
          return std::nullopt;
      }
    case 0xEB56:
      return either(GraphWord114 != 0);
    case 0xEB57:
      return either(GraphWord116 != 0);
    case 0xEB58:
      return either(GraphWord118 != 0);
    case 0xEB5A:
      return static_cast<uint8_t>(GraphZoomFactor == 2 ? 1 : GraphZoomFactor == 3 ? 2 : 3);
    case 0xEB5B:
      return static_cast<uint8_t>(IsSetupSimpMAN != 0 ? 1 : 0);
    case 0xEB5D:
      if (SETUP_QRversion == 3) return 0;
      if (SETUP_QRversion == 11) return 1;
      return std::nullopt;
    case 0xEB5E:
      if (SETupAPO > 1) return std::nullopt;
      return static_cast<uint8_t>(SETupAPO);
    case 0xEB5F:
      if (SETUP_MultiLineFontSize == 14) return 0;
      if (SETUP_MultiLineFontSize == 10) return 1;
      return 4;
    default:
      return 4;
  }
}

// The list whose rule answers for a value `list` has no row for.
uint16_t NextInChain(uint16_t list) {
  switch (list) {
    case 0xEB48:
      return 0xEB67;
    case 0xEB67:
      return 0xEB60;
    case 0xEB60:
      return 0xEB66;
    case 0xEB53:
      return 0xEB54;
    case 0xEB55:
      return 0xEB56;
    case 0xEB5D:
      return 0xEB5E;
    default:
      return 0xEB5F;  // 0xEB5E
  }
}

}  // namespace

uint8_t CurrentSetupChoice(uint8_t index) {
  if (index > 31) return 4;
  uint16_t list = static_cast<uint16_t>(0xEB48 + index);
  for (;;) {
    if (const std::optional<uint8_t> choice = ChoiceOf(list)) return *choice;
    list = NextInChain(list);
  }
}

ResetOutcome ApplyResetItem(uint16_t item) {
  const uint8_t count_enter = CountEnter;
  const uint8_t count_correct = CountCorrect;
  const uint8_t contrast = Contrast;
  const uint8_t contrast_qr = Contrast_for_QR;
  const uint8_t auto_power_off = SETupAPO;
  IsStatBIOSok = 0;
  emu::RamU16{STAT_FLAG_X.Address()} = 0;  // STAT_FLAG_X and STAT_FLAG_Y

  ResetOutcome outcome = ResetOutcome::Home;
  if (item == 0xEE08) {
    ResetAllSettings();
    std::memset(emu::TBL_FX_KEEP.Data(), 0, emu::TBL_FX_KEEP.Size() + emu::TBL_GX_KEEP.Size());
    NowKeyCode = KeyCodeHome;
  } else if (item == 0xEE09) {
    std::memset(emu::OBCD_RE.Data(), 0, emu::OBCD_RE.Size() + emu::OBCD_IM.Size());
    outcome = ResetOutcome::Ac;
  } else {
    const uint16_t last_key = LastKey;
    emu::RamReset();
    LastKey = last_key;
    CountEnter = count_enter;
    CountCorrect = count_correct;
    NowKeyCode = KeyCodeHome;
  }

  SETupAPO = auto_power_off;
  Contrast = contrast;
  Contrast_for_QR = contrast_qr;
  IsSetupENGDisp = 0;
  IsSetupFRACabc = 0;
  IsSetupDOT = 1;
  if (Contrast < 9 || Contrast > 27) {
    Contrast = 18;
    Contrast_for_QR = 18;
  }
  SETUP_Language = 0;
  if (SETupAPO > 1) SETupAPO = 0;
  return outcome;
}

}  // namespace fw
