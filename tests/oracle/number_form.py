#!/usr/bin/env python3
"""Writes expected answers of the number-form recognition of computed decimals: the
simplest fraction near a 23-digit value, and rational multiples of pi. From Python's
fractions and mpmath, not from the C++ code:

- The value x (23 significant digits, exponent e) is a fraction w + n/d when the simplest
  rational (smallest denominator; Stern-Brocot) in the closed interval [x - t, x + t],
  t = 4 x 10^(e - 17), has w = floor(x) and n, d within ten characters: n and d of at most
  8 digits, n + d at most 9 digits without a whole part and w + n + d at most 8 with one.
- Refused (0): an interval that holds a whole number or ends on one.
- Out of range (FF): a magnitude below 10^-8 or of 10^7 and more (zero too), or one of
  10^6 and more that is not whole at 19 significant digits.
- Whole at 19 digits (rounded half up): w = the rounded value, n = 0, d = 1.
- Negative values give -w and -n.

Each line: "frac" value answer w n d   or   "pi" value answer d r w
(pi: x = (w + r/d) pi with d dividing 25200, d and r carrying the sign; answer FF, else 0.)

Run:  /usr/bin/python3 tests/oracle/number_form.py   (rewrites number_form.txt)
"""

import math
import random
from decimal import ROUND_HALF_UP, Context, Decimal
from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 50
HERE = Path(__file__).resolve().parent
rng = random.Random(6226)
rows = []


def simplest(lo, hi):
    """The rational with the smallest denominator in [lo, hi]."""
    fl = math.floor(lo)
    if lo == fl:
        return Fraction(fl)
    if fl + 1 <= hi:
        return Fraction(fl + 1)
    return fl + 1 / simplest(1 / (hi - fl), 1 / (lo - fl))


def digits(k):
    return len(str(k))


def examine(text):
    x = Decimal(text)
    negative = x < 0
    m = abs(x)
    if m == 0 or m < Decimal("1e-8") or m >= Decimal("1e7"):
        return "FF", None
    rounded = Context(prec=19, rounding=ROUND_HALF_UP).plus(m)
    if rounded == rounded.to_integral_value():
        w, n, d = int(rounded), 0, 1
    else:
        if m >= Decimal("1e6"):
            return "FF", None
        e = m.adjusted()
        t = Fraction(4) * Fraction(10) ** (e - 17)
        fx = Fraction(m)
        lo, hi = fx - t, fx + t
        if math.floor(lo) != math.floor(hi) or lo.denominator == 1 or hi.denominator == 1:
            return "00", None
        s = simplest(lo, hi)
        w = math.floor(fx)
        n, d = (s - w).numerator, (s - w).denominator
        if digits(n) > 8 or digits(d) > 8:
            return "00", None
        if (w and digits(w) + digits(n) + digits(d) > 8) or (not w and digits(n) + digits(d) > 9):
            return "00", None
    if negative:
        w, n = -w, -n
    return "01", (w, n, d)


def text23(value):
    """A value to 23 significant digits, rounded half up (as a computed result)."""
    return mpmath.nstr(mpmath.mpf(value), 23, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


def frac_row(text):
    answer, parts = examine(text)
    w, n, d = parts if parts else ("-", "-", "-")
    rows.append(f"frac {text} {answer} {w} {n} {d}")


for text in ("3.3333333333333333333333e-1", "0.75", "2.5", "-0.75", "4.000000000000000000001", "1e7", "2000000.5",
             "5e-9", "0.12345678901", "0", "1e-8", "9999999", "-3", "0.5", "1.4285714285714285714286e-1"):
    frac_row(text)
for _ in range(300):
    d = rng.randint(2, 9999)
    n = rng.randint(1, d * rng.choice((1, 1, 3, 100)))
    sign = rng.choice((1, -1))
    frac_row(text23(sign * mpmath.mpf(n) / d))
for _ in range(300):
    mantissa = rng.randint(10 ** 22, 10 ** 23 - 1)
    exponent = rng.randint(-8, 6)
    s = str(mantissa)
    frac_row(f"{rng.choice(('', '-'))}{s[0]}.{s[1:]}e{exponent}")


def pi_row(text):
    x = mpmath.mpf(text)
    ratio = x / mpmath.pi * 25200
    k = mpmath.nint(ratio)
    if x == 0 or abs(x) >= 1e6 or abs(ratio - k) > abs(ratio) * mpmath.mpf("1e-19"):
        rows.append(f"pi {text} 00 - - -")
        return
    f = Fraction(int(k), 25200)
    w, r, d = abs(f.numerator) // f.denominator, abs(f.numerator) % f.denominator, f.denominator
    if x < 0:
        d, r = -d, -r
    rows.append(f"pi {text} FF {d} {r} {w}")


PI = mpmath.pi
for value in (PI / 2, 2 * PI / 3, 2.5 * PI, -PI / 3, PI / 25201, 0, PI, -2 * PI, 7 * PI / 25200, PI / 5040,
              PI * 123456, mpmath.mpf("1.5")):
    pi_row(text23(value))
# Below pi x 10^-99 the quotient by pi is no longer a number of the engine.
for text in ("1e-99", "1.5e-99", "3.14e-99", "-2e-99", "4e-99", "1e-98", "3.1415926535897932384626e-99",
             "-1e-99"):
    pi_row(text)
    frac_row(text)
for _ in range(100):
    d = rng.choice([k for k in range(1, 200) if 25200 % k == 0])
    n = rng.randint(1, 5 * d)
    pi_row(text23(rng.choice((1, -1)) * PI * n / d))

(HERE / "number_form.txt").write_text("# frac value answer w n d | pi value answer d r w\n" + "\n".join(rows) + "\n",
                                      encoding="utf-8")
print(len(rows), "rows")
