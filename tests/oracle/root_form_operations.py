#!/usr/bin/env python3
"""Writes random +, -, x and / on exact root-form values (sums of at most two terms
a sqrt(b) / c) and on whole numbers and fractions, with the expected result from an exact
model on Python's fractions: a value is a map from square-free radicand to a rational
coefficient. The result stays exact when at most two radicands keep a coefficient:

- one rational part only: the fraction form (whole part, numerator, denominator in at most
  ten characters) or a whole number; zero is 0;
- otherwise the compact root form (see root_form_records.py), terms ordered by radicand
  with a single term in the second place, each coefficient over its denominator in lowest
  terms; |a|, c up to 99 and b up to 999, else the decimal value.

Anything else (three or more radicands, a zero divisor) is the decimal value, within
1e-21 of the scale |x| + |y| (+, -), |x| |y| (x) or |x| / |y| (/) of the terms' sizes,
from mpmath at 50 digits.

Each line: op x y expected tolerance
(x, y: "r:" and a 28-digit hex image, a whole number, or a fraction "n/d"; expected the
same, or a decimal with tolerance "exact" or the absolute bound.)

Run:  /usr/bin/python3 tests/oracle/root_form_operations.py   (rewrites root_form_operations.txt)
"""

import random
from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 50
HERE = Path(__file__).resolve().parent
rng = random.Random(6225)
RADICANDS = [2, 3, 5, 6, 7, 10, 11, 14, 15, 21, 30]


def square_free(n):
    """n = k^2 m by trial division (the radicands here have only small prime factors)."""
    k, d = 1, 2
    while d * d <= n:
        while n % (d * d) == 0:
            n //= d * d
            k *= d
        d += 1
    return k, n


def bcd(n):
    return (n // 10) * 16 + n % 10


def image(terms):
    """terms: [(a, b, c)] one or two, ordered; a single one is the second."""
    if len(terms) == 1:
        terms = [(0, 0, 1)] + terms
    (a1, b1, c1), (a2, b2, c2) = terms
    sign = lambda x: 0x06 if x < 0 else 0x01
    out = [0x80 + b1 // 100, bcd(b1 % 100), bcd(abs(a1)), bcd(c1), b2 // 100, bcd(b2 % 100), bcd(abs(a2)), bcd(c2),
           0, 0, 0, 0, sign(a2) if a2 else 0, sign(a1) if a1 else 0]
    return "r:" + "".join(f"{x:02X}" for x in out)


def value_text(v):
    """An exact model value as the calculator stores it, or None when it must be decimal."""
    v = {b: q for b, q in v.items() if q != 0}
    if not v:
        return "0"
    if list(v) == [1]:
        q = v[1]
        if q.denominator == 1:
            return str(q.numerator)
        whole, rest = divmod(abs(q.numerator), q.denominator)
        nibbles = (len(str(whole)) + 1 if whole else 0) + len(str(rest)) + 1 + len(str(q.denominator))
        if nibbles > 10:
            return None
        sign = "-" if q < 0 else ""
        return f"{sign}{whole}_{rest}/{q.denominator}" if whole else f"{sign}{rest}/{q.denominator}"
    if len(v) > 2:
        return None
    terms = [(q.numerator, b, q.denominator) for b, q in sorted(v.items())]
    if any(abs(a) > 99 or c > 99 or b > 999 for a, b, c in terms):
        return None
    return image(terms)


def numeric(v):
    return sum(mpmath.mpf(q.numerator) / q.denominator * mpmath.sqrt(b) for b, q in v.items())


def size(v):
    return sum(abs(mpmath.mpf(q.numerator) / q.denominator) * mpmath.sqrt(b) for b, q in v.items())


def add(x, y, sign=1):
    out = dict(x)
    for b, q in y.items():
        out[b] = out.get(b, Fraction(0)) + sign * q
    return out


def multiply(x, y):
    out = {}
    for b1, q1 in x.items():
        for b2, q2 in y.items():
            k, m = square_free(b1 * b2)
            out[m] = out.get(m, Fraction(0)) + q1 * q2 * k
    return out


def reciprocal(y):
    """1 / y for at most two terms, by the conjugate."""
    items = [(b, q) for b, q in y.items() if q != 0]
    if len(items) == 1:
        b, q = items[0]
        return {b: 1 / (q * b)}
    (b1, q1), (b2, q2) = items
    denominator = q1 * q1 * b1 - q2 * q2 * b2
    return {b1: q1 / denominator, b2: -q2 / denominator}


def random_root_form():
    while True:
        v = {}
        for _ in range(rng.choice((1, 2))):
            b = rng.choice([1] + RADICANDS)
            v[b] = Fraction(rng.choice((1, -1)) * rng.randint(1, 9), rng.randint(1, 9))
        text = value_text(v)
        if text is not None and text.startswith("r:"):
            return v, text


def random_operand():
    kind = rng.random()
    if kind < 0.6:
        return random_root_form()
    if kind < 0.8:
        n = rng.randint(-50, 50)
        return {1: Fraction(n)}, str(n)
    q = Fraction(rng.randint(-20, 20), rng.randint(2, 9))
    while q.denominator == 1:
        q = Fraction(rng.randint(-20, 20), rng.randint(2, 9))
    return {1: q}, value_text({1: q})


def decimal_text(x):
    if x == 0:
        return "0"
    return mpmath.nstr(x, 28, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


rows = []
for _ in range(2000):
    (x, xt), (y, yt) = random_operand(), random_operand()
    if not xt.startswith("r:") and not yt.startswith("r:"):
        continue
    op = rng.choice(("add", "sub", "mul", "div"))
    y_zero = all(q == 0 for q in y.values())
    if op == "div" and y_zero:
        rows.append(f"{op} {xt} {yt} error error")
        continue
    result = {"add": lambda: add(x, y), "sub": lambda: add(x, y, -1), "mul": lambda: multiply(x, y),
              "div": lambda: multiply(x, reciprocal(y))}[op]()
    exact = value_text(result)
    if exact is not None:
        rows.append(f"{op} {xt} {yt} {exact} exact")
        continue
    scale = {"add": size(x) + size(y), "sub": size(x) + size(y), "mul": size(x) * size(y),
             "div": size(x) / abs(numeric(y))}[op]
    rows.append(f"{op} {xt} {yt} {decimal_text(numeric(result))} {decimal_text(scale * mpmath.mpf('1e-21'))}")

# Named rows.
R2 = image([(1, 2, 1)])
for op, x, y, expected in (("add", R2, R2, image([(2, 2, 1)])), ("sub", R2, R2, "0"),
                           ("add", image([(1, 1, 1), (1, 2, 1)]), image([(1, 1, 1), (-1, 2, 1)]), "2"),
                           ("mul", "3", image([(1, 1, 1), (1, 2, 1)]), image([(3, 1, 1), (3, 2, 1)])),
                           ("mul", image([(1, 1, 1), (1, 2, 1)]), "3", image([(3, 1, 1), (3, 2, 1)])),
                           ("mul", image([(1, 1, 1), (1, 2, 1)]), image([(1, 1, 1), (-1, 2, 1)]), "-1"),
                           ("div", "1", R2, image([(1, 2, 2)])),
                           ("div", "1", image([(1, 1, 1), (1, 2, 1)]), image([(-1, 1, 1), (1, 2, 1)])),
                           ("mul", R2, R2, "2")):
    rows.append(f"{op} {x} {y} {expected} exact")
rows.append(f"add {image([(1, 2, 1), (1, 3, 1)])} {image([(1, 5, 1)])} "
            f"{decimal_text(mpmath.sqrt(2) + mpmath.sqrt(3) + mpmath.sqrt(5))} 1e-20")
rows.append(f"add {image([(50, 2, 1)])} {image([(50, 2, 1)])} {decimal_text(100 * mpmath.sqrt(2))} 1e-19")
(HERE / "root_form_operations.txt").write_text("# op x y expected tolerance\n" + "\n".join(rows) + "\n",
                                               encoding="utf-8")
print(len(rows), "rows")
