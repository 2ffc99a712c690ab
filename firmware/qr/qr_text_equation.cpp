// The equation text: the solutions on screen and the coefficients they came from.
#include <algorithm>

#include "firmware/apps/matvcteqn_work.h"
#include "firmware/qr/qr_text_builders.h"
#include "firmware/qr/qr_text_fields.h"
#include "firmware/qr/qr_text_forms.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kVersionSmall = 3;
constexpr int kEquationModeIndex = 4;
constexpr uint8_t kVerifyEquation = 8;
// A result record is written only if its last byte holds this mark. Scanning stops at the first
// record without it.
constexpr uint8_t kPresentMark = '#';
// Complex equation records are 32 bytes and others 18. The real part is at offset 3 and the
// imaginary part at 17.
constexpr int kWideRecord = 32;
constexpr int kNarrowRecord = 18;
constexpr int kRealOffset = 3;
constexpr int kImaginaryOffset = 17;
// Coefficients plus written numbers up to this count fit on one page.
constexpr int kOnePageNumbers = 11;

// The number of coefficients for each equation sub-mode, 0 for any other sub-mode.
int CoefficientCount() {
  switch (MODE_sub) {
    case 1:
      return 6;
    case 2:
      return 12;
    case 3:
      return 20;
    case 4:
      return 3;
    case 5:
      return 4;
    case 6:
      return 5;
    default:
      return 0;
  }
}

// "+R-EQ", the answer type and the solutions; `written` the numbers it wrote.
int WriteSolutions(uint8_t* text, int position, int& written) {
  position = PutQrChars(text, position, "+R-EQ");
  position = PutQrChar(text, position, QrAlphabet[Siml_AnsType & 0x0F]);
  const uint8_t sub = MODE_sub;
  // In sub-modes 4–6, a record whose first byte is non-zero is read as a wide complex record.
  const bool complex_records = sub >= 4 && sub <= 6;
  const int g = CurrentEntryIndex();
  // Sub-modes above 3 give every solution an imaginary part, using zero for a narrow record.
  bool imaginary = sub > 3;
  const BcdNumber zero{};
  written = 0;
  const uint32_t end = emu::APPWORK.End();
  // The loop condition ensures that at least a narrow record fits before APPWORK ends.
  for (uint32_t at = EquationResults; at + kNarrowRecord <= end;) {
    const uint8_t* record = QrRam(static_cast<uint16_t>(at));
    const int size = complex_records && record[0] != 0 ? kWideRecord : kNarrowRecord;
    if (at + size > end || record[size - 1] != kPresentMark) break;
    position = WriteQrShortNumber(text, position, record + kRealOffset);
    ++written;
    // Example: with g = 5, the limit is 2g - 8 = 2. The first solution is written as real plus
    // imaginary, making 2. The second real part makes 3, and from then on only real parts are
    // written.
    if (sub == 5 && g > 3 && written > 2 * g - 8) imaginary = false;
    if (imaginary) {
      position =
          WriteQrShortNumber(text, position, size == kWideRecord ? record + kImaginaryOffset : zero.data());
      ++written;
    }
    at += static_cast<uint32_t>(size);
  }
  return position;
}

}  // namespace

int BuildQrEquationText(QrBuildState& state, QrTextRecord& record) {
  // QrCalcRest is set by BuildQrCalcText's first page on the verify path, so its continuation goes
  // back there.
  if (state.state == QrCalcRest) return BuildQrCalcText(state, record);
  if (state.state == QrEquationRows || state.state == QrEquationCoefficients) {
    const bool rows = state.state == QrEquationRows;
    // The second page carries the coefficients alone, starting at position 0, and is the last page
    // (state 0).
    const int position = WriteQrCoefficients(record.text, kEquationModeIndex, 0, rows);
    return FinishNextPage(state, record, position, 0);
  }
  if (state.state != 0) return RefuseContinuation(state);
  // The verify prompt needs the solver display in sub-state 0x20.
  if (MODE_sub == kVerifyEquation) {
    if (StateDisp != DispSolver || StateDispSub != 0x20) return -1;
    if (record.version == kVersionSmall) return -3;
    return BuildQrCalcText(state, record);
  }
  if (StateDisp != DispCalculation || !InputKindIs(InputResultShown)) return -1;
  if (record.version == kVersionSmall) return -3;
  int written = 0;
  int position = WriteQrHeader(record);
  position = WriteSolutions(record.text, position, written);
  if (CoefficientCount() + written <= kOnePageNumbers) {
    position = WriteQrCoefficients(record.text, kEquationModeIndex, position, false);
    return FinishSinglePage(state, record, position);
  }
  // In sub-mode 3, the first page already carries the coefficients in their plain form, and the
  // second page writes them again as rows.
  if (MODE_sub == 3) {
    position = WriteQrCoefficients(record.text, kEquationModeIndex, position, false);
    state.state = QrEquationRows;
  } else {
    state.state = QrEquationCoefficients;
  }
  return FinishFirstPage(BuildQrEquationText, state, record, position, 2);
}

}  // namespace fw
