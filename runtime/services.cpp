/*
 * Implements the native services that converted routines call. Each service reads its operands
 * from Regs and the emulated stack and writes its answer to R0, ER0 or PSW. Every emulated address
 * passes through Readable or Writable, which turn it into a host span reaching to the end of its
 * mapped region. RAM and the ranges 0x0400-0x0BFF and 0x1000-0x4FFF are readable, and only RAM is
 * writable. Unmapped addresses give empty spans, and each service then gives a fallback answer or
 * does nothing. The solver kernels go through OnOneRecord or OnTwoRecords, which pass RAM spans to
 * the fw kernels and put each byte result in R0.
 */
#include "runtime/services.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "firmware/apps/matrix_kernels.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/apps/stat_list_sort.h"
#include "firmware/apps/stat_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/number/bcd_display_settings.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/statcalc/equation_kernels.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_wait.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace emu {
namespace {

// The matrix kernels' answer when a record address does not map.
constexpr uint8_t KernelBufferUnmapped = 3;
// The flags byte of the cell at (row, column), both counted from 1, lies at
// CellFlagsStart + 2 * (SheetRows * column + row).
constexpr uint16_t CellFlagsStart = fw::SheetCellTable + 1 - 2 * (fw::SheetRows + 1);

// The end (one past) of the region that `address` maps into, or 0 when it maps nowhere.
uint32_t RegionEnd(uint16_t address) {
  if (IsRamAddress(address)) return RamEnd;
  if (address >= 0x0400 && address < 0x0C00) return 0x0C00;
  if (address >= 0x1000 && address < 0x5000) return 0x5000;
  return 0;
}

// The bytes from `address` to the end of its region; empty when it does not map.
std::span<const uint8_t> Readable(uint16_t address) {
  const uint32_t end = RegionEnd(address);
  if (end == 0) return {};
  // The span runs to the region's end rather than to any record size; callers clip their lengths
  // to it.
  return {EmuHostAddress(address), end - address};
}

// The bytes from `address` to the end of RAM; empty outside RAM.
std::span<uint8_t> Writable(uint16_t address) {
  if (!IsRamAddress(address)) return {};
  return {EmuHostAddress(address), RamEnd - address};
}

// A record of `bytes` at `address`, or nothing unless all of it lies in one region.
std::optional<std::span<const uint8_t>> ReadableRecord(uint16_t address, std::size_t bytes) {
  const auto span = Readable(address);
  // A record crossing its region's end is refused whole rather than cut. For example, 28 bytes
  // starting 10 bytes before RamEnd give nullopt.
  if (span.size() < bytes) return std::nullopt;
  return span.first(bytes);
}
std::optional<std::span<uint8_t>> WritableRecord(uint16_t address, std::size_t bytes) {
  const auto span = Writable(address);
  if (span.size() < bytes) return std::nullopt;
  return span.first(bytes);
}

std::optional<uint16_t> TopWord() {
  // A little-endian word at SP, or nothing when both of its bytes do not fit in SP's region.
  const auto top = ReadableRecord(Regs.SP, 2);
  if (!top) return std::nullopt;
  return static_cast<uint16_t>((*top)[0] | (*top)[1] << 8);
}
uint8_t TopByte() {
  const auto top = Readable(Regs.SP);
  // 0 when SP does not map.
  return top.empty() ? 0 : top[0];
}

// Z and S from a 16-bit result, both cleared first.
void SetZeroAndSign(uint16_t value) {
  Regs.SetFlag(FlagZ, value == 0);
  Regs.SetFlag(FlagS, (value & 0x8000) != 0);
}

void WriteWord(std::span<uint8_t> word, uint16_t value) {
  // Little-endian, the same byte order RamVar uses.
  word[0] = static_cast<uint8_t>(value);
  word[1] = static_cast<uint8_t>(value >> 8);
}

// The emulated address of a host byte when it lies in RAM, else 0.
uint16_t RamAddressOf(const uint8_t* host) {
  // A null host pointer maps to 0 rather than being passed to EmuAddressOf.
  return host == nullptr ? 0 : EmuAddressOf(host);
}

template <typename Kernel>
void OnOneRecord(Kernel kernel, uint8_t unmapped_answer) {
  const auto record = Writable(Regs.ER(0));
  Regs.R[0] = record.empty() ? unmapped_answer : kernel(record);
}

template <typename Kernel>
void OnTwoRecords(Kernel kernel) {
  const auto first = Writable(Regs.ER(0));
  const auto second = Writable(Regs.ER(2));
  // Read even when a record is unmapped; it only matters when the kernel runs.
  const uint8_t argument = TopByte();
  // If either record is unmapped, the kernel is not called.
  Regs.R[0] = first.empty() || second.empty() ? KernelBufferUnmapped : kernel(first, second, argument);
}

}  // namespace

void SvcMemCopy() {
  const auto destination = Writable(Regs.ER(0));
  const auto source = Readable(Regs.ER(2));
  // A stack top that does not map counts as a copy of 0 bytes.
  const std::size_t count = TopWord().value_or(0);
  if (destination.empty() || source.empty()) return;
  // memmove allows overlapping ranges. The count is clipped to both spans, so the copy stops at
  // the end of either region.
  std::memmove(destination.data(), source.data(), std::min({count, destination.size(), source.size()}));
}

void SvcMemClear() {
  const auto destination = Writable(Regs.ER(0));
  // Clipped to the end of RAM; an unmapped address gives an empty span and writes nothing.
  std::fill_n(destination.begin(), std::min<std::size_t>(Regs.ER(2), destination.size()), 0);
}

void SvcStrCopy() {
  const auto destination = Writable(Regs.ER(0));
  if (destination.empty()) {
    // ER0 becomes 0 only here; on success it still holds the destination.
    Regs.SetER(0, 0);
    return;
  }
  const auto source = Readable(Regs.ER(2));
  // An empty source makes find return begin, so the length is 0.
  const auto end = std::find(source.begin(), source.end(), 0);
  // A text cut by the end of RAM keeps its terminator in the last byte.
  const std::size_t length = std::min<std::size_t>(end - source.begin(), destination.size() - 1);
  // An unmapped source is empty: its data() is null, which memmove must never see.
  if (length > 0) std::memmove(destination.data(), source.data(), length);
  // The destination is non-empty and the length is at most size - 1, so this index is in range.
  destination[length] = 0;
}

void SvcStoreAnswerValue() {
  const auto value = ReadableRecord(Regs.ER(2), fw::ValueRecordBytes);
  // A short or unmapped record stores nothing.
  if (value) fw::StoreVariable(Regs.R[0], value->first<fw::ValueRecordBytes>());
}

void SvcLoadAnswerValue() {
  const auto value = WritableRecord(Regs.ER(2), fw::ValueRecordBytes);
  if (value) fw::RecallVariable(Regs.R[0], value->first<fw::ValueRecordBytes>());
}

void SvcStoreAnswerPair() {
  const uint8_t slot = Regs.R[0];
  const auto value = ReadableRecord(Regs.ER(2), fw::ValueRecordBytes);
  // Slots past VariableSlotCount are ignored.
  if (!value || slot >= fw::VariableSlotCount) return;
  const auto variable = static_cast<fw::VariableSlot>(slot);
  // The first BcdBytes go to the real part and the next BcdBytes to the imaginary part, both
  // copied raw.
  std::memcpy(fw::VariableSlotRe(variable).Data(), value->data(), fw::BcdBytes);
  std::memcpy(fw::VariableSlotIm(variable).Data(), value->data() + fw::BcdBytes, fw::BcdBytes);
}

void SvcRootCalWorkEntry() {
  // Computed in 32 bits so a large index cannot wrap past 0xFFFF. Index 0 gives ROOTCALWORK's
  // start; anything outside RAM gives 0.
  const uint32_t address = ROOTCALWORK.Address() + uint32_t{fw::BcdBytes} * Regs.R[0];
  Regs.SetER(0, IsRamAddress(address) ? static_cast<uint16_t>(address) : 0);
}

void SvcResetInputState() {
  fw::StateInput = fw::InputCleared;
  fw::StateInputSub = fw::InputSubNone;
  fw::StateConve = 0;
  fw::ComplexDispState = 0;
  fw::IsResScrol = 0;
  Regs.R[0] = 0;
  Regs.SetFlag(FlagZ, true);
  Regs.SetFlag(FlagS, false);
}

void SvcTestSetup2D() {
  const bool natural = fw::NaturalDisplayOn();
  Regs.R[0] = natural ? 1 : 0;
  // PSW is replaced whole, so every other flag is cleared.
  Regs.PSW = natural ? 0 : FlagZ;
}

void SvcPollBreakKey() {
  const int pressed = CheckBreakKey();
  Regs.R[0] = static_cast<uint8_t>(pressed);
  // Only Z changes; the other PSW bits are kept.
  Regs.SetFlag(FlagZ, pressed == 0);
}

void SvcReadCharCode() {
  const auto text = Readable(Regs.ER(0));
  uint16_t code = 0;
  if (!text.empty()) {
    code = text[0];
    // Lead bytes 0xF0 and above start two-byte codes: F0 12 gives 0xF012. A lead byte at the
    // region's end takes 0 as its second byte.
    if (code >= 0xF0) code = static_cast<uint16_t>(code << 8 | (text.size() > 1 ? text[1] : 0));
  }
  Regs.SetER(0, code);
}

void SvcSkipCharCode() {
  const uint16_t address = Regs.ER(0);
  const auto text = Readable(address);
  uint32_t next = 0;
  // The same two-byte rule as SvcReadCharCode. Kept in 32 bits, so a step past 0xFFFF fails
  // IsRamAddress and gives 0.
  if (!text.empty()) next = address + (text[0] >= 0xF0 ? 2u : 1u);
  Regs.SetER(0, IsRamAddress(next) ? static_cast<uint16_t>(next) : 0);
}

void SvcListCellAddress() {
  const auto word = WritableRecord(Regs.ER(2), 2);
  if (!word) {
    Regs.R[0] = fw::ListCellNone;
    return;
  }
  uint16_t cell = 0;
  Regs.R[0] = fw::ListCellAddress(Regs.R[0], Regs.R[1], cell);
  WriteWord(*word, cell);
  SetZeroAndSign(cell);
}

void SvcListTable() {
  const auto word = WritableRecord(Regs.ER(2), 2);
  if (!word) {
    Regs.R[0] = 0;
    return;
  }
  Regs.R[0] = fw::xListLine;
  // The list lives at APPWORK's start, and Z and S follow that address.
  WriteWord(*word, APPWORK.Address());
  SetZeroAndSign(APPWORK.Address());
}

void SvcStatSortedCopy() {
  const uint16_t address = Regs.ER(0);
  // Each row holds x, and also a frequency when IsFrequency is set.
  const unsigned stride = fw::IsFrequency != 0 ? 2 * fw::BcdBytes : fw::BcdBytes;
  // A damaged row count is cut to what the list holds, so the copy never passes its buffer.
  const unsigned rows = std::min<unsigned>(fw::xListLine, fw::StatListBytes / stride);
  const auto buffer = WritableRecord(address, rows * stride);
  if (!IsRamAddress(address) || !buffer) {
    Regs.R[0] = 3;
    return;
  }
  std::memmove(buffer->data(), fw::StatList.Data(), buffer->size());
  for (unsigned row = 0; row < rows; ++row) {
    // ER0 is set before each of the two calls, so each routine gets this row's address whatever
    // the previous call left there.
    Regs.SetER(0, static_cast<uint16_t>(address + row * stride));
    fw::BcdDropFlag();
    Regs.SetER(0, static_cast<uint16_t>(address + row * stride));
    fw::BcdNormalizeCode3();
  }
  // Sorts the copied rows in place, using stride as the row width.
  Regs.R[0] = fw::SortStatList(*buffer, rows, stride, 0);
}

void SvcGetCellValue() {
  // A null cell pointer becomes 0.
  Regs.SetER(0, RamAddressOf(fw::GetCellValue(Regs.R[0], Regs.R[1])));
}

void SvcCellHasFlag() {
  // Row 1, column 1 gives CellFlagsStart + 2 × (SheetRows + 1), which is SheetCellTable + 1.
  const uint32_t address = CellFlagsStart + 2 * (unsigned{fw::SheetRows} * Regs.R[1] + Regs.R[0]);
  // Computed in 32 bits and checked against RAM before EmuRam is indexed.
  const bool set = IsRamAddress(address) && (EmuRam[address - RamStart] & fw::CellEvaluating) != 0;
  Regs.R[0] = set ? 1 : 0;
  Regs.PSW = set ? 0 : FlagZ;
}

void SheetRecalcEnabled() {
  const uint8_t mode = fw::SheetEvalMode;
  // Mode 1 gives 0, mode 2 gives 1, and any other mode uses the setup flag.
  const uint8_t enabled = mode == 1 ? 0 : mode == 2 ? 1 : fw::IsSetupSS_AutoCalc;
  Regs.R[0] = enabled;
  Regs.PSW = enabled == 0 ? FlagZ : 0;
}

void SvcMatrixCommandA() {
  const uint8_t command = Regs.R[2];
  // Unmapped records give KernelBufferUnmapped here, while the polynomial kernels below answer 0.
  OnOneRecord([command](std::span<uint8_t> matrix) { return fw::MatrixCommandA(matrix, command); },
              KernelBufferUnmapped);
}

void SvcMatrixCommandB() {
  // Here the argument is the byte on top of the stack rather than R2.
  OnTwoRecords(fw::MatrixCommandB);
}

void SvcSolveLinearSystem() {
  OnTwoRecords(fw::SolveLinearSystem);
}

void SvcMarkDuplicateRoots() {
  const uint8_t count = Regs.R[2];
  OnOneRecord([count](std::span<uint8_t> list) { return fw::MarkDuplicateRoots(list, count); }, 0);
}

void SvcPolyRootPairFromSquareRoot() {
  OnOneRecord(fw::PolyRootPairFromSquareRoot, 0);
}

void SvcPolyRootLoopComplex() {
  OnOneRecord(fw::PolyRootLoopComplex, 0);
}

void SvcPolyRootPairFromCoefficients() {
  OnOneRecord(fw::PolyRootPairFromCoefficients, 0);
}

void SvcPolyTestRootTerms() {
  const uint8_t argument = Regs.R[2];
  OnOneRecord([argument](std::span<uint8_t> record) { return fw::PolyTestRootTerms(record, argument); }, 0);
}

}  // namespace emu
