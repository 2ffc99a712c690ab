// ADMINMCS: the system variables of the firmware, at fixed places at the start of ADMINTOP.
//
// Every variable is declared once, in FW_ADMINMCS_VARIABLES, with its type (and so its width)
// and its emulated address. That one list gives native code a typed accessor per variable
// (`fw::MODE_Main = fw::ModeCalculation;`, `if (fw::NowKeyCode == fw::KeyCodeHome)`) and gives
// the RAM map and the layout checks AdminMcsVariables, so the two can never drift apart.
// Converted routines reach the same bytes as ADMINTOP plus (address - 0x9184).
//
// Block size: ADMINTOP reserves 200 bytes (0x9184-0x924B), and KEKKADATA follows at 0x924C,
// so the area keeps its 200 bytes. The variables occupy only the first 152 of them: the last
// one, pExecuteTop, ends at 0x921B, and ADMINMCS names exactly that span, which is the span
// the RAM map lists by name. 0x921C-0x924B belong to the area but to no variable.
// Inside the span, 0x9206 and 0x9216-0x9217 are not system variables.
//
// pExecuteDisp, pExecuteExp and pExecuteTop are four bytes wide and hold the emulated
// address of a token string (the high word zero), never a host pointer: the block is saved
// in the user-memory file, and a host address would be meaningless in the next run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/ram_variable.h"

namespace fw {

// One {rows, columns} record of MatKanriAll; {0, 0} means the matrix slot is undefined.
struct MatrixSizePair {
  emu::RamU8 bGyou;
  emu::RamU8 bRetu;
};

// MatKanriAll: the size records of the matrix slots A, B, C, D, Ans, STACK1-STACK5 and a
// spare, two bytes each: `fw::MatKanriAll[slot].bGyou = 4;`.
class MatrixSizeTable {
 public:
  static constexpr unsigned Slots = 11;

  constexpr explicit MatrixSizeTable(uint16_t address) : address_(address) {}

  constexpr uint16_t Address() const { return address_; }
  static constexpr std::size_t Width() { return 2 * Slots; }
  constexpr emu::RamArea Area() const { return emu::RamArea{address_, static_cast<uint16_t>(Width())}; }

  // Slot numbers come out of RAM (the low nibble of a matrix reference). A byte keeps the
  // record inside RAM whatever it holds; a slot past 10 reaches the variables that follow,
  // as it does on the calculator.
  constexpr MatrixSizePair operator[](uint8_t slot) const {
    const auto at = static_cast<uint16_t>(address_ + 2 * slot);
    return MatrixSizePair{emu::RamU8{at}, emu::RamU8{static_cast<uint16_t>(at + 1)}};
  }

 private:
  uint16_t address_;
};

// X(type, name, emulated address), in address order.
#define FW_ADMINMCS_VARIABLES(X)                  \
  X(emu::RamU8, ModelType, 0x9184)                \
  X(emu::RamU8, IsTestMode, 0x9185)               \
  X(emu::RamU8, xListLine, 0x9186)                \
  X(emu::RamU8, BatteryState, 0x9187)             \
  X(MatrixSizeTable, MatKanriAll, 0x9188)         \
  X(emu::RamU16, NowKeyCode, 0x919E)              \
  X(emu::RamU8, KEY_MODIFY, 0x91A0)               \
  X(emu::RamU8, MODE_Main, 0x91A1)                \
  X(emu::RamU8, MODE_sub, 0x91A2)                 \
  X(emu::RamU8, StateMain, 0x91A3)                \
  X(emu::RamU8, StateDisp, 0x91A4)                \
  X(emu::RamU8, StateDispSub, 0x91A5)             \
  X(emu::RamU8, StateInput, 0x91A6)               \
  X(emu::RamU8, StateInputSub, 0x91A7)            \
  X(emu::RamU8, StateConve, 0x91A8)               \
  X(emu::RamU8, ComplexDispState, 0x91A9)         \
  X(emu::RamU8, SETUP_DISP, 0x91AA)               \
  X(emu::RamU8, SETUP_FIG, 0x91AB)                \
  X(emu::RamU8, IsSetupDOT, 0x91AC)               \
  X(emu::RamU8, SETUP_ANGLE, 0x91AD)              \
  X(emu::RamU8, IsSetup2D, 0x91AE)                \
  X(emu::RamU8, IsSetupFRACabc, 0x91AF)           \
  X(emu::RamU8, IsSetupComplexDisp, 0x91B0)       \
  X(emu::RamU8, IsFrequency, 0x91B1)              \
  X(emu::RamU8, Setup_dispEXPI, 0x91B2)           \
  X(emu::RamU8, IsSetupSimpMAN, 0x91B3)           \
  X(emu::RamU8, IsSetupMathLineOUT, 0x91B4)       \
  X(emu::RamU8, SETupAPO, 0x91B5)                 \
  X(emu::RamU8, SETupTableGX, 0x91B6)             \
  X(emu::RamU8, IsSetupENGDisp, 0x91B7)           \
  X(emu::RamU8, IsSetupSeparationDisp, 0x91B8)    \
  X(emu::RamU8, SETUP_MultiLineFontSize, 0x91B9)  \
  X(emu::RamU8, IsSetupEqnComplexResult, 0x91BA)  \
  X(emu::RamU8, SETUP_Language, 0x91BB)           \
  X(emu::RamU8, IsSetupSS_AutoCalc, 0x91BC)       \
  X(emu::RamU8, IsSetupSS_ShowCellNumber, 0x91BD) \
  X(emu::RamU8, SETUP_QRversion, 0x91BE)          \
  X(emu::RamU8, Setup_algoBackground, 0x91BF)     \
  X(emu::RamU8, Setup_algoUnit, 0x91C0)           \
  X(emu::RamU8, SETUP_OPEN8, 0x91C1)              \
  X(emu::RamU8, cCursorCode, 0x91C2)              \
  X(emu::RamU8, cCursorSize, 0x91C3)              \
  X(emu::RamU8, bDispTop, 0x91C4)                 \
  X(emu::RamU8, bCurGyou, 0x91C5)                 \
  X(emu::RamU8, bCurRetu, 0x91C6)                 \
  X(emu::RamU8, bFontSize, 0x91C7)                \
  X(emu::RamU8, bWriteType, 0x91C8)               \
  X(emu::RamU8, IsWriteVRAM, 0x91C9)              \
  X(emu::RamU8, IsRepeatKey, 0x91CA)              \
  X(emu::RamU8, QRinfo, 0x91CB)                   \
  X(emu::RamU8, Sikisyori1, 0x91CC)               \
  X(emu::RamU8, Sikisyori2, 0x91CD)               \
  X(emu::RamU8, ActivePart, 0x91CE)               \
  X(emu::RamU8, FcdShift, 0x91CF)                 \
  X(emu::RamU8, ExpYsize, 0x91D0)                 \
  X(emu::RamU8, YajirushiSymbol, 0x91D1)          \
  X(emu::RamU8, IsStatBIOSok, 0x91D2)             \
  X(emu::RamU8, InpWidth, 0x91D3)                 \
  X(emu::RamU32, pExecuteDisp, 0x91D4)            \
  X(emu::RamU32, pExecuteExp, 0x91D8)             \
  X(emu::RamU8, IsResScrol, 0x91DC)               \
  X(emu::RamU8, INEQUL_CODE, 0x91DD)              \
  X(emu::RamU16, ICE_GetKey, 0x91DE)              \
  X(emu::RamU8, Contrast_for_QR, 0x91E0)          \
  X(emu::RamU8, Siml_AnsType, 0x91E1)             \
  X(emu::RamU8, IsAddToInputCode, 0x91E2)         \
  X(emu::RamU8, IsDistr_List, 0x91E3)             \
  X(emu::RamU16, LastKey, 0x91E4)                 \
  X(emu::RamU8, MenuOnMenu, 0x91E6)               \
  X(emu::RamU8, Contrast, 0x91E7)                 \
  X(emu::RamU8, DispNo, 0x91E8)                   \
  X(emu::RamU8, bCursolPos, 0x91E9)               \
  X(emu::RamU8, bDispLocateX, 0x91EA)             \
  X(emu::RamU8, bDispLocateY, 0x91EB)             \
  X(emu::RamU8, bCursorX, 0x91EC)                 \
  X(emu::RamU8, bCursorY, 0x91ED)                 \
  X(emu::RamU8, TopPos, 0x91EE)                   \
  X(emu::RamU8, TopPosChr, 0x91EF)                \
  X(emu::RamU8, bYArrowLeft, 0x91F0)              \
  X(emu::RamU8, bYArrowRight, 0x91F1)             \
  X(emu::RamU16, LastCode, 0x91F2)                \
  X(emu::RamU8, bCursolPosLast, 0x91F4)           \
  X(emu::RamU8, IconNo, 0x91F5)                   \
  X(emu::RamU8, IconMenuPage, 0x91F6)             \
  X(emu::RamU8, SetupPageNo, 0x91F7)              \
  X(emu::RamU8, STAT_FLAG_X, 0x91F8)              \
  X(emu::RamU8, STAT_FLAG_Y, 0x91F9)              \
  X(emu::RamU8, bSetDispType, 0x91FA)             \
  X(emu::RamU8, bCursorYTop, 0x91FB)              \
  X(emu::RamU8, bCursorYHeight, 0x91FC)           \
  X(emu::RamU8, natCountMax, 0x91FD)              \
  X(emu::RamU8, bDispTop2, 0x91FE)                \
  X(emu::RamU8, GradationType, 0x91FF)            \
  X(emu::RamU8, bCalculating, 0x9200)             \
  X(emu::RamU8, TableCursor, 0x9201)              \
  X(emu::RamU8, TableCalculating, 0x9202)         \
  X(emu::RamU8, gRclStrSW, 0x9203)                \
  X(emu::RamU8, ghanten, 0x9204)                  \
  X(emu::RamU8, IsVerify, 0x9205)                 \
  X(emu::RamU8, ENGminmax, 0x9207)                \
  X(emu::RamU8, IsENGFormat, 0x9208)              \
  X(emu::RamU8, CountEnter, 0x9209)               \
  X(emu::RamU8, CountCorrect, 0x920A)             \
  X(emu::RamU8, FactoryTestLock, 0x920B)          \
  X(emu::RamU8, ErrorToHOME, 0x920C)              \
  X(emu::RamU8, Store_Enable, 0x920D)             \
  X(emu::RamU8, Recall_Enable, 0x920E)            \
  X(emu::RamU8, Edit_Enable, 0x920F)              \
  X(emu::RamU8, FxGx_Define_Enable, 0x9210)       \
  X(emu::RamU8, IsResultVerify, 0x9211)           \
  X(emu::RamU16, NextKeyCode, 0x9212)             \
  X(emu::RamU8, Mode_OnCHK, 0x9214)               \
  X(emu::RamU8, AppDataHojiState, 0x9215)         \
  X(emu::RamU32, pExecuteTop, 0x9218)

#define FW_DECLARE_ADMINMCS_VARIABLE(type, name, address) inline constexpr type name{address};
FW_ADMINMCS_VARIABLES(FW_DECLARE_ADMINMCS_VARIABLE)
#undef FW_DECLARE_ADMINMCS_VARIABLE

// The span of ADMINTOP that the variables occupy.
inline constexpr emu::RamArea ADMINMCS{0x9184, 152};

#define FW_LIST_ADMINMCS_VARIABLE(type, name, address) emu::RamVariableInfo{#name, address, type::Width()},
inline constexpr std::array AdminMcsVariables{FW_ADMINMCS_VARIABLES(FW_LIST_ADMINMCS_VARIABLE)};
#undef FW_LIST_ADMINMCS_VARIABLE

}  // namespace fw
