/*
 * Each key's printed art, as one constant table in face order, handed out whole as a span. The
 * face picture finds a key's row by its number and takes the first row that matches, so each
 * number belongs in one row only, and a key whose number has no row is left off the face. A row
 * gives the cap's style, its glyph, the UTF-8 label and the shifted name or null. Only the SHIFT
 * row sets shiftKey, which inks its label in the fixed colour the picture keeps for it. Label
 * length matters: more than three characters, or a line break, makes a small word label.
 */
#include "front/window/face_key_labels.h"

namespace {

// The negative sign is SHIFT with the minus key; the key left of sin types the argument
// separator, and with SHIFT the statement separator.
constexpr KeyArt kKeyArt[] = {
    {0, KeyStyle::Dark, Glyph::Text, "ON", nullptr},
    {82, KeyStyle::Dark, Glyph::Text, "HOME", nullptr},
    {84, KeyStyle::Dark, Glyph::Up, "", nullptr},
    {86, KeyStyle::Dark, Glyph::Text, "PAGE\nUP", nullptr},
    {71, KeyStyle::Dark, Glyph::Text, "SETTINGS", nullptr},
    {72, KeyStyle::Dark, Glyph::Text, "BACK", nullptr},
    {73, KeyStyle::Dark, Glyph::Left, "", nullptr},
    {74, KeyStyle::Dark, Glyph::Text, "OK", nullptr},
    {75, KeyStyle::Dark, Glyph::Right, "", nullptr},
    {76, KeyStyle::Dark, Glyph::Text, "PAGE\nDOWN", nullptr},
    {64, KeyStyle::Dark, Glyph::Down, "", nullptr},
    {61, KeyStyle::Dark, Glyph::Text, "SHIFT", nullptr, true},
    {62, KeyStyle::Dark, Glyph::Text, "VARIABLE", nullptr},
    {63, KeyStyle::Dark, Glyph::Text, "FUNCTION", nullptr},
    {65, KeyStyle::Dark, Glyph::Text, "CATALOG", nullptr},
    {66, KeyStyle::Dark, Glyph::Text, "TOOLS", nullptr},
    {51, KeyStyle::Dark, Glyph::Text, "x", "QR"},
    {52, KeyStyle::Dark, Glyph::Fraction, "", nullptr},
    {53, KeyStyle::Dark, Glyph::Root, "", nullptr},
    {54, KeyStyle::Dark, Glyph::Power, "", nullptr},
    {55, KeyStyle::Dark, Glyph::Text, "x²", "log"},
    {56, KeyStyle::Dark, Glyph::LogBase, "", "ln"},
    {41, KeyStyle::Dark, Glyph::Text, ",", ":"},
    {42, KeyStyle::Dark, Glyph::Text, "sin", nullptr},
    {43, KeyStyle::Dark, Glyph::Text, "cos", nullptr},
    {44, KeyStyle::Dark, Glyph::Text, "tan", nullptr},
    {45, KeyStyle::Dark, Glyph::Text, "(", "="},
    {46, KeyStyle::Dark, Glyph::Text, ")", nullptr},
    {31, KeyStyle::Light, Glyph::Text, "7", nullptr},
    {32, KeyStyle::Light, Glyph::Text, "8", nullptr},
    {33, KeyStyle::Light, Glyph::Text, "9", nullptr},
    {34, KeyStyle::Alert, Glyph::Text, "DEL", "INS"},
    {35, KeyStyle::Alert, Glyph::Text, "AC", nullptr},
    {21, KeyStyle::Light, Glyph::Text, "4", "A"},
    {22, KeyStyle::Light, Glyph::Text, "5", "B"},
    {23, KeyStyle::Light, Glyph::Text, "6", "C"},
    {24, KeyStyle::Light, Glyph::Text, "×", nullptr},
    {25, KeyStyle::Light, Glyph::Text, "÷", nullptr},
    {11, KeyStyle::Light, Glyph::Text, "1", "D"},
    {12, KeyStyle::Light, Glyph::Text, "2", "E"},
    {13, KeyStyle::Light, Glyph::Text, "3", "F"},
    {14, KeyStyle::Light, Glyph::Text, "+", nullptr},
    {15, KeyStyle::Light, Glyph::Text, "−", "(−)"},
    {57, KeyStyle::Light, Glyph::Text, "0", nullptr},
    {47, KeyStyle::Light, Glyph::Text, ".", nullptr},
    {37, KeyStyle::Light, Glyph::TenPower, "", nullptr},
    {27, KeyStyle::Light, Glyph::Text, "S⇔D", nullptr},
    {17, KeyStyle::Execute, Glyph::Text, "EXE", nullptr},
};

}  // namespace

// The array has static storage, so the span over all its rows stays valid for the whole run;
// callers only read it, and adding a row here is enough to label one more key.
std::span<const KeyArt> FaceKeyLabels() {
  return kKeyArt;
}
