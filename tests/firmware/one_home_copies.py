"""The copies that a rule on a name alone lets through; one_home_codes.py runs these rules too.

- Screen states through a switch, a local copy or a snapshot: a `switch` on StateDisp,
  StateInput or StateInputSub, or on a copy of one, with a case given by a number or by a
  constant of the file's own; a copy compared with, masked by or set to such a number or
  constant. A copy is a local taken from a state or from another copy (`const uint8_t disp =
  StateDisp;`, up to the end of its block), or the field of a snapshot: a struct whose member
  function fills the field from a state (`CalcScreenSnapshot::Take`: `disp = StateDisp;`),
  reached through a variable of that struct (`saved.disp`). StateDispSub stays out: its
  values are the rows and steps of one screen, numbered by that screen.
- The key-repeat flag: IsRepeatKey written or tested with a number (0 too: KeyRepeatOff), and
  its values 0x80 and 0x88 named outside firmware/system/keys/, whose key_reading.h holds
  KeyRepeatHeldBit, KeyRepeatOn, KeyRepeatOff and StartKeyRepeat/StopKeyRepeat. Tests are
  not held: they set the byte and check it against the values they expect.
- A token code given a name and a number outside firmware/system/text/: a constant of
  firmware/ whose name says Token, or one of the old names of a token that do not. A size
  (…Bytes, …Size) is no token, and a constant set from a name of token_codes.h copies no
  number.
- One name, two values: a constant defined with different hexadecimal values (codes, bits)
  in two files of firmware/, runtime/ or front/. Decimal constants are a file's own layout
  (rows, widths, counts) and may differ; tests keep their own scratch addresses.
"""

import bisect
import collections
import functools
import re

STATE = r"(?:fw::)?(?:StateInputSub|StateInput|StateDisp)\b"
NUMBER = r"(?:0x[0-9A-Fa-f]+|\d+)[uU]?\b"
OPERATOR = r"(?:[!=]=|<=?(?!<)|>=?(?!>)|&(?![&=])|\|(?![|=])|[&|]?=(?!=))"
LITERALS = re.compile(r"\bR\"(\w*)\(.*?\)\1\"|//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|(?<!\w)'(?:\\.|[^'\\\n])*'",
                      re.DOTALL)


@functools.cache
def code_only(text):
    """The text with comments and the insides of string and character literals blanked and
    its line breaks kept, so that the rules read code alone and braces count blocks."""
    def blank(found):
        kept = found.group(0)
        return re.sub(r"[^\n]", " ", kept) if kept[0] == "/" else kept[0] + re.sub(r"[^\n]", " ", kept[1:-1]) + kept[-1]
    return LITERALS.sub(blank, text)


@functools.cache
def depths(code):
    """(depth at the start, lowest depth) of each line in the braces of blocks, classes and
    functions; a namespace's braces do not count."""
    out, depth, braces = [], 0, []
    for line in code.splitlines():
        start = lowest = depth
        for brace in re.findall(r"\bnamespace\b[\w\s:]*\{|[{}]", line):
            if brace == "}":
                depth -= braces.pop() if braces else 0
            else:
                braces.append(0 if brace.startswith("namespace") else 1)
                depth += braces[-1]
            lowest = min(lowest, depth)
        out.append((start, lowest))
    return out


@functools.cache
def switch_cases(code):
    """(subject, line of the switch, case label, its line) of each case, given to the switch
    that holds it (not to one around that)."""
    starts = [0] + [m.end() for m in re.finditer(r"\n", code)]
    line = lambda at: bisect.bisect_right(starts, at)  # noqa: E731
    found, stack, pending = [], [], None
    for token in re.finditer(r"\bswitch\s*\(|\bcase\s+([^:;]+?)\s*:(?!:)|[{}]", code):
        if token.group(0).startswith("switch"):
            depth, end = 1, token.end()
            while depth and end < len(code):
                depth += {"(": 1, ")": -1}.get(code[end], 0)
                end += 1
            pending = (" ".join(code[token.end():end - 1].split()), line(token.start()))
        elif token.group(0) == "{":
            stack.append(pending)
            pending = None
        elif token.group(0) == "}":
            if stack:
                stack.pop()
        else:
            inner = next((s for s in reversed(stack) if s), None)
            if inner:
                found.append((inner[0], inner[1], token.group(1).strip(), line(token.start())))
    return found


def snapshot_fields(files):
    """{struct: {fields}} of the structs whose member functions fill a field from a screen
    state."""
    fields = collections.defaultdict(set)
    for _, text in files:
        if not re.search(STATE, text):
            continue
        code = code_only(text)
        owner = None
        for (start, _), line in zip(depths(code), code.splitlines()):
            header = re.search(r"(?:\b(\w+)::)?~?\w+\s*\(", line) if start == 0 else None
            if header and not line.rstrip().endswith(";"):
                owner = header.group(1)
            filled = re.match(r"\s*(?:this->)?(\w+)\s*=\s*" + STATE + r"\s*;", line)
            if owner and filled:
                fields[owner].add(filled.group(1))
    return fields


def own_constants(code):
    return {m.group(1) for m in re.finditer(r"\bconstexpr\s+(?:const\s+)?[\w:]+\s+(\w+)\s*=\s*" + NUMBER + r"\s*;",
                                            code)}


class StateCopies:
    """The copies of screen states in one file, line by line."""

    DECLARED = re.compile(r"\b(?:const\s+)?(?:std::)?(?:u?int(?:8|16|32)_t|int|unsigned|auto)\s+(\w+)\s*(?:=|\{)\s*"
                          r"([\w:.>-]+?)\s*\}?\s*;")

    def __init__(self, code, snapshots):
        self.snapshots = {}
        for struct, fields in snapshots.items():
            for variable in re.findall(r"\b" + struct + r"\b\s*(?:const\s*)?[&*]?\s*(\w+)\s*[;,)=({]", code):
                self.snapshots[variable] = fields
        self.snapshot = re.compile(r"\b(\w+)\s*(?:\.|->)\s*(\w+)\b")

    def is_copy(self, expression, live):
        if re.fullmatch(STATE, expression) or expression in live:
            return True
        field = self.snapshot.fullmatch(expression)
        return bool(field) and field.group(2) in self.snapshots.get(field.group(1), ())

    def subjects(self, live):
        """Regular expressions of every copy in reach: the live locals and the snapshots."""
        out = [r"(?<![\w.>:])" + name + r"\b" for name in live]
        for variable, fields in self.snapshots.items():
            out.append(r"\b" + variable + r"\s*(?:\.|->)\s*(?:" + "|".join(sorted(fields)) + r")\b")
        return out

    def per_line(self, code):
        """For each line, the subjects in reach there."""
        live, out = {}, []
        if not self.snapshots and not re.search(STATE, code):
            return [[]] * (code.count("\n") + 1)
        for (start, lowest), line in zip(depths(code), code.splitlines()):
            for declared in self.DECLARED.finditer(line):
                if self.is_copy(declared.group(2), live):
                    live[declared.group(1)] = start
            out.append(self.subjects(live))
            live = {name: depth for name, depth in live.items() if depth <= lowest}
        return out


def kind(given):
    return "a number" if given[0].isdigit() else "a constant of the file's own"


def screen_state_copy_faults(files):
    """A screen state given by number (or by a file's own constant) through a switch, a
    local copy or a snapshot."""
    home = "firmware/system/screen_states.h"
    snapshots = snapshot_fields(files)
    faults = []
    for name, text in files:
        if name == home:
            continue
        code = code_only(text)
        lines, raw = code.splitlines(), text.splitlines()
        own = own_constants(code)
        given = r"(?:" + NUMBER + (r"|\b(?:" + "|".join(sorted(own)) + r")\b" if own else "") + ")"
        reach = StateCopies(code, snapshots).per_line(code)
        for subject, at, label, number in switch_cases(code):
            on_state = re.search(r"(?<![\w.>:])" + STATE, subject) or \
                any(re.search(pattern, subject) for pattern in reach[at - 1])
            if on_state and re.fullmatch(given, label):
                faults.append(f"{name}:{number}: a screen state as {kind(label)} in a switch on {subject} "
                              f"(name it in {home}): {raw[number - 1].strip()}")
        for number, (line, subjects) in enumerate(zip(lines, reach), 1):
            for subject in subjects:
                used = re.search(subject + r"\)?\s*" + OPERATOR + r"\s*\(?\s*(" + given + ")", line) or \
                    re.search("(" + given + r")\s*(?:[!=]=|<=?|>=?)\s*" + subject, line)
                if used:
                    faults.append(f"{name}:{number}: a copy of a screen state used with {kind(used.group(1))} "
                                  f"(name it in {home}): {raw[number - 1].strip()}")
                    break
    return faults


KEYS_HOME = "firmware/system/keys/"
REPEAT_NUMBER = [
    re.compile(r"\bIsRepeatKey\)?\s*" + OPERATOR + r"\s*\(?\s*" + NUMBER),
    re.compile(NUMBER + r"\s*(?:[!=]=|<=?|>=?)\s*(?:fw::)?IsRepeatKey\b"),
]
REPEAT_NAME = re.compile(r"\bconstexpr\s+(?:const\s+)?[\w:]+\s+\w*Repeat\w*\s*=\s*(?:0x0*8[08]|128|136)[uU]?\s*;",
                         re.IGNORECASE)


def repeat_flag_faults(files):
    faults = []
    for name, text in files:
        if name.split("/", 1)[0] not in ("firmware", "runtime", "front"):
            continue
        for number, (line, raw) in enumerate(zip(code_only(text).splitlines(), text.splitlines()), 1):
            if any(pattern.search(line) for pattern in REPEAT_NUMBER):
                faults.append(f"{name}:{number}: the key-repeat flag with a number (KeyRepeatOn, KeyRepeatHeldBit, "
                              f"StartKeyRepeat, StopKeyRepeat of {KEYS_HOME}key_reading.h): {raw.strip()}")
            elif not name.startswith(KEYS_HOME) and REPEAT_NAME.search(line):
                faults.append(f"{name}:{number}: a value of the key-repeat flag named outside "
                              f"{KEYS_HOME}key_reading.h: {raw.strip()}")
    return faults


TOKENS_AREA = "firmware/system/text/"
# Names that stood for a token code without saying Token: "=" 0xA5, log( 0x7D, Ans 0x40, the
# 0xFB lead of the relations.
OLD_TOKEN_NAMES = ("FormulaMark", "RelationEqualKey", "kEquals", "kLogTemplate", "kAnswer", "RelationPrefix")
TOKEN_CONSTANT = re.compile(r"\bconstexpr\s+(?:const\s+)?(?:std::)?(?:u?int\d+_t|int|unsigned|char|auto)\s+"
                            r"(\w*Token\w*|" + "|".join(OLD_TOKEN_NAMES) + r")\s*=\s*(?:0x[0-9A-Fa-f]+|\d+|'[^']*')"
                            r"[uU]?\s*;")


def token_constant_faults(files):
    faults = []
    for name, text in files:
        if not name.startswith("firmware/") or name.startswith(TOKENS_AREA):
            continue
        for number, line in enumerate(text.splitlines(), 1):
            found = TOKEN_CONSTANT.search(line.split("//", 1)[0])
            if found and not re.search(r"(?:Bytes|Size|Count|Length|Limit)$", found.group(1)):
                faults.append(f"{name}:{number}: a token code named outside {TOKENS_AREA}token_codes.h: "
                              f"{line.strip()}")
    return faults


HEX_CONSTANT = re.compile(r"\bconstexpr\s+(?:const\s+)?[\w:]+\s+(\w+)\s*=\s*(0x[0-9A-Fa-f]+)[uU]?\s*;")


def two_value_faults(files):
    """Every definition of a name that has different hexadecimal values in different files."""
    defined = collections.defaultdict(list)
    for name, text in files:
        if name.split("/", 1)[0] not in ("firmware", "runtime", "front"):
            continue
        for number, line in enumerate(code_only(text).splitlines(), 1):
            for found in HEX_CONSTANT.finditer(line):
                defined[found.group(1)].append((name, number, int(found.group(2), 16)))
    faults = []
    for constant, places in sorted(defined.items()):
        if len({value for _, _, value in places}) > 1 and len({name for name, _, _ in places}) > 1:
            values = ", ".join(f"0x{value:02X} in {name}" for name, _, value in places)
            faults += [f"{name}:{number}: {constant} is one name with two values ({values})"
                       for name, number, _ in places]
    return faults


def faults(files):
    """Every fault of the kinds above; files is [(path from the root, text)]."""
    return (screen_state_copy_faults(files) + repeat_flag_faults(files) + token_constant_faults(files)
            + two_value_faults(files))
