#!/usr/bin/env python3
"""Fails when an error number or a mode code gets a second home in the C++ sources.

Error numbers live in firmware/system/errors.h and mode codes in firmware/system/modes.h;
everything else names them from there. A private copy (`constexpr uint8_t kMathError = 3;`,
`constexpr uint8_t kGraphMode = 0x09;`), an old alias of mode 0x4B, a bare number handed to
ShowError or compared with MODE_Main is the start of two lists drifting apart. Every
offending line is printed with its place.

Usage: one_home_codes.py [ROOT]   (ROOT is the checkout, by default two folders up)
"""

import pathlib
import re
import sys

ERRORS_HOME = "firmware/system/errors.h"
MODES_HOME = "firmware/system/modes.h"
SCANNED = ("firmware", "tests")

CONSTANT = r"constexpr\s+(?:const\s+)?[\w:]+\s+"
MODE_VALUE = re.compile(r"inline constexpr uint8_t (Mode\w+) = (0x[0-9A-Fa-f]+);")


def rules(mode_values):
    values = "|".join(sorted(mode_values))
    return [
        (re.compile(CONSTANT + r"(\w*Error|\w*ErrorShown|\w*LastError\w*)\s*="),
         "an error number named outside " + ERRORS_HOME, {ERRORS_HOME}),
        (re.compile(r"\bShowError\(\s*\d"), "a bare error number", set()),
        (re.compile(r"\b(ModeMatrixEquation|ModeValueEntry4B|kEquationModeB)\b"),
         "an old name of mode 0x4B (ModeInequality)", set()),
        (re.compile(CONSTANT + r"\w*Mode\w*\s*=\s*(?:" + values + r")\s*;", re.IGNORECASE),
         "a mode code named outside " + MODES_HOME, {MODES_HOME}),
        (re.compile(r"\bMODE_Main\s*[!=]=\s*(?:0x[0-9A-Fa-f]+|\d+)\b"), "a bare mode code", set()),
    ]


def sources(root):
    for folder in SCANNED:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path


def mode_switch_cases(text):
    """Line numbers of `case <number>:` inside a switch on MODE_Main."""
    found, depth, inside = [], 0, False
    for number, line in enumerate(text.splitlines(), 1):
        if re.search(r"switch\s*\(\s*MODE_Main\s*\)", line):
            inside, depth = True, 0
        if inside:
            if re.search(r"\bcase\s+(0x[0-9A-Fa-f]+|\d+)\s*:", line):
                found.append(number)
            depth += line.count("{") - line.count("}")
            if depth <= 0 and "}" in line:
                inside = False
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    mode_values = {value for _, value in MODE_VALUE.findall((root / MODES_HOME).read_text())}
    if not mode_values:
        print(f"no mode codes found in {MODES_HOME}")
        return 1
    checks = rules(mode_values)
    faults = []
    for path in sources(root):
        name = path.relative_to(root).as_posix()
        if name == "tests/firmware/one_home_codes.py":
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            for pattern, what, homes in checks:
                if name not in homes and pattern.search(line):
                    faults.append(f"{name}:{number}: {what}: {line.strip()}")
        for number in mode_switch_cases(text):
            faults.append(f"{name}:{number}: a bare mode code in a switch on MODE_Main")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
