#!/usr/bin/env python3
"""Writes report_number.txt: plain decimal numbers in the calculator's 14-byte format and the
report text each one must give.

Each line: the 14 bytes in hex, a tab, the expected text. The bytes are built here from
Python's decimal module (23 significant digits, exponent + 100 as three BCD digits, 0x500
added for a negative number), independently of the C++ code.
"""
from decimal import Decimal, getcontext
from pathlib import Path

getcontext().prec = 50

VALUES = [
    "-1.5", "2.5e-3", "1", "-1", "12345678901234567890123", "9.999999999999999999999e99",
    "1e-99", "-3.141592653589793238462", "0.000123", "6.02214076e23", "-7e-50", "100",
]


def encode(value: Decimal):
    sign, digits, exponent = value.as_tuple()
    digits = list(digits)
    # Scientific exponent of the leading digit.
    sci = len(digits) + exponent - 1
    digits = (digits + [0] * 23)[:23]
    biased = sci + 100
    word = int(str(biased), 16)  # three BCD digits
    if sign:
        word += 0x500
    data = [digits[0]]
    for k in range(1, 23, 2):
        data.append(digits[k] * 16 + digits[k + 1])
    data += [word & 0xFF, word >> 8]
    return bytes(data), digits, sci


def report(value: Decimal):
    _, digits, sci = encode(value)
    text = "-" if value < 0 else "+"
    text += str(digits[0]) + "." + "".join(map(str, digits[1:]))
    text += "E" + ("-" if sci < 0 else "+") + "%03d" % abs(sci)
    return text


def main():
    lines = []
    for v in VALUES:
        d = Decimal(v)
        data, _, _ = encode(d)
        lines.append(data.hex() + "\t" + report(d))
    out = Path(__file__).with_suffix(".txt")
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
