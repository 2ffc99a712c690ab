// Frame animations played before some simulations.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// One picture of an animation; a non-zero delay (in 50 ms units) ends a frame.
struct AnimationRecord {
  uint8_t x;
  uint8_t y;
  uint8_t width;
  uint8_t height;
  const uint8_t* plane1;  // either may be absent (nullptr: zeros)
  const uint8_t* plane2;
  uint8_t delay;
};

// Plays the records frame by frame on the first page: each frame starts from a blank page,
// draws its pictures (one that would reach past x 192 is skipped), is shown and stays for
// the delay of its last record. A frame whose delay never comes ends with the records.
void PlayAnimation(std::span<const AnimationRecord> records);

}  // namespace fw
