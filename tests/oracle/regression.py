#!/usr/bin/env python3
"""Writes the expected regression values of random two-variable lists, for each of the
seven types, from two models written from the calculator's rules (not from the C++ code):

(a) The steps of the fit in the 23-digit truncating arithmetic of bcd_arithmetic.py (sums
    and differences with the user-level cancellation rule, as stat_sums.py models the
    kernels), ln, e^x and powers from mpmath cut to 23 digits:
    - x0, y0: the minima of the transformed X and Y over all rows (ln of the minimum, the
      minimum of 1/x); n the row count or the running sum of the frequencies, snapped.
    - Σ f(X-x0), Σ f(X-x0)², the same of Y, Σ f(X-x0)(Y-y0); for the quadratic also
      Σ f(x-x0)³, Σ f(x-x0)⁴, Σ f(x-x0)²(y-y0).
    - Straight line: b = (nΣxy - ΣxΣy)/(nΣx² - (Σx)²) snapped, a = (Σy - bΣx)/n snapped,
      a := a - b·x0 + y0, then e^ where the type takes logarithms of y, snapped.
    - Quadratic: the centred sums Q = n·S - product, Cramer's rule for c1' and c2, the
      constant from the shifted sums, and the shift back to x and y.
    - Estimates and r as the model formulas written step by step, each result snapped.
(b) The exact weighted least squares of the transformed X and Y (fractions; mpmath at 50
    digits where logarithms enter), as a self-check of (a): every value whose condition
    number K is at most 10³ agrees with (b) within 10⁻¹⁸ relative (r: absolute).

K is the product of (|p|+|q|)/|p-q| over the differences on the way to the value, with the
largest of the rows' shifts counted once; it is written beside each value, and the test
allows the types that take logarithms 10⁻²⁰·K·|value| (the engine's ln and e^x may differ
from the cut values in their last digits). The other types must equal (a) digit for digit.

Run:  /usr/bin/python3 tests/oracle/regression.py   (rewrites regression.txt beside it)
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
import stat_sums as ss  # noqa: E402

INVALID = bcd.INVALID
bad = ss.bad
LINEAR, QUADRATIC, LOG, EXP, ABEXP, POWER, INVERSE = range(2, 9)
LOG_TYPES = (LOG, EXP, ABEXP, POWER)


class Path_:
    """The condition number of the differences met so far."""

    def __init__(self, k=Decimal(1)):
        self.k = k

    def note(self, p, q):
        if bad(p, q) or p == q:
            return
        self.k *= (abs(p) + abs(q)) / abs(p - q)


def factor(p, q):
    if bad(p, q) or p == q or p == 0 or q == 0:
        return Decimal(1)
    return (abs(p) + abs(q)) / abs(p - q)


def add(a, b, path):
    if not bad(a, b) and (a < 0) != (b < 0):
        path.note(a, -b)
    return ss.add(a, b)


def sub(a, b, path):
    if not bad(a, b) and (a < 0) == (b < 0):
        path.note(a, b)
    return ss.sub(a, b)


mul, div, sqrt, snap, ln = ss.mul, ss.div, ss.sqrt, ss.snap, ss.ln


def cut(value):
    return bcd.in_range(Decimal(mpmath.nstr(value, 35, strip_zeros=False)))


def exp(v):
    if bad(v) or v > 231:
        return INVALID
    with mpmath.workdps(40):
        return cut(mpmath.exp(mpmath.mpf(str(v))))


def power(a, b):
    if bad(a, b) or a <= 0:
        return INVALID
    with mpmath.workdps(40):
        p = mpmath.power(mpmath.mpf(str(a)), mpmath.mpf(str(b)))
        return INVALID if p >= mpmath.mpf(10) ** 100 else cut(p)


def neg(a):
    return a if bad(a) else -a


def transforms(kind):
    """(X of x, Y of y) as the sums take them: 1/x, ln x, ln y."""
    recip = lambda v: div(Decimal(1), v)  # noqa: E731
    return {
        LINEAR: (None, None),
        QUADRATIC: (None, None),
        LOG: (ln, None),
        EXP: (None, ln),
        ABEXP: (None, ln),
        POWER: (ln, ln),
        INVERSE: (recip, None),
    }[kind]


def sums(kind, xs, ys, fs, quadratic):
    """Slots 7-17 as the kernels leave them, and the largest row-shift factor."""
    tx, ty = transforms(LINEAR if quadratic else kind)
    if tx is ln:
        x0 = ln(min(xs))
    elif tx is not None:
        x0 = min(tx(x) for x in xs)
    else:
        x0 = min(xs)
    y0 = ln(min(ys)) if ty is ln else min(ys)
    if bad(x0, y0):
        return None
    n = ss.count(xs, fs)
    X = [tx(x) if tx else x for x in xs]
    Y = [ty(y) if ty else y for y in ys]
    rows = Path_()
    k = Decimal(1)
    for v in X:
        k = max(k, factor(v, x0))
    for v in Y:
        k = max(k, factor(v, y0))
    s = dict(n=n, x0=x0, y0=y0, sx=Decimal(0), sx2=Decimal(0), sy=Decimal(0), sy2=Decimal(0), sxy=Decimal(0))
    s.update(sx3=Decimal(0), sx4=Decimal(0), sx2y=Decimal(0))
    for i in range(len(xs)):
        f = None if fs is None else fs[i]
        w = (lambda t: t) if f is None else (lambda t, f=f: mul(t, f))  # noqa: E731
        dx, dy = sub(X[i], x0, rows), sub(Y[i], y0, rows)
        s["sx"], s["sx2"] = ss.add(s["sx"], w(dx)), ss.add(s["sx2"], w(mul(dx, dx)))
        s["sy"], s["sy2"] = ss.add(s["sy"], w(dy)), ss.add(s["sy2"], w(mul(dy, dy)))
        s["sxy"] = ss.add(s["sxy"], mul(w(dx), dy))
        if quadratic:
            cube = mul(mul(dx, dx), dx)
            s["sx3"], s["sx4"] = ss.add(s["sx3"], w(cube)), ss.add(s["sx4"], w(mul(dx, cube)))
            s["sx2y"] = ss.add(s["sx2y"], mul(w(mul(dx, dx)), dy))
    names = ("sx", "sx2", "sy", "sy2", "sxy") + (("sx3", "sx4", "sx2y") if quadratic else ())
    if any(bad(s[name]) for name in names):
        return None
    s["k"] = k
    return s


def positive(n):
    return not bad(n) and n > 0


def straight(kind, xs, ys, fs):
    """(a, b, K) of a straight-line type, or None on failure."""
    s = sums(LINEAR if kind == QUADRATIC else kind, xs, ys, fs, kind == QUADRATIC)
    if s is None or not positive(s["n"]):
        return None
    p = Path_(s["k"])
    n = s["n"]
    t2 = sub(mul(n, s["sxy"]), mul(s["sx"], s["sy"]), p)
    t3 = sub(mul(n, s["sx2"]), mul(s["sx"], s["sx"]), p)
    b = snap(div(t2, t3))
    if bad(b):
        return None
    a = snap(div(sub(s["sy"], mul(b, s["sx"]), p), n))
    if bad(a):
        return None
    a = add(sub(a, mul(b, s["x0"]), p), s["y0"], p)
    if kind == ABEXP:
        b = snap(exp(b))
        if bad(b):
            return None
    if kind in (EXP, ABEXP, POWER):
        a = exp(a)
    a = snap(a)
    if bad(a):
        return None
    return a, b, p.k  # a intercept (or its e^), b slope


def quadratic(xs, ys, fs):
    """(c0, c1, c2, K) or None."""
    s = sums(QUADRATIC, xs, ys, fs, True)
    if s is None or not positive(s["n"]):
        return None
    p = Path_(s["k"])
    n = s["n"]
    qxx = sub(mul(s["sx2"], n), mul(s["sx"], s["sx"]), p)
    qxy = sub(mul(s["sxy"], n), mul(s["sx"], s["sy"]), p)
    qx3 = sub(mul(s["sx3"], n), mul(s["sx"], s["sx2"]), p)
    qx4 = sub(mul(s["sx4"], n), mul(s["sx2"], s["sx2"]), p)
    qx2y = sub(mul(s["sx2y"], n), mul(s["sx2"], s["sy"]), p)
    if bad(qxx, qxy, qx3, qx4, qx2y):
        return None
    d = sub(mul(qxx, qx4), mul(qx3, qx3), p)
    c1 = snap(div(sub(mul(qxy, qx4), mul(qx2y, qx3), p), d))
    if bad(c1):
        return None
    c2 = snap(div(sub(mul(qx2y, qxx), mul(qxy, qx3), p), d))
    if bad(c2):
        return None
    c0 = snap(div(sub(sub(s["sy"], mul(c1, s["sx"]), p), mul(c2, s["sx2"]), p), n))
    if bad(c0):
        return None
    x0 = s["x0"]
    c0 = snap(add(add(sub(c0, mul(c1, x0), p), mul(mul(x0, x0), c2), p), s["y0"], p))
    if bad(c0):
        return None
    c1 = snap(sub(c1, mul(mul(Decimal(2), c2), x0), p))
    if bad(c1):
        return None
    return c0, c1, c2, p.k


def correlation(kind, xs, ys, fs):
    s = sums(LINEAR if kind == QUADRATIC else kind, xs, ys, fs, kind == QUADRATIC)
    if s is None or not positive(s["n"]):
        return INVALID, Decimal(1)
    p = Path_(s["k"])
    n = s["n"]
    qxx = sub(mul(n, s["sx2"]), mul(s["sx"], s["sx"]), p)
    qyy = sub(mul(n, s["sy2"]), mul(s["sy"], s["sy"]), p)
    root = sqrt(mul(qyy, qxx))
    qxy = sub(mul(n, s["sxy"]), mul(s["sx"], s["sy"]), p)
    r = div(qxy, root)
    if not bad(r):
        r = max(Decimal(-1), min(Decimal(1), r))
    return snap(r), p.k


def estimate_y(kind, fit, v):
    if kind == QUADRATIC:
        c0, c1, c2, k = fit
        p = Path_(k)
        return add(add(mul(mul(v, v), c2), mul(v, c1), p), c0, p), p.k
    a, b, k = fit
    p = Path_(k)
    if kind == LINEAR:
        t = add(mul(v, b), a, p)
    elif kind == LOG:
        t = add(mul(ln(v), b), a, p)
    elif kind == EXP:
        t = mul(exp(mul(v, b)), a)
    elif kind == ABEXP:
        t = mul(a, power(b, v))
    elif kind == POWER:
        t = mul(power(v, b), a)
    else:
        t = add(div(b, v), a, p)
    return t, p.k


def estimate_x(kind, fit, v):
    a, b, k = fit
    p = Path_(k)
    if kind == LINEAR:
        t = div(sub(v, a, p), b)
    elif kind == LOG:
        t = exp(div(sub(v, a, p), b))
    elif kind == EXP:
        t = div(sub(ln(v), ln(a), p), b)
    elif kind == ABEXP:
        t = div(sub(ln(v), ln(a), p), ln(b))
    elif kind == POWER:
        t = exp(div(sub(ln(v), ln(a), p), b))
    else:
        t = div(b, sub(v, a, p))
    return t, p.k


def solve_x(fit, v, second):
    c0, c1, c2, k = fit
    p = Path_(k)
    t2 = mul(Decimal(4), mul(sub(c0, v, p), c2))
    t1 = sqrt(sub(mul(c1, c1), t2, p))
    if second:
        t1 = neg(t1)
    t1 = div(sub(t1, c1, p), mul(Decimal(2), c2))
    return t1, p.k


# ---- (b): the exact least squares --------------------------------------------------------


def exact_fit(kind, xs, ys, fs):
    """The coefficients as the calculator names them, r, and the model, at 50 digits."""
    mpmath.mp.dps = 50
    w = [mpmath.mpf(1)] * len(xs) if fs is None else [mpmath.mpf(str(f)) for f in fs]
    lin = LINEAR if kind == QUADRATIC else kind
    fx = {LOG: mpmath.log, POWER: mpmath.log, INVERSE: lambda v: 1 / v}.get(lin, lambda v: v)
    fy = {EXP: mpmath.log, ABEXP: mpmath.log, POWER: mpmath.log}.get(lin, lambda v: v)
    X = [fx(mpmath.mpf(str(x))) for x in xs]
    Y = [fy(mpmath.mpf(str(y))) for y in ys]
    n = mpmath.fsum(w)
    mx = mpmath.fsum(wi * x for wi, x in zip(w, X)) / n
    my = mpmath.fsum(wi * y for wi, y in zip(w, Y)) / n
    sxx = mpmath.fsum(wi * (x - mx) ** 2 for wi, x in zip(w, X))
    syy = mpmath.fsum(wi * (y - my) ** 2 for wi, y in zip(w, Y))
    sxy = mpmath.fsum(wi * (x - mx) * (y - my) for wi, x, y in zip(w, X, Y))
    slope = sxy / sxx
    intercept = my - slope * mx
    r = sxy / mpmath.sqrt(sxx * syy)
    result = {"r": r}
    if kind == QUADRATIC:
        W = [Fraction(1)] * len(xs) if fs is None else [Fraction(f) for f in fs]
        xf = [Fraction(x) for x in xs]
        yf = [Fraction(y) for y in ys]
        m = [[sum(wi * x ** (i + j) for wi, x in zip(W, xf)) for j in range(3)] for i in range(3)]
        rhs = [sum(wi * x ** i * y for wi, x, y in zip(W, xf, yf)) for i in range(3)]
        c = solve3(m, rhs)
        result.update(a=c[2], b=c[1], c=c[0], slope=slope, intercept=intercept)
        return result
    a, b = intercept, slope
    if kind == LINEAR:
        a, b = slope, intercept
    elif kind in (EXP, POWER):
        a = mpmath.exp(intercept)
    elif kind == ABEXP:
        a, b = mpmath.exp(intercept), mpmath.exp(slope)
    result.update(a=a, b=b, slope=slope, intercept=intercept)
    return result


def solve3(m, rhs):
    a = [row[:] + [v] for row, v in zip(m, rhs)]
    for col in range(3):
        pivot = next(r for r in range(col, 3) if a[r][col] != 0)
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(3):
            if r != col and a[r][col] != 0:
                q = a[r][col] / a[col][col]
                a[r] = [x - q * y for x, y in zip(a[r], a[col])]
    return [a[i][3] / a[i][i] for i in range(3)]


def exact_estimate(kind, e, what, v):
    v = mpmath.mpf(str(v))
    if kind == QUADRATIC and what in ("y", "x1", "x2"):
        c2, c1, c0 = (mpmath.mpf(e[k].numerator) / e[k].denominator for k in ("a", "b", "c"))
        if what == "y":
            return c2 * v * v + c1 * v + c0
        disc = c1 * c1 - 4 * c2 * (c0 - v)
        if disc < 0:
            return None
        root = mpmath.sqrt(disc) * (1 if what == "x1" else -1)
        return (root - c1) / (2 * c2)
    i, s = e["intercept"], e["slope"]
    lin = LINEAR if kind == QUADRATIC else kind
    gy = {LOG: mpmath.log, POWER: mpmath.log, INVERSE: lambda t: 1 / t}.get(lin, lambda t: t)
    if what == "y":
        t = i + s * gy(v)
        return mpmath.exp(t) if lin in (EXP, ABEXP, POWER) else t
    t = mpmath.log(v) if lin in (EXP, ABEXP, POWER) else v
    u = (t - i) / s
    return {LOG: mpmath.exp, POWER: mpmath.exp, INVERSE: lambda q: 1 / q}.get(lin, lambda q: q)(u)


def as_mpf(value):
    if isinstance(value, Fraction):
        return mpmath.mpf(value.numerator) / value.denominator
    return value


# ---- data --------------------------------------------------------------------------------


def digits_value(rng, low, high):
    """A value of 1-6 significant digits in [low, high]."""
    v = Decimal(str(rng.uniform(low, high)))
    return Decimal(f"{v:.{rng.randint(1, 6)}g}").normalize() if v != 0 else Decimal(1)


def model_y(kind, a, b, c, x):
    x = float(x)
    import math

    return {
        LINEAR: lambda: a * x + b,
        QUADRATIC: lambda: a * x * x + b * x + c,
        LOG: lambda: a + b * math.log(x),
        EXP: lambda: a * math.exp(b * x),
        ABEXP: lambda: a * b**x,
        POWER: lambda: a * x**b,
        INVERSE: lambda: a + b / x,
    }[kind]()


def make_set(rng, kind, rows, with_freqs):
    positive_x = kind in (LOG, POWER, INVERSE)
    low, high = (0.5, rng.choice([5, 50, 500])) if positive_x else (rng.choice([-50, -5, 0]), rng.choice([5, 60]))
    if kind in (EXP, ABEXP):
        low, high = -3, 6
    a = rng.choice([1, -1]) * rng.uniform(0.5, 30)
    b = rng.uniform(-3, 3)
    c = rng.uniform(-20, 20)
    if kind in (EXP, ABEXP, POWER):
        a = abs(a)
    if kind == EXP:
        b = rng.uniform(-0.6, 0.6)
    if kind == ABEXP:
        b = rng.uniform(0.5, 1.8)
    if kind == POWER:
        b = rng.uniform(-1.5, 2.5)
    xs, ys = [], []
    while len(xs) < rows:
        x = digits_value(rng, low, high)
        if x == 0 and kind == INVERSE:
            continue
        if x <= 0 and positive_x:
            continue
        y = model_y(kind, a, b, c, x) * (1 + rng.uniform(-0.05, 0.05))
        if kind in (EXP, ABEXP, POWER) and y <= 0:
            continue
        yd = Decimal(f"{y:.{rng.randint(1, 6)}g}")
        if kind in (EXP, ABEXP, POWER) and yd <= 0:
            continue
        xs.append(x)
        ys.append(yd)
    fs = None
    if with_freqs:
        fs = []
        for _ in xs:
            u = rng.random()
            fs.append(Decimal(0) if u < 0.12 else Decimal(rng.randint(1, 400)).scaleb(-2) if u < 0.35 else Decimal(rng.randint(1, 6)))
        if all(f == 0 for f in fs):
            fs[0] = Decimal(1)
    return xs, ys, fs


def text(x):
    return bcd.text(x)


def arguments(rng, values):
    lo, hi = float(min(values)), float(max(values))
    return [Decimal(f"{rng.uniform(lo, hi):.4g}") for _ in range(3)]


def main():
    rng = random.Random(38120)
    out = ["# L id mode_sub frequencies rows cells... / E id value argument expected K"]
    report = []
    checked = skipped = 0
    ident = 0
    for kind in range(2, 9):
        for index in range(8):
            rows = [3, 5, 12, 30, 47, 80, 9, 64][index]
            with_freqs = index % 3 != 2 and rows <= 53
            while True:
                xs, ys, fs = make_set(rng, kind, rows, with_freqs)
                used = [i for i in range(rows) if fs is None or fs[i] != 0]
                if len({xs[i] for i in used}) >= 3 and len({ys[i] for i in used}) >= 2:
                    break
            ident += 1
            cells = []
            for i in range(rows):
                cells += [xs[i], ys[i]] + ([] if fs is None else [fs[i]])
            out.append(f"L S{ident} {kind} {0 if fs is None else 1} {rows} " + " ".join(text(c) for c in cells))
            values = []
            if kind == QUADRATIC:
                q = quadratic(xs, ys, fs)
                lin = straight(QUADRATIC, xs, ys, fs)
                if q is not None:
                    values += [("a", None, q[2], q[3]), ("b", None, q[1], q[3]), ("c", None, q[0], q[3])]
                    for v in arguments(rng, xs):
                        values.append(("y", v) + estimate_y(QUADRATIC, q, v))
                    for v in arguments(rng, ys):
                        values.append(("x1", v) + solve_x(q, v, False))
                        values.append(("x2", v) + solve_x(q, v, True))
                if lin is not None:
                    for v in arguments(rng, ys):
                        a, b, k = lin
                        values.append(("x", v) + estimate_x(LINEAR, (a, b, k), v))
            else:
                fit = straight(kind, xs, ys, fs)
                if fit is not None:
                    a, b, k = fit
                    shown = (b, a) if kind == LINEAR else (a, b)
                    values += [("a", None, shown[0], k), ("b", None, shown[1], k)]
                    for v in arguments(rng, xs):
                        values.append(("y", v) + estimate_y(kind, fit, v))
                    for v in arguments(rng, ys):
                        values.append(("x", v) + estimate_x(kind, fit, v))
            values.append(("r", None) + correlation(kind, xs, ys, fs))
            e = exact_fit(kind, xs, ys, fs)
            worst = Decimal(0)
            for what, arg, value, k in values:
                value = snap(value)
                out.append(f"E S{ident} {what} {'-' if arg is None else text(arg)} {text(value)} {k:.3e}")
                exact = as_mpf(e[what]) if arg is None else exact_estimate(kind, e, what, arg)
                if bad(value) or exact is None:
                    continue
                mpmath.mp.dps = 50
                distance = abs(mpmath.mpf(str(value)) - exact)
                if what != "r":
                    distance /= max(abs(exact), mpmath.mpf("1e-40"))
                if k <= 1000:
                    checked += 1
                    worst = max(worst, Decimal(mpmath.nstr(distance, 5)))
                    assert distance < mpmath.mpf("1e-18"), (ident, what, arg, value, exact, k)
                else:
                    skipped += 1
                    # Beyond that the fit's own cancellations are all the difference there is.
                    assert distance < mpmath.mpf("1e-20") * mpmath.mpf(str(k)) + mpmath.mpf("1e-18"), (
                        ident, what, arg, value, exact, k)
            report.append(f"S{ident} type {kind} rows {rows}: largest K {max(v[3] for v in values):.2e}, worst distance to (b) {worst:.2e}")
    print("\n".join(report))
    print(f"{checked} values within 1e-18 of the exact least squares, {skipped} with K > 1e3 within 1e-20 K")
    (HERE / "regression.txt").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
