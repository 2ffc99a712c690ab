#!/usr/bin/env python3
"""Writes the QR texts of calculator states, modelled from the text format alone: the web
address and header with its check value, the four number forms, the parity, the paging of
every application's text and the cutting into small (version 3) symbols.

Each case gives the RAM it sets (over zeroed RAM), the statistics values the result screens
would give, the request, and what the builder must answer: either a refusal (-1, -2, -3) or
the pages with their count, parity and level.

    case NAME
    request MODE_INDEX KIND VERSION LEVEL
    ram ADDRESS HEXBYTES            (any number)
    stat LIST INDEX HEX14|fail      (LIST A, B, or a b c r for the regression)
    history N                       (the answers the calculation history holds)
    answer N                        (a refusal), or
    pages COUNT PARITY LEVEL followed by COUNT lines "page TEXT"
    end
"""

import random
from decimal import Decimal

ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUV"
HOST = "q.example.org"
MODEL = "035F"  # characters 4-6 of DRV035 and the edition letter F

RAM_START = 0x9000
MODE_MAIN, MODE_SUB, STATE_DISP, STATE_DISP_SUB = 0x91A1, 0x91A2, 0x91A4, 0x91A5
STATE_INPUT, STATE_INPUT_SUB, STATE_CONVE = 0x91A6, 0x91A7, 0x91A8
SETTINGS = range(0x91AA, 0x91C2)
LANGUAGE, IS_FREQUENCY, TABLE_GX, QR_INFO = 0x91BB, 0x91B1, 0x91B6, 0x91CB
INEQUALITY_CODE, ANSWER_TYPE, DISTR_LIST, IS_VERIFY = 0x91DD, 0x91E1, 0x91E3, 0x9205
LIST_LINES, MATRIX_SIZES, SOLVE_NO = 0x9186, 0x9188, 0x9792
RESULT, INPUT, FX, GX, APPWORK = 0x924C, 0x9268, 0x97A2, 0x986A, 0xBA68
VARIABLES = [0x966C + 14 * i for i in range(6)] + [0x96CE, 0x96DC]


# ---- numbers -------------------------------------------------------------------------

def bcd(value):
    """The 14 bytes of a decimal value: 23 digits, exponent + 100 in BCD (+0x500 if negative)."""
    d = Decimal(value)
    if d == 0:
        return bytes(14)
    sign, digits, exponent = d.as_tuple()
    digits = list(digits)
    while digits and digits[0] == 0:
        digits.pop(0)
    e = len(digits) - 1 + exponent
    digits = (digits + [0] * 23)[:23]
    out = [digits[0]]
    for i in range(1, 12):
        out.append(digits[2 * i - 1] << 4 | digits[2 * i])
    word = int(str(e + 100), 16) + (0x500 if sign else 0)
    out += [word & 0xFF, word >> 8]
    return bytes(out)


def special(kind):
    return bytes([0xF0 | kind]) + bytes(13)


def hexs(data):
    return "".join(f"{b:02X}" for b in data)


def long_form(n):
    return hexs(n[0:12]) + f"{n[13]:02X}{n[12]:02X}"


def short_form(n):
    return hexs(n[0:8]) + f"{n[13]:02X}{n[12]:02X}"


def plain(n):
    return bytes([n[0] & ~0x40 & 0xFF]) + n[1:]


def nine_form(n):
    if n[0] >= 0xF0:
        return f"{n[0]:02X}" + "0" * 7
    n = plain(n)
    # Single digits are the character "0" plus the digit.
    return f"{chr(48 + (n[0] & 15))}{n[1]:02X}{n[2]:02X}{chr(48 + (n[3] >> 4))}{chr(48 + (n[13] & 15))}{n[12]:02X}"


def six_form(n):
    if n[0] >= 0xF0:
        return "Z" + ALPHABET[n[0] & 15] + "0000"
    n = plain(n)
    digits = f"{n[0] & 15:X}{n[1]:02X}{n[2]:02X}{n[3] >> 4:X}"
    groups = [int(digits[0:3]), int(digits[3:6]), (n[13] & 15) * 100 + int(f"{n[12]:02X}")]
    return "".join(ALPHABET[g // 32] + ALPHABET[g % 32] for g in groups)


def check_value(text):
    state = 0xC3A5
    data = text.encode()
    for i in range(0, len(data), 2):
        pair = data[i:i + 2] + b"\0"
        mixed = state ^ (pair[0] | pair[1] << 8)
        state = (((mixed << 5) | (mixed >> 11)) + 0x3C6B) & 0xFFFF
    return f"{state:04X}"


# ---- the machine ---------------------------------------------------------------------

class Case:
    def __init__(self, name, mode_index, kind=0, version=11, main=None):
        self.name = name
        self.mode_index = mode_index
        self.kind = kind
        self.version = version
        self.level = 1 if version == 11 else 0
        self.ram = {}
        self.stats = {}
        self.history = 0
        if main is not None:
            self.set(MODE_MAIN, main)

    def set(self, address, *values):
        for i, v in enumerate(values):
            self.ram[address + i] = v & 0xFF

    def put(self, address, data):
        for i, b in enumerate(data):
            self.ram[address + i] = b

    def u8(self, address):
        return self.ram.get(address, 0)

    def u16(self, address):
        return self.u8(address) | self.u8(address + 1) << 8

    def number(self, address):
        return bytes(self.u8(address + i) for i in range(14))

    def tokens(self, address):
        out = []
        for i in range(200):
            b = self.u8(address + i)
            if b == 0:
                break
            out.append(b)
        return bytes(out)


def has_variable(tokens):
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t >= 0xF0:
            i += 2
            continue
        if 0x41 <= t <= 0x46 or t in (0x48, 0x49):
            return True
        i += 1
    return False


# ---- the header and shared fields ----------------------------------------------------

def state_bytes(c):
    return f"{c.u8(STATE_INPUT_SUB):02X}{c.u8(STATE_CONVE):02X}{c.u8(SOLVE_NO):02X}"


def conve_form(c):
    return f"{c.u8(STATE_CONVE):02X}0000"


def mode_field(c, index):
    if index < 0:
        info = c.u8(QR_INFO)
        if c.kind == 4:
            head = "X" + ALPHABET[info & 15]
        elif c.kind == 5:
            head = "Y" + {15: "H", 48: "Z", 50: "I", 51: "G"}.get(info, ALPHABET[info & 15])
        elif c.kind == 6:
            head = "Z0"
        else:
            head = "00"
        return head + "0" * 8
    six = "000000"
    disp = c.u8(STATE_DISP)
    if index in (0, 3, 5, 6):
        six = state_bytes(c)
    elif index in (1, 7, 8, 9, 12):
        six = conve_form(c)
    elif index == 2:
        if c.kind == 0:
            six = state_bytes(c) if disp == 1 else conve_form(c)
        elif c.kind in (1, 2, 3):
            six = f"F{c.kind}0000"
    elif index == 4:
        verify = c.u8(MODE_SUB) == 8 and disp == 0xC0 and c.u8(STATE_DISP_SUB) == 0x20
        six = state_bytes(c) if verify else conve_form(c)
    elif index == 10:
        six = f"{c.u8(STATE_CONVE):02X}{c.u8(INEQUALITY_CODE):02X}00"
    elif index == 11:
        six = state_bytes(c) if c.u8(DISTR_LIST) == 0 else conve_form(c)
    elif index == 14:
        six = {11: "S10000", 12: "S20000"}.get(c.kind, "000000")
    elif index == 15:
        six = "V10000"
    return f"{c.u8(MODE_MAIN):02X}{c.u8(MODE_SUB):02X}" + six


def header(c, index):
    covered = "I-" + MODEL + "+U-" + "0" * 12 + "+M-" + mode_field(c, index) + "+S-"
    if index >= 0:
        covered += "".join(ALPHABET[c.u8(a) & 15] for a in SETTINGS)
    else:
        covered += ALPHABET[c.u8(LANGUAGE) & 15]
    text = "http://" + HOST + "/ncal/index.php?q=" + covered + check_value(covered)
    assert len(text) == (103 if index >= 0 else 80)
    return text


def result_field(c, index):
    r0, r1 = c.number(RESULT), c.number(RESULT + 14)
    disp = c.u8(STATE_DISP)
    if index in (0, 2, 3, 4) or (index == 6 and disp != 20):
        return "+Q-" + long_form(r0) + long_form(r1)
    if index == 6:
        size = c.u8(MATRIX_SIZES + 9)
        return "+R-VT0" + ALPHABET[size] + "".join(short_form(c.number(0xBDE8 + 14 * i)) for i in range(size))
    if index == 10:
        count = c.u8(0xBEC8)
        text = "+R-IN" + f"{count:02X}"
        if count > 2:
            text += "".join(short_form(c.number(0xBED6 + 14 * i)) for i in range(c.u8(0xBEC9)))
        return text
    if index == 11 and c.u8(DISTR_LIST):
        return ""
    if index == 15:
        return "+R-" + short_form(r0)
    return "+R-" + short_form(r0) + short_form(r1)


def appwork_row(c, row, count):
    return "".join(short_form(c.number(APPWORK + 56 * row + 14 * i)) for i in range(count))


DISTR_KINDS = [1, 3, 2, 10, 0, 4, 5, 3, 2, 10, 6, 3, 2, 10, 0, 1, 7, 8, 10, 0, 1, 7, 8, 10, 0,
               1, 9, 10, 0, 0, 1, 9, 10, 0, 0, 7, 8, 10, 0, 0, 7, 8, 10, 0, 0, 9, 10, 0, 0, 0,
               9, 10, 0, 0, 0, 0]


def coefficients(c, index, continued=False):
    text = "" if continued else "+C-"
    sub = c.u8(MODE_SUB)
    if index == 4:
        if sub in (1, 2):
            text += "".join(appwork_row(c, r, sub + 2) for r in range(sub + 1))
        elif sub == 3 and not continued:
            text += appwork_row(c, 0, 4) + short_form(c.number(0xBB48))
        elif sub == 3:
            for r in range(3):
                text += "".join(short_form(c.number(0xBAA0 + 56 * r + 14 * i)) for i in range(4))
                text += short_form(c.number(0xBB56 + 14 * r))
        elif sub in (4, 5, 6):
            text += appwork_row(c, 0, {4: 3, 5: 4, 6: 4}[sub])
            if sub == 6:
                text += short_form(c.number(0xBB48))
    elif index == 6:
        for slot in range(4):
            size = c.u8(MATRIX_SIZES + 2 * slot + 1)
            if size:
                text += "V" + "ABCD"[slot] + "0" + ALPHABET[size]
                text += "".join(short_form(c.number(APPWORK + 224 * slot + 14 * i)) for i in range(size))
    elif index == 9:
        text += appwork_row(c, 0, 3)
    elif index == 10:
        text += appwork_row(c, 0, 3 if sub == 4 else 4)
        if sub == 6:
            text += short_form(c.number(0xBB48))
    elif index == 11:
        for k in range(5):
            row = 5 * (sub - 1 + (4 if sub >= 4 and c.u8(DISTR_LIST) == 1 else 0)) + k
            kind = DISTR_KINDS[row] if 0 <= row < len(DISTR_KINDS) else 0
            if kind not in (0, 10):
                text += short_form(c.number(0xC176 + 14 * kind))
    return text


def variables(c):
    return "+V-" + "".join(nine_form(c.number(a)) for a in VARIABLES)


def hexes(data):
    return hexs(data)


# ---- the applications ----------------------------------------------------------------

class Refused(Exception):
    def __init__(self, answer):
        self.answer = answer


def expression_pages(c, index):
    data = c.tokens(INPUT)
    first = header(c, index) + result_field(c, index) + "+E-" + hexes(data[:90])
    return [first] if len(data) <= 90 else [first, hexes(data[90:])]


def stat_values(c, list_name, first, count):
    out = ""
    for i in range(first, first + count):
        value = c.stats.get((list_name, i))
        if value is None:
            raise Refused(-2)
        out += short_form(value)
    return out


def stat_pages(c):
    if c.kind in (1, 2, 3):
        if c.version == 3:
            raise Refused(-3)
        head = header(c, 2) + "+R-"
        if c.kind == 1:
            return [head + stat_values(c, "A", 0, 13)]
        if c.kind == 2:
            return [head + stat_values(c, "B", 0, 13), stat_values(c, "B", 13, 10)]
        third = "c" if c.u8(MODE_SUB) == 3 else "r"
        return [head + "".join(stat_values(c, name, 0, 1) for name in ("a", "b", third))]
    if c.kind != 0 or c.u8(STATE_INPUT) != 3:
        raise Refused(-1)
    if c.u8(STATE_DISP) == 1:
        return expression_pages(c, 2)
    if c.u8(STATE_DISP) != 0x12:
        raise Refused(-1)
    columns = 1 + (c.u8(MODE_SUB) != 1) + (c.u8(IS_FREQUENCY) != 0)
    count = min(c.u8(LIST_LINES) * columns % 256, 160)
    if count == 0:
        raise Refused(-1)
    if c.version == 3 and count > 150:
        raise Refused(-3)
    c.level = 0
    values = [six_form(c.number(APPWORK + 14 * i)) for i in range(count)]
    pages = [header(c, 2) + "+T-" + "".join(values[:55])]
    for i in range(55, count, 75):
        pages.append("".join(values[i:i + 75]))
    return pages


def function_pages(c, graph):
    f, g = c.tokens(FX), c.tokens(GX)
    setting = c.u8(TABLE_GX)
    if graph:
        f_in = g_in = True
        head = header(c, 8) + "+W-" + "".join(nine_form(bcd(c.u8(a))) for a in (0xBB02, 0xBB04, 0xC3DC, 0xC3DE))
    else:
        f_in, g_in = bool(f) or setting == 0, bool(g) or setting == 0
        head = header(c, 7) + "+P-" + "".join(nine_form(c.number(0xBF54 + 14 * i)) for i in range(3))
    with_v = (f_in and has_variable(f)) or (g_in and has_variable(g))
    if with_v:
        head += variables(c)
    capacity = 50 if with_v else 90
    # The functions as a stream of (tag, bytes) cut into page capacities.
    pages = [head]
    room = capacity
    if f_in:
        pages[-1] += "+E-"
        rest = f
        while True:
            take = rest[:room]
            pages[-1] += hexes(take)
            room -= len(take)
            rest = rest[len(take):]
            if not rest:
                break
            pages.append("")
            room = 170
    if g_in:
        if room == 0 and g:
            pages.append("")
            room = 170
        pages[-1] += "+G-"
        rest = g
        while rest:
            take = rest[:room]
            pages[-1] += hexes(take)
            room -= len(take)
            rest = rest[len(take):]
            if rest:
                pages.append("")
                room = 170
    return pages


def matrix_pages(c):
    disp, sub, inp = c.u8(STATE_DISP), c.u8(MODE_SUB), c.u8(STATE_INPUT)
    data = c.tokens(INPUT)
    if not ((disp == 1 and inp == 3) or (disp == 0x13 and sub == 4 and inp == 3)) or not data:
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    # (prefix, number text) in order; a prefix with no number trails.
    items = []
    if disp == 0x13:
        rows, cols = c.u8(MATRIX_SIZES + 8), c.u8(MATRIX_SIZES + 9)
        nums = [short_form(c.number(0xBDE8 + 56 * i + 14 * j)) for i in range(rows) for j in range(cols)]
        prefix = "+R-MT" + ALPHABET[rows] + ALPHABET[cols]
    else:
        nums = [long_form(c.number(RESULT)), long_form(c.number(RESULT + 14))]
        prefix = "+Q-"
    runs = [(prefix, nums), ("+C-", [])]
    for slot in range(4):
        rows, cols = c.u8(MATRIX_SIZES + 2 * slot), c.u8(MATRIX_SIZES + 2 * slot + 1)
        if rows:
            base = APPWORK + 224 * slot
            runs.append(("M" + "ABCD"[slot] + ALPHABET[rows] + ALPHABET[cols],
                         [short_form(c.number(base + 56 * i + 14 * j)) for i in range(rows) for j in range(cols)]))
    stream = []  # (text, units)
    pending = ""
    for prefix, nums in runs:
        pending += prefix
        for n in nums:
            stream.append((pending + n, 1))
            pending = ""
    trailing = pending
    pages = [header(c, 5) + "+E-" + hexes(data[:100])]
    if len(data) > 100:
        rest = len(data) - 100
        pages.append(hexes(data[100:]))
        free = 15 - (rest - 1) // 10
    else:
        free = (100 - len(data)) // 10
    for text, _ in stream:
        if free == 0:
            pages.append("")
            free = 16
        pages[-1] += text
        free -= 1
    pages[-1] += trailing
    return pages


def vector_pages(c):
    disp, sub, inp = c.u8(STATE_DISP), c.u8(MODE_SUB), c.u8(STATE_INPUT)
    data = c.tokens(INPUT)
    if not ((disp == 1 and inp == 3) or (disp == 0x14 and sub == 4 and inp == 3)) or not data:
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    size = c.u8(MATRIX_SIZES + 9)
    cap = 80 if size == 3 else 90
    pages = [header(c, 6) + result_field(c, 6) + "+E-" + hexes(data[:cap])]
    if len(data) > cap:
        pages.append(hexes(data[cap:]))
    answer = 2 if disp == 1 else c.u8(MATRIX_SIZES + 8) * size
    elements = sum(c.u8(MATRIX_SIZES + 2 * s) * c.u8(MATRIX_SIZES + 2 * s + 1) for s in range(4))
    units = (len(data) - 1) // 10 + 1 + answer + elements
    count = 1 if units <= 10 else (units - 11) // 16 + 2
    if count > len(pages):
        pages.append("")
    pages[-1] += coefficients(c, 6)
    return pages


def equation_pages(c):
    sub, disp = c.u8(MODE_SUB), c.u8(STATE_DISP)
    if sub == 8:
        if disp != 0xC0 or c.u8(STATE_DISP_SUB) != 0x20:
            raise Refused(-1)
        if c.version == 3:
            raise Refused(-3)
        return expression_pages(c, 4)
    if disp != 1 or c.u8(STATE_INPUT) & 15 != 3:
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    text = header(c, 4) + "+R-EQ" + ALPHABET[c.u8(ANSWER_TYPE) & 15]
    at, written, imaginary = 0xBEC8, 0, sub > 3
    while True:
        wide = sub in (4, 5, 6) and c.u8(at) != 0
        size = 32 if wide else 18
        if c.u8(at + size - 1) != ord("#"):
            break
        text += short_form(c.number(at + 3))
        written += 1
        if sub == 5 and c.history > 3 and written > 2 * c.history - 8:
            imaginary = False
        if imaginary:
            text += short_form(c.number(at + 17) if wide else bytes(14))
            written += 1
        at += size
    coefficient_count = {1: 6, 2: 12, 3: 20, 4: 3, 5: 4, 6: 5}.get(sub, 0)
    if coefficient_count + written <= 11:
        return [text + coefficients(c, 4)]
    if sub == 3:
        return [text + coefficients(c, 4), coefficients(c, 4, continued=True)]
    return [text, coefficients(c, 4)]


def result_pages(c, index):
    if c.u8(STATE_DISP) != 1 or c.u8(STATE_INPUT) & 15 != 3:
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    return [header(c, index) + result_field(c, index) + coefficients(c, index)]


def distr_pages(c):
    disp, inp = c.u8(STATE_DISP), c.u8(STATE_INPUT)
    if not ((disp == 1 and inp == 3) or (disp == 0x12 and inp == 5)):
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    page = header(c, 11) + result_field(c, 11) + coefficients(c, 11)
    if not c.u8(DISTR_LIST):
        return [page]
    count = min(2 * c.u8(LIST_LINES) % 256, 90)
    values = [nine_form(c.number(APPWORK + 14 * i)) for i in range(count)]
    pages = [page + "+T-" + "".join(values[:20])]
    for i in range(20, count, 36):
        pages.append("".join(values[i:i + 36]))
    return pages


def sheet_pages(c):
    if c.u8(STATE_DISP) != 0x1A or c.u8(STATE_INPUT) & 15 != 3 or c.u8(0xC5C4):
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    used = [c.u8(0xC3FC + 2 * cell + 1) >> 7 for cell in range(225)]
    bits = ""
    for group in range(5):
        cells = used[45 * group:45 * group + 45]
        for b in range(6):
            chunk = cells[8 * b:8 * b + 8] + [0] * 8
            bits += f"{int(''.join(map(str, chunk[:8])), 2):02X}"
    count = min(c.u16(0xC5BE) // 14, 170)
    values = [nine_form(c.number(APPWORK + 14 * i)) for i in range(count)]
    pages = [header(c, 12) + "+T-SP" + bits + "".join(values[:18])]
    for i in range(18, count, 36):
        pages.append("".join(values[i:i + 36]))
    return pages


def work_pages(c):
    if c.u8(STATE_DISP) != 0x1B or (c.u8(MODE_MAIN) == 0x0E and c.u8(0xBDFA)):
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    count = min(c.u16(0xBE04), 3000)
    data = bytes(c.u8(APPWORK + i) for i in range(count))
    pages = [header(c, 13) + "+E-" + hexes(data[:109])]
    for i in range(109, count, 162):
        pages.append(hexes(data[i:i + 162]))
    return pages


def mathbox_pages(c):
    if c.kind not in (11, 12):
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    n, dice = c.u8(0xBD66), c.kind == 11
    if n not in (1, 2, 3):
        raise Refused(-1)
    screen9 = c.u8(0xBA68) == 9
    text = header(c, 14) + "+C-" + short_form(bcd(n)) + short_form(c.number(0xBD58))
    if dice:
        text += short_form(bcd(1 if screen9 else 0))
        counts = [c.u16(0xBD68 + 16 * i) for i in range({1: 6, 2: 6 if screen9 else 11, 3: 16}[n])]
    elif n == 1:
        counts = [c.u16(0xBE78), c.u16(0xBE68)]
    else:
        counts = [c.u16(0xBE68 + 16 * i) for i in range(n + 1)]
    return [text + "+T-" + "".join(six_form(bcd(v)) for v in counts)]


def shown(c):
    return c.u8(STATE_DISP) == 1 and c.u8(STATE_INPUT) in (3, 0x23)


def verify_pages(c):
    if not shown(c):
        raise Refused(-1)
    if c.version == 3:
        raise Refused(-3)
    return expression_pages(c, 15)


def application_pages(c):
    index, disp, dsub, inp = c.mode_index, c.u8(STATE_DISP), c.u8(STATE_DISP_SUB), c.u8(STATE_INPUT)
    if index in (0, 3):
        if c.u8(IS_VERIFY) == 1:
            return verify_pages(c), None
        cases = [shown(c), disp == 0xA0 and dsub == 0x10 and inp == 3]
        if index == 0:
            cases.append(disp == 0xC0 and dsub == 0x20 and inp == 3)
        if not any(cases):
            raise Refused(-1)
        if c.version == 3 and index == 3:
            raise Refused(-3)
        return expression_pages(c, index), "expression"
    if index in (1, 15):
        if not shown(c):
            raise Refused(-1)
        if c.version == 3:
            raise Refused(-3)
        return expression_pages(c, index), None
    if index == 2:
        if c.u8(IS_VERIFY) == 1:
            return verify_pages(c), None
        return stat_pages(c), "statistics"
    if index == 4:
        return equation_pages(c), None
    if index == 5:
        return matrix_pages(c), None
    if index == 6:
        return vector_pages(c), None
    if index == 7:
        setting = c.u8(TABLE_GX)
        f, g = c.tokens(FX), c.tokens(GX)
        if disp != 0x12 or inp & 15 != 3:
            raise Refused(-1)
        if (setting == 1 and not f) or (setting == 2 and not g) or (setting == 0 and not f and not g):
            raise Refused(-1)
        return function_pages(c, False), "table"
    if index == 8:
        if c.version == 3:
            raise Refused(-3)
        if inp == 1:
            raise Refused(-1)
        return function_pages(c, True), None
    if index in (9, 10):
        return result_pages(c, index), None
    if index == 11:
        return distr_pages(c), None
    if index == 12:
        return sheet_pages(c), None
    if index == 13:
        return work_pages(c), None
    return mathbox_pages(c), None


def cut(pages):
    pieces = []
    for page in pages:
        while page:
            size = 53 if not pieces else 70
            pieces.append(page[:size])
            page = page[size:]
    return pieces


def expected(c):
    """The pages, or the refusal."""
    try:
        if c.mode_index >= 0:
            pages, cuttable = application_pages(c)
            if any(len(p) > 504 for p in pages):
                raise Refused(-2)
            if c.version == 3:
                if cuttable is None:
                    raise Refused(-3)
                return cut(pages)
            return pages
        if c.kind == 8:
            covered = MODEL + "0" * 16
            c.level = 0
            return ["https://" + HOST + "/calc/vq/" + covered + check_value(covered)]
        if c.kind == 5 and c.u8(QR_INFO) == 1:
            raise Refused(-1)
        text = header(c, -1)
        return cut([text]) if c.version == 3 else [text]
    except Refused as r:
        return r.answer


# ---- the cases -----------------------------------------------------------------------

RNG = random.Random(46)


def some_number():
    return bcd(Decimal(RNG.randint(1, 10 ** 12)).scaleb(RNG.randint(-30, 30)) * RNG.choice((1, -1)))


def tokens_of(length, variable=False):
    data = [RNG.choice([0x31, 0x32, 0x33, 0xA6, 0xA7, 0x28, 0x29]) for _ in range(length)]
    if variable and length:
        data[length // 2] = 0x42
    return bytes(data)


def settings(c):
    for a in SETTINGS:
        c.set(a, RNG.randrange(256))


def calc_state(c, disp=1, inp=3, dsub=0, length=5):
    c.set(STATE_DISP, disp)
    c.set(STATE_DISP_SUB, dsub)
    c.set(STATE_INPUT, inp)
    c.set(STATE_INPUT_SUB, 0x11)
    c.set(STATE_CONVE, 0x2C)
    c.set(SOLVE_NO, 0x43)
    c.put(RESULT, some_number())
    c.put(RESULT + 14, some_number())
    c.put(INPUT, tokens_of(length))
    settings(c)


def calculation_cases():
    out = []
    for version in (11, 3):
        for length in (0, 1, 14, 15, 49, 50, 84, 85, 90, 91, 125, 126, 160, 161, 195, 196, 199):
            c = Case(f"calc-{version}-input{length}", 0, version=version, main=0xC1)
            calc_state(c, length=length)
            out.append(c)
        for disp, dsub, inp, label in ((1, 0, 0x23, "shown23"), (0xA0, 0x10, 3, "A0"), (0xC0, 0x20, 3, "C0"),
                                       (0xC0, 0x20, 0x23, "C0-23"), (1, 0, 2, "noresult"), (0xA0, 0x11, 3, "A0-11")):
            c = Case(f"calc-{version}-{label}", 0, version=version, main=0xC1)
            calc_state(c, disp, inp, dsub)
            out.append(c)
        for disp, dsub in ((1, 0), (0xC0, 0x20)):
            c = Case(f"calc-{version}-verify-{disp:X}", 0, version=version, main=0xC1)
            calc_state(c, disp, 3, dsub, length=120)
            c.set(IS_VERIFY, 1)
            out.append(c)
        for disp, dsub, label in ((1, 0, "shown"), (0xA0, 0x10, "A0"), (0xC0, 0x20, "C0")):
            c = Case(f"complex-{version}-{label}", 3, version=version, main=0xC4)
            calc_state(c, disp, 3, dsub, length=100)
            out.append(c)
        for index, main in ((1, 0x02), (15, 0x00)):
            for disp in (1, 0x12):
                c = Case(f"plain{index}-{version}-{disp:X}", index, version=version, main=main)
                calc_state(c, disp, 3, length=95)
                out.append(c)
    c = Case("calc-model-space", 0, main=0xC1)
    calc_state(c)
    c.model = "DRV0 \0"  # written below as a model line
    out.append(c)
    return out


def stat_cases():
    out = []
    for version in (11, 3):
        c = Case(f"stat-{version}-expression", 2, version=version, main=0x03)
        calc_state(c, length=93)
        out.append(c)
        for sub, freq, lines in ((1, 0, 55), (1, 0, 56), (2, 0, 65), (2, 1, 43), (1, 1, 65), (2, 0, 75),
                                 (1, 1, 75), (2, 1, 50), (1, 0, 0), (2, 1, 200), (1, 0, 2), (1, 0, 3),
                                 (1, 0, 131), (1, 0, 151), (1, 0, 170)):
            columns = 1 + (sub != 1) + freq
            c = Case(f"stat-{version}-list{lines * columns % 256}-sub{sub}-f{freq}", 2, version=version, main=0x03)
            calc_state(c, 0x12, 3)
            c.set(MODE_SUB, sub)
            c.set(IS_FREQUENCY, freq)
            c.set(LIST_LINES, lines)
            for i in range(min(lines * columns % 256, 160)):
                c.put(APPWORK + 14 * i, special(3) if i == 7 else some_number())
            out.append(c)
        c = Case(f"stat-{version}-list-input2", 2, version=version, main=0x03)
        calc_state(c, 0x12, 2)
        c.set(LIST_LINES, 4)
        out.append(c)
        c = Case(f"stat-{version}-verify", 2, version=version, main=0x03)
        calc_state(c, 1, 3, length=20)
        c.set(IS_VERIFY, 1)
        out.append(c)
        for kind, sub in ((1, 1), (2, 2), (3, 3), (3, 5)):
            c = Case(f"stat-{version}-kind{kind}-sub{sub}", 2, kind=kind, version=version, main=0x03)
            calc_state(c, 0x12, 3)
            c.set(MODE_SUB, sub)
            for name, n in (("A", 13), ("B", 23), ("a", 1), ("b", 1), ("c", 1), ("r", 1)):
                for i in range(n):
                    c.stats[(name, i)] = some_number()
            out.append(c)
    for kind, name, index in ((1, "A", 9), (2, "B", 17), (2, "B", 3), (3, "r", 0), (3, "b", 0)):
        c = Case(f"stat-kind{kind}-fails-{name}{index}", 2, kind=kind, main=0x03)
        calc_state(c, 0x12, 3)
        c.set(MODE_SUB, 2)
        for list_name, n in (("A", 13), ("B", 23), ("a", 1), ("b", 1), ("c", 1), ("r", 1)):
            for i in range(n):
                if (list_name, i) != (name, index):
                    c.stats[(list_name, i)] = some_number()
        out.append(c)
    c = Case("stat-kind0-list-beyond", 2, kind=0, main=0x03)
    calc_state(c, 0x13, 3)
    out.append(c)
    return out


def function_cases():
    out = []
    for version in (11, 3):
        for setting, n, m, var in ((0, 10, 10, False), (0, 90, 0, False), (0, 50, 0, True), (0, 90, 10, False),
                                   (0, 0, 0, False), (0, 0, 30, False), (1, 0, 20, False), (1, 20, 0, False),
                                   (1, 150, 120, True), (2, 40, 0, False), (2, 40, 30, True), (2, 0, 200, False),
                                   (0, 200, 200, False), (0, 200, 200, True), (1, 91, 170, False), (0, 89, 1, False),
                                   (3, 30, 0, False)):
            if setting == 3 and version == 3:
                continue  # the setting holds 0-2; no estimate is made for others
            for graph in (False, True):
                index = 8 if graph else 7
                c = Case(f"{'graph' if graph else 'table'}-{version}-gx{setting}-{n}-{m}{'-v' if var else ''}", index,
                         version=version, main=0x09 if graph else 0x88)
                calc_state(c, 0x12, 3)
                c.set(TABLE_GX, setting)
                c.put(FX, tokens_of(n, var))
                c.put(GX, tokens_of(m, var and n == 0))
                for i in range(3):
                    c.put(0xBF54 + 14 * i, some_number())
                for a in VARIABLES:
                    c.put(a, some_number())
                c.set(0xBB02, 3, 1)
                c.set(0xBB04, 200, 0)
                c.set(0xC3DC, 17)
                c.set(0xC3DE, 0)
                out.append(c)
    c = Case("table-not-list", 7, main=0x88)
    calc_state(c, 1, 3)
    c.put(FX, tokens_of(5))
    out.append(c)
    c = Case("graph-input1", 8, main=0x09)
    calc_state(c, 0x12, 1)
    c.put(FX, tokens_of(5))
    out.append(c)
    return out


def fill_matrix(c, slot, rows, cols, base):
    c.set(MATRIX_SIZES + 2 * slot, rows, cols)
    for i in range(rows):
        for j in range(cols):
            c.put(base + 56 * i + 14 * j, some_number())


def matrix_cases():
    out = []
    for length, disp, sizes, answer in ((1, 1, [], None), (90, 1, [(0, 2, 2)], None), (91, 1, [(0, 2, 2)], None),
                                        (100, 1, [(0, 3, 3), (2, 1, 4)], None), (101, 0x13, [(1, 4, 4)], (3, 3)),
                                        (200, 0x13, [(0, 4, 4), (1, 4, 4), (2, 4, 4), (3, 4, 4)], (4, 4)),
                                        (20, 0x13, [(0, 4, 4), (1, 4, 4), (2, 4, 4), (3, 4, 4)], (4, 4)),
                                        (59, 0x13, [(3, 2, 3)], (2, 3)), (0, 1, [], None), (5, 0x13, [], (1, 1))):
        c = Case(f"matrix-input{length}-{disp:X}-{len(sizes)}", 5, main=0x06)
        calc_state(c, disp, 3, length=length)
        c.set(MODE_SUB, 4)
        for slot, rows, cols in sizes:
            fill_matrix(c, slot, rows, cols, APPWORK + 224 * slot)
        if answer:
            fill_matrix(c, 4, answer[0], answer[1], 0xBDE8)
        out.append(c)
    c = Case("matrix-13-sub3", 5, main=0x06)
    calc_state(c, 0x13, 3)
    c.set(MODE_SUB, 3)
    out.append(c)
    c = Case("matrix-v3", 5, version=3, main=0x06)
    calc_state(c)
    out.append(c)
    for length, disp, sizes, answer in ((1, 1, [], 0), (80, 0x14, [(0, 3)], 3), (81, 0x14, [(0, 3), (1, 3)], 3),
                                        (90, 1, [(0, 2), (1, 3), (2, 3), (3, 2)], 2), (91, 1, [(2, 3)], 2),
                                        (200, 0x14, [(0, 3), (1, 3), (2, 3), (3, 3)], 3), (150, 0x14, [], 2),
                                        (85, 1, [], 3)):
        c = Case(f"vector-input{length}-{disp:X}-{len(sizes)}", 6, main=0x07)
        calc_state(c, disp, 3, length=length)
        c.set(MODE_SUB, 4)
        for slot, size in sizes:
            c.set(MATRIX_SIZES + 2 * slot, 1, size)
            for j in range(size):
                c.put(APPWORK + 224 * slot + 14 * j, some_number())
        if answer:
            c.set(MATRIX_SIZES + 8, 1, answer)
            for j in range(answer):
                c.put(0xBDE8 + 14 * j, some_number())
        out.append(c)
    c = Case("vector-v3", 6, version=3, main=0x07)
    calc_state(c)
    out.append(c)
    return out


def equation_cases():
    out = []
    for sub, solutions, complex_ in ((1, 2, False), (2, 3, False), (3, 4, False), (4, 2, False), (4, 2, True),
                                     (5, 3, False), (5, 3, True), (6, 4, True), (6, 4, False), (6, 1, True),
                                     (3, 0, False), (1, 0, False)):
        for version in (11, 3) if sub == 1 and solutions else (11,):
            c = Case(f"equation-{version}-sub{sub}-{solutions}{'-c' if complex_ else ''}", 4, version=version, main=0x45)
            calc_state(c, 1, 0x13)
            c.set(MODE_SUB, sub)
            c.set(ANSWER_TYPE, sub % 3)
            at = 0xBEC8
            for k in range(solutions):
                wide = complex_ and k % 2 == 0
                size = 32 if wide and sub in (4, 5, 6) else 18
                c.set(at, 0x80 if size == 32 else 0)
                c.put(at + 3, some_number())
                if size == 32:
                    c.put(at + 17, some_number())
                c.set(at + size - 1, ord("#"))
                at += size
            for r in range(4):
                for i in range(4):
                    c.put(APPWORK + 56 * r + 14 * i, some_number())
            for k in range(4):
                c.put(0xBB48 + 14 * k, some_number())
            out.append(c)
    for disp, dsub, label in ((0xC0, 0x20, "verify"), (0xC0, 0x10, "verify-other"), (1, 0, "verify-result")):
        c = Case(f"equation-sub8-{label}", 4, main=0x45)
        calc_state(c, disp, 3, dsub, length=95)
        c.set(MODE_SUB, 8)
        out.append(c)
    c = Case("equation-sub8-v3", 4, version=3, main=0x45)
    calc_state(c, 0xC0, 3, 0x20)
    c.set(MODE_SUB, 8)
    out.append(c)
    # Five answers kept: past the second value the imaginary parts stop.
    c = Case("equation-sub5-history5", 4, main=0x45)
    calc_state(c, 1, 3)
    c.set(MODE_SUB, 5)
    for k in range(5):
        c.put(0xBEC8 + 18 * k + 3, some_number())
        c.set(0xBEC8 + 18 * k + 17, ord("#"))
    c.history = 5
    out.append(c)
    c = Case("equation-not-shown", 4, main=0x45)
    calc_state(c, 1, 2)
    c.set(MODE_SUB, 2)
    out.append(c)
    return out


def result_cases():
    out = []
    for index, main, sub in ((9, 0x4A, 1), (10, 0x4B, 4), (10, 0x4B, 5), (10, 0x4B, 6)):
        for count in (2, 4):
            c = Case(f"result{index}-sub{sub}-count{count}", index, main=main)
            calc_state(c, 1, 0x33)
            c.set(MODE_SUB, sub)
            c.set(INEQUALITY_CODE, 0x5A)
            c.set(0xBEC8, count)
            c.set(0xBEC9, count - 1)
            for i in range(4):
                c.put(0xBED6 + 14 * i, some_number())
                c.put(APPWORK + 14 * i, some_number())
            c.put(0xBB48, some_number())
            out.append(c)
    c = Case("result10-values-past-the-page", 10, main=0x4B)
    calc_state(c, 1, 3)
    c.set(0xBEC8, 3, 40)
    out.append(c)
    for index in (9, 10):
        c = Case(f"result{index}-v3", index, version=3, main=0x4A + index - 9)
        calc_state(c)
        out.append(c)
        c = Case(f"result{index}-not-shown", index, main=0x4A + index - 9)
        calc_state(c, 0x12)
        out.append(c)
    for sub, lst, lines, disp, inp in ((1, 0, 0, 1, 3), (4, 1, 10, 0x12, 5), (4, 1, 11, 0x12, 5), (5, 1, 45, 0x12, 5),
                                       (4, 1, 28, 1, 3), (4, 1, 29, 1, 3), (2, 0, 0, 0x12, 3)):
        c = Case(f"distr-sub{sub}-list{lst}-{lines}-{disp:X}", 11, main=0x0C)
        calc_state(c, disp, inp)
        c.set(MODE_SUB, sub)
        c.set(STATE_DISP_SUB, 2)
        c.set(DISTR_LIST, lst)
        c.set(LIST_LINES, lines)
        for kind in range(11):
            c.put(0xC176 + 14 * kind, some_number())
        for i in range(2 * lines):
            c.put(APPWORK + 14 * i, some_number())
        out.append(c)
    c = Case("distr-v3", 11, version=3, main=0x0C)
    calc_state(c)
    out.append(c)
    return out


def work_cases():
    out = []
    for values, locked in ((18, 0), (19, 0), (54, 0), (55, 0), (170, 0), (0, 0), (20, 1)):
        c = Case(f"sheet-{values}-{locked}", 12, main=0x0D)
        calc_state(c, 0x1A, 0x43)
        c.set(0xC5C4, locked)
        c.set(0xC5BE, values * 14 & 0xFF, values * 14 >> 8)
        for cell in range(225):
            c.set(0xC3FC + 2 * cell, RNG.randrange(256), RNG.randrange(256))
        for i in range(values):
            c.put(APPWORK + 14 * i, some_number())
        out.append(c)
    c = Case("sheet-v3", 12, version=3, main=0x0D)
    calc_state(c, 0x1A, 3)
    out.append(c)
    for count, main, lock, disp in ((0, 0x0E, 0, 0x1B), (109, 0x0E, 0, 0x1B), (110, 0x0E, 0, 0x1B),
                                     (271, 0x1E, 0, 0x1B), (272, 0x1E, 1, 0x1B), (600, 0x2E, 0, 0x1B),
                                     (50, 0x0E, 1, 0x1B), (50, 0x0E, 0, 1)):
        c = Case(f"work-{count}-{main:X}-{lock}-{disp:X}", 13, main=main)
        calc_state(c, disp, 3)
        for i in range(count):
            c.set(APPWORK + i, RNG.randrange(256))
        c.set(0xBE04, count & 0xFF, count >> 8)
        c.set(0xBDFA, lock)
        out.append(c)
    c = Case("work-v3", 13, version=3, main=0x0E)
    calc_state(c, 0x1B, 3)
    out.append(c)
    for kind, n, screen in ((11, 1, 9), (11, 2, 9), (11, 2, 10), (11, 3, 10), (12, 1, 9), (12, 2, 9), (12, 3, 9),
                            (11, 4, 9), (12, 0, 9), (0, 1, 9)):
        c = Case(f"rerizaz-kind{kind}-{n}-screen{screen}", 14, kind=kind, main=0x4F)
        calc_state(c, 0x1C, 0)
        c.set(0xBD66, n)
        c.set(0xBA68, screen)
        c.put(0xBD58, bcd(250))
        for i in range(20):
            v = RNG.randrange(300) if i % 3 else RNG.randrange(70000)
            c.set(0xBD68 + 16 * i, v & 0xFF, v >> 8 & 0xFF)
        out.append(c)
    c = Case("rerizaz-v3", 14, kind=11, version=3, main=0x4F)
    calc_state(c)
    c.set(0xBD66, 1)
    out.append(c)
    return out


def header_cases():
    out = []
    for version in (11, 3):
        for kind, info in ((4, 0xC1), (4, 0x4F), (5, 2), (5, 15), (5, 48), (5, 50), (5, 51), (5, 0x1D), (5, 1),
                           (6, 0), (8, 0)):
            c = Case(f"header-{version}-kind{kind}-info{info}", -1, kind=kind, version=3 if kind == 8 else version)
            c.set(QR_INFO, info)
            c.set(LANGUAGE, RNG.randrange(256))
            settings(c)
            out.append(c)
    return out


def forms_cases():
    """Variables in every form the nine-character field meets."""
    c = Case("forms-variables", 7, main=0x88)
    calc_state(c, 0x12, 3)
    c.put(FX, bytes([0xF0, 0x42, 0x31, 0x49]))
    values = [special(3), special(0xF), bytes([0x45]) + bcd("5.25")[1:], bcd("0"), bcd("-123456789"),
              bcd("9.99999e99"), bcd("1e-99"), bcd("-0.000123")]
    for a, v in zip(VARIABLES, values):
        c.put(a, v)
    c2 = Case("forms-two-byte-token-hides-variable", 7, main=0x88)
    calc_state(c2, 0x12, 3)
    c2.put(FX, bytes([0xF0, 0x42, 0x31, 0xF1, 0x47]))
    c3 = Case("forms-list-specials", 2, main=0x03)
    calc_state(c3, 0x12, 3)
    c3.set(MODE_SUB, 1)
    c3.set(LIST_LINES, 8)
    for i, v in enumerate([special(3), special(0xA), bcd("999.999"), bcd("-1.5e-7"), bcd("1000000"),
                           bytes([0x47]) + bcd("7.5")[1:], bcd("0"), bcd("123456789")]):
        c3.put(APPWORK + 14 * i, v)
    return [c, c2, c3]


def main():
    cases = (calculation_cases() + stat_cases() + function_cases() + matrix_cases() + equation_cases() +
             result_cases() + work_cases() + header_cases() + forms_cases())
    names = set()
    with open(__file__.replace(".py", ".txt"), "w") as out:
        out.write("# written by qr_texts.py\n")
        for c in cases:
            assert c.name not in names, c.name
            names.add(c.name)
            model = getattr(c, "model", None)
            global MODEL
            MODEL = "035F" if model is None else "".join("0" if ch in " \0" else ch for ch in model[3:6]) + "F"
            result = expected(c)
            out.write(f"case {c.name}\n")
            if model is not None:
                out.write(f"model {model.encode().hex()}\n")
            if c.history:
                out.write(f"history {c.history}\n")
            out.write(f"request {c.mode_index} {c.kind} {c.version} {1 if c.version == 11 else 0}\n")
            run_start, run = None, []
            for address in sorted(c.ram) + [None]:
                if address is not None and run and address == run_start + len(run):
                    run.append(c.ram[address])
                    continue
                if run:
                    out.write(f"ram {run_start:04X} {hexs(bytes(run))}\n")
                if address is not None:
                    run_start, run = address, [c.ram[address]]
            for (name, index), value in sorted(c.stats.items()):
                out.write(f"stat {name} {index} {hexs(value)}\n")
            if isinstance(result, int):
                out.write(f"answer {result}\n")
            else:
                parity = 0
                for ch in "".join(result).encode():
                    parity ^= ch
                out.write(f"pages {len(result)} {parity:02X} {c.level}\n")
                for p in result:
                    assert len(p) <= 504
                    out.write(f"page {p}\n")
            out.write("end\n")


main()
