// The Reri Zaz's steps: the set-up pages, the choices and runs of the dice and coins, and
// their result screens. Every step answers StepDone, StepBack or StepHome.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fw {

inline constexpr uint16_t StepDone = 1;
inline constexpr uint16_t StepBack = 2;
inline constexpr uint16_t StepHome = 0xFC24;

// now_page values.
inline constexpr uint8_t DicePage = 1;
inline constexpr uint8_t DiceCountList = 2;
inline constexpr uint8_t SameResultList = 3;
inline constexpr uint8_t AttemptScreen = 5;
inline constexpr uint8_t DiceResultList = 7;
inline constexpr uint8_t DiceDifferenceTable = 9;
inline constexpr uint8_t DiceFrequencyTable = 10;
inline constexpr uint8_t CoinPage = 11;
inline constexpr uint8_t CoinCountList = 12;
inline constexpr uint8_t CoinResultList = 15;
inline constexpr uint8_t CoinFrequencyTable = 16;

// A set-up page: its screen, the message of each row (0: drawn by the page itself) and the
// first row the cursor may take.
struct MathBoxPageRows {
  uint8_t page;
  std::array<uint16_t, 4> messages;
  uint8_t rows;
  uint8_t first;
};
inline constexpr MathBoxPageRows DicePageRows{DicePage, {546, 547, 548, 571}, 4, 0};
inline constexpr MathBoxPageRows CoinPageRows{CoinPage, {560, 547, 548, 571}, 4, 0};

// The command row's state: active, or drawn grey and ignored.
inline constexpr uint8_t CommandActive = 1;
inline constexpr uint8_t CommandInactive = 2;

// Runs the page in now_page from the cursor row pageno: StepDone to run the step of row
// pageno, StepBack, StepHome.
uint16_t RunMathBoxPage(const MathBoxPageRows& page, uint8_t state);
void DrawMathBoxPage(const MathBoxPageRows& page, uint8_t command_state);

uint16_t EnterAttemptCount();
uint16_t ChooseDiceCoinCount();
uint16_t ChooseSameResult();
uint16_t RunDiceExecution();
uint16_t RunCoinExecution();

uint16_t ShowDiceDataList();
uint16_t ShowCoinDataList();
uint16_t ShowDiceFrequencyTable(uint8_t kind);
uint16_t ShowCoinFrequencyTable(uint8_t coins);
// 0 when the cursor key moved the result screen's rows or cursor, 1 when it could not.
uint8_t MoveResultCursor(uint16_t key, int last, int first);
void DrawResultHeader();
void DrawFrequencyGridLines();
// The decimal digits of 0-999 without leading zeros.
std::string IntToDecimalText(unsigned value);

}  // namespace fw
