/*
 * Checks the emulated ALU helpers against hand-worked cases and against exhaustive or random
 * comparisons with plain integer arithmetic. Each op works on host bytes or words and rewrites
 * Regs.PSW, and the tests pin which PSW bits each op computes, clears or keeps. They also cover
 * how ADDC/SUBC chain carry and Z across bytes, how DAA/DAS turn a binary result into decimal, how
 * shifts treat counts, and which addresses memory ops may read or write. Condition helpers are
 * read after compares and must leave PSW unchanged.
 */
#include "runtime/emu_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using emu::Regs;

constexpr uint8_t C = emu::FlagC;
constexpr uint8_t Z = emu::FlagZ;
constexpr uint8_t S = emu::FlagS;
constexpr uint8_t OV = emu::FlagOV;
constexpr uint8_t HC = emu::FlagHC;
constexpr uint8_t Unused = 0x08 | 0x02 | 0x01;  // PSW bits without meaning

int H(unsigned v) {
  return static_cast<int>(v);
}  // gtest prints uint8_t as a character

// Converts an emulated RAM address to its host byte with no range check, so it is only valid from
// RamStart up to the end of RAM.
uint8_t& RamByte(uint16_t address) {
  return emu::EmuRam[address - emu::RamStart];
}

// The data image is written once per process; a test that plants bytes in it puts the old
// ones back. 0x0400-0x0BFF is a mapped window where nothing is registered.
class DataImagePatch {
 public:
  // Saves the old byte before planting the new one, and the destructor writes it back. The restore
  // therefore also happens when an ASSERT leaves the test early.
  DataImagePatch(uint16_t address, uint8_t value) : address_(address), old_(emu::DataImage[address]) {
    emu::DataImage[address] = value;
  }
  ~DataImagePatch() { emu::DataImage[address_] = old_; }

 private:
  uint16_t address_;
  uint8_t old_;
};

// ---------------------------------------------------------------------------------------------
// Byte arithmetic and decimal adjust

using ByteOp = void (*)(uint8_t&, uint8_t);

struct ByteCase {
  const char* what;
  ByteOp op;
  uint8_t r, v, pswBefore;
  uint8_t rAfter, pswAfter;
};

class EmuOpsTest : public MachineTest {
 protected:
  // Each case loads its own PSW before the op, so no flags carry over between rows. The register
  // is a local copy of the case's value.
  void RunByteCases(const ByteCase* begin, const ByteCase* end) {
    for (const ByteCase* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->what);
      uint8_t r = c->r;
      Regs.PSW = c->pswBefore;
      c->op(r, c->v);
      EXPECT_EQ(H(r), H(c->rAfter));
      EXPECT_EQ(H(Regs.PSW), H(c->pswAfter));
    }
  }
};

const ByteOp Add8 = emu::EmuAdd8;
const ByteOp Addc8 = emu::EmuAddc8;
const ByteOp Sub8 = emu::EmuSub8;
const ByteOp Subc8 = emu::EmuSubc8;
// Wraps ops whose signatures differ from ByteOp so they fit the same tables. DAA and DAS ignore
// the second argument.
const ByteOp Cmp8 = [](uint8_t& r, uint8_t v) { emu::EmuCmp8(r, v); };
const ByteOp Daa = [](uint8_t& r, uint8_t) { emu::EmuDaa(r); };
const ByteOp Das = [](uint8_t& r, uint8_t) { emu::EmuDas(r); };

// ADD and SUB compute C, Z, S, OV and HC afresh and clear every other bit, whatever PSW held. For
// example, 0x7F + 0x01 = 0x80 sets S (bit 7), OV (two positives give a negative) and HC (0xF + 0x1
// carries out of the low digit), but no C.
TEST_F(EmuOpsTest, AddAndSubtractRewriteTheWholePsw) {
  const ByteCase cases[] = {
      {"0xFF + 0x01 wraps to zero", Add8, 0xFF, 0x01, 0x00, 0x00, C | Z | HC},
      {"meaningless bits are cleared", Add8, 0xFF, 0x01, Unused, 0x00, C | Z | HC},
      {"flags not computed are cleared", Add8, 0xFF, 0x01, 0xFF, 0x00, C | Z | HC},
      {"0x7F + 0x01 overflows", Add8, 0x7F, 0x01, 0x00, 0x80, S | OV | HC},
      {"two negatives overflow to zero", Add8, 0x80, 0x80, 0x00, 0x00, C | Z | OV},
      {"ADD ignores the old carry", Add8, 0x10, 0x20, C | HC, 0x30, 0x00},
      {"0x00 - 0x01 borrows", Sub8, 0x00, 0x01, 0x00, 0xFF, C | S | HC},
      {"0x80 - 0x01 overflows", Sub8, 0x80, 0x01, 0x00, 0x7F, OV | HC},
      {"equal bytes give Z alone", Sub8, 0x05, 0x05, 0xFF, 0x00, Z},
      {"SUB ignores the old carry and Z", Sub8, 0x05, 0x01, C | Z, 0x04, 0x00},
      {"CMP sets the flags of SUB and keeps the byte", Cmp8, 0x10, 0x20, Unused, 0x10, C | S},
      {"CMP of equal bytes", Cmp8, 0x42, 0x42, 0x00, 0x42, Z},
  };
  RunByteCases(std::begin(cases), std::end(cases));
}

// With the carry set, the OV rows record the flag as the emulator defines it, which in some rows
// differs from signed overflow of the three-operand result. Z chains across bytes: it ends set
// only if it was set before and the byte is zero. So 0xFF + 0x00 + 1 = 0x00 leaves Z clear when Z
// started clear.
TEST_F(EmuOpsTest, CarryFormsOverflowAndZeroChaining) {
  const ByteCase cases[] = {
      // Overflow is that of r + v, plus a carry into v = 0x7F, not that of the whole sum.
      {"0x7F + 0x00 + 1 leaves OV clear", Addc8, 0x7F, 0x00, C, 0x80, S | HC},
      {"0x00 + 0x7F + 1 sets OV", Addc8, 0x00, 0x7F, C, 0x80, S | OV | HC},
      {"0x80 + 0x7F + 1 sets OV although no signed overflow", Addc8, 0x80, 0x7F, C, 0x00, C | OV | HC},
      {"without carry ADDC is ADD", Addc8, 0x7F, 0x01, 0x00, 0x80, S | OV | HC},
      {"Z stays set for a zero byte", Addc8, 0xFF, 0x00, C | Z, 0x00, C | Z | HC},
      {"Z is not set by a zero byte alone", Addc8, 0xFF, 0x00, C, 0x00, C | HC},
      {"a nonzero byte clears Z", Addc8, 0x01, 0x00, Z, 0x01, 0x00},
      {"meaningless bits are cleared", Addc8, 0x00, 0x00, Z | Unused, 0x00, Z},
      {"0x00 - 0x80 - 1 sets OV by the rule of r - v", Subc8, 0x00, 0x80, C, 0x7F, C | OV | HC},
      {"0x80 - 0x00 - 1 leaves OV clear", Subc8, 0x80, 0x00, C, 0x7F, HC},
      {"0x80 - 0x80 - 1 sets OV although no signed overflow", Subc8, 0x80, 0x80, C, 0xFF, C | S | OV | HC},
      {"a borrow into a zero byte", Subc8, 0x00, 0x00, C | Z, 0xFF, C | S | HC},
      {"Z stays set for a zero byte", Subc8, 0x01, 0x00, C | Z, 0x00, Z},
      {"Z is not set by a zero byte alone", Subc8, 0x01, 0x01, 0x00, 0x00, 0x00},
  };
  RunByteCases(std::begin(cases), std::end(cases));
}

// The expected bytes are decimal: 0x19 + 0x28 gives binary 0x41 with HC, and adding 6 to the low
// digit yields 0x47. Likewise 0x59 + 0x48 = 0xA1 with HC gets 0x66 added and becomes 0x07 with C.
// For DAS, 0x0F with HC loses 6 and becomes 0x09. OV and the unused bits pass through untouched.
TEST_F(EmuOpsTest, DecimalAdjustChangesCzsHcOnly) {
  const ByteCase cases[] = {
      {"0x19 + 0x28 = 0x41 with HC", Daa, 0x41, 0, HC, 0x47, 0x00},
      {"OV and meaningless bits are kept", Daa, 0x41, 0, HC | OV | Unused, 0x47, OV | Unused},
      {"0x99 + 0x01 = 0x9A", Daa, 0x9A, 0, 0x00, 0x00, C | Z | HC},
      {"0x99 + 0x99 = 0x32 with C and HC", Daa, 0x32, 0, C | HC, 0x98, C | S},
      {"0x59 + 0x48 = 0xA1 with HC", Daa, 0xA1, 0, HC, 0x07, C},
      {"a decimal byte without carries stays", Daa, 0x45, 0, Z, 0x45, 0x00},
      {"0x10 - 0x01 = 0x0F with HC", Das, 0x0F, 0, HC | OV | Unused, 0x09, OV | Unused},
      {"0x00 - 0x01 = 0xFF with C and HC", Das, 0xFF, 0, C | HC, 0x99, C | S},
      {"0x00 - 0x50 = 0xB0 with C", Das, 0xB0, 0, C, 0x50, C},
      {"0x20 - 0x01 - 1 = 0x1E with HC", Das, 0x1E, 0, HC, 0x18, 0x00},
      {"DAS keeps a clear carry when the byte wraps", Das, 0x00, 0, Z | HC, 0xFA, S | HC},
      {"HC after DAS: low digit below 6", Das, 0x05, 0, HC, 0xFF, S | HC},
      {"zero result sets Z", Das, 0x00, 0, 0x00, 0x00, Z},
  };
  RunByteCases(std::begin(cases), std::end(cases));
}

// ADD and SUB against the arithmetic they stand for: unsigned carry and signed range.
TEST_F(EmuOpsTest, AddAndSubMatchUnsignedAndSignedArithmeticForAllBytes) {
  // All 65536 pairs run with PSW preset to 0xFF, so any bit the op fails to recompute shows up as
  // a mismatch. C is taken from the unsigned sum exceeding 255 or from r < v. OV is taken from a
  // signed result outside -128..127. HC is taken from the carry or borrow of the low digits.
  for (unsigned r = 0; r < 256; ++r) {
    for (unsigned v = 0; v < 256; ++v) {
      const int sr = static_cast<int8_t>(r), sv = static_cast<int8_t>(v);
      uint8_t x = static_cast<uint8_t>(r);
      Regs.PSW = 0xFF;
      emu::EmuAdd8(x, static_cast<uint8_t>(v));
      const unsigned sum = (r + v) & 0xFF;
      // For example, r = 0x80 and v = 0x80 give a sum of 0x00 and r + v = 256, so C. The sum is
      // zero, so Z. sr + sv = -256, so OV. The low digits 0 + 0 do not carry, so no HC.
      uint8_t psw = (r + v > 255 ? C : 0) | (sum == 0 ? Z : 0) | (sum & 0x80 ? S : 0) |
                    (sr + sv > 127 || sr + sv < -128 ? OV : 0) | ((r & 15) + (v & 15) > 15 ? HC : 0);
      ASSERT_EQ(H(x), H(sum)) << r << " + " << v;
      ASSERT_EQ(H(Regs.PSW), H(psw)) << r << " + " << v;

      x = static_cast<uint8_t>(r);
      Regs.PSW = 0xFF;
      emu::EmuSub8(x, static_cast<uint8_t>(v));
      const unsigned difference = (r - v) & 0xFF;
      psw = (r < v ? C : 0) | (difference == 0 ? Z : 0) | (difference & 0x80 ? S : 0) |
            (sr - sv > 127 || sr - sv < -128 ? OV : 0) | ((r & 15) < (v & 15) ? HC : 0);
      ASSERT_EQ(H(x), H(difference)) << r << " - " << v;
      ASSERT_EQ(H(Regs.PSW), H(psw)) << r << " - " << v;
    }
  }
}

// With the carry clear the carry forms are the plain ones (Z chained); with it set, value,
// C and HC are those of the three-operand sum or difference.
TEST_F(EmuOpsTest, CarryFormsAddTheIncomingCarry) {
  // PSW is loaded with only the chosen Z, so C is clear. ADDC and SUBC must then match ADD and SUB
  // in value and flags, except that Z is also ANDed with the old Z.
  for (unsigned r = 0; r < 256; ++r) {
    for (unsigned v = 0; v < 256; ++v) {
      for (const bool zBefore : {false, true}) {
        const auto r8 = static_cast<uint8_t>(r), v8 = static_cast<uint8_t>(v);
        uint8_t plain = r8, carried = r8;
        Regs.PSW = 0xFF;
        emu::EmuAdd8(plain, v8);
        const uint8_t plainPsw = Regs.PSW;
        Regs.PSW = zBefore ? Z : 0;
        emu::EmuAddc8(carried, v8);
        ASSERT_EQ(H(carried), H(plain));
        ASSERT_EQ(H(Regs.PSW), H(zBefore ? plainPsw : plainPsw & ~Z)) << r << " + " << v;

        plain = carried = r8;
        Regs.PSW = 0xFF;
        emu::EmuSub8(plain, v8);
        const uint8_t plainSubPsw = Regs.PSW;
        Regs.PSW = zBefore ? Z : 0;
        emu::EmuSubc8(carried, v8);
        ASSERT_EQ(H(carried), H(plain));
        ASSERT_EQ(H(Regs.PSW), H(zBefore ? plainSubPsw : plainSubPsw & ~Z)) << r << " - " << v;
      }

      // With C set, only the value, C, HC and S are compared with the three-operand arithmetic. OV
      // and Z are left to the hand-worked rows.
      uint8_t x = static_cast<uint8_t>(r);
      Regs.PSW = C;
      emu::EmuAddc8(x, static_cast<uint8_t>(v));
      ASSERT_EQ(H(x), H((r + v + 1) & 0xFF));
      ASSERT_EQ(Regs.Flag(C), r + v + 1 > 255) << r << " + " << v << " + 1";
      ASSERT_EQ(Regs.Flag(HC), (r & 15) + (v & 15) + 1 > 15) << r << " + " << v << " + 1";
      ASSERT_EQ(Regs.Flag(S), ((r + v + 1) & 0x80) != 0);

      x = static_cast<uint8_t>(r);
      Regs.PSW = C;
      emu::EmuSubc8(x, static_cast<uint8_t>(v));
      ASSERT_EQ(H(x), H((r - v - 1) & 0xFF));
      // The comparisons are done in unsigned int, so v = 255 gives v + 1 = 256 and always borrows.
      // For example, r = 0x10 and v = 0x0F: 0 < 15 + 1, so HC is set.
      ASSERT_EQ(Regs.Flag(C), r < v + 1) << r << " - " << v << " - 1";
      ASSERT_EQ(Regs.Flag(HC), (r & 15) < (v & 15) + 1) << r << " - " << v << " - 1";
      ASSERT_EQ(Regs.Flag(S), ((r - v - 1) & 0x80) != 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Word operations

using WordOp = void (*)(uint8_t*, uint16_t);

const WordOp Add16 = emu::EmuAdd16;
const WordOp Mov16 = emu::EmuMov16;
// Reassembles the little-endian word and compares it by value, so a compare row must expect the
// word unchanged.
const WordOp Cmp16 = [](uint8_t* w, uint16_t x) {
  emu::EmuCmp16(static_cast<uint16_t>(w[0] | w[1] << 8), x);
};
// Multiplies the low byte of the word by the low byte of x, and the product fills both bytes.
const WordOp Mul8 = [](uint8_t* w, uint16_t x) { emu::EmuMul8(w, static_cast<uint8_t>(x)); };

// For words, HC comes from bit 11 rather than bit 3: 0x0800 + 0x0800 sets it, while 0x000F + 1
// does not. MOV changes only Z and S. MUL changes only Z, so 0x00FF × 0xFF = 0xFE01 leaves S clear
// although bit 15 is set, and a zero product keeps C, S and OV.
TEST_F(EmuOpsTest, WordOperations) {
  struct Case {
    const char* what;
    WordOp op;
    uint16_t w, x;
    uint8_t pswBefore;
    uint16_t wAfter;
    uint8_t pswAfter;
  };
  const Case cases[] = {
      {"0xFFFF + 1 wraps to zero", Add16, 0xFFFF, 0x0001, Unused, 0x0000, C | Z | HC},
      {"0x7FFF + 1 overflows", Add16, 0x7FFF, 0x0001, 0x00, 0x8000, S | OV | HC},
      {"HC is the carry out of bit 11", Add16, 0x0800, 0x0800, 0x00, 0x1000, HC},
      {"a carry out of bit 3 is no HC", Add16, 0x000F, 0x0001, 0xFF, 0x0010, 0x00},
      {"adding -1 steps a pointer back", Add16, 0x1000, 0xFFFF, 0x00, 0x0FFF, C},
      {"0x0001 vs 0x8000", Cmp16, 0x0001, 0x8000, 0x00, 0x0001, C | S | OV},
      {"equal words", Cmp16, 0x1234, 0x1234, 0xFF, 0x1234, Z},
      {"HC is the borrow into bit 12", Cmp16, 0x1000, 0x0001, 0x00, 0x1000, HC},
      {"negative vs positive overflows", Cmp16, 0x8000, 0x0001, 0x00, 0x8000, OV | HC},
      {"MOV sets S from bit 15", Mov16, 0x0000, 0x8000, 0xFF & ~S, 0x8000, 0xFF & ~Z},
      {"MOV of zero sets Z", Mov16, 0x1234, 0x0000, 0x00, 0x0000, Z},
      {"MUL takes the low byte only", Mul8, 0xFF12, 0x10, 0xFF, 0x0120, 0xFF & ~Z},
      {"MUL fills the high byte", Mul8, 0x00FF, 0xFF, 0x00, 0xFE01, 0x00},
      {"MUL by zero sets Z alone", Mul8, 0x0012, 0x00, C | S | OV, 0x0000, C | Z | S | OV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The word is stored low byte first, as in the register file.
    uint8_t w[2] = {static_cast<uint8_t>(c.w), static_cast<uint8_t>(c.w >> 8)};
    Regs.PSW = c.pswBefore;
    c.op(w, c.x);
    EXPECT_EQ(H(w[0] | w[1] << 8), H(c.wAfter));
    EXPECT_EQ(H(Regs.PSW), H(c.pswAfter));
  }
}

// ---------------------------------------------------------------------------------------------
// Logic, moves and bits: only the named flags change

TEST_F(EmuOpsTest, LogicAndMovesChangeZAndSOnly) {
  // These ops set Z and S from the result and keep C, OV, HC and the unused bits, as the rows
  // seeded with those bits show.
  const ByteOp And8 = emu::EmuAnd8, Or8 = emu::EmuOr8, Xor8 = emu::EmuXor8, Mov8 = emu::EmuMov8;
  const ByteCase cases[] = {
      {"AND to zero", And8, 0xF0, 0x0F, C | OV | HC | Unused, 0x00, C | Z | OV | HC | Unused},
      {"AND keeps the sign bit", And8, 0xF0, 0x80, Z, 0x80, S},
      {"OR", Or8, 0x01, 0x80, 0xFF, 0x81, 0xFF & ~Z},
      {"OR of zeros", Or8, 0x00, 0x00, S, 0x00, Z},
      {"XOR of equal bytes", Xor8, 0x5A, 0x5A, C | S, 0x00, C | Z},
      {"XOR", Xor8, 0x5A, 0xA5, 0x00, 0xFF, S},
      {"MOV", Mov8, 0x00, 0x7F, 0xFF, 0x7F, 0xFF & ~(Z | S)},
      {"MOV of zero", Mov8, 0x80, 0x00, OV, 0x00, Z | OV},
  };
  RunByteCases(std::begin(cases), std::end(cases));
}

// TestBit sets Z when the masked bit is clear. ResetBit and SetBitMem take Z from the bit before
// they change it, so a second reset finds the bit already clear and sets Z.
TEST_F(EmuOpsTest, BitOperationsChangeZOnly) {
  uint8_t r = 0x81;
  Regs.PSW = 0xFF & ~Z;
  emu::EmuTestBit(r, 0x02);
  EXPECT_EQ(H(Regs.PSW), 0xFF) << "bit clear sets Z";
  emu::EmuTestBit(r, 0x80);
  EXPECT_EQ(H(Regs.PSW), H(0xFF & ~Z));

  emu::EmuResetBit(r, 0x80);
  EXPECT_EQ(H(r), 0x01);
  EXPECT_EQ(H(Regs.PSW), H(0xFF & ~Z)) << "Z from the old bit, which was set";
  emu::EmuResetBit(r, 0x80);
  EXPECT_EQ(H(r), 0x01);
  EXPECT_EQ(H(Regs.PSW), 0xFF);

  // 0xEFFF is the last byte of RAM, so the memory form is checked at the top edge.
  RamByte(0xEFFF) = 0x10;
  Regs.PSW = C;
  emu::EmuSetBitMem(0xEFFF, 0x01);
  EXPECT_EQ(H(RamByte(0xEFFF)), 0x11);
  EXPECT_EQ(H(Regs.PSW), H(C | Z)) << "Z from the old bit";
  emu::EmuSetBitMem(0xEFFF, 0x10);
  EXPECT_EQ(H(RamByte(0xEFFF)), 0x11);
  EXPECT_EQ(H(Regs.PSW), H(C));

  emu::EmuTestBitMem(0x9000, 0x01);
  EXPECT_EQ(H(Regs.PSW), H(C | Z)) << "RAM is tested";
  const DataImagePatch image(0x0800, 0x01);
  emu::EmuTestBitMem(0x0800, 0x01);
  EXPECT_EQ(H(Regs.PSW), H(C)) << "the data image is tested";
  Regs.PSW = 0;
  // 0x8000 lies between the data windows and RAM, and 0xF800 lies above RAM. PSW preset to 0 must
  // stay 0, so Z is not touched either.
  emu::EmuTestBitMem(0x8000, 0x01);
  emu::EmuTestBitMem(0xF800, 0x01);
  EXPECT_EQ(H(Regs.PSW), 0) << "unmapped addresses change nothing";
}

// ---------------------------------------------------------------------------------------------
// Memory operands: RAM may change, the data image and everything else may not

TEST_F(EmuOpsTest, MemoryArithmeticActsOnRamOnly) {
  // INC and DEC set flags like ADD and SUB of 1 and clear the unused bits. 0xFF + 1 gives 0x00
  // with C, Z and HC, and 0x00 - 1 gives 0xFF with C, S and HC.
  RamByte(0xEFFF) = 0xFF;
  RamByte(0x9000) = 0x00;
  Regs.PSW = Unused;
  emu::EmuIncMem(0xEFFF);
  EXPECT_EQ(H(RamByte(0xEFFF)), 0x00);
  EXPECT_EQ(H(Regs.PSW), H(C | Z | HC));
  emu::EmuDecMem(0x9000);
  EXPECT_EQ(H(RamByte(0x9000)), 0xFF);
  EXPECT_EQ(H(Regs.PSW), H(C | S | HC));

  const DataImagePatch image(0x0800, 0x41);
  emu::LcdArea[0] = 0x41;
  // Covers a data-window address, two addresses at or above 0xF000, the byte just below RAM, and
  // address 0. The planted image byte and the LcdArea marker must keep 0x41, and PSW must keep its
  // OV-only value.
  for (const uint16_t address : {0x0800, 0xF000, 0xF800, 0x8FFF, 0x0000}) {
    SCOPED_TRACE(address);
    Regs.PSW = OV;
    emu::EmuIncMem(address);
    emu::EmuDecMem(address);
    emu::EmuSetBitMem(address, 0x80);
    EXPECT_EQ(H(Regs.PSW), H(OV));
  }
  EXPECT_EQ(H(emu::DataImage[0x0800]), 0x41);
  EXPECT_EQ(H(emu::LcdArea[0]), 0x41);
}

// The whole range must be mapped for any byte to be copied, otherwise the register keeps its
// bytes. Either way, Z and S come from the n-byte register: Z if all n bytes are zero, S from bit
// 7 of byte n-1. So 0x0BFF with n = 2 is refused, because 0x0C00 is unmapped.
TEST_F(EmuOpsTest, LoadCopiesMappedBytesAndSetsZAndSFromTheRegisters) {
  struct Case {
    const char* what;
    uint16_t address;
    unsigned n;
    uint8_t before[8];
    uint8_t after[8];
    uint8_t pswAfter;  // from C | OV | HC | Unused | Z | S
  };
  RamByte(0x9100) = 0x01;
  RamByte(0x9103) = 0x80;
  RamByte(0xEFFF) = 0x55;
  const DataImagePatch image(0x0BFF, 0x77);
  const uint8_t kept = C | OV | HC | Unused;
  const Case cases[] = {
      {"four bytes of RAM", 0x9100, 4, {9, 9, 9, 9}, {0x01, 0, 0, 0x80}, kept | S},
      {"eight zero bytes", 0x9200, 8, {1, 2, 3, 4, 5, 6, 7, 0x80}, {}, kept | Z},
      {"data image", 0x0BFE, 2, {}, {0x00, 0x77}, kept},
      {"one byte", 0x0BFF, 1, {0x80}, {0x77}, kept},
      {"unmapped keeps a zero register", 0x8000, 2, {}, {}, kept | Z},
      {"unmapped keeps a negative register", 0x8000, 2, {0x00, 0x90}, {0x00, 0x90}, kept | S},
      {"past the end of RAM counts as unmapped", 0xEFFF, 2, {0x00, 0x01}, {0x00, 0x01}, kept},
      {"past the end of a data window", 0x0BFF, 2, {}, {}, kept | Z},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t r[8];
    std::copy(std::begin(c.before), std::end(c.before), r);
    // Starts with the opposite of the expected Z and S, so a row passes only if both bits are
    // actually written.
    Regs.PSW = kept | (c.pswAfter & Z ? S : Z);  // the opposite Z and S, to see both change
    emu::EmuLoad(r, c.address, c.n);
    // Bytes at and past n must keep their before values.
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(H(r[i]), H(i < c.n ? c.after[i] : c.before[i])) << i;
    EXPECT_EQ(H(Regs.PSW), H(c.pswAfter));
  }
}

// ---------------------------------------------------------------------------------------------
// Shifts: only C changes, and a count of 0 (mod 8) changes nothing

TEST_F(EmuOpsTest, Shifts) {
  struct Case {
    const char* what;
    char kind;  // 'L' SLL, 'l' SLLC, 'R' SRL, 'r' SRLC
    uint8_t r, neighbour;
    unsigned n;
    uint8_t pswBefore;
    uint8_t rAfter, pswAfter;
  };
  // Only C changes, set to the last bit shifted out: 0x12 << 4 loses 0001 from the top, so C is 1.
  // The count is taken mod 8, and a count of 0 leaves PSW whole. SLLC fills the vacated low bits
  // from the top of the neighbour, so 0x34 with 0x12 by 4 gives 0x41. SRLC fills from the
  // neighbour's bottom, so 0x38 with 0x12 by 4 gives 0x23.
  const Case cases[] = {
      {"SLL by 8 is by 0", 'L', 0x81, 0, 8, 0x00, 0x81, 0x00},
      {"SLL by 0", 'L', 0x81, 0, 0, 0xFF, 0x81, 0xFF},
      {"SLL of 0x80 by 1, Z set", 'L', 0x80, 0, 1, Z, 0x00, C | Z},
      {"SLL of 0x80 by 1, Z clear", 'L', 0x80, 0, 1, 0x00, 0x00, C},
      {"SLL by a digit", 'L', 0x12, 0, 4, 0x00, 0x20, C},
      {"SLL by 9 is by 1", 'L', 0x12, 0, 9, C, 0x24, 0x00},
      {"SLL by 7", 'L', 0x03, 0, 7, 0x00, 0x80, C},
      {"SLLC by a digit", 'l', 0x34, 0x12, 4, 0xFF & ~C, 0x41, 0xFF},
      {"SLLC by 12 is by 4", 'l', 0x24, 0x12, 12, C, 0x41, 0x00},
      {"SLLC by 8 is by 0", 'l', 0x34, 0x12, 8, 0x00, 0x34, 0x00},
      {"SRL of 0x01 by 1", 'R', 0x01, 0, 1, 0x00, 0x00, C},
      {"SRL by a digit", 'R', 0x34, 0, 4, 0xFF, 0x03, 0xFF & ~C},
      {"SRL by 7", 'R', 0xC0, 0, 7, 0x00, 0x01, C},
      {"SRL by 16 is by 0", 'R', 0xC0, 0, 16, 0x00, 0xC0, 0x00},
      {"SRLC by a digit", 'r', 0x38, 0x12, 4, 0x00, 0x23, C},
      {"SRLC by 1", 'r', 0x02, 0x01, 1, C, 0x81, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t r = c.r;
    Regs.PSW = c.pswBefore;
    switch (c.kind) {
      case 'L':
        emu::EmuSll8(r, c.n);
        break;
      case 'l':
        emu::EmuSllc8(r, c.neighbour, c.n);
        break;
      case 'R':
        emu::EmuSrl8(r, c.n);
        break;
      case 'r':
        emu::EmuSrlc8(r, c.neighbour, c.n);
        break;
    }
    EXPECT_EQ(H(r), H(c.rAfter));
    EXPECT_EQ(H(Regs.PSW), H(c.pswAfter));
  }
}

// Left shifts go high byte first, so each SLLC reads its lower neighbour before that byte is
// shifted. Right shifts go low byte first for the same reason. The top digit 5 falls out, giving
// 0x634120, and shifting back gives 0x063412.
TEST_F(EmuOpsTest, ShiftChainsMoveADigitGroupByOneDigit) {
  uint8_t* r = Regs.R;  // the group 0x563412 in R0..R2
  r[0] = 0x12, r[1] = 0x34, r[2] = 0x56;
  emu::EmuSllc8(r[2], r[1], 4);
  emu::EmuSllc8(r[1], r[0], 4);
  emu::EmuSll8(r[0], 4);
  EXPECT_EQ(Regs.XR(0) & 0xFFFFFF, 0x634120u);
  emu::EmuSrlc8(r[0], r[1], 4);
  emu::EmuSrlc8(r[1], r[2], 4);
  emu::EmuSrl8(r[2], 4);
  EXPECT_EQ(Regs.XR(0) & 0xFFFFFF, 0x063412u);
}

// ---------------------------------------------------------------------------------------------
// Conditions after a compare mean what their names say

struct Conditions {
  bool ge, lt, gt, le, lts, gts, les, ne, eq;
};

// Reads all nine conditions from one PSW and checks that none of them changed it.
Conditions ReadConditions() {
  const uint8_t psw = Regs.PSW;
  const Conditions c{emu::EmuCondGe(),  emu::EmuCondLt(),  emu::EmuCondGt(),
                     emu::EmuCondLe(),  emu::EmuCondLts(), emu::EmuCondGts(),
                     emu::EmuCondLes(), emu::EmuCondNe(),  emu::EmuCondEq()};
  EXPECT_EQ(H(Regs.PSW), H(psw)) << "conditions leave PSW alone";
  return c;
}

// An ASSERT in a void helper returns only from the helper, so callers check HasFatalFailure to
// stop their loops.
void ExpectUnsignedConditions(const Conditions& c, uint64_t a, uint64_t b) {
  ASSERT_EQ(c.ge, a >= b) << a << " " << b;
  ASSERT_EQ(c.lt, a < b) << a << " " << b;
  ASSERT_EQ(c.gt, a > b) << a << " " << b;
  ASSERT_EQ(c.le, a <= b) << a << " " << b;
  ASSERT_EQ(c.ne, a != b) << a << " " << b;
  ASSERT_EQ(c.eq, a == b) << a << " " << b;
}

template <typename Unsigned, typename Signed>
void ExpectConditionsOfCompare(Unsigned a, Unsigned b) {
  const Conditions c = ReadConditions();
  ExpectUnsignedConditions(c, a, b);
  const auto sa = static_cast<Signed>(a), sb = static_cast<Signed>(b);
  ASSERT_EQ(c.lts, sa < sb) << a << " " << b;
  ASSERT_EQ(c.gts, sa > sb) << a << " " << b;
  ASSERT_EQ(c.les, sa <= sb) << a << " " << b;
}

TEST_F(EmuOpsTest, ConditionsAfterByteCompareForAllPairs) {
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) {
      // PSW starts at the unused bits only, so the conditions must come from what the compare
      // writes.
      Regs.PSW = Unused;
      emu::EmuCmp8(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
      ExpectConditionsOfCompare<uint8_t, int8_t>(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(EmuOpsTest, ConditionsAfterWordCompare) {
  // The fixed seed makes every run test the same pairs. The edges straddle the sign boundary
  // (0x7FFF/0x8000) and the word HC boundary (0x0FFF/0x1000).
  std::mt19937 random(20240611);
  const uint16_t edges[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0x8001, 0xFFFF, 0x0FFF, 0x1000};
  auto check = [](uint16_t a, uint16_t b) {
    emu::EmuCmp16(a, b);
    ExpectConditionsOfCompare<uint16_t, int16_t>(a, b);
  };
  for (const uint16_t a : edges)
    for (const uint16_t b : edges) check(a, b);
  for (int i = 0; i < 100000 && !HasFatalFailure(); ++i) {
    const auto a = static_cast<uint16_t>(random());
    // Every fourth pair is close, where the signed and unsigned orders are decided by few bits.
    const auto b = static_cast<uint16_t>(i % 4 == 0 ? a + (random() % 5) - 2 : random());
    check(a, b);
  }
}

// ---------------------------------------------------------------------------------------------
// Multi-byte chains, least significant byte first, against plain integer arithmetic

uint64_t Power(uint64_t base, unsigned exponent) {
  uint64_t p = 1;
  while (exponent-- > 0) p *= base;
  return p;
}

// Writes value as 2 decimal digits per byte, least significant byte first.
void ToBcd(uint64_t value, uint8_t* bytes, unsigned n) {
  // For example, 1234 with n = 2 gives {0x34, 0x12}. Digits above n bytes are dropped.
  for (unsigned i = 0; i < n; ++i, value /= 100) {
    const unsigned pair = value % 100;
    bytes[i] = static_cast<uint8_t>((pair / 10) << 4 | pair % 10);
  }
}

uint64_t FromBcd(const uint8_t* bytes, unsigned n) {
  uint64_t value = 0;
  // Reads from the most significant byte down, the reverse of ToBcd.
  for (unsigned i = n; i-- > 0;) value = value * 100 + (bytes[i] >> 4) * 10 + (bytes[i] & 0xF);
  return value;
}

// A result whose bytes are each zero half the time, so that whole-zero results, results
// with a zero top byte, and results with a zero low byte all occur often.
uint64_t TargetWithZeroBytes(std::mt19937_64& random, unsigned n, unsigned byteRadix) {
  uint64_t target = 0;
  // Each byte is zero about half the time and otherwise uniform below byteRadix. The parity test
  // and the digit draw each take a separate random number.
  for (unsigned i = n; i-- > 0;) target = target * byteRadix + (random() % 2 ? random() % byteRadix : 0);
  return target;
}

// Runs all 10000 digit pairs with and without an incoming carry. ADDC+DAA must give the sum mod
// 100 with C for 100 or more, and SUBC+DAS must give the difference mod 100 with C for a borrow. Z
// is taken from the adjusted byte.
TEST_F(EmuOpsTest, DecimalAdjustOfEveryDigitPairAndCarry) {
  for (unsigned a = 0; a < 100; ++a) {
    for (unsigned b = 0; b < 100; ++b) {
      for (const unsigned carry : {0u, 1u}) {
        uint8_t x, y;
        ToBcd(a, &x, 1);
        ToBcd(b, &y, 1);
        uint8_t sum = x;
        Regs.PSW = carry ? C : 0;
        emu::EmuAddc8(sum, y);
        emu::EmuDaa(sum);
        ASSERT_EQ(FromBcd(&sum, 1), (a + b + carry) % 100) << a << " + " << b << " + " << carry;
        ASSERT_EQ(Regs.Flag(C), a + b + carry >= 100) << a << " + " << b << " + " << carry;
        ASSERT_EQ(Regs.Flag(Z), sum == 0);

        uint8_t difference = x;
        Regs.PSW = carry ? C : 0;
        emu::EmuSubc8(difference, y);
        emu::EmuDas(difference);
        ASSERT_EQ(FromBcd(&difference, 1), (100 + a - b - carry) % 100) << a << " - " << b << " - " << carry;
        ASSERT_EQ(Regs.Flag(C), a < b + carry) << a << " - " << b << " - " << carry;
        ASSERT_EQ(Regs.Flag(Z), difference == 0);
      }
    }
  }
}

TEST_F(EmuOpsTest, DecimalChainsComputeMultiDigitSumsAndDifferences) {
  std::mt19937_64 random(0x0D0E1);
  unsigned topZeroWholeNonzero = 0;
  for (int round = 0; round < 20000; ++round) {
    const unsigned n = 1 + random() % 9;  // up to 18 digits
    const uint64_t modulus = Power(10, 2 * n);
    const uint64_t a = random() % modulus;
    const uint64_t target = TargetWithZeroBytes(random, n, 100);
    const bool add = round % 2 == 0;
    // b is chosen so the result equals target. For example, with n = 1, a = 30 and target = 0,
    // adding gives b = 70, and 30 + 70 = 100 leaves byte 0x00 with C.
    const uint64_t b = add ? (target + modulus - a) % modulus : (a + modulus - target) % modulus;

    uint8_t r[9], v[9];
    ToBcd(a, r, n);
    ToBcd(b, v, n);
    // Whatever the flags were before, the chain starts with the plain form.
    Regs.PSW = static_cast<uint8_t>(random());
    for (unsigned i = 0; i < n; ++i) {
      if (add) {
        i == 0 ? emu::EmuAdd8(r[i], v[i]) : emu::EmuAddc8(r[i], v[i]);
        emu::EmuDaa(r[i]);
      } else {
        i == 0 ? emu::EmuSub8(r[i], v[i]) : emu::EmuSubc8(r[i], v[i]);
        emu::EmuDas(r[i]);
      }
    }
    const uint64_t expected = add ? (a + b) % modulus : (a + modulus - b) % modulus;
    const bool carry = add ? a + b >= modulus : a < b;
    ASSERT_EQ(FromBcd(r, n), expected) << a << (add ? " + " : " - ") << b;
    ASSERT_EQ(Regs.Flag(C), carry) << a << (add ? " + " : " - ") << b;
    // The adjust describes its own byte only: the chain's Z is lost.
    ASSERT_EQ(Regs.Flag(Z), r[n - 1] == 0) << a << (add ? " + " : " - ") << b;
    // Counts results whose top byte is zero but whose whole value is not, the only case where a
    // decimal Z could be mistaken for a whole-zero test.
    if (r[n - 1] == 0 && expected != 0) ++topZeroWholeNonzero;
  }
  EXPECT_GT(topZeroWholeNonzero, 1000u) << "the cases where Z differs from a whole-zero test occurred";
}

TEST_F(EmuOpsTest, BinaryChainsSetZOnlyForAWholeZeroResult) {
  std::mt19937_64 random(0xC4A1);
  unsigned wholeZero = 0, topZeroWholeNonzero = 0, lowZeroWholeNonzero = 0;
  for (int round = 0; round < 20000; ++round) {
    const unsigned n = 1 + random() % 7;
    const uint64_t modulus = uint64_t{1} << (8 * n);
    const uint64_t a = random() % modulus;
    const uint64_t target = TargetWithZeroBytes(random, n, 256);
    const bool add = round % 2 == 0;
    // Unsigned wraparound makes target - a exact mod 2^64, and since modulus divides 2^64, the %
    // modulus keeps it exact mod modulus.
    const uint64_t b = add ? (target - a) % modulus : (a - target) % modulus;

    uint8_t r[8], v[8];
    for (unsigned i = 0; i < n; ++i) {
      r[i] = static_cast<uint8_t>(a >> (8 * i));
      v[i] = static_cast<uint8_t>(b >> (8 * i));
    }
    Regs.PSW = static_cast<uint8_t>(random());
    for (unsigned i = 0; i < n; ++i) {
      if (add) {
        i == 0 ? emu::EmuAdd8(r[i], v[i]) : emu::EmuAddc8(r[i], v[i]);
      } else {
        i == 0 ? emu::EmuSub8(r[i], v[i]) : emu::EmuSubc8(r[i], v[i]);
      }
    }
    uint64_t result = 0;
    // Reassembles the bytes, low byte first.
    for (unsigned i = n; i-- > 0;) result = result << 8 | r[i];
    const uint64_t expected = add ? (a + b) % modulus : (a - b) % modulus;
    ASSERT_EQ(result, expected) << a << (add ? " + " : " - ") << b;
    ASSERT_EQ(Regs.Flag(C), add ? a + b >= modulus : a < b) << a << (add ? " + " : " - ") << b;
    // The chained Z of the last SUBC/ADDC is set only when every byte is zero.
    ASSERT_EQ(Regs.Flag(Z), expected == 0) << a << (add ? " + " : " - ") << b;
    if (!add) {
      // A SUB/SUBC chain is a multi-byte unsigned compare.
      ExpectUnsignedConditions(ReadConditions(), a, b);
      if (HasFatalFailure()) return;
    }
    // Counts the three zero patterns, so the EXPECT_GT checks below confirm each pattern occurred
    // often enough to be tested.
    wholeZero += expected == 0;
    topZeroWholeNonzero += expected != 0 && r[n - 1] == 0;
    lowZeroWholeNonzero += expected != 0 && r[0] == 0;
  }
  EXPECT_GT(wholeZero, 1000u);
  EXPECT_GT(topZeroWholeNonzero, 1000u);
  EXPECT_GT(lowZeroWholeNonzero, 1000u);
}

TEST_F(EmuOpsTest, ZOfBinaryAndDecimalChainsDiffer) {
  // 0x0100 - 0x0100 and 0x0100 - 0x0001: the high byte is 0 both times.
  uint8_t r[2] = {0x00, 0x01};
  emu::EmuSub8(r[0], 0x00);
  emu::EmuSubc8(r[1], 0x01);
  // 0x00 - 0x00 sets Z, and 0x01 - 0x01 with no borrow is zero too, so Z stays set.
  EXPECT_TRUE(Regs.Flag(Z));
  r[0] = 0x00, r[1] = 0x01;
  emu::EmuSub8(r[0], 0x01);
  emu::EmuSubc8(r[1], 0x00);
  EXPECT_EQ(H(r[1]), 0x00);
  // The low byte 0xFF clears Z, so the high byte's 0x01 - 0x00 - 1 = 0 cannot set it again.
  EXPECT_FALSE(Regs.Flag(Z));

  // 0001 + 0000 in decimal: DAA on the zero high byte sets Z for the nonzero sum.
  r[0] = 0x01, r[1] = 0x00;
  emu::EmuAdd8(r[0], 0x00);
  emu::EmuDaa(r[0]);
  emu::EmuAddc8(r[1], 0x00);
  EXPECT_FALSE(Regs.Flag(Z)) << "the binary chain knows the sum is not zero";
  emu::EmuDaa(r[1]);
  EXPECT_TRUE(Regs.Flag(Z)) << "DAA looks at its own byte";
}

}  // namespace
