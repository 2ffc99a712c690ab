// The distribution calculations the distribution screen runs: the entry for one value and
// the list variant, the seven workers, the parameter checks and the stores into the result
// cell. The entries and workers are converted routines: status in R0 (0 success, 1 break,
// 3 math error, 8 argument error, 11 time-out, or the kind of a special value); R4-R15 and
// SP kept. The checks and stores, which only the workers' native steps call, take the
// operand's address and return that status.
#pragma once

#include <cstdint>

namespace fw {

// Runs the worker of MODE_sub (1 to 7; anything else the normal density). On success the
// result also goes to Ans and to the result display.
void CalcDistribution();
// Runs the worker of MODE_sub (4 to 7) for each x of the list, writing each row's result or
// error value beside it. Ends at a break (1) or a refused shared parameter (its status).
void CalcDistributionList();

// The workers: parameters from DistrParams, the value or error value into DistrResult. A
// refused p, N or λ also leaves 0xFF in R1, otherwise R1 is 0.
void NormalPd();
void NormalCd();
void InverseNormal();
void BinomialPd();
void BinomialCd();
void PoissonPd();
void PoissonCd();

// Tests the number at `operand` without changing it: 0 when accepted, 8 when not, a
// special value's kind.
uint8_t DistrCheckPositive(uint16_t operand);
uint8_t DistrCheckWhole(uint16_t operand);
uint8_t DistrCheckPositiveWhole(uint16_t operand);
uint8_t DistrCheckUnitInterval(uint16_t operand);
uint8_t DistrCheckNonNegative(uint16_t operand);

// DistrResult := the number at `operand` with its last digits snapped; the kind stored.
uint8_t DistrStoreResult(uint16_t operand);
// DistrResult := 0, 1, -9.99E99, 9.99E99; 0.
uint8_t DistrStoreZero();
uint8_t DistrStoreOne();
uint8_t DistrStoreMinusMax();
uint8_t DistrStorePlusMax();
// DistrResult := the special value of kind `status`; `status`.
uint8_t DistrStoreError(uint8_t status);

namespace distr {

// A worker's outcome: its status and whether a shared parameter was refused.
struct WorkerOutcome {
  uint8_t status = 0;
  bool shared_refused = false;
};
// Stores the error value of `status`; the outcome marks a shared parameter.
WorkerOutcome Refused(uint8_t status, bool shared = false);
inline WorkerOutcome Done(uint8_t status) {
  return {status, false};
}
// R0 and R1 as the workers leave them.
void AnswerWorker(WorkerOutcome outcome);

}  // namespace distr
}  // namespace fw
