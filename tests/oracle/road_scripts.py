#!/usr/bin/env python3
"""Writes road_scripts.txt: key scripts typed on the calculator's face after the mode menu's
OK, with the line they leave, the result text and the answer they must give. Values come from
Python's fractions and mpmath at 40 digits, the result texts from the display rules (ten
significant digits rounded half up, plain between 10^-2 and 10^10; Fix n: n decimals), the
line's bytes from the token list. Nothing is taken from the C++ code.

Each line: name keys line shown answer digits waits
- keys: harness key names joined by commas.
- line: the input line's bytes in hexadecimal after the script.
- shown: the report text of the result; "hex:" and bytes for a natural result's tokens.
- answer: Ans to 30 significant digits; digits: how many of them must agree (one unit). An
  exact fraction kept as one is "frac:" and the start of its report: sign, numerator, "a",
  denominator.
- waits: "-", or what the machine still lacks to compute the row (the row is skipped).

Run:  /usr/bin/python3 tests/oracle/road_scripts.py   (rewrites road_scripts.txt)
"""

from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 40
HERE = Path(__file__).resolve().parent
TOKENS_TSV = HERE.parent.parent / "firmware/system/text/text_data/tokens.tsv"


def token_codes():
    codes = {}
    for line in TOKENS_TSV.read_text(encoding="utf-8").splitlines():
        fields = line.split("\t")
        if len(fields) >= 2 and not line.startswith("#"):
            codes.setdefault(fields[1], int(fields[0], 16))
    return codes


CODES = token_codes()


def line_bytes(items):
    """Token bytes of a line written as items: digits, or texts of the token list."""
    out = []
    for item in items.split():
        if all(c in "0123456789." for c in item):
            out += [ord(c) for c in item]
        else:
            out.append(CODES[item])
    return "".join("%02X" % b for b in out)


def decimal_of(value):
    if isinstance(value, Fraction):
        return Decimal(value.numerator) / Decimal(value.denominator)
    return Decimal(mpmath.nstr(value, 40, strip_zeros=False))


def norm1(value):
    d = decimal_of(value)
    if d == 0:
        return "0"
    exponent = d.adjusted()
    rounded = d.quantize(Decimal(1).scaleb(exponent - 9), rounding=ROUND_HALF_UP)
    assert Decimal("0.01") <= abs(rounded) < Decimal(10) ** 10, "plain form only"
    text = format(rounded, "f")
    return text.rstrip("0").rstrip(".") if "." in text else text


def fix(value, places):
    return format(decimal_of(value).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP), "f")


class Kept(Fraction):
    """A value the calculator keeps as an exact fraction."""


class Unreduced:
    """A fraction kept with the numerator and denominator it was typed with."""

    def __init__(self, numerator, denominator):
        self.numerator, self.denominator = numerator, denominator


def answer(value):
    if isinstance(value, Unreduced):
        return "frac:+%da%d" % (value.numerator, value.denominator)
    if isinstance(value, Kept):
        # Its report: the sign, then the parts the number keeps, each followed by "a": the whole
        # part (only when not 0), the numerator and the denominator.
        whole, numerator = divmod(abs(value.numerator), value.denominator)
        parts = ([whole] if whole else []) + [numerator, value.denominator]
        return "frac:" + ("-" if value < 0 else "+") + "a".join(map(str, parts))
    return mpmath.nstr(mpmath.mpf(value.numerator) / value.denominator if isinstance(value, Fraction) else value,
                       30, strip_zeros=False, min_fixed=1, max_fixed=0)


def natural_fraction(numerator, denominator):
    """The tokens of a stacked fraction result with its end mark."""
    parts = ["C8", "1D", "1A"] + ["%02X" % ord(c) for c in str(numerator)] + ["1B", "1A"]
    parts += ["%02X" % ord(c) for c in str(denominator)] + ["1B", "1E", "97"]
    return "hex:" + "".join(parts)


def raw(text):
    return "hex:" + "".join("%02X" % ord(c) for c in text)


def ten_power(mantissa, exponent, natural):
    """A number shown as mantissa ×10^exponent in the large font: the times-ten glyph, the
    exponent's sign glyph and its digits (the tens digit only when not 0), as two-byte page
    codes on a natural screen; on a linear one the tens digit carries the byte 04."""
    sign = 0x3B if exponent >= 0 else 0x3C
    tens, units = divmod(abs(exponent), 10)
    if natural:
        codes = [0xFB, 0x3A, 0xFB, sign] + ([0xFB, ord("D") + tens] if tens else []) + [0xFB, ord("D") + units]
    else:
        codes = [0x90, sign - 0x3B + 0x91] + ([0x04, 0xA0 + tens] if tens else []) + [0xA0 + units]
    return raw(mantissa) + "".join("%02X" % c for c in codes)


def token_named(description):
    """The code of the token the token list describes so."""
    for line in TOKENS_TSV.read_text(encoding="utf-8").splitlines():
        fields = line.split("\t")
        if len(fields) >= 3 and fields[2] == description:
            return int(fields[0], 16)
    raise KeyError(description)


def sexagesimal(degrees, minutes, seconds):
    """A natural result in degrees, minutes and seconds, drawn from the shifted page: the digits,
    the degree glyph D9, then the two-byte minute and second marks FB 3D and FB 3E."""
    codes = [ord(c) for c in str(degrees)] + [0xD9]
    codes += [ord(c) for c in str(minutes)] + [0xFB, 0x3D]
    codes += [ord(c) for c in str(seconds)] + [0xFB, 0x3E]
    return "hex:" + "".join("%02X" % c for c in codes)


# The sexagesimal mark the ° key types into the line.
DMS = "{%02X}" % token_named("sexagesimal mark (degrees, minutes, seconds)")


LINEAR = "SETTINGS OK OK ↓ ↓ OK AC"
RADIANS = "SETTINGS OK ↓ OK ↓ OK AC"
FIX3 = "SETTINGS OK ↓ ↓ OK OK ↓ ↓ ↓ OK AC"
MANUAL = "TOOLS ↓ OK ↓ OK AC"
SIN1_DEG = mpmath.sin(mpmath.pi / 180)

# name, keys, line items, shown, answer value, digits, waits
ROWS = [
    ("Sum", "1 + 2 =", "1 + 2", norm1(Fraction(3)), Fraction(3), 23, "-"),
    ("ProductFirst", "1 + 2 × 3 =", "1 + 2 × 3", norm1(Fraction(7)), Fraction(7), 23, "-"),
    ("BracketsFirst", "( 1 + 2 ) × 3 =", "( 1 + 2 ) × 3", norm1(Fraction(9)), Fraction(9), 23, "-"),
    ("QuotientFirst", "1 0 - 4 ÷ 2 =", "10 - 4 ÷ 2", norm1(Fraction(8)), Fraction(8), 23, "-"),
    ("ApproximateQuotient", "2 ÷ 3 SHIFT =", "2 ÷ 3", norm1(Fraction(2, 3)), Fraction(2, 3), 22, "-"),
    ("SineInDegrees", "sin 1 ) =", "sin( 1 )", norm1(SIN1_DEG), SIN1_DEG, 19, "-"),
    ("SineInRadians", RADIANS + " sin 1 ) =", "sin( 1 )", norm1(mpmath.sin(1)), mpmath.sin(1), 19, "-"),
    ("SineInRadiansFix3", RADIANS + " " + FIX3 + " sin 1 ) =", "sin( 1 )", fix(mpmath.sin(1), 3),
     mpmath.sin(1), 19, "-"),
    ("SineInDegreesFix3", FIX3 + " sin 1 ) =", "sin( 1 )", fix(SIN1_DEG, 3), SIN1_DEG, 19, "-"),
    ("NegativeDecimal", "SHIFT - 2 . 5 SHIFT =", "− 2.5", "hex:C0322E35", Fraction(-5, 2), 23, "-"),
    ("NegativeDecimalLinear", LINEAR + " SHIFT - 2 . 5 =", "− 2.5", "hex:60322E35", Fraction(-5, 2), 23, "-"),
    ("LargeWhole", "1" + " 0" * 15 + " =", "1" + "0" * 15, ten_power("1", 15, True), Fraction(10**15), 23, "-"),
    ("LargeWholeLinear", LINEAR + " 1" + " 0" * 15 + " =", "1" + "0" * 15, ten_power("1", 15, False),
     Fraction(10**15), 23, "-"),
    ("SmallDecimal", "0 . 0 0 1 2 3 SHIFT =", "0.00123", ten_power("1.23", -3, True), Fraction(123, 100000), 23, "-"),
    ("QuotientLinear", LINEAR + " 7 ÷ 3 =", "7 ÷ 3", norm1(Fraction(7, 3)), Fraction(7, 3), 22, "-"),
    ("AnswerContinued", "1 + 2 = × 3 =", "Ans × 3", norm1(Fraction(9)), Fraction(9), 23, "-"),
    ("AnswerKey", "3 × 3 = SHIFT S<>D + 1 =", "Ans + 1", norm1(Fraction(10)), Fraction(10), 23, "-"),
    ("FractionTemplates", "\\ 1 ↓ 3 → + \\ 1 ↓ 6 → =", "{C8} {1D} {1A} 1 {1B} {1A} 3 {1B} {1E} + {C8} {1D} {1A} 1 "
     "{1B} {1A} 6 {1B} {1E}", natural_fraction(1, 2), Kept(1, 2), 23, "-"),
    ("ExactQuotient", "2 ÷ 3 =", "2 ÷ 3", natural_fraction(2, 3), Fraction(2, 3), 22, "-"),
    ("Sexagesimal", "1 2 SHIFT + 3 0 SHIFT + =", f"12 {DMS} 30 {DMS}", sexagesimal(12, 30, 0), Fraction(25, 2), 23, "-"),
    ("SexagesimalReadBack", "1 2 SHIFT + 3 4 SHIFT + 5 6 . 7 8 SHIFT + =",
     f"12 {DMS} 34 {DMS} 56.78 {DMS}",
     sexagesimal(12, 34, "56.78"), 12 + Fraction(34, 60) + Fraction(5678, 360000), 22, "-"),
    ("SineOfThirty", "sin 3 0 ) =", "sin( 30 )", natural_fraction(1, 2), Kept(1, 2), 23, "-"),
    ("SineOfThirtyLinear", LINEAR + " sin 3 0 ) =", "sin( 30 )", norm1(Fraction(1, 2)), Fraction(1, 2), 23, "-"),
    ("FractionKey", "\\ 6 ↓ 4 =", "{C8} {1D} {1A} 6 {1B} {1A} 4 {1B} {1E}", natural_fraction(3, 2), Kept(3, 2),
     23, "-"),
    # Under manual simplification a typed fraction stays as typed: 2/4 with its parts 2 and 4.
    # (2 ÷ 4 is a plain quotient, 0.5, which the display shows as 1/2 whatever the setting.)
    ("ManualSimplification", MANUAL + " \\ 2 ↓ 4 → =", "{C8} {1D} {1A} 2 {1B} {1A} 4 {1B} {1E}",
     natural_fraction(2, 4), Unreduced(2, 4), 23, "-"),
]


def braced(items):
    """Items in braces are codes written as they are; the others go through line_bytes."""
    out = ""
    for item in items.split():
        out += item[1:-1] if item.startswith("{") else line_bytes(item)
    return out


def main():
    lines = [
        "# Generated by road_scripts.py: name keys line shown answer digits waits",
    ]
    for name, keys, items, shown, value, digits, waits in ROWS:
        lines.append("\t".join([name, ",".join(keys.split()), braced(items), shown, answer(value), str(digits), waits]))
    Path(__file__).with_suffix(".txt").write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
