#!/usr/bin/python3
"""Rows of the function table: the x values a range generates, and f(x) = x*x + 1 and
g(x) = sin(x degrees) at them.

Writes table_rows.txt:
  range NAME START END STEP SHOWN STATUS STEP_AFTER X1,X2,...   (X list "-" when none)
  value X F G                                                   (30 significant digits)
"""
from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 50

# name, start, end, step, SETupTableGX (0 both functions, 1 only f)
RANGES = [
    ("OneToFive", "1", "5", "1", 0),
    ("FiveToOne", "5", "1", "1", 0),
    ("NegativeStepRising", "1", "5", "-1", 0),
    ("ThreeTenths", "0", "1", "0.3", 0),
    ("StartIsEnd", "2.5", "2.5", "7", 0),
    ("ZeroStep", "0", "5", "0", 0),
    ("ThirtyRowsBoth", "0", "29", "1", 0),
    ("ThirtyOneRowsBoth", "0", "30", "1", 0),
    ("FortyFiveRowsOne", "0", "4.4", "0.1", 1),
    ("FortySixRowsOne", "0", "4.5", "0.1", 1),
    ("HundredSteps", "0", "100", "1", 1),
    ("NegativeRange", "-1", "-2", "0.25", 0),
]

LIMIT = {0: 30, 1: 45}


def dec(value):
    """A fraction with a finite decimal form, as plain text."""
    if value == 0:
        return "0"
    sign = "-" if value < 0 else ""
    value = abs(value)
    scale = 0
    while value.denominator != 1:
        value *= 10
        scale += 1
    digits = str(value.numerator).rjust(scale + 1, "0")
    text = digits[: len(digits) - scale] + ("." + digits[len(digits) - scale:] if scale else "")
    return sign + text


def generate_range(start, end, step, shown):
    start, end, step = Fraction(start), Fraction(end), Fraction(step)
    if step == 0:
        return 4, step, []
    q = (end - start) / step
    if q < 0:
        step = -step
    steps = int(abs(q))  # the whole part
    if steps > LIMIT[shown] - 1:
        return 4, step, []
    rows = []
    x = start
    for i in range(steps + 1):
        if i > 0:
            x += step
            if (step < 0 and x < end) or (step > 0 and x > end):
                break
        rows.append(x)
    return 0, step, rows


def value_row(x):
    f = x * x + 1
    g = mpmath.sin(mpmath.mpf(x.numerator) / x.denominator * mpmath.pi / 180)
    return f"value {dec(x)} {dec(f)} {mpmath.nstr(g, 30, min_fixed=1, max_fixed=0)}"


def main():
    lines = [__doc__.strip().replace("\n", "\n# ").join(["# ", ""])]
    for name, start, end, step, shown in RANGES:
        status, step_after, rows = generate_range(start, end, step, shown)
        xs = ",".join(dec(x) for x in rows) or "-"
        lines.append(f"range {name} {start} {end} {step} {shown} {status} {dec(step_after)} {xs}")
    for x in range(0, 6):
        lines.append(value_row(Fraction(x)))
    Path(__file__).with_name("table_rows.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
