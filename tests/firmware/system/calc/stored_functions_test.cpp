// The stored functions f(x) and g(x): their refusals before evaluation, circular
// definitions, what an evaluation leaves as it found it, and the search for token 0x68.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "runtime/ram_areas.h"
#include "tests/support/answering_host.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::AnsweringHost;
using dorvelle::test::MachineTest;

void SetFunction(const emu::RamArea& function, const std::vector<uint8_t>& tokens) {
  std::memset(function.Data(), 0, function.Size());
  std::copy(tokens.begin(), tokens.end(), function.Data());
}

// An argument that no evaluation gives back unchanged: 3 (a 14-byte number) and a marked
// second part.
std::array<uint8_t, 28> Argument() {
  std::array<uint8_t, 28> record{};
  record[0] = 0x10;
  record[1] = 0x03;
  record[14] = 0x55;
  return record;
}

// A host answers the waits of the derivative's busy symbol and break polls.
class StoredFunctionsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    host_.emplace();
  }
  void TearDown() override { host_.reset(); }

 private:
  std::optional<AnsweringHost> host_;
};

TEST_F(StoredFunctionsTest, AnEmptyFunctionIsUndefined) {
  auto record = Argument();
  EXPECT_EQ(fw::PrepareFunctionText(record.data(), 1), fw::UndefinedError);
  SetFunction(emu::TBL_FX_KEEP, {0x31});
  EXPECT_EQ(fw::PrepareFunctionText(record.data(), 2), fw::UndefinedError) << "g(x) is still empty";
  EXPECT_EQ(record, Argument());
}

TEST_F(StoredFunctionsTest, CircularDefinitionsAnswerSix) {
  struct Case {
    std::vector<uint8_t> f, g;
    uint8_t which;
    bool circular;
  };
  const Case cases[] = {
      {{0x95, 0xA6, 0x31}, {}, 1, true},       // f uses f
      {{0x96}, {0x95}, 1, true},               // f uses g, g uses f
      {{0x96}, {0x95}, 2, true},               //
      {{0x96}, {0x96, 0xA6, 0x31}, 2, true},   // g uses g
      {{0x31, 0xA6, 0x96}, {0x32}, 1, false},  // f uses g, g stands alone
      {{0x33}, {0x95, 0xA8, 0x95}, 2, false},  // g uses f twice
  };
  for (const Case& c : cases) {
    SetFunction(emu::TBL_FX_KEEP, c.f);
    SetFunction(emu::TBL_GX_KEEP, c.g);
    auto record = Argument();
    const uint8_t status = fw::PrepareFunctionText(record.data(), c.which);
    if (c.circular) {
      EXPECT_EQ(status, fw::CircularError) << int{c.which};
      EXPECT_EQ(record, Argument());
    } else {
      EXPECT_NE(status, fw::CircularError) << int{c.which};
      EXPECT_NE(record, Argument()) << "evaluated";
    }
  }
}

TEST_F(StoredFunctionsTest, TokensRefusedByStateAreSyntaxErrorsBeforeAnyEvaluation) {
  struct Case {
    std::vector<uint8_t> f;
    uint8_t mode, sub_mode, formula;
    bool refused;
  };
  const Case cases[] = {
      {{0x41, 0x32}, 0xC1, 0, 0, true},         // a variable glued to a digit
      {{0x45, 0x39}, 0xC1, 0, 0, true},         //
      {{0x32, 0x41}, 0xC1, 0, 0, false},        //
      {{0x46, 0x32}, 0xC1, 0, 0, false},        // past the variables the rule does not hold
      {{0xF9, 0x41, 0x32}, 0xC1, 0, 0, false},  // 0x41 as the second byte of a token
      {{0x50, 0x31, 0xD0}, 0xC4, 0, 0, true},   //
      {{0x50, 0x31, 0xD0}, 0x45, 8, 0, true},   //
      {{0x50, 0x31, 0xD0}, 0x45, 1, 0, false},  //
      {{0x53, 0x31, 0xD0}, 0xC1, 0, 1, true},   //
      {{0x51, 0x31, 0xD0}, 0xC4, 0, 0, true},   //
      {{0x52, 0x31, 0xD0}, 0x45, 8, 0, false},  //
      {{0x52, 0x31, 0xD0}, 0xC1, 0, 1, true},   //
      {{0x31, 0xAA, 0x32}, 0xC1, 0, 0, true},   //
      {{0xD7, 0x31}, 0xC4, 0, 0, true},         //
      {{0xD7, 0x31}, 0xC1, 0, 0, false},        //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.f[0]} << " mode " << int{c.mode});
    SetFunction(emu::TBL_FX_KEEP, c.f);
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub_mode;
    fw::Sikisyori1 = c.formula;
    auto record = Argument();
    const uint8_t status = fw::PrepareFunctionText(record.data(), 1);
    if (c.refused) {
      EXPECT_EQ(status, fw::SyntaxError);
      EXPECT_EQ(record, Argument());
    } else {
      EXPECT_NE(record, Argument());
    }
    EXPECT_EQ(fw::Sikisyori1, c.formula);
  }
}

TEST_F(StoredFunctionsTest, AnEvaluationGivesBackXTheStacksAndTheScanState) {
  SetFunction(emu::TBL_GX_KEEP, {0x58, 0xA6, 0x31});
  fw::MODE_Main = fw::ModeCalculation;
  std::memset(emu::OBCD_RE.Data() + 7 * 14, 0x21, 14);
  std::memset(emu::OBCD_IM.Data() + 7 * 14, 0x22, 14);
  std::memset(emu::FUNCSTACKTOP.Data(), 0x23, emu::FUNCSTACKTOP.Size());
  std::memset(emu::NUMSTACKTOP.Data(), 0x24, emu::NUMSTACKTOP.Size());
  fw::Sikisyori1 = 0;
  fw::Sikisyori2 = 5;
  fw::pExecuteTop = 0x9268;
  auto record = Argument();
  fw::PrepareFunctionText(record.data(), 2);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(emu::OBCD_RE[7 * 14 + i], 0x21);
    EXPECT_EQ(emu::OBCD_IM[7 * 14 + i], 0x22);
  }
  for (std::size_t i = 0; i < emu::FUNCSTACKTOP.Size(); ++i) EXPECT_EQ(emu::FUNCSTACKTOP[i], 0x23);
  for (std::size_t i = 0; i < emu::NUMSTACKTOP.Size(); ++i) EXPECT_EQ(emu::NUMSTACKTOP[i], 0x24);
  EXPECT_EQ(fw::Sikisyori2, 5);
  EXPECT_EQ(fw::pExecuteTop, 0x9268u);
}

TEST_F(StoredFunctionsTest, Token68IsFoundDirectlyOrThroughTheOtherFunction) {
  struct Case {
    std::vector<uint8_t> f, g;
    uint8_t in_f, in_g;
  };
  const Case cases[] = {
      {{0x31, 0x68}, {}, 1, 0},
      {{0xF0, 0x68}, {}, 0, 0},      // the second byte of a two-byte token
      {{0x96}, {0x68}, 1, 1},        // f reaches it through g
      {{0x68}, {0xA6, 0x95}, 1, 1},  // g reaches it through f
      {{0x96}, {0x95}, 0, 0},        // each refers to the other: the search ends
      {{0x95, 0x96}, {0x96, 0x95}, 0, 0},
      {{0x95}, {0x68}, 0, 1},  // f refers only to itself
  };
  for (const Case& c : cases) {
    SetFunction(emu::TBL_FX_KEEP, c.f);
    SetFunction(emu::TBL_GX_KEEP, c.g);
    EXPECT_EQ(fw::FxHasToken68(), c.in_f);
    EXPECT_EQ(fw::GxHasToken68(), c.in_g);
  }
}

}  // namespace
