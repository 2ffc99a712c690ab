#!/usr/bin/python3
"""Two oracles for the distribution routines, at 40 digits.

The model follows each routine's own formula from its stored constants: the rational
approximations of erf and erfc, the two pieces of the inverse error function, the table of
ln k! and Stirling's step, the continued fractions and the series with their stopping rules
and step limits, and the polynomial approximation 26.2.17 of the normal upper tail (with P, Q
and R rounded half up to five significant digits). The truth is the function itself: npdf,
ncdf, erf, erfc, the normal quantile by root finding, exact binomial sums, the regularized
incomplete gamma function.

Rows: <routine> <inputs...> <model> <truth> [flag]. A value below 1e-99 is written as 0, as
the engine flushes it. The flag "near" marks a cumulative row whose last stopping test lay
within 1e-12 of the tolerance 3e-7, where a rounding may stop the loop one step apart.
Run: /usr/bin/python3 tests/oracle/distributions.py > tests/oracle/distributions.txt
"""

from decimal import Decimal
from fractions import Fraction
from math import comb
import random

import mpmath
from mpmath import mp, mpf

mp.dps = 40

D = mpf


# ---- the stored constants, as the routines hold them ----------------------------------

ERF_SMALL = ([D("1.1283791670955125738962"), D("0.081976264276169716906986"), D("0.016969316330557260726684")],
             [D("0.40598290598290598290598"), D("0.050366300366300366300366")])
ERFC_MID = ([D(1), D("1.0213823260467368761962"), D("0.56882505631423855660855"), D("0.17212935576442457603972"),
             D("0.029514089875742281891128"), D("0.002139301967053695493992"), D("0.0000014628351584990054907445")],
            [D("2.1497614931422494500924"), D("1.9945711394000954570829"), D("1.0252531616748773901382"),
             D("0.30898131449895713446915"), D("0.051976263908282951027701"), D("0.0038320065917730386683915")])
ERFC_TAIL = ([D("0.28209479177387814347404"), D("3.3851375012865377216885"), D("8.6744148470467529118267"),
              D("1.6925687506432688608442")], [D("13.5"), D("47.25"), D("39.375")])
INV_SQRT_PI = D("0.56418958354775628694808")
SQRT2 = D("1.4142135623730950488017")
SQRT_2PI = D("2.5066282746310005024158")
LN_SQRT_PI = D("0.57236494292470008707171")
LN_SQRT_2PI = D("0.91893853320467274178033")
ERFINV_A = [D("0.886226899"), D("-1.645349621"), D("0.914624893"), D("-0.140543331")]
ERFINV_B = [D("-2.118377725"), D("1.442710462"), D("-0.329097515"), D("0.012229801")]
ERFINV_C = [D("-1.970840454"), D("-1.624906493"), D("3.429567803"), D("1.641345311")]
ERFINV_D = [D("3.5438892"), D("1.6370678")]
TAIL_P = D("0.2316419")
TAIL_B = [D("0.319381530"), D("-0.356563782"), D("1.781477937"), D("-1.821255978"), D("1.330274429")]
TOLERANCE = D("3e-7")
PLUS_MAX = D("9.99e99")


def round23(x):
    return mpmath.mpf(mpmath.nstr(x, 23)) if x != 0 else D(0)


LN_FACTORIAL = [round23(mpmath.log(mpmath.factorial(k))) for k in range(2, 52)]


def flush(v):
    return D(0) if abs(v) < D("1e-99") else v


# ---- the model ------------------------------------------------------------------------

def rational(table, t):
    a, b = table
    num, den, power = a[0], D(1), D(1)
    for i in range(1, len(a)):
        power *= t
        num += power * a[i]
        den += power * b[i - 1]
    return num / den


def erfc_large(x):
    if x <= 4:
        f = rational(ERFC_MID, x)
    else:
        t = 1 / (x * x)
        f = -((t * rational(ERFC_TAIL, t) - INV_SQRT_PI) / x)
    return mpmath.exp(-x * x) * f


def model_erf(x):
    if abs(x) >= D("1e50"):
        return D(-1) if x < 0 else D(1)
    if abs(x) <= D("0.5"):
        return x * rational(ERF_SMALL, x * x)
    e = erfc_large(abs(x))
    return 1 - e if x > 0 else e - 1


def model_erfc(x):
    if abs(x) >= D("1e50"):
        return D(2) if x < 0 else D(0)
    if abs(x) <= D("0.5"):
        return 1 - x * rational(ERF_SMALL, x * x)
    e = erfc_large(abs(x))
    return 2 - e if x < 0 else e


def standardize(bound, mu, sigma):
    z = (bound - mu) / sigma
    if abs(z) >= D("1e100"):
        z = PLUS_MAX if bound >= mu else -PLUS_MAX
    return z


def model_normal_cd(lower, upper, mu, sigma):
    a, b = standardize(lower, mu, sigma), standardize(upper, mu, sigma)
    if a == b:
        return D(0)
    a, b = a / SQRT2, b / SQRT2

    def piece(v):
        return (0, model_erf(v)) if abs(v) <= D("0.5") else ((1 if v > 0 else -1), model_erfc(abs(v)))

    (ra, A), (rb, B) = piece(a), piece(b)
    if ra == 1:
        p = A - B
    elif ra == 0 and rb == 0:
        p = B - A
    elif ra == 0:
        p = 1 - (B + A)
    elif rb == -1:
        p = B - A
    elif rb == 0:
        p = B - A + 1
    else:
        p = 2 - (B + A)
    return p / 2


def model_normal_pd(x, mu, sigma):
    z = (x - mu) / sigma
    if abs(z) >= 100:
        return D(0)
    return mpmath.exp(-z * z / 2) / sigma / SQRT_2PI


def power_sum(first, coefficients, z):
    s, power = first, D(1)
    for c in coefficients:
        power *= z
        s += power * c
    return s


def model_erfinv_of_area(p, text):
    y = 2 * p - 1
    # The branch is taken on the decimal input, exactly: 0.85 lies on the boundary.
    if abs(2 * Fraction(text) - 1) <= Fraction(7, 10):
        z = y * y
        return y * power_sum(ERFINV_A[0], ERFINV_A[1:], z) / power_sum(D(1), ERFINV_B, z)
    q = 2 * p if p < D("0.5") else 2 - 2 * p
    if q == 0:
        w = PLUS_MAX
    else:
        z = mpmath.sqrt(-mpmath.log(q / 2))
        w = power_sum(ERFINV_C[0], ERFINV_C[1:], z) / power_sum(D(1), ERFINV_D, z)
    return w if p > D("0.5") else -w


def model_inverse_normal(area, mu, sigma, text):
    if area == 0:
        return -PLUS_MAX
    if area == 1:
        return PLUS_MAX
    return model_erfinv_of_area(area, text) * sigma * SQRT2 + mu


def model_ln_gamma(y):
    if y in (1, 2):
        return D(0)
    if y == D("0.5"):
        return LN_SQRT_PI
    if y <= 51:
        return LN_FACTORIAL[int(y) - 3]
    return -(y - ((y - D("0.5")) * mpmath.log(y) + 1 / (y * 12))) + LN_SQRT_2PI


def model_ln_beta(a, b):
    return model_ln_gamma(a) - model_ln_gamma(a + b) + model_ln_gamma(b)


def model_binomial_pd(x, n, p):
    if p == 0:
        return D(1 if x == 0 else 0)
    if p == 1:
        return D(1 if x == n else 0)
    if x < 0 or x > n:
        return D(0)
    l = mpmath.log(1 - p) * (n - x) - model_ln_beta(x + 1, n - x + 1) + mpmath.log(p) * x - mpmath.log(n + 1)
    return mpmath.exp(l)


def model_poisson_pd(x, lam):
    if x < 0:
        return D(0)
    return mpmath.exp(mpmath.log(lam) * x - (model_ln_gamma(x + 1) + lam))


class Near:
    """The closest a stopping test came to its tolerance."""
    gap = D(1)

    @classmethod
    def test(cls, value, bound):
        cls.gap = min(cls.gap, abs(value - bound))
        return value <= bound


def beta_fraction(x, a, b):
    qab, qap, qam = a + b, a + 1, a - 1
    c, d = D(1), 1 / -(x * qab / qap - 1)
    h, m = d, 0
    while True:
        m += 1
        m2 = m * 2
        e = m * x * (b - m) / (qam + m2) / (a + m2)
        d = 1 / (d * e + 1)
        c = e / c + 1
        h = h * d * c
        e = -x / (a + m2) * (a + m) * (qab + m) / (qap + m2)
        d = 1 / (d * e + 1)
        c = e / c + 1
        delta = d * c
        h = h * delta
        if h == 0:
            return D(0)
        if Near.test(abs(delta - 1), TOLERANCE):
            return h
        if m == 300:
            return None


def beta_i(x, a, b):
    if x == 0 or x == 1:
        return x
    t = mpmath.exp(mpmath.log(1 - x) * b - model_ln_beta(a, b) + mpmath.log(x) * a)
    if x < (a + 1) / (a + b + 2):
        f = beta_fraction(x, a, b)
        return None if f is None else f / a * t
    f = beta_fraction(1 - x, b, a)
    return None if f is None else 1 - f / b * t


def model_binomial_cd(x, n, p):
    if x < 0:
        return D(0)
    if x >= n:
        return D(1)
    r = (x + 2) / (n + 3)
    a, b = x + 1, n - x
    if p > r:
        v = beta_i(p, a, b)
        return None if v is None else 1 - v
    return beta_i(1 - p, b, a)


def gamma_prefactor(x, a):
    return mpmath.exp(-x + mpmath.log(x) * a - model_ln_gamma(a))


def gamma_p_series(x, a):
    if x == 0:
        return D(0)
    ap, s = a, 1 / a
    delta = s
    for _ in range(900):
        ap += 1
        delta = delta * x / ap
        s += delta
        if Near.test(abs(delta), abs(s) * TOLERANCE):
            return gamma_prefactor(x, a) * s
    return None


def gamma_q_fraction(x, a):
    b = x + 1 - a
    c, d = D("1e30"), 1 / b
    h, i = d, 0
    while True:
        i += 1
        an = -(i - a) * i
        b += 2
        d = 1 / (d * an + b)
        c = 1 / c * an + b
        delta = d * c
        h *= delta
        if h == 0:
            return D(0)
        if Near.test(abs(delta - 1), TOLERANCE):
            return gamma_prefactor(x, a) * h
        if i > 200:
            return None


def model_poisson_cd(x, lam):
    if x < 0:
        return D(0)
    a = x + 1
    if lam < a + 1:
        v = gamma_p_series(lam, a)
        return None if v is None else 1 - v
    return gamma_q_fraction(lam, a)


def model_upper_tail(t):
    t = abs(t)
    if t == 0:
        return D("0.5")
    if t >= 1000:
        return D(0)
    u = 1 / (t * TAIL_P + 1)
    s = u * TAIL_B[4] + TAIL_B[3]
    for k in (2, 1, 0):
        s = s * u + TAIL_B[k]
    return mpmath.exp(-(t * t) / 2) * (u * s) / mpmath.sqrt(mpmath.pi * 2)


def round5(v):
    """Half up to five significant digits, as the rounding entry with R2 = 6 does."""
    if v <= 0:
        return D(0)
    v = flush(v)
    if v == 0:
        return v
    e = int(mpmath.floor(mpmath.log10(v)))
    scaled = v / mpmath.mpf(10) ** (e - 4)
    return mpmath.floor(scaled + D("0.5")) * mpmath.mpf(10) ** (e - 4)


def model_pqr(which, t):
    u = model_upper_tail(t)
    if which == "P":
        v = u if t < 0 else 1 - u
    elif which == "Q":
        v = D("0.5") - u
    else:
        v = 1 - u if t < 0 else u
    return round5(v)


# ---- the truth ------------------------------------------------------------------------

def true_normal_cd(lower, upper, mu, sigma):
    return mpmath.ncdf(upper, mu, sigma) - mpmath.ncdf(lower, mu, sigma)


def true_quantile(area, mu, sigma):
    if area == 0:
        return -PLUS_MAX
    if area == 1:
        return PLUS_MAX
    z = mpmath.sqrt(2) * mpmath.erfinv(2 * area - 1) if area > D("1e-30") else None
    if z is None:
        z = mpmath.findroot(lambda v: mpmath.log(mpmath.ncdf(v)) - mpmath.log(area), -20)
    return mu + sigma * z


def true_binomial_pd(x, n, p):
    if x < 0 or x > n:
        return D(0)
    return mpmath.binomial(n, x) * mpmath.power(p, x) * mpmath.power(1 - p, n - x)


def true_binomial_cd(x, n, p):
    if x < 0:
        return D(0)
    if x >= n:
        return D(1)
    if n <= 2000:
        pf = Fraction(str(p))
        ni = int(n)
        total = sum(comb(ni, k) * pf ** k * (1 - pf) ** (ni - k) for k in range(int(x) + 1))
        return D(total.numerator) / D(total.denominator)
    # Every term is positive: the sum at 40 digits loses nothing to cancellation.
    ni = int(n)
    return mpmath.fsum(mpmath.binomial(ni, k) * p ** k * (1 - p) ** (ni - k) for k in range(int(x) + 1))


def true_poisson_cd(x, lam):
    if x < 0:
        return D(0)
    return mpmath.gammainc(x + 1, lam, mpmath.inf, regularized=True)


# ---- the grid -------------------------------------------------------------------------

def fmt(v):
    if v is None:
        return "timeout"
    v = flush(v)
    return "0" if v == 0 else mpmath.nstr(v, 30, min_fixed=1, max_fixed=0)


def row(name, inputs, model, truth, near=False):
    fields = [name] + [str(i) for i in inputs] + [fmt(model), fmt(truth)]
    if near:
        fields.append("near")
    print(" ".join(fields))


def cumulative_row(name, inputs, model_fn, truth):
    Near.gap = D(1)
    model = model_fn()
    row(name, inputs, model, truth, Near.gap < D("1e-12"))


def main():
    print("# routine inputs... model truth [near]; generated by distributions.py")
    for x in ["0", "0.5", "-0.5", "0.51", "1", "-1", "2", "3", "-3", "4", "4.01", "5.5", "-7", "9", "12", "26",
              "1e-30", "0.3", "1e50", "-1e50", "-1e60", "1e60"]:
        v = D(x)
        row("erf", [x], model_erf(v), mpmath.erf(v))
        row("erfc", [x], model_erfc(v), mpmath.erfc(v))
    for x, mu, s in [("0", "0", "1"), ("1.5", "0", "1"), ("-2", "1", "0.5"), ("40", "0", "1"), ("99.9", "0", "1"),
                     ("100", "0", "1"), ("3", "2.5", "1e-5"), ("1e50", "0", "1e49"), ("0", "0", "1e99")]:
        row("npd", [x, mu, s], model_normal_pd(D(x), D(mu), D(s)), mpmath.npdf(D(x), D(mu), D(s)))
    for lo, up, mu, s in [("0", "1", "0", "1"), ("-9.99e99", "0", "0", "1"), ("5", "6", "0", "1"),
                          ("-1", "1", "0", "1"), ("-0.5", "0.5", "0", "0.70710678118654752440"),
                          ("-40", "40", "0", "1"), ("-3", "-2", "0", "1"), ("-3", "0.2", "0", "1"),
                          ("-2", "3", "0", "1"), ("0.2", "0.6", "0", "1"), ("-0.6", "-0.2", "0", "1"),
                          ("1", "1", "0", "1"), ("-9.99e99", "9.99e99", "0", "1"), ("-9.99e99", "-20", "0", "1"),
                          ("10", "9.99e99", "0", "1"), ("2", "7", "3", "2"), ("0", "1", "0", "1e-99")]:
        L, U, M, S = D(lo), D(up), D(mu), D(s)
        row("ncd", [lo, up, mu, s], model_normal_cd(L, U, M, S), true_normal_cd(L, U, M, S))
    for area, mu, s in [("0.5", "0", "1"), ("0.975", "0", "1"), ("0.85", "0", "1"), ("0.15", "0", "1"),
                        ("0.001", "0", "1"), ("0.0001", "0", "1"), ("0.9999", "0", "1"), ("1e-8", "0", "1"),
                        ("0.99999999", "0", "1"), ("1e-99", "0", "1"), ("0.999999999999999", "0", "1"),
                        ("0.3", "10", "2"), ("0", "0", "1"), ("1", "0", "1"), ("0.6", "-5", "1e-3")]:
        A, M, S = D(area), D(mu), D(s)
        row("invn", [area, mu, s], model_inverse_normal(A, M, S, area), true_quantile(A, M, S))
    for x, n, p in [("3", "10", "0.5"), ("0", "10", "0.3"), ("1", "10", "0.3"), ("2", "10", "0.3"),
                    ("51", "102", "0.5"), ("50", "100", "0.5"), ("0", "1", "0"), ("1", "1", "0"), ("5", "5", "1"),
                    ("4", "5", "1"), ("-1", "10", "0.5"), ("11", "10", "0.5"), ("0", "20", "1e-15"),
                    ("300", "1000", "0.3"), ("5000", "10000", "0.5"), ("7", "1000000", "0.00001"),
                    ("500000", "1000000", "0.5"), ("10", "10", "0.9")]:
        X, N, P = D(x), D(n), D(p)
        row("bpd", [x, n, p], model_binomial_pd(X, N, P), true_binomial_pd(X, N, P))
    for x, lam in [("0", "2"), ("3", "2"), ("2", "3"), ("50", "50"), ("51", "40"), ("100", "100"),
                   ("10000", "10000"), ("99000", "100000"), ("0", "100000"), ("-1", "2"), ("1", "0.001")]:
        X, L = D(x), D(lam)
        row("ppd", [x, lam], model_poisson_pd(X, L), mpmath.exp(X * mpmath.log(L) - L - mpmath.loggamma(X + 1))
            if X >= 0 else D(0))
    for x, n, p in [("3", "10", "0.5"), ("0", "10", "0.3"), ("5", "10", "0.3"), ("10", "10", "0.5"),
                    ("-1", "10", "0.5"), ("2", "10", "0"), ("2", "10", "1"), ("30", "100", "0.25"),
                    ("60", "100", "0.5"), ("400", "1000", "0.41"), ("4900", "10000", "0.5"),
                    ("0", "1000", "0.001"), ("9", "10", "0.95"), ("5100", "10000", "0.5")]:
        X, N, P = D(x), D(n), D(p)
        cumulative_row("bcd", [x, n, p], lambda: model_binomial_cd(X, N, P), true_binomial_cd(X, N, P))
    for x, lam in [("0", "2"), ("5", "2"), ("2", "3"), ("10", "10"), ("15", "10"), ("100", "100"),
                   ("90", "100"), ("1000", "1000"), ("9900", "10000"), ("0", "0.5"), ("-1", "3"),
                   ("3", "0.001"), ("30", "12.5")]:
        X, L = D(x), D(lam)
        cumulative_row("pcd", [x, lam], lambda: model_poisson_cd(X, L), true_poisson_cd(X, L))
    # A fixed-seed spread between the hand-picked points.
    rng = random.Random(39)
    for _ in range(24):
        x = "%.6g" % rng.uniform(-6.5, 6.5)
        row("erf", [x], model_erf(D(x)), mpmath.erf(D(x)))
        row("erfc", [x], model_erfc(D(x)), mpmath.erfc(D(x)))
    for _ in range(16):
        lo, up = sorted("%.5g" % rng.uniform(-40, 40) for _ in range(2))
        if D(lo) > D(up):
            lo, up = up, lo
        mu, s = "%.4g" % rng.uniform(-3, 3), "%.4g" % rng.uniform(0.2, 3)
        L, U, M, S = D(lo), D(up), D(mu), D(s)
        row("ncd", [lo, up, mu, s], model_normal_cd(L, U, M, S), true_normal_cd(L, U, M, S))
    for _ in range(16):
        exponent = rng.uniform(-99, -0.31)
        tail = "%.6g" % (10 ** exponent)
        area = tail if rng.random() < 0.5 or D(tail) < D("1e-15") else str(Decimal(1) - Decimal(tail))
        if D(area) >= D("0.999999999999999") and area != tail:
            area = tail
        A = D(area)
        row("invn", [area, "0", "1"], model_inverse_normal(A, D(0), D(1), area), true_quantile(A, D(0), D(1)))
    for _ in range(10):
        n = rng.choice([10, 57, 300, 2500, 10000])
        x, p = str(rng.randint(0, n)), "%.4g" % rng.uniform(0.01, 0.99)
        X, N, P = D(x), D(n), D(p)
        row("bpd", [x, n, p], model_binomial_pd(X, N, P), true_binomial_pd(X, N, P))
        cumulative_row("bcd", [x, n, p], lambda: model_binomial_cd(X, N, P), true_binomial_cd(X, N, P))
    for _ in range(10):
        lam = "%.4g" % (10 ** rng.uniform(-2, 4))
        x = str(max(0, int(D(lam) + rng.gauss(0, 2) * mpmath.sqrt(D(lam)))))
        X, L = D(x), D(lam)
        row("ppd", [x, lam], model_poisson_pd(X, L), mpmath.exp(X * mpmath.log(L) - L - mpmath.loggamma(X + 1)))
        cumulative_row("pcd", [x, lam], lambda: model_poisson_cd(X, L), true_poisson_cd(X, L))
    for which in "PQR":
        for t in ["0", "1", "-1", "1.96", "-1.96", "0.5", "2.5", "-0.3", "4", "6", "-6", "999", "1000", "-1000",
                  "25", "1e-5", "0.000001"]:
            T = D(t)
            truth = mpmath.ncdf(T) if which == "P" else (
                mpmath.ncdf(abs(T)) - D("0.5") if which == "Q" else 1 - mpmath.ncdf(T))
            row(which, [t], model_pqr(which, T), truth)


main()
