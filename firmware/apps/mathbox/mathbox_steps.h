// The Reri Zaz's steps: the set-up pages, the choices and runs of the dice and coins, and
// their result screens. Every step answers StepDone, StepBack or StepHome.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "firmware/system/keys/key_reading.h"
#include "runtime/ram_variable.h"

namespace fw {

inline constexpr uint16_t StepDone = 1;
inline constexpr uint16_t StepBack = 2;
inline constexpr uint16_t StepHome = KeyCodeHome;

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
inline constexpr uint8_t LineListPage = 17;
inline constexpr uint8_t OneBoundPage = 19;
inline constexpr uint8_t TwoBoundPage = 20;
inline constexpr uint8_t AnglePage = 23;
inline constexpr uint8_t ClockPage = 30;
inline constexpr MathBoxPageRows LineListRows{LineListPage, {0, 0, 0, 571}, 4, 0};
inline constexpr MathBoxPageRows OneBoundRows{OneBoundPage, {0, 0, 570, 0}, 3, 1};
inline constexpr MathBoxPageRows TwoBoundRows{TwoBoundPage, {0, 0, 0, 570}, 4, 1};
inline constexpr MathBoxPageRows AngleRows{AnglePage, {566, 0, 0, 571}, 4, 0};
inline constexpr MathBoxPageRows ClockRows{ClockPage, {566, 571, 0, 0}, 2, 0};

// The command row's state: active, or drawn grey and ignored. A page run with
// CommandByContent makes it active by what its fields hold.
inline constexpr uint8_t CommandActive = 1;
inline constexpr uint8_t CommandInactive = 2;
inline constexpr uint8_t CommandByContent = 3;

// Runs the page in now_page from the cursor row pageno: StepDone to run the step of row
// pageno, StepBack, StepHome.
uint16_t RunMathBoxPage(const MathBoxPageRows& page, uint8_t state);
void DrawMathBoxPage(const MathBoxPageRows& page, uint8_t command_state);

// The caption of a number line record (line_a, line_b or line_c) at (22, y): its relation
// and bounds; nothing for a type above 8.
void DrawLineCaption(const emu::RamArea& line, int y);
// The line record now_edit_line refers to; none when it names no record.
const emu::RamArea* EditedLineRecord();
// The text field of a row of pages 19, 20 and 23 (50 bytes of tokens); none elsewhere.
uint8_t* PageField(uint8_t page, int row);
// The command row's state of a page run with CommandByContent.
uint8_t CommandStateByContent(uint8_t page);
// Evaluates and checks the bounds of the edited line (pages 19, 20): StepDone when they
// hold, else the error shown and StepHome when it was left with HOME, 0 otherwise.
uint16_t ConfirmLineBounds(uint8_t page);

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
