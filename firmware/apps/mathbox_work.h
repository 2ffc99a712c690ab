// MATHBOX: the Reri Zaz overlay of APPWORK. Nothing of it outlives the mode or its menu.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "runtime/ram_variable.h"

namespace fw {

inline constexpr emu::RamU8 now_page{0xBA68};
inline constexpr emu::RamU8 pageno{0xBA69};
// 250 attempts of three dice or coins, one byte each; 0xFF where nothing was drawn.
inline constexpr emu::RamArea dice_table{0xBA6A, 750};
inline constexpr emu::RamArea dicecoin_attempts{0xBD58, BcdBytes};
inline constexpr emu::RamU8 dicecoin_num{0xBD66};
inline constexpr emu::RamU8 dicecoin_results{0xBD67};

// An outcome: the attempts that had it and their share, Count / attempts.
inline constexpr uint16_t OutcomeRecordBytes = 16;
inline constexpr uint16_t OutcomeCountOffset = 0;     // u16
inline constexpr uint16_t OutcomeProbDataOffset = 2;  // a number
inline constexpr emu::RamArea DiceProbData{0xBD68, 16 * OutcomeRecordBytes};
inline constexpr emu::RamArea CoinProbData{0xBE68, 4 * OutcomeRecordBytes};

// A number line's record: its type (0xFFFF when not defined), the bounds as typed and as
// values.
inline constexpr uint16_t NumberLineRecordBytes = 130;
inline constexpr uint16_t LineTypeOffset = 0;  // u16
inline constexpr uint16_t LineDataAOffset = 2;
inline constexpr uint16_t LineDataBOffset = 52;
inline constexpr uint16_t LineTextBytes = 50;
inline constexpr uint16_t LineObcdAOffset = 102;
inline constexpr uint16_t LineObcdBOffset = 116;
inline constexpr emu::RamArea line_a{0xBEA8, NumberLineRecordBytes};
inline constexpr emu::RamArea line_b{0xBF2A, NumberLineRecordBytes};
inline constexpr emu::RamArea line_c{0xBFAC, NumberLineRecordBytes};

// The line record being edited, as a 32-bit reference.
inline constexpr emu::RamU32 now_edit_line{0xC030};
inline constexpr emu::RamU16 line_review{0xC034};
// line_review: what the number-line view recomputes before it draws.
inline constexpr uint16_t ReviewWindow = 1;  // from the centre and graduation typed in
inline constexpr uint16_t ReviewAuto = 2;    // the automatic view

// The number-line view: references to the three records, then its five numbers.
struct NumberLineView {
  emu::RamArea area{0xC038, 84};
  emu::RamU32 pLines[3] = {emu::RamU32{0xC038}, emu::RamU32{0xC03C}, emu::RamU32{0xC040}};
  emu::RamArea zoomScale{0xC044, BcdBytes};
  emu::RamArea center{0xC052, BcdBytes};
  emu::RamArea min{0xC060, BcdBytes};
  emu::RamArea max{0xC06E, BcdBytes};
  emu::RamArea scaleSize{0xC07C, BcdBytes};
};
inline constexpr NumberLineView line_result_data{};

inline constexpr emu::RamU16 circle_type{0xC08C};
// The token strings of the circle's two angles, 50 bytes each.
inline constexpr emu::RamArea unit{0xC08E, 100};

// The work value that a store of variable index 9 writes and recall slot 11 reads; its
// imaginary part is always 0.
inline constexpr emu::RamArea MathBoxValue{0xBDEC, BcdBytes};

// One past the overlay's last byte.
inline constexpr uint16_t MathBoxWorkEnd = 0xC0F2;

}  // namespace fw
