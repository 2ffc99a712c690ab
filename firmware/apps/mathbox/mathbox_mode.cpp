// The Reri Zaz's menu and the dice and coin flows from set-up page to run.
#include <cstring>

#include "firmware/apps/mathbox/mathbox_apps.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

constexpr uint8_t ListBack = 0;
constexpr uint8_t ListHome = 4;
constexpr uint16_t LineUndefined = 0xFFFF;
constexpr uint8_t DefaultAttempts = 5;

void ClearLine(const emu::RamArea& line) {
  std::memset(line.Data(), 0, line.Size());
  line[LineTypeOffset] = LineUndefined & 0xFF;
  line[LineTypeOffset + 1] = LineUndefined >> 8;
}

// The choices of one visit are forgotten whenever the menu comes back.
void ResetMathBoxWork() {
  now_page = 0;
  pageno = 0;
  dicecoin_num = 1;
  emu::CallBcdFromByte(DefaultAttempts, dicecoin_attempts.Data());
  dicecoin_results = 0;
  for (const auto& line : {line_a, line_b, line_c}) ClearLine(line);
  std::memset(line_result_data.area.Data(), 0, line_result_data.area.Size());
  line_review = 0;
  std::memset(unit.Data(), 0, unit.Size());
  circle_type = 0;
}

// One set-up step of the flow and where its answers put the cursor.
uint16_t RunRowStep(bool dice, const MathBoxPageRows& rows) {
  const uint8_t row = pageno;
  uint16_t answer = StepBack;
  switch (row) {
    case 0:
      now_page = rows.page;
      answer = ChooseDiceCoinCount();
      break;
    case 1:
      now_page = AttemptScreen;
      answer = EnterAttemptCount();
      break;
    case 2:
      now_page = rows.page;
      answer = ChooseSameResult();
      break;
    default:
      answer = dice ? RunDiceExecution() : RunCoinExecution();
      // A finished run puts the cursor back on the first row.
      if (answer == StepBack) pageno = 0;
      return answer == StepBack ? StepDone : answer;
  }
  if (answer == StepDone) pageno = static_cast<uint8_t>(row + 1);
  if (answer == StepBack) pageno = row;
  return answer == StepBack ? StepDone : answer;
}

// Ends with NowKeyCode telling the mode loop whether HOME left the mode.
void RunDiceCoinFlow(bool dice) {
  const MathBoxPageRows& rows = dice ? DicePageRows : CoinPageRows;
  pageno = 0;
  for (;;) {
    now_page = rows.page;
    const uint16_t shown = RunMathBoxPage(rows, CommandActive);
    if (shown == StepBack || shown == StepHome) {
      NowKeyCode = shown;
      return;
    }
    if (shown != StepDone) {
      pageno = 0;
      continue;
    }
    const uint16_t step = RunRowStep(dice, rows);
    if (step == StepHome) {
      NowKeyCode = StepHome;
      return;
    }
    if (step != StepDone) pageno = 0;
  }
}

}  // namespace

void RunMathBoxMode() {
  for (;;) {
    ResetMathBoxWork();
    uint16_t item = MathBoxMenuList;
    const uint8_t result = SelectFromList(item);
    if (result != ListBack && result != ListHome) {
      uint16_t answer = 0;
      switch (item) {
        case MathBoxDiceItem:
          RunDiceCoinFlow(true);
          break;
        case MathBoxCoinItem:
          RunDiceCoinFlow(false);
          break;
        case MathBoxNumberLineItem:
          answer = RunNumberLineApp();
          break;
        case MathBoxCircleItem:
          answer = RunCircleApp();
          break;
        default:
          break;
      }
      if (answer == StepHome) NowKeyCode = StepHome;
    }
    if (result == ListBack || result == ListHome) return;
    if (NowKeyCode == StepHome) return;
  }
}

}  // namespace fw
