// The sets of command keys that screens take as one, against the codes each screen's keys
// are listed by: every command code is asked of every set, so a set that takes one key too
// many shows as well as one that misses a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "firmware/system/keys/key_sets.h"

namespace {

using Codes = std::vector<uint16_t>;

Codes CodesFrom(uint16_t first, uint16_t last) {
  Codes codes;
  for (uint32_t code = first; code <= last; ++code) codes.push_back(static_cast<uint16_t>(code));
  return codes;
}

Codes Join(Codes a, const Codes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct KeySet {
  const char* what;
  bool (*asks)(uint16_t);
  Codes codes;
};

TEST(KeySetsTest, EachSetTakesItsCommandKeysAndNoOther) {
  const KeySet sets[] = {
      {"cursor keys: the arrows, also shifted, and the page keys", fw::IsCursorKey,
       Join(CodesFrom(0xFC1C, 0xFC23), {0xFC48, 0xFC49})},
      {"unshifted cursor keys: the arrows and the page keys",
       fw::IsUnshiftedCursorKey,
       {0xFC1C, 0xFC1D, 0xFC1E, 0xFC1F, 0xFC48, 0xFC49}},
      {"the four arrows", fw::IsArrowKey, {0xFC1C, 0xFC1D, 0xFC1E, 0xFC1F}},
      {"row cursor keys: up, down and the page keys", fw::IsRowCursorKey, {0xFC1C, 0xFC1D, 0xFC48, 0xFC49}},
      {"the span a cursor move looks at", fw::IsInCursorMoveSpan, CodesFrom(0xFC1C, 0xFC49)},
      {"execute keys: shifted =, = and 0xFC47", fw::IsExecuteKey, {0xFC2D, 0xFC30, 0xFC47}},
      {"= keys: shifted = and =", fw::IsEqualsKey, {0xFC2D, 0xFC30}},
  };
  // Beside every command code, no key, a digit, a two-byte token and a constant.
  const Codes asked = Join(CodesFrom(0xFC00, 0xFCFF), {0x0000, 0x0031, 0xFB24, 0xFD18, 0xFFFF});
  for (const KeySet& set : sets) {
    for (const uint16_t code : asked) {
      const bool member = std::find(set.codes.begin(), set.codes.end(), code) != set.codes.end();
      EXPECT_EQ(set.asks(code), member) << set.what << ": 0x" << std::hex << code;
    }
  }
}

}  // namespace
