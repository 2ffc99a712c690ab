// The Reri Zaz's number line and circle: each runs until the user leaves it and answers a
// step result (StepBack, StepHome).
#pragma once

#include <cstdint>

namespace fw {

uint16_t RunNumberLineApp();
uint16_t RunCircleApp();

}  // namespace fw
