// The short animations played before a dice or coin run.
#pragma once

#include <span>

#include "firmware/system/display/animation.h"

namespace fw {

// Five frames: a die bouncing across the screen above its shadow, shown 8, 8, 8, 8 and 20
// units.
std::span<const AnimationRecord> DiceAnimation();
// Eleven frames of a coin turning above its shadow, 4 units each, the last 12.
std::span<const AnimationRecord> CoinAnimation();

}  // namespace fw
