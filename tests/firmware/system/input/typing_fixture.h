// The calculation screen without the firmware thread: the input screen entered as the
// calculation mode enters it, then one key step per key code, as the mode loop runs them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "tests/support/natural_line_fixture.h"

namespace dorvelle::test {

class TypingTest : public NaturalLineTest {
 protected:
  void SetUp() override {
    NaturalLineTest::SetUp();
    fw::ResetAllSettings();
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateDisp = fw::DispCalculation;
    fw::EnterInputScreen(1);
  }

  // Linear input: the setting of the calculation mode's linear display.
  void UseLinearInput() {
    fw::IsSetup2D = 0;
    fw::EnterInputScreen(1);
  }

  static void Type(std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) {
      fw::NowKeyCode = code;
      fw::ProcessCalcKey(0);
    }
  }
};

}  // namespace dorvelle::test
