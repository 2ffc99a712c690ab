// Q1, the median and Q3 of one-variable data, all three from one sorted copy of the list
// made on the emulated stack and kept in StatQuartileCache while IsStatBIOSok is set.
#pragma once

namespace fw {

// ER0 = destination: [ER0] := Q1, Med or Q3; R0 = its kind (3 no valid data, 1 the copy
// could not be made). R4-R15 and SP kept.
void StatQuartile1();
void StatMedian();
void StatQuartile3();
// R0 = 3 for no rows or a frequency that cannot be used; else R0 = 0 and R1 = 1 when some
// frequency has a fractional part.
void StatCheckFrequencies();
// ER0 = a number (converted in place when flagged 0x20 or 0x40): R0 = 1 when it is 0 or a
// plain positive number from 1E-9 to below 1E10, else 0.
void StatFrequencyInRange();

}  // namespace fw
