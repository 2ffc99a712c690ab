// A reset machine set to draw as most screens do: into the display pages, in black
// (grey level 3), with plain writes.
#pragma once

#include "firmware/system/admin_mcs.h"
#include "tests/support/machine_fixture.h"

namespace dorvelle::test {

class PageDrawingTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    fw::IsWriteVRAM = 1;
    fw::GradationType = 3;
    fw::bWriteType = 0;
  }
};

}  // namespace dorvelle::test
