// Exact one-argument workers, powers and roots on the work slots: a fraction is treated as
// numerator and denominator and stays exact while both parts come out whole; anything else
// is computed in decimal. The plain cube and cube root belong here too.
#pragma once

namespace fw {

void BcdCubeWorker();      // W0 := W0^3
void BcdCubeRootWorker();  // W0 := the cube root of W0

void BcdExactUnaryB();    // W0 := 1 / W0
void BcdExactUnaryD();    // W0 := the square root of W0
void BcdExactCubeRoot();  // W0 := the cube root of W0
void BcdExactCube();      // W0 := W0^3

// W0 radicand, W1 index: W0 := W0^(1/W1).
void BcdExactRoot();
// W0 base, W1 exponent: W0 := W0^W1.
void BcdExactPower();
// For a negative W0 with a fraction W1 (exponent, or index while BcdPowerState is 0x10 or
// more): W0 := |W0|, W1 := the decimal value of W1 and BcdPowerState += 5 when the result
// is negative, or W0 := BcdInvalidValue when there is no real result. Otherwise W0 and W1
// stay. T2 := the incoming W1 in every case.
void BcdExactPowerNegativeBase();

}  // namespace fw
