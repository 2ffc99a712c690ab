// Cube and cube root on W0, exact where the operand allows it.
#pragma once

namespace fw {

void BcdCubeWorker();      // W0 := W0^3
void BcdCubeRootWorker();  // W0 := the cube root of W0

}  // namespace fw
