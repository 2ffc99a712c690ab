// The distribution calculations the distribution screen runs: the entry for one value and
// the list variant, the seven workers, the parameter checks and the stores into the result
// cell. Converted routines: operand address in ER0 where there is one, status in R0
// (0 success, 1 break, 3 math error, 8 argument error, 11 time-out, or the kind of a
// special value); R4-R15 and SP kept.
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

// [ER0] tested, not changed: R0 = 0 when accepted, 8 when not, a special value's kind.
void DistrCheckPositive();
void DistrCheckWhole();
void DistrCheckPositiveWhole();
void DistrCheckUnitInterval();
void DistrCheckNonNegative();

// DistrResult := [ER0] with its last digits snapped; R0 = the kind stored.
void DistrStoreResult();
// DistrResult := 0, 1, -9.99E99, 9.99E99; R0 = 0.
void DistrStoreZero();
void DistrStoreOne();
void DistrStoreMinusMax();
void DistrStorePlusMax();
// DistrResult := the special value of kind R0; R0 kept, R1 = 0.
void DistrStoreError();

namespace distr {

// The same from native steps.
uint8_t CheckPositive(uint16_t v);
uint8_t CheckWhole(uint16_t v);
uint8_t CheckPositiveWhole(uint16_t v);
uint8_t CheckUnitInterval(uint16_t v);
uint8_t CheckNonNegative(uint16_t v);
uint8_t StoreResult(uint16_t v);
uint8_t StoreError(uint8_t status);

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
