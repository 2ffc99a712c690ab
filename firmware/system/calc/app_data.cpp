/*
 * Moves each application's lasting data between its part of APPDATA and the shared work areas, and
 * writes factory defaults. Each mode has a table of WorkCopy entries. LoadAppWork runs a table
 * forward, from APPDATA into the work state, and SaveAppWork runs the same table backward, so one
 * table fixes both directions and their byte counts. ClearAppData empties a mode's part and, for
 * the graph and distribution parts, refills the defaults that LoadGraphDefaults and
 * LoadDistributionDefaults write straight into APPDATA rather than into the work copies. All
 * addresses are emulated RAM addresses, reached as host bytes through EmuRam.
 */
#include "firmware/system/calc/app_data.h"

#include <array>
#include <cstring>

#include "firmware/apps/distr_work.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/apps/table_app.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data_areas.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/menu_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

void Clear(const emu::RamArea& area) {
  std::memset(area.Data(), 0, area.Size());
}

// Takes emulated addresses and indexes EmuRam by their distance from RamStart, so both ranges must
// lie in emulated RAM; memmove keeps overlapping ranges correct. Arguments go destination first,
// the reverse of WorkCopy's field order.
void CopyRam(uint16_t destination, uint16_t source, uint16_t bytes) {
  std::memmove(&emu::EmuRam[destination - emu::RamStart], &emu::EmuRam[source - emu::RamStart], bytes);
}

// Writes exactly BcdBytes bytes at the area's start, whatever the area's own size.
void Put(const emu::RamArea& area, const BcdNumber& number) {
  std::memcpy(area.Data(), number.data(), BcdBytes);
}

// What ClearAppData does for modes 0x03 to 0x0D. The matrix data (mode 0x06) is kept.
enum class AppDataClear : uint8_t { Statistics, Vectors, Graph, Distribution, Spreadsheet, Nothing };
// Indexed by MODE_Main - 3. For example, index 4 is mode 0x07 and clears APPDATA_VECT, and index 6
// is mode 0x09 and clears the graph record. Eleven entries cover modes 0x03 to 0x0D.
constexpr std::array<AppDataClear, 11> AppDataClearByIndex{
    AppDataClear::Statistics, AppDataClear::Nothing,      AppDataClear::Nothing,     AppDataClear::Nothing,
    AppDataClear::Vectors,    AppDataClear::Nothing,      AppDataClear::Graph,       AppDataClear::Nothing,
    AppDataClear::Nothing,    AppDataClear::Distribution, AppDataClear::Spreadsheet,
};

// One copy from a part of APPDATA into the work state.
struct WorkCopy {
  // Emulated address inside APPDATA; LoadAppWork reads from it and SaveAppWork writes to it.
  uint16_t source;
  // Emulated address in the work state, the other end of the same copy.
  uint16_t destination;
  uint16_t bytes;
};

constexpr uint16_t AppWork = emu::APPWORK.Address();
// Bytes per matrix slot in APPWORK: four slots make the 896 bytes MatrixCopies moves, and the
// vectors reuse the slot starts.
constexpr uint16_t MatrixSlotBytes = 224;
constexpr uint16_t VectorBytes = 3 * BcdBytes;

// Emulated address `offset` bytes into `part`, truncated to 16 bits.
constexpr uint16_t At(const emu::RamArea& part, unsigned offset) {
  return static_cast<uint16_t>(part.Address() + offset);
}
constexpr uint16_t RecordNumber(GraphRecordNumber number) {
  return GraphRecordNumberArea(number).Address();
}
// Settings words are two bytes apiece: RecordWord(5) = GraphRecordWordsStart + 10 = 0xB5BE, the
// same word as GraphRecordLineStyleGx.
constexpr uint16_t RecordWord(unsigned index) {
  return static_cast<uint16_t>(GraphRecordWordsStart + 2 * index);
}

// The part is 2244 bytes: the list fills the first 2240, then one byte each is copied at offsets
// 2240 and 2242; offsets 2241 and 2243 are never copied.
constexpr std::array StatisticsCopies{
    WorkCopy{At(APPDATA_STAT, 0), AppWork, 2240},              // the list, 160 numbers
    WorkCopy{At(APPDATA_STAT, 2240), MODE_sub.Address(), 1},   // two-variable or one-variable
    WorkCopy{At(APPDATA_STAT, 2242), xListLine.Address(), 1},  // rows in use
};
// The 896 matrix bytes fill APPWORK slot after slot, and the 8 dimension bytes stored right after
// them go to ModeWorkState.
constexpr std::array MatrixCopies{
    WorkCopy{At(APPDATA_MAT, 0), AppWork, 4 * MatrixSlotBytes},                  // MatA-MatD
    WorkCopy{At(APPDATA_MAT, 4 * MatrixSlotBytes), ModeWorkState.Address(), 8},  // their {rows, columns}
};
// The vectors are kept packed but worked on in the matrix slots.
constexpr std::array VectorCopies{
    WorkCopy{At(APPDATA_VECT, 0 * VectorBytes), AppWork + 0 * MatrixSlotBytes, VectorBytes},
    WorkCopy{At(APPDATA_VECT, 1 * VectorBytes), AppWork + 1 * MatrixSlotBytes, VectorBytes},
    WorkCopy{At(APPDATA_VECT, 2 * VectorBytes), AppWork + 2 * MatrixSlotBytes, VectorBytes},
    WorkCopy{At(APPDATA_VECT, 3 * VectorBytes), AppWork + 3 * MatrixSlotBytes, VectorBytes},
    WorkCopy{At(APPDATA_VECT, 4 * VectorBytes), ModeWorkState.Address(), 8},  // the dimensions
};
// Seven numbers, then the thirteen settings words in record order. The named words have the same
// addresses as RecordWord(5), (7), (8), (10), (11) and (12), so the table covers RecordWord(0)
// through RecordWord(12) one by one.
constexpr std::array GraphCopies{
    WorkCopy{RecordNumber(GraphRecordNumber::Xmin), graph_xmin.Address(), BcdBytes},
    WorkCopy{RecordNumber(GraphRecordNumber::Xmax), graph_xmax.Address(), BcdBytes},
    WorkCopy{RecordNumber(GraphRecordNumber::Xscale), graph_scale_x.Address(), BcdBytes},
    WorkCopy{RecordNumber(GraphRecordNumber::Xdot), graph_dotx.Address(), BcdBytes},
    WorkCopy{RecordNumber(GraphRecordNumber::Ymin), graph_ymin.Address(), BcdBytes},
    WorkCopy{RecordNumber(GraphRecordNumber::Ymax), graph_ymax.Address(), BcdBytes},
    WorkCopy{RecordNumber(GraphRecordNumber::Yscale), graph_scale_y.Address(), BcdBytes},
    WorkCopy{RecordWord(0), graph_show_fx.Address(), 2},
    WorkCopy{RecordWord(1), graph_show_gx.Address(), 2},
    WorkCopy{RecordWord(2), graph_fx_ineq.Address(), 2},
    WorkCopy{RecordWord(3), graph_gx_ineq.Address(), 2},
    WorkCopy{RecordWord(4), graph_line_type_fx.Address(), 2},
    WorkCopy{GraphRecordLineStyleGx.Address(), graph_line_type_gx.Address(), 2},
    WorkCopy{RecordWord(6), graph_grid_on.Address(), 2},
    WorkCopy{GraphRecordAxes.Address(), graph_axis_on.Address(), 2},
    WorkCopy{GraphRecordLabels.Address(), graph_label_on.Address(), 2},
    WorkCopy{RecordWord(9), graph_derivative_on.Address(), 2},
    WorkCopy{GraphRecordDefinitionShown.Address(), graph_function_on.Address(), 2},
    WorkCopy{GraphRecordIneqCalc.Address(), graph_ineq_calc.Address(), 2},
    WorkCopy{GraphRecordZoomFactor.Address(), graph_zoom_factor.Address(), 2},
};
// Ties the table's last entry to the record's last word; if either constant moves, the build
// fails.
static_assert(GraphRecordZoomFactor.Address() == RecordWord(GraphRecordWords - 1));
// The parameters, then the 16-bit value kept in the last one's exponent word.
constexpr std::array DistributionCopies{
    WorkCopy{At(APPDATA_DISTR, 0), DistrParams.Address(), 124},
    WorkCopy{At(APPDATA_DISTR, 124), At(DistrParams, 124), 2},
};
// The 450 table bytes move as 448 plus 2, and the MCS part starts right after them, at
// SheetDataBytes + 450.
constexpr std::array SpreadsheetCopies{
    WorkCopy{At(APPDATA_SS, 0), SheetData, SheetDataBytes},                   // cell values
    WorkCopy{At(APPDATA_SS, SheetDataBytes), SheetCellTable, 448},            // cell table
    WorkCopy{At(APPDATA_SS, SheetDataBytes + 448), SheetCellTable + 448, 2},  // its last record
    WorkCopy{At(APPDATA_SS, SheetDataBytes + 450), SheetMcs, SheetMcsBytes},  // MCS
};
// The whole 900-byte part goes to the start of APPWORK.
constexpr std::array AlgorithmCopies{
    WorkCopy{At(APPDATA_ALGO, 0), AppWork, 900},
};

// Forward direction: each entry copies from source to destination, in table order.
template <std::size_t N>
void Run(const std::array<WorkCopy, N>& copies) {
  for (const WorkCopy& copy : copies) CopyRam(copy.destination, copy.source, copy.bytes);
}

// Backward over the same table: destination bytes return to source.
template <std::size_t N>
void RunBack(const std::array<WorkCopy, N>& copies) {
  for (const WorkCopy& copy : copies) CopyRam(copy.source, copy.destination, copy.bytes);
}

}  // namespace

// YajirushiSymbol is reset here; ProcessCalcKey sets it again at its end when an entry is current.
void ClearReplayBuffers() {
  YajirushiSymbol = 0;
  const uint8_t mode = MODE_Main;
  if (mode == ModeBaseN || mode == ModeCalculation || mode == ModeComplex) Clear(emu::MULTIREPBUFTOP);
  Clear(emu::CALCBUFTOP);
}

// Zeroes only the work side, including the dimension pairs in ModeWorkState. APPDATA is untouched,
// so a later LoadAppWork rebuilds the work from it.
void ClearWorkAreas() {
  Clear(ModeWorkState);
  Clear(emu::APPWORK);
  Clear(emu::ROOTCALWORK);
  Clear(emu::NATDISPWORK);
  Clear(emu::NATDISPWORK2);
}

// Index 0 is mode 0x03. APPDATA_MAT has no case and is never cleared here.
void ClearAppData(uint8_t index) {
  // The index comes from MODE_Main; past mode 0x0D there is no data to clear.
  if (index >= AppDataClearByIndex.size()) return;
  switch (AppDataClearByIndex[index]) {
    case AppDataClear::Statistics:
      Clear(APPDATA_STAT);
      break;
    case AppDataClear::Vectors:
      Clear(APPDATA_VECT);
      break;
    case AppDataClear::Graph:
      Clear(APPDATA_GRAPH);
      LoadGraphDefaults();
      break;
    case AppDataClear::Distribution:
      // Only numbers 1, 6 and 8 get defaults, so the clear leaves the other six, and the word
      // after them, at zero.
      Clear(APPDATA_DISTR);
      LoadDistributionDefaults();
      break;
    case AppDataClear::Spreadsheet:
      Clear(APPDATA_SS);
      break;
    case AppDataClear::Nothing:
      break;
  }
}

// Any mode without a table leaves the work state as it is.
void LoadAppWork(uint8_t mode) {
  switch (mode) {
    case ModeStatistics:
      Run(StatisticsCopies);
      break;
    case ModeMatrix:
      Run(MatrixCopies);
      break;
    case ModeVector:
      Run(VectorCopies);
      break;
    case ModeGraph:
      Run(GraphCopies);
      break;
    case ModeDistribution:
      Run(DistributionCopies);
      break;
    case ModeSpreadsheet:
      Run(SpreadsheetCopies);
      break;
    case ModeTenVariables:
      Run(AlgorithmCopies);
      break;
    default:
      break;
  }
}

// The matrix data and the algorithm work are not kept: their applications keep no data
// across a change of mode.
void SaveAppWork(uint8_t mode) {
  switch (mode) {
    case ModeStatistics:
      RunBack(StatisticsCopies);
      break;
    case ModeVector:
      RunBack(VectorCopies);
      break;
    case ModeGraph:
      RunBack(GraphCopies);
      break;
    case ModeDistribution:
      RunBack(DistributionCopies);
      break;
    case ModeSpreadsheet:
      RunBack(SpreadsheetCopies);
      break;
    default:
      break;
  }
}

// Both halves are BcdBytes long, real first. In either case the imaginary half is set to 0 before
// the real half is copied, so no earlier imaginary part survives.
void StoreResultData(const uint8_t* number) {
  uint8_t* const real = emu::KEKKADATA.Data();
  uint8_t* const imaginary = real + BcdBytes;
  emu::CallBcdSetSmallInt(0, imaginary);
  BcdNumber empty{};
  if (number == nullptr) {
    emu::CallBcdSetKind(13, empty.data());
    number = empty.data();
  }
  emu::CallBcdCopy(real, number);
}

// The table mode's range: start 0, end 5, step 1.
void LoadDefaultResults() {
  Put(TableStart, BcdLiteral("0"));
  Put(TableEnd, BcdLiteral("5"));
  Put(TableStep, BcdLiteral("1"));
}

// DistrNumber(i) lies at APPDATA_DISTR + BcdBytes * i, so index 8 is the last of the nine, the one
// whose exponent word is shared. The others keep their contents, which are zero after
// ClearAppData.
void LoadDistributionDefaults() {
  constexpr BcdNumber one = BcdLiteral("1");
  for (uint16_t index : {1, 6, 8}) Put(DistrNumber(index), one);
}

// The settings words are zero when this runs (the record has just been cleared), so only
// their low bytes are written.
void LoadGraphDefaults() {
  // The preset's targets are the record's seven numbers in APPDATA_GRAPH; the null ydot gives it
  // no eighth target.
  auto number = [](GraphRecordNumber which) { return GraphRecordNumberArea(which).Data(); };
  SetViewWindowPreset(ViewWindowInitial, ViewWindowTargets{
                                             .xmin = number(GraphRecordNumber::Xmin),
                                             .xmax = number(GraphRecordNumber::Xmax),
                                             .xscale = number(GraphRecordNumber::Xscale),
                                             .xdot = number(GraphRecordNumber::Xdot),
                                             .ymin = number(GraphRecordNumber::Ymin),
                                             .ymax = number(GraphRecordNumber::Ymax),
                                             .yscale = number(GraphRecordNumber::Yscale),
                                             .ydot = nullptr,
                                         });
  // Five words get 1 and the zoom factor gets 2; the other seven of the thirteen words stay zero.
  for (const emu::RamU16& word : {GraphRecordLineStyleGx, GraphRecordAxes, GraphRecordLabels,
                                  GraphRecordDefinitionShown, GraphRecordIneqCalc})
    emu::RamU8{word.Address()} = 1;
  emu::RamU8{GraphRecordZoomFactor.Address()} = 2;
}

}  // namespace fw
