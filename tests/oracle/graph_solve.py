#!/usr/bin/env python3
"""Writes the points G-Solve and trace must find on the graph screen, by mpmath at 40 digits
(findroot on the residual, the turning points from the derivative's roots), independent of
the C++ code.

Each line: name value
- value: a decimal with 30 significant digits.

Names: root_*, max_*, min_* (x of a turning point), maxy_*, miny_* (its y), isect_*, xcal_*,
ycal_*, sin_<n> and slope_<n> (sin x and its derivative at x = -9.5 + n/10, radians, n = 0..190).

Run:  /usr/bin/python3 tests/oracle/graph_solve.py   (rewrites graph_solve.txt)
"""
from pathlib import Path

from mpmath import mp, mpf, sqrt, sin, cos, pi, findroot, diff, nstr

mp.dps = 40

rows = []


def put(name, value):
    rows.append(f"{name} {nstr(mpf(value), 30, min_fixed=-5, max_fixed=5)}")


def root(f, start):
    return findroot(f, mpf(start))


# Roots of x^2 - 2, x(x - 1) and sin x in the initial window, left to right.
put("root_x2m2_0", root(lambda x: x * x - 2, -1.4))
put("root_x2m2_1", root(lambda x: x * x - 2, 1.4))
for k in range(-3, 4):
    put(f"root_sin_{k + 3}", root(sin, k * pi))
# Turning points: where the derivative vanishes, and the value there.
for i, k in enumerate((-3, 1, 5)):
    x = root(lambda t: diff(sin, t), k * pi / 2)
    put(f"max_sin_{i}", x)
    put(f"maxy_sin_{i}", sin(x))
x = root(lambda t: diff(lambda u: u * (u - 1), t), 0.3)
put("min_xx1_0", x)
put("miny_xx1_0", x * (x - 1))
# x^2 = x + 2, and x^2 = 2 for x-Cal.
put("isect_0", root(lambda t: t * t - t - 2, -0.8))
put("isect_1", root(lambda t: t * t - t - 2, 2.2))
put("xcal_0", root(lambda t: t * t - 2, -1.5))
put("xcal_1", root(lambda t: t * t - 2, 1.5))
put("ycal_15", mpf("1.5") ** 2)
# The value and slope of sin x in every column of the initial window.
for n in range(191):
    put(f"sin_{n}", sin(mpf(-95 + n) / 10))
    put(f"slope_{n}", cos(mpf(-95 + n) / 10))

Path(__file__).with_suffix(".txt").write_text(
    "# Written by graph_solve.py: name value (mpmath, 40 digits).\n" + "\n".join(rows) + "\n")
