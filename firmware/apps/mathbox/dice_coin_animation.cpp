/*
 * Builds the dice and coin animations as compile-time tables and hands them out as spans. Bitmaps
 * are written as text art and packed by Art. Each step of an animation is a pair of records: the
 * shadow on one plane at a fixed y, then the object with the same bitmap in both planes and its
 * delay. DiceAnimation gives five pairs, the die at a new x and height each time. CoinAnimation
 * gives eleven pairs at one x, with the coin rising and falling while its picture cycles.
 */
#include "firmware/apps/mathbox/dice_coin_animation.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace fw {
namespace {

constexpr int kSide = 16;
constexpr int kShadowHeight = 3;
constexpr uint8_t kShadowY = 56;

// 16-pixel rows of text art, '#' lit, as two bytes a row.
template <int Height>
constexpr std::array<uint8_t, 2 * Height> Art(std::string_view art) {
  // Packs rows in order, most significant bit leftmost, and a newline starts the next row.
  // Characters past column 16 or row Height are dropped, and anything but '#' leaves the bit
  // clear. Example: a row starting "#.##" followed by dots packs to 0xB0, 0x00.
  std::array<uint8_t, 2 * Height> bytes{};
  int row = 0;
  int column = 0;
  for (const char c : art) {
    if (c == '\n') {
      ++row;
      column = 0;
      continue;
    }
    if (c == '#' && row < Height && column < kSide) bytes[2 * row + column / 8] |= static_cast<uint8_t>(0x80 >> column % 8);
    ++column;
  }
  return bytes;
}

constexpr auto kDie = Art<kSide>(
    "################\n"
    "#..............#\n"
    "#.##........##.#\n"
    "#.##........##.#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#......##......#\n"
    "#......##......#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#.##........##.#\n"
    "#.##........##.#\n"
    "#..............#\n"
    "################\n");

// Light grey: plane 1 only.
constexpr auto kShadow = Art<kShadowHeight>(
    "...##########...\n"
    ".##############.\n"
    "...##########...\n");

// The coin seen from its face, then ever more edge-on.
constexpr auto kCoinFace = Art<kSide>(
    ".....######.....\n"
    "...##......##...\n"
    "..#..........#..\n"
    ".#....####....#.\n"
    ".#...#....#...#.\n"
    "#...#......#...#\n"
    "#...#......#...#\n"
    "#...#......#...#\n"
    "#...#......#...#\n"
    "#...#......#...#\n"
    "#...#......#...#\n"
    ".#...#....#...#.\n"
    ".#....####....#.\n"
    "..#..........#..\n"
    "...##......##...\n"
    ".....######.....\n");
constexpr auto kCoinTilted = Art<kSide>(
    "......####......\n"
    ".....#....#.....\n"
    "....#......#....\n"
    "....#..##..#....\n"
    "...#..#..#..#...\n"
    "...#..#..#..#...\n"
    "...#..#..#..#...\n"
    "...#..#..#..#...\n"
    "...#..#..#..#...\n"
    "...#..#..#..#...\n"
    "...#..#..#..#...\n"
    "...#..#..#..#...\n"
    "....#..##..#....\n"
    "....#......#....\n"
    ".....#....#.....\n"
    "......####......\n");
constexpr auto kCoinEdge = Art<kSide>(
    ".......##.......\n"
    ".......##.......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    "......####......\n"
    ".......##.......\n"
    ".......##.......\n");

// Shadow record: 16 x 3 at y = 56, first plane only, delay 0.
constexpr AnimationRecord Shadow(uint8_t x) {
  return {x, kShadowY, kSide, kShadowHeight, kShadow.data(), nullptr, 0};
}

// Object record: the same 16 x 16 bitmap in both planes, shown for delay units.
constexpr AnimationRecord Black(uint8_t x, uint8_t y, const uint8_t* picture, uint8_t delay) {
  return {x, y, kSide, kSide, picture, picture, delay};
}

constexpr uint8_t kCoinX = 88;
// Top y of the coin for each step, smallest in the middle, so the coin rises to y = 8 at step 5
// and drops back to 38.
constexpr std::array<uint8_t, 11> kCoinHeights = {38, 28, 20, 14, 10, 8, 10, 14, 20, 28, 38};

// Shadow and die alternate, one pair per bounce; the die's y varies while the shadow stays at y =
// 56 below the same x, and the last pair holds 20 units.
constexpr std::array<AnimationRecord, 10> kDiceFrames = {
    Shadow(8),   Black(8, 10, kDie.data(), 8),    Shadow(43),  Black(43, 24, kDie.data(), 8),
    Shadow(75),  Black(75, 14, kDie.data(), 8),   Shadow(119), Black(119, 32, kDie.data(), 8),
    Shadow(150), Black(150, 38, kDie.data(), 20),
};

// Evaluated at compile time for kCoinFrames. Step i uses face, tilted, edge, tilted by i mod 4,
// except step 10, which is forced to the face and held 12 units instead of 4; for example, step 5
// is tilted at y = 8.
constexpr std::array<AnimationRecord, 22> CoinFrames() {
  const std::array<const uint8_t*, 4> turn = {kCoinFace.data(), kCoinTilted.data(), kCoinEdge.data(),
                                              kCoinTilted.data()};
  std::array<AnimationRecord, 22> frames{};
  for (int i = 0; i < 11; ++i) {
    frames[2 * i] = Shadow(kCoinX);
    const uint8_t delay = i == 10 ? 12 : 4;
    const uint8_t* picture = i == 10 ? kCoinFace.data() : turn[i % 4];
    frames[2 * i + 1] = Black(kCoinX, kCoinHeights[i], picture, delay);
  }
  return frames;
}
constexpr std::array<AnimationRecord, 22> kCoinFrames = CoinFrames();

}  // namespace

std::span<const AnimationRecord> DiceAnimation() {
  return kDiceFrames;
}

std::span<const AnimationRecord> CoinAnimation() {
  return kCoinFrames;
}

}  // namespace fw
