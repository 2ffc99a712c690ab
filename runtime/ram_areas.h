// The fixed areas of the emulated RAM, 0x9000-0xEFFF.
//
// The layout is the machine's: converted routines, native firmware, the user-memory file and
// the RAM map all reach these bytes by the same emulated addresses, so it is declared here in
// the runtime, once. The areas are contiguous and in address order; their names are the
// firmware's own.
//
// The whole display area and the first plane of page 1 are both called VRAM by the firmware.
// The drawing code means the plane whenever it says VRAM, so the plane keeps the name and the
// whole area is VRAM_AREA here.
#pragma once

#include <array>

#include "runtime/ram_variable.h"

namespace emu {

// X(name, emulated start, bytes), in address order.
#define EMU_RAM_AREAS(X)         \
  X(CALBIOSWORKTOP, 0x9000, 200) \
  X(FUNCSTACKTOP, 0x90C8, 48)    \
  X(NUMSTACKTOP, 0x90F8, 140)    \
  X(ADMINTOP, 0x9184, 200)       \
  X(KEKKADATA, 0x924C, 28)       \
  X(INPUTBUFTOP, 0x9268, 200)    \
  X(CALCBUFTOP, 0x9330, 200)     \
  X(MULTIREPBUFTOP, 0x93F8, 400) \
  X(EXECODEBUFTOP, 0x9588, 200)  \
  X(RAN, 0x9650, 14)             \
  X(OBCD_RE, 0x965E, 154)        \
  X(OBCD_IM, 0x96F8, 154)        \
  X(SOLVE_VAL_NO, 0x9792, 2)     \
  X(CALC_VAL_LIST_P, 0x9794, 2)  \
  X(CALC_VAL_LIST, 0x9796, 12)   \
  X(TBL_FX_KEEP, 0x97A2, 200)    \
  X(TBL_GX_KEEP, 0x986A, 200)    \
  X(APPDATA, 0x9932, 8502)       \
  X(APPWORK, 0xBA68, 3000)       \
  X(WORK, 0xC620, 1076)          \
  X(VRAM_AREA, 0xCA54, 6144)     \
  X(CSTACK, 0xE254, 3500)

// The parts of WORK, in address order; together they fill it.
#define EMU_WORK_AREAS(X)      \
  X(RAM_CHECK_ADR, 0xC620, 16) \
  X(ROOTCALWORK, 0xC630, 560)  \
  X(NATDISPWORK, 0xC860, 496)  \
  X(NATDISPWORK2, 0xCA50, 4)

// The two display pages, two bit planes each, filling VRAM_AREA: page 1 is VRAM with
// VRAMUPPER as its second plane, page 2 is VRAM2 with VRAM2UPPER.
#define EMU_VRAM_PLANES(X)   \
  X(VRAM, 0xCA54, 1536)      \
  X(VRAMUPPER, 0xD054, 1536) \
  X(VRAM2, 0xD654, 1536)     \
  X(VRAM2UPPER, 0xDC54, 1536)

#define EMU_DECLARE_RAM_AREA(name, start, bytes) inline constexpr RamArea name{start, bytes};
EMU_RAM_AREAS(EMU_DECLARE_RAM_AREA)
EMU_WORK_AREAS(EMU_DECLARE_RAM_AREA)
EMU_VRAM_PLANES(EMU_DECLARE_RAM_AREA)
#undef EMU_DECLARE_RAM_AREA

// The system part of RAM, CALBIOSWORKTOP up to TBL_GX_KEEP: the RAM map's MAIN node.
inline constexpr RamArea MAIN{0x9000, 0x9932 - 0x9000};

struct NamedRamArea {
  const char* name;
  RamArea area;
};

#define EMU_LIST_RAM_AREA(name, start, bytes) NamedRamArea{#name, name},
inline constexpr std::array RamAreas{EMU_RAM_AREAS(EMU_LIST_RAM_AREA)};
inline constexpr std::array WorkAreas{EMU_WORK_AREAS(EMU_LIST_RAM_AREA)};
inline constexpr std::array VramPlanes{EMU_VRAM_PLANES(EMU_LIST_RAM_AREA)};
#undef EMU_LIST_RAM_AREA

}  // namespace emu
