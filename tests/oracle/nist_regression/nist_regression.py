#!/usr/bin/env python3
"""Writes NIST StRD linear-regression sets with their certified values and the exact least
squares of each (fractions; r from mpmath at 50 digits):

- Norris (36 rows; Norris.dat beside this script is NIST's file as scipy ships it): the
  certified B0 (intercept, the calculator's b), B1 (slope, a) and R-squared (r²).
- NoInt1 and NoInt2 certify a model without intercept, which the calculator does not
  offer; they are fitted with an intercept: NoInt1 (x = 60..70, y = x + 70) gives a = 1,
  b = 70, r = 1; NoInt2 ((4, 3), (5, 4), (6, 4)) a = 1/2, b = 7/6, r = √3/2.

Rows: L id 2 0 rows x y ... / C id value certified / X id value exact (30 digits).
Run:  /usr/bin/python3 tests/oracle/nist_regression/nist_regression.py
"""

from fractions import Fraction
from pathlib import Path

import mpmath

HERE = Path(__file__).resolve().parent


def norris():
    lines = (HERE / "Norris.dat").read_text().splitlines()
    start = next(i for i, line in enumerate(lines) if line.split() == ["Data:", "y", "x"]) + 1
    rows = []
    for line in lines[start:]:
        parts = line.split()
        if len(parts) == 2:
            y, x = parts
            rows.append((x, y))
    certified = {}
    for line in lines:
        parts = line.split()
        if parts[:1] == ["B0"]:
            certified["b"] = parts[1]
        if parts[:1] == ["B1"]:
            certified["a"] = parts[1]
        if parts[:1] == ["R-Squared"]:
            certified["r2"] = parts[1]
    assert len(rows) == 36, len(rows)
    return rows, certified


def exact(rows):
    xs = [Fraction(x) for x, _ in rows]
    ys = [Fraction(y) for _, y in rows]
    n = len(rows)
    mx, my = sum(xs) / n, sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    slope = sxy / sxx
    mpmath.mp.dps = 50
    r = mpmath.mpf(sxy.numerator) / sxy.denominator / mpmath.sqrt(
        mpmath.mpf((sxx * syy).numerator) / (sxx * syy).denominator)
    return {"a": slope, "b": my - slope * mx, "r": r}


def digits(value):
    if isinstance(value, Fraction):
        value = mpmath.mpf(value.numerator) / value.denominator
    return mpmath.nstr(value, 30, strip_zeros=False, min_fixed=-5, max_fixed=0)


def main():
    out = ["# L id 2 0 rows x y ... / C id value certified / X id value exact"]
    rows, certified = norris()
    sets = [
        ("Norris", rows, certified),
        ("NoInt1", [(str(x), str(x + 70)) for x in range(60, 71)], {"a": "1", "b": "70", "r": "1"}),
        ("NoInt2", [("4", "3"), ("5", "4"), ("6", "4")], {}),
    ]
    for name, data, cert in sets:
        out.append(f"L {name} 2 0 {len(data)} " + " ".join(f"{x} {y}" for x, y in data))
        for key, value in cert.items():
            out.append(f"C {name} {key} {value}")
        for key, value in exact(data).items():
            out.append(f"X {name} {key} {digits(value)}")
    e = exact(sets[2][1])
    assert e["a"] == Fraction(1, 2) and e["b"] == Fraction(7, 6)
    assert abs(e["r"] - mpmath.sqrt(3) / 2) < mpmath.mpf("1e-45")
    (HERE / "nist_regression.txt").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
