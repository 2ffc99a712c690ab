#!/usr/bin/env python3
"""Writes records of exact root-form values a sqrt(b)/c + d sqrt(e)/f with their compact
14-byte images and decimal values. The image follows the layout of the stored form
(flag 0x8 with the hundreds digit of b, then b's tens and units, a, c, e's hundreds, e's
tens and units, d, f in BCD, four zero bytes, the sign bytes of d and a: 01 positive,
06 negative, 00 for an absent first term); the value comes from mpmath at 50 digits.

Each line: a b c d e f image value scale
(scale: |a| sqrt(b)/c + |d| sqrt(e)/f, the size of the terms the decimal value adds.)

Run:  /usr/bin/python3 tests/oracle/root_form_records.py   (rewrites root_form_records.txt)
"""

import random
from pathlib import Path

import mpmath

mpmath.mp.dps = 50
HERE = Path(__file__).resolve().parent
rng = random.Random(5150)


def bcd(n):
    return (n // 10) * 16 + n % 10


def image(a, b, c, d, e, f):
    sign = lambda x: 0x06 if x < 0 else 0x01
    first = a != 0
    if not first:
        b, c = 0, 1
    out = [0x80 + b // 100, bcd(b % 100), bcd(abs(a)), bcd(c), e // 100, bcd(e % 100), bcd(abs(d)), bcd(f),
           0, 0, 0, 0, sign(d) if d else 0, sign(a) if first else 0]
    return "".join(f"{x:02X}" for x in out)


def text(x):
    if x == 0:
        return "0"
    return mpmath.nstr(x, 28, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


rows = []
for _ in range(300):
    first = rng.random() < 0.8
    a = rng.choice((1, -1)) * rng.randint(1, 99) if first else 0
    b, c = (rng.randint(2, 999), rng.randint(1, 99)) if first else (0, 1)
    d = rng.choice((1, -1)) * rng.randint(1, 99)
    e, f = rng.randint(1, 999), rng.randint(1, 99)
    value = a * mpmath.sqrt(b) / c + d * mpmath.sqrt(e) / f
    scale = abs(a) * mpmath.sqrt(b) / c + abs(d) * mpmath.sqrt(e) / f
    if not first and e == 1:
        e = 2  # a rational value is stored as a fraction, not in this form
        value = d * mpmath.sqrt(e) / f
        scale = abs(value)
    rows.append(f"{a} {b} {c} {d} {e} {f} {image(a, b, c, d, e, f)} {text(value)} {text(scale)}")
(HERE / "root_form_records.txt").write_text("# a b c d e f image value scale\n" + "\n".join(rows) + "\n",
                                            encoding="utf-8")
print(len(rows), "rows")
