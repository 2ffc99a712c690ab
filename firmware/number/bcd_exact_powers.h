// Exact one-argument workers on W0: a fraction is treated as numerator and denominator,
// a plain number in decimal; and the plain cube and cube root.
#pragma once

namespace fw {

void BcdCubeWorker();      // W0 := W0^3
void BcdCubeRootWorker();  // W0 := the cube root of W0

void BcdExactUnaryB();    // W0 := 1 / W0
void BcdExactUnaryD();    // W0 := the square root of W0
void BcdExactCubeRoot();  // W0 := the cube root of W0
void BcdExactCube();      // W0 := W0^3

}  // namespace fw
