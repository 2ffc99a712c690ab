#!/usr/bin/env python3
"""Writes the expected outcomes of the verify feature's six relations (=, <, >, not equal,
less or equal, greater or equal) on pairs of numbers.

- Pairs that are equal or differ well above the engine's last digits: the truth from
  Python's exact fractions.
- Pairs that differ only in their last digits, found with the number engine's model in
  bcd_arithmetic.py: when the engine's quotient first / second is exactly 1, "=", "<=" and
  ">=" hold and "not equal" does not; "<" and ">" follow the user-level comparison alone.
- A special operand (INVALID) makes every relation "INV" (not comparable).

Each row: first second  eq lt gt ne le ge  (1 true, 0 false, INV).

Run:  python3 tests/oracle/verify_relations.py   (rewrites verify_relations.txt beside it)
"""

import random
from decimal import Decimal
from fractions import Fraction
from pathlib import Path

import bcd_arithmetic as engine

HERE = Path(__file__).resolve().parent


def value(text):
    if "/" in text:
        whole, _, rest = text.rpartition("_")
        n, d = rest.split("/")
        f = Fraction(int(n), int(d))
        if whole:
            f = int(whole) + (f if int(whole) >= 0 else -f)
        return f
    return Fraction(Decimal(text))


def exact_row(a, b):
    x, y = value(a), value(b)
    return [x == y, x < y, x > y, x != y, x <= y, x >= y]


def near_row(a, b):
    rel = engine.compare(a, b, True)
    return [True, rel == 2, rel == 4, False, True, True]


def cells(truths):
    return " ".join("1" if t else "0" for t in truths)


HANDWRITTEN = [
    ("5", "5"), ("2", "3"), ("3", "2"), ("2", "2"), ("-2", "2"), ("2", "-2"), ("0", "0"),
    ("0", "-1e-99"), ("1e-99", "0"), ("0.3", "0.3"), ("1/3", "0.3333333333"),
    ("1/3", "2/6"), ("1_1/2", "1.5"), ("-3/4", "-0.75"), ("2/3", "0.6666666667"),
    ("9.9999999999999999999999e99", "-9.9999999999999999999999e99"), ("1e99", "1e98"),
    ("123456789", "123456788"), ("-5", "-6"), ("0.1", "1e-1"),
]
SPECIAL = [("INVALID", "2"), ("2", "INVALID"), ("INVALID", "INVALID")]


def random_pairs(rng, count):
    out = []
    for i in range(count):
        a = engine.number(rng, exponent=rng.randint(-20, 20), digits=rng.choice([1, 2, 3, 5, 9]))
        if i % 3 == 0:
            b = a
        elif i % 3 == 1:
            b = -a
        else:
            b = engine.number(rng, exponent=a.adjusted() + rng.randint(-1, 1), digits=rng.choice([1, 2, 3, 5, 9]))
        out.append((engine.text(a), engine.text(b)))
    return out


def near_pairs(rng, count):
    """Pairs of 23-digit numbers one or two units apart in the last digit, kept when the
    engine's quotient is exactly 1."""
    out = []
    while len(out) < count:
        a = engine.number(rng, digits=23, exponent=rng.randint(-50, 50))
        step = engine.unit(a.adjusted() - 22) * rng.choice([1, 2, -1, -2])
        b = a + step
        if b.adjusted() != a.adjusted():
            continue
        q, _ = engine.divide(a, b)
        if q == Decimal(1):
            out.append((a, b))
    return out


def main():
    rng = random.Random(20261212)
    lines = ["# first second | = < > not-equal <= >= (1 true, 0 false, INV not comparable)"]
    for a, b in HANDWRITTEN + random_pairs(rng, 60):
        lines.append(f"{a} {b} {cells(exact_row(a, b))}")
    for a, b in near_pairs(rng, 20):
        assert a != b
        lines.append(f"{engine.text(a)} {engine.text(b)} {cells(near_row(a, b))}")
    for a, b in SPECIAL:
        lines.append(f"{a} {b} " + " ".join(["INV"] * 6))
    (HERE / "verify_relations.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
