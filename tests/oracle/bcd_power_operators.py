#!/usr/bin/env python3
"""Writes expected results of the power operators: x^y and the x-th root of real values,
and z^y for a two-part base z and a real exponent y, from mpmath at 60 digits (exact
values from Python's fractions where the result is a whole number or a fraction).

Each line: op a b c | re im | tolerance
- pow: a^b (real); root: the a-th root of b (real); cpow: (a + bi)^c.
- re, im: the expected parts ("-" for none), exact texts ("2/3", "-4") or decimals.
- tolerance: "exact" (byte for byte), "error" (the invalid value), or the absolute
  tolerance of each part: 10^-19 of the result's magnitude |z^y| (both parts), which the
  logarithm and exponential route keeps even when |y ln z| is large.

Run:  /usr/bin/python3 tests/oracle/bcd_power_operators.py   (rewrites bcd_power_operators.txt)
"""

import random
from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 60
HERE = Path(__file__).resolve().parent
rng = random.Random(4122)
rows = []


def text(x):
    x = mpmath.mpf(x)
    if x == 0:
        return "0"
    return mpmath.nstr(x, 28, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


def operand(low, high, digits=23):
    value = mpmath.mpf(rng.uniform(low, high))
    return mpmath.nstr(value, digits, min_fixed=1, max_fixed=0).replace("e+", "e")


def tolerance(magnitude):
    return text(max(abs(magnitude), mpmath.mpf("1e-90")) * mpmath.mpf("1e-19"))


for _ in range(60):
    a, b = operand(0.01, 50), operand(-12, 12)
    v = mpmath.mpf(a) ** mpmath.mpf(b)
    rows.append(f"pow {a} {b} - {text(v)} - {tolerance(v)}")
for _ in range(40):
    n, x = operand(-9, 9), operand(0.001, 1e6)
    if abs(mpmath.mpf(n)) < 0.2:
        continue
    v = mpmath.mpf(x) ** (1 / mpmath.mpf(n))
    rows.append(f"root {n} {x} - {text(v)} - {tolerance(v)}")

EXACT = [("pow", "2/3", "2", "4/9"), ("pow", "-2/3", "-3", "-3_3/8"),
         ("pow", "2", "10", "1024"), ("pow", "5", "-1", "0.2"), ("pow", "-8", "1/3", "-2"),
         ("pow", "9", "0.5", "3"), ("root", "3", "27", "3"), ("root", "3", "-27", "-3"), ("root", "3", "64", "4"),
         ("root", "2", "4/9", "2/3"), ("root", "-2", "4/9", "1_1/2"), ("root", "3", "-8/27", "-2/3"),
         ("pow", "2", "3", "8"), ("pow", "1/2", "-1", "2")]
for op, a, b, v in EXACT:
    rows.append(f"{op} {a} {b} - {v} - exact")
# A negative base takes 0.2 as the fraction 1/5: a real odd root through the logarithm.
rows.append(f"pow -32 0.2 - -2 - {tolerance(2)}")
for op, a, b in (("pow", "-8", "0.5"), ("root", "2", "-4"), ("pow", "0", "-1"), ("pow", "0", "-2.5")):
    rows.append(f"{op} {a} {b} - - - error")

# Two-part bases.
for _ in range(60):
    a, b, y = operand(-20, 20), operand(-20, 20), operand(-9, 9)
    if rng.random() < 0.2:
        y = str(rng.randint(-13, 13))
    v = mpmath.mpc(mpmath.mpf(a), mpmath.mpf(b)) ** mpmath.mpf(y)
    rows.append(f"cpow {a} {b} {y} {text(v.real)} {text(v.imag)} {tolerance(abs(v))}")
for a, b, y, re, im in (("1", "1", "2", "0", "2"), ("1", "1", "4", "-4", "0"), ("1", "2", "3", "-11", "-2"),
                        ("3", "4", "-1", "3/25", "-4/25"), ("0", "2", "20", "1048576", "0"),
                        ("0", "2", "15", "0", "-32768"), ("0", "-3", "14", "-4782969", "0"),
                        ("0", "2", "-14", "-0.00006103515625", "0"), ("5", "0", "0", "1", "0"), ("0", "0", "2.5", "0", "0"),
                        ("1", "1", "1", "1", "1"), ("2", "0", "5", "32", "0")):
    exact = mpmath.mpc(mpmath.mpf(a), mpmath.mpf(b)) ** mpmath.mpf(y)
    as_mpf = lambda t: mpmath.mpf(Fraction(t).numerator) / Fraction(t).denominator
    assert abs(exact - mpmath.mpc(as_mpf(re), as_mpf(im))) < 1e-30
    rows.append(f"cpow {a} {b} {y} {re} {im} exact")
v = mpmath.mpc(1, 1) ** mpmath.mpf("0.5")
rows.append(f"cpow 1 1 0.5 {text(v.real)} {text(v.imag)} {tolerance(abs(v))}")
rows.append("cpow 0 0 -2 - - error")

(HERE / "bcd_power_operators.txt").write_text("# op a b c re im tolerance\n" + "\n".join(rows) + "\n",
                                              encoding="utf-8")
print(len(rows), "rows")
