#!/usr/bin/env python3
"""Writes tests/evaluation/road/: the road's rows (road_scripts.py) as key scripts for the
command-line runner, each with the captures it must make, and road.lst naming them all; and
tests/evaluation/wrong/: a right row and a row expecting 1 + 2 to show 4, which must fail.

Every script starts on a calculator after a reset, picks the calculation mode with OK,
types the row's keys and captures the report of the result ([Cap.Other]): the runner writes
it as the report marker (FF FF and the length of text, terminator and marker: text + 5 bytes)
and the text, bytes outside printable ASCII as \\xHH. Rows whose answer is an exact value
of the plain decimal form capture Ans as well, in the report-number form of
report_number.py. Values and texts come from road_scripts.py (fractions and mpmath); the
message of a syntax error is the calculator's own.

Run:  /usr/bin/python3 tests/oracle/evaluation_road.py
"""
from decimal import Decimal
from fractions import Fraction
from pathlib import Path

import report_number
import road_scripts

EVALUATION = Path(__file__).resolve().parent.parent / "evaluation"
ZERO = "+0.0000000000000000000000E+000"


def keys(row_keys):
    return "".join("[" + key + "]" for key in row_keys.split())


def shown_bytes(shown):
    if shown.startswith("hex:"):
        return bytes.fromhex(shown[4:])
    return shown.encode("ascii")


def escaped(data):
    out = ""
    for byte in data:
        if byte == 0x5C:
            out += "\\\\"
        elif 0x20 <= byte <= 0x7E:
            out += chr(byte)
        else:
            out += "\\x%02X" % byte
    return out


def other_record(number, shown):
    data = shown_bytes(shown)
    return "%04d\tFFFF%04X\t%s\n" % (number, len(data) + 5, escaped(data))


def answer_record(number, value):
    real = report_number.report(Decimal(value.numerator) / Decimal(value.denominator))
    return "%04d\t%s\t%s\n" % (number, real, ZERO)


def exact_plain(value):
    """A value whose 23-digit decimal form is exact and that Ans keeps as a plain number."""
    if type(value) is not Fraction:
        return False
    d = value.denominator
    for prime in (2, 5):
        while d % prime == 0:
            d //= prime
    return d == 1


def write(suite, name, script, answers, others):
    (suite / (name + ".key")).write_text(script + "\n", encoding="utf-8")
    for suffix, records in ((".ans", answers), (".other", others)):
        path = suite / (name + suffix)
        if records:
            path.write_text("".join(records), encoding="utf-8")
        elif path.exists():
            path.unlink()


def write_list(suite, names):
    (suite / (suite.name + ".lst")).write_text("".join(n + ".key\n" for n in names), encoding="utf-8")


def main():
    road = EVALUATION / "road"
    road.mkdir(parents=True, exist_ok=True)
    names = []
    for name, row_keys, _line, shown, value, _digits, waits in road_scripts.ROWS:
        if waits != "-":
            continue
        script = "[OK]" + keys(row_keys) + "[Cap.Other:0001]"
        answers = []
        if exact_plain(value):
            script += "[Cap.Ans:0001]"
            answers.append(answer_record(1, value))
        write(road, name, script, answers, [other_record(1, shown)])
        names.append(name)
    write(road, "SyntaxError", "[OK][1][+][+][=][Cap.Other:0001]", [], [other_record(1, "SyntaxERROR")])
    names.append("SyntaxError")
    write_list(road, names)

    wrong = EVALUATION / "wrong"
    wrong.mkdir(parents=True, exist_ok=True)
    sum_keys = "[OK][1][+][2][=][Cap.Other:0001]"
    write(wrong, "Right", sum_keys, [], [other_record(1, "3")])
    write(wrong, "Wrong", sum_keys, [], [other_record(1, "4")])
    write_list(wrong, ["Right", "Wrong"])


if __name__ == "__main__":
    main()
