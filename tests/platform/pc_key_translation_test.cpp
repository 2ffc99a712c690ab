// Real Qt key events, through the translator, into the PC-key map: the map must see the
// codes Windows would have delivered, never Qt's key codes.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QString>
#include <optional>

#include "front/face/face_key_table.h"
#include "front/face/pc_key_table.h"
#include "platform/pc_key_translation.h"

namespace {

// As the main window looks keys up: the key-down's virtual key first, then each character.
std::optional<KeyPair> CalculatorKey(const platform::PcKeyStroke& stroke) {
  KeyPair pair;
  // The true flag asks for a lookup by virtual key, while characters go through with false. So a
  // character whose code equals a virtual key, such as 'p' = 0x70 like F1's, does not take F1's
  // key.
  if (MapPcKey(stroke.virtualKey, pair, true)) return pair;
  for (const char32_t c : stroke.characters) {
    if (MapPcKey(c, pair, false)) return pair;
  }
  return std::nullopt;
}

// text is what the event carries, and as UTF-32 it is what the stroke's characters must equal.
struct EventCase {
  const char* what;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  std::uint32_t virtualKey;  // what Windows would report
  int calculatorKey;         // key number; -1 none, 0 the ON key
};

TEST(PcKeyTranslation, QtKeyEventsReachTheRightCalculatorKey) {
  // Point and comma have no virtual key, 0, so their key comes from the character; the keypad
  // point gets 0x6E, and keypad Enter gets the same 0x0D as Return.
  const EventCase cases[] = {
      {"point", Qt::Key_Period, Qt::NoModifier, ".", 0, 47},
      {"comma", Qt::Key_Comma, Qt::NoModifier, ",", 0, 47},
      {"keypad point", Qt::Key_Period, Qt::KeypadModifier, ".", 0x6E, 47},
      {"open bracket", Qt::Key_ParenLeft, Qt::ShiftModifier, "(", 0, 45},
      {"close bracket", Qt::Key_ParenRight, Qt::ShiftModifier, ")", 0, 46},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", 0x43, -1},
      {"c", Qt::Key_C, Qt::NoModifier, "c", 0x43, 65},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 0x09, 35},
      {"Space", Qt::Key_Space, Qt::NoModifier, " ", 0x20, 35},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b", 0x1B, -1},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", 0x2E, 34},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 0x08, 34},
      {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 0x0D, 17},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 0x0D, 17},
      {"F1", Qt::Key_F1, Qt::NoModifier, "", 0x70, 61},
      {"F3", Qt::Key_F3, Qt::NoModifier, "", 0x72, 82},
      {"F4", Qt::Key_F4, Qt::NoModifier, "", 0x73, 0},
      {"Home", Qt::Key_Home, Qt::NoModifier, "", 0x24, 82},
      {"Down", Qt::Key_Down, Qt::NoModifier, "", 0x28, 64},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, "", 0x21, 86},
      {"X", Qt::Key_X, Qt::ShiftModifier, "X", 0x58, 51},
      {"s", Qt::Key_S, Qt::NoModifier, "s", 0x53, 61},
      {"p (F1's virtual key as a character)", Qt::Key_P, Qt::NoModifier, "p", 0x50, -1},
      {"keypad 7", Qt::Key_7, Qt::KeypadModifier, "7", 0x67, 31},
      {"minus", Qt::Key_Minus, Qt::NoModifier, "-", 0, 15},
      {"caret", Qt::Key_AsciiCircum, Qt::ShiftModifier, "^", 0, 54},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    // Each event is built directly, so the translator sees only the key, the modifiers and the
    // text given in the row.
    const platform::PcKeyStroke stroke = platform::TranslateKeyEvent(event);
    EXPECT_EQ(stroke.virtualKey, c.virtualKey);
    EXPECT_EQ(stroke.characters, QString::fromLatin1(c.text).toStdU32String());
    const std::optional<KeyPair> pair = CalculatorKey(stroke);
    // A negative calculatorKey means no key at all. Ctrl+C shares virtual key 0x43 with a lone c
    // yet finds none, so that virtual key maps to nothing and c is found through its character.
    EXPECT_EQ(pair.has_value(), c.calculatorKey >= 0);
    if (pair && c.calculatorKey > 0) {
      EXPECT_EQ(KeyNumber(*pair), c.calculatorKey);
    }
    // Zero is not a key number but marks the ON key, which is compared as a whole pair with
    // kOnKeyPair instead of through KeyNumber.
    if (pair && c.calculatorKey == 0) {
      EXPECT_EQ(*pair, kOnKeyPair);
    }
  }
}

TEST(PcKeyTranslation, CharactersComeFromTheTextWholeWhenSeveral) {
  // Key 0 gives virtual key 0, and the stroke keeps both code points of the text rather than the
  // first alone.
  const QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("é√"));
  const platform::PcKeyStroke stroke = platform::TranslateKeyEvent(event);
  EXPECT_EQ(stroke.virtualKey, 0u);
  EXPECT_EQ(stroke.characters, std::u32string(U"é√"));
}

}  // namespace
