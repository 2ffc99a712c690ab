#!/usr/bin/env python3
"""Writes expected results of the operators on two-part (complex) values a + bi and
c + di: sum, difference, product, quotient, reciprocal, and the polar conversions, from
mpmath at 60 digits and Python's exact fractions; nothing is taken from the C++ code.

Each line: op a b c d | re im | scale_re scale_im
- op: add, sub, mul, div, inv (1 / (a + bi); c and d are "-"), rect (magnitude a, angle b
  in degrees: a cos b + (a sin b)i), polar (x = a, y = b: magnitude and angle in degrees).
- operands: decimal texts of 23 significant digits at most, or exact fractions "3/4".
- re, im: the exact result ("11/25", "-7", "-8_16/579" for -8 16/579) when every operand is exact and the parts keep
  small fractions, else a decimal of 28 digits.
- scale: "exact" for exact parts; otherwise the error scale of the part: the sum of the
  magnitudes of the terms that make it (|a| + |c|; |ac| + |bd|; for a quotient those over
  c^2 + d^2), so that a part whose products cancel is measured against the products.
  Decimal results must lie within 1e-21 of their scale.

Run:  /usr/bin/python3 tests/oracle/bcd_pair_operators.py   (rewrites bcd_pair_operators.txt)
"""

import random
from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 60
HERE = Path(__file__).resolve().parent
rng = random.Random(24123)


def text(x):
    x = mpmath.mpf(x)
    if x == 0:
        return "0"
    return mpmath.nstr(x, 28, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


def exact_text(x):
    """The fraction form keeps the whole part apart: -8 16/579 is written -8_16/579."""
    x = Fraction(x)
    if x.denominator == 1:
        return str(x.numerator)
    sign = "-" if x < 0 else ""
    whole, rest = divmod(abs(x.numerator), x.denominator)
    return f"{sign}{whole}_{rest}/{x.denominator}" if whole else f"{sign}{rest}/{x.denominator}"


def value(t):
    if "/" in t:
        f = Fraction(t)
        return mpmath.mpf(f.numerator) / f.denominator
    return mpmath.mpf(t)


def random_decimal(low=-6, high=6):
    digits = rng.randint(10 ** 22, 10 ** 23 - 1)
    sign = rng.choice((1, -1))
    exponent = rng.randint(low, high)
    mantissa = str(digits)
    return f"{'-' if sign < 0 else ''}{mantissa[0]}.{mantissa[1:]}e{exponent}"


def close_to(x, cancel_digits):
    """A 23-digit decimal that agrees with x in its first `cancel_digits` digits."""
    x = mpmath.mpf(x)
    e = int(mpmath.floor(mpmath.log10(abs(x))))
    nudge = rng.randint(1, 9) * mpmath.mpf(10) ** (e - cancel_digits)
    return mpmath.nstr(x + nudge, 23, min_fixed=1, max_fixed=0).replace("e+", "e")


rows = []


def decimal_row(op, a, b, c, d):
    A, B, C, D = (value(t) for t in (a, b, c, d))
    if op == "add":
        re, im, sre, sim = A + C, B + D, abs(A) + abs(C), abs(B) + abs(D)
    elif op == "sub":
        re, im, sre, sim = A - C, B - D, abs(A) + abs(C), abs(B) + abs(D)
    elif op == "mul":
        re, im = A * C - B * D, A * D + B * C
        sre, sim = abs(A * C) + abs(B * D), abs(A * D) + abs(B * C)
    else:
        n = C * C + D * D
        re, im = (A * C + B * D) / n, (B * C - A * D) / n
        sre, sim = (abs(A * C) + abs(B * D)) / n, (abs(B * C) + abs(A * D)) / n
        if D == 0:  # divided part by part
            sre, sim = abs(re), abs(im)
        elif C == 0:
            sre, sim = abs(re), abs(im)
    rows.append(f"{op} {a} {b} {c} {d} {text(re)} {text(im)} {text(sre)} {text(sim)}")


for op in ("add", "sub", "mul", "div"):
    for _ in range(60):
        decimal_row(op, random_decimal(), random_decimal(), random_decimal(), random_decimal())
    # Parts on the axes: a real or an imaginary divisor, a real or imaginary operand.
    for _ in range(10):
        decimal_row(op, random_decimal(), random_decimal(), random_decimal(), "0")
        decimal_row(op, random_decimal(), random_decimal(), "0", random_decimal())
        decimal_row(op, "0", random_decimal(), random_decimal(), random_decimal())

# Products that cancel: ac close to bd (real part) or ad close to -bc (imaginary part).
for _ in range(40):
    a, c, d = random_decimal(-3, 3), random_decimal(-3, 3), random_decimal(-3, 3)
    cancel = rng.randint(3, 15)
    b = close_to(value(a) * value(c) / value(d), cancel)
    decimal_row("mul", a, b, c, d)
    decimal_row("div", a, close_to(-value(a) * value(d) / value(c), cancel), c, d)
    decimal_row("add", a, b, close_to(-value(a), cancel), d)

# Exact parts: whole numbers and small fractions stay exact.
EXACT = [("1", "2", "3", "4"), ("3", "4", "3", "-4"), ("1/2", "1/3", "2", "-1"), ("-7", "0", "0", "5"),
         ("2/3", "-5", "1/4", "3/7"), ("0", "1", "0", "1"), ("9", "-9", "-8", "8")]


def exact_row(op, a, b, c, d):
    A, B, C, D = (Fraction(t) for t in (a, b, c, d))
    if op == "add":
        re, im = A + C, B + D
    elif op == "sub":
        re, im = A - C, B - D
    elif op == "mul":
        re, im = A * C - B * D, A * D + B * C
    else:
        n = C * C + D * D
        re, im = (A * C + B * D) / n, (B * C - A * D) / n
    rows.append(f"{op} {a} {b} {c} {d} {exact_text(re)} {exact_text(im)} exact exact")


for operands in EXACT:
    for op in ("add", "sub", "mul", "div"):
        exact_row(op, *operands)
for a, b in (("3", "4"), ("1", "-1"), ("1/2", "2"), ("0", "-5")):
    A, B = Fraction(a), Fraction(b)
    n = A * A + B * B
    rows.append(f"inv {a} {b} - - {exact_text(A / n)} {exact_text(-B / n)} exact exact")
for _ in range(20):
    a, b = random_decimal(), random_decimal()
    A, B = value(a), value(b)
    n = A * A + B * B
    rows.append(f"inv {a} {b} - - {text(A / n)} {text(-B / n)} {text(abs(A / n))} {text(abs(B / n))}")

# Polar forms in degrees.
for _ in range(30):
    r, t = random_decimal(-4, 4).lstrip("-"), random_decimal(-2, 2)
    R, T = value(r), value(t) * mpmath.pi / 180
    rows.append(f"rect {r} {t} - - {text(R * mpmath.cos(T))} {text(R * mpmath.sin(T))} {text(R)} {text(R)}")
for _ in range(30):
    x, y = random_decimal(), random_decimal()
    X, Y = value(x), value(y)
    magnitude = mpmath.sqrt(X * X + Y * Y)
    angle = mpmath.atan2(Y, X) * 180 / mpmath.pi
    rows.append(f"polar {x} {y} - - {text(magnitude)} {text(angle)} {text(magnitude)} {text(abs(angle))}")

HEADER = "# op a b c d re im scale_re scale_im\n"
(HERE / "bcd_pair_operators.txt").write_text(HEADER + "\n".join(rows) + "\n", encoding="utf-8")
print(len(rows), "rows")
