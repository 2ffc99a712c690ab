// The native kernels of the polynomial equation solvers, which the converted equation code
// reaches through the services. A kernel given a record is handed the bytes from its start
// to the end of RAM, which it must not pass.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// Marks the equal ones among the flagged 28-byte complex results of a list of 30-byte
// records.
uint8_t MarkDuplicateRoots(std::span<uint8_t> list, uint8_t count);
// 1 when both intermediate values of the coefficient work area test as non-real.
uint8_t PolyPrepareCubicTerms();
uint8_t PolyStoreReducedRoots(uint8_t index);
uint8_t PolyRootPairFromSquareRoot(std::span<uint8_t> record);
uint8_t PolyRootLoopComplex(std::span<uint8_t> record);
uint8_t PolyRootPairFromCoefficients(std::span<uint8_t> record);
uint8_t PolyTestRootTerms(std::span<uint8_t> record, uint8_t argument);

}  // namespace fw
