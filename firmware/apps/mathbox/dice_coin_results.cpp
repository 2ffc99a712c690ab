// The result screens of a dice or coin run: the list of attempts and the frequency table of
// an outcome, with their shared cursor and header.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "firmware/apps/mathbox/dice_coin_simulation.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/row_numbers.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/screens/value_grid.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"

namespace fw {
namespace {

// Shows the attempts list and the per-outcome frequency tables after a dice or coin run, reading
// draws from dice_table and the count and share records filled by the simulation. Each screen
// redraws from bDispTop and bCurGyou on every pass, then reads keys until one needs a redraw or
// leaves with a step code. MoveResultCursor picks the movement by now_page: list pages scroll a
// window and table pages move a row cursor. DrawResultHeader chooses its headings from now_page
// and the held dice or coin count.
constexpr uint16_t FaceOne = 0xE7;
constexpr uint16_t FaceZero = 0xE8;

// Row 0 is at y = 11 and each row is 10 pixels lower, so row 3 is at 41.
int RowY(int row) {
  return 10 * row + 11;
}

// Characters of a message, a two-byte character counted once.
int CharacterCount(std::string_view text) {
  // Counts text elements until the walker reports the end, so the widths below can use 6 pixels
  // per character.
  TextWalker walker(text);
  int count = 0;
  while (walker.Next().kind != TextWalker::Kind::End) ++count;
  return count;
}

void DrawCentredMessage(int left, int message) {
  const std::string_view text = GetMessage(message);
  // Centres in a 41-pixel column: a three-character message starts 11 pixels after left.
  DrawMessageText(left + (41 - 6 * CharacterCount(text)) / 2, 1, text);
}

void DrawRightAligned(int right, int y, std::string_view text) {
  DrawMessageText(right - 6 * CharacterCount(text), y, text);
}

void BeginResultScreen() {
  IsWriteVRAM = 1;
  ClearVram(ClearFirstPage);
  StateMain = 0;
  StateDisp = DispDiceCoin;
  StateInput = InputResultShown;
  bFontSize = kFontSmall7;
  GradationType = 3;
}

void ClearResultStates() {
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
}

// dice_table holds three bytes per attempt, one per die or coin; attempt is zero-based.
uint8_t Drawn(unsigned attempt, unsigned column) {
  return dice_table[attempt * 3 + column];
}

void DrawNumber(int x, int y, unsigned value) {
  DrawString(x, y, IntToDecimalText(value));
}

void DrawFace(int x, int y, uint8_t value) {
  DrawGlyph(x, y, value == 1 ? FaceOne : FaceZero);
}

void DrawDiceRow(unsigned attempt, int y, unsigned dice) {
  const uint8_t a = Drawn(attempt, 0);
  const uint8_t b = Drawn(attempt, 1);
  const uint8_t c = Drawn(attempt, 2);
  DrawNumber(37, y, a);
  if (dice == 1) return;
  DrawNumber(79, y, b);
  if (dice == 2) {
    const unsigned sum = a + b;
    // One-digit sums start 6 pixels further right so their last digit lines up with two-digit
    // sums; the fourth column is the absolute difference.
    DrawNumber(sum >= 10 ? 118 : 124, y, sum);
    DrawNumber(163, y, a > b ? a - b : b - a);
  } else {
    DrawNumber(121, y, c);
    const unsigned sum = a + b + c;
    DrawNumber(sum >= 10 ? 160 : 166, y, sum);
  }
}

void DrawCoinRow(unsigned attempt, int y, unsigned coins) {
  const uint8_t a = Drawn(attempt, 0);
  const uint8_t b = Drawn(attempt, 1);
  const uint8_t c = Drawn(attempt, 2);
  DrawFace(37, y, a);
  if (coins == 1) return;
  DrawFace(79, y, b);
  if (coins == 2) {
    DrawNumber(121, y, a + b);
  } else {
    DrawFace(121, y, c);
    DrawNumber(163, y, a + b + c);
  }
}

// The list of attempts: screen 7 (dice) or 15 (coins).
uint16_t ShowDataList(bool dice) {
  // bDispTop is the 1-based number of the first attempt shown, with 4 rows visible; the row loop
  // stops past the last attempt and passes attempt - 1 as the table index.
  now_page = dice ? DiceResultList : CoinResultList;
  bDispTop = 1;
  bCurGyou = 1;
  const unsigned count = HeldDiceCoinCount();
  const unsigned attempts = HeldAttemptCount();
  const uint8_t columns = count == 1 ? 1 : 4;
  for (;;) {
    BeginResultScreen();
    DrawRowNumbers(bDispTop);
    DrawResultHeader();
    DrawListGridLines(columns);
    bFontSize = kFontSmall7;
    for (int row = 0; row < 4; ++row) {
      const unsigned attempt = bDispTop + row;
      if (attempt > attempts) break;
      if (dice) {
        DrawDiceRow(attempt - 1, RowY(row), count);
      } else {
        DrawCoinRow(attempt - 1, RowY(row), count);
      }
    }
    VramToLcd(0);
    for (;;) {
      // BACK, AC and HOME leave, and any other non-cursor key redraws. A cursor key starts key
      // repeat; a move that reports 0 redraws with repeat still running, otherwise repeat stops
      // and the next key is read without a redraw.
      const uint16_t key = GetKey(KeysNoMenusSettingsPassQr);
      if (key == KeyCodeBack || key == KeyCodeAc) return StepBack;
      if (key == KeyCodeHome) return StepHome;
      if (!IsRowCursorKey(key)) break;
      StartKeyRepeat();
      if (MoveResultCursor(key, static_cast<int>(attempts), 1) == 0) break;
      StopKeyRepeat();
    }
  }
}

const uint8_t* OutcomeRecord(const emu::RamArea& records, unsigned index) {
  return records.Data() + index * OutcomeRecordBytes;
}

unsigned CountOf(const uint8_t* record) {
  // Counts are stored in two bytes, low byte first.
  return record[OutcomeCountOffset] | record[OutcomeCountOffset + 1] << 8;
}

// The QR screen of the table; HOME there ends the table at the next key read.
void ShowTableQr(bool dice) {
  const uint8_t answer = ShowQrCode(dice ? QrKindDice : QrKindCoins, QrOnSecondPage);
  if (answer == QrAnswerTextRefused) {
    ShowMessageScreen(MessageScreenQrRefused);
  } else if (answer == QrAnswerTextFailed) {
    // IsWriteVRAM is cleared only for the error screen and put back afterwards.
    const uint8_t page = IsWriteVRAM;
    IsWriteVRAM = 0;
    ShowError(BreakError);
    IsWriteVRAM = page;
  } else if (answer == QrAnswerHome) {
    ErrorToHOME = 1;
    NowKeyCode = KeyCodeHome;
  }
}

struct FrequencyRows {
  bool dice;
  int first;  // the first row's outcome value (dice) or 1 (coins)
  int last;
  const emu::RamArea* records;
  unsigned coins;
};

// Dice rows map to records by value - first. Coin rows count ones, so row r uses record r, except
// with one coin, where the two rows are swapped so the FaceOne row (record 1) comes first.
unsigned RecordOfRow(const FrequencyRows& rows, int value) {
  if (rows.dice) return static_cast<unsigned>(value - rows.first);
  const int row = value - 1;
  return static_cast<unsigned>(rows.coins == 1 ? 1 - row : row);
}

void DrawCoinLabels(unsigned coins) {
  // Draws coins + 1 labels, but never more than the 4 visible rows.
  for (unsigned row = 0; row <= coins && row < 4; ++row) {
    const int y = RowY(static_cast<int>(row));
    if (coins == 1) {
      DrawGlyph(18, y, row == 0 ? FaceOne : FaceZero);
    } else {
      // The face, the multiplication sign, then how many coins show it.
      const std::array<char, 4> label{static_cast<char>(FaceOne), '\x24', static_cast<char>('0' + row), 0};
      DrawString(6, y, label.data());
    }
  }
}

uint16_t ShowFrequencyTable(const FrequencyRows& rows) {
  // Starts with the first outcome at the top and the cursor on row 1, column 1. now_page is set
  // here only for coins; dice tables keep the now_page set before the call.
  bDispTop = static_cast<uint8_t>(rows.first);
  bCurGyou = 1;
  bCurRetu = 1;
  for (;;) {
    BeginResultScreen();
    ValueGridCells cells{};
    if (rows.dice) {
      DrawRowNumbers(bDispTop);
    } else {
      now_page = CoinFrequencyTable;
      DrawCoinLabels(rows.coins);
    }
    bFontSize = kFontSmall7;
    DrawResultHeader();
    DrawFrequencyGridLines();
    bFontSize = kFontSmall7;
    for (int row = 0; row < 4; ++row) {
      const int value = bDispTop + row;
      if (value > rows.last) break;
      const uint8_t* record = OutcomeRecord(*rows.records, RecordOfRow(rows, value));
      const std::string count = IntToDecimalText(CountOf(record));
      DrawString(54 - 6 * static_cast<int>(count.size()), RowY(row), count);
      // Only column 0 of each grid row gets a cell, pointing at the record's BCD share, which
      // DrawValueGrid shows with the cursor.
      cells[4 * row] = record + OutcomeProbDataOffset;
    }
    DrawValueGrid(4, 1, bCurGyou, bCurRetu, cells, GridLayoutNarrow);
    bFontSize = kFontLarge;
    DrawMessageText(104, 1, GetMessage(MessageAttempts));
    std::array<char, 50> attempts{};
    BcdNumber number;
    std::memcpy(number.data(), dicecoin_attempts.Data(), BcdBytes);
    FormatMenuItemValue(attempts, number, 0, 6);
    DrawString(104, 17, attempts.data());
    // The value under the cursor, clamped into first to last; its share is drawn on the number
    // line and stored as the result value.
    const int under_cursor = std::clamp(bDispTop + bCurGyou - 1, rows.first, rows.last);
    BcdNumber share;
    std::memcpy(share.data(), OutcomeRecord(*rows.records, RecordOfRow(rows, under_cursor)) + OutcomeProbDataOffset,
                BcdBytes);
    DrawNumberLine(share);
    StoreResultData(share.data());
    VramToLcd(0);
    for (;;) {
      const uint16_t key = GetKey(KeysNoCatalogFunctionToolsPassQr);
      if (key == KeyCodeBack || key == KeyCodeAc) {
        ClearResultStates();
        return StepBack;
      }
      if (key == KeyCodeHome) return StepHome;
      if (key == KeyCodeQr) {
        ShowTableQr(rows.dice);
        break;
      }
      if (!IsRowCursorKey(key)) break;
      StartKeyRepeat();
      if (MoveResultCursor(key, rows.last, rows.first) == 0) break;
      StopKeyRepeat();
    }
  }
}

// Scrolls the attempts list; with 4 or fewer attempts nothing moves and 1 is returned. Up and Down
// move one row only while a row remains off screen. Page keys move 4 rows, clamped so the last
// page shows the last four: with last = 10, top 3 pages down to 7. Once last > 4, every up, down
// or page key returns 0, even when the window did not move.
uint8_t MoveListWindow(uint16_t key, int last, int first) {
  int top = bDispTop;
  bCurGyou = bDispTop;
  if (last <= 4) return 1;
  if (key == KeyCodeUp || key == KeyCodeDown) {
    const int moved = key == KeyCodeUp ? (top > first ? top - 1 : top) : (top + 4 <= last ? top + 1 : top);
    if (moved != top) bCurGyou = 0;
    top = moved;
  } else {
    top = key == KeyCodePageUp ? (top - 4 >= first ? top - 4 : first) : (top + 8 <= last ? top + 4 : last - 3);
    bCurGyou = 0;
  }
  bDispTop = static_cast<uint8_t>(top);
  return 0;
}

// Moves the cursor through outcome values first to last, with at most 4 rows visible; item is the
// value under the cursor. Up from first and Down from last wrap round, and key repeat stops on
// reaching an end. Page keys jump a full window or go to the edge, returning 1 only when already
// there. Example: first 3, last 18, top 13, row 2 (item 14): no further full window fits, so top
// becomes 15 with row 1.
uint8_t MoveTableCursor(uint16_t key, int last, int first) {
  const int visible = std::min(last, 4);
  int top = bDispTop;
  int row = bCurGyou;
  const int item = top + row - 1;
  if (key == KeyCodeUp) {
    if (item == first) {
      top = last - visible + 1;
      row = visible;
    } else if (row == 1) {
      --top;
    } else {
      --row;
    }
    if (top + row - 1 == first) StopKeyRepeat();
  } else if (key == KeyCodeDown) {
    if (item == last) {
      top = first;
      row = 1;
    } else if (row == visible) {
      ++top;
    } else {
      ++row;
    }
    if (top + row - 1 == last) StopKeyRepeat();
  } else if (key == KeyCodePageUp) {
    if (top - visible >= first) {
      top -= 4;
      row = 1;
    } else if (item == first) {
      return 1;
    } else {
      top = first;
      row = 1;
    }
  } else {
    if (top - 1 + 2 * visible <= last) {
      top += visible;
      row = 1;
    } else if (item == last) {
      return 1;
    } else {
      const int last_top = last - visible + 1;
      row = item < last_top ? 1 : visible;
      top = last_top;
    }
  }
  bDispTop = static_cast<uint8_t>(top);
  bCurGyou = static_cast<uint8_t>(row);
  ClearResultStates();
  return 0;
}

}  // namespace

// Prints value modulo 1000, e.g. 1234 gives "234".
std::string IntToDecimalText(unsigned value) {
  return std::to_string(value % 1000);
}

void DrawFrequencyGridLines() {
  GradationType = 2;
  for (const int x : {27, 57, 99}) FillRect(x, 1, 1, 48, 1);
  GradationType = 3;
}

void DrawResultHeader() {
  const uint8_t page = now_page;
  const unsigned count = HeldDiceCoinCount();
  // List pages label the die or coin columns A, B and C. Dice lists then add sum and, for two
  // dice, difference; coin lists end with FaceOne over the count of ones.
  if (page == DiceResultList || page == CoinResultList) {
    DrawString(37, 1, "A");
    if (count == 1) return;
    DrawString(79, 1, "B");
    if (page == DiceResultList) {
      if (count == 2) {
        DrawCentredMessage(104, MessageSumShort);
        DrawCentredMessage(146, MessageDifferenceShort);
      } else {
        DrawString(121, 1, "C");
        DrawCentredMessage(146, MessageSumShort);
      }
    } else if (count == 2) {
      DrawGlyph(121, 1, FaceOne);
    } else {
      DrawString(121, 1, "C");
      DrawGlyph(163, 1, FaceOne);
    }
    return;
  }
  // Table pages get three right-aligned headings; any other page gets none.
  int first = 0;
  if (page == DiceFrequencyTable) first = MessageSumShort;
  if (page == DiceDifferenceTable) first = MessageDifferenceShort;
  if (page == CoinFrequencyTable) first = MessageFace;
  if (first == 0) return;
  DrawRightAligned(24, 1, GetMessage(first));
  DrawRightAligned(54, 1, GetMessage(MessageCountCapitals));
  DrawRightAligned(96, 1, GetMessage(MessageFrequency));
}

uint8_t MoveResultCursor(uint16_t key, int last, int first) {
  // Keys that are not row cursor keys return 1 without moving anything.
  if (!IsRowCursorKey(key)) return 1;
  const uint8_t page = now_page;
  if (page == DiceResultList || page == CoinResultList) return MoveListWindow(key, last, first);
  return MoveTableCursor(key, last, first);
}

uint16_t ShowDiceDataList() {
  return ShowDataList(true);
}

uint16_t ShowCoinDataList() {
  return ShowDataList(false);
}

uint16_t ShowDiceFrequencyTable(uint8_t kind) {
  // The default and DiceKindOne cover faces 1 to 6; sums of two run 2 to 12, differences 0 to 5
  // and sums of three 3 to 18, matching the record numbering used when counting.
  FrequencyRows rows{true, 1, 6, &DiceProbData, 0};
  if (kind == DiceKindSum) rows = {true, 2, 12, &DiceProbData, 0};
  if (kind == DiceKindDifference) rows = {true, 0, 5, &DiceProbData, 0};
  if (kind == DiceKindSumOfThree) rows = {true, 3, 18, &DiceProbData, 0};
  return ShowFrequencyTable(rows);
}

uint16_t ShowCoinFrequencyTable(uint8_t coins) {
  // held coins give held + 1 rows, for 0 to held coins showing FaceOne.
  const unsigned held = std::clamp<unsigned>(coins, 1, 3);
  return ShowFrequencyTable({false, 1, static_cast<int>(held) + 1, &CoinProbData, held});
}

}  // namespace fw
