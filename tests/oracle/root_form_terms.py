#!/usr/bin/env python3
"""Writes the square-factor extraction of whole numbers N = k^2 m as the root forms take it:
the square factors d^2 are taken out for d = 2, 3, 5 and then the numbers reached by
steps of 2 and 4 alternately whose last digit is not 5 (7, 11, 13, 17, 19, 23, 29, 31, 37,
41, 43, 47, 49, ...), each
as often as it divides; the search gives up after 28 divisors that do not divide, or as
soon as d^2 exceeds what remains. One-digit N: 4 = 2^2, 8 = 2^2 2, 9 = 3^2, others stay.
Checked against N = k^2 m by integer arithmetic.

Each line: N k m.

Run:  /usr/bin/python3 tests/oracle/root_form_terms.py   (rewrites root_form_terms.txt)
"""

import random
from pathlib import Path

HERE = Path(__file__).resolve().parent
rng = random.Random(6224)


def divisors():
    yield 2
    yield 3
    yield 5
    d, step = 5, 2
    while True:
        d, step = d + step, 6 - step
        if d % 10 != 5:
            yield d


def extract(n):
    if n < 10:
        return {4: (2, 1), 8: (2, 2), 9: (3, 1)}.get(n, (1, n))
    k, rest, failures = 1, n, 0
    for d in divisors():
        while rest % (d * d) == 0 and rest // (d * d) != 0:
            k, rest = k * d, rest // (d * d)
        if rest // (d * d) == 0:
            break
        failures += 1
        if failures == 28:
            break
    return k, rest


rows = []
for n in [0, 1, 4, 7, 8, 9, 12, 72, 10201, 999 * 999, 98 * 98 * 3, 97 * 97 * 2, 101 * 101 * 4, 49 * 11, 25 * 3, 121]:
    rows.append(n)
rows += [rng.randint(10, 999) * rng.randint(1, 999) for _ in range(150)]
rows += [rng.choice((4, 9, 25, 49, 121, 169, 289, 361, 529, 841)) * rng.randint(1, 999) for _ in range(50)]
lines = []
for n in rows:
    k, m = extract(n)
    assert k * k * m == n
    lines.append(f"{n} {k} {m}")
assert "18818 97 2" in lines and "12 2 3" in lines and "72 6 2" in lines and "10201 1 10201" in lines
(HERE / "root_form_terms.txt").write_text("# N k m\n" + "\n".join(lines) + "\n", encoding="utf-8")
print(len(lines), "rows")
