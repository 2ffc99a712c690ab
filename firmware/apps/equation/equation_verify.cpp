// The verify menu of the equation application, the claims it checks and the true or false
// screen.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "firmware/apps/equation/equation_verify_menu.h"
#include "firmware/apps/matvcteqn_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/verify_relation_table.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

// MODE_sub values of the only two types with a verify menu; any other type leaves the menu at
// once.
constexpr uint8_t SimultaneousTwo = 1;
constexpr uint8_t Quadratic = 4;
// Answers of SelectFromList: 4 ends on HOME, 3 is a chosen item, 0 and 1 go back, and anything
// else leaves the menu with 0.
constexpr uint8_t ListHome = 4;
constexpr uint8_t ListChosen = 3;
constexpr uint8_t RelationEqualSlot = 0;

// Siml_AnsType after the solve.
constexpr uint8_t InfinitelyMany = 1;
constexpr uint8_t NoSolution = 2;
constexpr uint8_t RealRoots = 0;
// RealRoots and NoRealRoot are checked for the quadratic; InfinitelyMany and NoSolution are
// checked for the two-unknown system.
constexpr uint8_t NoRealRoot = 4;

// Kind bytes passed to the entry screen to choose its header and labels, stored in VERIFY_Kanri[0]
// when a claim is confirmed, and read back by LastEditRowIndex.
constexpr uint8_t KindRoots = 0x30;
constexpr uint8_t KindMaximum = 0x33;
constexpr uint8_t KindMinimum = 0x34;
constexpr uint8_t KindPair = 0x37;
constexpr uint8_t KindInfinite = 0x3A;
constexpr uint8_t KindNone = 0x3B;

// A menu item's claim. `rows` is how many values the user types (0 skips the entry screen and
// judges at once), and `kind` is the entry layout.
struct Claim {
  uint16_t item;
  uint8_t kind;
  uint8_t rows;
};
// The one-root and two-roots claims share KindRoots and differ only in rows.
constexpr std::array<Claim, 7> Claims = {{
    {VerifyPairItem, KindPair, 2},
    {VerifyNoSolutionItem, KindNone, 0},
    {VerifyInfiniteItem, KindInfinite, 0},
    {VerifyOneRootItem, KindRoots, 1},
    {VerifyTwoRootsItem, KindRoots, 2},
    {VerifyMaximumItem, KindMaximum, 2},
    {VerifyMinimumItem, KindMinimum, 2},
}};

// Linear search; an item not in Claims gives nullptr, which the menu treats as leaving with 0.
const Claim* ClaimOf(uint16_t item) {
  const auto* claim = std::find_if(Claims.begin(), Claims.end(), [item](const Claim& c) { return c.item == item; });
  return claim != Claims.end() ? claim : nullptr;
}

constexpr std::string_view BlankLine = "                ";

// "=" through the relation table on one number of each value.
bool NumbersEqual(const uint8_t* first, const uint8_t* second) {
  std::array<uint8_t, BcdBytes> a{};
  std::array<uint8_t, BcdBytes> b{};
  std::copy_n(first, BcdBytes, a.begin());
  std::copy_n(second, BcdBytes, b.begin());
  // The operands go through register slots 0 and 2, and each call answers how many bytes it pushed
  // onto the emulated stack.
  const unsigned a_pushed = emu::EmuPassBuffer(0, a.data(), BcdBytes);
  const unsigned b_pushed = emu::EmuPassBuffer(2, b.data(), BcdBytes);
  VerifyRelationTable[RelationEqualSlot]();
  // SP is moved back by both pushed byte counts, so the pushed operands are dropped after the
  // relation routine.
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + a_pushed + b_pushed);
  // Equal only when the routine leaves R0 = 0 and R1 = 1.
  return emu::Regs.R[0] == 0 && emu::Regs.R[1] == 1;
}

const uint8_t* UserValue(uint8_t row) {
  return VERIFY_Data.Data() + ValueRecordBytes * row;
}

}  // namespace

// Reads the sign of the first number of slot A, the quadratic's a; a maximum needs it negative and
// a minimum needs it not negative.
uint8_t IsLeadingCoefficientNegative() {
  return emu::CallBcdSignOf(emu::EmuHostAddress(MatrixSlotA)) == BcdSignNegative ? 1 : 0;
}

uint8_t MatchVerifyValues(uint8_t first, uint8_t count, bool any_order, bool with_imaginary) {
  // At most four values are compared, the size of `matched` and of the value rows in VERIFY_Data.
  count = std::min<uint8_t>(count, 4);
  // Imaginary halves are compared only when asked and complex results are on; otherwise only the
  // real halves must be equal.
  const bool imaginary = with_imaginary && IsSetupEqnComplexResult != 0;
  std::array<bool, 4> matched{};
  for (uint8_t k = 0; k < count; ++k) {
    DispNo = static_cast<uint8_t>(first + k);
    LoadEntryIntoInput();
    std::array<uint8_t, ValueRecordBytes> entry{};
    std::copy_n(emu::KEKKADATA.Data(), entry.size(), entry.begin());
    // Each user value can be matched by one entry only. In order mode an entry is tried only
    // against the lowest unmatched value, so any miss leaves a value unmatched. In any order the
    // first equal unmatched value is taken: for roots 2 and 3 against typed 3 and 2, entry 2 skips
    // 3 and takes 2, entry 3 takes 3, and the answer is 1.
    for (uint8_t j = 0; j < count; ++j) {
      if (matched[j]) continue;
      const uint8_t* user = UserValue(j);
      const bool equal = NumbersEqual(entry.data(), user) &&
                         (!imaginary || NumbersEqual(entry.data() + BcdBytes, user + BcdBytes));
      if (equal) {
        matched[j] = true;
        break;
      }
      if (!any_order) break;
    }
  }
  return std::all_of(matched.begin(), matched.begin() + count, [](bool m) { return m; }) ? 1 : 0;
}

uint8_t CheckVerifyClaim(uint16_t item, uint8_t rows) {
  // Results are read from entry 1 upward, and the vertex from the last two entries, n - 1 and n.
  const uint8_t n = CurrentEntryIndex();
  const uint8_t type = MODE_sub;
  bool holds = false;
  if (type == SimultaneousTwo) {
    // The pair holds only with exactly two entries, equal to x and y in that order, comparing real
    // halves only.
    if (item == VerifyPairItem) holds = n == rows && MatchVerifyValues(1, rows, false, false) == 1;
    if (item == VerifyNoSolutionItem) holds = Siml_AnsType == NoSolution;
    if (item == VerifyInfiniteItem) holds = Siml_AnsType == InfinitelyMany;
  } else if (type == Quadratic) {
    const auto vertex = static_cast<uint8_t>(n - 1);
    if (item == VerifyNoSolutionItem) holds = Siml_AnsType == NoRealRoot;
    // Roots are entries 1 to rows, in any order. n - 2 == rows leaves the last two entries for the
    // vertex, so two roots need n = 4 and one root needs n = 3.
    if (item == VerifyOneRootItem || item == VerifyTwoRootsItem)
      holds = Siml_AnsType == RealRoots && n >= 2 && n - 2 == rows && MatchVerifyValues(1, rows, true, true) == 1;
    if (item == VerifyMaximumItem)
      holds = IsLeadingCoefficientNegative() == 1 && MatchVerifyValues(vertex, rows, false, true) == 1;
    if (item == VerifyMinimumItem)
      holds = IsLeadingCoefficientNegative() == 0 && MatchVerifyValues(vertex, rows, false, true) == 1;
  }
  // A MODE_sub outside the two types, or an item not belonging to the type, answers 0.
  return holds ? 1 : 0;
}

uint16_t ShowVerifyOutcome(bool correct) {
  IsResultVerify = 1;
  StateInput = InputResultShown;
  const std::string_view verdict = GetMessage(correct ? MessageTrue : MessageFalse);
  const std::string_view line3 = correct ? GetMessage(MessageBackToEquation) : BlankLine;
  const std::string_view line4 = GetMessage(correct ? MessageConfirmSolution : MessageBack);
  uint8_t selected = correct ? 3 : 4;
  uint16_t answer = 0;
  while (answer == 0) {
    ShowFourLineScreen(BlankLine, verdict, line3, line4, selected);
    const uint16_t key = ReadKey();
    NowKeyCode = key;
    if (correct && (key == KeyCodeUp || key == KeyCodeDown)) selected = selected == 3 ? 4 : 3;
    if (key == KeyCodePageUp) selected = correct ? 3 : 4;
    if (key == KeyCodePageDown) selected = 4;
    if (key == KeyCodeHome) answer = KeyCodeHome;
    // BACK is answered as AC, and NowKeyCode is set to AC after the loop, so callers see AC
    // whichever of the two was pressed.
    if (key == KeyCodeAc || key == KeyCodeBack) answer = KeyCodeAc;
    if (IsExecuteKey(key)) {
      if (selected == 3) answer = KeyCodeBack;
      else answer = correct ? KeyCodeLeave : KeyCodeAc;
    }
  }
  if (answer == KeyCodeAc) NowKeyCode = KeyCodeAc;
  IsResultVerify = 0;
  return answer;
}

uint16_t RunEquationVerifyMenu() {
  if (MODE_sub != SimultaneousTwo && MODE_sub != Quadratic) {
    IsVerify = 0;
    return 0;
  }
  const uint16_t list = MODE_sub == SimultaneousTwo ? SimultaneousVerifyList : QuadraticVerifyList;
  for (;;) {
    uint16_t item = list;
    // `item` goes in as the list to show and comes back as the chosen menu item.
    const uint8_t answer = SelectFromList(item);
    if (answer == ListHome) return KeyCodeHome;
    if (answer == 0 || answer == 1) return KeyCodeBack;
    if (answer != ListChosen) return 0;
    const Claim* claim = ClaimOf(item);
    if (claim == nullptr) return 0;
    bool keep_values = false;
    // Each pass runs the entry screen (when the claim has rows), the judgement and the outcome
    // screen. AC on the outcome screen goes back to the entry screen with the typed values kept,
    // or back to the list for a zero-row claim.
    for (;;) {
      if (claim->rows != 0) {
        // A fresh claim clears both the values and the typed texts, so the entry screen starts
        // empty.
        if (!keep_values) std::memset(VERIFY_Data.Data(), 0, VERIFY_Data.Size());
        const uint16_t end = RunVerifyEntryScreen(claim->rows, claim->kind);
        // BACK from the entry screen returns to the list rather than leaving the menu.
        if (end == KeyCodeBack) break;
        if (end == KeyCodeHome) return KeyCodeHome;
      }
      const uint16_t key = ShowVerifyOutcome(CheckVerifyClaim(claim->item, claim->rows) == 1);
      if (key == KeyCodeAc) {
        if (claim->rows == 0) break;
        keep_values = true;
        continue;
      }
      if (key == KeyCodeLeave) {
        // Only a confirmed true claim records its kind and rows.
        VERIFY_Kanri[0] = claim->kind;
        VERIFY_Kanri[1] = claim->rows;
      }
      return key;
    }
  }
}

// A maximum or minimum gives CurrentEntryIndex() - 1, the first vertex entry. Infinitely many or
// no solution gives 0, and every other kind, including pair and roots, gives 1.
uint8_t LastEditRowIndex() {
  const uint8_t kind = VERIFY_Kanri[0];
  if (kind == KindMaximum || kind == KindMinimum) return static_cast<uint8_t>(CurrentEntryIndex() - 1);
  if (kind == KindInfinite || kind == KindNone) return 0;
  return 1;
}

}  // namespace fw
