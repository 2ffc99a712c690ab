// A page-drawing machine with a token string in the input buffer, for the natural display.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/token_line.h"
#include "runtime/ram_areas.h"
#include "tests/support/page_drawing_fixture.h"

namespace dorvelle::test {

using TokenBytes = std::vector<uint8_t>;

// Puts `bytes` and a terminator into INPUTBUFTOP and points pExecuteDisp at it.
inline void SetInputLine(const TokenBytes& bytes) {
  uint8_t* input = emu::INPUTBUFTOP.Data();
  std::fill_n(input, emu::INPUTBUFTOP.Size(), 0);
  std::copy(bytes.begin(), bytes.end(), input);
  fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
}

inline fw::TokenLine InputLine() {
  return fw::TokenLine(std::span<const uint8_t>(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size()),
                       emu::INPUTBUFTOP.Address());
}

// A line held by the test itself.
inline fw::TokenLine LineOf(const TokenBytes& bytes) {
  return fw::TokenLine(std::span<const uint8_t>(bytes));
}

// The input line's bytes up to its terminator.
inline TokenBytes InputLineBytes() {
  const uint8_t* input = emu::INPUTBUFTOP.Data();
  return TokenBytes(input, std::find(input, input + emu::INPUTBUFTOP.Size(), 0));
}

class NaturalLineTest : public PageDrawingTest {
 protected:
  void SetUp() override {
    PageDrawingTest::SetUp();
    fw::SETUP_MultiLineFontSize = 14;
    fw::bDispLocateY = 1;
  }
};

}  // namespace dorvelle::test
