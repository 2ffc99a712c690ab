#!/usr/bin/env python3
"""Writes expected results of single tokens applied by the evaluator's dispatcher to the
values of a scan frame: the function-token table's entries reached through their tokens,
in the calculation application (MODE_Main C1) and, for the complex-mode entries, in
complex calculation (C4). Values come from Python's fractions (exact rows) and from mpmath
at 50 digits (the others); nothing is taken from the C++ code.

Each line: mode angle token first second status form expected [expected-second]
- mode, token: hexadecimal; angle: SETUP_ANGLE (4 degrees, 5 radians, 6 grads).
- first: the left operand of a two-operand token (pushed on the number stack), or "-"
  for a one-operand token; second: the operand in slot 0 (the right operand).
- Values: decimals, fractions written W_N/D or N/D (a mixed number's parts joined by "_"),
  complex values written re,im.
- form "exact": the result must be these very bytes (whole numbers, fractions reduced
  with the whole part split off); "digits": it must agree to 20 significant digits.
- expected-second: the second result, left in slot 1 (division with remainder).
- In complex calculation expected is written re,im and both parts are checked.

Run:  /usr/bin/python3 tests/oracle/eval_dispatch.py   (rewrites eval_dispatch.txt)
"""

import math
from decimal import Decimal, getcontext
from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 50
getcontext().prec = 60
HERE = Path(__file__).resolve().parent

CALC, COMPLEX = 0xC1, 0xC4
DEG, RAD, GRA = 4, 5, 6


def exact_text(value):
    """A Fraction as the calculator keeps it: a whole number, or W_N/D with the sign first."""
    value = Fraction(value)
    if value.denominator == 1:
        return str(value.numerator)
    sign = "-" if value < 0 else ""
    whole, numerator = divmod(abs(value.numerator), value.denominator)
    fraction = f"{numerator}/{value.denominator}"
    return f"{sign}{whole}_{fraction}" if whole else f"{sign}{fraction}"


def digits_text(value):
    value = mpmath.mpf(value)
    if value == 0:
        return "0"
    return mpmath.nstr(value, 25, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


def to_unit(radians, angle):
    return {DEG: radians * 180 / mpmath.pi, RAD: radians, GRA: radians * 200 / mpmath.pi}[angle]


def from_unit(x, angle):
    return {DEG: x * mpmath.pi / 180, RAD: x, GRA: x * mpmath.pi / 200}[angle]


rows = []


def row(token, first, second, form, expected, expected_second=None, mode=CALC, angle=DEG, status=0):
    fields = [f"{mode:02X}", str(angle), f"{token:02X}", first, second, str(status), form, expected]
    if expected_second is not None:
        fields.append(expected_second)
    rows.append(" ".join(fields))


def terminating_digits(value):
    """The digits of a Fraction whose decimal expansion ends within 23 digits, else None."""
    value = Fraction(value)
    if value == 0:
        return "0"
    denominator = value.denominator
    for prime in (2, 5):
        while denominator % prime == 0:
            denominator //= prime
    if denominator != 1:
        return None
    text = format(Decimal(value.numerator) / Decimal(value.denominator), "f")
    significant = text.replace("-", "").replace(".", "").strip("0")
    return text if len(significant) <= 23 else None


def exact(token, first, second, value, **options):
    """A plain operand pair keeps its result plain (a decimal); a fraction operand keeps
    it a fraction. A plain quotient that does not end within 23 digits is compared by its
    digits instead."""
    if "/" in first + second:
        row(token, first, second, "exact", exact_text(value), **options)
    elif terminating_digits(value) is not None:
        row(token, first, second, "exact", terminating_digits(value), **options)
    else:
        value = Fraction(value)
        digits(token, first, second, mpmath.mpf(value.numerator) / value.denominator, **options)


def digits(token, first, second, value, **options):
    row(token, first, second, "digits", digits_text(value), **options)


def operand(text):
    """A decimal or a fraction written as the rows write it."""
    if "_" in text:
        whole, rest = text.lstrip("-").split("_")
        value = int(whole) + Fraction(rest)
        return -value if text.startswith("-") else value
    return Fraction(text)


# Exact arithmetic: whole numbers and fractions (small enough to stay fractions).
EXACT_PAIRS = [
    ("7", "8"), ("12345678901234567890123", "1"), ("-250", "17"), ("1/2", "1/3"), ("2_1/4", "-3/8"),
    ("-5/6", "7"), ("9", "3/4"), ("56", "8"), ("1/7", "2/7"),
]
OPERATORS = {0xA6: lambda a, b: a + b, 0xA7: lambda a, b: a - b, 0xA8: lambda a, b: a * b,
             0xAF: lambda a, b: a * b, 0xA9: lambda a, b: a / b}
for a, b in EXACT_PAIRS:
    for token, operate in OPERATORS.items():
        exact(token, a, b, operate(operand(a), operand(b)))
exact(0xA9, "2", "3", Fraction(2, 3))
exact(0xA6, "0.1", "0.2", Fraction(3, 10))
exact(0xA8, "1.5", "1.25", Fraction(15, 8))

# Division with remainder: quotient in slot 0, remainder in slot 1.
for a, b in [("17", "5"), ("100", "7"), ("6", "3")]:
    quotient, remainder = divmod(int(a), int(b))
    row(0xAA, a, b, "exact", exact_text(quotient), exact_text(remainder))

# Negative sign, Abs(, Ent(, percent, square, factorial, permutations and combinations.
for x in ["5", "-2.5", "3/4", "-1_1/3", "0"]:
    exact(0xC0, "-", x, -operand(x))
for x in ["-2.5", "7", "-3/8"]:
    exact(0x68, "-", x, abs(operand(x)))
for x, whole in [("-2.5", -2), ("2.9", 2), ("123456.75", 123456), ("-0.5", 0)]:
    exact(0x83, "-", x, whole)
exact(0xD7, "-", "50", Fraction(1, 2))
exact(0xD7, "-", "1/2", Fraction(1, 200))
digits(0xD7, "-", "3.14159", mpmath.mpf("3.14159") / 100)
for x in ["12", "1.5", "-7"]:
    exact(0xD5, "-", x, Fraction(x) ** 2)
for n in [0, 1, 5, 10, 20]:
    exact(0xD8, "-", str(n), math.factorial(n))
digits(0xD8, "-", "25", mpmath.factorial(25))
for n, r in [(10, 3), (7, 7), (20, 0), (52, 5)]:
    exact(0xAD, str(n), str(r), math.perm(n, r))
    exact(0xAE, str(n), str(r), math.comb(n, r))

# Square root of whole squares (exact) and of other numbers.
for n in [0, 1, 16, 144, 1522756]:
    exact(0x74, "-", str(n), int(mpmath.sqrt(n)))
for x in ["2", "0.5", "1e50"]:
    digits(0x74, "-", x, mpmath.sqrt(mpmath.mpf(x)))

# Logarithms and exponentials.
for x in ["2", "0.001", "12345.678"]:
    digits(0x75, "-", x, mpmath.ln(mpmath.mpf(x)))
    digits(0x7D, "-", x, mpmath.log10(mpmath.mpf(x)))
for x in ["1", "-2.5", "10"]:
    digits(0x72, "-", x, mpmath.exp(mpmath.mpf(x)))
exact(0x73, "-", "3", 1000)
digits(0x73, "-", "0.5", mpmath.power(10, mpmath.mpf("0.5")))
for base, x in [("2", "8"), ("10", "1000"), ("3", "2"), ("0.5", "7")]:
    digits(0x80, base, x, mpmath.log(mpmath.mpf(x), mpmath.mpf(base)))

# Hyperbolic functions and their inverses.
for x in ["1", "-0.5", "3"]:
    v = mpmath.mpf(x)
    digits(0x6C, "-", x, mpmath.sinh(v))
    digits(0x6D, "-", x, mpmath.cosh(v))
    digits(0x6E, "-", x, mpmath.tanh(v))
    digits(0x6F, "-", x, mpmath.asinh(v))
for x in ["1.5", "10"]:
    digits(0x70, "-", x, mpmath.acosh(mpmath.mpf(x)))
for x in ["0.5", "-0.25"]:
    digits(0x71, "-", x, mpmath.atanh(mpmath.mpf(x)))

# Circular functions and their inverses, and the angle marks, in each angle unit.
for angle in (DEG, RAD, GRA):
    # Radian arguments stay within a few quarter turns: the calculator reduces them with a
    # 23-digit quarter turn, which a large multiple would carry into the 20th digit.
    for x in ["0.5", "1", "-2"] if angle == RAD else ["30", "1", "-135"]:
        r = from_unit(mpmath.mpf(x), angle)
        digits(0x77, "-", x, mpmath.sin(r), angle=angle)
        digits(0x78, "-", x, mpmath.cos(r), angle=angle)
        digits(0x79, "-", x, mpmath.tan(r), angle=angle)
    for x in ["0.5", "-0.75", "1"]:
        v = mpmath.mpf(x)
        digits(0x7A, "-", x, to_unit(mpmath.asin(v), angle), angle=angle)
        digits(0x7B, "-", x, to_unit(mpmath.acos(v), angle), angle=angle)
        digits(0x7C, "-", x, to_unit(mpmath.atan(v), angle), angle=angle)
    for x in ["180", "-45", "1"]:
        for mark, unit in ((0xD9, DEG), (0xDA, RAD), (0xDB, GRA)):
            digits(mark, "-", x, to_unit(from_unit(mpmath.mpf(x), unit), angle), angle=angle)

# Complex calculation: the magnitude and the square root of a real value.
def complex_digits(token, z, value):
    row(token, "-", z, "digits", f"{digits_text(value.real)},{digits_text(value.imag)}", mode=COMPLEX)


for z in ["3,4", "0,-7", "1,1", "-2.5,0"]:
    re, im = (mpmath.mpf(part) for part in z.split(","))
    complex_digits(0x68, z, mpmath.mpc(abs(mpmath.mpc(re, im)), 0))
for x in ["-4", "2", "0.25"]:
    complex_digits(0x74, f"{x},0", mpmath.sqrt(mpmath.mpc(mpmath.mpf(x), 0)))

(HERE / "eval_dispatch.txt").write_text(
    "# mode angle token first second status form expected [second]\n" + "\n".join(rows) + "\n")
