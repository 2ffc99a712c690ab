#include "firmware/system/calc/app_data.h"

#include <array>
#include <cstring>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data_areas.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

void Clear(const emu::RamArea& area) {
  std::memset(area.Data(), 0, area.Size());
}

void CopyRam(uint16_t destination, uint16_t source, uint16_t bytes) {
  std::memmove(&emu::EmuRam[destination - emu::RamStart], &emu::EmuRam[source - emu::RamStart], bytes);
}

void Put(const emu::RamArea& area, const BcdNumber& number) {
  std::memcpy(area.Data(), number.data(), BcdBytes);
}

// What ClearAppData does for modes 0x03 to 0x0D. The matrix data (mode 0x06) is kept.
enum class AppDataClear : uint8_t { Statistics, Vectors, Graph, Distribution, Spreadsheet, Nothing };
constexpr std::array<AppDataClear, 11> AppDataClearByIndex{
    AppDataClear::Statistics, AppDataClear::Nothing,      AppDataClear::Nothing,     AppDataClear::Nothing,
    AppDataClear::Vectors,    AppDataClear::Nothing,      AppDataClear::Graph,       AppDataClear::Nothing,
    AppDataClear::Nothing,    AppDataClear::Distribution, AppDataClear::Spreadsheet,
};

// One copy from a part of APPDATA into the work state.
struct WorkCopy {
  uint16_t source;
  uint16_t destination;
  uint16_t bytes;
};

constexpr uint16_t AppWork = emu::APPWORK.Address();
constexpr uint16_t MatrixSlotBytes = 224;
constexpr uint16_t VectorBytes = 3 * BcdBytes;

constexpr std::array StatisticsCopies{
    WorkCopy{0x9932, AppWork, 2240},           // the list, 160 numbers
    WorkCopy{0xA1F2, MODE_sub.Address(), 1},   // two-variable or one-variable
    WorkCopy{0xA1F4, xListLine.Address(), 1},  // rows in use
};
constexpr std::array MatrixCopies{
    WorkCopy{0xA1F6, AppWork, 4 * MatrixSlotBytes},  // MatA-MatD
    WorkCopy{0xA576, ModeWorkState.Address(), 8},    // their {rows, columns}
};
// The vectors are kept packed but worked on in the matrix slots.
constexpr std::array VectorCopies{
    WorkCopy{0xA57E, AppWork + 0 * MatrixSlotBytes, VectorBytes},
    WorkCopy{0xA5A8, AppWork + 1 * MatrixSlotBytes, VectorBytes},
    WorkCopy{0xA5D2, AppWork + 2 * MatrixSlotBytes, VectorBytes},
    WorkCopy{0xA5FC, AppWork + 3 * MatrixSlotBytes, VectorBytes},
    WorkCopy{0xA626, ModeWorkState.Address(), 8},  // the dimensions
};
constexpr std::array GraphCopies{
    WorkCopy{0xB552, graph_xmin.Address(), BcdBytes},    WorkCopy{0xB560, graph_xmax.Address(), BcdBytes},
    WorkCopy{0xB56E, graph_scale_x.Address(), BcdBytes}, WorkCopy{0xB57C, graph_dotx.Address(), BcdBytes},
    WorkCopy{0xB58A, graph_ymin.Address(), BcdBytes},    WorkCopy{0xB598, graph_ymax.Address(), BcdBytes},
    WorkCopy{0xB5A6, graph_scale_y.Address(), BcdBytes}, WorkCopy{0xB5B4, graph_show_fx.Address(), 2},
    WorkCopy{0xB5B6, graph_show_gx.Address(), 2},        WorkCopy{0xB5B8, graph_fx_ineq.Address(), 2},
    WorkCopy{0xB5BA, graph_gx_ineq.Address(), 2},        WorkCopy{0xB5BC, graph_line_type_fx.Address(), 2},
    WorkCopy{0xB5BE, graph_line_type_gx.Address(), 2},   WorkCopy{0xB5C0, graph_grid_on.Address(), 2},
    WorkCopy{0xB5C2, graph_axis_on.Address(), 2},        WorkCopy{0xB5C4, graph_label_on.Address(), 2},
    WorkCopy{0xB5C6, graph_derivative_on.Address(), 2},  WorkCopy{0xB5C8, graph_function_on.Address(), 2},
    WorkCopy{0xB5CA, graph_ineq_calc.Address(), 2},      WorkCopy{0xB5CC, graph_zoom_factor.Address(), 2},
};
constexpr std::array DistributionCopies{
    WorkCopy{0xA62E, 0xC184, 124},
    WorkCopy{0xA6AA, 0xC200, 2},
};
constexpr std::array SpreadsheetCopies{
    WorkCopy{0xA6AC, AppWork, 2380},                            // cell values
    WorkCopy{0xAFF8, 0xC3FC, 448},                              // cell table
    WorkCopy{0xB1B8, 0xC5BC, 2}, WorkCopy{0xB1BA, 0xC5BE, 20},  // MCS
};
constexpr std::array AlgorithmCopies{
    WorkCopy{0xB1CE, AppWork, 900},
};

template <std::size_t N>
void Run(const std::array<WorkCopy, N>& copies) {
  for (const WorkCopy& copy : copies) CopyRam(copy.destination, copy.source, copy.bytes);
}

template <std::size_t N>
void RunBack(const std::array<WorkCopy, N>& copies) {
  for (const WorkCopy& copy : copies) CopyRam(copy.source, copy.destination, copy.bytes);
}

}  // namespace

void ClearReplayBuffers() {
  YajirushiSymbol = 0;
  const uint8_t mode = MODE_Main;
  if (mode == ModeBaseN || mode == ModeCalculation || mode == ModeComplex) Clear(emu::MULTIREPBUFTOP);
  Clear(emu::CALCBUFTOP);
}

void ClearWorkAreas() {
  Clear(ModeWorkState);
  Clear(emu::APPWORK);
  Clear(emu::ROOTCALWORK);
  Clear(emu::NATDISPWORK);
  Clear(emu::NATDISPWORK2);
}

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
  Put(emu::RamArea{0xBF54, BcdBytes}, BcdLiteral("0"));
  Put(emu::RamArea{0xBF62, BcdBytes}, BcdLiteral("5"));
  Put(emu::RamArea{0xBF70, BcdBytes}, BcdLiteral("1"));
}

void LoadDistributionDefaults() {
  constexpr BcdNumber one = BcdLiteral("1");
  for (uint16_t index : {1, 6, 8}) Put(DistrNumber(index), one);
}

// The settings words are zero when this runs (the record has just been cleared), so only
// their low bytes are written.
void LoadGraphDefaults() {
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
  for (const emu::RamU16& word : {GraphRecordLineStyleGx, GraphRecordAxes, GraphRecordLabels,
                                  GraphRecordDefinitionShown, GraphRecordIneqCalc})
    emu::RamU8{word.Address()} = 1;
  emu::RamU8{GraphRecordZoomFactor.Address()} = 2;
}

}  // namespace fw
