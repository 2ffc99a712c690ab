#!/usr/bin/env python3
"""Writes the key rows of the equation application and the results each must list, from
exact fractions (linear systems by Gauss-Jordan over Fraction, the quadratic's vertex, the
cubic's extrema) and mpmath.polyroots / lu_solve at 50 digits for decimal rows.

Each line: execute typekeys coefficients results
- execute: "=" (exact results expected) or "SHIFT=" (decimal results expected);
- typekeys: the keys that pick the type in list 0xEB77, parted by "_";
- coefficients: in editor order, parted by ",";
- results: in the order the screen lists them, parted by ";": an exact value ("11/5", "-3")
  or "re:im:tolerance" (decimal texts, absolute tolerance of each part; 0: exact values);
  "~" before a root the executive may list in another place among the roots; "page:N" for
  the message page of message N.

Run:  /usr/bin/python3 tests/oracle/equation_application.py   (rewrites equation_application.txt)
"""

from fractions import Fraction as F
from pathlib import Path

import mpmath

HERE = Path(__file__).resolve().parent
mpmath.mp.dps = 50
rows = []


def exact(x):
    """Whole numbers, fractions and mixed numbers as the engine keeps them: "2_1/5"."""
    x = F(x)
    if x.denominator == 1:
        return str(x.numerator)
    sign = "-" if x < 0 else ""
    whole, rest = divmod(abs(x.numerator), x.denominator)
    return f"{sign}{whole}_{rest}/{x.denominator}" if whole else f"{sign}{rest}/{x.denominator}"


def dec(x):
    return mpmath.nstr(mpmath.mpf(x), 30, min_fixed=-1000, max_fixed=1000)


def solve(a, b):
    n = len(b)
    m = [[F(v) for v in row] + [F(c)] for row, c in zip(a, b)]
    for col in range(n):
        p = next(r for r in range(col, n) if m[r][col] != 0)
        m[col], m[p] = m[p], m[col]
        m[col] = [v / m[col][col] for v in m[col]]
        for r in range(n):
            if r != col:
                m[r] = [u - m[r][col] * v for u, v in zip(m[r], m[col])]
    return [m[r][n] for r in range(n)]


SYSTEM_KEYS = {2: "OK_OK", 3: "OK_↓_OK", 4: "OK_↓_↓_OK"}


def system(a, b):
    """Coefficients as typed (whole numbers or decimal texts)."""
    coefs = []
    for row, c in zip(a, b):
        coefs += [str(v) for v in row] + [str(c)]
    a = [[F(str(v)) for v in row] for row in a]
    b = [F(str(c)) for c in b]
    rows.append(("=", SYSTEM_KEYS[len(b)], ",".join(coefs), ";".join(exact(x) for x in solve(a, b))))


def decimal_system(a, b):
    coefs = []
    for row, c in zip(a, b):
        coefs += [str(v) for v in row] + [str(c)]
    x = mpmath.lu_solve(mpmath.matrix([[mpmath.mpf(v) for v in r] for r in a]), mpmath.matrix([mpmath.mpf(c) for c in b]))
    cond = mpmath.mnorm(mpmath.matrix(a), 1) * mpmath.mnorm(mpmath.inverse(mpmath.matrix(a)), 1)
    top = max(abs(v) for v in x)
    tol = mpmath.mpf("1e-19") * cond * top
    rows.append(("SHIFT=", SYSTEM_KEYS[len(b)], ",".join(coefs),
                 ";".join(f"{dec(v)}:0:{mpmath.nstr(tol, 3)}" for v in x)))


system([[2, 3], [1, -1]], [8, 1])
system([[1, 1, 1], [2, -1, 1], [1, 2, -1]], [6, 3, 2])
system([[1, 2, -1, 3], [2, -1, 1, 1], [3, 1, 2, -1], [1, -1, -1, 2]], [10, 5, 7, 2])
# Terminating decimals: the solutions stay exact fractions.
system([["1.5", "-2.25", 3], ["0.5", 4, "-1.75"], [2, 1, 1]], ["7.5", -2, "3.25"])
decimal_system([[2.5, 1, 0, -1], [1, 3.5, 1, 0], [0, 1, 4.5, 1], [-1, 0, 1, 5.5]], ["1", "2.5", "-3", "4"])

# Singular systems: the message pages.
rows.append(("=", "OK_OK", "1,1,2,2,2,4", "page:157"))
rows.append(("=", "OK_OK", "1,1,2,1,1,3", "page:156"))
rows.append(("=", "OK_↓_OK", "1,1,1,3,2,2,2,6,1,-1,0,0", "page:157"))
rows.append(("=", "OK_↓_OK", "1,1,1,3,2,2,2,7,1,-1,0,0", "page:156"))
rows.append(("=", "OK_↓_↓_OK", "1,1,1,1,4,2,2,2,2,8,1,-1,0,0,0,0,1,0,-1,0", "page:157"))
rows.append(("=", "OK_↓_↓_OK", "1,1,1,1,4,2,2,2,2,9,1,-1,0,0,0,0,1,0,-1,0", "page:156"))


def quadratic_vertex(a, b, c):
    a, b, c = F(a), F(b), F(c)
    return [-b / (2 * a), c - b * b / (4 * a)]


def polynomial(keys, coefs, execute):
    roots = mpmath.polyroots([mpmath.mpf(F(c).numerator) / F(c).denominator for c in coefs], maxsteps=200, extraprec=200)
    return roots


# Quadratics with rational roots: roots (larger first as the executive orders them), vertex.
for a, b, c, r in [(1, -2, -3, [3, -1]), (2, 3, 1, [F(-1, 2), -1])]:
    rows.append(("=", "↓_OK_OK", f"{a},{b},{c}", ";".join(exact(x) for x in r + quadratic_vertex(a, b, c))))
rows.append(("=", "↓_OK_OK", "1,-2,1", ";".join(exact(x) for x in [1] + quadratic_vertex(1, -2, 1))))
# x^2 - 2 in decimals: the roots then the vertex.
s2 = mpmath.sqrt(2)
rows.append(("SHIFT=", "↓_OK_OK", "1,0,-2",
             ";".join(f"{dec(v)}:0:1e-20" for v in [s2, -s2, 0, -2])))
# x^2 + 1: complex roots (complex results on), then the vertex.
rows.append(("=", "↓_OK_OK", "1,0,1", "0:1:0;0:-1:0;0;1"))

# Cubics: the roots, then x2, y2, x1, y1 of the extrema (x2 the smaller root of p').
def cubic(coefs, roots_in_order, execute, any_order=False):
    a, b, c, d = [mpmath.mpf(v) for v in coefs]
    disc = (2 * b) ** 2 - 4 * (3 * a) * c
    x1 = (-2 * b + mpmath.sqrt(disc)) / (6 * a)
    x2 = (-2 * b - mpmath.sqrt(disc)) / (6 * a)
    y = lambda x: ((a * x + b) * x + c) * x + d
    scale = lambda x: abs(a) * abs(x) ** 3 + abs(b) * x * x + abs(c) * abs(x) + abs(d)
    xt = mpmath.mpf("1e-19") * (abs(x1) + abs(x2))
    out = [("~" if any_order else "") + f"{dec(r)}:0:1e-19" for r in roots_in_order]
    for x in (x2, x1):
        out += [f"{dec(x)}:0:{mpmath.nstr(xt, 3)}", f"{dec(y(x))}:0:{mpmath.nstr(mpmath.mpf('1e-19') * scale(x) + 1e-90, 3)}"]
    rows.append((execute, "↓_OK_↓_OK", ",".join(str(v) for v in coefs), ";".join(out)))


cubic([1, -6, 11, -6], [1, 3, 2], "SHIFT=")
cubic([2, -3, -12, 5], sorted(mpmath.polyroots([2, -3, -12, 5], maxsteps=200, extraprec=200), key=lambda r: r.real), "SHIFT=", True)
# x^3 = 0: p' has a double root, no extremum: the root, then the page of 334.
rows.append(("=", "↓_OK_↓_OK", "1,0,0,0", "0;page:334"))
# Quartic with whole roots.
rows.append(("=", "↓_OK_↓_↓_OK", "1,0,-5,0,4", "2;1;-1;-2"))

with open(HERE / "equation_application.txt", "w") as f:
    f.write("# Written by equation_application.py; see there for the fields.\n")
    for r in rows:
        f.write(" ".join(r) + "\n")
