// The dice and coin runs of the Reri Zaz: drawing the attempts into dice_table and counting
// their outcomes into the outcome records.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr uint8_t DiceRunScreen = 4;
inline constexpr uint8_t CoinRunScreen = 13;

// Outcome kinds of the dice: die 1, sum of two, difference of two, sum of three.
inline constexpr uint8_t DiceKindOne = 1;
inline constexpr uint8_t DiceKindSum = 4;
inline constexpr uint8_t DiceKindDifference = 5;
inline constexpr uint8_t DiceKindSumOfThree = 6;

// Screen DiceRunScreen draws dice (1-6), CoinRunScreen coins (0-1). 0, or 1 when the break
// key stopped the run (the attempts drawn so far stay).
uint8_t SimulateDiceCoin(uint8_t screen);
void CountDiceOutcomes(uint8_t kind);
void CountCoinOutcomes();

// The attempt count as dice_table can hold it (1-250), and the dice or coins per attempt
// (1-3), whatever the RAM holds.
unsigned HeldAttemptCount();
unsigned HeldDiceCoinCount();

}  // namespace fw
