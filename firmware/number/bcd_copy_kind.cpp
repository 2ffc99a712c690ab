// Copying, classifying and building numbers in memory without the work slots.
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"

namespace fw {

namespace {

using emu::Regs;

// Copies group by group as the loads and stores do, so an overlapping copy sees the
// groups already written. A source group that maps nowhere is not copied.
void CopyNumber(uint16_t to, uint16_t from) {
  struct Group {
    unsigned offset, bytes;
  };
  constexpr Group kGroups[] = {{0, 2}, {2, 8}, {10, 4}};
  for (const Group& g : kGroups) {
    uint8_t bytes[8];
    if (!LoadGroup(static_cast<uint16_t>(from + g.offset), bytes, g.bytes)) continue;
    StoreGroup(static_cast<uint16_t>(to + g.offset), bytes, g.bytes);
    if (g.offset == 10) SetLoadFlags(bytes, g.bytes);
  }
}

// Byte 0 of [ER0]; an address that maps nowhere leaves R0 as it was.
uint8_t LeadAtER0() {
  uint8_t lead = Regs.R[0];
  LoadByte(Regs.ER(0), lead);
  return lead;
}

}  // namespace

void BcdCopy() {
  CopyNumber(Regs.ER(0), Regs.ER(2));
}

void BcdCopyPair() {
  CopyNumber(static_cast<uint16_t>(Regs.ER(0) + BcdBytes), static_cast<uint16_t>(Regs.ER(2) + BcdBytes));
  CopyNumber(Regs.ER(0), Regs.ER(2));
}

void BcdKind() {
  const uint8_t lead = LeadAtER0();
  AnswerByte(lead >= BcdSpecialLead ? static_cast<uint8_t>(lead & 0x0F) : 0);
}

void BcdFlags() {
  AnswerByte(static_cast<uint8_t>(LeadAtER0() & 0xF0));
}

void BcdSetSmallInt() {
  const uint8_t digit = Regs.R[2];
  BcdNumber number{};
  if (digit >= 1 && digit <= 9) {
    number[0] = digit;
    number[BcdExponentHigh] = 0x01;
  }
  StoreGroup(Regs.ER(0), number.data(), BcdBytes);
  AnswerByte(digit <= 9 ? 0 : 0xF0);
}

void BcdSetKind() {
  const uint8_t kind = Regs.R[2];
  BcdNumber number{};
  number[0] = static_cast<uint8_t>(BcdSpecialLead | (kind == 0 || kind >= 16 ? BcdKindInvalid : kind));
  StoreGroup(Regs.ER(0), number.data(), BcdBytes);
  AnswerByte(0);
}

}  // namespace fw
