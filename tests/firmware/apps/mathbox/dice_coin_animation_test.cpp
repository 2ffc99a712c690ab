// The frames of the dice and coin animations: where the pictures stand and how long each
// frame stays.
#include <gtest/gtest.h>

#include <vector>

#include "firmware/apps/mathbox/dice_coin_animation.h"

namespace {

struct Frame {
  std::vector<int> xs;
  bool shadow_at_bottom = false;
  int delay = 0;
};

// Records up to one with a delay make a frame, as PlayAnimation plays them.
std::vector<Frame> Frames(std::span<const fw::AnimationRecord> records) {
  std::vector<Frame> frames(1);
  for (const auto& r : records) {
    EXPECT_LE(r.x + r.width, 192);
    EXPECT_LE(r.y + r.height, 64);
    frames.back().xs.push_back(r.x);
    if (r.y + r.height == 59 && r.y == 56) frames.back().shadow_at_bottom = true;
    if (r.delay != 0) {
      frames.back().delay = r.delay;
      frames.emplace_back();
    }
  }
  EXPECT_TRUE(frames.back().xs.empty()) << "the last record ends a frame";
  frames.pop_back();
  return frames;
}

TEST(DiceCoinAnimation, FramesStandAndLastAsTheyShould) {
  const auto dice = Frames(fw::DiceAnimation());
  ASSERT_EQ(dice.size(), 5u);
  const int dice_x[] = {8, 43, 75, 119, 150};
  const int dice_delay[] = {8, 8, 8, 8, 20};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(dice[i].shadow_at_bottom);
    EXPECT_EQ(dice[i].xs.back(), dice_x[i]);
    EXPECT_EQ(dice[i].delay, dice_delay[i]);
  }
  const auto coin = Frames(fw::CoinAnimation());
  ASSERT_EQ(coin.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(coin[i].shadow_at_bottom);
    EXPECT_EQ(coin[i].delay, i == 10 ? 12 : 4);
  }
}

}  // namespace
