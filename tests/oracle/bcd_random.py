#!/usr/bin/env python3
"""Writes the first 10 000 values of "Ran#" from a zero RAN: the 32-bit states of
Marsaglia's xorshift32 with the shift triple (13, 17, 5) from the state 1, each with the
value the generator keeps: state / (2^32 - 1) cut toward zero to 23 significant digits
(Python's decimal module).

Each line: state value.

Run:  /usr/bin/python3 tests/oracle/bcd_random.py   (rewrites bcd_random.txt)
"""

from decimal import ROUND_DOWN, Context, Decimal
from pathlib import Path

HERE = Path(__file__).resolve().parent
MASK = 2 ** 32 - 1


def step(x):
    x ^= (x << 13) & MASK
    x ^= x >> 17
    x ^= (x << 5) & MASK
    return x


cut = Context(prec=23, rounding=ROUND_DOWN)
rows = []
state = 1
for _ in range(10000):
    state = step(state)
    value = cut.divide(Decimal(state), Decimal(MASK))
    rows.append(f"{state} {value:e}")
assert rows[0].split()[0] == "270369"
(HERE / "bcd_random.txt").write_text("# state value\n" + "\n".join(rows) + "\n", encoding="utf-8")
print(len(rows), "rows")
