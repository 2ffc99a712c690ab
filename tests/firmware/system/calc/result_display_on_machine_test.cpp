// The result screen on the real firmware thread: a test main puts a result into KEKKADATA,
// shows it and waits for keys; the host then reads the report and the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/modes.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_harness.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// The case that the test copies into g_shown for the firmware main to show. It holds the Main
// mode, the real and imaginary parts, and the value written to IsSetup2D; 1 selects the stacked
// natural layout.
struct Shown {
  uint8_t mode;
  BcdNumber real;
  BcdNumber imaginary;
  uint8_t natural = 0;
};
Shown g_shown;  // read by the firmware thread only after Start()

// Runs as the firmware main. It sets the display setup globals, writes the case into the KEKKADATA
// result record and passes that record to ShowResult. It then copies VRAM to the LCD and builds
// the host report.
void ShowOneResultThenWait() {
  fw::IsWriteVRAM = 1;
  fw::GradationType = 3;
  fw::bWriteType = 0;
  fw::bFontSize = 14;
  fw::IsSetupDOT = 1;
  fw::IsSetupComplexDisp = 1;  // the rectangular form, as the factory setup has it
  fw::MODE_Main = g_shown.mode;
  fw::IsSetup2D = g_shown.natural;
  fw::SETUP_MultiLineFontSize = 14;
  // The record holds the real part from offset 0 and the imaginary part from offset BcdBytes, so
  // each case fills both halves.
  uint8_t* record = emu::KEKKADATA.Data();
  std::copy(g_shown.real.begin(), g_shown.real.end(), record);
  std::copy(g_shown.imaginary.begin(), g_shown.imaginary.end(), record + fw::BcdBytes);
  fw::ShowResult(std::span<const uint8_t, fw::ResultRecordBytes>(record, fw::ResultRecordBytes));
  fw::VramToLcd(0);
  emu::BuildHostReport();
  // The main never returns. Each pass posts a key-wait request and sleeps 4000 ticks, and this is
  // the point where WaitUntilIdle must find the thread.
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

TEST(ResultDisplayOnMachineTest, ResultsReachTheReportAndTheBottomRightOfTheScreen) {
  struct Case {
    const char* what;
    Shown shown;
    std::string report;
  };
  // Each hex escape is closed by ending the literal, as in "\x60" "2.5". A hex escape takes every
  // hex digit that follows it, so "\x602.5" would not compile to the intended bytes.
  const Case cases[] = {
      {"3", {fw::ModeCalculation, Num("3"), {}}, "3"},
      {"-2.5",
       {fw::ModeCalculation, Num("-2.5"), {}},
       "\x60"
       "2.5"},
      {"10^15", {fw::ModeCalculation, Num("1e15"), {}}, "1\x90\x91\x04\xA1\xA5"},
      {"7/3",
       {fw::ModeCalculation, Fraction("2 1/3"), {}},
       "7\x93"
       "3\xFB\x3F"},
      {"1+2i", {fw::ModeComplex, Num("1"), Num("2")}, "1+2\x82"},
      {"1-i", {fw::ModeComplex, Num("1"), Num("-1")}, "1\x60\x82"},
      {"2i", {fw::ModeComplex, Num("0"), Num("2")}, "2\x82"},
      {"7/3 natural",
       {fw::ModeCalculation, Fraction("2 1/3"), {}, 1},
       "\xC8\x1D\x1A"
       "7\x1B\x1A"
       "3\x1B\x1E\x97"},
  };
  for (const Case& c : cases) {
    // A new harness for each case, so no firmware state from the previous result carries over.
    MachineHarness machine;
    // Must be set before Start, because the firmware thread reads g_shown once it runs.
    g_shown = c.shown;
    machine.UseFirmwareMain(ShowOneResultThenWait);
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle()) << c.what;
    EXPECT_EQ(machine.ReportText(), c.report) << c.what;
    // Every case expects 0x22 as the first marker byte, whatever the result kind.
    EXPECT_EQ(machine.ReportMarker()[0], 0x22) << c.what;

    const emu::PixelBuffer pixels = machine.Pixels();
    // The starting values fail the right-edge check when nothing is lit, so a blank screen cannot
    // pass.
    int right = -1, top = 64;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 192; ++x)
        if ((pixels[y * emu::PixelStride + x] & 3) != 0) {
          right = std::max(right, x);
          top = std::min(top, y);
        }
    // The rightmost lit column must fall in 185..191, which means the result is right-aligned
    // against the 192-column edge.
    EXPECT_GE(right, 185) << c.what << "\n" << machine.ScreenArt();
    EXPECT_LE(right, 191) << c.what;
    const int band = c.shown.natural != 0 ? 30 : 50;  // a stacked fraction is taller
    EXPECT_GE(top, band) << c.what << "\n" << machine.ScreenArt();
  }
}

}  // namespace
