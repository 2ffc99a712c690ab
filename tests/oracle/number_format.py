#!/usr/bin/env python3
"""Writes the expected display texts of numbers, modelled with Python's decimal module from
the calculator's display rules (not from the C++ code):

- Every form first rounds to its significant digits, half up on the first dropped digit;
  a rounding that would reach 10^100 cuts the digits instead.
- Norm (10 digits): the plain form while 10^lower <= |x| < 10^10 after rounding, lower -2
  (first Norm) or -9 (second Norm); it shows at most 11 decimal places, so below 10^-2 the
  value is rounded (once, from x) at the 11th place instead, trailing fraction zeros dropped.
  Otherwise d.ddd (trailing zeros dropped) and the exponent.
- Fix f: x rounded to f decimal places (at most 10 significant digits); the text shows the
  rounded value with f decimals (fewer when 10 digits leave fewer), an integer ends with the
  mark, a value that rounds below the last decimal is 0.00..0 without its sign; from 10^10
  up the exponent form of 10 digits.
- Sci n (0 meaning 10): n significant digits with zeros kept, then the exponent.
- Decimal mark "." ("," with the comma setup); the digit-group mark 0x01 between groups of
  three integer digits, and between groups of three places of a value below 1.
- Exponent glyphs: 0x90, 0x91 or 0x92, then the digits as 0xA0 + d (tens only when not 0,
  after a 0x04 in the 14-dot font); with the shifted page 0xFB 0x3A, 0xFB 0x3B/0x3C and 0xFB
  with "0" + d ("D" + d in the 14-dot font). As input tokens: 0x2D, 0xC0 for a negative
  exponent, the digits as characters.
- Negative sign 0x60, or 0xC0 in token form or with the shifted page.
- Degrees, minutes, seconds (numbers with the sexagesimal mark): whole degrees and minutes,
  seconds half up so that the three hold 10 digits, 60 carrying; no leading zeros, trailing
  zeros and a bare point dropped; marks 0x85, 0x27, 0x22. A value of 10^6 degrees or more
  falls back to the decimal text and the answer 10.

Row: value disp fig dot group token shift font  expected-bytes(hex, "-" for none)  code
A value "dms:<x>" carries the sexagesimal mark; "special:<k>" is the special value of kind k.

Run:  python3 tests/oracle/number_format.py   (rewrites number_format.txt beside it)
"""

import random
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP, getcontext
from pathlib import Path

getcontext().prec = 100
HERE = Path(__file__).resolve().parent


class Setup:
    def __init__(self, disp=0, fig=0, dot=1, group=0, token=0, shift=0, font=10):
        self.disp, self.fig, self.dot, self.group = disp, fig, dot, group
        self.token, self.shift, self.font = token, shift, font

    def fields(self):
        return [self.disp, self.fig, self.dot, self.group, self.token, self.shift, self.font]


def exponent_of(x):
    return x.adjusted()


def round_sig(x, n):
    """x to n significant digits, half up; cut instead when that would reach 10^100."""
    if x == 0:
        return x
    e = exponent_of(x)
    quantum = Decimal(1).scaleb(e - n + 1)
    r = x.quantize(quantum, rounding=ROUND_HALF_UP)
    if abs(r) >= Decimal(10) ** 100:
        r = x.quantize(quantum, rounding=ROUND_DOWN)
    return r


def mark(s):
    return [0x2E] if s.token or s.dot else [0x2C]


def neg_sign(s):
    return [0xC0] if s.token or s.shift else [0x60]


def digits_of(text):
    return [ord(c) for c in text]


def grouped_integer(int_text, s):
    out = []
    for i, c in enumerate(int_text):
        out.append(ord(c))
        left = len(int_text) - 1 - i
        if s.group and left > 0 and left % 3 == 0:
            out.append(0x01)
    return out


def grouped_places(places, s):
    out = []
    for i, c in enumerate(places):
        if s.group and i > 0 and i % 3 == 0:
            out.append(0x01)
        out.append(ord(c))
    return out


def positional(x, decimals, s, end_mark=False, strip=True):
    """|x| written with `decimals` places (x already has no more), optional stripping."""
    text = format(abs(x), "f")
    if "." in text:
        int_part, frac = text.split(".")
    else:
        int_part, frac = text, ""
    frac = (frac + "0" * decimals)[:decimals]
    if strip:
        frac = frac.rstrip("0")
    out = []
    if int_part == "0" and x != 0:
        out += [0x30] + mark(s) + grouped_places(frac, s)
        return out
    out += grouped_integer(int_part, s)
    if frac:
        out += mark(s) + digits_of(frac)
    elif end_mark:
        out += mark(s)
    return out


def exponent_text(e, s):
    tens, units = divmod(abs(e), 10)
    if s.token:
        out = [0x2D] + ([0xC0] if e < 0 else [])
        if tens:
            out.append(0x30 + tens)
        return out + [0x30 + units]
    if s.shift:
        base = 0x44 if s.font == 14 else 0x30
        out = [0xFB, 0x3A, 0xFB, 0x3C if e < 0 else 0x3B]
        if tens:
            out += [0xFB, base + tens]
        return out + [0xFB, base + units]
    out = [0x90, 0x92 if e < 0 else 0x91]
    if tens:
        out += ([0x04] if s.font == 14 else []) + [0xA0 + tens]
    return out + [0xA0 + units]


def mantissa(r, n, s, strip):
    """d.ddd of the nonzero r with n digits (zeros kept unless strip)."""
    e = exponent_of(r)
    digits = str(abs(r).scaleb(-e).quantize(Decimal(1).scaleb(-(n - 1)), rounding=ROUND_DOWN))
    digits = digits.replace(".", "")
    digits = (digits + "0" * n)[:n]
    head, tail = digits[0], digits[1:]
    if strip:
        tail = tail.rstrip("0")
    out = neg_sign(s) if r < 0 else []
    out += [ord(head)]
    if tail:
        out += mark(s) + digits_of(tail)
    return out


def norm(x, s):
    lower = -9 if s.disp == 4 else -2
    r = round_sig(x, 10)
    if r == 0:
        return [0x30]
    e = exponent_of(r)
    if lower <= e < 10:
        if e < -2:
            r = round_sig(x, e + 12)
        return (neg_sign(s) if r < 0 else []) + positional(r, 11, s)
    return mantissa(r, 11, s, True) + exponent_text(e, s)


def fix(x, s):
    f = min(s.fig, 9)
    if x == 0:
        return [0x30] + mark(s) + grouped_places("0" * f, s)
    keep = max(min(exponent_of(x) + 1 + f, 10), 0)
    if keep == 0:
        r = Decimal(1).scaleb(exponent_of(x) + 1).copy_sign(x) if abs(x).scaleb(-exponent_of(x)) >= 5 else Decimal(0)
    else:
        r = round_sig(x, keep)
    if r == 0:
        return [0x30] + mark(s) + grouped_places("0" * f, s)
    e = exponent_of(r)
    if e >= 10:
        return mantissa(r, 10, s, True) + exponent_text(e, s)
    if e + f < 0:
        return [0x30] + mark(s) + grouped_places("0" * f, s)
    decimals = min(f, 9 - e)
    return (neg_sign(s) if r < 0 else []) + positional(r, decimals, s, end_mark=True, strip=False)


def sci(x, s):
    n = 10 if s.fig == 0 else min(s.fig, 9)
    r = round_sig(x, n)
    if r == 0:
        out = [0x30] + ((mark(s) + grouped_places("0" * (n - 1), s)) if n > 1 else [])
        return out + exponent_text(0, s)
    return mantissa(r, n, s, False) + exponent_text(exponent_of(r), s)


def decimal_text(x, s):
    if s.disp == 8:
        return fix(x, s)
    if s.disp == 9:
        return sci(x, s)
    return norm(x, s)


def sexagesimal(x, s):
    a = abs(x)
    if a >= Decimal(10) ** 6:
        return None
    degrees = int(a)
    rest = (a - degrees) * 60
    minutes = int(rest)
    seconds = (rest - minutes) * 60
    places = max(0, 10 - len(str(degrees)) - len(str(minutes)) - len(str(int(seconds))))
    seconds = seconds.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    if seconds >= 60:
        seconds -= 60
        minutes += 1
    if minutes >= 60:
        minutes -= 60
        degrees += 1
    sec_text = format(seconds, "f")
    if "." in sec_text:
        sec_text = sec_text.rstrip("0").rstrip(".")
    out = neg_sign(s) if x < 0 else []
    out += grouped_integer(str(degrees), s) + [0x85] + digits_of(str(minutes)) + [0x27]
    out += [c if c != 0x2E else mark(s)[0] for c in digits_of(sec_text)] + [0x22]
    return out


def row(value, s):
    if value.startswith("special:"):
        kind = int(value.split(":")[1])
        return [] if kind == 13 else digits_of("ERROR"), 0
    if value.startswith("dms:"):
        x = Decimal(value[4:])
        text = sexagesimal(x, s)
        if text is not None:
            return text, 1
        return decimal_text(x, s), 10
    return decimal_text(Decimal(value), s), 0


def random_value(rng):
    digits = rng.randint(1, 23)
    mant = "".join(rng.choice("0123456789") for _ in range(digits)).lstrip("0") or "1"
    e = rng.choice([rng.randint(-99, 99), rng.randint(-12, 12), rng.randint(-12, 12)])
    sign = rng.choice(["", "-"])
    x = Decimal(sign + mant).scaleb(e - len(mant) + 1)
    return format(x, "e") if x != 0 else "0"


def main():
    rng = random.Random(1943)
    cases = []
    edges = ["0", "2", "-2.5", "1e15", "0.6666666666666666666667", "0.06666666666666666666667",
             "0.006666666666666666666667", "0.0099999999995", "0.00999999999949",
             "9999999999.5", "9999999999.4", "1e10", "-1e10", "0.000000002", "0.0000000002",
             "0.00066666666666666666667", "9.99999999995e99", "1e-99", "-1e-99", "123",
             "0.004", "-0.004", "0.005", "0.0006", "-0.0006", "0.00006", "999.9995",
             "12345", "1234567", "-1234567.891", "0.001234567891", "123.456", "1e-5",
             "0.5", "0.05", "99999999995", "12345678901234", "-0.123456789012"]
    # Each decade from 10^-12 to 10^11: a carry into a new leading digit (9.99...5), a value
    # just short of it, a last digit rounded up (2/3) and one whose rounding is decided
    # far right of the last place shown.
    decades = ["%s%se%d" % (sign, mantissa, e) for e in range(-12, 12)
               for mantissa in ("9.99999999995", "9.99999999949", "9.999999999999999999999",
                                "6.666666666666666666667", "1.23456789949", "1.00000000005")
               for sign in ("", "-") if sign == "" or mantissa == "9.99999999995"]
    setups = [Setup(disp=d, fig=f) for d in (0, 4) for f in (0,)]
    setups += [Setup(disp=8, fig=f) for f in range(10)] + [Setup(disp=9, fig=f) for f in range(10)]
    variants = [Setup(dot=0), Setup(group=1), Setup(disp=4, group=1), Setup(disp=8, fig=3, group=1),
                Setup(token=1), Setup(token=1, dot=0), Setup(shift=1), Setup(shift=1, font=14),
                Setup(font=14), Setup(disp=9, fig=4, font=14), Setup(disp=9, fig=2, shift=1, font=14)]
    for value in edges:
        for s in setups + variants:
            cases.append((value, s))
    for value in decades:
        for s in setups:
            cases.append((value, s))
    for _ in range(600):
        value = random_value(rng)
        cases.append((value, rng.choice(setups + variants)))
    for value in ("12.5", "-12.5", "59.99999999999", "0.5", "1234567.5", "123456.789", "0",
                  "1.0000000001", "-0.0001", "999999.99999999"):
        for s in (Setup(), Setup(dot=0), Setup(group=1), Setup(disp=8, fig=2)):
            cases.append(("dms:" + value, s))
    for kind in (3, 13, 2):
        cases.append(("special:%d" % kind, Setup()))

    lines = ["# value disp fig dot group token shift font expected code"]
    for value, s in cases:
        text, code = row(value, s)
        hexed = "".join("%02X" % b for b in text) or "-"
        lines.append(" ".join([value] + [str(v) for v in s.fields()] + [hexed, str(code)]))
    (HERE / "number_format.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
