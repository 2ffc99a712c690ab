/*
 * Root-finding steps for polynomial equations and inequalities, working on numbers at fixed
 * offsets of the equation coefficient area (Coef) and work area (Work) and on caller-given root
 * records. Preparation kernels derive reduction terms into set work slots. Candidate kernels build
 * roots from square roots, and three of them confirm the roots by matching the expanded factored
 * polynomial exactly against the coefficients before writing records. Results pass through shared
 * slots such as Work(224), Work(294) and Work(406), and PolyStoreReducedRoots clears the
 * coefficient area, so each call depends on what earlier ones left. MarkDuplicateRoots then merges
 * equal records and orders them, returning a count or, in inequality mode, a layout code.
 */
#include "firmware/statcalc/equation_kernels.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "firmware/apps/matvcteqn_work.h"
#include "firmware/eval/matrix/matrix_frame.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/statcalc/ram_number_arithmetic.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using namespace ram_numbers;

constexpr uint8_t kZero = 1;      // BcdSignOf: zero
constexpr uint8_t kNegative = 2;  // BcdSignOf: negative
// Results of CallCompareOperandCopies, as MarkDuplicateRoots reads them.
constexpr uint8_t kLess = 0x02;
constexpr uint8_t kEqual = 0x01;
// A root record holds the real part at 0, the imaginary part at BcdBytes, and a two-byte
// multiplicity, low byte first, at kMultiplicity.
constexpr unsigned kRecordBytes = 56;
constexpr unsigned kMultiplicity = 28;
// Only this many records are merged and sorted.
constexpr unsigned kLargestCount = 4;

uint16_t Coef(unsigned offset) {
  return static_cast<uint16_t>(EqnCoefArea + offset);
}
uint16_t Work(unsigned offset) {
  return static_cast<uint16_t>(EqnWorkArea + offset);
}

// A converted routine on numbers in RAM, the caller's registers kept.
uint8_t Run(void (*routine)(), uint16_t first, uint16_t second = 0) {
  // The caller's registers are copied and put back, and the status is read from R0 before that.
  const emu::RegisterFile kept = emu::Regs;
  emu::Regs.SetER(0, first);
  emu::Regs.SetER(2, second);
  routine();
  const uint8_t status = emu::Regs.R[0];
  emu::Regs = kept;
  return status;
}

// Numbers of a kernel's own, on the emulated stack while it runs.
class Scratch {
 public:
  // Held() is false when the cells could not be taken; every kernel that uses Scratch then returns
  // 0.
  explicit Scratch(unsigned count) : cells_(count * BcdBytes) {}
  uint16_t operator[](unsigned k) const { return cells_.At(k * BcdBytes); }
  bool Held() const { return cells_.Held(); }

 private:
  FrameCells cells_;
};

uint8_t MulSmall(uint16_t to, uint8_t value, uint16_t holder) {
  Small(holder, value);
  return Mul(to, holder);
}
uint8_t DivSmall(uint16_t to, uint8_t value, uint16_t holder) {
  Small(holder, value);
  return Div(to, holder);
}
void Adjust(uint16_t at) {
  emu::CallBcdAdjustKeepFlag(At(at));
}
bool IsZero(uint16_t at) {
  return SignOf(at) == kZero;
}
bool IsNegative(uint16_t at) {
  return SignOf(at) == kNegative;
}
bool IsPositive(uint16_t at) {
  const uint8_t sign = SignOf(at);
  return sign != kZero && sign != kNegative;
}
// The exact square root (a root form on the natural display).
uint8_t Root(uint16_t at) {
  return Run(BcdRootSign, at);
}

// False in inequality mode, and in equation mode while the complex-result setup is 0; true in
// every other mode.
bool ComplexAllowed() {
  if (MODE_Main == ModeInequality) return false;
  return !(MODE_Main == ModeEquation && IsSetupEqnComplexResult == 0);
}

uint16_t RecordAddress(std::span<uint8_t> records, unsigned i, unsigned offset = 0) {
  return static_cast<uint16_t>(emu::EmuAddressOf(records.data()) + kRecordBytes * i + offset);
}

// Record space counts only at a nonzero emulated address with room for count records.
bool HoldsRecords(std::span<uint8_t> records, unsigned count) {
  return records.size() >= kRecordBytes * count && emu::EmuAddressOf(records.data()) != 0;
}

}  // namespace

// Coef(84) := (4 × Coef(56)³ + Coef(70)²) / 27, with Coef(98) overwritten; the division's status
// is returned.
uint8_t PolyDiscriminantTerm() {
  const uint16_t t = Coef(84);
  const uint16_t holder = Coef(98);
  Copy(t, Coef(56));
  Mul(t, Coef(56));
  Mul(t, Coef(56));
  MulSmall(t, 4, holder);
  Copy(holder, Coef(70));
  Mul(holder, Coef(70));
  Add(t, holder);
  return DivSmall(t, 27, holder);
}

// With a to d at Work(238) to Work(280), Work(420) := -((b² - 3ac)/4 + 3d) and Work(434) := 9(abc
// - 3a²d - 3c²)/8 - b³/4 + 9bd. Coef(56) to Coef(168) serve as scratch. Returns 1 when both terms
// are zero.
uint8_t PolyPrepareCubicTerms() {
  const uint16_t a = Work(238), b = Work(252), c = Work(266), d = Work(280);
  const uint16_t t1 = Coef(56), t2 = Coef(98), t3 = Coef(112), t4 = Coef(70), t5 = Coef(168), t6 = Coef(140),
                 t7 = Coef(154), k = Coef(126);
  Copy(t1, b);
  Mul(t1, b);
  Copy(t2, t1);
  Copy(t3, a);
  Mul(t3, c);
  Adjust(t3);
  Copy(t4, t3);
  MulSmall(t3, 3, k);
  Sub(t1, t3);
  DivSmall(t1, 4, k);
  DivSmall(t2, 4, k);
  Copy(t5, d);
  MulSmall(t5, 3, k);
  Add(t1, t5);
  Negate(t1);
  Copy(Work(420), t1);
  Mul(t4, b);
  Copy(t6, a);
  Mul(t6, a);
  Mul(t6, t5);
  Sub(t4, t6);
  Copy(t7, c);
  Mul(t7, c);
  Adjust(t7);
  MulSmall(t7, 3, k);
  Sub(t4, t7);
  DivSmall(t4, 8, k);
  MulSmall(t4, 9, k);
  Mul(t2, b);
  Sub(t4, t2);
  Copy(t5, b);
  Mul(t5, d);
  MulSmall(t5, 9, k);
  Add(t4, t5);
  Copy(Work(434), t4);
  return IsZero(t1) && IsZero(t4) ? 1 : 0;
}

// Work(336) := (3a² - 4b)(a² - 4b)/16 + ac - 4d; Work(350), Work(364) and Work(392) are left at a²
// - 4b, -4b and -4d.
void PolyPrepareQuarticTerms() {
  const uint16_t a = Work(238), b = Work(252), c = Work(266), d = Work(280);
  Copy(Work(350), a);
  Mul(Work(350), a);
  Adjust(Work(350));
  Copy(Work(364), b);
  Copy(Work(392), d);
  Small(Work(378), 4);
  Negate(Work(378));
  Mul(Work(364), Work(378));
  Mul(Work(392), Work(378));
  Small(Work(336), 3);
  Mul(Work(336), Work(350));
  Add(Work(336), Work(364));
  Add(Work(350), Work(364));
  Mul(Work(336), Work(350));
  Small(Work(378), 16);
  Div(Work(336), Work(378));
  Copy(Work(378), a);
  Mul(Work(378), c);
  Add(Work(336), Work(378));
  Add(Work(336), Work(392));
}

// Roots are -Work(224) ± √(|Work(294)|/2), imaginary when Work(294) is negative; both slots are
// changed in place. Returns 2 (3 in inequality mode), or 4 when a complex pair isn't allowed.
// Example: Work(224) = 1 and Work(294) = 8 give 1 and -3.
uint8_t PolyRootPairFromSquareRoot(std::span<uint8_t> records) {
  if (!HoldsRecords(records, 2)) return 0;
  const uint16_t p = Work(294);
  bool complex = false;
  if (IsNegative(p)) {
    // Checked before ComplexAllowed, so inequality mode answers 0 rather than 4.
    if (MODE_Main == ModeInequality) return 0;
    if (!ComplexAllowed()) return 4;
    Negate(p);
    complex = true;
  }
  Scratch s(1);
  if (!s.Held()) return 0;
  DivSmall(p, 2, s[0]);
  Root(p);
  Adjust(p);
  Copy(Work(336), p);
  Negate(Work(336));
  Negate(Work(224));
  const uint16_t r0 = RecordAddress(records, 0), r1 = RecordAddress(records, 1);
  Copy(r0, Work(224));
  Copy(r1, Work(224));
  if (complex) {
    Copy(r0 + BcdBytes, p);
    Copy(r1 + BcdBytes, Work(336));
  } else {
    Add(r0, p);
    Add(r1, Work(336));
  }
  return MODE_Main == ModeInequality ? 3 : 2;
}

// With r = √(-Coef(56)), negated when q is, u = (r - A)/3 and v = (-2r - A)/3. The three tests
// match x³ + Ax² + Bx + C against (x - u)²(x - v). Example: A = 0, B = -3, C = 2, Coef(56) = -9
// and q ≥ 0 give r = 3, u = 1, v = -2, and all tests are zero.
uint8_t PolyRootPairFromCoefficients(std::span<uint8_t> records) {
  if (!HoldsRecords(records, 2)) return 0;
  const uint16_t p3 = Coef(56), q = Coef(70), a = Coef(14), b = Coef(28), c = Coef(42);
  if (IsPositive(p3)) return 0;
  Scratch s(6);
  if (!s.Held()) return 0;
  const uint16_t r = s[0], u = s[1], v = s[2], t = s[3], k = s[4], w = s[5];
  Copy(r, p3);
  Negate(r);
  Root(r);
  if (IsNegative(q)) Negate(r);  // sigma r
  Copy(u, r);
  Sub(u, a);
  DivSmall(u, 3, k);
  Copy(v, r);
  MulSmall(v, 2, k);
  Negate(v);
  Sub(v, a);
  DivSmall(v, 3, k);
  // u^2 v + C, u^2 + 2uv - B, 2u + v + A, in this order.
  Copy(t, u);
  Mul(t, u);
  Copy(w, t);
  Mul(t, v);
  Add(t, c);
  if (!IsZero(t)) return 0;
  Copy(t, u);
  Mul(t, v);
  MulSmall(t, 2, k);
  Add(t, w);
  Sub(t, b);
  if (!IsZero(t)) return 0;
  Copy(t, u);
  MulSmall(t, 2, k);
  Add(t, v);
  Add(t, a);
  if (!IsZero(t)) return 0;
  Copy(RecordAddress(records, 0), v);
  Copy(RecordAddress(records, 1), u);
  return 1;
}

// Builds x² + gx + (y + h) in Coef(0) to Coef(28), with t = 2√(-Coef(56)) negated unless q is
// negative, y = (t - Work(294)/2)/3, g = ±√(2y + Work(294)) and h = -(Work(294) - 2y)/4; Work(406)
// := g/2. Returns 0 when 2y + Work(294) is negative.
uint8_t PolyStoreReducedRoots(uint8_t index) {
  const uint16_t p3 = Coef(56), q = Coef(70);
  if (IsPositive(p3)) return 0;
  Scratch s(6);
  if (!s.Held()) return 0;
  const uint16_t t = s[0], y = s[1], g = s[2], h = s[3], k = s[4], half = s[5];
  Copy(t, p3);
  Negate(t);
  Root(t);
  Adjust(t);
  MulSmall(t, 2, k);
  if (!IsNegative(q)) Negate(t);
  Copy(half, Work(294));
  DivSmall(half, 2, k);
  Copy(y, t);
  Sub(y, half);
  DivSmall(y, 3, k);
  Copy(g, y);
  MulSmall(g, 2, k);
  Copy(h, Work(294));
  Sub(h, g);
  Add(g, Work(294));
  if (IsNegative(g)) return 0;
  Root(g);
  Adjust(g);
  DivSmall(h, 4, k);
  Adjust(h);
  // σ comes from h before h is negated; g keeps its sign only when σ equals index.
  const uint8_t sigma = IsNegative(h) ? 0 : 1;
  Negate(h);
  if (sigma != index) Negate(g);
  // The coefficient area and the four root records; the quartic's terms from +224 stay.
  std::memset(At(EqnCoefArea), 0, EqnWorkAreaBytes);
  // Coef(56), Coef(70) and Work(294) were read before the clear, and g, y and h sit in scratch, so
  // the clear cannot touch them.
  emu::CallBcdSetSmallInt(1, At(Coef(0)));
  Copy(Coef(14), g);
  Copy(Work(406), g);
  DivSmall(Work(406), 2, k);
  Copy(Coef(28), y);
  Add(Coef(28), h);
  return 1;
}

// u = Work(406) - Work(224), written back to Work(406). S and P are the sum and product of records
// 0 and 1 (2·Re and Re² + Im² for a complex pair). The four tests match x⁴ + Ax³ + Bx² + Cx + D
// against (x - u)²(x² - Sx + P). On success u goes into record 2 with multiplicity 2 and 3 is
// returned; a pair that is not allowed clears records 0 and 1 and puts u into record 0, returning
// 1.
uint8_t PolyRootLoopComplex(std::span<uint8_t> records) {
  if (!HoldsRecords(records, 3)) return 0;
  const uint16_t a = Work(238), b = Work(252), c = Work(266), d = Work(280);
  Sub(Work(406), Work(224));
  Scratch s(6);
  if (!s.Held()) return 0;
  const uint16_t u = s[0], sum = s[1], product = s[2], t = s[3], k = s[4], u2 = s[5];
  Copy(u, Work(406));
  const uint16_t re0 = RecordAddress(records, 0), im0 = RecordAddress(records, 0, BcdBytes);
  const uint16_t re1 = RecordAddress(records, 1);
  const bool pair = !IsZero(im0);
  if (!pair) {
    Copy(sum, re0);
    Add(sum, re1);
    Copy(product, re0);
    Mul(product, re1);
  } else {
    Copy(sum, re0);
    MulSmall(sum, 2, k);
    Copy(product, re0);
    Mul(product, re0);
    Copy(t, im0);
    Mul(t, im0);
    Add(product, t);
  }
  Copy(u2, u);
  Mul(u2, u);
  // u^2 P - D
  Copy(t, u2);
  Mul(t, product);
  Sub(t, d);
  if (!IsZero(t)) return 0;
  // u^2 S + 2uP + C
  Copy(t, u);
  Mul(t, product);
  MulSmall(t, 2, k);
  // k is free again after the MulSmall and now holds u²S.
  Copy(k, u2);
  Mul(k, sum);
  Add(t, k);
  Add(t, c);
  if (!IsZero(t)) return 0;
  // 2uS + u^2 + P - B
  Copy(t, u);
  Mul(t, sum);
  MulSmall(t, 2, k);
  Add(t, u2);
  Add(t, product);
  Sub(t, b);
  if (!IsZero(t)) return 0;
  // 2u + S + A
  Copy(t, u);
  MulSmall(t, 2, k);
  Add(t, sum);
  Add(t, a);
  if (!IsZero(t)) return 0;
  unsigned n = 2;
  if (pair && !ComplexAllowed()) {
    std::memset(records.data(), 0, 2 * kRecordBytes);
    n = 0;
  }
  Copy(RecordAddress(records, n), u);
  const uint8_t two[2] = {2, 0};
  std::memcpy(records.data() + kRecordBytes * n + kMultiplicity, two, 2);
  return static_cast<uint8_t>(n + 1);
}

// r = √(Work(294)/6), negated when Work(308) is negative; u = r - Work(224) and v = -3r -
// Work(224). For argument 0 the four tests match the quartic against (x - u)³(x - v); any other
// argument skips them. Record 0 gets the larger of the two, since r ≥ 0 gives u ≥ v and r ≤ 0
// gives v ≥ u.
uint8_t PolyTestRootTerms(std::span<uint8_t> records, uint8_t argument) {
  if (!HoldsRecords(records, 2)) return 0;
  const uint16_t a = Work(238), b = Work(252), c = Work(266), d = Work(280), shift = Work(224);
  if (IsNegative(Work(294))) return 0;
  Scratch s(6);
  if (!s.Held()) return 0;
  const uint16_t r = s[0], u = s[1], v = s[2], t = s[3], k = s[4], w = s[5];
  Copy(r, Work(294));
  DivSmall(r, 6, k);
  Root(r);
  Adjust(r);
  const bool plus = !IsNegative(Work(308));
  if (!plus) Negate(r);  // sigma r
  Copy(u, r);
  Sub(u, shift);
  Copy(v, r);
  MulSmall(v, 3, k);
  Negate(v);
  Sub(v, shift);
  if (argument == 0) {
    // u^3 v - D
    Copy(w, u);
    Mul(w, u);
    Copy(t, w);
    Mul(t, u);
    Mul(t, v);
    Sub(t, d);
    if (!IsZero(t)) return 0;
    // u^2 (u + 3v) + C
    Copy(t, v);
    MulSmall(t, 3, k);
    Add(t, u);
    Mul(t, w);
    Add(t, c);
    if (!IsZero(t)) return 0;
    // 3u (u + v) - B
    Copy(t, u);
    Add(t, v);
    Mul(t, u);
    MulSmall(t, 3, k);
    Sub(t, b);
    if (!IsZero(t)) return 0;
    // 3u + v + A
    Copy(t, u);
    MulSmall(t, 3, k);
    Add(t, v);
    Add(t, a);
    if (!IsZero(t)) return 0;
  }
  Copy(RecordAddress(records, 0), plus ? u : v);
  Copy(RecordAddress(records, 1), plus ? v : u);
  return 2;
}

// Records with multiplicity 0 are skipped. A record equal in both parts is merged into the first
// one met, which takes the summed multiplicity. A live record's position counts the live ones
// placed ahead of it: real ones before complex, then by the comparison results on the real and
// then the imaginary parts.
uint8_t MarkDuplicateRoots(std::span<uint8_t> records, uint8_t count) {
  const unsigned n = count < kLargestCount ? count : kLargestCount;
  if (!HoldsRecords(records, n) || n == 0) return 0;
  constexpr unsigned kValue = 2 * BcdBytes;
  std::array<std::array<uint8_t, kValue>, kLargestCount> sorted{};
  std::array<uint8_t, kLargestCount> sorted_mult{};
  unsigned total = 0;
  auto mult = [&](unsigned i) -> uint8_t& { return records[kRecordBytes * i + kMultiplicity]; };
  auto multiplicity = [&](unsigned i) {
    return static_cast<unsigned>(records[kRecordBytes * i + kMultiplicity] |
                                 records[kRecordBytes * i + kMultiplicity + 1] << 8);
  };
  auto set_multiplicity = [&](unsigned i, unsigned value) {
    records[kRecordBytes * i + kMultiplicity] = static_cast<uint8_t>(value);
    records[kRecordBytes * i + kMultiplicity + 1] = static_cast<uint8_t>(value >> 8);
  };
  for (unsigned i = 0; i < n; ++i) {
    if (multiplicity(i) == 0) continue;
    const uint16_t a_re = RecordAddress(records, i), a_im = RecordAddress(records, i, BcdBytes);
    const bool a_real = IsZero(a_im);
    unsigned position = 0;
    for (unsigned k = 0; k < n; ++k) {
      if (k == i || multiplicity(k) == 0) continue;
      const uint16_t b_re = RecordAddress(records, k), b_im = RecordAddress(records, k, BcdBytes);
      const bool b_real = IsZero(b_im);
      if (a_real && !b_real) continue;
      if (!a_real && b_real) {
        ++position;
        continue;
      }
      const uint8_t re = emu::CallCompareOperandCopies(At(a_re), At(b_re));
      if (re == kLess) {
        ++position;
      } else if (re == kEqual) {
        const uint8_t im = emu::CallCompareOperandCopies(At(a_im), At(b_im));
        if (im == kLess) {
          ++position;
        } else if (im == kEqual) {
          set_multiplicity(i, multiplicity(i) + multiplicity(k));
          set_multiplicity(k, 0);
        }
      }
    }
    if (position < kLargestCount) {
      std::memcpy(sorted[position].data(), At(a_re), kValue);
      sorted_mult[position] = mult(i);
    }
    total += mult(i);
  }
  // A position can be empty when a record counted ahead was merged later, so zero multiplicities
  // are skipped while compacting from record 0.
  unsigned j = 0;
  unsigned sum = 0;
  for (unsigned p = 0; p < n && sum < total; ++p) {
    if (sorted_mult[p] == 0) continue;
    std::memcpy(At(RecordAddress(records, j)), sorted[p].data(), kValue);
    set_multiplicity(j, sorted_mult[p]);
    sum += sorted_mult[p];
    ++j;
  }
  // Outside inequality mode the distinct-root count is returned. In that mode 2 to 4 roots map to
  // codes by which sorted entry is double; for example, three roots with the third double give 6.
  if (MODE_Main != ModeInequality) return static_cast<uint8_t>(j);
  switch (j) {
    case 2:
      return sorted_mult[0] == 2 ? 3 : 2;
    case 3:
      return sorted_mult[2] == 2 ? 6 : sorted_mult[1] == 2 ? 5 : 4;
    case 4:
      return 7;
    default:
      return static_cast<uint8_t>(j);
  }
}

namespace {

// a > b on normalised copies, compared exactly.
bool Greater(uint16_t a, uint16_t b) {
  // Compares normalised local copies, so the numbers in RAM stay unchanged.
  BcdNumber x{};
  BcdNumber y{};
  std::memcpy(x.data(), At(a), BcdBytes);
  std::memcpy(y.data(), At(b), BcdBytes);
  emu::CallBcdClearFlagNormalize(x.data());
  emu::CallBcdClearFlagNormalize(y.data());
  return emu::CallBcdCompare(x.data(), y.data()) == 0x04;
}

}  // namespace

// Work(0) and Work(56) go into Coef(14) and Coef(28), larger first; equal values put b first.
void EquationWorkVariantB() {
  const uint16_t a = Work(0), b = Work(kRecordBytes);
  const bool descending = Greater(a, b);
  Copy(Coef(14), descending ? a : b);
  Copy(Coef(28), descending ? b : a);
}

// Three values go into Coef(14), Coef(28) and Coef(42) in descending order. Example: a = 1, b = 3,
// c = 2 take the else branch, c is not above b but is above a, giving 3, 2, 1.
void EquationWorkVariantA() {
  const uint16_t a = Work(0), b = Work(kRecordBytes), c = Work(2 * kRecordBytes);
  std::array<uint16_t, 3> order{};
  if (Greater(a, b)) {
    if (Greater(c, a))
      order = {c, a, b};
    else if (Greater(c, b))
      order = {a, c, b};
    else
      order = {a, b, c};
  } else {
    if (Greater(c, b))
      order = {c, b, a};
    else if (Greater(c, a))
      order = {b, c, a};
    else
      order = {b, a, c};
  }
  Copy(Coef(14), order[0]);
  Copy(Coef(28), order[1]);
  Copy(Coef(42), order[2]);
}

}  // namespace fw
