/*
 * Dispatches the distribution screen's calculations. RunWorker picks a worker by type, lets it
 * leave its status in R0 and the shared mark in R1, and reads both back. The one-value entry then
 * copies DistrResult to Ans and to the display, and the list entry feeds each row's x through
 * DistrX and copies DistrResult beside it. The checks and stores below are the workers' common
 * steps, and every store goes to DistrResult.
 */
#include "firmware/statcalc/distributions/distribution_entry.h"

#include <algorithm>

#include "firmware/apps/distr_work.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/result_storing.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace distr {

namespace {
constexpr uint8_t SharedRefusedMark = 0xFF;
constexpr uint8_t AnsSlot = 0;

// The kind of a special value, or the answer of `accepted` for an ordinary one.
template <typename Test>
uint8_t Check(uint16_t v, Test accepted) {
  // A special value's kind is answered as the status before `accepted` runs, so the tests only
  // ever see ordinary numbers.
  const uint8_t kind = KindOf(v);
  if (kind != 0) return kind;
  return accepted() ? 0 : ArgumentError;
}

WorkerOutcome RunWorker(uint8_t type) {
  // Starting from NormalPd makes type 1 and any unknown type run the normal density.
  void (*worker)() = NormalPd;
  switch (type) {
    case DistrNormalCd:
      worker = NormalCd;
      break;
    case DistrInverseNormal:
      worker = InverseNormal;
      break;
    case DistrPoissonPd:
      worker = PoissonPd;
      break;
    case DistrPoissonCd:
      worker = PoissonCd;
      break;
    case DistrBinomialPd:
      worker = BinomialPd;
      break;
    case DistrBinomialCd:
      worker = BinomialCd;
      break;
    default:
      break;
  }
  worker();
  return {emu::Regs.R[0], emu::Regs.R[1] == SharedRefusedMark};
}

// Only the discrete types have a list variant; the binomial cumulative is the last tested.
uint8_t ListType(uint8_t type) {
  // A list request with a normal type therefore runs the binomial cumulative worker.
  const bool listed = type == DistrPoissonPd || type == DistrPoissonCd || type == DistrBinomialPd;
  return listed ? type : DistrBinomialCd;
}

}  // namespace

WorkerOutcome Refused(uint8_t status, bool shared) {
  DistrStoreError(status);
  return {status, shared};
}

void AnswerWorker(WorkerOutcome outcome) {
  emu::Regs.R[1] = outcome.shared_refused ? SharedRefusedMark : 0;
  Answer(outcome.status);
}

}  // namespace distr

using namespace distr;

void CalcDistribution() {
  const WorkerOutcome outcome = RunWorker(MODE_sub);
  // A failed worker has already written its error value, and nothing goes to Ans or the display.
  if (outcome.status != 0) {
    Answer(outcome.status);
    return;
  }
  {
    Frame frame(2);  // the value with a zero imaginary part, as variables hold them
    Copy(frame[0], DistrResult.Address());
    Copy(frame[1], Zero());
    // Slot 0, with ER2 at the two-number value, stores it as Ans; the same pair then goes to the
    // display with R2 and R3 cleared.
    emu::Regs.R[0] = AnsSlot;
    emu::Regs.SetER(2, frame[0]);
    emu::SvcStoreAnswerValue();
    emu::Regs.SetER(0, frame[0]);
    emu::Regs.R[2] = 0;
    emu::Regs.R[3] = 0;
    StoreResultForDisplay();
  }
  Answer(0);
}

// The list holds 45 rows: a larger row count never leads the walk past it.
void CalcDistributionList() {
  const uint8_t rows = std::min<uint8_t>(xListLine, DistrListRows);
  for (uint8_t row = 0; row < rows; ++row) {
    if (BreakPressed()) {
      Answer(1);
      return;
    }
    // A row's x is its first number, and its result goes in the number right after it.
    const uint16_t cell = static_cast<uint16_t>(DistrList.Address() + row * DistrListRowBytes);
    Copy(DistrX, cell);
    const WorkerOutcome outcome = RunWorker(ListType(MODE_sub));
    // Only a break or a refused shared parameter ends the walk. Any other refusal, such as an x
    // that is not whole, leaves its error value in that row and the walk goes on.
    if (outcome.status == 1 || outcome.shared_refused) {
      Answer(outcome.status);
      return;
    }
    Copy(static_cast<uint16_t>(cell + BcdBytes), DistrResult.Address());
  }
  Answer(0);
}

uint8_t DistrCheckPositive(uint16_t operand) {
  return Check(operand, [&] { return SignOf(operand) == BcdSignPositive; });
}

uint8_t DistrCheckWhole(uint16_t operand) {
  return Check(operand, [&] {
    // The fractional part is taken on a copy, so the operand stays as it was; 3.5 gives 0.5 and
    // the answer 8.
    Frame frame(1);
    Copy(frame[0], operand);
    On(BcdFracPart, frame[0]);
    return IsZero(frame[0]);
  });
}

uint8_t DistrCheckPositiveWhole(uint16_t operand) {
  // 0 fails the positive test first, so it answers 8 before the whole test runs.
  const uint8_t status = DistrCheckPositive(operand);
  return status != 0 ? status : DistrCheckWhole(operand);
}

uint8_t DistrCheckUnitInterval(uint16_t operand) {
  return Check(operand, [&] { return !IsNegative(operand) && !Greater(operand, One()); });
}

uint8_t DistrCheckNonNegative(uint16_t operand) {
  return Check(operand, [&] { return !IsNegative(operand); });
}

uint8_t DistrStoreResult(uint16_t operand) {
  Copy(DistrResult.Address(), operand);
  return On(BcdAdjustKeepFlag, DistrResult.Address());
}

// The constants are ordinary numbers, so their store always answers 0.
uint8_t DistrStoreZero() {
  DistrStoreResult(Zero());
  return 0;
}
uint8_t DistrStoreOne() {
  DistrStoreResult(One());
  return 0;
}
uint8_t DistrStoreMinusMax() {
  DistrStoreResult(ConstantAt(&DistrMinusMax));
  return 0;
}
uint8_t DistrStorePlusMax() {
  DistrStoreResult(ConstantAt(&DistrPlusMax));
  return 0;
}

uint8_t DistrStoreError(uint8_t status) {
  SetKind(DistrResult.Address(), status);
  return status;
}

}  // namespace fw
