// The clock of the circle sub-application: a face whose hour hand the arrows move, the time
// h:00 and the two angles between 12 o'clock and the hand, the smaller one above.
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "firmware/apps/mathbox/circle.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/menu_values.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

// Draws a full-screen clock page for one hour and then waits for keys. RunClockView holds the
// hour, 1 to 12 and starting at 12, and calls DrawClock after every key. DrawClock clears video
// memory, blits the face that ClockFacePicture builds once, adds the hand through DrawHourHand,
// and writes the time and the two angles from TextsOf. DrawClock maps 12 to hand 0, so
// DrawHourHand and TextsOf only see 0 to 11. Up and Down step the hour with wrap-around, HOME and
// BACK or AC leave with a step code, and any other key just redraws.
constexpr uint8_t ClockViewPage = 29;
constexpr uint16_t ClockMark = 0xF036;
constexpr uint8_t Grads = 6;
constexpr uint8_t Radians = 5;
constexpr BcdNumber Pi = BcdLiteral("3.1415926535897932384626");
constexpr BcdNumber HalfTurn = BcdLiteral("180");
constexpr BcdNumber Nine = BcdLiteral("9");
constexpr BcdNumber Ten = BcdLiteral("10");

// m pi / 6 for m = 0-12, reduced; 0x80 is pi and 0x93 the fraction bar of the character set.
constexpr std::array<const char*, 13> ExactRadians = {
    "0",           "\x80\x93" "6", "\x80\x93" "3", "\x80\x93" "2", "2\x80\x93" "3", "5\x80\x93" "6", "\x80",
    "7\x80\x93" "6", "4\x80\x93" "3", "3\x80\x93" "2", "5\x80\x93" "3", "11\x80\x93" "6", "2\x80",
};

// The face, 60 x 60 in two planes: the dial and its hour marks in grey, the marks of 12, 3,
// 6 and 9 and the minute hand at 12 in black. Its centre is (30, 30), (35, 32) on the screen.
struct Face {
  // Each plane holds 60 rows of 8 bytes; a row has 64 bits, of which the first 60 are pixels, most
  // significant bit leftmost.
  std::array<uint8_t, 8 * 60> light{};
  std::array<uint8_t, 8 * 60> dark{};
};

// Sets one pixel and ignores coordinates outside 0 to 59, so marks computed near the edge never
// write past a row. Example: x = 13, y = 2 sets mask 0x04 in byte 17.
void Set(std::array<uint8_t, 8 * 60>& plane, int x, int y) {
  if (x < 0 || x >= 60 || y < 0 || y >= 60) return;
  plane[static_cast<std::size_t>(y * 8 + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

const Face& ClockFacePicture() {
  // Built on the first call and kept in a function-local static, so the loops below run only once.
  static const Face face = [] {
    Face f;
    constexpr int c = 30;
    const auto both = [&](int x, int y) {
      Set(f.light, x, y);
      Set(f.dark, x, y);
    };
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        // Squared distance from the centre, so the ring test needs no square root; 812 to 870
        // keeps pixels whose distance lies between about 28.5 and 29.5.
        const int d = (x - c) * (x - c) + (y - c) * (y - c);
        if (d >= 812 && d <= 870) both(x, y);  // radius 28.5 +- 0.5
      }
    // Hour marks: the grey ones at 30 degree steps, long black ones at the quarters.
    constexpr std::array<std::pair<int, int>, 12> toward = {
        {{0, -26}, {13, -22}, {22, -13}, {26, 0}, {22, 13}, {13, 22}, {0, 26}, {-13, 22}, {-22, 13}, {-26, 0},
         {-22, -13}, {-13, -22}}};
    for (std::size_t h = 0; h < toward.size(); ++h) {
      const auto [dx, dy] = toward[h];
      // Quarter marks are three pixels in both planes, stepping inward by scaling the vector by
      // 26/26, 25/26 and 24/26; for h = 3 that is x = 56, 55, 54 at y = 30. The other marks are a
      // single pixel in the dark plane only.
      if (h % 3 == 0) {
        for (int k = 0; k < 3; ++k) both(c + dx * (26 - k) / 26, c + dy * (26 - k) / 26);
      } else {
        Set(f.dark, c + dx, c + dy);
      }
    }
    for (int y = 6; y <= c; ++y) both(c, y);  // the minute hand at 12
    return f;
  }();
  return face;
}

void Fill(int x, int y, int w, int h) {
  FillRect(x, y, w, h, 1);
}

// Formats into a zero-filled 50-byte buffer and returns the text up to its first zero byte.
std::string Formatted(const BcdNumber& value) {
  std::array<char, 50> text{};
  FormatMenuItemValue(text, value, 0, 6);
  return text.data();
}

// Builds the BCD value from decimal text; a failed parse yields a default BcdNumber.
BcdNumber Degrees(int value) {
  return ParseBcdDecimal(std::to_string(value)).value_or(BcdNumber{});
}

// The two angle texts of an hour in the current unit, as characters to draw.
struct AngleTexts {
  std::string first, second;
};

// The two angles are 30 hn and 360 - 30 hn degrees. Exact pi fractions are used only with the
// radian unit, 2D setup on and MathLine output off; for hn = 3 that picks entries 3 and 9.
// Otherwise unit 4 keeps degrees, Grads multiplies by 10/9 (90 becomes 100), and every other unit
// multiplies by pi/180.
AngleTexts TextsOf(int hn) {
  const uint8_t unit = SETUP_ANGLE;
  if (unit == Radians && IsSetup2D == 1 && IsSetupMathLineOUT == 0)
    return {ExactRadians[static_cast<std::size_t>(hn)], ExactRadians[static_cast<std::size_t>(12 - hn)]};
  BcdNumber first = Degrees(30 * hn);
  BcdNumber second = Degrees(360 - 30 * hn);
  for (BcdNumber* theta : {&first, &second}) {
    if (unit == 4) continue;
    if (unit == Grads) {
      emu::CallBcdMul(theta->data(), Ten.data());
      emu::CallBcdDiv(theta->data(), Nine.data());
    } else {
      emu::CallBcdMul(theta->data(), Pi.data());
      emu::CallBcdDiv(theta->data(), HalfTurn.data());
    }
  }
  // bSetDispType is forced to 0 only while the two values are formatted, then put back, so the
  // setting is unchanged once the clock is drawn.
  const uint8_t disp_type = bSetDispType;
  bSetDispType = 0;
  AngleTexts texts{Formatted(first), Formatted(second)};
  bSetDispType = disp_type;
  return texts;
}

void DrawClock(int hour) {
  // Example: hour 12 gives hn = 0, with angles 0 and 360 degrees.
  const int hn = hour == 12 ? 0 : hour;
  IsWriteVRAM = 1;
  ClearVram(ClearFirstPage);
  StateMain = 0;
  bFontSize = kFontLarge;
  StateInput = InputResultShown;
  now_page = ClockViewPage;
  const Face& face = ClockFacePicture();
  BlitBitmapShifted(5, 2, 60, 60, face.light.data(), face.dark.data());
  DrawHourHand(static_cast<uint8_t>(hn));
  GradationType = 2;
  DrawGlyph(72, 2, ClockMark);
  GradationType = 3;
  const std::string time = IntToDecimalText(static_cast<unsigned>(hour));
  // Right-aligns the hour before the fixed ":00" at x = 110, at 11 pixels per character: "12"
  // starts at 88, "3" at 99.
  DrawString((10 - static_cast<int>(time.size())) * 11, 2, time);
  DrawString(110, 2, ":00");
  DrawString(88, 18, "\xC4" "1:");
  DrawString(88, 34, "\xC4" "2:");
  const AngleTexts texts = TextsOf(hn);
  // The smaller angle stands in the upper row.
  const bool first_smaller = 30 * hn < 360 - 30 * hn;
  // For hn up to 5 the first angle is smaller. At hn = 6 both are 180 and the second goes on top,
  // as it does from hn = 7 on, e.g. 150 above 210.
  DrawString(121, 18, first_smaller ? texts.first : texts.second);
  DrawString(121, 34, first_smaller ? texts.second : texts.first);
  DrawString(88, 50, "\xC4" "1\x94\xC4" "2");
  VramToLcd(0);
}

}  // namespace

// Draws the hour hand for hn 0 to 11 with GradationType 3, from a table of start points and
// per-step offsets; larger values draw nothing. Quarter hours stamp seven 4 x 4 squares along the
// step, so hour 3, starting at (35, 30) with step (2, 0), covers x 35 to 50 and y 30 to 33. Hours
// 1, 5, 7 and 11 use eight 4-wide slabs, and hours 2, 4, 8 and 10 use seven 4-tall slabs. Both
// kinds end with one or two tip pixels placed after the last step.
void DrawHourHand(uint8_t hn) {
  if (hn > 11) return;
  struct Hand {
    int x, y, dx, dy;
  };
  constexpr std::array<Hand, 12> hands = {{{33, 28, 0, -2},
                                           {34, 30, 1, -2},
                                           {35, 29, 2, -1},
                                           {35, 30, 2, 0},
                                           {35, 31, 2, 1},
                                           {33, 31, 1, 2},
                                           {33, 32, 0, 2},
                                           {33, 31, -1, 2},
                                           {32, 31, -2, 1},
                                           {31, 30, -2, 0},
                                           {32, 29, -2, -1},
                                           {32, 30, -1, -2}}};
  const Hand& hand = hands[hn];
  int x = hand.x;
  int y = hand.y;
  GradationType = 3;
  if (hn % 3 == 0) {
    for (int k = 0; k < 7; ++k, x += hand.dx, y += hand.dy) Fill(x, y, 4, 4);
    return;
  }
  if (hn == 1 || hn == 5 || hn == 7 || hn == 11) {
    for (int k = 1; k <= 8; ++k, x += hand.dx, y += hand.dy) {
      // Slabs 3 and 7 are one pixel tall. For hours 1 and 11, y moves down one pixel before
      // drawing, which also shifts every later slab. For hours 5 and 7 the shift up comes after
      // drawing, so only the later slabs move.
      const bool thin = k == 3 || k == 7;
      if (thin && (hn == 1 || hn == 11)) ++y;
      Fill(x, y, 4, thin ? 1 : 2);
      if (thin && (hn == 5 || hn == 7)) --y;
    }
    if (hn == 1) Fill(x, y + 1, 1, 1);
    if (hn == 5) {
      Fill(x, y, 4, 1);
      Fill(x, y + 1, 3, 1);
    }
    if (hn == 7) {
      Fill(x, y, 4, 1);
      Fill(x + 1, y + 1, 3, 1);
    }
    if (hn == 11) Fill(x + 3, y + 1, 1, 1);
    return;
  }
  for (int k = 1; k <= 7; ++k, x += hand.dx, y += hand.dy) {
    // Slab 4 is two pixels wide. For hours 8 and 10 it and all later slabs move one pixel right;
    // for hours 2 and 4 only the later slabs move one pixel left.
    const bool narrow = k == 4;
    if (narrow && (hn == 8 || hn == 10)) ++x;
    Fill(x, y, narrow ? 2 : 3, 4);
    if (narrow && (hn == 2 || hn == 4)) --x;
  }
  if (hn == 2) {
    Fill(x - 1, y, 1, 1);
    Fill(x + 1, y + 3, 1, 1);
  }
  if (hn == 4) {
    Fill(x, y + 3, 1, 1);
    Fill(x + 1, y, 1, 2);
  }
  if (hn == 8) {
    Fill(x + 1, y, 1, 2);
    Fill(x + 2, y + 3, 1, 1);
  }
  if (hn == 10) {
    Fill(x + 3, y, 1, 1);
    Fill(x + 1, y + 3, 1, 1);
  }
}

// The hour lives only in this loop, so each entry starts again at 12; NowKeyCode receives every
// key read before it is handled.
uint16_t RunClockView() {
  int hour = 12;
  for (;;) {
    DrawClock(hour);
    const uint16_t key = GetKey(KeysNoFormatCatalogFunctionToolsSettingsPassQr);
    NowKeyCode = key;
    switch (key) {
      case KeyCodeUp:
        hour = hour == 12 ? 1 : hour + 1;
        break;
      case KeyCodeDown:
        hour = hour == 1 ? 12 : hour - 1;
        break;
      case KeyCodeHome:
        return StepHome;
      case KeyCodeBack:
      case KeyCodeAc:
        return StepBack;
      default:
        break;
    }
  }
}

}  // namespace fw
