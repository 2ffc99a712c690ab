/*
 * Checks the named RAM area tables against a fixed memory map: each entry's name, start and size,
 * in order. It also checks that each table tiles its range with no gap or overlap. Further checks
 * cover MAIN spanning the system areas up to APPDATA and the stack's floor and top within the last
 * areas.
 */
#include "runtime/ram_areas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/emu_memory.h"

namespace {

struct Expected {
  const char* name;
  uint16_t start;
  uint16_t bytes;
};

// The size check is an ASSERT so the loop never indexes past either span when their lengths
// differ.
void ExpectListing(std::span<const emu::NamedRamArea> declared, std::span<const Expected> expected) {
  ASSERT_EQ(declared.size(), expected.size());
  for (std::size_t i = 0; i < declared.size(); ++i) {
    EXPECT_EQ(std::string_view{declared[i].name}, expected[i].name) << "entry " << i;
    EXPECT_EQ(declared[i].area.Address(), expected[i].start) << expected[i].name;
    EXPECT_EQ(declared[i].area.Size(), expected[i].bytes) << expected[i].name;
  }
}

// Each area starts where the one before it ends, from `start` up to `end`.
void ExpectTiling(std::span<const emu::NamedRamArea> areas, uint32_t start, uint32_t end) {
  // The first area must start at `start`, and each next one where the previous ends: 0x9000 + 200
  // = 0x90C8 for FUNCSTACKTOP. The final End must equal `end`, so a gap at the tail fails too.
  uint32_t next = start;
  for (const emu::NamedRamArea& a : areas) {
    EXPECT_EQ(a.area.Address(), next) << a.name;
    next = a.area.End();
  }
  EXPECT_EQ(next, end);
}

TEST(RamAreasTest, MatchTheMemoryTable) {
  // The last area, CSTACK, ends at 0xE254 + 3500 = 0xF000, one past the last RAM byte, 0xEFFF,
  // used by the services tests.
  constexpr Expected kAreas[] = {
      {"CALBIOSWORKTOP", 0x9000, 200}, {"FUNCSTACKTOP", 0x90C8, 48},
      {"NUMSTACKTOP", 0x90F8, 140},    {"ADMINTOP", 0x9184, 200},
      {"KEKKADATA", 0x924C, 28},       {"INPUTBUFTOP", 0x9268, 200},
      {"CALCBUFTOP", 0x9330, 200},     {"MULTIREPBUFTOP", 0x93F8, 400},
      {"EXECODEBUFTOP", 0x9588, 200},  {"RAN", 0x9650, 14},
      {"OBCD_RE", 0x965E, 154},        {"OBCD_IM", 0x96F8, 154},
      {"SOLVE_VAL_NO", 0x9792, 2},     {"CALC_VAL_LIST_P", 0x9794, 2},
      {"CALC_VAL_LIST", 0x9796, 12},   {"TBL_FX_KEEP", 0x97A2, 200},
      {"TBL_GX_KEEP", 0x986A, 200},    {"APPDATA", 0x9932, 8502},
      {"APPWORK", 0xBA68, 3000},       {"WORK", 0xC620, 1076},
      {"VRAM_AREA", 0xCA54, 6144},     {"CSTACK", 0xE254, 3500},
  };
  ExpectListing(emu::RamAreas, kAreas);

  constexpr Expected kWork[] = {
      {"RAM_CHECK_ADR", 0xC620, 16},
      {"ROOTCALWORK", 0xC630, 560},
      {"NATDISPWORK", 0xC860, 496},
      {"NATDISPWORK2", 0xCA50, 4},
  };
  ExpectListing(emu::WorkAreas, kWork);

  // The four planes of 1536 bytes make up VRAM_AREA's 6144 bytes.
  constexpr Expected kPlanes[] = {
      {"VRAM", 0xCA54, 1536},
      {"VRAMUPPER", 0xD054, 1536},
      {"VRAM2", 0xD654, 1536},
      {"VRAM2UPPER", 0xDC54, 1536},
  };
  ExpectListing(emu::VramPlanes, kPlanes);
}

TEST(RamAreasTest, TileTheWholeRamInAddressOrder) {
  ExpectTiling(emu::RamAreas, emu::RamStart, emu::RamEnd);
  // The sub-tables must tile exactly the areas they split, WORK and VRAM_AREA.
  ExpectTiling(emu::WorkAreas, emu::WORK.Address(), emu::WORK.End());
  ExpectTiling(emu::VramPlanes, emu::VRAM_AREA.Address(), emu::VRAM_AREA.End());
}

TEST(RamAreasTest, MainIsTheSystemAreasBeforeAppData) {
  EXPECT_EQ(emu::MAIN.Address(), 0x9000);
  // MAIN ends at 0x9931, one byte before APPDATA at 0x9932.
  EXPECT_EQ(emu::MAIN.End() - 1, 0x9931u);
  EXPECT_EQ(emu::MAIN.Address(), emu::CALBIOSWORKTOP.Address());
  EXPECT_EQ(emu::MAIN.End(), emu::TBL_GX_KEEP.End());
  EXPECT_EQ(emu::MAIN.End(), emu::APPDATA.Address());
}

TEST(RamAreasTest, StackMayGrowIntoTheSecondPageOnly) {
  // The lowest stack pointer lies in page 2, past its first 72 bytes, above everything the
  // firmware keeps for itself.
  EXPECT_GE(emu::StackFloor, emu::VRAM2.Address());
  EXPECT_LT(emu::StackFloor, emu::VRAM2.End());
  // The stack's top is the end of CSTACK and therefore of RAM.
  EXPECT_EQ(emu::CSTACK.End(), emu::StackTop);
}

}  // namespace
