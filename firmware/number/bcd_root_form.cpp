/*
 * Keeps a root-form value as six whole numbers in ROOTCALWORK, read as A sqrt(B) / C + D sqrt(E) /
 * F, starting at an element index that the caller passes in a register. BcdRootFormUnpack fills
 * the six from a packed 14-byte value, and BcdFractionToPair fills them from a plain number or a
 * fraction. The RootWork entries, BcdReducePair and BcdRootFormReduce then work on single elements
 * through slots W0 and W1. BcdRootFormCombine packs the six back, or writes the decimal value when
 * a part has too many digits.
 */
#include "firmware/number/bcd_root_form.h"

#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/statcalc/simplify_setting.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

using emu::Regs;

// Part code for BcdUnpackFraction. With it, the numerator comes back in W0 and the denominator in
// W1, as BcdFractionToPair reads them.
constexpr uint8_t kUnpackParts = 0x0F;
enum Element : unsigned { kA, kB, kC, kD, kE, kF };

// Indices count numbers, not bytes: index 3 lies 3 x BcdBytes into ROOTCALWORK.
uint16_t ElementAddress(unsigned index) {
  return static_cast<uint16_t>(emu::ROOTCALWORK.Address() + BcdBytes * index);
}

BcdNumber Load(uint16_t address) {
  BcdNumber n{};
  LoadGroup(address, n.data(), BcdBytes);
  return n;
}

void Store(uint16_t address, const BcdNumber& n) {
  StoreGroup(address, n.data(), BcdBytes);
}

BcdNumber ElementAt(unsigned index) {
  return Load(ElementAddress(index));
}

void SetElement(unsigned index, const BcdNumber& n) {
  Store(ElementAddress(index), n);
}

BcdNumber WithWord(BcdNumber n, uint8_t low, uint8_t high) {
  n[BcdExponentLow] = low;
  n[BcdExponentHigh] = high;
  return n;
}

// Two BCD digits as a whole number; 0 keeps the exponent word 0x0100.
BcdNumber PackedByteToNumber(uint8_t digits) {
  BcdNumber n{};
  if (digits < 0x0A) {
    n[0] = digits;
    return WithWord(n, 0x00, BcdPositiveUnitsHigh);
  }
  // Example: 0x27 gives lead 2, a next byte of 0x70 and exponent low byte 1, which is 27. 0x05
  // gives 5 with exponent 0.
  n[0] = static_cast<uint8_t>(digits >> 4);
  n[1] = static_cast<uint8_t>(digits << 4);
  return WithWord(n, 0x01, BcdPositiveUnitsHigh);
}

BcdNumber PackedWordToNumber(uint8_t hundreds, uint8_t tens_units) {
  // The hundreds digit is masked to its low nibble, which drops the 0x80 of a packed first byte.
  // Example: 0x01 and 0x25 give 125 with exponent 2.
  if ((hundreds & 0x0F) == 0) return PackedByteToNumber(tens_units);
  BcdNumber n{};
  n[0] = static_cast<uint8_t>(hundreds & 0x0F);
  n[1] = tens_units;
  return WithWord(n, 0x02, BcdPositiveUnitsHigh);
}

// Example: 27, with lead 2 and next byte 0x70, gives 0x27. Larger numbers are kept out by the
// digit limits in BcdRootFormCombine.
uint8_t NumberToPackedByte(const BcdNumber& n) {
  if (n[BcdExponentLow] == 0) return n[0];
  return static_cast<uint8_t>(n[0] << 4 | n[1] >> 4);
}

struct PackedWord {
  uint8_t hundreds;
  uint8_t tens_units;
};
PackedWord NumberToPackedWord(const BcdNumber& n) {
  if (n[BcdExponentLow] == 0) return {0, n[0]};
  if (n[BcdExponentLow] == 2) return {n[0], n[1]};
  return {0, NumberToPackedByte(n)};
}

BcdNumber One() {
  return PackedByteToNumber(1);
}

// A = 0 is what marks the first term as absent, and C = 1 gives it a nonzero denominator.
void ClearFirstTerm(unsigned base) {
  SetElement(base + kA, BcdNumber{});
  SetElement(base + kB, BcdNumber{});
  SetElement(base + kC, One());
}

// Only the lead byte and the exponent's low byte are tested, so either sign counts.
bool IsPlusOrMinusOne(const BcdNumber& n) {
  return n[0] == 0x01 && n[BcdExponentLow] == 0x00;
}

bool IsZeroOrUnit(const BcdNumber& n) {
  return n[0] == 0 || IsPlusOrMinusOne(n);
}

// A sign change of a whole number in a work slot: 5 more on the hundreds digit of its
// exponent word, kept to one digit; zero stays.
void NegateSlot(const WorkSlot& slot) {
  // Example: word 0x0100 becomes 0x0600, and 0x0600 becomes 0x0100.
  const uint16_t word = slot.ExponentWord();
  if (word == 0) return;
  const auto high = static_cast<uint16_t>(((word >> 8) + 5) % 10);
  slot.SetExponentWord(static_cast<uint16_t>((word & 0x00FF) | high << 8));
}

// W0 := coefficient x sqrt(radicand) / denominator.
void Term(unsigned coefficient, unsigned radicand, unsigned denominator) {
  SlotW0.Set(ElementAt(radicand));
  BcdSqrtWorker();
  SlotW1.Set(ElementAt(coefficient));
  BcdMultiplyWorker();
  SlotW1.Set(ElementAt(denominator));
  BcdDivideWorker();
}

void RootWork(unsigned selector) {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  // R0 and R1 give the element indices of the operands, and R2 gives the element that receives the
  // result.
  const unsigned first = Regs.R[0];
  const unsigned second = Regs.R[1];
  BcdResultAddress = ElementAddress(Regs.R[2]);
  SlotW0.Set(ElementAt(first));
  SlotW1.Set(ElementAt(second));
  if (SlotW0.Lead() >= BcdFlaggedLead || SlotW1.Lead() >= BcdFlaggedLead) {
    BcdSetInvalidW0();
  } else if (selector == 0) {
    BcdAddInternal();
  } else if (selector == 1) {
    BcdSubtractInternal();
  } else if (SlotW1.Lead() == 0x01 && (SlotW1.ExponentWord() & 0x00FF) == 0) {
    if ((SlotW1.ExponentWord() >> 8) != BcdPositiveUnitsHigh) NegateSlot(SlotW0);
  } else {
    BcdMultiplyWorker();
  }
  BcdStoreResult();
  BcdKindOfW0();
}

}  // namespace

void BcdRootFormUnpack() {
  ReturnSlot frame;
  const uint16_t value = Regs.ER(0);
  const unsigned base = Regs.R[2];
  FramePush(&Regs.R[0], 2);
  const BcdNumber v = Load(value);
  // A zero byte 2 means there is no first term. Bytes 0-1 hold B, 2 holds A, 3 holds C, 4-5 hold
  // E, 6 holds D and 7 holds F. Bytes 13 and 12 are the exponent high bytes of A and D.
  if (v[2] == 0) {
    ClearFirstTerm(base);
  } else {
    BcdNumber a = PackedByteToNumber(v[2]);
    a[BcdExponentHigh] = v[13];
    SetElement(base + kA, a);
    SetElement(base + kB, PackedWordToNumber(v[0], v[1]));
    SetElement(base + kC, PackedByteToNumber(v[3]));
  }
  BcdNumber d = PackedByteToNumber(v[6]);
  d[BcdExponentHigh] = v[12];
  SetElement(base + kD, d);
  SetElement(base + kE, PackedWordToNumber(v[4], v[5]));
  SetElement(base + kF, PackedByteToNumber(v[7]));
  FramePop(&Regs.R[0], 2);
}

void BcdRootFormToDecimal() {
  const unsigned base = Regs.R[0];
  StandardFrame frame;
  BcdResultAddress = Regs.ER(2);
  BcdResult2Address = ElementAddress(base);
  // A zero A leaves the first term out, and T1 = 0 stands in for it in the sum.
  if (ElementAt(base + kA)[0] == 0) {
    SlotT1.Clear();
  } else {
    Term(base + kA, base + kB, base + kC);
    SlotT1.CopyFrom(SlotW0);
  }
  Term(base + kD, base + kE, base + kF);
  SlotW1.CopyFrom(SlotT1);
  BcdAddInternal();
  BcdStoreResult();
  BcdKindOfW0();
}

void BcdRootFormCombine() {
  const unsigned base = Regs.R[0];
  const uint16_t destination = Regs.ER(2);
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  BcdResultAddress = ElementAddress(base);
  BcdResult2Address = destination;
  BcdNumber part[6];
  for (unsigned k = 0; k < 6; ++k) part[k] = ElementAt(base + k);

  if (part[kA][0] == 0 && part[kD][0] == 0) {
    Store(destination, BcdNumber{});
    Regs.R[0] = 0;
    return;
  }
  // With no first term and E = 1 or -1, the value is the fraction D / F, so it is stored as a
  // reduced fraction instead.
  if (part[kA][0] == 0 && IsPlusOrMinusOne(part[kE])) {
    SlotW0.Set(part[kD]);
    SlotW1.Set(part[kF]);
    // A nonzero answer in R0 picks BcdReduceFractionImproper, and zero picks BcdReduceFraction;
    // either works on D in W0 and F in W1.
    IsSimplifyManual();
    (Regs.R[0] != 0 ? BcdReduceFractionImproper : BcdReduceFraction)();
    Store(destination, SlotW0.ToNumber());
    BcdKindOfW0();
    return;
  }
  // A, C, D and F must stay below 100 to fit a packed byte, and B and E below 1000 to fit a packed
  // word. Any larger part, such as C = 100, makes the result the decimal value instead.
  const uint8_t most[6] = {2, 3, 2, 2, 3, 2};
  for (unsigned k = 0; k < 6; ++k) {
    if (part[k][BcdExponentLow] >= most[k]) {
      Regs.R[0] = static_cast<uint8_t>(base);
      Regs.SetER(2, destination);
      BcdRootFormToDecimal();
      return;
    }
  }
  BcdNumber packed{};
  const bool first_term = part[kA][0] != 0;
  const PackedWord b = first_term ? NumberToPackedWord(part[kB]) : PackedWord{0, 0};
  const PackedWord e = NumberToPackedWord(part[kE]);
  // 0x80 is set on the first byte together with B's hundreds digit, and unpacking masks it off. An
  // absent first term packs as A = 0, B = 0, C = 1, just as ClearFirstTerm leaves it.
  packed[0] = static_cast<uint8_t>(0x80 | b.hundreds);
  packed[1] = b.tens_units;
  packed[2] = first_term ? NumberToPackedByte(part[kA]) : 0x00;
  packed[3] = first_term ? NumberToPackedByte(part[kC]) : 0x01;
  packed[4] = e.hundreds;
  packed[5] = e.tens_units;
  packed[6] = NumberToPackedByte(part[kD]);
  packed[7] = NumberToPackedByte(part[kF]);
  packed[12] = part[kD][BcdExponentHigh];
  packed[13] = part[kA][BcdExponentHigh];
  Store(destination, packed);
  Regs.R[0] = 0;
}

void BcdFractionToPair() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const BcdNumber v = Load(Regs.ER(0));
  const unsigned base = Regs.R[2];
  // A plain number n becomes n sqrt(1) / 1, except that zero gets E = 0. A fraction p / q becomes
  // p sqrt(1) / q.
  if (BcdFlagNibble(v[0]) == 0) {
    SetElement(base + kD, v);
    SetElement(base + kF, One());
    SetElement(base + kE, v == BcdNumber{} ? BcdNumber{} : One());
  } else {
    SlotW0.Set(v);
    FractionPartCode = kUnpackParts;
    BcdUnpackFraction();
    SetElement(base + kD, SlotW0.ToNumber());
    SetElement(base + kF, SlotW1.ToNumber());
    SetElement(base + kE, One());
  }
  ClearFirstTerm(base);
}

void BcdRootWorkAdd() {
  RootWork(0);
}

void BcdRootWorkSubtract() {
  RootWork(1);
}

void BcdRootWorkMultiply() {
  RootWork(2);
}

void BcdRootFormPartCopy() {
  SetElement(Regs.R[1], ElementAt(Regs.R[0]));
}

void BcdReducePair() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const unsigned numerator_to = Regs.R[2];
  const unsigned denominator_to = Regs.R[3];
  SlotW0.Set(ElementAt(Regs.R[0]));
  SlotW1.Set(ElementAt(Regs.R[1]));
  // A negative denominator passes its sign to the numerator. Example: 3 / -6 becomes -3 / 6, and
  // after division by the common divisor 3 it becomes -1 / 2.
  if ((SlotW1.ExponentWord() >> 8) == BcdNegativeUnitsHigh) {
    SlotW1.SetExponentWord(
        static_cast<uint16_t>((SlotW1.ExponentWord() & 0x00FF) | BcdPositiveUnitsHigh << 8));
    NegateSlot(SlotW0);
  }
  BcdNumber numerator = SlotW0.ToNumber();
  BcdNumber denominator = SlotW1.ToNumber();
  // Zero or a unit on either side leaves both unchanged. Otherwise the divisor is read from W1
  // after BcdGcd and kept aside, because each division reloads W1.
  if (!IsZeroOrUnit(numerator) && !IsZeroOrUnit(denominator)) {
    BcdGcd();
    const BcdNumber divisor = SlotW1.ToNumber();
    for (BcdNumber* part : {&denominator, &numerator}) {
      SlotW0.Set(*part);
      SlotW1.Set(divisor);
      BcdDivideWorker();
      *part = SlotW0.ToNumber();
    }
  }
  SetElement(numerator_to, numerator);
  SetElement(denominator_to, denominator);
}

void BcdRootFormReduce() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const unsigned source = Regs.R[0];
  const unsigned destination = Regs.R[1];
  // The three numbers are every second element from source: source, source + 2 and source + 4.
  BcdNumber parts[3] = {ElementAt(source), ElementAt(source + 2), ElementAt(source + 4)};
  // If any of the three is zero or a unit, all three are written back unchanged.
  const bool unchanged = IsZeroOrUnit(parts[0]) || IsZeroOrUnit(parts[1]) || IsZeroOrUnit(parts[2]);
  if (!unchanged) {
    SlotW0.Set(parts[0]);
    SlotW1.Set(parts[1]);
    BcdGcd();
    // The divisor of the first two stays in W1 while W0 takes the third, so the second BcdGcd
    // gives the divisor of all three. Example: 4, 6 and 10 become 2, 3 and 5.
    SlotW0.Set(parts[2]);
    BcdGcd();
    const BcdNumber divisor = SlotW1.ToNumber();
    for (BcdNumber& part : parts) {
      SlotW0.Set(part);
      SlotW1.Set(divisor);
      BcdDivideWorker();
      part = SlotW0.ToNumber();
    }
  }
  SetElement(destination, parts[0]);
  SetElement(destination + 2, parts[1]);
  SetElement(destination + 4, parts[2]);
}

}  // namespace fw
