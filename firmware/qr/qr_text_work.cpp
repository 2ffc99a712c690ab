// The spreadsheet, work-area and Reri Zaz texts.
#include <algorithm>

#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/qr/qr_text_builders.h"
#include "firmware/qr/qr_text_fields.h"
#include "firmware/qr/qr_text_forms.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The builders here refuse this version with -3.
constexpr uint8_t kVersionSmall = 3;

// A sheet text holds at most 170 values: 18 on the first page after the cell map, and 36 on each
// later page.
constexpr int kSheetStoreValues = 170;
constexpr int kSheetFirstPageValues = 18;
constexpr int kSheetLaterPageValues = 36;

// Emulated addresses of the work area's byte-count word and of a byte that locks the area in
// ten-variables mode. The first page takes 109 bytes and each later page takes 162.
constexpr uint16_t kWorkByteCount = 0xBE04;
constexpr uint16_t kWorkLocked = 0xBDFA;
constexpr int kWorkFirstPageBytes = 109;
constexpr int kWorkLaterPageBytes = 162;

// At this page value, two dice give 6 counts instead of 11, and the flag written after the
// attempts is 1.
constexpr uint8_t kTwoDicePage = 9;
// With one coin the text counts the coin showing 1 (record 1) first.
constexpr uint16_t kOneCoinFirst = CoinProbData.Address() + OutcomeRecordBytes;

uint16_t Appwork(int offset) {
  return static_cast<uint16_t>(emu::APPWORK.Address() + offset);
}

// The number of whole BCD numbers the sheet value area holds, capped at 170.
int SheetValues() {
  return std::min(SheetValueBytes / static_cast<int>(BcdBytes), kSheetStoreValues);
}

int WriteSheetValues(uint8_t* text, int position, int first, int count) {
  for (int i = first; i < first + count; ++i)
    position = WriteQrNineNumber(text, position, QrRam(Appwork(i * BcdBytes)));
  return position;
}

// A cell is used when bit 7 of the second byte of its two-byte SheetCellTable entry is set.
bool CellUsed(int cell) {
  return (*QrRam(static_cast<uint16_t>(SheetCellTable + 2 * cell + 1)) & 0x80) != 0;
}

// Five groups of 45 cells: five bytes of eight, then one of five in its top bits.
int WriteCellMap(uint8_t* text, int position) {
  // Cell group*45 + byte*8 + i goes in bit 0x80 >> i, so the first cell of each byte is its top
  // bit; the 225 cells give 30 hex bytes.
  for (int group = 0; group < 5; ++group) {
    for (int byte = 0; byte < 6; ++byte) {
      const int cells = byte < 5 ? 8 : 5;
      uint8_t bits = 0;
      for (int i = 0; i < cells; ++i)
        if (CellUsed(group * 45 + byte * 8 + i)) bits |= static_cast<uint8_t>(0x80 >> i);
      position = WriteQrHexByte(text, position, bits);
    }
  }
  return position;
}

// The byte count stored in RAM, capped at the size of APPWORK.
int WorkBytes() {
  return std::min<int>(emu::RamU16{kWorkByteCount}, emu::APPWORK.Size());
}

// Reads count words starting at first, each stride bytes apart, and writes each one as a whole
// number through WriteQrSixNumber; a stride of 0 rereads the same word.
int WriteCounts(uint8_t* text, int position, uint16_t first, int count, int stride) {
  for (int i = 0; i < count; ++i) {
    const uint16_t word = emu::RamU16{static_cast<uint16_t>(first + i * stride)};
    const BcdNumber number = QrWholeNumber(word);
    position = WriteQrSixNumber(text, position, number.data());
  }
  return position;
}

}  // namespace

// State 0 builds page 1 after checking that a sheet result is shown. QrSheetValuesMore resumes at
// record.position, which is the index of the next value and is advanced by each page.
int BuildQrSheetText(QrBuildState& state, QrTextRecord& record) {
  const int values = SheetValues();
  if (state.state == 0) {
    if (StateDisp != DispSheet || !InputKindIs(InputResultShown) || SheetFillKind != 0) return -1;
    if (record.version == kVersionSmall) return -3;
    int position = WriteQrHeader(record);
    position = PutQrChars(record.text, position, "+T-SP");
    position = WriteCellMap(record.text, position);
    const int shown = std::min(values, kSheetFirstPageValues);
    position = WriteSheetValues(record.text, position, 0, shown);
    record.position = shown;
    state.state = shown < values ? QrSheetValuesMore : 0;
    // Up to 18 values fit one page; otherwise the count is (values - 19) / 36 + 2. For example, 19
    // values give 0/36 + 2 = 2 pages, 54 give 2, and 55 give 36/36 + 2 = 3.
    const int count = values <= kSheetFirstPageValues ? 1 : (values - 19) / kSheetLaterPageValues + 2;
    return FinishFirstPage(BuildQrSheetText, state, record, position, count);
  }
  if (state.state != QrSheetValuesMore) return RefuseContinuation(state);
  // A position beyond the values is clamped to the end, so the page writes no values.
  const int first = std::clamp<int>(record.position, 0, values);
  const int shown = std::min(values - first, kSheetLaterPageValues);
  const int position = WriteSheetValues(record.text, 0, first, shown);
  record.position = first + shown;
  return FinishNextPage(state, record, position, record.position < values ? QrSheetValuesMore : 0);
}

int BuildQrWorkText(QrBuildState& state, QrTextRecord& record) {
  const int bytes = WorkBytes();
  if (state.state == 0) {
    // Refused when another display is shown, or in ten-variables mode while the lock byte is set.
    if (StateDisp != DispWorkArea || (MODE_Main == ModeTenVariables && *QrRam(kWorkLocked) != 0)) return -1;
    if (record.version == kVersionSmall) return -3;
    int position = WriteQrHeader(record);
    position = PutQrChars(record.text, position, "+E-");
    const int shown = std::min(bytes, kWorkFirstPageBytes);
    position = WriteQrHexBytes(record.text, position, QrRam(Appwork(0)), shown);
    record.position = shown;
    state.state = shown < bytes ? QrWorkBytesMore : 0;
    // This equals (bytes - 110) / 162 + 2. For example, 110 bytes give 2 pages, 271 bytes (109 +
    // 162) give 2, and 272 bytes give 3.
    const int count = bytes < 110 ? 1 : (2 * bytes - 219) / 324 + 2;
    return FinishFirstPage(BuildQrWorkText, state, record, position, count);
  }
  if (state.state != QrWorkBytesMore) return RefuseContinuation(state);
  const int first = std::clamp<int>(record.position, 0, bytes);
  const int shown = std::min(bytes - first, kWorkLaterPageBytes);
  const int position = WriteQrHexBytes(record.text, 0, QrRam(Appwork(first)), shown);
  record.position = first + shown;
  return FinishNextPage(state, record, position, record.position < bytes ? QrWorkBytesMore : 0);
}

int BuildQrMathBoxText(QrBuildState& state, QrTextRecord& record) {
  // Any continuation, including the QrMathBoxShown left after a shown text, answers -1 and clears
  // the state.
  if (state.state != 0) return RefuseContinuation(state);
  if (record.kind != QrKindDice && record.kind != QrKindCoins) return -1;
  if (record.version == kVersionSmall) return -3;
  const bool dice = record.kind == QrKindDice;
  const uint8_t objects = dicecoin_num;
  if (objects < 1 || objects > 3) return -1;
  int position = WriteQrHeader(record);
  position = PutQrChars(record.text, position, "+C-");
  position = WriteQrShortNumber(record.text, position, QrWholeNumber(objects).data());
  position = WriteQrShortNumber(record.text, position, dicecoin_attempts.Data());
  if (dice)
    position =
        WriteQrShortNumber(record.text, position, QrWholeNumber(now_page == kTwoDicePage ? 1 : 0).data());
  position = PutQrChars(record.text, position, "+T-");
  if (dice) {
    // One die gives 6 counts, two dice give 11 (or 6 on page 9), and three dice give 16; the
    // records lie OutcomeRecordBytes apart.
    const int counts = objects == 1 ? 6 : objects == 2 ? (now_page == kTwoDicePage ? 6 : 11) : 16;
    position = WriteCounts(record.text, position, DiceProbData.Address(), counts, OutcomeRecordBytes);
  } else if (objects == 1) {
    // With one coin, record 1 is written first and then record 0.
    position = WriteCounts(record.text, position, kOneCoinFirst, 1, 0);
    position = WriteCounts(record.text, position, CoinProbData.Address(), 1, 0);
  } else {
    position = WriteCounts(record.text, position, CoinProbData.Address(), objects + 1, OutcomeRecordBytes);
  }
  // FinishSinglePage leaves the state at 0, and a refusal (a negative length) keeps it there.
  const int length = FinishSinglePage(state, record, position);
  // The text stays shown; a further call ends it.
  if (length > 0) state.state = QrMathBoxShown;
  return length;
}

}  // namespace fw
