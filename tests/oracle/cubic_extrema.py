#!/usr/bin/env python3
"""Writes random cubics a x^3 + b x^2 + c x + d with two distinct local extrema and the
extrema in the order the equation application lists them (x2, y2, x1, y1: x1, x2 =
(-B +- sqrt D) / (2A) of A = 3a, B = 2b, C = c, D = B^2 - 4AC), from mpmath at 50 digits.
Only cubics with D >= 1e-6 B^2 are written.

Each line: a b c d x2 y2 x1 y1 xtol y2tol y1tol
- xtol = 1e-19 (|x1| + |x2|); ytol = 1e-19 sum |a_k| |x|^k at that x.

Run:  /usr/bin/python3 tests/oracle/cubic_extrema.py   (rewrites cubic_extrema.txt)
"""

import random
from pathlib import Path

import mpmath

HERE = Path(__file__).resolve().parent
mpmath.mp.dps = 50
rng = random.Random(3376)


def coefficient():
    digits = rng.randint(1, 6)
    value = rng.randint(-10**digits, 10**digits) / 10 ** rng.randint(0, 3)
    return f"{value:.6g}" if value else "1"


def text(x):
    return mpmath.nstr(x, 30, min_fixed=-1000, max_fixed=1000)


rows = []
while len(rows) < 30:
    a, b, c, d = (coefficient() for _ in range(4))
    A, B, C = 3 * mpmath.mpf(a), 2 * mpmath.mpf(b), mpmath.mpf(c)
    D = B * B - 4 * A * C
    if mpmath.mpf(a) == 0 or D <= 0 or D < mpmath.mpf("1e-6") * B * B:
        continue
    x1 = (-B + mpmath.sqrt(D)) / (2 * A)
    x2 = (-B - mpmath.sqrt(D)) / (2 * A)
    k = [mpmath.mpf(v) for v in (a, b, c, d)]
    y = lambda x: ((k[0] * x + k[1]) * x + k[2]) * x + k[3]
    scale = lambda x: sum(abs(k[i]) * abs(x) ** (3 - i) for i in range(4))
    xtol = mpmath.mpf("1e-19") * (abs(x1) + abs(x2))
    rows.append([a, b, c, d, text(x2), text(y(x2)), text(x1), text(y(x1)), mpmath.nstr(xtol, 3),
                 mpmath.nstr(mpmath.mpf("1e-19") * scale(x2), 3), mpmath.nstr(mpmath.mpf("1e-19") * scale(x1), 3)])

with open(HERE / "cubic_extrema.txt", "w") as f:
    f.write("# Written by cubic_extrema.py; see there for the fields.\n")
    for r in rows:
        f.write(" ".join(r) + "\n")
