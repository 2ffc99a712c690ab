// The names under which errors are reported to the host.
#include <algorithm>

#include "firmware/system/screens/error_screen.h"
#include "runtime/host_report.h"

namespace fw {

// The names are the firmware's own, odd spellings included: host scripts compare them.
const std::array<ErrorNameRecord, 48> ErrorNameTable = {{
    {1, 0, "ACBREAK"},
    {2, 1, "Syntax"},
    {3, 1, "Ma"},
    {4, 1, "Memory"},
    {5, 1, "Go"},
    {6, 1, "Nesting"},
    {7, 1, "Stack"},
    {8, 1, "Argument"},
    {9, 1, "Dimension"},
    {10, 1, "Com"},
    {11, 1, "Transmit"},
    {12, 1, "Receive"},
    {13, 0, "Memory Full"},
    {14, 0, "Undefined"},
    {15, 1, "Overflow"},
    {16, 1, "Domain"},
    {17, 1, "Non-Real"},
    {18, 0, "No Solution"},
    {19, 0, "Mismatch"},
    {20, 0, "No Variable"},
    {21, 0, "Not Found"},
    {22, 1, "Application"},
    {23, 1, "System"},
    {24, 0, "Already Exists"},
    {25, 0, "Complex Number In List"},
    {26, 0, "Complex Number In List"},
    {27, 0, "Can*t Solve!"},
    {28, 1, "Range"},
    {29, 1, "Iteration"},
    {30, 1, "Condition"},
    {31, 0, ""},
    {32, 0, ""},
    {33, 1, "Range"},
    {34, 1, "Circular"},
    {35, 0, "No Real Roots"},
    {36, 1, "Version"},
    {37, 1, "SD Card"},
    {38, 0, "SD Card is protected"},
    {39, 0, "invarid Card"},
    {40, 0, "No Card"},
    {41, 0, ""},
    {42, 0, ""},
    {43, 0, ""},
    {44, 0, ""},
    {45, 0, ""},
    {46, 0, ""},
    {47, 0, "Time out"},
    {48, 0, "Cant Simplify"},
}};

// Error numbers 1-3 and 7-9 keep their numbers and nine others are renumbered; every other number,
// 0 and 13 included, is reported under code 23.
uint32_t ErrorRecordCode(uint8_t error) {
  switch (error) {
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
      return error;
    case 4:
      return 28;
    case 5:
      return 48;
    case 6:
      return 34;
    case 10:
      return 27;
    case 11:
      return 47;
    case 12:
      return 20;
    case 14:
      return 4;
    case 15:
      return 14;
    case 48:
      return 6;
    default:
      return 23;  // the system error
  }
}

void ReportErrorText(uint8_t error) {
  const uint32_t code = ErrorRecordCode(error);
  // A linear search by code; every code the switch answers lies in 1 to 48, all present in the
  // table, so the fallback name is not reached with it.
  const auto record = std::find_if(ErrorNameTable.begin(), ErrorNameTable.end(),
                                   [code](const ErrorNameRecord& r) { return r.code == code; });
  std::string_view name = "??? ERROR";
  std::string_view suffix;
  if (record != ErrorNameTable.end()) {
    name = record->name;
    // A suffix of 1 appends "ERROR" with no space: error 2 gives "SyntaxERROR". Names with suffix
    // 0 are sent as they are.
    if (record->suffix == 1) suffix = "ERROR";
  }
  // ShowError sends this once for each key it reads, not only when the screen first appears.
  emu::SetHostReportText(std::string(name) + std::string(suffix));
}

}  // namespace fw
