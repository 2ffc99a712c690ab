// Decimal arithmetic on the 26-digit wide values of the kernels (bytes +1..+13 of a work
// slot). Byte +0 of both slots is neither read nor written. C holds the decimal carry or
// borrow out of d1: a borrow means the difference went negative (ten's complement).
#pragma once

namespace fw {

void BcdWideSubW0W1();  // W0 := W0 - W1
void BcdWideAddW0W1();  // W0 := W0 + W1
void BcdWideSubW1W3();  // W1 := W1 - W3
void BcdWideAddW1W3();  // W1 := W1 + W3

}  // namespace fw
