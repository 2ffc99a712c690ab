// BuildQrText: the application's builder by mode index, else the texts without one.
#include "firmware/qr/qr_text.h"

#include <array>

#include "firmware/qr/qr_text_builders.h"
#include "firmware/qr/qr_text_fields.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/screen_states.h"

namespace fw {
namespace {

// The version whose texts go through CutQrTextForVersion3, or are refused.
constexpr uint8_t kVersionSmall = 3;
// The "not available in version 3" answer of BuildQrText.
constexpr int kNotInVersion3 = -3;
// VerifyText stores this in the record, so BuildQrCalcText passes 15 to WriteQrDataField instead
// of the caller's index.
constexpr int kVerifyModeIndex = 15;

// The result as the line's execution left it, typed on the page shown or on a fresh one
// (0x20): a scrolled result (5) or a line with statements left to run (0x43) gives no text.
bool ResultShownAsComputed() {
  return StateInput == InputResultShown || StateInput == InputResultBrowsed;
}

// A result as computed, on the calculation display only.
bool ResultOnScreen() {
  return StateDisp == DispCalculation && ResultShownAsComputed();
}

// The verify prompt shows one result and has no version-3 text.
int VerifyText(QrBuildState& state, QrTextRecord& record) {
  // -1 means nothing to encode. The screen is checked before the version, so a prompt without a
  // result gives -1 even in version 3.
  if (!ResultOnScreen()) return -1;
  if (record.version == kVersionSmall) return kNotInVersion3;
  record.mode_index = kVerifyModeIndex;
  return BuildQrCalcText(state, record);
}

// A non-zero state is a continuation and must take the same route as the first page. Version-3
// texts go back through the cutter, which keeps its own continuation codes, and others go straight
// to the calc builder.
int QrCalcEntry(QrBuildState& state, QrTextRecord& record) {
  if (state.state != 0)
    return record.version == kVersionSmall
               ? CutQrTextForVersion3(state, record, BuildQrCalcText, EstimateQrExpressionPieces)
               : BuildQrCalcText(state, record);
  if (IsVerify == 1) return VerifyText(state, record);
  // Besides the calculation display, a shown result also counts on the assignment entry (sub-state
  // 0x10) and the solver (sub-state 0x20).
  const bool shown =
      ResultOnScreen() ||
      (StateDisp == DispAssignmentEntry && StateDispSub == 0x10 && StateInput == InputResultShown) ||
      (StateDisp == DispSolver && StateDispSub == 0x20 && StateInput == InputResultShown);
  if (!shown) return -1;
  if (record.version == kVersionSmall)
    return CutQrTextForVersion3(state, record, BuildQrCalcText, EstimateQrExpressionPieces);
  return BuildQrCalcText(state, record);
}

int QrComplexEntry(QrBuildState& state, QrTextRecord& record) {
  // Continuations skip the checks below. Version 3 cannot reach here, because its first page is
  // refused with -3.
  if (state.state != 0) return BuildQrCalcText(state, record);
  if (IsVerify == 1) return VerifyText(state, record);
  const bool shown = ResultOnScreen() || (StateDisp == DispAssignmentEntry && StateDispSub == 0x10 &&
                                          StateInput == InputResultShown);
  if (!shown) return -1;
  if (record.version == kVersionSmall) return kNotInVersion3;
  return BuildQrCalcText(state, record);
}

int QrPlainEntry(QrBuildState& state, QrTextRecord& record) {
  // Accepts only the calculation display with a result, and refuses version 3.
  if (state.state != 0) return BuildQrCalcText(state, record);
  if (!ResultOnScreen()) return -1;
  if (record.version == kVersionSmall) return kNotInVersion3;
  return BuildQrCalcText(state, record);
}

int QrStatEntry(QrBuildState& state, QrTextRecord& record) {
  // The verify prompt applies only to a first page. Screen checks for other texts are left to
  // BuildQrStatText.
  if (state.state == 0 && IsVerify == 1) return VerifyText(state, record);
  if (record.version == kVersionSmall)
    return CutQrTextForVersion3(state, record, BuildQrStatText, EstimateQrStatPieces);
  return BuildQrStatText(state, record);
}

int QrTableEntry(QrBuildState& state, QrTextRecord& record) {
  // No screen check here. The table builder decides whether there is anything to encode.
  if (record.version == kVersionSmall)
    return CutQrTextForVersion3(state, record, BuildQrTableText, EstimateQrTablePieces);
  return BuildQrTableText(state, record);
}

// By mode index, (MODE_Main - 1) mod 16.
constexpr std::array<QrPageBuilder, 16> kBuilders = {
    QrCalcEntry,         QrPlainEntry,      QrStatEntry,        QrComplexEntry,
    BuildQrEquationText, BuildQrMatrixText, BuildQrVectorText,  QrTableEntry,
    BuildQrGraphText,    BuildQrResultText, BuildQrResultText,  BuildQrDistrText,
    BuildQrSheetText,    BuildQrWorkText,   BuildQrMathBoxText, QrPlainEntry,
};

}  // namespace

int BuildQrText(QrBuildState& state, QrTextRecord& record) {
  // A valid mode index always dispatches to its application. Only with no index (for example -1)
  // is the record's kind consulted.
  if (record.mode_index >= 0 && record.mode_index < static_cast<int>(kBuilders.size()))
    return kBuilders[static_cast<std::size_t>(record.mode_index)](state, record);
  if (record.kind == QrKindIdentification) return BuildQrIdentText(state, record);
  // An error screen showing the break error gives no text.
  if (record.kind == QrKindErrorScreen && QRinfo == BreakError) return -1;
  if (record.version == kVersionSmall)
    return CutQrTextForVersion3(state, record, BuildQrHeaderText, EstimateQrHeaderPieces);
  return BuildQrHeaderText(state, record);
}

}  // namespace fw
