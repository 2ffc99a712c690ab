/*
 * Implements the instruction helpers declared in emu_ops.h. Each one computes its result in a
 * wider integer, derives the PSW bits from the operands and the result, and writes the result back
 * into the byte, word or RAM cell it was given. Every helper reads or writes the shared Regs.PSW,
 * so a flag-setting helper must run before the condition test that reads it, and the carry-in
 * helpers and DAA/DAS also read the flags the previous helper left. Memory forms go through
 * EmuHostAddress: writes happen only at RAM addresses, while reads may also come from the
 * data-image windows.
 */
#include "runtime/emu_ops.h"

#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace emu {

namespace {

constexpr uint8_t FlagIf(bool on, uint8_t flag) {
  return on ? flag : 0;
}

// Changes only the flags in `changed`; every other PSW bit keeps its value.
void SetFlags(uint8_t changed, uint8_t values) {
  Regs.PSW = static_cast<uint8_t>((Regs.PSW & ~changed) | values);
}

constexpr uint8_t ZeroSign8(uint8_t value) {
  return FlagIf(value == 0, FlagZ) | FlagIf(value & 0x80, FlagS);
}

constexpr uint8_t ZeroSign16(uint16_t value) {
  return FlagIf(value == 0, FlagZ) | FlagIf(value & 0x8000, FlagS);
}

// Little-endian: bytes 0x34, 0x12 read as 0x1234.
uint16_t ReadWord(const uint8_t* w) {
  return static_cast<uint16_t>(w[0] | (w[1] << 8));
}

void WriteWord(uint8_t* w, uint16_t value) {
  w[0] = static_cast<uint8_t>(value);
  w[1] = static_cast<uint8_t>(value >> 8);
}

unsigned OldCarry() {
  return (Regs.PSW & FlagC) ? 1 : 0;
}

// A multi-byte read is carried out only when every byte of it lies in a mapped window, so
// an address taken from RAM can never lead past the end of a host array.
bool AllBytesMapped(uint16_t address, unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    const uint32_t a = uint32_t{address} + i;
    // The a > 0xFFFF test catches a range that runs past the top of the address space. Address
    // 0xFFFF with n = 2 would otherwise wrap to 0x0000 once cast back.
    if (a > 0xFFFF || EmuHostAddress(static_cast<uint16_t>(a)) == nullptr) return false;
  }
  return true;
}

}  // namespace

void EmuAdd8(uint8_t& r, uint8_t v) {
  const unsigned sum = unsigned{r} + v;
  const auto result = static_cast<uint8_t>(sum);
  // PSW is assigned whole, so bits other than C, Z, S, OV and HC become 0. OV is set when both
  // operands share a sign that the result lacks: 0x70 + 0x20 = 0x90 gives
  // (0x70^0x90)&(0x20^0x90)&0x80 = 0x80, so OV is set and C is clear.
  Regs.PSW = FlagIf(sum > 0xFF, FlagC) | ZeroSign8(result) |
             FlagIf((r ^ result) & (v ^ result) & 0x80, FlagOV) | FlagIf((r & 0xF) + (v & 0xF) > 0xF, FlagHC);
  r = result;
}

void EmuAdd16(uint8_t* w, uint16_t x) {
  const uint16_t old = ReadWord(w);
  const uint32_t sum = uint32_t{old} + x;
  const auto result = static_cast<uint16_t>(sum);
  // For words, HC is the carry out of the low 12 bits: 0x0FFF + 0x0001 sets HC.
  Regs.PSW = FlagIf(sum > 0xFFFF, FlagC) | ZeroSign16(result) |
             FlagIf((old ^ result) & (x ^ result) & 0x8000, FlagOV) |
             FlagIf((old & 0xFFF) + (x & 0xFFF) > 0xFFF, FlagHC);
  WriteWord(w, result);
}

void EmuAddc8(uint8_t& r, uint8_t v) {
  const unsigned carry = OldCarry();
  const unsigned sum = unsigned{r} + v + carry;
  const auto result = static_cast<uint8_t>(sum);
  // Overflow is judged on r + v alone, plus a carry added to v = 0x7F. This is deliberately
  // not the overflow of the three-operand sum: 0x7F + 0x00 + carry leaves OV clear.
  const auto withoutCarry = static_cast<uint8_t>(r + v);
  const bool overflow = ((r ^ withoutCarry) & (v ^ withoutCarry) & 0x80) || (v == 0x7F && carry);
  // Z is kept only when it was already set and this byte is zero. A chain that starts with EmuAdd8
  // on the low byte and continues with EmuAddc8 therefore ends with Z set only when every byte of
  // the result is zero.
  Regs.PSW = FlagIf(sum > 0xFF, FlagC) | FlagIf((Regs.PSW & FlagZ) && result == 0, FlagZ) |
             FlagIf(result & 0x80, FlagS) | FlagIf(overflow, FlagOV) |
             FlagIf((r & 0xF) + (v & 0xF) + carry > 0xF, FlagHC);
  r = result;
}

void EmuSub8(uint8_t& r, uint8_t v) {
  const auto result = static_cast<uint8_t>(r - v);
  // C is the borrow (v > r). OV is set when the operands differ in sign and the result's sign
  // differs from r's: 0x80 - 0x01 = 0x7F sets OV and leaves C clear.
  Regs.PSW = FlagIf(v > r, FlagC) | ZeroSign8(result) | FlagIf((r ^ v) & (r ^ result) & 0x80, FlagOV) |
             FlagIf((v & 0xF) > (r & 0xF), FlagHC);
  r = result;
}

void EmuSubc8(uint8_t& r, uint8_t v) {
  const int carry = static_cast<int>(OldCarry());
  // The signed difference makes a borrow show as a negative value: r = 0, v = 0 with carry set
  // gives -1, so the result is 0xFF and C is set.
  const int difference = int{r} - int{v} - carry;
  const auto result = static_cast<uint8_t>(difference);
  // As for EmuAddc8: overflow of r - v alone, plus a borrow taken with v = 0x80.
  const auto withoutBorrow = static_cast<uint8_t>(r - v);
  const bool overflow = ((r ^ v) & (r ^ withoutBorrow) & 0x80) || (v == 0x80 && carry);
  Regs.PSW = FlagIf(difference < 0, FlagC) | FlagIf((Regs.PSW & FlagZ) && result == 0, FlagZ) |
             FlagIf(result & 0x80, FlagS) | FlagIf(overflow, FlagOV) |
             FlagIf(int{r & 0xF} - int{v & 0xF} - carry < 0, FlagHC);
  r = result;
}

void EmuCmp8(uint8_t a, uint8_t v) {
  // a is a copy, so only the PSW written by EmuSub8 survives the call.
  EmuSub8(a, v);
}

void EmuCmp16(uint16_t w, uint16_t x) {
  const auto result = static_cast<uint16_t>(w - x);
  Regs.PSW = FlagIf(w < x, FlagC) | ZeroSign16(result) | FlagIf((w ^ x) & (w ^ result) & 0x8000, FlagOV) |
             FlagIf((x & 0xFFF) > (w & 0xFFF), FlagHC);
}

void EmuIncMem(uint16_t address) {
  // The RAM test comes first because EmuHostAddress also returns data-image pointers and null;
  // only RAM bytes are changed.
  if (IsRamAddress(address)) EmuAdd8(*EmuHostAddress(address), 1);
}

void EmuDecMem(uint16_t address) {
  if (IsRamAddress(address)) EmuSub8(*EmuHostAddress(address), 1);
}

void EmuMul8(uint8_t* w, uint8_t v) {
  // The product is at most 0xFF * 0xFF = 0xFE01, so it fits the word, and the old high byte w[1]
  // is overwritten.
  const auto product = static_cast<uint16_t>(w[0] * v);
  WriteWord(w, product);
  SetFlags(FlagZ, FlagIf(product == 0, FlagZ));
}

void EmuDaa(uint8_t& r) {
  const bool oldCarry = Regs.PSW & FlagC;
  const bool oldHalfCarry = Regs.PSW & FlagHC;
  const unsigned hi = r >> 4;
  const unsigned lo = r & 0xF;
  unsigned adjust = oldCarry ? 0x60 : 0;
  bool carryOut = false;
  if (hi > 9) {
    adjust = 0x60;
    carryOut = true;
  }
  if (oldHalfCarry) adjust |= 0x06;
  bool halfCarry = false;
  if (lo > 9) {
    adjust |= 0x06;
    halfCarry = true;
    // Example: 0x9A with C and HC clear gives hi = 9 and lo = 10. That adds 0x06, and hi == 9 adds
    // 0x60, so 0x9A + 0x66 wraps to 0x00 with C, Z and HC set.
    if (hi == 9) {
      adjust |= 0x60;
      carryOut = true;
    }
  }
  r = static_cast<uint8_t>(r + adjust);
  SetFlags(FlagC | FlagZ | FlagS | FlagHC,
           FlagIf(oldCarry || carryOut, FlagC) | ZeroSign8(r) | FlagIf(halfCarry, FlagHC));
}

void EmuDas(uint8_t& r) {
  const bool oldCarry = Regs.PSW & FlagC;
  const bool oldHalfCarry = Regs.PSW & FlagHC;
  const unsigned hi = r >> 4;
  const unsigned lo = r & 0xF;
  // Example: 0x10 - 0x01 leaves 0x0F with HC set. The old HC and lo > 9 both select 0x06, so r
  // becomes 0x09; HC is clear because lo is not below 6.
  unsigned adjust = (oldCarry || hi > 9) ? 0x60 : 0;
  bool halfCarry = false;
  if (oldHalfCarry) {
    adjust |= 0x06;
    halfCarry = lo < 6;
  }
  if (lo > 9) adjust |= 0x06;
  r = static_cast<uint8_t>(r - adjust);
  // The borrow out of the byte was already decided by the subtraction: C stays as it is.
  SetFlags(FlagZ | FlagS | FlagHC, ZeroSign8(r) | FlagIf(halfCarry, FlagHC));
}

void EmuAnd8(uint8_t& r, uint8_t v) {
  EmuMov8(r, r & v);
}

void EmuOr8(uint8_t& r, uint8_t v) {
  EmuMov8(r, r | v);
}

void EmuXor8(uint8_t& r, uint8_t v) {
  EmuMov8(r, r ^ v);
}

void EmuMov8(uint8_t& r, uint8_t v) {
  r = v;
  SetFlags(FlagZ | FlagS, ZeroSign8(v));
}

void EmuMov16(uint8_t* w, uint16_t x) {
  WriteWord(w, x);
  SetFlags(FlagZ | FlagS, ZeroSign16(x));
}

void EmuLoad(uint8_t* r, uint16_t address, unsigned n) {
  if (AllBytesMapped(address, n)) {
    for (unsigned i = 0; i < n; ++i) r[i] = *EmuHostAddress(static_cast<uint16_t>(address + i));
  }
  bool allZero = true;
  for (unsigned i = 0; i < n; ++i) allZero = allZero && r[i] == 0;
  // S comes from r[n-1], the high byte of the little-endian group; with n = 0, Z is set and S is
  // clear.
  const bool negative = n != 0 && (r[n - 1] & 0x80);
  SetFlags(FlagZ | FlagS, FlagIf(allZero, FlagZ) | FlagIf(negative, FlagS));
}

void EmuTestBit(uint8_t value, uint8_t mask) {
  SetFlags(FlagZ, FlagIf((value & mask) == 0, FlagZ));
}

void EmuTestBitMem(uint16_t address, uint8_t mask) {
  // An unmapped address leaves PSW untouched.
  if (const uint8_t* byte = EmuHostAddress(address)) EmuTestBit(*byte, mask);
}

void EmuSetBitMem(uint16_t address, uint8_t mask) {
  if (!IsRamAddress(address)) return;
  uint8_t& byte = *EmuHostAddress(address);
  // Z reports the bit as it was before it is set.
  EmuTestBit(byte, mask);
  byte |= mask;
}

void EmuResetBit(uint8_t& r, uint8_t mask) {
  EmuTestBit(r, mask);
  r &= static_cast<uint8_t>(~mask);
}

void EmuSll8(uint8_t& r, unsigned n) {
  EmuSllc8(r, 0, n);
}

void EmuSllc8(uint8_t& r, uint8_t low, unsigned n) {
  n &= 7;
  if (n == 0) return;
  SetFlags(FlagC, FlagIf((r >> (8 - n)) & 1, FlagC));
  // Example: r = 0x81, low = 0xC0, n = 1 gives C = 1 (bit 7 shifted out) and ((0x8100|0xC0)<<1)>>8
  // = 0x103, so r becomes 0x03 with low's top bit shifted in.
  r = static_cast<uint8_t>((((unsigned{r} << 8) | low) << n) >> 8);
}

void EmuSrl8(uint8_t& r, unsigned n) {
  EmuSrlc8(r, 0, n);
}

void EmuSrlc8(uint8_t& r, uint8_t high, unsigned n) {
  n &= 7;
  if (n == 0) return;
  // C is the last bit shifted out, bit n-1. For r = 0x03, high = 0x01, n = 1: C = 1 and
  // (0x0103>>1) gives r = 0x81.
  SetFlags(FlagC, FlagIf((r >> (n - 1)) & 1, FlagC));
  r = static_cast<uint8_t>(((unsigned{high} << 8) | r) >> n);
}

// The unsigned conditions read C as a borrow: after EmuCmp8(a, v), EmuCondGe holds when a >= v.
bool EmuCondGe() {
  return !Regs.Flag(FlagC);
}
bool EmuCondLt() {
  return Regs.Flag(FlagC);
}
bool EmuCondGt() {
  return !Regs.Flag(FlagC) && !Regs.Flag(FlagZ);
}
bool EmuCondLe() {
  return Regs.Flag(FlagC) || Regs.Flag(FlagZ);
}
// The signed conditions: a - v is signed-less-than when S differs from OV, since OV marks a sign
// that the wrap flipped.
bool EmuCondLts() {
  return Regs.Flag(FlagS) != Regs.Flag(FlagOV);
}
bool EmuCondGts() {
  return !Regs.Flag(FlagZ) && Regs.Flag(FlagS) == Regs.Flag(FlagOV);
}
bool EmuCondLes() {
  return Regs.Flag(FlagZ) || Regs.Flag(FlagS) != Regs.Flag(FlagOV);
}
bool EmuCondNe() {
  return !Regs.Flag(FlagZ);
}
bool EmuCondEq() {
  return Regs.Flag(FlagZ);
}

}  // namespace emu
