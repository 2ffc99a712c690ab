// Key pairs to key codes: the host's report requests, the modifier keys and the filters by
// mode.
#include <algorithm>
#include <mutex>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/keys/key_code_tables.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kShiftBit = 0x08;
constexpr uint8_t kInsertBit = 0x80;
constexpr int kShiftIndicator = 1;
constexpr int kVerifyIndicator = 14;
constexpr int kModeIndicatorBytes = 4;

// Pairs in column 8 are the host's pseudo keys: requests for reports, not keys.
constexpr uint8_t kHostRequestColumn = 0x80;
constexpr uint8_t kAnswerCaptureRow = 0x40;
constexpr uint8_t kScreenCaptureRow = 0x80;
constexpr uint8_t kOtherCaptureRow = 0x20;
constexpr uint8_t kRebootRow = 0x10;

bool IsModifierCode(uint16_t code) {
  return code >= 0xFC28 && code <= KeyCodeShiftedDel;
}

// Outside the calculation screen the indicators of row 0 show only shift and verify.
void DrawIndicatorRow() {
  if (IsTestMode != 0) return;
  if (StateMain == 0) {
    DrawStatusIndicators();
    return;
  }
  std::lock_guard lock(emu::LcdPlanesMutex());
  for (uint8_t* row : {emu::LcdArea.data(), emu::HostMailbox.LcdPlane2.data()}) {
    std::fill_n(row, kModeIndicatorBytes, 0);
    row[kShiftIndicator] = (KEY_MODIFY & kShiftBit) ? 1 : 0;
    if (StateMain == 3 && IsVerify == 1) row[kVerifyIndicator] = 1;
  }
}

// The answer report: Ans's real and imaginary parts as number report texts.
void WriteAnswerReport() {
  char real[emu::ReportNumberTextSize] = {};
  char imaginary[emu::ReportNumberTextSize] = {};
  emu::FormatReportNumber(emu::OBCD_RE.Data(), real);
  emu::FormatReportNumber(emu::OBCD_IM.Data(), imaginary);
  uint8_t* at = emu::MailboxRefs.ReportArea;
  const uint8_t head[] = {0x40, 0x00, 0x43, 0x09};
  at = std::copy(std::begin(head), std::end(head), at);
  at = std::copy(std::begin(real), std::end(real), at);
  *at++ = 0x09;
  std::copy(std::begin(imaginary), std::end(imaginary), at);
}

// Waits for a pair and answers the host's report requests until a key comes; the reboot
// pseudo key clears the report and then counts as a key of its own.
KeyPair WaitForKeyPair() {
  for (;;) {
    const KeyPair pair = CursorBlinkWaitKey();
    if (pair.bKO != kHostRequestColumn) return pair;
    switch (pair.bKI) {
      case kAnswerCaptureRow:
      case kScreenCaptureRow:
        WriteAnswerReport();
        emu::BuildHostReport();
        continue;
      case kOtherCaptureRow:
        emu::BuildHostReport();
        continue;
      case kRebootRow:
        emu::HostMailbox.ReportText.fill(0);
        emu::BuildHostReport();
        return pair;
      default:
        return pair;
    }
  }
}

bool KeepsComplexCodes() {
  if (MODE_Main == ModeComplex) return true;
  return IsVerify && MODE_Main == ModeEquation && StateDisp == DispCoefficientEditor && StateDispSub == 4 &&
         MODE_sub >= 4 && MODE_sub <= 6 && StateMain == 0 && IsSetupEqnComplexResult != 0;
}

uint16_t FilterByMode(uint16_t code) {
  if (MODE_Main != ModeCalculation && (code == 0xE9 || code == 0x4A)) return 0;
  if ((code == 0x20 || code == 0xAC) && !KeepsComplexCodes()) return 0;
  if (code == 0x23 && MODE_Main != ModeSpreadsheet) return 0;
  return code;
}

// A shifted arrow selects only on a line that is being typed; elsewhere it moves as the
// plain arrow does.
uint16_t FoldShiftedArrow(uint16_t code) {
  if (code < KeyCodeShiftedUp || code > KeyCodeShiftedLeft) return code;
  const bool typing =
      InputKindIs(InputTyping) && !((StateDisp & DispInputPendingBit) && StateInput == InputTyping);
  if (typing && !IsShiftedArrowRefused() && StateMain == 0 && emu::INPUTBUFTOP[0] != 0) return code;
  return static_cast<uint16_t>(code - 4);
}

}  // namespace

void ApplyModifierKey(uint16_t code) {
  switch (code) {
    case KeyCodeShift:
      KEY_MODIFY = static_cast<uint8_t>((KEY_MODIFY ^ kShiftBit) & ~0x07);
      return;
    case KeyCodeShiftedDel:
      if (StateMain != 0) return;
      KEY_MODIFY = static_cast<uint8_t>((KEY_MODIFY ^ kInsertBit) & ~kShiftBit);
      UpdateCursorShape();
      return;
    default:
      KEY_MODIFY = static_cast<uint8_t>(KEY_MODIFY & 0xF0);
      return;
  }
}

uint16_t ReadKey() {
  if (ErrorToHOME == 1) {
    ErrorToHOME = 0;
    return KeyCodeHome;
  }
  for (;;) {
    DrawIndicatorRow();
    const KeyPair pair = WaitForKeyPair();
    emu::MailboxRefs.ReportText[0] = 0;
    emu::BuildHostReport();
    uint16_t code = KeyCodeOfPair(pair.bKI, pair.bKO, (KEY_MODIFY & kShiftBit) != 0);
    if (IsModifierCode(code)) {
      ApplyModifierKey(code);
      // The tall bar reaches past the line of the cursor: show the page without it.
      if (CursorBlinks() && CursorIsTallBar() && bCursorYHeight > cCursorSize) VramToLcd(0);
      continue;
    }
    if (code == KeyCodeShiftedAc) {
      *emu::MailboxRefs.Request = emu::RequestWake;
      emu::WaitTicks(1);
    }
    ApplyModifierKey(0);
    code = FilterByMode(code);
    return FoldShiftedArrow(code);
  }
}

}  // namespace fw
