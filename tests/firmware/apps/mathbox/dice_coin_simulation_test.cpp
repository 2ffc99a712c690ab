// Dice and coin runs and their frequency tables against tests/oracle/dice_coin.txt (a
// Python model of the seeded generator and of the counting).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/apps/mathbox/dice_coin_simulation.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::Num;
using dorvelle::test::SameNumber;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

fw::BcdNumber NumberIn(const uint8_t* bytes) {
  fw::BcdNumber number;
  std::memcpy(number.data(), bytes, fw::BcdBytes);
  return number;
}

// The run polls the break key before every draw: it runs on the firmware thread of a
// machine whose host answers, then the machine idles at a key wait.
std::function<void()> Steps;
bool KeyFirst = false;

void WaitForKey() {
  *emu::MailboxRefs.Request = emu::RequestKeyWait;
  emu::WaitTicks(4000);
}

void RunStepsThenWait() {
  if (KeyFirst) WaitForKey();
  Steps();
  for (;;) WaitForKey();
}

struct Settings {
  bool dice;
  int count;
  int attempts;
  int seed;
};

Settings SettingsOf(const std::vector<std::string>& f) {
  return {f[1] == "dice", std::stoi(f[2]), std::stoi(f[3]), f[0] == "next" ? 0 : std::stoi(f[4])};
}

class DiceCoinSimulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyFirst = false;
    machine_.UseFirmwareMain(RunStepsThenWait);
  }
  void OnFirmware(std::function<void()> steps) {
    Steps = std::move(steps);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
    machine_.Stop();
  }
  uint8_t Simulate(const Settings& s) {
    uint8_t answer = 0xEE;
    OnFirmware([&] {
      fw::dicecoin_num = static_cast<uint8_t>(s.count);
      fw::dicecoin_results = static_cast<uint8_t>(s.seed);
      emu::CallBcdFromByte(static_cast<uint8_t>(s.attempts), fw::dicecoin_attempts.Data());
      answer = fw::SimulateDiceCoin(s.dice ? fw::DiceRunScreen : fw::CoinRunScreen);
    });
    return answer;
  }
  // The drawn values as the oracle writes them; every byte not drawn must read 0xFF.
  static void ExpectTable(const Settings& s, const std::string& values) {
    for (int i = 0; i < 250; ++i) {
      for (int j = 0; j < 3; ++j) {
        const bool drawn = i < s.attempts && j < s.count;
        const uint8_t expected = drawn ? static_cast<uint8_t>(values[i * s.count + j] - '0') : 0xFF;
        ASSERT_EQ(fw::dice_table[i * 3 + j], expected) << "attempt " << i + 1 << " column " << j;
      }
    }
  }

  dorvelle::test::MachineHarness machine_;
};

// Every seed, kind, count and attempt count of the model: the table, RAN left on the last
// draw, and each frequency table the result screens offer for that count.
TEST_F(DiceCoinSimulationTest, SeededRunsAndTheirTablesFollowTheModel) {
  const auto rows = dorvelle::test::ReadOracleTable("dice_coin.txt");
  ASSERT_EQ(rows.size(), 153u);
  Settings last{};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const auto& f = row.fields;
    if (f[0] == "run") {
      last = SettingsOf(f);
      ASSERT_EQ(Simulate(last), 0);
      ExpectTable(last, f[5]);
      EXPECT_TRUE(SameNumber(NumberIn(emu::RAN.Data()), Num(f[6])));
    } else if (f[0] == "next") {
      // Same-result choice off: the generator goes on from where the run before left it.
      Settings next = SettingsOf(f);
      ASSERT_EQ(Simulate(next), 0);
      ExpectTable(next, f[4]);
    } else {
      const int kind = std::stoi(f[5]);
      const auto counts = Split(f[6], ',');
      const auto shares = Split(f[7], ',');
      if (last.dice) {
        fw::CountDiceOutcomes(static_cast<uint8_t>(kind));
      } else {
        fw::CountCoinOutcomes();
      }
      const emu::RamArea& records = last.dice ? fw::DiceProbData : fw::CoinProbData;
      for (size_t r = 0; r < counts.size(); ++r) {
        const uint8_t* record = records.Data() + r * fw::OutcomeRecordBytes;
        EXPECT_EQ(record[0] | record[1] << 8, std::stoi(counts[r])) << "record " << r;
        EXPECT_TRUE(SameNumber(NumberIn(record + fw::OutcomeProbDataOffset), Num(shares[r])))
            << "record " << r;
      }
    }
  }
}

// A same-result choice restarts the generator for every run.
TEST_F(DiceCoinSimulationTest, ASameResultChoiceRepeatsTheRun) {
  const Settings s{true, 3, 250, 3};
  ASSERT_EQ(Simulate(s), 0);
  std::vector<uint8_t> first(fw::dice_table.Data(), fw::dice_table.Data() + 750);
  std::fill_n(emu::RAN.Data(), fw::BcdBytes, 0);
  ASSERT_EQ(Simulate(s), 0);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), fw::dice_table.Data()));
}

// Counting reads only what the run drew: a byte that is no die's or coin's value counts
// nowhere, and a kind the tables do not know leaves every record cleared.
TEST_F(DiceCoinSimulationTest, CountingSkipsValuesNoDieOrCoinShows) {
  std::fill_n(fw::dice_table.Data(), 750, 0xFF);
  const uint8_t rows[4][3] = {{6, 6, 6}, {1, 0xFF, 2}, {7, 1, 1}, {3, 4, 0}};
  std::memcpy(fw::dice_table.Data(), rows, sizeof rows);
  emu::CallBcdFromByte(4, fw::dicecoin_attempts.Data());
  fw::dicecoin_num = 3;
  struct Case {
    uint8_t kind;
    std::vector<int> counts;  // by record
  } cases[] = {
      {fw::DiceKindOne, {1, 0, 1, 0, 0, 1}},                    // 7 skipped
      {fw::DiceKindSum, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},     // 3+4, 6+6
      {fw::DiceKindDifference, {1, 1, 0, 0, 0, 0}},             // 6-6, 3-4
      {fw::DiceKindSumOfThree, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},  // 0 is no die
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    std::fill_n(fw::DiceProbData.Data(), fw::DiceProbData.Size(), 0x55);
    fw::CountDiceOutcomes(c.kind);
    for (size_t r = 0; r < 16; ++r) {
      const uint8_t* record = fw::DiceProbData.Data() + r * fw::OutcomeRecordBytes;
      const int expected = r < c.counts.size() ? c.counts[r] : 0;
      EXPECT_EQ(record[0] | record[1] << 8, expected) << "record " << r;
      const std::string share = r < c.counts.size() && expected != 0 ? "2.5e-1" : "0";
      EXPECT_TRUE(SameNumber(NumberIn(record + 2), Num(share))) << "record " << r;
    }
  }
  fw::CountDiceOutcomes(2);
  EXPECT_TRUE(std::all_of(fw::DiceProbData.Data(), fw::DiceProbData.Data() + 256,
                          [](uint8_t b) { return b == 0; }));
  // Coins: only rows of 0s and 1s count; three coins use records 0-3.
  const uint8_t coins[4][3] = {{1, 1, 1}, {0, 1, 0}, {1, 6, 0}, {0, 0, 0}};
  std::memcpy(fw::dice_table.Data(), coins, sizeof coins);
  fw::CountCoinOutcomes();
  const int expected_coins[4] = {1, 1, 0, 1};
  for (int r = 0; r < 4; ++r) {
    const uint8_t* record = fw::CoinProbData.Data() + r * fw::OutcomeRecordBytes;
    EXPECT_EQ(record[0] | record[1] << 8, expected_coins[r]) << "record " << r;
  }
}

// Attempt and dice counts beyond what dice_table holds are held to it.
TEST_F(DiceCoinSimulationTest, CountsAreHeldToTheTable) {
  struct Case {
    uint8_t attempts;
    uint8_t dice;
    unsigned held_attempts;
    unsigned held_dice;
  } cases[] = {{255, 9, 250, 3}, {0, 0, 1, 1}, {17, 2, 17, 2}};
  for (const auto& c : cases) {
    if (c.attempts == 0) {
      emu::CallBcdSetSmallInt(0, fw::dicecoin_attempts.Data());
    } else {
      emu::CallBcdFromByte(c.attempts, fw::dicecoin_attempts.Data());
    }
    fw::dicecoin_num = c.dice;
    EXPECT_EQ(fw::HeldAttemptCount(), c.held_attempts);
    EXPECT_EQ(fw::HeldDiceCoinCount(), c.held_dice);
  }
}

// AC waiting behind the key that starts a run stops it before the first draw.
TEST_F(DiceCoinSimulationTest, TheBreakKeyStopsTheRunBeforeItsFirstDraw) {
  KeyFirst = true;
  uint8_t answer = 0xEE;
  Steps = [&] {
    fw::dicecoin_num = 2;
    fw::dicecoin_results = 1;
    emu::CallBcdFromByte(5, fw::dicecoin_attempts.Data());
    answer = fw::SimulateDiceCoin(fw::DiceRunScreen);
  };
  machine_.Start();
  ASSERT_TRUE(machine_.WaitUntilIdle());
  machine_.PressWithKeyBehind("OK", "AC");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  machine_.Stop();
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(fw::LastKey, 0x1004);
  EXPECT_TRUE(std::all_of(fw::dice_table.Data(), fw::dice_table.Data() + 750,
                          [](uint8_t b) { return b == 0xFF; }));
}

}  // namespace
