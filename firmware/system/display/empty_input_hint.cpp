// The hint some modes draw over an empty input line.
#include <cstring>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "firmware/system/text/token_texts.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The two hint lines are 14 rows apart.
constexpr int kHintFirstRow = 36;
constexpr int kHintSecondRow = 50;

struct Hint {
  std::string_view first;
  std::string_view second;
};

// The hint of the current mode; both texts empty when the mode has none.
Hint ModeHint() {
  switch (MODE_Main) {
    case ModeStatistics: {
      if (MODE_sub == 1) return {GetMessage(MessageStatistics), GetMessage(MessageOneVariable)};
      // The statistics type comes from RAM: a type outside the caption table has no caption.
      const uint8_t type = MODE_sub;
      const std::string_view caption = type >= 1 && type <= StatTypeCaptionTable.size()
                                           ? StatTypeCaptionTable[type - 1]
                                           : std::string_view{};
      return {GetMessage(MessageStatistics), caption};
    }
    case ModeMatrix:
      return {GetMessage(MessageMatrices), GetMessage(MessageMatrixToolsKey)};
    case ModeVector:
      return {GetMessage(MessageVectors), GetMessage(MessageVectorToolsKey)};
    case ModeEquation:
      return {GetMessage(MessageEnter), GetMessage(MessageTheEquation)};
    default:
      return {};
  }
}

void DrawRightAligned(int y, std::string_view text) {
  // The text ends at the right edge: x = 192 - its width.
  DrawString(kPageWidth - TextWidth(text), y, text);
}

}  // namespace

void ShowEmptyInputHint() {
  // The hint is shown only on an empty input buffer (first byte 0), in the calculation display,
  // while typing, with bDispLocateY at 1.
  if (emu::INPUTBUFTOP[0] != 0 || StateDisp != DispCalculation || StateInput != InputTyping ||
      bDispLocateY != 1)
    return;
  const Hint hint = ModeHint();
  if (hint.first.empty() && hint.second.empty()) return;
  const PagePlanes first = FirstPage();
  const PagePlanes second = SecondPage();
  // The screen is copied into the second page and the hint is drawn there, so the first page keeps
  // the screen without the hint.
  std::memcpy(second.plane1, first.plane1, kPlaneBytes);
  std::memcpy(second.plane2, first.plane2, kPlaneBytes);
  IsWriteVRAM = 0;
  bFontSize = kFontLarge;
  DrawRightAligned(kHintFirstRow, hint.first);
  if (!hint.second.empty()) DrawRightAligned(kHintSecondRow, hint.second);
  // Shows the second page; drawing then returns to the first page.
  VramToLcd(1);
  IsWriteVRAM = 1;
}

}  // namespace fw
