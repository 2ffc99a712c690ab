#!/usr/bin/env python3
"""Writes the expected results of the exact arithmetic entries (+, -, x, / keeping exact
fractions) in the calculation mode, with automatic and with manual simplification. The
values come from Python's fractions and decimal modules; the forms and the decimal
fallback are modelled from the calculator's rules, not from the C++ code:

- A fraction W N/D is kept in the 14-byte number as nibbles: flag nibble 2, then the
  digits of W (when present), separator A, N, separator A, D, then zeros; byte 12 is the
  BCD count of the used nibbles (at most 10), byte 13 the sign (01 or 06); byte 7 = 01 marks
  an unreduced result (manual simplification) whose parts have a common divisor.
- Operands score 5, plus 5 per fraction operand and 3 per whole-number operand (a plain
  number with no digit below the units, at most 23 digits). Two plain operands, and any
  score below 12, compute in decimal with the plain workers (+ and - at user level, with
  their cancellation rule); a fraction operand then counts as its decimal value: the
  numerator of the improper fraction divided by D to 23 digits, then snapped.
- From score 12 on the operands are pairs (a fraction W N/D as (W.D + N)/D, a whole number
  n as n/1); a/b + c/d = (ad + bc)/bd, a/b x c/d = ac/bd, a/b / c/d = ad/bc with the sign
  moved to the numerator; every product and sum is cut to 23 digits. Under manual
  simplification a sum or difference is divided by gcd(b, d) first.
- Finishing: a zero numerator gives 0, a zero denominator the error value. Automatic:
  reduce by the gcd; denominator 1 gives the whole number (snapped); otherwise the
  whole part is split off (quotient toward zero, remainder with the numerator's sign) and
  packed. Manual: packed as it is, marked when the gcd is not 1.
- A fraction needing more than 10 nibbles becomes a decimal: N / D to 23 digits, then the
  whole part added (internal addition) when there is one, then snapped.
- Snapping: of the 23 digits, a last four of 0000-0009 are cleared, 9991-9999 round up.

Every result that stays a fraction, or comes out whole from exact operands, is checked
against the value Python's fractions give for the operation.

Run:  python3 tests/oracle/bcd_fractions.py   (rewrites bcd_fractions.txt beside it)
"""

import random
from decimal import Decimal
from fractions import Fraction
from math import gcd
from pathlib import Path

from bcd_arithmetic import INVALID, add, divide, in_range, multiply, text, unit
from bcd_arithmetic import snap as snap_digits

HERE = Path(__file__).resolve().parent
MAX_NIBBLES = 10


# ---------------------------------------------------------------------------------------
# Values: a plain Decimal, or a fraction (whole, numerator, denominator, negative, mark)


class Frac:
    def __init__(self, whole, numerator, denominator, negative, mark=False):
        self.whole, self.numerator, self.denominator = whole, numerator, denominator
        self.negative, self.mark = negative, mark

    def pair(self):
        n = self.whole * self.denominator + self.numerator
        return Decimal(-n if self.negative else n), Decimal(self.denominator)

    def value(self):
        v = Fraction(self.whole * self.denominator + self.numerator, self.denominator)
        return -v if self.negative else v

    def nibbles(self):
        fields = ([str(self.whole)] if self.whole else []) + [str(self.numerator), str(self.denominator)]
        return "A".join(fields)

    def bytes(self):
        nibbles = self.nibbles()
        digits = ("2" + nibbles).ljust(24, "0")
        out = [int(digits[2 * i:2 * i + 2], 16) for i in range(12)]
        if self.mark:
            out[7] = 0x01
        count = len(nibbles)
        out.append((count // 10) << 4 | count % 10)
        out.append(0x06 if self.negative else 0x01)
        return out

    def token(self):
        return "".join("%02X" % b for b in self.bytes())


def token(value):
    return value.token() if isinstance(value, Frac) else text(value)


# ---------------------------------------------------------------------------------------
# Decimal steps


def snap(x):
    if isinstance(x, str) or x == 0:
        return x
    return in_range(snap_digits(x))


def is_whole(x):
    return x == 0 or (0 <= x.adjusted() <= 22 and x == x.to_integral_value())


def to_decimal(value):
    if isinstance(value, Frac):
        n, d = value.pair()
        return snap(divide(n, d)[0])
    return value


def worker(op, a, b):
    if op == "add":
        return add(a, b, True)
    if op == "sub":
        return add(a, -b, True)
    if op == "mul":
        return multiply(a, b)[0]
    return divide(a, b)[0]


def int_div_rem(n, d):
    """The quotient toward zero cut to 23 digits, and the remainder exact for it."""
    q = abs(n) // d
    if q >= 10 ** 23:
        cut = 10 ** (len(str(q)) - 23)
        q = q // cut * cut
    r = abs(n) - q * d
    return (-q, -r) if n < 0 else (q, r)


def as_int(x):
    return int(x)


def pack(numerator, denominator, whole, mark=False):
    """The fraction form, or the decimal value when it needs more than 10 nibbles."""
    fields = ([abs(whole)] if whole else []) + [abs(numerator), denominator]
    used = sum(len(str(f)) for f in fields) + len(fields) - 1
    if used <= MAX_NIBBLES:
        return Frac(abs(whole), abs(numerator), denominator, numerator < 0, mark)
    quotient = divide(Decimal(numerator), Decimal(denominator))[0]
    if whole:
        quotient = add(quotient, Decimal(whole), False)
    return snap(quotient)


def finish(numerator, denominator, manual):
    if isinstance(numerator, str) or isinstance(denominator, str):
        return INVALID
    if numerator == 0 or denominator == 0:
        return snap(divide(numerator, denominator)[0])
    n, d = as_int(numerator), as_int(denominator)
    g = gcd(n, d)
    if manual:
        return pack(n, d, 0, mark=g != 1)
    n, d = n // g, d // g
    if d == 1:
        return snap(in_range(Decimal(n)))
    q, r = int_div_rem(n, d)
    return pack(r, d, q)


def exact(op, a, b, manual):
    (an, ad), (bn, bd) = a, b
    cut = lambda x, y: multiply(x, y)[0]
    if op in ("add", "sub"):
        second = cut(bn, ad)
        numerator = add(cut(an, bd), second if op == "add" else -second, False)
        denominator = cut(ad, bd)
        if manual:
            g = Decimal(gcd(int(ad), int(bd)))
            denominator = divide(denominator, g)[0]
            numerator = divide(numerator, g)[0]
    elif op == "mul":
        numerator, denominator = cut(an, bn), cut(ad, bd)
    else:
        numerator, denominator = cut(an, bd), cut(ad, bn)
        if not isinstance(denominator, str) and denominator < 0:
            numerator, denominator = -numerator, -denominator
    return finish(numerator, denominator, manual)


def score(value):
    if isinstance(value, Frac):
        return 5
    return 3 if is_whole(value) else 0


def exact_entry(op, a, b, manual):
    if not isinstance(a, Frac) and not isinstance(b, Frac):
        return worker(op, a, b)
    if 5 + score(a) + score(b) < 12:
        return worker(op, to_decimal(a), to_decimal(b))
    pair = lambda v: v.pair() if isinstance(v, Frac) else (v, Decimal(1))
    return exact(op, pair(a), pair(b), manual)


# ---------------------------------------------------------------------------------------
# Operands within the form's limits


def digits(rng, count):
    return rng.randint(10 ** (count - 1) if count > 1 else 1, 10 ** count - 1)


def fraction(rng, reduced):
    """A fraction as the finishing routines store it: reduced and proper (with a whole part
    or not), or as manual simplification leaves it: improper or unreduced, perhaps marked."""
    while True:
        with_whole = reduced and rng.random() < 0.4
        budget = MAX_NIBBLES - (1 if not with_whole else 2)
        # Mostly short fields, so that many results fit the form again.
        wd = rng.choice([1, 1, 2, 3]) if with_whole else 0
        dd = min(rng.choice([1, 1, 2, 2, 3, 4, 6]), budget - wd - 1)
        nd = min(rng.choice([1, 1, 2, 2, 3, 5]), budget - wd - dd)
        d = digits(rng, dd)
        n = digits(rng, nd)
        w = digits(rng, wd) if with_whole else 0
        negative = rng.random() < 0.4
        if reduced:
            if d < 2:
                continue
            g = gcd(n, d)
            n, d = n // g, d // g
            if d < 2:
                continue
            if with_whole:
                n %= d
                if n == 0:
                    continue
            elif n >= d and rng.random() < 0.7:
                w, n = divmod(n, d)
                if n == 0:
                    continue
            fields = ([w] if w else []) + [n, d]
            if sum(len(str(f)) for f in fields) + len(fields) - 1 > MAX_NIBBLES:
                continue
            return Frac(w, n, d, negative)
        if len(str(n)) + len(str(d)) + 1 > MAX_NIBBLES:
            continue
        return Frac(0, n, d, negative, mark=gcd(n, d) != 1)


def whole(rng):
    n = Decimal(digits(rng, rng.choice([1, 1, 1, 2, 2, 3, 6, 12])))
    if rng.random() < 0.05:
        n = Decimal(0)
    return -n if rng.random() < 0.4 else n


def decimal(rng):
    mantissa = digits(rng, rng.randint(2, 12))
    value = Decimal(mantissa).scaleb(-rng.randint(1, 8))
    return -value if rng.random() < 0.4 else value


def operand(rng, kind):
    if kind == "frac":
        return fraction(rng, reduced=rng.random() < 0.7)
    if kind == "whole":
        return whole(rng)
    return decimal(rng)


def cases(rng, count):
    kinds = [("frac", "frac")] * 6 + [("frac", "whole"), ("whole", "frac")] * 2 + [
        ("frac", "dec"), ("dec", "frac"), ("whole", "whole")]
    for i in range(count):
        op = ("add", "sub", "mul", "div")[i % 4]
        ka, kb = rng.choice(kinds)
        a, b = operand(rng, ka), operand(rng, kb)
        yield op, a, b


def exact_value(value):
    return value.value() if isinstance(value, Frac) else Fraction(value)


def check_value(op, a, b, result):
    """A result kept as a fraction, or a whole number from two exact operands, must be
    the exact value of the operation, as Python's fractions compute it."""
    if isinstance(result, str):
        return
    x, y = exact_value(a), exact_value(b)
    if not (isinstance(a, Frac) or isinstance(b, Frac)) or not (is_exact(a) and is_exact(b)):
        return
    if op == "div" and y == 0:
        return
    expected = {"add": x + y, "sub": x - y, "mul": x * y, "div": x / y if y else None}[op]
    if isinstance(result, Frac) or expected.denominator == 1:
        assert exact_value(result) == expected, (op, token(a), token(b), token(result))


def is_exact(value):
    return isinstance(value, Frac) or is_whole(value)


def main():
    rng = random.Random(20261212)
    lines = ["# operation | first | second | result, automatic | result, manual simplification",
             "# numbers in decimal text, fractions as their 14 bytes in hexadecimal"]
    for op, a, b in cases(rng, 4000):
        results = [exact_entry(op, a, b, manual) for manual in (False, True)]
        for result in results:
            check_value(op, a, b, result)
        lines.append(" ".join([op, token(a), token(b)] + [token(r) for r in results]))
    (HERE / "bcd_fractions.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
