#!/usr/bin/env python3
"""Writes the expected statistics variables of random lists, modelled from the
calculator's rules (not from the C++ code), and checks the model against exact values:

- The list's rows: x (one variable) or x, y (two variables), with a frequency f when the
  frequency setting is on. Every sum is weighted by f.
- Each term and each running sum is one operation of the 23-digit arithmetic that
  bcd_arithmetic.py states (truncating products, quotients and roots; sums with the
  user-level cancellation rule). Terms: v*v then *f; v*v*v (the square times v) and v
  times that; x*f*y; (x*x)*f*y. n is the row count, or the running sum of f with its last
  digits snapped after each row.
- Mean = sum / n. Deviations: a second pass summing ((v - mean)^2)*f from the unsnapped
  mean; population = that / n, sample = that / (n - 1), square roots for the standard
  deviations. Each variable is snapped (last four digits 0000-0009 cleared, 9991-9999
  rounded up) before it is shown; the extremes are not.
- Extremes over rows of non-zero frequency. Quartiles by the rule in words (fractions):
  the values sorted and counted as often as their frequencies; Q1 and Q3 the first value
  whose running count reaches n/4 and 3n/4; the median with whole frequencies x[(n+1)/2]
  or the mean of x[n/2] and x[n/2+1], with fractional frequencies the first value whose
  running count reaches n/2, averaged with the next value when it reaches it exactly.

Self-checks: sums that fit 23 digits equal `fractions` exactly; means and deviations
agree with mpmath at 40 digits within 1e-20 relative where |mean| <= 100 sigma.

Run:  /usr/bin/python3 tests/oracle/stat_sums.py   (rewrites stat_sums.txt beside it)
"""

import random
import sys
from decimal import Decimal
from fractions import Fraction
from pathlib import Path

import mpmath

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import bcd_arithmetic as bcd  # noqa: E402

INVALID = bcd.INVALID


def bad(*values):
    return any(isinstance(v, str) for v in values)


def add(a, b):
    return INVALID if bad(a, b) else bcd.add(a, b, True)


def sub(a, b):
    return INVALID if bad(a, b) else bcd.add(a, -b, True)


def mul(a, b):
    return INVALID if bad(a, b) else bcd.multiply(a, b)[0]


def div(a, b):
    return INVALID if bad(a, b) else bcd.divide(a, b)[0]


def sqrt(a):
    return INVALID if bad(a) else bcd.square_root(a)


def snap(a):
    return bcd.snap(a)


def column_sums(values, freqs):
    s1 = s2 = Decimal(0)
    for i, v in enumerate(values):
        t1, t2 = v, mul(v, v)
        if freqs is not None:
            t1, t2 = mul(t1, freqs[i]), mul(t2, freqs[i])
        s1, s2 = add(s1, t1), add(s2, t2)
        if bad(s1) and bad(s2):
            break
    return s1, s2


def count(rows, freqs):
    if freqs is None:
        return Decimal(len(rows))
    c = Decimal(0)
    for f in freqs:
        c = snap(add(c, f))
    return c


def deviations(values, freqs, n, total):
    mean = div(total, n)
    ss = Decimal(0)
    for i, v in enumerate(values):
        d = sub(v, mean)
        d = mul(d, d)
        if freqs is not None:
            d = mul(d, freqs[i])
        ss = add(ss, d)
        if bad(ss):
            return INVALID, INVALID, INVALID, INVALID
    pop_var = div(ss, n)
    sample_var = div(ss, sub(n, Decimal(1)))
    return pop_var, sample_var, sqrt(pop_var), sqrt(sample_var)


def extremes(values, freqs):
    used = [v for i, v in enumerate(values) if freqs is None or freqs[i] != 0]
    if not used:
        return INVALID, INVALID
    return min(used), max(used)


def quartiles(values, freqs):
    weights = [Fraction(1)] * len(values) if freqs is None else [Fraction(f) for f in freqs]
    rows = sorted(((Fraction(v), w) for v, w in zip(values, weights) if w != 0), key=lambda r: r[0])
    n = sum(w for _, w in rows)
    if n == 0:
        return INVALID, INVALID, INVALID
    whole = all(w.denominator == 1 for w in weights)

    def first_reaching(p):
        c = Fraction(0)
        for i, (v, w) in enumerate(rows):
            c += w
            if c >= p:
                return i, c
        raise AssertionError("no row reaches the position")

    q1 = rows[first_reaching(n / 4)[0]][0]
    q3 = rows[first_reaching(3 * n / 4)[0]][0]
    if whole:
        expanded = [v for v, w in rows for _ in range(int(w))]
        m = len(expanded)
        med = expanded[m // 2] if m % 2 else (expanded[m // 2 - 1] + expanded[m // 2]) / 2
    else:
        i, c = first_reaching(n / 2)
        med = rows[i][0]
        if c == n / 2:
            med = (med + rows[i + 1][0]) / 2
    return tuple(Decimal(q.numerator) / Decimal(q.denominator) for q in (q1, med, q3))


def fits(value):
    return value.adjusted() < 23 and value == value.quantize(Decimal(1).scaleb(value.adjusted() - 22))


def check_exact(model, exact, what):
    """A sum whose terms and running sums fit 23 digits is exact."""
    if isinstance(model, str):
        return
    if all(fits(Decimal(t.numerator) / Decimal(t.denominator)) for t in exact[1]) and all(
        fits(Decimal(s.numerator) / Decimal(s.denominator)) for s in exact[2]
    ):
        assert Fraction(model) == exact[0], (what, model, exact[0])


def exact_sum(terms):
    running, sums = Fraction(0), []
    for t in terms:
        running += t
        sums.append(running)
    return running, terms, sums


def check_mpmath(values, freqs, n, model_mean, model_pop, model_sample):
    if bad(model_mean, model_pop, model_sample) or n <= 1:
        return
    with mpmath.workdps(40):
        w = [mpmath.mpf(1)] * len(values) if freqs is None else [mpmath.mpf(str(f)) for f in freqs]
        xs = [mpmath.mpf(str(v)) for v in values]
        nn = mpmath.fsum(w)
        mean = mpmath.fsum(a * b for a, b in zip(xs, w)) / nn
        ss = mpmath.fsum(b * (a - mean) ** 2 for a, b in zip(xs, w))
        sigma = mpmath.sqrt(ss / nn)
        if sigma == 0 or abs(mean) > 100 * sigma:
            return
        for model, truth in ((model_mean, mean), (model_pop, sigma), (model_sample, mpmath.sqrt(ss / (nn - 1)))):
            assert abs(mpmath.mpf(str(model)) - truth) <= abs(truth) * mpmath.mpf("1e-20"), (model, truth)


def value(rng):
    digits = rng.randint(1, 6)
    mantissa = rng.randint(10 ** (digits - 1), 10**digits - 1)
    v = Decimal(mantissa).scaleb(rng.choice([-3, -2, -1, 0, 0, 0, 1, 2]))
    return -v if rng.random() < 0.3 else v


def frequency(rng):
    kind = rng.random()
    if kind < 0.1:
        return Decimal(0)
    if kind < 0.3:
        return Decimal(rng.randint(1, 99999)).scaleb(-rng.randint(1, 4))
    if kind < 0.35:
        return Decimal(rng.randint(1, 10**9))
    return Decimal(rng.randint(1, 20))


def text(x):
    return bcd.text(x)


def write_case(out, ident, two, values, ys, freqs):
    cells = []
    for i in range(len(values)):
        cells.append(values[i])
        if two:
            cells.append(ys[i])
        if freqs is not None:
            cells.append(freqs[i])
    out.append(f"L {ident} {2 if two else 1} {0 if freqs is None else 1} {len(values)} " + " ".join(text(c) for c in cells))
    n = count(values, freqs)
    sx, sx2 = column_sums(values, freqs)
    w = [Fraction(1)] * len(values) if freqs is None else [Fraction(f) for f in freqs]
    check_exact(sx, exact_sum([Fraction(v) * f for v, f in zip(values, w)]), "Σx")
    check_exact(sx2, exact_sum([Fraction(v) ** 2 * f for v, f in zip(values, w)]), "Σx²")
    results = {"n": snap(n), "sumx": snap(sx), "sumx2": snap(sx2)}
    mean = div(sx, n)
    results["meanx"] = snap(mean)
    pop_var, sample_var, pop_sd, sample_sd = deviations(values, freqs, n, sx)
    check_mpmath(values, freqs, n, mean, pop_sd, sample_sd)
    results.update(popvarx=snap(pop_var), samplevarx=snap(sample_var), popsdx=snap(pop_sd), samplesdx=snap(sample_sd))
    results["minx"], results["maxx"] = extremes(values, freqs)
    s3 = s4 = Decimal(0)
    for i, v in enumerate(values):
        t3 = mul(mul(v, v), v)
        t4 = mul(v, t3)
        if freqs is not None:
            t3, t4 = mul(t3, freqs[i]), mul(t4, freqs[i])
        s3, s4 = add(s3, t3), add(s4, t4)
    results["sumx3"], results["sumx4"] = snap(s3), snap(s4)
    if two:
        sy, sy2 = column_sums(ys, freqs)
        results.update(sumy=snap(sy), sumy2=snap(sy2), meany=snap(div(sy, n)))
        pv, sv, ps, ss = deviations(ys, freqs, n, sy)
        results.update(popvary=snap(pv), samplevary=snap(sv), popsdy=snap(ps), samplesdy=snap(ss))
        results["miny"], results["maxy"] = extremes(ys, freqs)
        sxy = sx2y = Decimal(0)
        for i in range(len(values)):
            a = values[i] if freqs is None else mul(values[i], freqs[i])
            sxy = add(sxy, mul(a, ys[i]))
            b = mul(values[i], values[i])
            if freqs is not None:
                b = mul(b, freqs[i])
            sx2y = add(sx2y, mul(b, ys[i]))
        check_exact(sxy, exact_sum([Fraction(x) * f * Fraction(y) for x, y, f in zip(values, ys, w)]), "Σxy")
        results.update(sumxy=snap(sxy), sumx2y=snap(sx2y))
    else:
        results["q1"], results["med"], results["q3"] = quartiles(values, freqs)
    for name, v in results.items():
        out.append(f"E {ident} {name} {text(v)}")


def shifted_kernels(out, ident, two, values, ys, freqs):
    """The kernels as the regressions call them, shift values in slots 8 and 9: raw frame
    slots, before any snap. Selectors without the logarithm, so every digit is modelled."""
    a, b = values[0], (ys[0] if two else Decimal(0))

    def f(i, t):
        return t if freqs is None else mul(t, freqs[i])

    selectors = [0x10, 0x30] + ([0x11] if two else [])
    for sel in selectors:
        column = ys if sel & 1 else values
        s1 = s2 = Decimal(0)
        for i, v in enumerate(column):
            if sel & 0x20:
                v = div(Decimal(1), v)
            v = sub(v, b if sel & 1 else a)
            s1, s2 = add(s1, f(i, v)), add(s2, f(i, mul(v, v)))
            if bad(s1) and bad(s2):
                break
        first = 12 if sel & 1 else 10
        out.append(f"K {ident} sum {sel} {text(a)} {text(b)} {first} {text(s1)}")
        out.append(f"K {ident} sum {sel} {text(a)} {text(b)} {first + 1} {text(s2)}")
    s3 = s4 = Decimal(0)
    for i, v in enumerate(values):
        v = sub(v, a)
        cube = mul(mul(v, v), v)
        s3, s4 = add(s3, f(i, cube)), add(s4, f(i, mul(v, cube)))
        if bad(s3) and bad(s4):
            break
    out.append(f"K {ident} power 16 {text(a)} {text(b)} 15 {text(s3)}")
    out.append(f"K {ident} power 16 {text(a)} {text(b)} 16 {text(s4)}")
    if not two:
        return
    for sel in (0x10, 0x30):
        sxy = Decimal(0)
        for i in range(len(values)):
            x = div(Decimal(1), values[i]) if sel & 0x20 else values[i]
            sxy = add(sxy, mul(f(i, sub(x, a)), sub(ys[i], b)))
            if bad(sxy):
                break
        out.append(f"K {ident} xy {sel} {text(a)} {text(b)} 14 {text(sxy)}")
    sx2y = Decimal(0)
    for i in range(len(values)):
        x = sub(values[i], a)
        sx2y = add(sx2y, mul(f(i, mul(x, x)), sub(ys[i], b)))
        if bad(sx2y):
            break
    out.append(f"K {ident} x2y 16 {text(a)} {text(b)} 17 {text(sx2y)}")


def ln(v):
    """ln v cut to 23 digits, from mpmath at 40."""
    if bad(v) or v <= 0:
        return INVALID
    with mpmath.workdps(40):
        return bcd.in_range(Decimal(mpmath.nstr(mpmath.log(mpmath.mpf(str(v))), 35, strip_zeros=False)))


def log_kernels(out, ident, two, values, ys, freqs):
    """The logarithmic selectors: the engine's ln may differ from the cut value in its last
    digits, so each sum carries a bound, 1e-20 K times the sum of its terms' magnitudes,
    K the largest (|p| + |q|) / |p - q| of the row shifts p - q."""
    if any(v <= 0 for v in values) or (two and any(y <= 0 for y in ys)):
        return

    def f(i, t):
        return t if freqs is None else mul(t, freqs[i])

    def shift(p, q):
        return 1 if p == q else (abs(p) + abs(q)) / abs(p - q)

    a = ln(values[0])
    b = ln(ys[0]) if two else Decimal(0)
    for sel in [0x50] + ([0x51] if two else []):
        column = ys if sel & 1 else values
        origin = b if sel & 1 else a
        s1 = s2 = Decimal(0)
        k, m1, m2 = Decimal(1), Decimal(0), Decimal(0)
        for i, v in enumerate(column):
            p = ln(v)
            k = max(k, shift(p, origin))
            v = sub(p, origin)
            t1, t2 = f(i, v), f(i, mul(v, v))
            m1, m2 = m1 + abs(t1), m2 + abs(t2)
            s1, s2 = add(s1, t1), add(s2, t2)
        first = 12 if sel & 1 else 10
        for slot, total, size in ((first, s1, m1), (first + 1, s2, m2)):
            bound = Decimal("1e-20") * k * max(size, Decimal("1e-30"))
            out.append(f"T {ident} sum {sel} {text(a)} {text(b)} {slot} {text(total)} {bound:.3e}")
    if not two:
        return
    for sel in (0x90, 0xD0):
        sxy, k, m = Decimal(0), Decimal(1), Decimal(0)
        for i in range(len(values)):
            x = ln(values[i]) if sel & 0x40 else values[i]
            y = ln(ys[i])
            k = max(k, shift(x, a), shift(y, b))
            t = mul(f(i, sub(x, a)), sub(y, b))
            m += abs(t)
            sxy = add(sxy, t)
        bound = Decimal("1e-20") * k * max(m, Decimal("1e-30"))
        out.append(f"T {ident} xy {sel} {text(a)} {text(b)} 14 {text(sxy)} {bound:.3e}")


def numacc(out):
    """NIST StRD univariate NumAcc1-4, built from their definitions, with the certified
    mean and standard deviation."""
    sets = [
        ("NumAcc1", ["10000001", "10000003", "10000002"], None, "10000002", "1"),
        ("NumAcc2", ["1.2", "1.1", "1.3"], ["1", "500", "500"], "1.2", "0.1"),
        ("NumAcc3", ["1000000.2", "1000000.1", "1000000.3"], ["1", "500", "500"], "1000000.2", "0.1"),
        ("NumAcc4", ["10000000.2", "10000000.1", "10000000.3"], ["1", "500", "500"], "10000000.2", "0.1"),
    ]
    for name, xs, fs, mean, sd in sets:
        values = [Decimal(x) for x in xs]
        freqs = None if fs is None else [Decimal(f) for f in fs]
        write_case(out, name, False, values, None, freqs)
        out.append(f"C {name} meanx {mean}")
        out.append(f"C {name} samplesdx {sd}")


def main():
    rng = random.Random(20261212)
    out = ["# L id type frequencies rows cells... / E id variable expected / C id variable certified / K id kernel selector slot8 slot9 slot expected / T the same with a bound"]
    numacc(out)
    for i in range(60):
        two = i % 3 == 2
        with_freq = i % 2 == 1
        limit = (53 if with_freq else 80) if two else (80 if with_freq else 160)
        rows = rng.choice([1, 2, 3, 4, 5, 8, 13, limit // 2, limit]) if i > 3 else [1, 2, limit, limit][i]
        rows = min(rows, limit)
        values = [value(rng) for _ in range(rows)]
        if i % 4 == 3:  # positive data, for the logarithmic selectors
            values = [abs(v) for v in values]
        if i % 5 == 0 and rows > 2:
            values[rng.randrange(rows)] = values[0]  # duplicates
        ys = [value(rng) for _ in range(rows)] if two else None
        if two and i % 4 == 3:
            ys = [abs(y) for y in ys]
        freqs = [frequency(rng) for _ in range(rows)] if with_freq else None
        write_case(out, f"r{i}", two, values, ys, freqs)
        shifted_kernels(out, f"r{i}", two, values, ys, freqs)
        log_kernels(out, f"r{i}", two, values, ys, freqs)
    (HERE / "stat_sums.txt").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
