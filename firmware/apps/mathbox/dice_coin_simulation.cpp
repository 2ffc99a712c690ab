/*
 * Runs the dice or coin draws and turns them into outcome records. SimulateDiceCoin fills
 * dice_table with one byte per die or coin per attempt and leaves unused or undrawn places at
 * 0xFF. CountDiceOutcomes or CountCoinOutcomes then clears the record area and counts each
 * complete attempt into the record of its outcome. Finally each used record's count is divided by
 * the stored attempt number to give a BCD share. The counters read the draws that the last
 * simulation left in dice_table.
 */
#include "firmware/apps/mathbox/dice_coin_simulation.h"

#include <algorithm>
#include <cstring>

#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_number.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr unsigned kMaxAttempts = 250;
constexpr unsigned kMaxDice = 3;
constexpr unsigned kRowBytes = 3;
constexpr uint8_t kNotDrawn = 0xFF;
constexpr unsigned kDiceRecords = 16;
constexpr unsigned kCoinRecords = 4;

uint8_t Drawn(unsigned attempt, unsigned column) {
  return dice_table[attempt * kRowBytes + column];
}

// Each record is OutcomeRecordBytes long, holding a 16-bit count, low byte first, and a BCD share.
uint8_t* Record(const emu::RamArea& records, unsigned index) {
  return records.Data() + index * OutcomeRecordBytes;
}

void ClearRecords(const emu::RamArea& records, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    uint8_t* record = Record(records, i);
    record[OutcomeCountOffset] = 0;
    record[OutcomeCountOffset + 1] = 0;
    emu::CallBcdSetSmallInt(0, record + OutcomeProbDataOffset);
  }
}

void AddOne(const emu::RamArea& records, unsigned index) {
  uint8_t* record = Record(records, index);
  // Adds one to the count; a low byte of 0xFF carries into the high byte.
  const unsigned count = (record[OutcomeCountOffset] | record[OutcomeCountOffset + 1] << 8) + 1u;
  record[OutcomeCountOffset] = static_cast<uint8_t>(count);
  record[OutcomeCountOffset + 1] = static_cast<uint8_t>(count >> 8);
}

// ProbData := Count / attempts for the records 0 to used - 1.
void SetShares(const emu::RamArea& records, unsigned used) {
  for (unsigned i = 0; i < used; ++i) {
    uint8_t* record = Record(records, i);
    uint8_t* share = record + OutcomeProbDataOffset;
    // Only the low count byte is converted; the counts come from at most 250 attempts.
    emu::CallBcdFromByte(record[OutcomeCountOffset], share);
    emu::CallBcdDiv(share, dicecoin_attempts.Data());
  }
}

// The record of an attempt's outcome, or none when a value read is not a die's.
int DiceRecord(uint8_t kind, unsigned attempt) {
  // A value outside 1 to 6, such as the 0xFF left by an interrupted run, keeps the attempt from
  // being counted. Dice the kind does not use are taken as 1 so they pass the check.
  const auto die = [&](unsigned column) -> int {
    const uint8_t v = Drawn(attempt, column);
    return v >= 1 && v <= 6 ? v : -1;
  };
  const int a = die(0);
  const int b = kind == DiceKindOne ? 1 : die(1);
  const int c = kind == DiceKindSumOfThree ? die(2) : 1;
  if (a < 0 || b < 0 || c < 0) return -1;
  // Records start at the smallest outcome: dice showing 4 and 2 give sum record 4 and difference
  // record 2, and three sixes give record 15, the last of 16.
  switch (kind) {
    case DiceKindOne:
      return a - 1;
    case DiceKindSum:
      return a + b - 2;
    case DiceKindDifference:
      return a > b ? a - b : b - a;
    case DiceKindSumOfThree:
      return a + b + c - 3;
    default:
      return -1;
  }
}

unsigned DiceRecordsUsed(uint8_t kind) {
  switch (kind) {
    case DiceKindOne:
    case DiceKindDifference:
      return 6;
    case DiceKindSum:
      return 11;
    case DiceKindSumOfThree:
      return 16;
    default:
      return 0;
  }
}

}  // namespace

unsigned HeldAttemptCount() {
  // The attempt number read from BCD is held to 1 to 250.
  return std::clamp<unsigned>(emu::CallBcdToByte(dicecoin_attempts.Data()), 1, kMaxAttempts);
}

unsigned HeldDiceCoinCount() {
  return std::clamp<unsigned>(dicecoin_num, 1, kMaxDice);
}

uint8_t SimulateDiceCoin(uint8_t screen) {
  const unsigned n = HeldDiceCoinCount();
  const unsigned attempts = HeldAttemptCount();
  const bool dice = screen == DiceRunScreen;
  const uint8_t lower_value = dice ? 1 : 0;
  const uint8_t upper_value = dice ? 6 : 1;
  BcdNumber upper{};
  emu::CallBcdSetSmallInt(upper_value, upper.data());
  // Every place starts as kNotDrawn, so columns beyond the dice or coin count and attempts cut off
  // by the break key never hold a drawn value.
  std::fill_n(dice_table.Data(), dice_table.Size(), kNotDrawn);
  const uint8_t same_result = dicecoin_results;
  // With dicecoin_results from 1 to 3, RAN is loaded with that number before any draw; other
  // values leave RAN as it is.
  if (same_result >= 1 && same_result <= 3) {
    BcdNumber start{};
    emu::CallBcdSetSmallInt(same_result, start.data());
    emu::CallBcdCopy(emu::RAN.Data(), start.data());
  }
  for (unsigned i = 0; i < attempts; ++i) {
    for (unsigned j = 0; j < n; ++j) {
      // The break key is polled before each draw; returning 1 leaves the draws made so far in the
      // table.
      if (emu::CheckBreakKey() != 0) return 1;
      // The draw lands in the lower bound's place.
      BcdNumber value{};
      emu::CallBcdSetSmallInt(lower_value, value.data());
      emu::CallBcdRandomInt(value.data(), upper.data());
      // Dice draw 1 to 6 and coins 0 to 1; the byte goes to column j of attempt i.
      dice_table[i * kRowBytes + j] = emu::CallBcdToByte(value.data());
    }
  }
  return 0;
}

void CountDiceOutcomes(uint8_t kind) {
  ClearRecords(DiceProbData, kDiceRecords);
  const unsigned used = DiceRecordsUsed(kind);
  // An unknown kind leaves all 16 records cleared and sets no shares.
  if (used == 0) return;
  const unsigned attempts = HeldAttemptCount();
  for (unsigned i = 0; i < attempts; ++i) {
    const int record = DiceRecord(kind, i);
    if (record >= 0) AddOne(DiceProbData, static_cast<unsigned>(record));
  }
  SetShares(DiceProbData, used);
}

void CountCoinOutcomes() {
  ClearRecords(CoinProbData, kCoinRecords);
  const unsigned n = HeldDiceCoinCount();
  const unsigned attempts = HeldAttemptCount();
  for (unsigned i = 0; i < attempts; ++i) {
    unsigned ones = 0;
    bool drawn = true;
    for (unsigned j = 0; j < n; ++j) {
      const uint8_t v = Drawn(i, j);
      // An attempt counts only if every coin holds 0 or 1, and its record is the number of ones, 0
      // to n.
      drawn = drawn && v <= 1;
      ones += v;
    }
    if (drawn) AddOne(CoinProbData, ones);
  }
  // n coins use records 0 to n.
  SetShares(CoinProbData, n + 1);
}

}  // namespace fw
