/*
 * Checks start-up registration of routine tables and data objects into the emulated data image,
 * and the indirect call that turns a slot word back into a host routine. RegisterCodeTable hands
 * each routine the next ID from NextCodeId, writes the IDs as little-endian words at the table's
 * address and records them in CodeIdMap; RegisterDataObject copies an object's bytes into
 * DataImage and records the address; both return the address just past what they placed.
 * CallSlotAt and CallTableSlot read a slot word and call the routine it names. The maps and image
 * are process-wide, so RegistrySnapshot puts them back after tests that register more.
 */
#include "runtime/code_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "firmware/eval/eval_constants.h"
#include "firmware/eval/function_token_table.h"
#include "firmware/eval/matrix_op_table.h"
#include "firmware/eval/scanner_class_table.h"
#include "firmware/eval/stat_variable_table.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/regression_tables.h"
#include "firmware/statcalc/calculation_constants.h"
#include "firmware/statcalc/verify_relation_table.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"
#include "tests/support/machine_fixture.h"

namespace {

using emu::CodeIdMap;
using emu::DataImage;
using emu::Routine;

// Little-endian, as the slot words are written.
uint16_t WordAt(uint16_t address) {
  return static_cast<uint16_t>(DataImage[address] | (DataImage[address + 1] << 8));
}

// Writes little-endian into RAM; the address must be at or above RamStart.
void PutRamWord(uint16_t address, uint16_t value) {
  emu::EmuRam[address - emu::RamStart] = static_cast<uint8_t>(value);
  emu::EmuRam[address - emu::RamStart + 1] = static_cast<uint8_t>(value >> 8);
}

// The registry is process-wide; tests that register more restore it afterwards.
class RegistrySnapshot {
 public:
  // Registration runs only once, so calling it here costs nothing when it already ran, and it
  // makes the snapshot the start-up state even for the first test.
  RegistrySnapshot() {
    emu::RunStartupRegistration();  // hold the start-up state, whichever test runs first
    tables_ = emu::CodeTableMap;
    ids_ = emu::CodeIdMap;
    objects_ = emu::DataObjectMap;
    next_id_ = emu::NextCodeId;
    image_ = emu::DataImage;
  }
  ~RegistrySnapshot() {
    emu::CodeTableMap = tables_;
    emu::CodeIdMap = ids_;
    emu::DataObjectMap = objects_;
    emu::NextCodeId = next_id_;
    emu::DataImage = image_;
  }

 private:
  std::map<const Routine*, uint16_t> tables_;
  std::map<uint16_t, Routine> ids_;
  std::map<const void*, uint16_t> objects_;
  uint16_t next_id_ = 0;
  std::array<uint8_t, emu::DataImageSize> image_{};
};

class StartupRegistrationTest : public dorvelle::test::MachineTest {};

struct TableCase {
  const char* name;
  std::span<const Routine> table;
  uint16_t address;
  uint16_t first_id;
};

// The nine tables take consecutive IDs: ScannerClassTable has 0x040B - 0x0400 = 11 slots, so the
// next table starts 22 bytes on at 0x1016. Each slot j lies at address + 2j and holds first_id +
// j.
TEST_F(StartupRegistrationTest, PlacesTheNineRoutineTablesInOrder) {
  const TableCase cases[] = {
      {"ScannerClassTable", fw::ScannerClassTable, 0x1000, 0x0400},
      {"StatVariableTable", fw::StatVariableTable, 0x1016, 0x040B},
      {"MatrixOpTable", fw::MatrixOpTable, 0x1058, 0x042C},
      {"FunctionTokenTable", fw::FunctionTokenTable, 0x1082, 0x0441},
      {"VerifyRelationTable", fw::VerifyRelationTable, 0x11D8, 0x04EC},
      {"RegressionDriverTable", fw::RegressionDriverTable, 0x11E4, 0x04F2},
      {"RegressionCorrelationTable", fw::RegressionCorrelationTable, 0x11F2, 0x04F9},
      {"RegressionEstimateXTable", fw::RegressionEstimateXTable, 0x1200, 0x0500},
      {"RegressionEstimateYTable", fw::RegressionEstimateYTable, 0x120E, 0x0507},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(emu::CodeTableAddress(c.table), c.address);
    for (uint16_t j = 0; j < c.table.size(); ++j) {
      const uint16_t id = static_cast<uint16_t>(c.first_id + j);
      ASSERT_EQ(WordAt(static_cast<uint16_t>(c.address + 2 * j)), id) << "slot " << j;
      ASSERT_EQ(CodeIdMap.count(id), 1u) << "slot " << j;
      EXPECT_EQ(CodeIdMap.at(id), c.table[j]) << "slot " << j;
    }
  }
  EXPECT_EQ(WordAt(0x1082), 0x0441);
  EXPECT_EQ(CodeIdMap.at(0x0441), fw::FunctionTokenTable[0]);
  // The IDs run from 0x0400 to 0x050D without gaps: 0x050E - 0x0400 = 270, which is the size of
  // CodeIdMap.
  EXPECT_EQ(emu::NextCodeId, 0x050E);
  EXPECT_EQ(CodeIdMap.size(), 270u);
  EXPECT_EQ(emu::CodeTableMap.size(), 9u);
}

struct ObjectCase {
  const char* name;
  const void* object;
  uint16_t address;
};

// Addresses that routines rely on: where each group starts, and neighbours that are read
// across object boundaries (1 after 0, denominators after numerators, exact forms after
// decimal values, the Gauss-Kronrod numbers after the solve table).
TEST_F(StartupRegistrationTest, PlacesTheDataObjectsInOrder) {
  // Engine records are 14 bytes apart: one at 0x121C + 14 = 0x122A, 1000 at 0x121C + 8 * 14 =
  // 0x128C, record 50 at 0x14D8, and the statistics group follows at 0x14D8 + 14 = 0x14E6.
  const ObjectCase cases[] = {
      {"zero", &fw::BcdConstImage[0], 0x121C},
      {"one", &fw::BcdConstImage[1], 0x122A},
      {"1000", &fw::BcdConstImage[8], 0x128C},
      {"last engine record", &fw::BcdConstImage[50], 0x14D8},
      {"first statistics constant", &fw::DistrHalf, 0x14E6},
      {"ln k! table", &fw::LnFactorialTable, 0x159C},
      {"second 0.5", &fw::DistrHalfCopy, 0x1858},
      {"erf numerator", &fw::ErfSmallCoefficients, 0x1866},
      {"erf denominator", &fw::ErfSmallCoefficients.denominator, 0x1866 + 3 * 14},
      {"erfc numerator", &fw::ErfcMidCoefficients, 0x1866 + 5 * 14},
      {"erfc denominator", &fw::ErfcMidCoefficients.denominator, 0x18AC + 7 * 14},
      {"last statistics constant", &fw::ErfInvCoefficients.tail_denominator, 0x1A7A},
      {"first further object", &fw::PiFormCommonDenominator, 0x1A96},
      {"unit factors", &fw::UnitFactorTable, 0x1A96 + 14 + 660},
      {"sine values", &fw::SineValueTable, 0x25FC},
      {"sine exact forms", &fw::SineExactTable, 0x25FC + 70},
      {"tangent values", &fw::TangentValueTable, 0x2688},
      {"tangent exact forms", &fw::TangentExactTable, 0x2688 + 56},
      {"ln 10 truncated", &fw::BcdConstLn10, 0x2706},
      {"solve start table", &fw::SolveStartTable, 0x2722},
      {"Gauss-Kronrod first", &fw::GaussKronrodConstants[0], 0x2722 + 16},
      {"Gauss-Kronrod last", &fw::GaussKronrodConstants[18], 0x2732 + 18 * 14},
      {"largest number", &fw::LargestNumber, 0x2732 + 19 * 14},
      {"normal tail", &fw::NormalTailCoefficients, 0x2974 - 6 * 14},
  };
  for (const ObjectCase& c : cases) EXPECT_EQ(emu::DataObjectAddress(c.object), c.address) << c.name;
  // 114 objects in all, the 51 engine records (indices 0 to 50) among them.
  EXPECT_EQ(emu::DataObjectMap.size(), 51u + 26u + 37u);
}

TEST_F(StartupRegistrationTest, UnregisteredObjectsHaveNoAddress) {
  static const fw::BcdNumber never_registered{};
  // Address 0 stands for no address.
  EXPECT_EQ(emu::DataObjectAddress(&never_registered), 0);
  // Identity is exact: a pointer into a registered object is not the object.
  EXPECT_EQ(emu::DataObjectAddress(&fw::LnFactorialTable[1]), 0);
  static const std::array<Routine, 1> never_registered_table{};
  EXPECT_EQ(emu::CodeTableAddress(never_registered_table), 0);
}

TEST_F(StartupRegistrationTest, LeavesTheRestOfTheDataWindowsZero) {
  // Bytes past the last object at 0x2974 up to 0x5000, and from 0x0400 to 0x0C00, must stay zero.
  for (uint32_t a = 0x2974; a < 0x5000; ++a) ASSERT_EQ(DataImage[a], 0) << std::hex << a;
  for (uint32_t a = 0x0400; a < 0x0C00; ++a) ASSERT_EQ(DataImage[a], 0) << std::hex << a;
}

TEST_F(StartupRegistrationTest, RunsOnlyOnce) {
  // A second run is refused through TablesRegistered: no IDs, objects or image bytes change.
  const RegistrySnapshot restore;
  const auto image = DataImage;
  const auto ids = CodeIdMap;
  const auto objects = emu::DataObjectMap;
  emu::RunStartupRegistration();
  EXPECT_TRUE(emu::TablesRegistered);
  EXPECT_EQ(emu::NextCodeId, 0x050E);
  EXPECT_EQ(CodeIdMap, ids);
  EXPECT_EQ(emu::DataObjectMap, objects);
  EXPECT_EQ(DataImage, image);
}

TEST_F(StartupRegistrationTest, ObjectGroupsChainToTheEndOfTheImage) {
  const RegistrySnapshot restore;
  const auto image = DataImage;
  // Each group returns the address just past itself, so the statistics group ends where the first
  // further object begins. Registering the same bytes at the same places leaves the image as it
  // was.
  EXPECT_EQ(emu::RegisterStatConstants(0x14E6), 0x1A96);
  EXPECT_EQ(emu::RegisterDataObjects(0x121C), 0x2974);
  EXPECT_EQ(DataImage, image);
}

// ---------------------------------------------------------------------------------------
// The indirect call.

int spy_calls = 0;
int other_spy_calls = 0;
// Spy sets R0 so that a call shows in the registers; FillRegisters writes a pattern that shows
// when no call changed anything.
void Spy() {
  ++spy_calls;
  emu::Regs.R[0] = 0x5A;
}
void OtherSpy() {
  ++other_spy_calls;
}

const std::array<Routine, 2> SpyTable = {Spy, OtherSpy};

void FillRegisters() {
  for (uint8_t i = 0; i < 16; ++i) emu::Regs.R[i] = static_cast<uint8_t>(0x11 * i + 3);
  emu::Regs.SP = 0xE000;
  emu::Regs.EA = 0x1234;
  emu::Regs.PSW = 0xA5;
}

void ExpectRegistersFilled() {
  for (uint8_t i = 0; i < 16; ++i)
    EXPECT_EQ(emu::Regs.R[i], static_cast<uint8_t>(0x11 * i + 3)) << "R" << int{i};
  EXPECT_EQ(emu::Regs.SP, 0xE000);
  EXPECT_EQ(emu::Regs.EA, 0x1234);
  EXPECT_EQ(emu::Regs.PSW, 0xA5);
}

class IndirectCallTest : public dorvelle::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    spy_calls = other_spy_calls = 0;
    FillRegisters();
  }

  // A free place of the data window past the start-up image.
  static constexpr uint16_t SpyTableAddress = 0x4F00;
  // A RAM address where each case puts its slot word.
  static constexpr uint16_t RamSlot = 0x9000;
  RegistrySnapshot restore_;
};

TEST_F(IndirectCallTest, FollowsASlotAddressOnceOnly) {
  emu::RegisterCodeTable(SpyTableAddress, SpyTable);  // IDs 0x050E and 0x050F
  // A data word at 0x4F04 that holds the address of the spy's slot.
  static const std::array<uint8_t, 2> slot_address_word = {0x00, 0x4F};
  emu::RegisterDataObject(0x4F04, slot_address_word);

  struct Case {
    const char* what;
    uint16_t word;
    int expected_calls;
  };
  const Case cases[] = {
      {"the spy's ID", 0x050E, 1},
      {"the address of the spy's slot", SpyTableAddress, 1},
      {"an odd word in the window is an ID, not an address", SpyTableAddress + 1, 0},
      {"an address that holds an address", 0x4F04, 0},
      {"an ID nothing was registered under", 0x7777, 0},
      {"an ID beyond the window", 0x5000, 0},
  };
  // A word is either an ID or an even address in the data window whose word is an ID, and it is
  // followed once: 0x4F00 leads to 0x050E and the spy, while 0x4F04 leads only to another address
  // and calls nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spy_calls = 0;
    FillRegisters();
    PutRamWord(RamSlot, c.word);
    emu::CallSlotAt(RamSlot);
    EXPECT_EQ(spy_calls, c.expected_calls);
    if (c.expected_calls == 0) {
      ExpectRegistersFilled();
    } else {
      EXPECT_EQ(emu::Regs.R[0], 0x5A);
    }
  }
  EXPECT_EQ(other_spy_calls, 0);
}

TEST_F(IndirectCallTest, CallsTheRoutineOfTheIndexedSlot) {
  emu::RegisterCodeTable(SpyTableAddress, SpyTable);
  // CallTableSlot finds the table's registered address and calls slot 1, which is OtherSpy.
  emu::CallTableSlot(SpyTable, 1);
  EXPECT_EQ(other_spy_calls, 1);
  EXPECT_EQ(spy_calls, 0);
}

TEST_F(IndirectCallTest, FollowsASlotWordThatAddressesTheFunctionTokenTable) {
  // Re-point the ID of the table's first slot to the spy: an ID registered again is
  // re-pointed, and the table's slot word still names it.
  emu::NextCodeId = 0x0441;
  // With NextCodeId put back, this registration issues 0x0441 again and overwrites its CodeIdMap
  // entry.
  const std::array<Routine, 1> one_spy = {Spy};
  emu::RegisterCodeTable(0x6000, one_spy);
  EXPECT_EQ(CodeIdMap.at(0x0441), &Spy);

  // 0x1082 is the table's address, whose first word still holds 0x0441, so the slot call and the
  // table call both reach Spy.
  PutRamWord(RamSlot, 0x1082);
  emu::CallSlotAt(RamSlot);
  EXPECT_EQ(spy_calls, 1);
  emu::CallTableSlot(fw::FunctionTokenTable, 0);
  EXPECT_EQ(spy_calls, 2);
}

TEST_F(IndirectCallTest, ANeverRegisteredTableCallsNothing) {
  const std::array<Routine, 1> unregistered = {Spy};
  emu::CallTableSlot(unregistered, 0);  // slot address 0: unmapped
  EXPECT_EQ(spy_calls, 0);
  ExpectRegistersFilled();
}

TEST_F(IndirectCallTest, ASlotOutsideMappedMemoryCallsNothing) {
  // No call is made for any of these slots, and the registers keep the pattern.
  for (const uint16_t slot : {0x0000, 0x0BFF, 0x0C00, 0x5000, 0x8FFE, 0xEFFF, 0xF800}) {
    emu::CallSlotAt(slot);
    EXPECT_EQ(spy_calls, 0) << std::hex << slot;
  }
  ExpectRegistersFilled();
}

// ---------------------------------------------------------------------------------------
// Registration.

class RegistrationTest : public dorvelle::test::MachineTest {
 protected:
  RegistrySnapshot restore_;
};

// A second registration moves the table and issues fresh IDs first_id + 2 and first_id + 3; the
// first two are not reused, so NextCodeId ends four on.
TEST_F(RegistrationTest, RegisteringATableAgainMovesIt) {
  const uint16_t first_id = emu::NextCodeId;
  EXPECT_EQ(emu::RegisterCodeTable(0x4F00, SpyTable), 0x4F04);
  EXPECT_EQ(emu::RegisterCodeTable(0x4F10, SpyTable), 0x4F14);
  EXPECT_EQ(emu::CodeTableAddress(SpyTable), 0x4F10);
  EXPECT_EQ(WordAt(0x4F10), first_id + 2);
  EXPECT_EQ(WordAt(0x4F12), first_id + 3);
  EXPECT_EQ(CodeIdMap.at(static_cast<uint16_t>(first_id + 3)), &OtherSpy);
  EXPECT_EQ(emu::NextCodeId, first_id + 4);
}

// Bytes are copied at registration: changing the object later leaves 1 at 0x4F20, and registering
// again copies the current 9 to the new place.
TEST_F(RegistrationTest, RegisteringAnObjectCopiesItOnceAndAgainMovesIt) {
  static std::array<uint8_t, 3> object = {1, 2, 3};
  EXPECT_EQ(emu::RegisterDataObject(0x4F20, object), 0x4F23);
  object[0] = 9;
  EXPECT_EQ(DataImage[0x4F20], 1);
  EXPECT_EQ(emu::RegisterDataObject(0x4F30, object), 0x4F33);
  EXPECT_EQ(emu::DataObjectAddress(&object), 0x4F30);
  EXPECT_EQ(DataImage[0x4F30], 9);
  // The static is put back so that a repeated run starts from the same bytes.
  object[0] = 1;
}

TEST_F(RegistrationTest, StopsCopyingAtTheEndOfTheDataImage) {
  static const std::array<uint8_t, 16> object = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Only 0xFFF8 to 0xFFFF are written; the returned end wraps to 0x0008 in 16 bits, and nothing is
  // written at 0x0000.
  EXPECT_EQ(emu::RegisterDataObject(0xFFF8, object), 0x0008);
  EXPECT_EQ(DataImage[0xFFF8], 1);
  EXPECT_EQ(DataImage[0xFFFF], 8);
  EXPECT_EQ(DataImage[0x0000], 0);
  // One slot word fits at 0xFFFE and holds the first of the two IDs issued, so NextCodeId - 2; the
  // end wraps to 0x0002.
  EXPECT_EQ(emu::RegisterCodeTable(0xFFFE, SpyTable), 0x0002);
  EXPECT_EQ(WordAt(0xFFFE), emu::NextCodeId - 2);
  EXPECT_EQ(DataImage[0x0000], 0);
}

}  // namespace
