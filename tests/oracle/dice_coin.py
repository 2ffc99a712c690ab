#!/usr/bin/env python3
"""Dice and coin runs of the Reri Zaz and their frequency tables, from the rules in words.

The generator: a same-result choice #n (n = 1-3) restarts it at the 32-bit state 2^32 - n.
Each draw steps the state by Marsaglia's xorshift32 (13, 17, 5) and keeps
r = state / (2^32 - 1), cut toward zero to 23 significant digits; the drawn value is
lower + floor(r * (upper - lower + 1)), upper when r is 1. Dice draw 1-6, coins 0-1; an
attempt draws die (coin) 1, 2, 3 in turn.

Counting: an attempt counts once, in the record of its outcome:
  dice kind 1: die 1's value v, record v - 1 (values 1-6)
  dice kind 4: the sum s of dice 1 and 2, record s - 2 (sums 2-12)
  dice kind 5: |die 1 - die 2| = d, record d (0-5)
  dice kind 6: the sum s of the three dice, record s - 3 (sums 3-18)
  coins:       the number k of coins showing 1, record k (0 to the coin count)
and each used record's share is count / attempts cut toward zero to 23 digits.

Lines:
  run   <dice|coin> <count> <attempts> <seed> <values, attempt by attempt> <last r>
  table <dice|coin> <count> <attempts> <seed> <kind> <counts,...> <shares,...>
  next  <dice|coin> <count> <attempts> <values>   (seed 0 right after the run before it)

Run:  /usr/bin/python3 tests/oracle/dice_coin.py   (rewrites dice_coin.txt)
"""

from decimal import ROUND_DOWN, Context, Decimal
from pathlib import Path

HERE = Path(__file__).resolve().parent
MASK = 2 ** 32 - 1
CUT = Context(prec=23, rounding=ROUND_DOWN)


def step(x):
    x ^= (x << 13) & MASK
    x ^= x >> 17
    x ^= (x << 5) & MASK
    return x


class Generator:
    def __init__(self, seed):
        self.state = 2 ** 32 - seed
        self.r = None

    def draw(self, lower, upper):
        self.state = step(self.state)
        self.r = CUT.divide(Decimal(self.state), Decimal(MASK))
        if self.r == 1:
            return upper
        return lower + int((self.r * (upper - lower + 1)).to_integral_value(rounding=ROUND_DOWN))


def run(gen, kind, count, attempts):
    lower, upper = (1, 6) if kind == "dice" else (0, 1)
    return [[gen.draw(lower, upper) for _ in range(count)] for _ in range(attempts)]


DICE_KINDS = {
    1: (lambda row: row[0] - 1, 6),
    4: (lambda row: row[0] + row[1] - 2, 11),
    5: (lambda row: abs(row[0] - row[1]), 6),
    6: (lambda row: sum(row) - 3, 16),
}


def table(rows, record_of, used):
    counts = [0] * used
    for row in rows:
        counts[record_of(row)] += 1
    shares = [CUT.divide(Decimal(c), Decimal(len(rows))) for c in counts]
    return counts, shares


def number_text(d):
    return "0" if d == 0 else f"{d:e}"


lines = []
for kind in ("dice", "coin"):
    for count in (1, 2, 3):
        for attempts in (1, 5, 250):
            for seed in (1, 2, 3):
                gen = Generator(seed)
                rows = run(gen, kind, count, attempts)
                flat = "".join(str(v) for row in rows for v in row)
                lines.append(f"run {kind} {count} {attempts} {seed} {flat} {number_text(gen.r)}")
                tables = []
                if kind == "dice":
                    kinds = {1: [1], 2: [1, 4, 5], 3: [1, 6]}[count]
                    tables = [(k,) + DICE_KINDS[k] for k in kinds]
                else:
                    tables = [(0, lambda row: sum(row), count + 1)]
                for k, record_of, used in tables:
                    counts, shares = table(rows, record_of, used)
                    lines.append(f"table {kind} {count} {attempts} {seed} {k} "
                                 f"{','.join(map(str, counts))} {','.join(map(number_text, shares))}")
                if attempts == 5:
                    more = run(gen, kind, count, attempts)
                    lines.append(f"next {kind} {count} {attempts} "
                                 f"{''.join(str(v) for row in more for v in row)}")

# The sequences the issue pins: seed #2, five attempts.
one = [l for l in lines if l.startswith("run dice 1 5 2 ")][0].split()[5]
two = [l for l in lines if l.startswith("run dice 2 5 2 ")][0].split()[5]
assert one == "16666", one
assert two == "1666652155", two
(HERE / "dice_coin.txt").write_text(
    "# run kind count attempts seed values last_r | table ... kind counts shares | next ... values\n"
    + "\n".join(lines) + "\n", encoding="utf-8")
print(len(lines), "lines")
