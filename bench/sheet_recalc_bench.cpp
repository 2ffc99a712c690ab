// How long a forced recalculation of the spreadsheet takes on the firmware thread, with the
// break polls answered by the real service thread: (a) a store of at least 2350 bytes with
// values, formulas of relative references and the four range functions over 90 cells
// each; (b) two reversed chains of 45 cells (A1 = A2 + 1 ... A45, B likewise), which the
// stack guard splits over several passes.
//
// Prints one line a sheet:
//   <sheet> ms <median of 5 runs> formulas <formula cells> bytes <SheetUsedBytes> status <answer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "firmware/apps/sheet/sheet_recalc.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/emu_memory.h"
#include "runtime/emulator_control.h"
#include "runtime/firmware_thread.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/machine_link.h"

namespace {

using Tokens = std::vector<uint8_t>;

std::atomic<bool> Done{false};

struct Result {
  double ms = 0;
  unsigned formulas = 0;
  unsigned bytes = 0;
  unsigned status = 0;
};
Result Results[2];

Tokens Name(int row, int column) {
  Tokens name = {static_cast<uint8_t>(0x40 + column)};
  if (row >= 10) name.push_back(static_cast<uint8_t>(0x30 + row / 10));
  name.push_back(static_cast<uint8_t>(0x30 + row % 10));
  return name;
}

void Value(int row, int column, int n) {
  fw::BcdNumber number{};
  number[0] = static_cast<uint8_t>(n / 10 % 10);  // n from 10 to 99: d.d x 10^1
  number[1] = static_cast<uint8_t>((n % 10) << 4);
  number[12] = 0x01;
  number[13] = 0x01;
  fw::StoreCellValue(static_cast<uint8_t>(row), static_cast<uint8_t>(column), number.data());
}

unsigned Formulas = 0;
void Formula(int row, int column, Tokens body) {
  body.insert(body.begin(), 0xA5);
  body.push_back(0);
  const fw::BcdNumber zero{};
  fw::StoreCellValue(static_cast<uint8_t>(row), static_cast<uint8_t>(column), zero.data());
  fw::StoreCellFormula(static_cast<uint8_t>(row), static_cast<uint8_t>(column), body.data());
  ++Formulas;
}

void EmptySheet() {
  std::fill_n(&emu::EmuRam[fw::SheetData - emu::RamStart], fw::SheetDataBytes, 0);
  std::fill_n(&emu::EmuRam[fw::SheetCellTable - emu::RamStart], fw::SheetCellTableBytes + fw::SheetMcsBytes, 0);
  fw::SheetStoreState = 1;
  Formulas = 0;
}

void BigSheet() {
  EmptySheet();
  for (int row = 1; row <= 45; ++row) Value(row, 1, 10 + row);
  for (int row = 1; row <= 45; ++row) {
    Tokens body = Name(row, 1);
    body.insert(body.end(), {0xA8, 0x32});  // x2
    if (row > 1) {
      body.push_back(0xA6);
      const Tokens above = Name(row - 1, 2);
      body.insert(body.end(), above.begin(), above.end());
    }
    Formula(row, 2, body);
  }
  for (int i = 0; i < 4; ++i) {
    Tokens body = {static_cast<uint8_t>(0x58 + i)};  // Min( Max( Mean( Sum(
    const Tokens first = Name(1, 1);
    const Tokens last = Name(45, 2);
    body.insert(body.end(), first.begin(), first.end());
    body.push_back(0x23);
    body.insert(body.end(), last.begin(), last.end());
    body.push_back(0xD0);
    Formula(1 + i, 3, body);
  }
  for (int column = 4, row = 1; fw::SheetUsedBytes + 14U <= fw::SheetDataBytes && fw::SheetUsedBytes < 2366; ++row) {
    if (row > 45) {
      row = 1;
      ++column;
    }
    Value(row, column, 10 + row);
  }
}

void Chains() {
  EmptySheet();
  for (int column = 1; column <= 2; ++column)
    for (int row = 1; row < 45; ++row) {
      Tokens body = Name(row + 1, column);
      body.insert(body.end(), {0xA6, 0x31});
      Formula(row, column, body);
    }
  Formula(45, 1, {0x31});
  Formula(45, 2, Name(1, 1));
}

void Job() {
  fw::MODE_Main = fw::ModeSpreadsheet;
  fw::IsSetupSS_AutoCalc = 1;
  void (*const sheets[2])() = {BigSheet, Chains};
  for (int s = 0; s < 2; ++s) {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
      sheets[s]();
      const auto start = std::chrono::steady_clock::now();
      Results[s].status = fw::RecalculateSheet(1);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    Results[s].ms = times[2];
    Results[s].formulas = Formulas;
    Results[s].bytes = fw::SheetUsedBytes;
  }
  Done = true;
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

}  // namespace

int main() {
  emu::MachineLink control;
  control.Attach(nullptr);
  emu::SetFirmwareMainRoutine(Job);
  control.RestartEmulator();
  while (!Done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  emu::StopEmulator();
  const char* names[2] = {"store", "chains"};
  for (int s = 0; s < 2; ++s)
    std::printf("%s ms %.2f formulas %u bytes %u status %u\n", names[s], Results[s].ms, Results[s].formulas,
                Results[s].bytes, Results[s].status);
  return 0;
}
