// The native kernels of the matrix and linear-system solvers, which the converted equation
// code reaches through the services. Each works on records in RAM and is handed the bytes
// from its record's start to the end of RAM, which it must not pass.
//
// The elimination is Crout's LU decomposition with partial pivoting by magnitude; every
// number goes through the number engine. Statuses: 0 done, 1 break, 3 singular (inverse and
// system), or the engine's kind.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// `matrix` holds a value naming a matrix slot (0x60 + slot): the slot's n x n matrix
// (`command` = n, 1-4) replaced by its inverse. On a failure the slot is unchanged and the
// value becomes the special value of the status.
uint8_t MatrixCommandA(std::span<uint8_t> matrix, uint8_t command);
// Two 224-byte slots: A x = column 0 of B solved (n = argument); on success B goes over A
// and every element of A is snapped. On a failure B's first element holds the error value.
uint8_t MatrixCommandB(std::span<uint8_t> first, std::span<uint8_t> second, uint8_t argument);
// The first record's n rows of n + 1 numbers (rows of five numbers, n = argument 1-4, else
// 3) reduced in place as Rref( reduces; the solution (the last column) to the second
// record. 3 unless every row i leads at column i, 1 after a break.
uint8_t SolveLinearSystem(std::span<uint8_t> first, std::span<uint8_t> second, uint8_t argument);
// result := the determinant of the 224-byte matrix (n x n, n 1-4), which is overwritten by
// its decomposition. Answers the result's kind (0 for a number; a singular matrix gives 0).
uint8_t DeterminantByElimination(std::span<uint8_t> result, std::span<uint8_t> matrix, uint8_t n);

// The service of converted code: ER0 = destination number, ER2 = the matrix, n the byte on
// top of the stack. R0 := the kind (the destination then its special value), 3 when an
// address does not map.
void SvcMatrixDeterminant();

}  // namespace fw
