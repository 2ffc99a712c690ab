/*
 * Checks the admin block of RAM variables two ways. The layout tests compare each declared
 * variable's name, address and width with a separately kept listing, then check that the
 * declarations ascend without overlap, end the block exactly and leave just three bytes unnamed.
 * The access tests, on the machine fixture, write and read through the variable accessors and
 * inspect emulated RAM bytes directly, so each accessor's byte order, address and width are
 * checked against raw memory.
 */
#include "firmware/system/admin_mcs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "firmware/system/modes.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// One row of the listing; width is in bytes, and a label may end in ';' and blanks that BareName
// removes before comparison.
struct ListedVariable {
  const char* label;  // as the RAM map prints it, trailing ';' and blank included
  uint16_t address;
  uint16_t width;
};

// The block as the RAM map lists it, labels as printed: an account of the layout kept
// apart from the declarations, so that a slip in either shows.
constexpr ListedVariable kRamMapListing[] = {
    {"ModelType", 0x9184, 1},
    {"IsTestMode", 0x9185, 1},
    {"xListLine", 0x9186, 1},
    {"BatteryState", 0x9187, 1},
    {"MatKanriAll", 0x9188, 22},
    {"NowKeyCode", 0x919E, 2},
    {"KEY_MODIFY", 0x91A0, 1},
    {"MODE_Main", 0x91A1, 1},
    {"MODE_sub", 0x91A2, 1},
    {"StateMain", 0x91A3, 1},
    {"StateDisp", 0x91A4, 1},
    {"StateDispSub", 0x91A5, 1},
    {"StateInput", 0x91A6, 1},
    {"StateInputSub", 0x91A7, 1},
    {"StateConve", 0x91A8, 1},
    {"ComplexDispState", 0x91A9, 1},
    {"SETUP_DISP", 0x91AA, 1},
    {"SETUP_FIG", 0x91AB, 1},
    {"IsSetupDOT", 0x91AC, 1},
    {"SETUP_ANGLE", 0x91AD, 1},
    {"IsSetup2D", 0x91AE, 1},
    {"IsSetupFRACabc", 0x91AF, 1},
    {"IsSetupComplexDisp", 0x91B0, 1},
    {"IsFrequency", 0x91B1, 1},
    {"Setup_dispEXPI", 0x91B2, 1},
    {"IsSetupSimpMAN", 0x91B3, 1},
    {"IsSetupMathLineOUT", 0x91B4, 1},
    {"SETupAPO", 0x91B5, 1},
    {"SETupTableGX", 0x91B6, 1},
    {"IsSetupENGDisp", 0x91B7, 1},
    {"IsSetupSeparationDisp", 0x91B8, 1},
    {"SETUP_MultiLineFontSize", 0x91B9, 1},
    {"IsSetupEqnComplexResult", 0x91BA, 1},
    {"SETUP_Language", 0x91BB, 1},
    {"IsSetupSS_AutoCalc", 0x91BC, 1},
    {"IsSetupSS_ShowCellNumber", 0x91BD, 1},
    {"SETUP_QRversion", 0x91BE, 1},
    {"Setup_algoBackground", 0x91BF, 1},
    {"Setup_algoUnit", 0x91C0, 1},
    {"SETUP_OPEN8", 0x91C1, 1},
    {"cCursorCode", 0x91C2, 1},
    {"cCursorSize;", 0x91C3, 1},
    {"bDispTop;", 0x91C4, 1},
    {"bCurGyou;", 0x91C5, 1},
    {"bCurRetu;", 0x91C6, 1},
    {"bFontSize;", 0x91C7, 1},
    {"bWriteType;", 0x91C8, 1},
    {"IsWriteVRAM;", 0x91C9, 1},
    {"IsRepeatKey;", 0x91CA, 1},
    {"QRinfo;", 0x91CB, 1},
    {"Sikisyori1;", 0x91CC, 1},
    {"Sikisyori2;", 0x91CD, 1},
    {"ActivePart;", 0x91CE, 1},
    {"FcdShift; ", 0x91CF, 1},
    {"ExpYsize; ", 0x91D0, 1},
    {"YajirushiSymbol;", 0x91D1, 1},
    {"IsStatBIOSok;", 0x91D2, 1},
    {"InpWidth; ", 0x91D3, 1},
    {"pExecuteDisp;", 0x91D4, 4},
    {"pExecuteExp;", 0x91D8, 4},
    {"IsResScrol;", 0x91DC, 1},
    {"INEQUL_CODE;", 0x91DD, 1},
    {"ICE_GetKey;", 0x91DE, 2},
    {"Contrast_for_QR;", 0x91E0, 1},
    {"Siml_AnsType;", 0x91E1, 1},
    {"IsAddToInputCode;", 0x91E2, 1},
    {"IsDistr_List;", 0x91E3, 1},
    {"LastKey;", 0x91E4, 2},
    {"MenuOnMenu;", 0x91E6, 1},
    {"Contrast;", 0x91E7, 1},
    {"DispNo;", 0x91E8, 1},
    {"bCursolPos;", 0x91E9, 1},
    {"bDispLocateX;", 0x91EA, 1},
    {"bDispLocateY;", 0x91EB, 1},
    {"bCursorX;", 0x91EC, 1},
    {"bCursorY;", 0x91ED, 1},
    {"TopPos;", 0x91EE, 1},
    {"TopPosChr;", 0x91EF, 1},
    {"bYArrowLeft;", 0x91F0, 1},
    {"bYArrowRight;", 0x91F1, 1},
    {"LastCode;", 0x91F2, 2},
    {"bCursolPosLast;", 0x91F4, 1},
    {"IconNo;", 0x91F5, 1},
    {"IconMenuPage;", 0x91F6, 1},
    {"SetupPageNo;", 0x91F7, 1},
    {"STAT_FLAG_X;", 0x91F8, 1},
    {"STAT_FLAG_Y;", 0x91F9, 1},
    {"bSetDispType;", 0x91FA, 1},
    {"bCursorYTop;", 0x91FB, 1},
    {"bCursorYHeight;", 0x91FC, 1},
    {"natCountMax;", 0x91FD, 1},
    {"bDispTop2;", 0x91FE, 1},
    {"GradationType;", 0x91FF, 1},
    {"bCalculating;", 0x9200, 1},
    {"TableCursor;", 0x9201, 1},
    {"TableCalculating;", 0x9202, 1},
    {"gRclStrSW;", 0x9203, 1},
    {"ghanten;", 0x9204, 1},
    {"IsVerify;", 0x9205, 1},
    {"ENGminmax;", 0x9207, 1},
    {"IsENGFormat;", 0x9208, 1},
    {"CountEnter;", 0x9209, 1},
    {"CountCorrect;", 0x920A, 1},
    {"FactoryTestLock;", 0x920B, 1},
    {"ErrorToHOME;", 0x920C, 1},
    {"Store_Enable;", 0x920D, 1},
    {"Recall_Enable;", 0x920E, 1},
    {"Edit_Enable;", 0x920F, 1},
    {"FxGx_Define_Enable;", 0x9210, 1},
    {"IsResultVerify;", 0x9211, 1},
    {"NextKeyCode;", 0x9212, 2},
    {"Mode_OnCHK;", 0x9214, 1},
    {"AppDataHojiState;", 0x9215, 1},
    {"pExecuteTop;", 0x9218, 4},
};

// Strips any mix of trailing ';' and ' ' characters, so "FcdShift; " compares as "FcdShift"; a
// label made only of those characters becomes empty.
std::string_view BareName(std::string_view label) {
  while (!label.empty() && (label.back() == ';' || label.back() == ' ')) label.remove_suffix(1);
  return label;
}

// The sizes are asserted first so the indexed loop stays inside both tables; entries are compared
// in order, so a missing or extra variable shifts every later comparison.
TEST(AdminMcsLayoutTest, AgreesWithTheRamMapListingVariableByVariable) {
  ASSERT_EQ(fw::AdminMcsVariables.size(), std::size(kRamMapListing));
  for (std::size_t i = 0; i < fw::AdminMcsVariables.size(); ++i) {
    const emu::RamVariableInfo& declared = fw::AdminMcsVariables[i];
    const ListedVariable& listed = kRamMapListing[i];
    EXPECT_EQ(declared.name, BareName(listed.label)) << "entry " << i;
    EXPECT_EQ(declared.address, listed.address) << declared.name;
    EXPECT_EQ(declared.width, listed.width) << declared.name;
  }
}

// next_free is one past the previous variable's last byte, so each address must be at or above it:
// equal for adjacent variables, above where bytes are skipped. The sum is done in 32 bits so it
// cannot wrap. The last variable, pExecuteTop at 0x9218 with width 4, ends at 0x921C.
TEST(AdminMcsLayoutTest, VariablesAscendWithoutOverlapInsideTheBlock) {
  EXPECT_EQ(fw::ADMINMCS.Address(), emu::ADMINTOP.Address());
  EXPECT_EQ(fw::ADMINMCS.End(), 0x921Cu);
  EXPECT_LE(fw::ADMINMCS.End(), emu::ADMINTOP.End());

  std::set<std::string_view> names;
  uint32_t next_free = fw::ADMINMCS.Address();
  for (const emu::RamVariableInfo& v : fw::AdminMcsVariables) {
    EXPECT_TRUE(names.insert(v.name).second) << "duplicate " << v.name;
    EXPECT_GE(v.address, next_free) << v.name << " overlaps or is out of order";
    next_free = uint32_t{v.address} + v.width;
  }
  EXPECT_EQ(next_free, fw::ADMINMCS.End()) << "the last variable ends the block";
}

// 152 is the block's length, 0x921C − 0x9184; at() throws if a variable reaches outside it. Each
// byte may belong to at most one variable, and the only unowned ones are 0x9206, between IsVerify
// and ENGminmax, and 0x9216 and 0x9217, between AppDataHojiState and pExecuteTop.
TEST(AdminMcsLayoutTest, OnlyTheSpareBytesAreUnnamed) {
  std::array<int, 152> owners{};
  for (const emu::RamVariableInfo& v : fw::AdminMcsVariables)
    for (unsigned i = 0; i < v.width; ++i) ++owners.at(v.address + i - fw::ADMINMCS.Address());
  std::set<uint16_t> unnamed;
  for (std::size_t i = 0; i < owners.size(); ++i) {
    EXPECT_LE(owners[i], 1) << std::hex << fw::ADMINMCS.Address() + i;
    if (owners[i] == 0) unnamed.insert(static_cast<uint16_t>(fw::ADMINMCS.Address() + i));
  }
  EXPECT_EQ(unnamed, (std::set<uint16_t>{0x9206, 0x9216, 0x9217}));
}

class AdminMcsAccessTest : public MachineTest {
 protected:
  // Reads a byte by bus address, indexing EmuRam from RamStart.
  static uint8_t At(uint16_t address) { return emu::EmuRam[address - emu::RamStart]; }
};

// Each value's bytes must appear low byte first, e.g. NextKeyCode 0xFC24 as 0x24 at 0x9212 then
// 0xFC at 0x9213, and pExecuteTop 0x9268 over four bytes. Every other byte of ADMINTOP must stay
// zero, which relies on the fixture starting with cleared RAM.
TEST_F(AdminMcsAccessTest, WritesLandLittleEndianAtTheirAddressAndNowhereElse) {
  fw::NextKeyCode = 0xFC24;
  fw::MODE_Main = fw::ModeCalculation;
  fw::pExecuteTop = 0x00009268;
  fw::LastKey = 0x1004;

  const struct {
    uint16_t address;
    uint8_t value;
  } expected[] = {
      {0x9212, 0x24}, {0x9213, 0xFC},                                  // NextKeyCode
      {0x91A1, 0xC1},                                                  // MODE_Main
      {0x9218, 0x68}, {0x9219, 0x92}, {0x921A, 0x00}, {0x921B, 0x00},  // pExecuteTop
      {0x91E4, 0x04}, {0x91E5, 0x10},                                  // LastKey: bKI, then bKO
  };
  std::set<uint16_t> written;
  for (const auto& e : expected) {
    EXPECT_EQ(At(e.address), e.value) << std::hex << e.address;
    written.insert(e.address);
  }
  // Indexing EmuRam by 0x212 for address 0x9212 also pins RamStart at 0x9000, independently of At.
  EXPECT_EQ(emu::EmuRam[0x212], 0x24);
  EXPECT_EQ(emu::EmuRam[0x213], 0xFC);
  for (uint16_t a = emu::ADMINTOP.Address(); a < emu::ADMINTOP.End(); ++a) {
    if (!written.count(a)) {
      EXPECT_EQ(At(a), 0) << "stray write at " << std::hex << a;
    }
  }
}

// The other direction: bytes 0x30, 0x93, 0x01, 0x02 assemble to 0x02019330, and pExecuteExp, whose
// other three bytes are still zero, reads just the 0x55 that follows pExecuteDisp, so neither
// accessor takes a byte of its neighbour.
TEST_F(AdminMcsAccessTest, ReadsAssembleTheBytesInRam) {
  emu::EmuRam[0x19E] = 0x24;  // NowKeyCode
  emu::EmuRam[0x19F] = 0xFC;
  emu::EmuRam[0x1D4] = 0x30;  // pExecuteDisp
  emu::EmuRam[0x1D5] = 0x93;
  emu::EmuRam[0x1D6] = 0x01;
  emu::EmuRam[0x1D7] = 0x02;
  emu::EmuRam[0x1D8] = 0x55;  // first byte of pExecuteExp, not part of pExecuteDisp
  EXPECT_TRUE(fw::NowKeyCode == 0xFC24);
  EXPECT_EQ(fw::pExecuteDisp.Get(), 0x02019330u);
  EXPECT_EQ(fw::pExecuteExp.Get(), 0x55u);
}

// The 22 bytes hold 11 two-byte records, slot n at 0x9188 + 2n with bGyou first and bRetu second;
// slot 10 at 0x919C is the last before NowKeyCode at 0x919E. The machine is reset for each slot so
// only that slot's two bytes are set when it is read back.
TEST_F(AdminMcsAccessTest, MatrixSizeRecordsAreBytePairsPerSlot) {
  EXPECT_EQ(fw::MatKanriAll.Area().Address(), 0x9188);
  EXPECT_EQ(fw::MatKanriAll.Area().Size(), 22);

  const struct {
    uint8_t slot;
    uint16_t rows_at;
  } cases[] = {{0, 0x9188}, {4, 0x9190}, {9, 0x919A}, {10, 0x919C}};
  for (const auto& c : cases) {
    dorvelle::test::ResetMachine();
    fw::MatKanriAll[c.slot].bGyou = 3;
    fw::MatKanriAll[c.slot].bRetu = 4;
    EXPECT_EQ(At(c.rows_at), 3) << "slot " << int{c.slot};
    EXPECT_EQ(At(c.rows_at + 1), 4) << "slot " << int{c.slot};
    EXPECT_EQ(fw::MatKanriAll[c.slot].bGyou.Get(), 3);
    EXPECT_EQ(fw::MatKanriAll[c.slot].bRetu.Get(), 4);
  }
  EXPECT_EQ(fw::NowKeyCode.Get(), 0) << "the spare record ends before NowKeyCode";
}

}  // namespace
