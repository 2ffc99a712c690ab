#!/usr/bin/env python3
"""Writes the normal probabilities P(t), Q(t), R(t) of the statistics catalogue and the
standardised variate x▸t, as a person types them on the statistics data 1, 2, 3, 4.

- P(t) is the area below t of the standard normal distribution, Q(t) the area between 0
  and t, R(t) the area above t: mpmath's exact normal distribution function at 40 digits.
  The calculator shows them rounded half up to five significant digits; its upper tail is
  the approximation 26.2.17 of Abramowitz and Stegun (absolute error below 7.5E-8), so
  the generator refuses an argument whose exact value lies within that error of a
  rounding boundary: there the approximation could round the other way.
- x▸t = (x - mean) / sigma, sigma the population standard deviation of the data, to 30
  significant digits.

Run:  /usr/bin/python3 tests/oracle/normal_probabilities.py   (rewrites normal_probabilities.txt)
"""

from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

import mpmath

mpmath.mp.dps = 40

HERE = Path(__file__).resolve().parent
APPROXIMATION_ERROR = mpmath.mpf("7.5e-8")
SHOWN_DIGITS = 5
DATA = [1, 2, 3, 4]

# (function, argument as typed)
PROBABILITIES = [
    ("P", "1.96"),
    ("Q", "-1.96"),
    ("R", "1.96"),
    ("P", "-1"),
    ("Q", "0.5"),
    ("R", "2"),
]
STANDARDISED = ["4", "1"]


def probability(function, t):
    below = mpmath.ncdf(t)
    if function == "P":
        return below
    if function == "Q":
        return abs(below - mpmath.mpf("0.5"))
    return 1 - below


def rounded(value):
    """Half up to SHOWN_DIGITS significant digits, refusing values near a boundary."""
    exact = Decimal(mpmath.nstr(value, 35, strip_zeros=False, min_fixed=-40, max_fixed=40))
    step = Decimal(1).scaleb(exact.adjusted() - SHOWN_DIGITS + 1)
    boundary = (exact / step).to_integral_value(rounding=ROUND_HALF_UP) * step - step / 2
    for edge in (boundary, boundary + step):
        if abs(mpmath.mpf(str(exact)) - mpmath.mpf(str(edge))) <= APPROXIMATION_ERROR:
            raise SystemExit(f"{value} lies within the approximation's error of a rounding boundary")
    return (exact / step).to_integral_value(rounding=ROUND_HALF_UP) * step


def standardised(x):
    n = len(DATA)
    mean = mpmath.mpf(sum(DATA)) / n
    sigma = mpmath.sqrt(sum((mpmath.mpf(v) - mean) ** 2 for v in DATA) / n)
    return (mpmath.mpf(x) - mean) / sigma


def main():
    lines = [
        "# Written by normal_probabilities.py: the statistics data 1 2 3 4, then",
        "# function  argument  shown value (P Q R: five significant digits; t: 30 digits)",
    ]
    for function, argument in PROBABILITIES:
        shown = rounded(probability(function, mpmath.mpf(argument)))
        lines.append(f"{function} {argument} {shown:E}")
    for x in STANDARDISED:
        lines.append(f"t {x} {mpmath.nstr(standardised(x), 30, min_fixed=1, max_fixed=0)}")
    (HERE / "normal_probabilities.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
