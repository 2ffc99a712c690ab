// Whole matrices moved between the slots of the matrix work area.
#pragma once

namespace fw {

// R0 = emulated address of a result number whose flag nibble marks a matrix or a vector:
// that matrix or vector is copied into the answer slot.
void CopyMatrixSlotB();

// R0 = the slot chosen, R1 = the slot being edited: the edited slot's size record and its
// elements are copied into the chosen slot.
void CopyMatrixSlot();

}  // namespace fw
