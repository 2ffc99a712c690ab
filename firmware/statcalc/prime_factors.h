// The factor form of a whole-number result: the product of its prime powers.
#pragma once

namespace fw {

// ER0 = the number to factor (a whole number from 1 to below 10^10; not changed). Writes the
// factor list (factor_list_work.h): trial division by the 168 primes below 1000, then the
// cofactor left, if any, as the last factor. R0 := 1 when that cofactor is 1009^2 or more
// (not proven prime), else 0.
void PrimeFactorList();

}  // namespace fw
