/*
 * Ends the pages of the QR text builders: these calls stamp the page number and count, set or
 * clear the continuation code in the state, and clear it on every refusal so that the next call
 * starts over. The parity on the first page covers the whole text, so the remaining pages are
 * built ahead of time on copies.
 */
#include "firmware/qr/qr_text_pages.h"

#include <array>

#include "firmware/qr/qr_symbol_record.h"

namespace fw {
namespace {

constexpr int kNotComputed = -2;
constexpr int kMostPages = 255;  // what the record's page count holds

uint8_t ParityOf(const uint8_t* text, int length) {
  uint8_t parity = 0;
  for (int i = 0; i < length; ++i) parity ^= text[i];
  return parity;
}

int Refuse(QrBuildState& state, int answer) {
  state.state = 0;
  return answer;
}

}  // namespace

int FinishFirstPage(QrPageBuilder builder, QrBuildState& state, QrTextRecord& record, int length, int count) {
  if (length > kQrTextBufferBytes) return Refuse(state, kNotComputed);
  record.page_number = 1;
  record.page_count = static_cast<uint8_t>(count);
  uint8_t parity = ParityOf(record.text, length);
  if (state.state != 0) {
    std::array<uint8_t, kQrTextBufferBytes> later{};
    QrBuildState later_state = state;
    QrTextRecord later_record = record;
    later_record.text = later.data();
    // The copies leave the caller's state and record untouched, so the caller's next call still
    // builds page 2 into its own buffer; at most 254 later pages are run here.
    for (int page = 1; later_state.state != 0 && page < kMostPages; ++page) {
      const int answer = builder(later_state, later_record);
      if (answer < 0) return Refuse(state, answer);
      parity ^= ParityOf(later.data(), answer);
    }
  }
  record.parity = parity;
  return length;
}

int FinishNextPage(QrBuildState& state, QrTextRecord& record, int length, uint32_t next) {
  if (length > kQrTextBufferBytes) return Refuse(state, kNotComputed);
  record.page_number = static_cast<uint8_t>(record.page_number + 1);
  state.state = next;
  return length;
}

int FinishSinglePage(QrBuildState& state, QrTextRecord& record, int length) {
  state.state = 0;
  // The state is already 0, so the loop never runs and no builder is needed.
  return FinishFirstPage(nullptr, state, record, length, 1);
}

int RefuseContinuation(QrBuildState& state) {
  return Refuse(state, -1);
}

}  // namespace fw
