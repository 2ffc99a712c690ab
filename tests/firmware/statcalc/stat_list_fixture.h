// Statistics data written straight into the list, and the entries called on it as the
// evaluator calls them (destination in ER0, R4-R15 and SP checked on the way out).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"

namespace dorvelle::test {

// A row's numbers as text: x [, y] [, frequency].
using StatRow = std::vector<std::string>;

class StatListTest : public BcdTest {
 protected:
  // Fresh data: list, row count, type, frequency setting; every cache flag cleared.
  void SetData(uint8_t mode_sub, bool frequencies, const std::vector<StatRow>& rows) {
    fw::MODE_Main = fw::ModeStatistics;
    fw::MODE_sub = mode_sub;
    fw::IsFrequency = frequencies ? 1 : 0;
    fw::xListLine = static_cast<uint8_t>(rows.size());
    unsigned cell = 0;
    for (const StatRow& row : rows)
      for (const std::string& value : row)
        PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell++), Num(value));
    DataChanged();
  }
  static void DataChanged() {
    fw::STAT_FLAG_X = 0;
    fw::STAT_FLAG_Y = 0;
    fw::IsStatBIOSok = 0;
  }
  // Runs an entry with ER0 at a scratch number; R0 into `kind`.
  fw::BcdNumber Run(void (*entry)(), uint8_t* kind = nullptr) {
    PutNumber(NumberAddressA, Num("7"));
    const uint8_t status = CallEntry(entry, NumberAddressA);
    if (kind != nullptr) *kind = status;
    return NumberAt(NumberAddressA);
  }
};

}  // namespace dorvelle::test
