// A page drawn by the firmware, copied by VramToLcd and decoded by the host, on the
// headless machine with its real firmware and service threads.
#include <gtest/gtest.h>

#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/modes.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "tests/support/machine_harness.h"

namespace {

void WaitForKey() {
  *emu::MailboxRefs.Request = emu::RequestKeyWait;
  emu::WaitTicks(4000);
}

// The first page gets the four grey levels side by side on rows 1-2 and the indicator
// row; after a key the second page, with a line on its row 0, is shown instead.
void DrawBothPages() {
  fw::MODE_Main = fw::ModeCalculation;
  fw::SETUP_ANGLE = 5;  // indicator 5
  fw::IsWriteVRAM = 1;
  fw::bWriteType = 0;
  fw::ClearVram(fw::ClearBothPagesAndLcd);
  fw::FillRect(0, 1, 32, 2, 1);
  for (int level = 0; level < 4; ++level) {
    fw::GradationType = static_cast<uint8_t>(level);
    fw::FillRect(8 * level, 1, 8, 2, 1);
  }
  fw::GradationType = 3;
  fw::DrawStatusIndicators();
  fw::VramToLcd(0);
  WaitForKey();

  fw::IsWriteVRAM = 0;
  fw::DrawLineInGrey(0, 0, 9, 0, 2);
  fw::IsWriteVRAM = 1;
  fw::VramToLcd(1);
  for (;;) WaitForKey();
}

TEST(DisplayOnMachineTest, PagesReachThePixelBufferAsGreyLevels) {
  dorvelle::test::MachineHarness machine;
  machine.UseFirmwareMain(DrawBothPages);
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  const std::string levels = "        ........oooooooo########\n";
  EXPECT_EQ(machine.ScreenArt(0, 4), std::string(8 * 5 + 7, ' ').append("#\n").append(levels).append(levels).append("\n"));
  machine.Press("AC");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.ScreenArt(0, 2), "oooooooooo\n\n");
}

}  // namespace
