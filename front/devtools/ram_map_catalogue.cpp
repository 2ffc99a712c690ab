/*
 * Holds the RAM map's table of 104 nodes and turns one node into text. Each entry names a range of
 * RAM, the index of its parent node, the slot it is located from and its form: hex rows, a run of
 * 14-byte numbers, or a listing function. AreaBaseTable, built from an image, gives each slot's
 * first byte in that image. DumpRamArea adds the node's offset from the slot's address to that
 * base and hands the bytes to a RamDumpFormatter, which must be built on the same image for the
 * printed addresses to match. Compile-time checks fix the count and keep every range inside
 * 0x9000-0xEFFF.
 */
#include "front/devtools/ram_map_catalogue.h"

#include "front/devtools/ram_map_listings.h"

namespace {

using F = AreaForm;

// The listings whose calls take more than the area; the others are used as they are.
void AdminMcs(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t*) {
  // The area pointer goes unused: FormatAdminMcs finds the system variables by their own
  // addresses, starting at 0x9184.
  FormatAdminMcs(f, out, name);
}
void MatrixKanri(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  // Prints four 2-byte entries, the 8 bytes that each Kanri node spans.
  f.FormatMatrixKanri(out, name, p);
}
template <unsigned Count>
void ByteArray(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  // Count is set per node to the node's size, as ByteArray<64> for the 64-byte grid_y, because the
  // function pointer type has no parameter for it.
  f.FormatByteArray(out, name, p, Count);
}
void WordArray(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  // Always WordArrayCount 4-byte values, 192 x 4 = 768 bytes, the size of loc_y_fx and loc_y_gx.
  f.FormatWordArray(out, name, p);
}
template <unsigned Records>
void ProbData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  // Each record takes 16 bytes, so ProbData<16> spans the 256 bytes of DiceProbData and
  // ProbData<4> the 64 of CoinProbData.
  FormatProbData(f, out, name, p, Records);
}

// Ranges of the applications' overlays follow the applications' own layouts: the
// statistics overlay reaches past its list and sum cache to the quartile cache, the number
// line's references are 32-bit, and the graph's column rows are 32-bit values.
constexpr RamAreaEntry Catalogue[] = {
    {"RAM", -1, 0, 0x9000, 24576, F::Hex, 16},
    {"MAIN", 0, 0, 0x9000, 2354, F::Hex, 16},
    {"CALBIOSWORKTOP", 1, 0, 0x9000, 200, F::Hex, 16},
    {"FUNCSTACKTOP", 1, 0, 0x90C8, 48, F::Hex, 16},
    {"NUMSTACKTOP", 1, 0, 0x90F8, 140, F::Numbers, 0},
    {"ADMINTOP", 1, 0, 0x9184, 200, F::Hex, 16},
    {"ADMINMCS", 5, 1, 0x9184, 152, F::Listing, 0, AdminMcs},
    {"KEKKADATA", 1, 0, 0x924C, 28, F::Numbers, 0},
    {"INPUTBUFTOP", 1, 0, 0x9268, 200, F::Hex, 16},
    {"CALCBUFTOP", 1, 0, 0x9330, 200, F::Hex, 16},
    {"MULTIREPBUFTOP", 1, 0, 0x93F8, 400, F::Hex, 16},
    {"EXECODEBUFTOP", 1, 0, 0x9588, 200, F::Hex, 16},
    {"RAN", 1, 0, 0x9650, 14, F::Numbers, 0},
    {"OBCD_RE", 1, 0, 0x965E, 154, F::Listing, 0, FormatVariableSlots},
    {"OBCD_IM", 1, 0, 0x96F8, 154, F::Listing, 0, FormatVariableSlots},
    {"SOLVE_VAL_NO", 1, 0, 0x9792, 2, F::Hex, 16},
    {"CALC_VAL_LIST_P", 1, 0, 0x9794, 2, F::Hex, 16},
    {"CALC_VAL_LIST", 1, 0, 0x9796, 12, F::Hex, 16},
    {"TBL_FX_KEEP", 1, 0, 0x97A2, 200, F::Hex, 16},
    {"TBL_GX_KEEP", 1, 0, 0x986A, 200, F::Hex, 16},
    {"APPDATA", 0, 2, 0x9932, 8502, F::Hex, 16},
    {"STAT", 20, 2, 0x9932, 2244, F::Hex, 16},
    {"List", 21, 3, 0x9932, 2240, F::Numbers, 0},
    {"ModeType", 21, 3, 0xA1F2, 2, F::Hex, 16},
    {"xListLine", 21, 3, 0xA1F4, 2, F::Hex, 16},
    {"MAT", 20, 3, 0xA1F6, 904, F::Hex, 16},
    {"ABCD", 25, 3, 0xA1F6, 896, F::Listing, 0, FormatMatrixElements},
    {"Kanri", 25, 3, 0xA576, 8, F::Listing, 0, MatrixKanri},
    {"VECT", 20, 3, 0xA57E, 176, F::Hex, 16},
    {"ABCD", 28, 3, 0xA57E, 168, F::Listing, 0, FormatVectorElements},
    {"Kanri", 28, 3, 0xA626, 8, F::Listing, 0, MatrixKanri},
    {"DISTR", 20, 3, 0xA62E, 126, F::Hex, 16},
    {"Data", 31, 3, 0xA62E, 126, F::Listing, 0, FormatDistrData},
    {"SS", 20, 3, 0xA6AC, 2850, F::Hex, 16},
    {"Data", 33, 3, 0xA6AC, 2380, F::Numbers, 0},
    {"Kanri", 33, 3, 0xAFF8, 450, F::Hex, 16},
    {"MCS", 33, 3, 0xB1BA, 20, F::Hex, 16},
    {"ALGO", 20, 3, 0xB1CE, 900, F::Hex, 16},
    {"GRAPH", 20, 3, 0xB552, 124, F::Hex, 16},
    {"vwin, etc.", 38, 3, 0xB552, 124, F::Listing, 0, FormatGraphData},
    {"APPWORK", 0, 4, 0xBA68, 3000, F::Hex, 16},
    {"COMP", 40, 5, 0xBA68, 196, F::Hex, 16},
    {"ANS/TIMES/OBCD", 41, 5, 0xBA68, 196, F::Listing, 0, FormatCompWork},
    {"STAT", 40, 6, 0xBA68, 2690, F::Hex, 16},
    {"List", 43, 6, 0xBA68, 2240, F::Numbers, 0},
    {"CALSTATDATA", 43, 6, 0xC328, 238, F::Numbers, 0},
    {"MATVCTEQN", 40, 7, 0xBA68, 2620, F::Hex, 16},
    {"ABCD", 46, 7, 0xBA68, 896, F::Listing, 0, FormatMatrixElements},
    {"ANS", 46, 7, 0xBDE8, 224, F::Listing, 0, FormatAnsMatrix},
    {"ST", 46, 7, 0xBEC8, 1176, F::Listing, 0, FormatStackMatrices},
    {"VERIFY_Data", 46, 7, 0xC360, 312, F::Hex, 16},
    {"VERIFY_Kanri", 46, 7, 0xC498, 12, F::Hex, 16},
    {"TABLE", 40, 8, 0xBA68, 1302, F::Hex, 16},
    {"Data", 52, 8, 0xBA68, 1260, F::Numbers, 0},
    {"Start/End/Step", 52, 8, 0xBF54, 42, F::Listing, 0, FormatTableRange},
    {"DISTR", 40, 9, 0xBA68, 1946, F::Hex, 16},
    {"List", 55, 9, 0xBA68, 1260, F::Numbers, 0},
    {"Result", 55, 9, 0xBF54, 560, F::Numbers, 0},
    {"Data", 55, 9, 0xC184, 126, F::Listing, 0, FormatDistrData},
    {"SPREADSHEET", 40, 10, 0xBA68, 2922, F::Hex, 16},
    {"Data", 59, 10, 0xBA68, 2380, F::Numbers, 0},
    {"Fill", 59, 10, 0xC3B4, 72, F::Hex, 16},
    {"Kanri", 59, 10, 0xC3FC, 450, F::Hex, 16},
    {"MCS", 59, 10, 0xC5BE, 20, F::Hex, 16},
    {"ALGORITHM", 40, 11, 0xBA68, 1000, F::Hex, 16},
    {"Data", 64, 11, 0xBA68, 900, F::Hex, 16},
    {"MCS", 64, 11, 0xBDEC, 100, F::Hex, 16},
    {"MATHBOX", 40, 12, 0xBA68, 1674, F::Hex, 16},
    {"now_page", 67, 12, 0xBA68, 1, F::Hex, 16},
    {"pageno", 67, 12, 0xBA69, 1, F::Hex, 16},
    {"dice_table", 67, 12, 0xBA6A, 750, F::Listing, 0, FormatDiceTable},
    {"dicecoin_num", 67, 12, 0xBD66, 1, F::Hex, 16},
    {"dicecoin_attempts", 67, 12, 0xBD58, 14, F::Numbers, 0},
    {"dicecoin_results", 67, 12, 0xBD67, 1, F::Hex, 16},
    {"DiceProbData", 67, 12, 0xBD68, 256, F::Listing, 0, ProbData<16>},
    {"CoinProbData", 67, 12, 0xBE68, 64, F::Listing, 0, ProbData<4>},
    {"line_a", 67, 12, 0xBEA8, 130, F::Listing, 0, FormatLineData},
    {"line_b", 67, 12, 0xBF2A, 130, F::Listing, 0, FormatLineData},
    {"line_c", 67, 12, 0xBFAC, 130, F::Listing, 0, FormatLineData},
    {"now_edit_line", 67, 12, 0xC030, 4, F::Hex, 16},
    {"line_review", 67, 12, 0xC034, 2, F::Hex, 16},
    {"line_result_data", 67, 12, 0xC038, 84, F::Listing, 0, FormatLineResult},
    {"circle_type", 67, 12, 0xC08C, 2, F::Hex, 16},
    {"unit", 67, 12, 0xC08E, 100, F::Listing, 0, FormatCircleData},
    {"GRAPH", 40, 13, 0xBA68, 2468, F::Hex, 16},
    {"v-win, etc.", 84, 13, 0xBA68, 2468, F::Listing, 0, FormatGraphWork},
    {"loc_y_fx", 84, 13, 0xBB08, 768, F::Listing, 0, WordArray},
    {"loc_y_gx", 84, 13, 0xBE08, 768, F::Listing, 0, WordArray},
    {"err_fx", 84, 13, 0xC120, 192, F::Listing, 0, ByteArray<192>},
    {"err_gx", 84, 13, 0xC1E0, 192, F::Listing, 0, ByteArray<192>},
    {"grid_x", 84, 13, 0xC2A0, 192, F::Listing, 0, ByteArray<192>},
    {"grid_y", 84, 13, 0xC360, 64, F::Listing, 0, ByteArray<64>},
    {"Y_Keep", 84, 13, 0xC3A0, 52, F::Listing, 0, ByteArray<52>},
    {"WORK", 0, 14, 0xC620, 1076, F::Hex, 16},
    {"RAM_CHECK_ADR", 93, 14, 0xC620, 16, F::Hex, 16},
    {"ROOTCALWORK", 93, 14, 0xC630, 560, F::Hex, 16},
    {"NATDISPWORK", 93, 14, 0xC860, 496, F::Hex, 16},
    {"NATDISPWORK2", 93, 14, 0xCA50, 4, F::Hex, 16},
    {"VRAM", 0, 15, 0xCA54, 6144, F::Hex, 16},
    {"VRAM", 98, 15, 0xCA54, 1536, F::Hex, 24},
    {"VRAMUPPER", 98, 15, 0xD054, 1536, F::Hex, 24},
    {"VRAM2", 98, 15, 0xD654, 1536, F::Hex, 24},
    {"VRAM2UPPER", 98, 15, 0xDC54, 1536, F::Hex, 24},
    {"CSTACK", 0, 16, 0xE254, 3500, F::Hex, 16},
};

// Parents are referred to by index, so adding or removing a node shifts every later index, and the
// parent fields that point past it must change along with this count.
static_assert(std::size(Catalogue) == 104);

constexpr bool InsideRam(const RamAreaEntry& entry) {
  // The uint16_t fields are added as int, so the sum cannot wrap: CSTACK ends exactly at 0xE254 +
  // 3500 = 0xF000 and passes. Starting at or after the slot's address keeps the offset taken in
  // DumpRamArea from going negative.
  return entry.start >= 0x9000 && entry.start + entry.size <= 0xF000 &&
         entry.start >= AreaBaseTable::SlotAddress[entry.slot];
}
constexpr bool AllInsideRam() {
  // Runs at compile time, so a node out of range stops the build instead of reading outside the
  // image.
  for (const RamAreaEntry& entry : Catalogue)
    if (!InsideRam(entry)) return false;
  return true;
}
// Formatting reads the image through these ranges only.
static_assert(AllInsideRam());

}  // namespace

AreaBaseTable::AreaBaseTable(const RamSnapshot& image) {
  // Each base points at the image byte holding the slot's address, found from its distance to
  // emu::RamStart; slots 4 to 13 all start at 0xBA68, where the application work areas overlay one
  // another.
  for (std::size_t slot = 0; slot < Slots; ++slot)
    base_[slot] = image.data() + (SlotAddress[slot] - emu::RamStart);
}

std::span<const RamAreaEntry> RamAreaCatalogue() {
  // A span over the static table, valid for the whole run; positions in it are the numbers that
  // the parent fields use.
  return Catalogue;
}

std::string DumpRamArea(const RamAreaEntry& entry, const RamDumpFormatter& formatter,
                        const AreaBaseTable& bases) {
  // The node's offset inside its slot: for MAT's Kanri, in slot 3 at 0x9932 with start 0xA576, it
  // is 0xC44 bytes past the slot's base.
  const uint8_t* area = bases.Base(entry.slot) + (entry.start - AreaBaseTable::SlotAddress[entry.slot]);
  std::string text;
  switch (entry.form) {
    case AreaForm::Hex:
      // perRow comes from the entry: 16 for most nodes and 24 for the four 1536-byte VRAM planes,
      // which gives 64 rows each.
      formatter.FormatHexArea(text, entry.name, area, entry.size, entry.perRow);
      break;
    case AreaForm::Numbers:
      // Steps through the area 14 bytes at a time; every Numbers node's size in the table is a
      // multiple of 14, so NUMSTACKTOP's 140 bytes give ten numbers.
      formatter.FormatNumberList(text, entry.name, area, entry.size);
      break;
    case AreaForm::Listing:
      // The node's own name is passed, so one listing serves several nodes, such as
      // FormatDistrData for the two DISTR Data nodes in APPDATA and APPWORK.
      entry.listing(formatter, text, entry.name, area);
      break;
  }
  return text;
}
