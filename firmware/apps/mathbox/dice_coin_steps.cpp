// The choices of the dice and coin pages and the runs with their result-type menus.
#include "firmware/apps/mathbox/dice_coin_animation.h"
#include "firmware/apps/mathbox/dice_coin_simulation.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"

namespace fw {
namespace {

// SelectFromList answers 0 when the list was left with BACK and 4 when it was left with HOME. The
// code treats any other answer as a choice and then reads the chosen entry back from the item it
// passed in.
constexpr uint8_t ListBack = 0;
constexpr uint8_t ListHome = 4;

// A list's answer as a step's, when it chose nothing.
uint16_t ListStep(uint8_t result) {
  if (result == ListBack) return StepBack;
  if (result == ListHome) return StepHome;
  return StepDone;
}

// Shows the result-type menu until a result screen ends otherwise than going back to it.
uint16_t OfferResults(bool dice) {
  for (;;) {
    // Only dice with dicecoin_num 2 get the two-dice list; one or three dice and every coin count
    // share the general one. SelectFromList then overwrites item with the entry chosen.
    uint16_t item = dice && dicecoin_num == 2 ? TwoDiceResultTypeList : DiceCoinResultTypeList;
    const uint8_t result = SelectFromList(item);
    if (result == ListBack) return StepBack;
    if (result == ListHome) return StepHome;
    uint16_t answer = 0;
    if (item == DiceCoinResultListItem) {
      answer = dice ? ShowDiceDataList() : ShowCoinDataList();
    } else if (!dice && item == DiceCoinFrequencyItem) {
      CountCoinOutcomes();
      now_page = CoinFrequencyTable;
      answer = ShowCoinFrequencyTable(dicecoin_num);
    } else if (dice && (item == DiceCoinFrequencyItem || item == DiceSumItem || item == DiceDifferenceItem)) {
      const uint8_t count = dicecoin_num;
      // The frequency entry counts die 1 for one or two dice and the three-dice sum for three
      // dice. The sum and difference entries override that, so three dice with DiceSumItem give
      // kind 4, not 6. The outcome records are counted before the table is shown.
      uint8_t kind = count == 3 ? DiceKindSumOfThree : DiceKindOne;
      if (item == DiceSumItem) kind = DiceKindSum;
      if (item == DiceDifferenceItem) kind = DiceKindDifference;
      now_page = kind == DiceKindDifference ? DiceDifferenceTable : DiceFrequencyTable;
      CountDiceOutcomes(kind);
      answer = ShowDiceFrequencyTable(kind);
    }
    // A result screen that goes back returns to this menu. Any other answer ends the menu, as does
    // an item no branch handles (answer 0). It ends with StepHome when either the screen or the
    // last key was HOME.
    if (answer == StepBack) continue;
    return NowKeyCode == StepHome || answer == StepHome ? StepHome : StepBack;
  }
}

uint16_t RunExecution(bool dice) {
  PlayAnimation(dice ? DiceAnimation() : CoinAnimation());
  ShowBusyIndicator();
  // now_page holds the run screen (4 for dice, 13 for coins) while the attempts are drawn. A
  // nonzero result means the break key: the error is shown and the result menu is skipped, though
  // HOME on the error screen still reaches the mode.
  const uint8_t screen = dice ? DiceRunScreen : CoinRunScreen;
  now_page = screen;
  if (SimulateDiceCoin(screen) != 0) return ShowError(BreakError) == StepHome ? StepHome : StepBack;
  return OfferResults(dice);
}

}  // namespace

uint16_t ChooseDiceCoinCount() {
  // now_page is read before it is overwritten, since it tells dice from coins. The count becomes
  // the chosen entry's position plus one, so the first entry gives 1. BACK, HOME or an entry
  // outside the range leaves dicecoin_num as it was.
  const bool dice = now_page == DicePage;
  now_page = dice ? DiceCountList : CoinCountList;
  uint16_t item = dice ? DiceCountMenuList : CoinCountMenuList;
  const uint8_t result = SelectFromList(item);
  const MenuCodeRange counts = dice ? DiceCountItems : CoinCountItems;
  const bool chosen = result != ListBack && result != ListHome;
  if (chosen && counts.Holds(item)) dicecoin_num = static_cast<uint8_t>(counts.IndexOf(item) + 1);
  return ListStep(result);
}

uint16_t ChooseSameResult() {
  now_page = SameResultList;
  uint16_t item = SameResultMenuList;
  const uint8_t result = SelectFromList(item);
  // "Non" first, then the fixed sequences #1-#3.
  const bool chosen = result != ListBack && result != ListHome;
  // Unlike the count, the position is stored as it is, 0-3.
  if (chosen && SameResultItems.Holds(item))
    dicecoin_results = static_cast<uint8_t>(SameResultItems.IndexOf(item));
  return ListStep(result);
}

uint16_t RunDiceExecution() {
  return RunExecution(true);
}

uint16_t RunCoinExecution() {
  return RunExecution(false);
}

}  // namespace fw
