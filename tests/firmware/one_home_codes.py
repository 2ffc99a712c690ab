#!/usr/bin/env python3
"""Fails when an error number, a mode code, a key code or a RAM place gets a second home in
the C++ sources.

Error numbers live in firmware/system/errors.h, mode codes in firmware/system/modes.h and
key codes with the questions asked of them (IsTokenKeyCode, ...) in firmware/system/keys/;
everything else names them from there. A private copy (`constexpr uint8_t kMathError = 3;`,
`constexpr uint8_t kGraphMode = 0x09;`, `constexpr uint16_t Up = 0xFC1C;`), an old alias of
mode 0x4B, a bare number handed to ShowError or compared with MODE_Main, a raw command key
0xFCxx in firmware code or a key class tested by hand is the start of two lists drifting
apart. Every offending line is printed with its place.

Usage: one_home_codes.py [ROOT]   (ROOT is the checkout, by default two folders up)
"""

import pathlib
import re
import sys

ERRORS_HOME = "firmware/system/errors.h"
MODES_HOME = "firmware/system/modes.h"
KEYS_HOME = "firmware/system/keys/"
# Tables of data where key codes (or bit patterns that look like them) are the data itself.
KEY_DATA_TABLES = {
    "firmware/system/input/input_key_table.cpp",
    "firmware/system/screens/menu_list_table_data.cpp",
    "firmware/system/text/font_tables.cpp",
}
SCANNED = ("firmware", "runtime", "tests", "front")
CODE = ("firmware", "runtime", "tests")

CONSTANT = r"constexpr\s+(?:const\s+)?[\w:]+\s+"
MODE_VALUE = re.compile(r"inline constexpr uint8_t (Mode\w+) = (0x[0-9A-Fa-f]+);")


def rules(mode_values):
    """(pattern, what, the files or folders (ending in /) where it is at home, the folders it
    is looked for in)."""
    key_homes = KEY_DATA_TABLES | {KEYS_HOME}
    values = "|".join(sorted(mode_values))
    return [
        (re.compile(CONSTANT + r"(\w*Error|\w*ErrorShown|\w*LastError\w*)\s*="),
         "an error number named outside " + ERRORS_HOME, {ERRORS_HOME}, CODE),
        (re.compile(r"\bShowError\(\s*\d"), "a bare error number", set(), CODE),
        (re.compile(r"\b(ModeMatrixEquation|ModeValueEntry4B|kEquationModeB)\b"),
         "an old name of mode 0x4B (ModeInequality)", set(), CODE),
        (re.compile(CONSTANT + r"\w*Mode\w*\s*=\s*(?:" + values + r")\s*;", re.IGNORECASE),
         "a mode code named outside " + MODES_HOME, {MODES_HOME}, CODE),
        (re.compile(r"\bMODE_Main\s*[!=]=\s*(?:0x[0-9A-Fa-f]+|\d+)\b"), "a bare mode code", set(), CODE),
        (re.compile(r"\b0x[Ff][Cc][0-9A-Fa-f]{2}\b"),
         "a raw command key code outside " + KEYS_HOME + " (name it in key_reading.h)", key_homes,
         ("firmware",)),
        (re.compile(r">>\s*8\)?\s*[!=]=\s*0x[Ff][Cc]\b|&\s*0xFF00\)?\s*[!=]=\s*0x[Ff][Cc]00\b"),
         "a key class tested by its high byte (IsTokenKeyCode and its neighbours in key_reading.h)", key_homes,
         ("firmware",)),
        (re.compile(r"\bbool\s+(StartsTyping|IsTypingKey|IsEntryKey|IsCharacterKey|IsTemplateKey|"
                    r"IsValueCommandKey)\s*\("),
         "a private copy of a key predicate of key_reading.h", key_homes, CODE),
        (re.compile(r"\bGraphWord1\d\d\b"), "a private name of a graph RAM place (graph_work.h)", set(), CODE),
        (re.compile(r"\bOpenReplay\b"), "OpenReplay, declared and never defined", set(), SCANNED),
    ]


# Screen states: StateDisp, StateInput and StateInputSub are set, compared and masked by the
# names of firmware/system/screen_states.h.
SCREEN_STATES_HOME = "firmware/system/screen_states.h"
# Pending: another change is under way in these files; their state numbers follow it.
SCREEN_STATES_PENDING = {
    "firmware/system/calc/number_format.cpp",
    "firmware/system/calc/number_format_view.cpp",
    "firmware/system/calc/result_display.cpp",
    "firmware/system/calc/result_display_recurring.cpp",
    "firmware/system/calc/result_pieces_short_number.cpp",
}
STATE_BYTE = r"\b(?:fw::)?(?:StateInputSub|StateInput|StateDisp)\b"
STATE_NUMBER = r"\(?\s*(?:0x[0-9A-Fa-f]+|\d+)[uU]?\b"
SCREEN_STATE_NUMBERS = [
    re.compile(STATE_BYTE + r"\)?\s*(?:[!=]=|[&|]?=|&|\|)\s*" + STATE_NUMBER),
    re.compile(r"(?:0x[0-9A-Fa-f]+|\b\d+)[uU]?\s*[!=]=\s*" + STATE_BYTE),
    re.compile(STATE_BYTE + r"\s*=[^=;][^;]*\?\s*(?:0x[0-9A-Fa-f]+|\d+)\s*:"),
    re.compile(r'Variable\("(?:StateInputSub|StateInput|StateDisp)"\)\s*(?:,|&)\s*' + STATE_NUMBER),
    re.compile(r"\b(?:EXPECT|ASSERT)_\w+\(\s*" + STATE_BYTE + r"\s*,\s*(?:0x[0-9A-Fa-f]+|\d+)[uU]?\s*\)"),
]
STATE_USE = re.compile(STATE_BYTE + r"\)?\s*(?:[!=]=|[&|]?=|&|\||,)\s*\(?\s*([A-Za-z_]\w*)")
STATE_PREDICATE = re.compile(r"\bbool\s+(IsResultShownState|InputKindIs)\s*\(")


def screen_state_faults(name, lines):
    """A bare number set into, compared with or masked out of a screen-state byte; a constant
    of the file's own that the file sets or compares a screen state with; a second body of a
    screen-state question."""
    if name == SCREEN_STATES_HOME or name in SCREEN_STATES_PENDING:
        return []
    faults = []
    declared = {}
    for number, line in enumerate(lines, 1):
        found = re.search(CONSTANT + r"(\w+)\s*=\s*(?:0x[0-9A-Fa-f]+|\d+)\s*;", line)
        if found:
            declared.setdefault(found.group(1), number)
    named_here = set()
    for number, line in enumerate(lines, 1):
        if any(pattern.search(line) for pattern in SCREEN_STATE_NUMBERS):
            faults.append(f"{name}:{number}: a bare screen state (name it in {SCREEN_STATES_HOME}): {line.strip()}")
        for used in STATE_USE.finditer(line):
            if used.group(1) in declared:
                named_here.add(used.group(1))
        if STATE_PREDICATE.search(line):
            faults.append(f"{name}:{number}: a second body of a screen-state question of {SCREEN_STATES_HOME}: "
                          f"{line.strip()}")
    for constant in sorted(named_here, key=declared.get):
        number = declared[constant]
        faults.append(f"{name}:{number}: a screen state named outside {SCREEN_STATES_HOME}: {lines[number - 1].strip()}")
    return faults


def key_names(text):
    """Line numbers of key codes given a name in a constant declaration
    (`constexpr uint16_t Up = 0xFC1C, Down = 0xFC1D;`), also in its later lines."""
    found = set()
    for declaration in re.finditer(r"\bconst(?:expr)?\s+(?:uint16_t|auto|int)\s[^;{]*(?:\{[^}]*\})?[^;]*;", text):
        for value in re.finditer(r"=\s*0x[Ff][Cc][0-9A-Fa-f]{2}\b", declaration.group(0)):
            found.add(text.count("\n", 0, declaration.start() + value.start()) + 1)
    return sorted(found)


def at_home(name, homes):
    return any(name == home or (home.endswith("/") and name.startswith(home)) for home in homes)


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
        folder = name.split("/", 1)[0]
        lines = text.splitlines()
        for number, line in enumerate(lines, 1):
            for pattern, what, homes, folders in checks:
                if folder in folders and not at_home(name, homes) and pattern.search(line):
                    faults.append(f"{name}:{number}: {what}: {line.strip()}")
        faults.extend(screen_state_faults(name, lines))
        if folder not in CODE:
            continue
        if not at_home(name, KEY_DATA_TABLES | {KEYS_HOME}):
            for number in key_names(text):
                faults.append(f"{name}:{number}: a key code named outside {KEYS_HOME}: {lines[number - 1].strip()}")
        for number in mode_switch_cases(text):
            faults.append(f"{name}:{number}: a bare mode code in a switch on MODE_Main")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
