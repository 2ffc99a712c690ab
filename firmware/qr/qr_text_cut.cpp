// Version 3 carries at most about 80 characters a symbol: the builders' pages are cut into
// pieces, and the first piece announces the count from estimates made on the RAM alone.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "firmware/qr/qr_symbol_record.h"
#include "firmware/qr/qr_text_builders.h"
#include "firmware/qr/qr_text_fields.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The first piece is limited to 53 characters and every later piece to 70.
constexpr int kFirstPiece = 53;
constexpr int kLaterPiece = 70;

// The builder's own state and record between calls, kept in the caller's scratch area.
struct InnerText {
  uint32_t state;
  int32_t mode_index, remaining, remaining_subpages, position;
  uint8_t parity, page_count, page_number, kind, version, level;
};
// Save and Load copy this struct into the caller's 36-byte scratch area.
static_assert(sizeof(InnerText) <= kQrScratchBytes);

void Save(const QrBuildState& inner_state, const QrTextRecord& inner, uint8_t* scratch) {
  const InnerText kept{inner_state.state, inner.mode_index, inner.remaining,  inner.remaining_subpages,
                       inner.position,    inner.parity,     inner.page_count, inner.page_number,
                       inner.kind,        inner.version,    inner.level};
  // memcpy lets the byte scratch area hold the struct whatever its alignment.
  std::memcpy(scratch, &kept, sizeof kept);
}

void Load(const uint8_t* scratch, uint8_t* text, QrBuildState& inner_state, QrTextRecord& inner) {
  InnerText kept;
  std::memcpy(&kept, scratch, sizeof kept);
  inner_state.state = kept.state;
  // The builder writes each new page straight into the caller's current buffer.
  inner.text = text;
  inner.mode_index = kept.mode_index;
  inner.remaining = kept.remaining;
  inner.remaining_subpages = kept.remaining_subpages;
  inner.position = kept.position;
  inner.parity = kept.parity;
  inner.page_count = kept.page_count;
  inner.page_number = kept.page_number;
  inner.kind = kept.kind;
  inner.version = kept.version;
  inner.level = kept.level;
}

// Counts thresholds strictly below the measured value, in any order. For example, 100 with {195,
// 160, 125, 90, 84, 49, 14} counts 90, 84, 49 and 14, so the expression estimate is 3 + 4 = 7.
int ThresholdsBelow(int measured, std::initializer_list<int> thresholds) {
  return static_cast<int>(
      std::count_if(thresholds.begin(), thresholds.end(), [&](int t) { return t < measured; }));
}

// The piece at the front of the buffer; the rest of the builder page stays behind it.
int HandOutPiece(QrBuildState& state, QrTextRecord& record, int length, int limit) {
  // Example: a builder page of 130 characters gives a first piece of 53, leaving remaining 77 and
  // position 53. The next call moves the 77 characters to the front and hands out 70, then 7.
  // state selects another piece of this page, then another builder page, then 0 for done.
  const int piece = std::min(length, limit);
  record.remaining = length - piece;
  record.position = piece;
  state.state = record.remaining > 0 ? QrCutPieceMore : record.remaining_subpages > 0 ? QrCutBuilderPage : 0;
  return piece;
}

// Clearing the state makes the next call start a new text.
int Refuse(QrBuildState& state, int answer) {
  state.state = 0;
  return answer;
}

}  // namespace

int EstimateQrExpressionPieces() {
  return 3 + ThresholdsBelow(QrTokenLength(emu::INPUTBUFTOP.Address()), {195, 160, 125, 90, 84, 49, 14});
}

int EstimateQrStatPieces() {
  if (StateDisp != DispList) return EstimateQrExpressionPieces();
  // Columns and the modulo-256 wrap match StatListValues. For example, xListLine 40, MODE_sub 2
  // and frequency on give 120 values. Eleven thresholds lie below 120, so the estimate is 13.
  const int columns = 1 + (MODE_sub != 1 ? 1 : 0) + (IsFrequency != 0 ? 1 : 0);
  const int values = (xListLine * columns) % 256;
  return 2 + ThresholdsBelow(values, {153, 141, 130, 125, 113, 101, 90, 78, 66, 55, 49, 37, 26, 14, 2});
}

int EstimateQrTablePieces() {
  const int n = QrTokenLength(emu::TBL_FX_KEEP.Address());
  const int m = QrTokenLength(emu::TBL_GX_KEEP.Address());
  const uint8_t setting = SETupTableGX;
  // Settings above 2 always give 3. With setting 0 both functions count even when empty, and
  // variables are looked for only in the functions that count.
  if (setting > 2) return 3;
  const bool f_in = n > 0 || setting == 0;
  const bool g_in = m > 0 || setting == 0;
  const bool variables = (f_in && QrHasVariableToken(emu::TBL_FX_KEEP.Address())) ||
                         (g_in && QrHasVariableToken(emu::TBL_GX_KEEP.Address()));
  const bool both = setting == 0 || (n > 0 && m > 0);
  if (!both) {
    const int length = n > 0 ? n : m;
    // Only one function is included, and its token length is measured alone.
    if (variables) return 4 + ThresholdsBelow(length, {190, 155, 120, 85, 50, 26});
    return 3 + ThresholdsBelow(length, {195, 160, 125, 90, 63, 28});
  }
  if (variables) {
    // 2 is added to the measured length when n is at least 50 or the total is at most 52. The two
    // threshold lists below differ only at 222 versus 220.
    const int measured = n + m + ((n >= 50 || n + m <= 52) ? 2 : 0);
    if (n >= 50)
      return 4 + ThresholdsBelow(measured, {392, 362, 327, 292, 257, 222, 190, 155, 120, 85, 52, 26});
    return 4 + ThresholdsBelow(measured, {392, 362, 327, 292, 257, 220, 190, 155, 120, 85, 52, 26});
  }
  // Without variables, n of 90 or more always adds 2.
  if (n >= 90) return 3 + ThresholdsBelow(n + m + 2, {367, 332, 297, 262, 230, 195, 160, 125, 92, 64, 29});
  const int measured = n + m + (n + m <= 92 ? 2 : 0);
  return 3 + ThresholdsBelow(measured, {367, 332, 297, 260, 230, 195, 160, 125, 92, 64, 29});
}

int EstimateQrHeaderPieces() {
  return 2;
}

int CutQrTextForVersion3(QrBuildState& state, QrTextRecord& record, QrPageBuilder builder,
                         int (*estimate)()) {
  // Without a scratch area the continuation cannot be kept, so the text is refused as unavailable
  // in version 3.
  if (state.scratch == nullptr) return Refuse(state, -3);
  QrBuildState inner_state;
  QrTextRecord inner;
  switch (state.state) {
    case 0: {
      // The builder works on its own copy with cleared counters and state. Its page count and
      // continuation live in scratch, while the caller's record tracks pieces.
      inner = record;
      inner.position = inner.remaining = inner.remaining_subpages = 0;
      inner_state.state = 0;
      const int length = builder(inner_state, inner);
      if (length < 0) return Refuse(state, length);
      Save(inner_state, inner, state.scratch);
      record.parity = inner.parity;
      record.page_number = 1;
      // The announced count comes from the estimate, not from the builder's page count.
      record.page_count = static_cast<uint8_t>(estimate());
      record.level = inner.level;
      // A builder page count of 0 or 1 leaves no further builder pages, because HandOutPiece tests
      // for more than 0.
      record.remaining_subpages = inner.page_count - 1;
      return HandOutPiece(state, record, length, kFirstPiece);
    }
    case QrCutPieceMore: {
      // Both clamps keep the memmove inside the 504-byte buffer. memmove is needed because the
      // tail and the front overlap.
      const int length = std::clamp(record.remaining, 0, kQrTextBufferBytes);
      const int from = std::clamp(record.position, 0, kQrTextBufferBytes - length);
      std::memmove(record.text, record.text + from, static_cast<std::size_t>(length));
      record.page_number = static_cast<uint8_t>(record.page_number + 1);
      return HandOutPiece(state, record, length, kLaterPiece);
    }
    case QrCutBuilderPage: {
      // The next builder page overwrites the buffer, which the previous pieces no longer need.
      Load(state.scratch, record.text, inner_state, inner);
      const int length = builder(inner_state, inner);
      if (length < 0) return Refuse(state, length);
      Save(inner_state, inner, state.scratch);
      record.remaining_subpages = record.remaining_subpages - 1;
      record.page_number = static_cast<uint8_t>(record.page_number + 1);
      return HandOutPiece(state, record, length, kLaterPiece);
    }
    // Any other code did not come from HandOutPiece and is refused.
    default:
      return Refuse(state, -3);
  }
}

}  // namespace fw
