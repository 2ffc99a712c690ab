#!/usr/bin/env python3
"""Writes the expected texts of numbers written in a short fixed width, modelled with
Python's decimal module from the rules of the short form (not from the C++ code):

- The value is rounded to 10 significant digits, half up on the first dropped digit; a
  rounding that would reach 10^100 cuts the digits instead.
- A negative value takes one character of the width for its sign (0x60).
- With e the decimal exponent (value = d1.d2d3... x 10^e): fixed point when e < 10 and
  e < width and, unless the input sub-state 0x14 holds, e >= -2. Digits written: e - 1 +
  width for a negative e; for e >= 0 the width when e > width - 2, else width - 1.
- Otherwise the exponent form: the exponent text (0x90, 0x91 or 0x92 for its sign, the
  tens digit as 0xA0 + digit when not 0, the units digit as 0xA0 + digit) takes n
  characters; the mantissa gets width - n - 1 digits (a negative value: width - n when
  that is 1 or less): d1, the mark and the rest.
- Digits are written as far as the count goes (no second rounding), trailing zeros of the
  fraction dropped, the mark "." only when fraction digits remain; zero is "0". With the
  grouping style the mark 0x01 follows each integer digit after which a positive multiple
  of three integer digits remain, and for a value below 1 precedes each fraction place
  whose index from 0 is a positive multiple of three.

Rows: value, width, sub-state 0x14 (1) or not (0), style, expected text in hexadecimal
("-" for an empty text).
"""

import random
from decimal import Decimal, getcontext

getcontext().prec = 60

MARK = 0x2E
GROUP = 0x01
MINUS = 0x60


def round10(v):
    """Sign, 23 digits and exponent of v rounded to 10 significant digits."""
    if v == 0:
        return 0, [0] * 23, 0
    sign = 1 if v < 0 else 0
    t = abs(v).as_tuple()
    digits = list(t.digits)
    e = len(digits) + t.exponent - 1
    digits = (digits + [0] * 30)[:30]
    kept = digits[:10]
    if digits[10] >= 5:
        carried = int("".join(map(str, kept))) + 1
        if len(str(carried)) > 10:
            if e + 1 > 99:
                carried = None  # cut at the same digit
            else:
                e += 1
                kept = [1] + [0] * 9
                carried = None
        if carried is not None:
            kept = [int(c) for c in str(carried)]
    return sign, kept + [0] * 13, e


def mantissa(sign, digits, point, count, grouping):
    if count > 23:
        return []
    if digits[0] == 0:
        return [0x30]
    out = [MINUS] if sign else []
    ds = digits[:count]
    if point < 0:
        while ds and ds[-1] == 0:
            ds.pop()
        places = [0] * (-point - 1) + ds
        out += [0x30, MARK]
        for i, d in enumerate(places):
            if grouping and i > 0 and i % 3 == 0:
                out.append(GROUP)
            out.append(0x30 + d)
        return out
    while len(ds) > point + 1 and ds[-1] == 0:
        ds.pop()
    integer, fraction = ds[: point + 1], ds[point + 1 :]
    for i, d in enumerate(integer):
        out.append(0x30 + d)
        remaining = len(integer) - 1 - i
        if grouping and remaining > 0 and remaining % 3 == 0:
            out.append(GROUP)
    if fraction:
        out.append(MARK)
        out += [0x30 + d for d in fraction]
    return out


def exponent_text(e):
    out = [0x90, 0x92 if e < 0 else 0x91]
    tens, units = divmod(abs(e), 10)
    if tens:
        out.append(0xA0 + tens)
    out.append(0xA0 + units)
    return out


def short(value, width, sub14, grouping):
    sign, digits, e = round10(Decimal(value))
    w = width - 1 if sign else width
    if e < 10 and e < w and (sub14 or e >= -2):
        if e < 0:
            count = e - 1 + w
        else:
            count = w if e > w - 2 else w - 1
        return mantissa(sign, digits, e, count % 256, grouping)
    exp = exponent_text(e)
    n = len(exp)
    places = w - n - 1
    if sign and w - n <= 1:
        places = w - n
    return mantissa(sign, digits, 0, places % 256, grouping) + exp


def values():
    fixed = [
        "0", "1", "-1", "7", "0.5", "-0.5", "123456", "-12345", "1234567", "-123456",
        "99999.95", "999999.5", "0.01", "-0.01", "0.001", "0.0012345678",
        "123.456789", "-123.456789", "1e10", "9999999999", "9999999999.5", "5e9", "-5e9",
        "1.5e-3", "1.5e-5", "1.5e-10", "3.14159265358979", "-2.718281828459",
        "12345678901", "0.1", "0.12", "-0.123", "1e99", "-1e-99", "9.99999999995e99",
        "1234567.891", "100000", "100000.4", "1000", "1000000", "2e-9", "-3.5e-4",
    ]
    yield from fixed
    rng = random.Random(16)
    for _ in range(120):
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 14)))
        digits = str(rng.randint(1, 9)) + digits[1:]
        e = rng.randint(-99, 99)
        sign = rng.choice(["", "-"])
        mant = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        yield f"{sign}{mant}e{e}"


def main():
    print("# value width sub14 style expected")
    for value in values():
        for width in (6, 12):
            for sub14 in (0, 1):
                _, _, e = round10(Decimal(value))
                # A sub-state fixed form of a tiny value leaves no digit places: not shown.
                w = width - (1 if Decimal(value) < 0 else 0)
                if sub14 and e < 0 and e - 1 + w < 1:
                    continue
                for style in (0, 1):
                    text = short(value, width, sub14, style)
                    hexed = "".join(f"{b:02X}" for b in text) or "-"
                    print(value, width, sub14, style, hexed)


if __name__ == "__main__":
    main()
