/*
 * Keeps the current mode's answer history as packed entries in a fixed area chosen by the mode,
 * oldest at offset 0. NextHistoryEntry is the only parser: the flags byte tells whether one or two
 * numbers follow, then the tokens are scanned for the end mark. AppendHistoryEntry shifts out old
 * entries from the front until the new one fits, zero-fills what is left and writes the entry
 * after the ones kept. LoadEntryIntoInput counts entries from 1 at the oldest, restores the saved
 * state bytes and result, and copies the tokens back into the input line.
 */
#include "firmware/system/calc/history.h"

#include <algorithm>
#include <cstring>

#include "firmware/apps/distr_work.h"
#include "firmware/apps/equation/equation_verify_menu.h"
#include "firmware/apps/matvcteqn_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr std::size_t HeaderBytes = 3;
// The StateConve value given to a loaded entry in the equation, ratio and distribution modes when
// output is natural and math-line output is off.
constexpr uint8_t ConversionNaturalExact = 13;
// Bits of YajirushiSymbol: OlderEntries marks that an older entry can be shown, NewerEntries a
// newer one.
constexpr uint8_t OlderEntries = 0x01;
constexpr uint8_t NewerEntries = 0x02;

// The equation and ratio applications keep theirs inside APPWORK.
constexpr emu::RamArea DistributionHistory{DistrResult.Address(), HistoryBytes};
// The equation and ratio modes share this one area.
constexpr emu::RamArea EquationHistory{EquationResults, HistoryBytes};

std::span<uint8_t> Span(const emu::RamArea& area) {
  return std::span<uint8_t>(area.Data(), area.Size());
}

// Bit 7 of the flags byte doubles the stored result from one number to two.
std::size_t NumberBytes(uint8_t flags) {
  return (flags & HistoryTwoNumbers) != 0 ? 2 * BcdBytes : BcdBytes;
}

// The offset just past the last entry, and how many there are.
struct HistoryExtent {
  std::size_t used = 0;
  uint8_t count = 0;
};

// Walks entries from offset 0 until no whole entry follows, so used is the first byte a new entry
// may take.
HistoryExtent Extent(std::span<const uint8_t> history) {
  HistoryExtent extent;
  while (const auto next = NextHistoryEntry(history, extent.used)) {
    extent.used = *next;
    ++extent.count;
  }
  return extent;
}

// The statement being recorded: to the next end mark while a line of statements runs (a
// whole line never holds one).
std::size_t StatementLength(const TokenLine& line) {
  // Stops at a 0 terminator, at an end mark or at the line's end; the min keeps the result within
  // the line if Next steps past it.
  std::size_t at = 0;
  while (at < line.Size() && line[at] != 0 && line.TokenAt(at) != HistoryEndMark) at = line.Next(at);
  return std::min(at, line.Size());
}

// Offset of the number-th entry, counting from 1 at the oldest; none when fewer entries than that
// exist.
std::optional<std::size_t> EntryStart(std::span<const uint8_t> history, uint8_t number) {
  std::size_t at = 0;
  for (uint8_t n = 1; n < number; ++n) {
    const auto next = NextHistoryEntry(history, at);
    if (!next) return std::nullopt;
    at = *next;
  }
  if (!NextHistoryEntry(history, at)) return std::nullopt;
  return at;
}

// In verify input the arrows run between LastEditRowIndex and the last entry. Otherwise, for
// example, showing 2 of 3 sets both bits and 3 of 3 only OlderEntries.
uint8_t ArrowFlags(uint8_t shown, uint8_t count) {
  const uint8_t mode = MODE_Main;
  if (mode == ModeEquation && IsVerify != 0 && !IsVerifyEquationInput()) {
    if (count <= 1) return 0;
    uint8_t flags = 0;
    if (shown != LastEditRowIndex()) flags |= OlderEntries;
    if (shown != count) flags |= NewerEntries;
    return flags;
  }
  const bool own_first =
      mode == ModeEquation || mode == ModeInequality || mode == ModeRatio || mode == ModeDistribution;
  uint8_t flags = 0;
  if (!(shown == 1 && (count >= 2 || own_first))) flags |= OlderEntries;
  if (shown < count) flags |= NewerEntries;
  return flags;
}

}  // namespace

std::span<uint8_t> HistoryBuffer() {
  const uint8_t mode = MODE_Main;
  if (mode == ModeDistribution) return Span(DistributionHistory);
  if (mode == ModeEquation || mode == ModeRatio) return Span(EquationHistory);
  // Other modes are told apart by their low four bits.
  switch (mode & 0x0F) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
      return Span(emu::MULTIREPBUFTOP);
    default:
      return {};
  }
}

// With one number and four token bytes, the entry at 0 has its expression at 3+BcdBytes and its
// mark four bytes later, so the next entry starts at 3+BcdBytes+5.
std::optional<std::size_t> NextHistoryEntry(std::span<const uint8_t> history, std::size_t entry) {
  if (entry + HeaderBytes >= history.size()) return std::nullopt;
  const std::size_t expression = entry + HeaderBytes + NumberBytes(history[entry]);
  if (expression >= history.size()) return std::nullopt;
  const std::span<const uint8_t> rest = history.subspan(expression);
  const uint8_t* mark = FindToken(rest, HistoryEndMark);
  if (mark == nullptr) return std::nullopt;
  return expression + static_cast<std::size_t>(mark - rest.data()) + 1;
}

uint8_t CurrentEntryIndex() {
  const uint8_t mode = MODE_Main;
  // Off the calculation screen these modes report no entries.
  if (mode == ModeEquation && (StateDisp != DispCalculation || MODE_sub == 8)) return 0;
  if ((mode == ModeRatio || mode == ModeDistribution) && StateDisp != DispCalculation) return 0;
  return Extent(HistoryBuffer()).count;
}

void AppendHistoryEntry() {
  const std::span<uint8_t> history = HistoryBuffer();
  if (history.empty()) return;
  const uint8_t* result = emu::KEKKADATA.Data();
  // A second number is kept only when the second half of KEKKADATA is non-zero.
  const bool two = emu::CallBcdSignOf(result + BcdBytes) != BcdSignZero;
  const TokenLine statement = TokenLine::AtAddress(pExecuteDisp);
  const std::size_t length = StatementLength(statement);
  const std::size_t numbers = two ? 2 * BcdBytes : BcdBytes;
  const std::size_t size = HeaderBytes + numbers + length + 1;
  // Such an entry could never fit, so nothing is recorded or dropped.
  if (size > history.size()) return;

  const HistoryExtent extent = Extent(history);
  std::size_t oldest = 0;
  while (extent.used - oldest + size > history.size()) oldest = *NextHistoryEntry(history, oldest);
  const std::size_t kept = extent.used - oldest;
  // The ranges overlap, hence memmove.
  std::memmove(history.data(), history.data() + oldest, kept);
  // Zeroing the tail leaves no old bytes after the new entry.
  std::fill(history.begin() + static_cast<std::ptrdiff_t>(kept), history.end(), 0);

  uint8_t* entry = history.data() + kept;
  entry[0] = static_cast<uint8_t>(StateInputSub | (two ? HistoryTwoNumbers : 0));
  entry[1] = StateConve;
  entry[2] = ComplexDispState;
  std::memcpy(entry + HeaderBytes, result, numbers);
  std::copy_n(statement.Bytes().begin(), length, entry + HeaderBytes + numbers);
  entry[HeaderBytes + numbers + length] = HistoryEndMark;
}

void LoadEntryIntoInput() {
  const uint8_t shown = DispNo;
  if (shown == 0) return;
  const std::span<uint8_t> history = HistoryBuffer();
  const uint8_t count = Extent(history).count;
  // This check guarantees that EntryStart and NextHistoryEntry below find the entry.
  if (shown > count) return;
  YajirushiSymbol = ArrowFlags(shown, count);

  StateDisp = DispCalculation;
  StateDispSub = 0;
  StateInput = InputTyping;
  StateInputSub = InputSubNone;
  EnterInputScreen(1);

  const std::size_t at = *EntryStart(history, shown);
  // The end mark's offset, so the tokens run from the expression to just before it.
  const std::size_t end = *NextHistoryEntry(history, at) - 1;
  const uint8_t flags = history[at];
  StateConve = history[at + 1];
  ComplexDispState = history[at + 2];
  IsResScrol = 0;
  const std::size_t numbers = NumberBytes(flags);
  uint8_t* result = emu::KEKKADATA.Data();
  std::memcpy(result, &history[at + HeaderBytes], numbers);
  // A single-number entry gets a zero second number so no stale value remains.
  if (numbers == BcdBytes) emu::CallBcdSetSmallInt(0, result + BcdBytes);

  StateInput = InputResultBrowsed;
  StateInputSub = static_cast<uint8_t>(flags & ~HistoryTwoNumbers);
  const std::size_t expression = at + HeaderBytes + numbers;
  // The line holds 199 tokens' bytes and its terminator.
  const std::size_t length = std::min<std::size_t>(end - expression, emu::INPUTBUFTOP.Size() - 1);
  uint8_t* line = emu::INPUTBUFTOP.Data();
  std::memcpy(line, &history[expression], length);
  line[length] = 0;

  const uint8_t mode = MODE_Main;
  // These modes do not keep the saved display state and reset it instead.
  if (mode == ModeEquation || mode == ModeRatio || mode == ModeDistribution) {
    StateConve = IsMathOutput() && IsSetupMathLineOUT == 0 ? ConversionNaturalExact : 0;
    IsResScrol = 0;
    ComplexDispState = 0;
  }
}

}  // namespace fw
