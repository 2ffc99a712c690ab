// The texts of an expression and its result, of the statistics and of the results with their
// coefficients: the calculation modes, statistics, ratio and inequality, distributions.
#include <algorithm>

#include "firmware/qr/qr_text_builders.h"
#include "firmware/qr/qr_text_fields.h"
#include "firmware/qr/qr_text_forms.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/stat_value_calls.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kVersionSmall = 3;
constexpr uint8_t kLevelL = 0;
constexpr int kNotComputed = -2;
constexpr int kNotInVersion3 = -3;

// The limits passed to WriteQrTaggedHex for the input on the first and the second page.
constexpr int kInputOnFirstPage = 90;
constexpr int kInputOnSecondPage = 180;

// A statistics list is capped at 160 values, and version 3 refuses more than 150. Each page holds
// 55 values on the first and 75 on later ones.
constexpr int kStatStoreValues = 160;
constexpr int kStatVersion3Values = 150;
constexpr int kStatFirstPageValues = 55;
constexpr int kStatLaterPageValues = 75;
// A one-variable list has 13 values. A two-variable list has 23, with values 13–22 on a second
// page.
constexpr int kOneVariableValues = 13;
constexpr int kTwoVariableValues = 23;

// A distribution list is capped at 90 values, with 20 on the first page and 36 on each later one.
constexpr int kDistrStoreValues = 90;
constexpr int kDistrFirstPageValues = 20;
constexpr int kDistrLaterPageValues = 36;

uint16_t Appwork(int offset) {
  return static_cast<uint16_t>(emu::APPWORK.Address() + offset);
}

int WriteTag(uint8_t* text, int position, const char* tag) {
  return PutQrChars(text, position, tag);
}

// The i-th stored value lies i * BcdBytes into APPWORK.
int WriteSixValues(uint8_t* text, int position, int first, int count) {
  for (int i = first; i < first + count; ++i)
    position = WriteQrSixNumber(text, position, QrRam(Appwork(i * BcdBytes)));
  return position;
}

int WriteNineValues(uint8_t* text, int position, int first, int count) {
  for (int i = first; i < first + count; ++i)
    position = WriteQrNineNumber(text, position, QrRam(Appwork(i * BcdBytes)));
  return position;
}

int StatListValues() {
  const int columns = 1 + (MODE_sub != 1 ? 1 : 0) + (IsFrequency != 0 ? 1 : 0);
  // The second column is absent only in sub-mode 1, and the frequency column adds one more. The
  // count wraps at 256 before the cap applies.
  return std::min((xListLine * columns) % 256, kStatStoreValues);
}

int DistrListValues() {
  return std::min((2 * xListLine) % 256, kDistrStoreValues);
}

// Values `first` up to `first + count` of a result list, each through the statistics
// routines; false when one cannot be given.
bool WriteStatValues(uint8_t* text, int& position, int list, int first, int count) {
  for (int i = first; i < first + count; ++i) {
    BcdNumber number{};
    const uint8_t status = list == 1 ? CallStatValueA(number, i) : CallStatValueB(number, i);
    if (status == 1) return false;
    position = WriteQrShortNumber(text, position, number.data());
  }
  return true;
}

// record.position holds the index of the next value, carried between pages. The later-page clamp
// keeps it within the list.
int BuildStatList(QrBuildState& state, QrTextRecord& record) {
  const int values = StatListValues();
  if (state.state == 0) {
    if (values == 0) return -1;
    if (record.version == kVersionSmall && values > kStatVersion3Values) return kNotInVersion3;
    // The list text always uses level L.
    record.level = kLevelL;
    const int shown = std::min(values, kStatFirstPageValues);
    int position = WriteQrHeader(record);
    position = WriteTag(record.text, position, "+T-");
    position = WriteSixValues(record.text, position, 0, shown);
    record.position = shown;
    state.state = shown < values ? QrStatListMore : 0;
    // Example: 160 values give (160 - 56) / 75 + 2 = 3 pages, holding 55, 75 and 30 values.
    const int count = values <= kStatFirstPageValues ? 1 : (values - 56) / kStatLaterPageValues + 2;
    return FinishFirstPage(BuildQrStatText, state, record, position, count);
  }
  const int first = std::clamp<int>(record.position, 0, values);
  const int shown = std::min(values - first, kStatLaterPageValues);
  const int position = WriteSixValues(record.text, 0, first, shown);
  record.position = first + shown;
  return FinishNextPage(state, record, position, record.position < values ? QrStatListMore : 0);
}

int BuildStatResults(QrBuildState& state, QrTextRecord& record) {
  // The second page of a two-variable list, which holds the remaining 10 values.
  if (record.kind == QrKindTwoVariable && state.state == QrStatSecondPage) {
    int position = 0;
    if (!WriteStatValues(record.text, position, 2, kOneVariableValues,
                         kTwoVariableValues - kOneVariableValues)) {
      // The state is cleared on failure so the next call starts a new text.
      state.state = 0;
      return kNotComputed;
    }
    return FinishNextPage(state, record, position, 0);
  }
  int position = WriteQrHeader(record);
  position = WriteTag(record.text, position, "+R-");
  // A regression gives a, b and either c (sub-mode 3) or r, on one page.
  if (record.kind == QrKindRegression) {
    const StatValueRoutine routines[] = {StatValues.coef_a, StatValues.coef_b,
                                         MODE_sub == 3 ? StatValues.coef_c : StatValues.correlation_r};
    for (StatValueRoutine routine : routines) {
      BcdNumber number{};
      if (routine(number) == 1) return kNotComputed;
      position = WriteQrShortNumber(record.text, position, number.data());
    }
    return FinishSinglePage(state, record, position);
  }
  // The kind doubles as the list selector: 1 reads through CallStatValueA and 2 through
  // CallStatValueB.
  if (!WriteStatValues(record.text, position, record.kind, 0, kOneVariableValues)) return kNotComputed;
  if (record.kind == QrKindOneVariable) return FinishSinglePage(state, record, position);
  state.state = QrStatSecondPage;
  // Continuations return through BuildQrStatText's switch.
  return FinishFirstPage(BuildQrStatText, state, record, position, 2);
}

}  // namespace

int BuildQrCalcText(QrBuildState& state, QrTextRecord& record) {
  const uint16_t input = emu::INPUTBUFTOP.Address();
  if (state.state == 0) {
    record.position = 0;
    int position = WriteQrHeader(record);
    position = WriteQrDataField(record.text, position, record.mode_index);
    position = WriteQrTaggedHex(record, position, kInputOnFirstPage, input, 'E');
    state.state = record.remaining > 0 ? QrCalcRest : 0;
    // The page count is 2 only when the input did not fit on the first page.
    return FinishFirstPage(BuildQrCalcText, state, record, position, state.state != 0 ? 2 : 1);
  }
  // Any continuation code other than QrCalcRest is refused.
  if (state.state != QrCalcRest) return RefuseContinuation(state);
  const int position = WriteQrTaggedHex(record, 0, kInputOnSecondPage, input, 'E');
  return FinishNextPage(state, record, position, 0);
}

int BuildQrStatText(QrBuildState& state, QrTextRecord& record) {
  // A continuation returns to the sub-builder whose code it is.
  switch (state.state) {
    case 0:
      break;
    case QrCalcRest:
      return BuildQrCalcText(state, record);
    case QrStatListMore:
      return BuildStatList(state, record);
    case QrStatSecondPage:
      return BuildStatResults(state, record);
    default:
      return RefuseContinuation(state);
  }
  // Result-list kinds need no screen check, but have no version-3 text.
  if (record.kind >= QrKindOneVariable && record.kind <= QrKindRegression) {
    if (record.version == kVersionSmall) return kNotInVersion3;
    return BuildStatResults(state, record);
  }
  // A screen text needs a shown result. The calculation display gives the expression text, and the
  // list display gives the list.
  if (record.kind != QrKindScreen || StateInput != InputResultShown) return -1;
  if (StateDisp == DispCalculation) return BuildQrCalcText(state, record);
  if (StateDisp == DispList) return BuildStatList(state, record);
  return -1;
}

int BuildQrResultText(QrBuildState& state, QrTextRecord& record) {
  // The result text is always a single page, so any continuation is refused.
  if (state.state != 0) return RefuseContinuation(state);
  if (StateDisp != DispCalculation || !InputKindIs(InputResultShown)) return -1;
  if (record.version == kVersionSmall) return kNotInVersion3;
  int position = WriteQrHeader(record);
  position = WriteQrDataField(record.text, position, record.mode_index);
  position = WriteQrCoefficients(record.text, record.mode_index, position, false);
  return FinishSinglePage(state, record, position);
}

int BuildQrDistrText(QrBuildState& state, QrTextRecord& record) {
  const bool list = IsDistr_List != 0;
  // The list size is recomputed on continuation pages too, for the clamp of record.position.
  const int values = list ? DistrListValues() : 0;
  if (state.state == 0) {
    // Accepts a computed result on the calculation display, or list results on the list display.
    if (!((StateDisp == DispCalculation && StateInput == InputResultShown) ||
          (StateDisp == DispList && StateInput == InputListResults)))
      return -1;
    if (record.version == kVersionSmall) return kNotInVersion3;
    int position = WriteQrHeader(record);
    position = WriteQrDataField(record.text, position, record.mode_index);
    position = WriteQrCoefficients(record.text, record.mode_index, position, false);
    if (!list) return FinishSinglePage(state, record, position);
    const int shown = std::min(values, kDistrFirstPageValues);
    position = WriteTag(record.text, position, "+T-");
    position = WriteNineValues(record.text, position, 0, shown);
    record.position = shown;
    state.state = shown < values ? QrDistrListMore : 0;
    // Example: 90 values give (90 - 22) / 36 + 2 = 3 pages, holding 20, 36 and 34 values.
    const int count = values <= kDistrFirstPageValues ? 1 : (values - 22) / kDistrLaterPageValues + 2;
    return FinishFirstPage(BuildQrDistrText, state, record, position, count);
  }
  // Only the list continuation is accepted. Any other code is refused.
  if (state.state != QrDistrListMore) return RefuseContinuation(state);
  const int first = std::clamp<int>(record.position, 0, values);
  const int shown = std::min(values - first, kDistrLaterPageValues);
  const int position = WriteNineValues(record.text, 0, first, shown);
  record.position = first + shown;
  return FinishNextPage(state, record, position, record.position < values ? QrDistrListMore : 0);
}

}  // namespace fw
