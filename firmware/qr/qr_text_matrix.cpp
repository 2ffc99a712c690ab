// The matrix and vector texts: the input, the answer and the defined matrices or vectors. The
// matrix text is measured in units (one number, or ten bytes of the input) so that a page
// never holds more than a symbol carries.
#include <algorithm>
#include <array>

#include "firmware/apps/matvcteqn_work.h"
#include "firmware/qr/qr_text_builders.h"
#include "firmware/qr/qr_text_fields.h"
#include "firmware/qr/qr_text_forms.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kVersionSmall = 3;
constexpr int kLargestSize = 4;
constexpr uint8_t kMatrixAnswerSlot = 4;
constexpr uint16_t kRowBytes = 56;
constexpr uint16_t kMatrixBytes = 224;

// The first page takes up to 100 input bytes. Space is counted in units, where ten input bytes or
// one number make a unit: 10 units on the first page and 16 on each later one.
constexpr int kMatrixInputOnFirstPage = 100;
constexpr int kBytesPerUnit = 10;
constexpr int kUnitsOnFirstPage = 10;
constexpr int kUnitsOnLaterPage = 16;

// Vector input that goes on past the first page gets up to 180 bytes on the second page.
constexpr int kVectorInputOnSecondPage = 180;

int Size(uint8_t value) {
  return std::min<int>(value, kLargestSize);
}

uint16_t Input() {
  return emu::INPUTBUFTOP.Address();
}

// A text exists when a result is shown on the calculation screen, or on `answer_screen` in
// sub-mode 4, and the input is not empty.
bool TextExists(uint8_t answer_screen) {
  const bool shown = (StateDisp == DispCalculation && StateInput == InputResultShown) ||
                     (StateDisp == answer_screen && MODE_sub == 4 && StateInput == InputResultShown);
  return shown && QrTokenLength(Input()) > 0;
}

// The numbers after the input, in order: the answer's, then those of the matrices A-D. Each
// run has a prefix (tag, name, size) written just before its first number.
struct Run {
  // Up to seven characters plus the terminator.
  std::array<char, 8> prefix{};
  int count = 0;
  // Numbers per row; NumberAddress steps 56 bytes for each full row.
  int columns = 1;
  uint16_t first = 0;
  // Long-form runs are consecutive BCD numbers written in 28 characters; the others are short
  // numbers laid out in rows.
  bool long_form = false;
};
struct Runs {
  std::array<Run, 6> runs{};
  int used = 0;
  // All numbers across the runs; answer_numbers counts those of the answer run alone.
  int numbers = 0;
  int answer_numbers = 0;
};

// Builds the runs in text order. First the answer: the matrix result on the matrix screen,
// otherwise two long results. Then comes an empty "+C-" run whose only output is its tag, then
// each of slots A-D with a nonzero row count. At most six runs are added.
Runs MatrixRuns() {
  Runs r;
  auto add = [&](const char* prefix, int count, int columns, uint16_t first, bool long_form) {
    Run& run = r.runs[static_cast<std::size_t>(r.used++)];
    std::copy(prefix, prefix + std::min<std::size_t>(std::char_traits<char>::length(prefix), 7),
              run.prefix.begin());
    run.count = count;
    run.columns = std::max(columns, 1);
    run.first = first;
    run.long_form = long_form;
    r.numbers += count;
  };
  if (StateDisp == DispMatrix) {
    const int rows = Size(MatKanriAll[kMatrixAnswerSlot].bGyou);
    const int columns = Size(MatKanriAll[kMatrixAnswerSlot].bRetu);
    // Answer prefix: "+R-MT" and the row and column characters; for example, a 2x3 answer gives
    // "+R-MT23".
    const char prefix[] = {'+', 'R', '-', 'M', 'T', QrAlphabet[rows], QrAlphabet[columns], 0};
    add(prefix, rows * columns, columns, MatrixSlotAns, false);
  } else {
    add("+Q-", 2, 2, emu::KEKKADATA.Address(), true);
  }
  r.answer_numbers = r.numbers;
  // A run with no numbers starts at the same index as the run after it, so its tag is written just
  // before the first defined matrix.
  add("+C-", 0, 1, 0, false);
  for (uint8_t slot = 0; slot < 4; ++slot) {
    const int rows = Size(MatKanriAll[slot].bGyou);
    if (rows == 0) continue;
    const int columns = Size(MatKanriAll[slot].bRetu);
    const char prefix[] = {'M', static_cast<char>('A' + slot), QrAlphabet[rows], QrAlphabet[columns], 0};
    add(prefix, rows * columns, columns, static_cast<uint16_t>(emu::APPWORK.Address() + slot * kMatrixBytes),
        false);
  }
  return r;
}

// Number `index` of a run, row by row; rows lie 56 bytes apart.
uint16_t NumberAddress(const Run& run, int index) {
  if (run.long_form) return static_cast<uint16_t>(run.first + index * BcdBytes);
  return static_cast<uint16_t>(run.first + (index / run.columns) * kRowBytes +
                               (index % run.columns) * BcdBytes);
}

// The prefixes of the runs that start at number `at` (the trailing ones when `at` is the end).
int WritePrefixesAt(uint8_t* text, int position, const Runs& r, int at) {
  int start = 0;
  for (int i = 0; i < r.used; ++i) {
    if (start == at) position = PutQrChars(text, position, r.runs[static_cast<std::size_t>(i)].prefix.data());
    start += r.runs[static_cast<std::size_t>(i)].count;
  }
  return position;
}

// Numbers from `first` on, at most `units` of them; the index of the next one.
int WriteUnits(uint8_t* text, int& position, const Runs& r, int first, int units) {
  // Each number is preceded by the prefixes of runs starting at its index, and the run holding it
  // is found by walking the runs' cumulative starts.
  int at = std::clamp(first, 0, r.numbers);
  for (; units > 0 && at < r.numbers; --units, ++at) {
    position = WritePrefixesAt(text, position, r, at);
    int start = 0;
    for (int i = 0; i < r.used; ++i) {
      const Run& run = r.runs[static_cast<std::size_t>(i)];
      if (at < start + run.count) {
        const uint8_t* number = QrRam(NumberAddress(run, at - start));
        position = run.long_form ? WriteQrLongNumber(text, position, number)
                                 : WriteQrShortNumber(text, position, number);
        break;
      }
      start += run.count;
    }
  }
  // Once every number is written, the prefixes of runs starting at the end still appear, such as
  // "+C-" when no matrix follows.
  if (at == r.numbers) position = WritePrefixesAt(text, position, r, at);
  return at;
}

// The code for the page that will start at `next`: 0 when every number is written, the answer
// codes before or within the answer, and the element code after it.
uint32_t CodeBefore(const Runs& r, int next) {
  if (next >= r.numbers) return 0;
  if (next == 0) return QrMatrixAnswerStarts;
  return next < r.answer_numbers ? QrMatrixAnswerMore : QrMatrixElementsMore;
}

int PageCount(int input_length, int answer_numbers, int element_numbers) {
  // Units are the input bytes rounded up to tens, plus every number. Example: 35 input bytes, 4
  // answer numbers and 8 element numbers give 4 + 4 + 8 = 16 units, more than 10, so (16 - 11) /
  // 16 + 2 = 2 pages.
  const int units = ((input_length - 1) / kBytesPerUnit + 1 + answer_numbers + element_numbers) % 256;
  return units <= kUnitsOnFirstPage ? 1 : (units - 11) / kUnitsOnLaterPage + 2;
}

int WriteVectorsField(QrTextRecord& record, int position) {
  return WriteQrCoefficients(record.text, 6, position, false);
}

int VectorElements() {
  int elements = 0;
  for (uint8_t slot = 0; slot < 4; ++slot)
    if (MatKanriAll[slot].bGyou != 0)
      elements += Size(MatKanriAll[slot].bGyou) * Size(MatKanriAll[slot].bRetu);
  return elements;
}

int VectorAnswerNumbers() {
  return StateDisp == DispCalculation
             ? 2
             : Size(MatKanriAll[kMatrixAnswerSlot].bGyou) * Size(MatKanriAll[kMatrixAnswerSlot].bRetu);
}

// The page where the input ends holds the vectors too when it is the last; the count never
// ends the text before the input does.
int VectorPageCount(int input_end_page) {
  const int length = QrTokenLength(Input());
  const int count = PageCount(length, VectorAnswerNumbers(), VectorElements());
  return count <= input_end_page ? input_end_page : input_end_page + 1;
}

}  // namespace

int BuildQrMatrixText(QrBuildState& state, QrTextRecord& record) {
  const Runs runs = MatrixRuns();
  const int length = QrTokenLength(Input());
  int position = 0;
  int next = 0;
  switch (state.state) {
    case 0: {
      if (!TextExists(DispMatrix)) return -1;
      if (record.version == kVersionSmall) return -3;
      record.position = 0;
      position = WriteQrHeader(record);
      position = WriteQrTaggedHex(record, position, kMatrixInputOnFirstPage, Input(), 'E');
      if (record.remaining > 0) {
        state.state = QrMatrixInputMore;
      } else {
        // Input bytes left unused on the first page, in whole units, go to the first numbers; for
        // example, 42 input bytes leave 5 units. With no room, the answer starts the second page.
        const int free = (kMatrixInputOnFirstPage - length) / kBytesPerUnit;
        next = free > 0 ? WriteUnits(record.text, position, runs, 0, free) : 0;
        state.state = free > 0 ? CodeBefore(runs, next) : QrMatrixAnswerStarts;
      }
      // While the input goes on, record.position stays the input resume offset from
      // WriteQrTaggedHex; otherwise it becomes the index of the next number.
      record.position = state.state == QrMatrixInputMore ? record.position : next;
      return FinishFirstPage(BuildQrMatrixText, state, record, position,
                             PageCount(length, runs.answer_numbers, runs.numbers - runs.answer_numbers));
    }
    case QrMatrixInputMore: {
      // The rest of the input, then as many numbers as 15 minus (its units - 1) allow; for
      // example, 25 bytes leave 13.
      const int rest = length - kMatrixInputOnFirstPage;
      position = WriteQrTaggedHex(record, 0, rest, Input(), 'E');
      const int free = 15 - (rest - 1) / kBytesPerUnit;
      next = WriteUnits(record.text, position, runs, 0, free);
      record.position = next;
      return FinishNextPage(state, record, position, CodeBefore(runs, next));
    }
    case QrMatrixAnswerStarts:
    case QrMatrixAnswerMore:
    case QrMatrixElementsMore:
      // A fresh answer start begins at number 0; the other codes resume at record.position.
      next = WriteUnits(record.text, position, runs,
                        state.state == QrMatrixAnswerStarts ? 0 : record.position, kUnitsOnLaterPage);
      record.position = next;
      return FinishNextPage(state, record, position, CodeBefore(runs, next));
    default:
      return RefuseContinuation(state);
  }
}

int BuildQrVectorText(QrBuildState& state, QrTextRecord& record) {
  const int length = QrTokenLength(Input());
  // An answer with three columns leaves 80 input bytes on the first page, otherwise 90.
  const int first_page_bytes = Size(MatKanriAll[kMatrixAnswerSlot].bRetu) == 3 ? 80 : 90;
  // Input longer than the first page's share ends on page 2.
  const int input_end_page = length > first_page_bytes ? 2 : 1;
  const int count = VectorPageCount(input_end_page);
  int position = 0;
  switch (state.state) {
    case 0: {
      if (!TextExists(DispVector)) return -1;
      if (record.version == kVersionSmall) return -3;
      record.position = 0;
      position = WriteQrHeader(record);
      position = WriteQrDataField(record.text, position, 6);
      position = WriteQrTaggedHex(record, position, first_page_bytes, Input(), 'E');
      // The vectors follow the input on the first page only when the whole text is one page.
      // Otherwise they follow the input's end on page 2 or take a page of their own.
      if (record.remaining > 0)
        state.state = QrVectorInputMore;
      else if (count == 1)
        position = WriteVectorsField(record, position);
      else
        state.state = QrVectorsPage;
      return FinishFirstPage(BuildQrVectorText, state, record, position, count);
    }
    case QrVectorInputMore:
      position = WriteQrTaggedHex(record, 0, kVectorInputOnSecondPage, Input(), 'E');
      // When the text has two pages, the vectors follow the rest of the input and the text ends
      // here; otherwise they take the third page.
      if (count == 2) {
        position = WriteVectorsField(record, position);
        return FinishNextPage(state, record, position, 0);
      }
      return FinishNextPage(state, record, position, QrVectorsPage);
    case QrVectorsPage:
      return FinishNextPage(state, record, WriteVectorsField(record, 0), 0);
    default:
      return RefuseContinuation(state);
  }
}

}  // namespace fw
