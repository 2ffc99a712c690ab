#!/usr/bin/env python3
"""Writes the expected factorials, permutations and combinations of the number engine,
modelled with Python's decimal module from the calculator's rules (not from the C++ code):

- A descending product m x (m - 1) x ... x (s + 1) starts from 1 and multiplies by m,
  m - 1, ... in turn, each product cut toward zero to 23 significant digits; a product
  of 10^100 or more, a factor below zero, or a start value m that is not whole is the
  error value. It is 1 when m = s.
- n! is the descending product from n down to 0.
- nPr and nCr need n and r below 10^10 and r zero or at least 1. nPr is the product from
  n down to n - r; nCr is the product from n down to the larger of r and n - r divided by
  the factorial of the smaller one (the larger by magnitude; n - r on a tie), the
  quotient cut to 23 digits. So an overflow of the first product is an error even where
  the quotient would fit.

Run:  python3 tests/oracle/bcd_factorial_perm.py   (rewrites bcd_factorial_perm.txt)
"""

import random
from decimal import Decimal, ROUND_DOWN, getcontext
from pathlib import Path

from bcd_arithmetic import DIGITS, INVALID, text

getcontext().prec = 400

HERE = Path(__file__).resolve().parent
LIMIT = Decimal(10) ** 100


def cut(x):
    """x cut toward zero to 23 significant digits; the error value from 10^100 on."""
    if x == 0:
        return x
    x = x.quantize(Decimal(1).scaleb(x.adjusted() - (DIGITS - 1)), rounding=ROUND_DOWN)
    return INVALID if abs(x) >= LIMIT else x


def is_whole(m):
    return m == m.to_integral_value()


def descending(m, s):
    if not is_whole(m):
        return INVALID
    product, factor = Decimal(1), m
    while True:
        if factor < 0:
            return INVALID
        if factor == s:
            return product
        product = cut(product * factor)
        if product == INVALID:
            return INVALID
        factor -= 1


def factorial(n):
    return descending(n, Decimal(0))


def perm_comb(n, r, combinations):
    ten_ten = Decimal(10) ** 10
    if n >= ten_ten or r >= ten_ten or (r != 0 and r < 1):
        return INVALID
    stop, second = n - r, Decimal(0)
    if combinations:
        second = r
        if abs(n - r) < abs(r):
            stop, second = r, n - r
    first = descending(n, stop)
    if first == INVALID:
        return INVALID
    divisor = descending(second, Decimal(0))
    if divisor == INVALID:
        return INVALID
    return cut(first / divisor)


def main():
    rng = random.Random(20261212)
    lines = [
        "# fact n | n!",
        "# perm n r | nPr",
        "# comb n r | nCr",
    ]
    for n in [Decimal(k) for k in range(0, 76)] + [Decimal(s) for s in ("-1", "0.5", "3.5", "100")]:
        lines.append(f"fact {text(n)} {text(factorial(n))}")

    pairs = []
    for _ in range(1500):
        n = rng.randint(0, 120)
        r = rng.randint(0, n + 2)
        pairs.append((Decimal(n), Decimal(r)))
    for _ in range(400):
        n = rng.randint(10, 9999999999)
        r = rng.randint(0, 12)
        pairs.append((Decimal(n), Decimal(r)))
    for _ in range(200):
        n = rng.randint(0, 60)
        pairs.append((Decimal(n), Decimal(rng.randint(0, n)) + Decimal(rng.choice(["0.5", "-1", "0.25"]))))
        pairs.append((Decimal(n) + Decimal("0.5"), Decimal(rng.randint(0, n))))
    for n, r in pairs:
        lines.append(f"perm {text(n)} {text(r)} {text(perm_comb(n, r, False))}")
        lines.append(f"comb {text(n)} {text(r)} {text(perm_comb(n, r, True))}")

    (HERE / "bcd_factorial_perm.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
