#!/usr/bin/env python3
"""Fails when a code the firmware decides on gets a second home in the C++ sources of
firmware/, runtime/, tests/ and front/; every offending line is printed with its place.

Each kind below has one home, and the rest of the code names it from there: a private copy
(`constexpr uint8_t kMathError = 3;`, `constexpr uint16_t Up = 0xFC1C;`, `case 18:` in a
switch on StateDisp) is the start of two lists drifting apart. The check holds:

- error numbers (firmware/system/errors.h): a constant named like an error outside it, a
  bare number handed to ShowError;
- mode codes (firmware/system/modes.h, whose codes it reads): a mode code named outside it,
  an old alias of mode 0x4B, a bare number compared with MODE_Main, set into it, a case of a
  switch on it, or checked or entered by number in a test; MODE_Main masked or ordered by
  hand and a mode's high bits tested by hand (the predicates of modes.h);
- key codes (firmware/system/keys/): a raw command key 0xFCxx in firmware code outside keys/
  and the data tables, a key code named in a constant elsewhere, a key class tested by its
  high byte, a private copy of a key predicate, a private key set, the execute or = keys or
  a run of cursor keys tested by hand (key_sets.h);
- the graph's RAM places under private names (graph_work.h), and OpenReplay, declared and
  never defined;
- menu codes (screens/menu_codes.h, generated from menu_captions.tsv): a list or item code
  named outside it, a bare one outside the data tables, a kind of item told by its high byte;
- screen states (firmware/system/screen_states.h): a bare number set into, compared with or
  masked out of StateDisp, StateInput or StateInputSub, a file's own constant used as one, a
  second body of a screen-state question; and the same through a switch on a state, a local
  copy of one or a snapshot of one (one_home_copies.py);
- the key-repeat flag (keys/key_reading.h): IsRepeatKey written or tested with a number, its
  values named elsewhere (one_home_copies.py);
- GetKey flag words (keys/key_reading.h), message numbers (text/message_numbers.h) and token
  codes (text/token_codes.h): a bare flag word handed to GetKey or returned as one; a flag
  word, a message number or a token named outside its home; GetMessage of a bare number; a
  token's name used for another code; a constant that says Token, or an old name of a token,
  given a number outside text/ (one_home_copies.py);
- one name with two values: a constant given different hexadecimal values in two files
  (one_home_copies.py).

What may stay local is said beside each rule: the data tables whose rows are the codes
themselves, StateDispSub (each screen numbers its own rows), a file's own layout (rows,
widths, counts), the numbers tests expect.

Usage: one_home_codes.py [ROOT]   (ROOT is the checkout, by default two folders up)
"""

import pathlib
import re
import sys

import one_home_copies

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


# Key sets and the mode bits. The sets of keys that screens take as one (the cursor keys of
# each kind of screen, the execute keys, the = keys) live in key_sets.h; the meanings of a
# mode code's high bits, and the natural-display and undo-mode tests built on them, in
# modes.h, beside NaturalDisplayOn and in IsUndoMode. A file that spells one out again (a
# private IsCursorKey, `key == KeyCodeShiftedExe || key == KeyCodeExe`, `MODE_Main & 0x40`,
# `MODE_Main > 0x3F`, `MODE_Main = 0xC1`) starts a copy that can drift.
KEY_SETS_HOME = "firmware/system/keys/key_sets.h"
MODE_BITS_HOMES = {MODES_HOME}
NUMBER = r"(?:0x[0-9A-Fa-f]+|\d+)u?\b"


def key_set_and_mode_bit_rules():
    key_homes = KEY_DATA_TABLES | {KEYS_HOME}
    return [
        (re.compile(r"\bbool\s+Is\w*(?:Cursor|Execute|Confirm|Arrow|Equals)\w*\s*\(\s*(?:const\s+)?uint16_t"),
         "a private key set (name it in " + KEY_SETS_HOME + ")", key_homes, CODE),
        (re.compile(r"(?=.*[!=]=\s*KeyCodeExe\b)(?=.*[!=]=\s*KeyCodeShiftedExe\b)"),
         "the execute or = keys tested by hand (IsExecuteKey, IsEqualsKey in " + KEY_SETS_HOME + ")", key_homes,
         CODE),
        (re.compile(r">=\s*KeyCodeUp\b"), "a run of cursor keys tested by hand (" + KEY_SETS_HOME + ")", key_homes,
         CODE),
        (re.compile(r"\bMODE_Main\s*=\s*" + NUMBER), "a mode set by number (modes.h names it)", set(), SCANNED),
        (re.compile(r"\bMODE_Main\)?\s*(?:<=?|>=?(?!>)|&(?!&))\s*[\w(]"),
         "MODE_Main masked or ordered by hand (ModeShowsNaturalResults and its kin in modes.h)",
         MODE_BITS_HOMES, SCANNED),
        (re.compile(r"\b\w*[Mm]ode\w*\)?\s*&\s*0x[48Cc]0\b|\b\w*[Mm]ode\s*>=?\s*0x(?:40|3[Ff])\b"),
         "a mode's high bits tested by hand (modes.h)", MODE_BITS_HOMES, SCANNED),
        (re.compile(r"(?:\"MODE_Main\"\)|_EQ\(\s*(?:fw::)?MODE_Main)\s*,\s*" + NUMBER + r"|\bEnterMode\(\s*" + NUMBER),
         "a mode checked or entered by number (modes.h names it)", set(), SCANNED),
    ]


MENU_HOME = "firmware/system/screens/menu_codes.h"
# Tables whose rows are menu codes with their data: the generated lists, the setup items.
MENU_DATA_TABLES = {
    "firmware/system/screens/menu_list_table_data.cpp",
    "firmware/system/screens/setup_items.cpp",
}
# Numbers in the range that are no menu codes: Shift_JIS code ranges of the QR encoder.
NOT_MENU_CODES = {"firmware/qr/qr_segments.cpp"}
MENU_CODE = r"0x[Ee][B-Eb-e][0-9A-Fa-f]{2}\b"
MENU_CODE_FOLDERS = ("firmware", "runtime", "front")


def menu_code_faults(name, text):
    """A list or item code 0xEB00-0xEEFF named, compared or passed by number outside
    menu_codes.h (generated from the captions' names): a private constant in any code, a bare
    number in a comparison, a case, a return or a call in firmware/, runtime/ and front/, a
    kind of item told by its high byte. Comments may cite codes."""
    folder = name.split("/", 1)[0]
    if name == MENU_HOME or name in NOT_MENU_CODES or folder not in CODE + ("front",):
        return []
    faults = []
    for number, line in enumerate(text.splitlines(), 1):
        code = line.split("//", 1)[0]
        if re.search(r"\b(?:constexpr|const)\b[^;]*(?<![<>!=])=\s*" + MENU_CODE, code) or \
                re.match(r"\s*\w+\s*=\s*" + MENU_CODE + r"\s*,?\s*$", code):
            faults.append(f"{name}:{number}: a menu code named outside {MENU_HOME}: {line.strip()}")
        elif folder in MENU_CODE_FOLDERS and name not in MENU_DATA_TABLES and re.search(r"\b" + MENU_CODE, code):
            faults.append(f"{name}:{number}: a bare menu code (name it in menu_captions.tsv): {line.strip()}")
        if re.search(r">>\s*8\)?\s*[!=]=\s*0x[Ee][B-Eb-e]\b", code):
            faults.append(f"{name}:{number}: a kind of menu item told by its high byte (the ranges of "
                          f"{MENU_HOME}): {line.strip()}")
    return faults


# Screen states: StateDisp, StateInput and StateInputSub are set, compared and masked by the
# names of firmware/system/screen_states.h.
SCREEN_STATES_HOME = "firmware/system/screen_states.h"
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
    if name == SCREEN_STATES_HOME:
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
    """Line numbers of `case <number>:` of a switch on MODE_Main."""
    return [number for subject, _, label, number in one_home_copies.switch_cases(one_home_copies.code_only(text))
            if re.fullmatch(r"(?:fw::)?MODE_Main", subject) and re.fullmatch(NUMBER, label)]


# Flag words, message numbers and token codes: their homes.
FLAG_WORDS_HOME = "firmware/system/keys/key_reading.h"
MESSAGES_HOME = "firmware/system/text/message_numbers.h"
TOKENS_HOME = "firmware/system/text/token_codes.h"
# Private names that stood for token codes (or for something else under a token's name).
TOKEN_ALIASES = {"Add", "Subtract", "Times", "Squared", "TwoByteLead", "NegativeHigh", "MinusSign", "PlusSign"}


def flag_word_values(text):
    """The value of every named flag bit and word of the home, each built from the ones
    before it."""
    values = {}
    for name, expression in re.findall(r"inline constexpr uint16_t (KeyFlag\w+|Keys\w+) =\s*([^;]+);", text):
        values[name] = 0
        for part in expression.split("|"):
            part = part.strip()
            values[name] |= values[part] if part in values else int(part, 0)
    return {value for name, value in values.items() if name.startswith("Keys")}


def named_codes_rules(root):
    """(pattern, what, homes) for flag words, message numbers and token names, read from
    their homes."""
    words = "|".join(f"0x{value:04X}" for value in sorted(flag_word_values((root / FLAG_WORDS_HOME).read_text())))
    stems = {name[len("Token"):] for name in
             re.findall(r"inline constexpr uint\d+_t (Token\w+) =", (root / TOKENS_HOME).read_text())}
    stems |= TOKEN_ALIASES
    token_names = "|".join(sorted(stems))
    return [
        (re.compile(r"\bGetKey\((?:[^;]*[?:]\s*)?(?:0x[0-9A-Fa-f]+|\d+)\s*[:)]"),
         "a bare GetKey flag word (name it in " + FLAG_WORDS_HOME + ")", {FLAG_WORDS_HOME}),
        (re.compile(r"constexpr\s+(?:std::)?uint16_t\s+\w+\s*=\s*(?:" + words + r")\s*;", re.IGNORECASE),
         "a GetKey flag word named outside " + FLAG_WORDS_HOME, {FLAG_WORDS_HOME}),
        (re.compile(r"\breturn\s+[^;]*\b(?:" + words + r")\b", re.IGNORECASE),
         "a bare GetKey flag word returned", {FLAG_WORDS_HOME}),
        (re.compile(CONSTANT + r"(?!\w*(?:Row|Chars|Bytes|Page|Count|Limit)\b)(?!MessageScreen)"
                               r"\w*(?:Message|Caption)\w*\s*=\s*\d+\s*;"),
         "a message number named outside " + MESSAGES_HOME, {MESSAGES_HOME, "firmware/system/text/message_table.h"}),
        (re.compile(r"\bGetMessage\(\s*\d"), "a bare message number", set()),
        (re.compile(r"constexpr\s+(?:const\s+)?(?:std::)?(?:uint8_t|uint16_t|int|unsigned|char|auto)\s+"
                    r"(?:k|kToken|Token)?(?:" + token_names + r")(?:Token)?\s*="),
         "a token name outside " + TOKENS_HOME + " (or a token's name for something else)", {TOKENS_HOME}),
    ]


def named_codes_faults(root):
    checks = named_codes_rules(root)
    faults = []
    for path in sources(root):
        name = path.relative_to(root).as_posix()
        if not name.startswith("firmware/"):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        # A returned number is a flag word only where the file reads keys.
        applying = [(pattern, what) for pattern, what, homes in checks if not at_home(name, homes) and
                    not (what.endswith("returned") and "GetKey(" not in text)]
        for number, line in enumerate(text.splitlines(), 1):
            for pattern, what in applying:
                if pattern.search(line):
                    faults.append(f"{name}:{number}: {what}: {line.strip()}")
    return faults

def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    mode_values = {value for _, value in MODE_VALUE.findall((root / MODES_HOME).read_text())}
    if not mode_values:
        print(f"no mode codes found in {MODES_HOME}")
        return 1
    checks = rules(mode_values) + key_set_and_mode_bit_rules()
    faults = []
    files = [(path.relative_to(root).as_posix(), path.read_text(encoding="utf-8", errors="replace"))
             for path in sources(root)]
    for name, text in files:
        folder = name.split("/", 1)[0]
        lines = text.splitlines()
        applying = [(pattern, what) for pattern, what, homes, folders in checks
                    if folder in folders and not at_home(name, homes)]
        for number, line in enumerate(lines, 1):
            for pattern, what in applying:
                if pattern.search(line):
                    faults.append(f"{name}:{number}: {what}: {line.strip()}")
        faults += menu_code_faults(name, text)
        faults.extend(screen_state_faults(name, lines))
        if folder not in CODE:
            continue
        if not at_home(name, KEY_DATA_TABLES | {KEYS_HOME}):
            for number in key_names(text):
                faults.append(f"{name}:{number}: a key code named outside {KEYS_HOME}: {lines[number - 1].strip()}")
        for number in mode_switch_cases(text):
            faults.append(f"{name}:{number}: a bare mode code in a switch on MODE_Main")
    faults += named_codes_faults(root)
    faults += one_home_copies.faults(files)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
