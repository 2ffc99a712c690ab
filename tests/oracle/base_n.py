#!/usr/bin/env python3
"""Writes expected outcomes of base-N calculation (signed 32-bit two's-complement words
shown in base 2, 8, 10 or 16): literals at and past their digit limits, the four operators
and the bitwise functions on random words, and the digits of the result display. Values
come from Python's integers and format(); nothing is taken from the C++ code.

Each line is one of
  line   sub tokens status value text
  digits sub value text
- sub: MODE_sub (the base minus one); tokens: the token bytes in hexadecimal;
  status: the calculation entry's status (hex); value: the whole number left in the
  result, "-" when the status is not 0; text: the line, for messages.
- digits: the text the digit routine writes for the number `value`, in hexadecimal
  character codes without the terminator ("-" for the empty text).

Run:  /usr/bin/python3 tests/oracle/base_n.py   (rewrites base_n.txt)
"""

import random
from pathlib import Path

HERE = Path(__file__).resolve().parent
LOW, HIGH = -(2**31), 2**31  # the signed 32-bit range [LOW, HIGH)
BIN, OCT, DEC, HEX = 1, 7, 9, 15
PREFIX = {BIN: 0xC1, OCT: 0xC2, DEC: 0xC3, HEX: 0xC4}
RADIX = {BIN: 2, OCT: 8, DEC: 10, HEX: 16}
NEG_SIGN, CLOSE = 0xC0, 0xD0
OPS = {"+": 0xA6, "-": 0xA7, "*": 0xA8, "/": 0xA9, "or": 0xA0, "xor": 0xA1, "xnor": 0xA2, "and": 0xA3}
NOT, NEG = 0x64, 0x65

rows = []


def digit_tokens(text):
    """'1F' -> the digit tokens 0x31 0x3F."""
    return [0x30 + int(c, 16) for c in text]


def literal(value, sub):
    """A word as a prefixed literal: its two's-complement digits in the base (decimal
    values below zero get the negative sign; -2147483648 has no decimal literal)."""
    if sub == DEC and value != LOW:
        return ([NEG_SIGN] if value < 0 else []) + [PREFIX[DEC]] + digit_tokens(str(abs(value)))
    word = value & 0xFFFFFFFF
    if sub == DEC:
        sub = HEX
    return [PREFIX[sub]] + digit_tokens(format(word, {BIN: "b", OCT: "o", HEX: "X"}[sub]))


def signed(word):
    word &= 0xFFFFFFFF
    return word - 2**32 if word >= 2**31 else word


def add_line(sub, tokens, value, text):
    ok = value is not None and LOW <= value < HIGH
    rows.append(
        f"line {sub} {''.join(f'{t:02X}' for t in tokens)} {'00' if ok else '03'} "
        f"{value if ok else '-'} {text.replace(' ', '_')}"
    )


def add_error(sub, tokens, status, text):
    rows.append(f"line {sub} {''.join(f'{t:02X}' for t in tokens)} {status:02X} - {text.replace(' ', '_')}")


def literal_row(sub, prefix, digits, text=None):
    """A literal of digit text `digits` after `prefix` (None: no prefix, the base of sub)."""
    tokens = ([prefix] if prefix is not None else []) + digit_tokens(digits)
    base = {0xC1: 2, 0xC2: 8, 0xC3: 10, 0xC4: 16, None: RADIX[sub]}[prefix]
    most = {2: 32, 8: 11, 10: 10, 16: 8}[base]
    significant = digits.lstrip("0")
    value = int(digits, base)
    label = text or (f"{prefix:02X}:{digits}" if prefix else f"sub{sub}:{digits}")
    too_long = len(significant) > most
    # Eleven octal digits hold 33 bits: the first may use only two of its three.
    if base == 8 and len(significant) == most and significant[0] >= "4":
        too_long = True
    if too_long or (base == 10 and value >= HIGH):
        add_line(sub, tokens, None, label)
    elif base == 10:
        add_line(sub, tokens, value, label)
    else:
        add_line(sub, tokens, signed(value), label)


# ---- literals at and past each limit -------------------------------------------------------
for sub in (BIN, OCT, DEC, HEX):
    literal_row(sub, 0xC1, "1" * 32)
    literal_row(sub, 0xC1, "1" * 33)
    literal_row(sub, 0xC1, "1" + "0" * 31)
    literal_row(sub, 0xC1, "1" + "0" * 32)
    literal_row(sub, 0xC1, "0" * 40 + "1")
    literal_row(sub, 0xC1, "0" * 40)
    literal_row(sub, 0xC2, "37777777777")
    literal_row(sub, 0xC2, "40000000000")
    literal_row(sub, 0xC2, "30000000000")
    literal_row(sub, 0xC2, "77777777777")
    literal_row(sub, 0xC2, "100000000000")
    literal_row(sub, 0xC2, "0007777777777")
    literal_row(sub, 0xC3, "2147483647")
    literal_row(sub, 0xC3, "2147483648")
    literal_row(sub, 0xC3, "2147483639")
    literal_row(sub, 0xC3, "2147483650")
    literal_row(sub, 0xC3, "2200000000")
    literal_row(sub, 0xC3, "1999999999")
    literal_row(sub, 0xC3, "9999999999")
    literal_row(sub, 0xC3, "12345678901")
    literal_row(sub, 0xC3, "000002147483647")
    literal_row(sub, 0xC4, "FFFFFFFF")
    literal_row(sub, 0xC4, "123456789")
    literal_row(sub, 0xC4, "80000000")
    literal_row(sub, 0xC4, "7FFFFFFF")
    literal_row(sub, 0xC4, "000000000ABCDEF0")
    literal_row(sub, 0xC4, "0")
literal_row(BIN, None, "101")
literal_row(OCT, None, "17")
literal_row(DEC, None, "99")
literal_row(HEX, None, "FF")
literal_row(HEX, None, "FFFFFFFF")
literal_row(BIN, None, "1" * 33)

# Digits above the base, a prefix without digits, characters that are no digits.
add_error(HEX, [0xC1, 0x32], 2, "b2")
add_error(HEX, [0xC2, 0x38], 2, "o8")
add_error(HEX, [0xC3, 0x3A], 2, "dA")
add_error(BIN, [0x32], 2, "2 in binary")
add_error(DEC, [0x3F], 2, "F in decimal")
add_error(HEX, [0xC4, CLOSE], 2, "h)")
add_error(HEX, [0xC4], 2, "h alone")
add_error(HEX, [0xC4, 0x31, 0x2E, 0x35], 2, "h1.5")
add_error(DEC, [0x31, 0x2E, 0x35], 2, "1.5 in decimal")


# ---- operators and bitwise functions ---------------------------------------------------------
def toward_zero(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


BINARY = {
    "+": lambda a, b: a + b,
    "-": lambda a, b: a - b,
    "*": lambda a, b: a * b,
    "/": toward_zero,
    "or": lambda a, b: signed(a | b),
    "xor": lambda a, b: signed(a ^ b),
    "xnor": lambda a, b: signed(~(a ^ b)),
    "and": lambda a, b: signed(a & b),
}


def binary_row(sub, a, op, b, sub_a=None, sub_b=None):
    tokens = literal(a, sub_a or sub) + [OPS[op]] + literal(b, sub_b or sub)
    add_line(sub, tokens, BINARY[op](a, b), f"{a}{op}{b}")


def unary_row(sub, a, token, sub_a=None):
    tokens = [token] + literal(a, sub_a or sub) + [CLOSE]
    if token == NOT:
        value, name = signed(~a), "Not"
    else:
        value, name = (None if a == LOW else -a), "Neg"
    add_line(sub, tokens, value, f"{name}({a})")


# The edges the calculator is known by.
binary_row(DEC, 2147483647, "+", 1)
binary_row(DEC, LOW, "-", 1)
binary_row(DEC, LOW, "+", 0)
binary_row(DEC, LOW, "/", -1)
binary_row(HEX, LOW, "/", -1)
binary_row(DEC, 65536, "*", 32768)
binary_row(DEC, -65536, "*", 32768)
binary_row(DEC, 7, "/", 2)
binary_row(DEC, -7, "/", 2)
binary_row(DEC, 5, "xnor", 3)
binary_row(DEC, 1, "+", 2)
unary_row(DEC, 0, NOT)
unary_row(DEC, LOW, NEG)
unary_row(HEX, LOW, NEG)
unary_row(DEC, 2147483647, NEG)
unary_row(DEC, -40000, NOT)  # 16-bit limits of base 2 do not reach the bitwise functions
unary_row(BIN, -40000, NOT, DEC)
unary_row(BIN, 40000, NEG, DEC)
add_line(DEC, [NEG_SIGN, 0xC4] + digit_tokens("80000000"), None, "-h80000000")
add_line(DEC, [NEG_SIGN, 0xC3] + digit_tokens("2147483647"), -2147483647, "-d2147483647")

rng = random.Random(20261212)


def random_word():
    kind = rng.randrange(4)
    if kind == 0:
        return rng.randrange(-300, 300)
    if kind == 1:
        return rng.randrange(-(2**16), 2**16)
    return rng.randrange(LOW, HIGH)


for op in BINARY:
    for _ in range(30):
        sub = rng.choice((BIN, OCT, DEC, HEX))
        a, b = random_word(), random_word()
        if op == "/" and b == 0:
            b = 3
        binary_row(sub, a, op, b, rng.choice((BIN, OCT, DEC, HEX)), rng.choice((BIN, OCT, DEC, HEX)))
for token in (NOT, NEG):
    for _ in range(20):
        sub = rng.choice((BIN, OCT, DEC, HEX))
        unary_row(sub, random_word(), token, rng.choice((BIN, OCT, DEC, HEX)))


# ---- the digits of the result display ---------------------------------------------------------
def display_text(sub, value):
    if sub == DEC:
        codes = ([0x60] if value < 0 else []) + [ord(c) for c in str(abs(value))]
    elif sub == BIN:
        if not -(2**15) <= value < 2**15:
            return "-"
        bits = format(value & 0xFFFF, "016b")
        codes = []
        for i, c in enumerate(bits):
            codes.append(ord(c))
            if i % 4 == 3 and i != 15:
                codes.append(0x01)
    elif sub == OCT:
        codes = [ord(c) for c in format(value & 0xFFFFFFFF, "011o")]
    else:
        codes = [ord(c) for c in format(value & 0xFFFFFFFF, "08X")]
    return "".join(f"{c:02X}" for c in codes)


def digits_row(sub, value):
    rows.append(f"digits {sub} {value} {display_text(sub, value)}")


for sub, value in [(DEC, -25), (DEC, 0), (DEC, 1234567890), (DEC, LOW), (DEC, HIGH - 1), (BIN, 5), (BIN, 0),
                   (BIN, 32767), (BIN, -32768), (BIN, 32768), (BIN, -32769), (BIN, -1), (OCT, -1), (OCT, LOW),
                   (OCT, 0), (HEX, -1), (HEX, 255), (HEX, 10), (HEX, LOW), (HEX, 0)]:
    digits_row(sub, value)
for _ in range(40):
    digits_row(rng.choice((BIN, OCT, DEC, HEX)), random_word())

header = [
    "# Generated by tests/oracle/base_n.py: base-N lines and digits (Python integers, format()).",
    "# line sub tokens status value text | digits sub value text",
]
(HERE / "base_n.txt").write_text("\n".join(header + rows) + "\n", encoding="utf-8")
