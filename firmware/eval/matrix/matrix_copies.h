// Whole matrices moved between the slots of the matrix work area.
#pragma once

namespace fw {

// R0 = emulated address of a result number whose flag nibble marks a matrix or a vector:
// that matrix or vector is copied into the answer slot.
void CopyMatrixSlotB();

}  // namespace fw
