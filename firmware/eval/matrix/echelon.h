// Row echelon elimination on 5-column matrices (rows of five numbers, 70 bytes): the
// forms that Ref( and Rref( give, computed with the exact entries so that fractions and
// root forms survive where those keep them.
//
// ER0 = the matrix, ER2 = the size pair (R2 rows 1-4, R3 columns 1-5), kept in ER8. The
// routines that compute answer R0 = 0, 1 after a break, the failing entry's status, or 7
// when the stack cannot hold their frame; they keep XR4 and QR8. Those that take a word
// read it from the top of the stack as the caller left it (the caller pops it).
#pragma once

#include <cstdint>

#include "firmware/apps/matvcteqn_work.h"

namespace fw {

inline constexpr unsigned EchelonColumns = 5;
inline constexpr unsigned EchelonRowBytes = 70;
inline constexpr unsigned EchelonBytes = EchelonWorkBytes;

// ER0 = a matrix slot, R2 = 0: its 4 x 4 elements to columns 0-3 of EchelonWork; R2 != 0:
// back. Nothing for slot 9 itself (a system already laid out there).
void TransferEchelonWork();
// Rows ordered by the column of their first nonzero element, zero rows last.
void OrderRowsByLeadingColumn();
// The rows with a nonzero element in the first nonzero column of row 0, by decreasing
// magnitude of that element (equal magnitudes keep their order).
void SortRowsByPivotMagnitude();
// Word: low byte 0 exact, else tolerant. Every row's leading element made exactly 1.
void NormaliseRowsByLeadingEntry();
// Forward elimination; its frame (578 bytes) holds a working copy and a new-row buffer.
void EliminateBelowPivots();
// Forward elimination of a matrix whose column 0 is zero.
void EliminateAfterZeroColumns();
// Word c: element j := element j + c (ShiftColumnsLeft); element j + c := element j, then
// elements 0 to c - 1 := 0 (ShiftColumnsRight). Word k: element (i, j) := element (i + k,
// j + k) (ExtractTrailingSubmatrix).
void ShiftColumnsLeft();
void ShiftColumnsRight();
void ExtractTrailingSubmatrix();
// Backward elimination to the reduced form.
void EliminateAboveLeadingEntries();
// ER4 = matrix, R0 and R1 = rows, R9 = columns: the rows' first R9 elements exchanged
// through the number 18 bytes below ER14 (the caller's frame). ER6 and ER12 changed.
void SwapEchelonRows();
// ER0 = EliminateBelowPivots' ER14: ER0 := its working copy's address.
void EliminationCopyAddress();

}  // namespace fw
