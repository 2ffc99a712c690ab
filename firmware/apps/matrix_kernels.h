// The native kernels of the matrix and linear-system solvers, which the converted equation
// code reaches through the services. Each works on records in RAM and is handed the bytes
// from its record's start to the end of RAM, which it must not pass.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// On a 224-byte 4 x 4 matrix record; answers a status byte.
uint8_t MatrixCommandA(std::span<uint8_t> matrix, uint8_t command);
// Row copy, pivot search, elimination and back substitution on matrix rows.
uint8_t MatrixCommandB(std::span<uint8_t> first, std::span<uint8_t> second, uint8_t argument);
// Gaussian elimination of a system whose rows are five numbers each.
uint8_t SolveLinearSystem(std::span<uint8_t> first, std::span<uint8_t> second, uint8_t argument);

}  // namespace fw
