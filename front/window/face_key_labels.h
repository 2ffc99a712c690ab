// What the face prints on each key: its label and, where the calculator names it, the
// function the key has with SHIFT. Plain data, no Qt.
#pragma once

#include <span>

enum class KeyStyle { Dark, Light, Alert, Execute };

// A label is a text, or one of the template keys' pictures that no text shows well.
enum class Glyph { Text, Fraction, Root, Power, LogBase, TenPower, Up, Down, Left, Right };

struct KeyArt {
  int number;  // 0 for the ON key
  KeyStyle style;
  Glyph glyph;
  const char* text;     // UTF-8; a line break splits a two-line label
  const char* shifted;  // the key's function with SHIFT, where the calculator names it
  bool shiftKey = false;
};

// One row per key of the face.
std::span<const KeyArt> FaceKeyLabels();
