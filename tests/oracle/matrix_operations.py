#!/usr/bin/env python3
"""Writes expected outcomes of the whole-matrix and vector operations computed through the
calculation entry: determinants, inverses, transposes, products, echelon forms, norms,
dot and cross products, unit vectors, scalar products and quotients, identities. Values
come from Python's fractions (and mpmath for the decimal tolerances); the echelon forms
come from a model, on exact fractions, of the elimination's steps (row order by leading
column, the pivot sort, normalising, forward elimination, backward elimination).

Each line: op A B status result tolerance label
- op names the line (the test turns it into tokens); A, B are slots 0 and 1 as
  "RxC:e,e,..." row by row ("-" undefined); elements are decimals or fractions "W_N/D".
- status: the line's status (hex); result: "RxC:..." (a matrix or vector, found in the first
  temporary) or one value (a number result), "-" when the status is not 0.
- tolerance: "0" when every element must equal the value exactly, else the largest
  absolute error allowed per element.

Run:  /usr/bin/python3 tests/oracle/matrix_operations.py   (rewrites matrix_operations.txt)
"""

import random
from fractions import Fraction as F
from pathlib import Path

import mpmath

HERE = Path(__file__).resolve().parent
mpmath.mp.dps = 50
rng = random.Random(26)
rows = []


def text(x):
    x = F(x)
    if x.denominator == 1:
        return str(x.numerator)
    d = x.denominator
    while d % 2 == 0:
        d //= 2
    while d % 5 == 0:
        d //= 5
    if d == 1:  # a terminating decimal: written as one
        return decimal_text(x)
    sign = "-" if x < 0 else ""
    w, n = divmod(abs(x.numerator), x.denominator)
    return f"{sign}{w}_{n}/{x.denominator}" if w else f"{sign}{n}/{x.denominator}"


def decimal_text(x):
    sign = "-" if x < 0 else ""
    x = abs(x)
    scale = 1
    while (x * scale).denominator != 1:
        scale *= 10
    digits = str(x * scale).rjust(len(str(scale)), "0")
    places = len(str(scale)) - 1
    return f"{sign}{digits[:-places]}.{digits[-places:]}"


def sci(x):
    # 23 significant digits: the test puts the value into a stored number and subtracts.
    return mpmath.nstr(mpmath.mpf(x.numerator) / x.denominator if isinstance(x, F) else x, 23,
                       min_fixed=1, max_fixed=0)


def field(m):
    if m is None:
        return "-"
    return f"{len(m)}x{len(m[0])}:" + ",".join(text(x) for row in m for x in row)


def value_field(m, exact):
    if isinstance(m, list):
        return f"{len(m)}x{len(m[0])}:" + ",".join(text(x) if exact else sci(x) for row in m for x in row)
    return text(m) if exact else sci(m)


def add(op, a, b, status, result, tol, label):
    exact = tol == 0
    res = "-" if status != 0 else value_field(result, exact)
    tol_text = "0" if exact else mpmath.nstr(mpmath.mpf(tol), 3, min_fixed=1, max_fixed=0)
    rows.append(f"{op} {field(a)} {field(b)} {status:02X} {res} {tol_text} {label}")


def whole(r, c, lo=-9, hi=9):
    return [[F(rng.randint(lo, hi)) for _ in range(c)] for _ in range(r)]


def small_fraction(r, c):
    return [[F(rng.randint(-9, 9), rng.choice((1, 2, 3, 4, 5))) for _ in range(c)] for _ in range(r)]


def decimals(r, c):
    return [[F(rng.randint(-99999, 99999), rng.choice((1, 10, 100, 1000))) for _ in range(c)] for _ in range(r)]


def fterms(m):
    """The sum of the magnitudes of the determinant's terms (a permanent of |m|)."""
    from itertools import permutations
    n = len(m)
    total = F(0)
    for p in permutations(range(n)):
        t = F(1)
        for i in range(n):
            t *= abs(m[i][p[i]])
        total += t
    return mpmath.mpf(total.numerator) / total.denominator if total else mpmath.mpf(1e-99)


def det(m):
    n = len(m)
    if n == 1:
        return m[0][0]
    return sum((-1) ** j * m[0][j] * det([row[:j] + row[j + 1:] for row in m[1:]]) for j in range(n))


def inverse(m):
    n = len(m)
    a = [row[:] + [F(int(i == j)) for j in range(n)] for i, row in enumerate(m)]
    for k in range(n):
        p = next((i for i in range(k, n) if a[i][k] != 0), None)
        if p is None:
            return None
        a[k], a[p] = a[p], a[k]
        pivot = a[k][k]
        a[k] = [x / pivot for x in a[k]]
        for i in range(n):
            if i != k and a[i][k] != 0:
                f = a[i][k]
                a[i] = [x - f * y for x, y in zip(a[i], a[k])]
    return [row[n:] for row in a]


def product(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(len(b))) for j in range(len(b[0]))] for i in range(len(a))]


def norm_inf(m):
    return max(sum(abs(x) for x in row) for row in m)


# ---- echelon forms: a model of the steps on exact fractions ------------------------------

def order_rows(a, n, m):
    for s in range(n - 1):
        done = False
        for c in range(m):
            for r in range(s, n):
                if a[r][c] != 0:
                    if r != s:
                        a[r], a[s] = a[s], a[r]
                    done = True
                    break
            if done:
                break


def sort_rows(a, n, m):
    c = next((c for c in range(m) if a[0][c] != 0), None)
    if c is None:
        return
    for k in range(n - 1):
        p = abs(a[k][c])
        i = k + 1
        while i < n:
            if a[i][c] == 0:
                return
            q = abs(a[i][c])
            if p < q:
                a[k], a[i] = a[i], a[k]
                p = abs(a[k][c])
                i = k + 1
                continue
            i += 1


def negligible(x, tolerant):
    return x == 0 or (tolerant and abs(x) < F(1, 10**10))


def normalise(a, n, m, tolerant):
    for i in range(n):
        for j in range(m):
            if negligible(a[i][j], tolerant):
                a[i][j] = F(0)
                continue
            t = a[i][j]
            a[i][j] = F(1)
            for l in range(j + 1, m):
                a[i][l] /= t
            break


def below(a, n, m):
    if m == 1:
        if a[0][0] != 0:
            a[0][0] = F(1)
        for i in range(1, n):
            a[i][0] = F(0)
        return
    if a[0][0] == 0:
        after_zero(a, n, m)
        return
    k = 0
    while not (k >= n - 1 or k >= m):
        w = [row[:] for row in a]
        if k > 0 and a[k][k] == 0:
            sub = [row[k:m] for row in a[k:n]]
            after_zero(sub, n - k, m - k)
            for i in range(1, n - k):
                w[k + i] = [F(0)] * k + sub[i] + w[k + i][m:]
            a[:] = w
            return
        for i in range(k + 1, n):
            new = [F(0)] * len(a[0])
            for j in range(k + 1, m):
                new[j] = a[k][k] * a[i][j] - a[k][j] * a[i][k]
            row = [new]
            normalise(row, 1, m, True)
            w[i] = row[0]
        if k < n - 2:
            order_rows(w, n, m)
        a[:] = w
        k += 1


def after_zero(a, n, m):
    if m == 1:
        return
    c = 1
    while c < m - 1 and a[0][c] == 0:
        c += 1
    shifted = [row[c:m] for row in a[:n]]
    below(shifted, n, m - c)
    for i in range(n):
        a[i][:m] = [F(0)] * c + shifted[i]


def above(a, n, m):
    for i in range(1, n):
        c = next((c for c in range(i, m) if a[i][c] != 0), None)
        if c is None:
            continue
        for r in range(i):
            if a[r][c] != 0:
                for j in range(c + 1, m):
                    a[r][j] -= a[r][c] * a[i][j]
                a[r][c] = F(0)


def echelon(m0, reduced):
    a = [row[:] for row in m0]
    n, m = len(a), len(a[0])
    order_rows(a, n, m)
    sort_rows(a, n, m)
    normalise(a, n, m, False)
    below(a, n, m)
    if reduced:
        above(a, n, m)
    return a


# ---- the rows ------------------------------------------------------------------------------

for n in (1, 2, 3):
    for _ in range(5):
        a = whole(n, n)
        add("det", a, None, 0, det(a), 0, f"det{n}_whole")
        a = small_fraction(n, n)
        terms = fterms(a)
        add("det", a, None, 0, det(a), mpmath.mpf(2e-21) * terms, f"det{n}_fraction")
    a = decimals(n, n)
    add("det", a, None, 0, det(a), mpmath.mpf(2e-21) * fterms(a), f"det{n}_decimal")
add("det", [[F(1, 3), F(1, 7)], [F(1, 9), F(1, 5)]], None, 0, F(16, 315), 0, "det_unit_fractions")
for _ in range(6):
    a = whole(4, 4) if _ % 2 else decimals(4, 4)
    hadamard = mpmath.sqrt(mpmath.fprod(sum(mpmath.mpf(x.numerator) ** 2 / x.denominator ** 2 for x in row)
                                        for row in a))
    add("det", a, None, 0, det(a), hadamard * mpmath.mpf(1e-19), "det4")
add("det", [[F(0), F(1)], [F(1), F(0)]], None, 0, F(-1), 0, "det_swap")
add("det", whole(2, 3), None, 9, None, 0, "det_2x3")
add("det", [[F(1), F(2), F(3), F(4)], [F(2), F(4), F(6), F(8)], [F(0), F(1), F(0), F(1)], [F(5), F(3), F(1), F(0)]],
    None, 0, F(0), 0, "det4_singular")

for n in (1, 2, 3, 4):
    made = 0
    while made < 4:
        a = whole(n, n)
        inv = inverse(a)
        if inv is None:
            continue
        made += 1
        if n < 4:
            add("inv", a, None, 0, inv, 0, f"inv{n}")
        else:
            cond = norm_inf(a) * norm_inf(inv)
            big = max(abs(x) for row in inv for x in row)
            add("inv", a, None, 0, inv, mpmath.mpf(1e-19) * cond * big, "inv4")
add("inv", [[F(1), F(2)], [F(3), F(4)]], None, 0, [[F(-2), F(1)], [F(3, 2), F(-1, 2)]], 0, "inv_1234")
add("inv", [[F(1), F(2)], [F(2), F(4)]], None, 3, None, 0, "inv_singular2")
add("inv", [[F(2), F(0), F(1)], [F(1), F(3), F(2)], [F(1), F(1), F(1)]], None, 3, None, 0, "inv_singular3")
add("inv", [[F(1), F(2), F(3), F(4)], [F(2), F(4), F(6), F(8)], [F(0), F(1), F(0), F(1)], [F(5), F(3), F(1), F(0)]],
    None, 3, None, 0, "inv_singular4")
add("inv", [[F(4)]], None, 0, [[F(1, 4)]], 0, "inv_1x1")
add("inv", whole(2, 3), None, 9, None, 0, "inv_2x3")

for _ in range(8):
    r, p, q = rng.randint(1, 4), rng.randint(1, 4), rng.randint(1, 4)
    a, b = decimals(r, p), decimals(p, q)
    scale = max(sum(abs(a[i][k] * b[k][j]) for k in range(p)) for i in range(r) for j in range(q))
    # Entries of five digits: every product and sum is exact in 23 digits.
    add("mul", a, b, 0, product(a, b), 0, f"mul{r}{p}{q}")
a, b = whole(2, 3), whole(3, 2)
add("mul", a, b, 0, product(a, b), 0, "mul_2x3_3x2")
add("mul", whole(2, 3), whole(2, 3), None and 0 or 9, None, 0, "mul_2x3_2x3")

for _ in range(4):
    r, c = rng.randint(1, 4), rng.randint(1, 4)
    a = decimals(r, c)
    add("trn", a, None, 0, [list(col) for col in zip(*a)], 0, "trn")

fixed = [
    [[F(0), F(2), F(4)], [F(0), F(1), F(3)]],
    [[F(2), F(4)], [F(4), F(2)]],
    [[F(1), F(2), F(3)], [F(2), F(4), F(7)]],
    [[F(2), F(4), F(6)]],
    [[F(0), F(0)], [F(0), F(0)]],
    [[F(1), F(1), F(0)], [F(0), F(1), F(1)], [F(0), F(2), F(5)]],
    [[F(0), F(1), F(1)], [F(0), F(1), F(2)], [F(1), F(0), F(0)]],
    [[F(3), F(3)], [F(-3), F(1)]],
]
for i, a in enumerate(fixed):
    add("ref", a, None, 0, echelon(a, False), 0, f"ref_fixed{i}")
    add("rref", a, None, 0, echelon(a, True), 0, f"rref_fixed{i}")
for _ in range(12):
    r, c = rng.randint(1, 4), rng.randint(1, 4)
    a = whole(r, c, -5, 5)
    if rng.random() < 0.3:
        for row in a:
            row[0] = F(0)
    add("ref", a, None, 0, echelon(a, False), 0, f"ref{r}x{c}")
    add("rref", a, None, 0, echelon(a, True), 0, f"rref{r}x{c}")

for _ in range(4):
    a = decimals(rng.randint(1, 4), rng.randint(1, 4))
    add("abs", a, None, 0, [[abs(x) for x in row] for row in a], 0, "abs")
    k = F(rng.randint(1, 9))
    add("times7", a, None, 0, [[7 * x for x in row] for row in a], 0, "7xMatA")
    w = whole(rng.randint(1, 4), rng.randint(1, 4))
    add("div3", w, None, 0, [[x / 3 for x in row] for row in w], 0, "MatA/3")

for n in (2, 3):
    for _ in range(3):
        va, vb = whole(1, n), whole(1, n)
        dot = sum(x * y for x, y in zip(va[0], vb[0]))
        add("dot", va, vb, 0, dot, 0, f"dot{n}")
        a0, a1, a2 = (va[0] + [F(0)])[:3]
        b0, b1, b2 = (vb[0] + [F(0)])[:3]
        cross = [[a1 * b2 - a2 * b1, a2 * b0 - a0 * b2, a0 * b1 - a1 * b0]] if n == 3 else \
            [[F(0), F(0), a0 * b1 - a1 * b0]]
        add("cross", va, vb, 0, cross, 0, f"cross{n}")
        length = mpmath.sqrt(sum(mpmath.mpf(x.numerator) ** 2 for x in va[0]))
        add("norm", va, None, 0, length, length * mpmath.mpf(1e-22), f"norm{n}")
        if length != 0:
            unit = [[mpmath.mpf(x.numerator) / length for x in va[0]]]
            add("unit", va, None, 0, unit, mpmath.mpf(1e-22), f"unit{n}")
add("norm", [[F(3), F(4)]], None, 0, F(5), 0, "norm_3_4")
add("cross", [[F(1), F(0)]], [[F(0), F(1)]], 0, [[F(0), F(0), F(1)]], 0, "cross_2d")
add("dot", [[F(1), F(2)]], [[F(1), F(2), F(3)]], 3, None, 0, "dot_lengths_differ")
add("cross", [[F(1), F(2), F(3), F(4)]], [[F(1), F(2), F(3), F(4)]], 3, None, 0, "cross_four")
add("unit", [[F(0), F(0), F(0)]], None, 3, None, 0, "unit_zero")
for n in (1, 2, 3, 4):
    add(f"ident{n}", None, None, 0, [[F(int(i == j)) for j in range(n)] for i in range(n)], 0, f"identity{n}")
add("ident5", None, None, 8, None, 0, "identity5")

# Squares and cubes go through the product; the negative sign through each element. Whole
# elements give exact results; fractions mixed with the decimals that terminating ones are
# typed as give decimals, held to 23 digits.
for n in (2, 3):
    a = whole(n, n)
    add("sq", a, None, 0, product(a, a), 0, f"square{n}")
    add("cube", a, None, 0, product(product(a, a), a), 0, f"cube{n}")
    a = small_fraction(n, n)
    for op, result in (("sq", product(a, a)), ("cube", product(product(a, a), a))):
        largest = max(abs(x) for row in result for x in row)
        add(op, a, None, 0, result, mpmath.mpf(largest.numerator) / largest.denominator * mpmath.mpf(1e-20),
            f"{op}{n}_fractions")
add("sq", whole(2, 3), None, 9, None, 0, "square_2x3")
for n in (2, 3):
    v = whole(1, n)
    add("neg", v, None, 0, [[-x for x in v[0]]], 0, f"negative_vector{n}")

header = ["# Generated by tests/oracle/matrix_operations.py (Python fractions, mpmath).",
          "# op A B status result tolerance label"]
(HERE / "matrix_operations.txt").write_text("\n".join(header + rows) + "\n", encoding="utf-8")
