/*
 * Builds the statistics work frame on the emulated stack and gives the kernels the moves they
 * share over it. The frame's members push the link and QR8 before the constructor body sets ER14,
 * reserves the slots and saves R4-R7; the destructor undoes this in reverse order. Small fields
 * (destination word, cell word, row count, stride) sit just below ER14. StatSetupWalk asks the
 * list services for row 1's cells and leaves the walk in registers and frame fields for converted
 * kernels. The cache routines move numbers between StatSumCache and the slots.
 */
#include "firmware/statcalc/statistics/stat_work_frame.h"

#include <algorithm>

#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/emu_memory.h"
#include "runtime/services.h"

namespace fw {

namespace {

// Byte offsets below ER14: ER14-2 down to ER14-10 fall inside slot 1 (ER14-14 to ER14-1), so
// writes to slot 1 and to these fields overlap.
constexpr uint16_t DestinationOffset = 2;
constexpr uint16_t CellWordOffset = 4;
constexpr uint16_t RowCountOffset = 9;
constexpr uint16_t StrideOffset = 10;

void StoreWord(uint16_t address, uint16_t word) {
  // Little-endian: 0x1234 is stored as 0x34 then 0x12, the order LoadWord reads back.
  const uint8_t bytes[2] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  StoreGroup(address, bytes, 2);
}

uint16_t LoadWord(uint16_t address) {
  uint8_t bytes[2] = {0, 0};
  LoadGroup(address, bytes, 2);
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint16_t FrameField(uint16_t offset) {
  return static_cast<uint16_t>(emu::Regs.ER(14) - offset);
}

// Row 1's cell of a column, through the list service; 0 when the list has no such cell.
uint16_t FirstCell(uint8_t column) {
  // R0 = column, R1 = row 1, ER2 = the frame's cell word, which the service fills with the cell
  // address; R0 = 0 on return means it did.
  emu::Regs.R[0] = column;
  emu::Regs.R[1] = 1;
  emu::Regs.SetER(2, FrameField(CellWordOffset));
  emu::SvcListCellAddress();
  return emu::Regs.R[0] == 0 ? LoadWord(FrameField(CellWordOffset)) : 0;
}

}  // namespace

StatWorkFrame::StatWorkFrame(uint16_t destination) {
  // ER14 takes the SP left by the members' pushes, so slot k lies at ER14 - 14k and the 280 slot
  // bytes follow below it.
  emu::Regs.SetER(14, emu::Regs.SP);
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP - StatFrameBytes);
  // R4-R7 are pushed below the slots, so the destructor must pop them before it releases the
  // slots.
  emu::EmuPush(&emu::Regs.R[4], 4);
  StoreWord(FrameField(DestinationOffset), destination);
}

// The slots are released before the members put QR8 (and with it ER14) back.
StatWorkFrame::~StatWorkFrame() {
  emu::EmuPop(&emu::Regs.R[4], 4);
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + StatFrameBytes);
}

uint16_t StatWorkFrame::Destination() const {
  return LoadWord(FrameField(DestinationOffset));
}

void StatCopyNumber(uint16_t to, uint16_t from) {
  BcdNumber number{};
  LoadGroup(from, number.data(), BcdBytes);
  StoreGroup(to, number.data(), BcdBytes);
}

void StatSetSpecial(uint16_t at, uint8_t kind) {
  BcdNumber special{};
  special[0] = static_cast<uint8_t>(BcdSpecialLead | (kind & 0x0F));
  StoreGroup(at, special.data(), BcdBytes);
}

bool StatIsSpecial(uint16_t at) {
  uint8_t lead = 0;
  LoadByte(at, lead);
  return lead >= BcdSpecialLead;
}

uint8_t StatKindOf(uint16_t at) {
  uint8_t lead = 0;
  LoadByte(at, lead);
  return lead >= BcdSpecialLead ? static_cast<uint8_t>(lead & 0x0F) : 0;
}

void StatReadCell(unsigned slot, uint16_t cell) {
  StatCopyNumber(StatSlot(slot), cell);
  On(BcdDropFlag, StatSlot(slot));
}

uint8_t StatRowStride() {
  // Example: two variables with frequencies give 1 + 1 + 1 = 3 columns, a 42-byte stride; one
  // variable without frequencies gives 14.
  const unsigned columns = 1u + (MODE_sub != 1 ? 1u : 0u) + (IsFrequency != 0 ? 1u : 0u);
  return static_cast<uint8_t>(columns * BcdBytes);
}

uint8_t StatRowsInList(uint8_t stride) {
  // The result is at most xListLine, so it always fits the byte.
  return static_cast<uint8_t>(std::min<unsigned>(xListLine, StatListBytes / stride));
}

StatWalk StatSetupWalk(bool pair) {
  StatWalk walk;
  // SvcListTable is called with ER2 pointing at slot 2.
  emu::Regs.SetER(2, StatSlot(SlotValue));
  emu::SvcListTable();
  walk.stride = StatRowStride();
  walk.rows = StatRowsInList(walk.stride);
  walk.frequencies = IsFrequency != 0;
  StoreGroup(FrameField(RowCountOffset), &walk.rows, 1);
  if (walk.rows != 0) {
    // Pair walks take column 0 into value and column 1 into second; single walks take column 0 or
    // 1 by R12's SelectY bit.
    const uint8_t column = pair ? 0 : (emu::Regs.R[12] & SelectY);
    walk.value = FirstCell(column);
    if (pair) walk.second = FirstCell(1);
    if (walk.frequencies) walk.frequency = FirstCell(2);
    // A cell the service cannot place leaves nothing to walk.
    if (walk.value == 0 || (pair && walk.second == 0) || (walk.frequencies && walk.frequency == 0))
      walk.rows = 0;
  }
  StoreGroup(FrameField(StrideOffset), &walk.stride, 1);
  emu::Regs.SetER(4, walk.value);
  emu::Regs.SetER(8, walk.frequency);
  if (pair) emu::Regs.SetER(10, walk.second);
  emu::Regs.R[6] = walk.stride;
  emu::Regs.R[7] = walk.rows;
  // Z is set when there is nothing to walk, so a converted caller can branch on it straight after
  // the call.
  emu::Regs.SetFlag(emu::FlagZ, walk.rows == 0);
  return walk;
}

void StatListSetup() {
  // The link slot makes this a converted routine; the returned StatWalk is dropped, since its
  // content is already in the registers.
  ReturnSlot link;
  StatSetupWalk(false);
}

void StatPairListSetup() {
  ReturnSlot link;
  StatSetupWalk(true);
}

void StatCacheLoadSlots(uint8_t offset, unsigned slot, bool two) {
  // offset is a byte offset from StatSumCache; the second number lies 14 bytes further on in the
  // cache but goes to slot + 1, which is 14 bytes lower in the frame.
  StatCopyNumber(StatSlot(slot), static_cast<uint16_t>(StatSumCache.Address() + offset));
  if (two)
    StatCopyNumber(StatSlot(slot + 1), static_cast<uint16_t>(StatSumCache.Address() + offset + BcdBytes));
}

void StatCacheStoreSlots(uint8_t offset, unsigned slot, bool two) {
  StatCopyNumber(static_cast<uint16_t>(StatSumCache.Address() + offset), StatSlot(slot));
  if (two)
    StatCopyNumber(static_cast<uint16_t>(StatSumCache.Address() + offset + BcdBytes), StatSlot(slot + 1));
}

void StatCacheLoad() {
  const uint8_t offset = emu::Regs.R[2];
  const uint16_t to = emu::Regs.ER(0);
  StatCopyNumber(to, static_cast<uint16_t>(StatSumCache.Address() + offset));
  if (emu::Regs.R[13] != 0)
    StatCopyNumber(static_cast<uint16_t>(to - BcdBytes),
                   static_cast<uint16_t>(StatSumCache.Address() + offset + BcdBytes));
}

void StatCacheStore() {
  const uint8_t offset = emu::Regs.R[0];
  const uint16_t from = emu::Regs.ER(2);
  StatCopyNumber(static_cast<uint16_t>(StatSumCache.Address() + offset), from);
  if (emu::Regs.R[13] != 0)
    StatCopyNumber(static_cast<uint16_t>(StatSumCache.Address() + offset + BcdBytes),
                   static_cast<uint16_t>(from - BcdBytes));
}

bool StatBreakPressed() {
  // A nonzero R0 from the service is taken as a break.
  emu::SvcPollBreakKey();
  return emu::Regs.R[0] != 0;
}

}  // namespace fw
