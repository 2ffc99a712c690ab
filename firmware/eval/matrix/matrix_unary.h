// The handlers of MatrixOpTable that compute with whole matrices: transpose (entry 4),
// determinant (3), inverse (6), row echelon form (16) and reduced row echelon form (17).
// ER0 = the value holding the matrix reference; the slot it names is changed in place (the
// determinant replaces the reference and leaves the slot). R0 := 0, or the error's kind
// with the value made the special value of that kind: 3 no matrix or singular, 9 undefined
// or not square, 1 after a break, 7 when the stack cannot hold the frame. XR4 and QR8 kept.
#pragma once

namespace fw {

void MatTranspose();
void MatDeterminant();
void MatInverse();
void MatRowEchelon();
void MatReducedRowEchelon();

}  // namespace fw
