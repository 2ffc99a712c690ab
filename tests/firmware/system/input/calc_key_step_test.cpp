// The calculation screen's key step: which keys redraw only, which keep the last insertion
// for DEL, and the history arrow.
#include <gtest/gtest.h>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "tests/firmware/system/input/typing_fixture.h"

namespace {

using dorvelle::test::InputLineBytes;
using dorvelle::test::TokenBytes;
using dorvelle::test::TypingTest;

// With NowKeyCode 0x32, ProcessCalcKey(1) returns 1 and inserts nothing. Typing 0xFC42 also leaves
// the line and LastCode alone. ProcessCalcKey(0) with 0xFC38 clears LastCode.
TEST_F(TypingTest, RedrawKeysActOnNothing) {
  Type({0x31});
  fw::LastCode = 0x31;
  fw::natCountMax = 7;
  fw::NowKeyCode = 0x32;
  EXPECT_EQ(fw::ProcessCalcKey(1), 1);
  EXPECT_EQ(InputLineBytes(), TokenBytes{0x31}) << "a refresh inserts nothing";
  Type({0xFC42});
  EXPECT_EQ(InputLineBytes(), TokenBytes{0x31});
  EXPECT_EQ(fw::LastCode, 0x31);
  fw::LastCode = 0x31;
  fw::NowKeyCode = 0xFC38;
  fw::natCountMax = 7;
  fw::ProcessCalcKey(0);
  EXPECT_EQ(fw::LastCode, 0);
}

// With only InputStatementsBit set, the eleven keys of the first list keep LastCode at 0x55. The
// five keys of the second list reset it to 0 even though their handlers do nothing.
TEST_F(TypingTest, CursorKeysDelAndUndoKeepTheLastInsertion) {
  const uint16_t kept[] = {0xFC1C, 0xFC1D, 0xFC1E, 0xFC1F, 0xFC20, 0xFC21,
                           0xFC22, 0xFC23, 0xFC3E, 0xFC3F, 0xFC46};
  for (uint16_t key : kept) {
    fw::LastCode = 0x55;
    fw::StateInput = fw::InputStatementsBit;  // frozen input: the handlers do nothing and the code stays
    Type({key});
    EXPECT_EQ(fw::LastCode, 0x55) << std::hex << key;
  }
  for (uint16_t key : {0xFC24, 0xFC25, 0xFC32, 0xFC4A, 0xFC60}) {
    fw::LastCode = 0x55;
    fw::StateInput = fw::InputStatementsBit;
    Type({key});
    EXPECT_EQ(fw::LastCode, 0) << std::hex << key;
  }
}

// Typing clears YajirushiSymbol, while with InputBrowsingBit set, key 0xFC24 leaves it at 1.
TEST_F(TypingTest, TheArrowSymbolIsClearedWhileTyping) {
  fw::YajirushiSymbol = 1;
  Type({0x31});
  EXPECT_EQ(fw::YajirushiSymbol, 0) << "no history to point at";
  fw::YajirushiSymbol = 1;
  fw::StateInput = fw::InputTyping | fw::InputBrowsingBit;
  Type({0xFC24});
  EXPECT_EQ(fw::YajirushiSymbol, 1) << "kept while browsing";
}

}  // namespace
