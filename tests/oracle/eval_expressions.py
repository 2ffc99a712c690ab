#!/usr/bin/env python3
"""Writes expected outcomes of whole token lines run through the calculation entry: hand-
picked rows for precedence, signs, brackets, separators, literals, ends and contexts, and
thousands of random expression trees. Values come from Python's fractions (exact rows) and
from mpmath at 60 digits (the others); nothing is taken from the C++ code.

A token line is written as items between spaces: a run of digits and points, a text of
firmware/system/text/text_data/tokens.tsv that names exactly one code ("-" is the infix
minus 0xA7, "−" the negative sign 0xC0), or a code in braces ({41}, {FB01}). Any other
item is refused.

Each line: mode angle 2d simp statedisp verify tokens status offset form value second unit text
- mode: MODE_Main (hex); angle: SETUP_ANGLE; 2d: IsSetup2D; simp: IsSetupSimpMAN;
  statedisp: StateDisp (hex); verify: IsVerify.
- tokens: the token bytes in hexadecimal, "-" for an empty line.
- status: the entry's status (hex); offset: where the scan stopped, from the line's start.
- form: "exact" (the result's bytes must be this very number), "digits" (it must lie within
  10^unit of the value: one unit in the 20th digit of the largest value met on the way), or
  "error" (the result record holds the error mark).
- value: the result ("re,im" in complex calculation); second: bytes 14-27 ("-" unchecked).
- text: the line as typed, for messages.

Run:  /usr/bin/python3 tests/oracle/eval_expressions.py   (rewrites eval_expressions.txt)
"""

import math
import random
from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 60
HERE = Path(__file__).resolve().parent
TOKENS_TSV = HERE.parent.parent / "firmware/system/text/text_data/tokens.tsv"

CALC, COMPLEX, TEN_VARIABLES = 0xC1, 0xC4, 0x0E
DEG, RAD = 4, 5


def read_token_texts():
    """Text -> code for every text that names exactly one code."""
    codes = {}
    for line in TOKENS_TSV.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 2 or "\\x" in fields[1] or fields[1] == "@":
            continue
        codes.setdefault(fields[1], []).append(int(fields[0], 16))
    return {text: found[0] for text, found in codes.items() if len(found) == 1}


TEXTS = read_token_texts()
assert TEXTS["-"] == 0xA7 and TEXTS["−"] == 0xC0


def code_bytes(code):
    return [code >> 8, code & 0xFF] if code > 0xFF else [code]


def encode(line):
    """The token bytes of a line of items; raises on an item that names no single code."""
    out = []
    for item in line.split():
        if item.startswith("{") and item.endswith("}"):
            out += code_bytes(int(item[1:-1], 16))
        elif all(c in "0123456789." for c in item):
            out += [ord(c) for c in item]
        elif item in TEXTS:
            out += code_bytes(TEXTS[item])
        else:
            raise ValueError(f"item {item!r} names no single token")
    return out


rows = []


def row(line, status, offset, form, value="-", second="-", unit="-", mode=CALC, angle=DEG, two_d=0,
        simp=0, state=0, verify=0):
    tokens = encode(line)
    hexes = "".join(f"{b:02X}" for b in tokens) or "-"
    text = "".join(line.split()) or "(empty)"
    if offset == "end":
        offset = len(tokens) + 1
    rows.append(" ".join([f"{mode:02X}", str(angle), str(two_d), str(simp), f"{state:02X}", str(verify), hexes,
                          f"{status:02X}", str(offset), form, value, second, str(unit), text]))


def error(line, status, offset, **options):
    row(line, status, offset, "error", **options)


def decimal_text(value):
    """An exact terminating Fraction as plain decimal text."""
    value = Fraction(value)
    if value.denominator == 1:
        return str(value.numerator)
    sign = "-" if value < 0 else ""
    value = abs(value)
    scale = 0
    while (value * 10 ** scale).denominator != 1:
        scale += 1
    digits = str((value * 10 ** scale).numerator).rjust(scale + 1, "0")
    return f"{sign}{digits[:-scale]}.{digits[-scale:]}"


def to_mpf(value):
    if isinstance(value, (Fraction, int)):
        value = Fraction(value)
        return mpmath.mpf(value.numerator) / value.denominator
    return mpmath.mpf(value)


def digits_text(value):
    value = to_mpf(value)
    if value == 0:
        return "0"
    return mpmath.nstr(value, 25, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


def unit_of(largest):
    """The exponent of one unit in the 20th significant digit of the largest value."""
    largest = to_mpf(largest)
    return int(mpmath.floor(mpmath.log10(largest))) - 19 if largest != 0 else -118


def exact(line, value, second="-", **options):
    row(line, 0, "end", "exact", decimal_text(value), second, **options)


def fraction_row(line, value, **options):
    """A positive fraction result, written as the number keeps it: "w_n/d", or "n/d"."""
    whole, numerator = divmod(value.numerator, value.denominator)
    text = f"{numerator}/{value.denominator}"
    row(line, 0, "end", "exact", f"{whole}_{text}" if whole else text, **options)


def digits(line, value, largest, **options):
    row(line, 0, "end", "digits", digits_text(value), "-", unit_of(largest), **options)


# ---- Precedence and signs ---------------------------------------------------------------
exact("1 + 2", 3)
exact("1 + 2 × 3", 7)
exact("( 1 + 2 ) × 3", 9)
exact("2 - 3 - 4", -5)
exact("2 ( 3 ) {D5}", 18)
exact("3 - − 2", 5)
exact("5 + - 2", 3)
exact("+ 5", 5)
exact("- 5", -5)
exact("− 3 {D5}", -9)
exact("6 ÷ 2 ( 3 )", 1)
exact("2 × − 3", -6)
exact("− − 4", 4)
exact("3 ! {D5}", 36)
exact("50 %", Fraction(1, 2))
digits("2 sin( 30 )", 1, 30)
digits("sin( 30 )", Fraction(1, 2), 30)
digits("sin( 1 )", mpmath.sin(mpmath.pi / 180), 1)
digits("sin( 1 )", mpmath.sin(1), 1, angle=RAD)
digits("1 ÷ 3", mpmath.mpf(1) / 3, 1)
error("3 − 2", 2, 1)
error("5 + × 2", 2, 2)
error("( 2 ) 3", 2, 3)
error("5 +", 2, 2)
error("× 2", 2, 0)
error("2 {01} 3", 2, 1)
error("1 ÷ 0", 3, 3)
error("ln( 0 )", 3, 2)

# ---- Brackets and separators --------------------------------------------------------------
exact("2 × ( 3", 6)
exact("( ( ( 4 ) ) )", 4)
error(")", 2, 0)
error("( )", 2, 1)
error("2 )", 2, 1)
digits("log( 2 , 8 )", 3, 8)
digits("log( sin( 30 , 8 )", -3, 30)
digits("log( 100 )", 2, 100)
error("log( 2 , 8 , 3 )", 2, 4)
error("ln( 2 , 3 )", 2, 2)
error("sinh( ,", 2, 1)
error("2 , 3", 2, 1)
error("sin( ,", 2, 1)
exact(" ".join(["("] * 24) + " 1", 1)
error(" ".join(["("] * 25) + " 1", 7, 24)
error(" ".join(["1 + ("] * 10) + " 1 + 1", 7, 31)
exact(" ".join(["1 + ("] * 9) + " 1 + 1", 11)
error(" ".join(["1 + ("] * 5) + " 1 + 1", 7, 16, mode=COMPLEX)

# ---- Literals -----------------------------------------------------------------------------
exact("0000", 0)
exact(".5", Fraction(1, 2))
exact("1.0", 1)
exact("007.250", Fraction(29, 4))
exact("×⏨ 5", 10 ** 5)
exact("×⏨ − − 5", 10 ** 5)
exact("×⏨ - 2", Fraction(1, 100))
exact("×⏨ + 2", 100)
exact("2.5 ×⏨ 3", 2500)
exact("1.5 ×⏨ − 99", Fraction(15, 10 ** 100))
exact("0.1 ×⏨ − 99", 0)
exact("9 ×⏨ 99", 9 * 10 ** 99)
exact("1.5 ×⏨ − 1 + 1", Fraction(23, 20))
error("10 ×⏨ 99", 3, 5)
error("1 ×⏨ 2 3 4", 2, 4)
error("1 ×⏨ 2 −", 2, 3)
error("1 ×⏨ . 2", 2, 2)
error("1 ×⏨ × 2", 2, 2)
error("3 −", 2, 1)
error("1.2.3", 2, 3)
error("1 _ 2", 2, 1)
error("0. _", 2, 3)
error("0. _ +", 2, 3)
exact("0.0 _ 0", 0)
# A recurring decimal is its exact fraction, kept as whole part, numerator and denominator.
fraction_row("0.1 _ 6", Fraction(1, 6))
fraction_row("0. _ 3", Fraction(1, 3))
fraction_row("1. _ 142857", 1 + Fraction(1, 7))
digits("9" * 30, int("9" * 30), int("9" * 30))
digits("123456789012345678901234567890", 123456789012345678901234567890, 123456789012345678901234567890)
exact("1" + "0" * 99, 10 ** 99)
error("1" + "0" * 100, 3, 100)
exact("0" * 50 + "1" + "0" * 99, 10 ** 99)
exact("." + "0" * 98 + "1", Fraction(1, 10 ** 99))
error("." + "0" * 99 + "1", 3, 99)
for bad in range(0x26, 0x2C):
    error(f"{{{bad:02X}}}", 2, 0)
    error(f"1 {{{bad:02X}}}", 2, 1)
for bad in range(0x3A, 0x40):
    error(f"{{{bad:02X}}}", 2, 0)
    error(f"2.5 {{{bad:02X}}}", 2, 3)
    error(f"1 ×⏨ {{{bad:02X}}}", 2, 2)
row("0", 0, "end", "exact", "0,0", mode=COMPLEX)
row("5", 0, "end", "exact", "5,0", mode=COMPLEX)

# ---- Ends and contexts ----------------------------------------------------------------------
error("", 2, 0)
row("1 : 2", 0, 2, "exact", "1")
row("4 {FB01} 3", 0, 3, "exact", "4")
row("1 + 1 {FB04} 3", 0, 5, "exact", "2")
row("7 ÷Ŕ 2", 0x25, "end", "exact", "3", "1")
row("12345678901 ÷Ŕ 2", 0x25, "end", "exact", "6172839450.5", "special:70")
error("7 ÷Ŕ 0", 3, 3)
error("1 = 2", 2, 1)
EQN = 0x40
row("3 + 1 = 4", 0, "end", "exact", "4", "4", state=EQN)
row("3 + 1", 0, "end", "exact", "4", "0", state=EQN)
row("2 × 3 = 1 + 5", 0, "end", "exact", "6", "6", state=EQN)
error("1 = 2 = 3", 2, 3, state=EQN)
error("1 : 2", 2, 1, state=EQN)
error("Pol( 1 , 1 )", 2, 0, state=EQN)
error("RanInt#( 1 , 2 )", 2, 0, state=EQN)
error("7 ÷Ŕ 2", 2, 1, state=EQN)
error("= 2", 2, 0, state=EQN)
error("( 1 = 2 )", 2, 4, state=EQN)
row("3 = 3", 0, 2, "exact", "3", mode=TEN_VARIABLES)
row("1 + 2 = 3", 0, 4, "exact", "3", verify=1)
error("= 3", 2, 0, verify=1)
error("Σ(", 2, 0, state=EQN)
error("Min(", 2, 0, state=EQN)
error("Π( 1 )", 2, 0)
for code in range(0x5C, 0x60):
    error(f"5 + {{{code:02X}}} 1 )", 2, 2)
# The integral reads its missing first argument and fails at the end of the line.
error("∫(", 2, 1)

# ---- Random trees ---------------------------------------------------------------------------
# Each node knows its exact value (a Fraction) while every step on the way can be done
# exactly by 23-digit decimal arithmetic, else a 60-digit approximation with a bound of
# the calculator's error; trees whose error could reach the 20th digit are not written.
ROUNDING = mpmath.mpf("1e-21")  # what one inexact step may cost, relative, with some room
LIMIT_HIGH = mpmath.mpf("1e99")
LIMIT_LOW = mpmath.mpf("1e-99")


class Refused(Exception):
    pass


def terminates_within(value, digits=23):
    value = Fraction(value)
    if value == 0:
        return True
    d = value.denominator
    for p in (2, 5):
        while d % p == 0:
            d //= p
    if d != 1:
        return False
    n = abs(value)
    scale = 0
    while (n * 10 ** scale).denominator != 1:
        scale += 1
    significant = str((n * 10 ** scale).numerator).rstrip("0")
    return len(significant) <= digits


class Value:
    def __init__(self, exact=None, approx=None, error=mpmath.mpf(0)):
        if exact is not None and not terminates_within(exact):
            approx, exact = mpmath.mpf(exact.numerator) / exact.denominator, None
            error = error + abs(approx) * ROUNDING
        self.exact = exact
        self.approx = approx if exact is None else mpmath.mpf(exact.numerator) / exact.denominator
        self.error = error if exact is None else mpmath.mpf(0)
        magnitude = abs(self.approx)
        if magnitude >= LIMIT_HIGH or (magnitude != 0 and magnitude < LIMIT_LOW):
            raise Refused


def inexact(value, error):
    return Value(approx=value, error=error + abs(value) * ROUNDING)


# Level of each node as written: the priorities of the scanner.
LEVEL_ADD, LEVEL_MUL, LEVEL_IMPLICIT, LEVEL_NEG, LEVEL_POSTFIX, LEVEL_PRIMARY = 4, 5, 8, 10, 12, 13


class Node:
    largest = None

    def starts_with_bracket(self):
        return False


class Number(Node):
    level = LEVEL_PRIMARY

    def __init__(self, text):
        self.text = text

    def items(self):
        return [self.text]

    def value(self, seen):
        v = Value(Fraction(self.text))
        seen.append(abs(v.approx))
        return v


class Bracket(Node):
    level = LEVEL_PRIMARY

    def __init__(self, inner):
        self.inner = inner

    def items(self):
        return ["("] + self.inner.items() + [")"]

    def starts_with_bracket(self):
        return True

    def value(self, seen):
        return self.inner.value(seen)


def written(node, least):
    return Bracket(node).items() if node.level < least else node.items()


class Binary(Node):
    SYMBOL = {"+": "+", "-": "-", "*": "×", "/": "÷", "i": None}

    def __init__(self, op, left, right):
        self.op, self.left, self.right = op, left, right
        self.level = {"+": LEVEL_ADD, "-": LEVEL_ADD, "*": LEVEL_MUL, "/": LEVEL_MUL, "i": LEVEL_IMPLICIT}[op]

    def items(self):
        left = written(self.left, self.level)
        right = written(self.right, self.level + 1)
        symbol = self.SYMBOL[self.op]
        return left + ([symbol] if symbol else []) + right

    def value(self, seen):
        a, b = self.left.value(seen), self.right.value(seen)
        op = self.op
        if op == "/" and a.approx != 0 and b.approx == 0:
            raise Refused
        if op == "/" and b.approx == 0:
            raise Refused
        if a.exact is not None and b.exact is not None:
            result = {"+": a.exact + b.exact, "-": a.exact - b.exact, "*": a.exact * b.exact,
                      "i": a.exact * b.exact, "/": a.exact / b.exact if b.exact else None}[op]
            v = Value(result)
        else:
            x, y = a.approx, b.approx
            if op in "+-":
                v = inexact(x + y if op == "+" else x - y, a.error + b.error)
            elif op in "*i":
                v = inexact(x * y, abs(x) * b.error + abs(y) * a.error)
            else:
                q = x / y
                v = inexact(q, (a.error + abs(q) * b.error) / abs(y))
        seen.append(abs(v.approx))
        return v


class Negative(Node):
    level = LEVEL_NEG

    def __init__(self, inner):
        self.inner = inner

    def items(self):
        return ["−"] + written(self.inner, LEVEL_NEG)

    def value(self, seen):
        a = self.inner.value(seen)
        return Value(-a.exact) if a.exact is not None else Value(approx=-a.approx, error=a.error)


class Postfix(Node):
    level = LEVEL_POSTFIX

    def __init__(self, op, inner):
        self.op, self.inner = op, inner

    def items(self):
        return written(self.inner, LEVEL_POSTFIX) + [self.op]

    def starts_with_bracket(self):
        return self.inner.level < LEVEL_POSTFIX or self.inner.starts_with_bracket()

    def value(self, seen):
        a = self.inner.value(seen)
        if self.op == "!":
            if a.exact is None or a.exact.denominator != 1 or not 0 <= a.exact <= 12:
                raise Refused
            v = Value(Fraction(math.factorial(int(a.exact))))
        elif self.op == "{D5}":
            v = Value(a.exact ** 2) if a.exact is not None else inexact(a.approx ** 2, 2 * abs(a.approx) * a.error)
        else:  # percent
            v = Value(a.exact / 100) if a.exact is not None else inexact(a.approx / 100, a.error / 100)
        seen.append(abs(v.approx))
        return v


class Function(Node):
    level = LEVEL_PRIMARY

    def __init__(self, name, *arguments):
        self.name, self.arguments = name, arguments

    def items(self):
        out = [self.name]
        for i, argument in enumerate(self.arguments):
            if i:
                out.append(",")
            out += argument.items()
        return out + [")"]

    def starts_with_bracket(self):
        return True

    def value(self, seen):
        values = [argument.value(seen) for argument in self.arguments]
        a = values[0]
        x, e = a.approx, a.error
        name = self.name
        if name == "Abs(":
            v = Value(abs(a.exact)) if a.exact is not None else Value(approx=abs(x), error=e)
        elif name == "Ent(":
            if a.exact is None:
                raise Refused
            v = Value(Fraction(int(a.exact)))
        elif name == "√(":
            if a.exact is None or a.exact.denominator != 1 or a.exact < 0:
                raise Refused
            root = mpmath.sqrt(x)
            v = Value(Fraction(int(root))) if int(root) ** 2 == a.exact else inexact(root, 0)
        elif name == "ln(":
            if x <= 0 or (e and abs(x - 1) < mpmath.mpf("0.01")):
                raise Refused
            v = inexact(mpmath.ln(x), e / x)
        elif name == "ℯ^(":
            if x > 200:
                raise Refused
            y = mpmath.exp(x)
            v = inexact(y, y * e)
        elif name == "sinh(":
            if abs(x) > 200:
                raise Refused
            v = inexact(mpmath.sinh(x), mpmath.cosh(x) * e)
        elif name == "log(":
            b = values[1]
            if x <= 0 or b.approx <= 0 or abs(mpmath.ln(x)) < mpmath.mpf("0.01"):
                raise Refused
            la, lb = mpmath.ln(x), mpmath.ln(b.approx)
            q = lb / la
            v = inexact(q, (b.error / b.approx + abs(q) * e / x) / abs(la))
        else:
            raise AssertionError(name)
        seen.append(abs(v.approx))
        return v


def random_number(rng):
    kind = rng.random()
    if kind < 0.55:
        return Number(str(rng.randint(0, 99)))
    if kind < 0.85:
        return Number(f"{rng.randint(0, 99)}.{rng.randint(0, 99):02d}".rstrip("0").rstrip("."))
    return Number(str(rng.randint(100, 99999)))


FUNCTIONS = ["ln(", "√(", "ℯ^(", "sinh(", "Abs(", "Ent("]


def random_tree(rng, depth):
    if depth == 0 or rng.random() < 0.2:
        return random_number(rng)
    choice = rng.random()
    if choice < 0.45:
        op = rng.choice("+-*/")
        return Binary(op, random_tree(rng, depth - 1), random_tree(rng, depth - 1))
    if choice < 0.55:
        right = random_tree(rng, depth - 1)
        if not right.starts_with_bracket():
            right = Bracket(right)
        return Binary("i", random_tree(rng, depth - 1), right)
    if choice < 0.65:
        return Negative(random_tree(rng, depth - 1))
    if choice < 0.78:
        return Postfix(rng.choice(["{D5}", "!", "%"]), random_tree(rng, depth - 1))
    if choice < 0.95:
        return Function(rng.choice(FUNCTIONS), random_tree(rng, depth - 1))
    return Function("log(", random_tree(rng, depth - 1), random_tree(rng, depth - 1))


def random_rows(count, seed):
    rng = random.Random(seed)
    written_rows = 0
    while written_rows < count:
        tree = random_tree(rng, rng.randint(1, 5))
        seen = []
        try:
            v = tree.value(seen)
        except Refused:
            continue
        items = tree.items()
        while items[-1] == ")" and rng.random() < 0.4:
            items.pop()
        line = " ".join(items)
        if len(encode(line)) > 190:
            continue
        largest = max(seen + [mpmath.mpf(0)])
        if v.exact is not None and terminates_within(v.exact, 15):
            exact(line, v.exact)
        else:
            unit = unit_of(largest)
            if v.error > mpmath.mpf(10) ** unit / 5:
                continue
            row(line, 0, "end", "digits", digits_text(v.approx), "-", unit)
        written_rows += 1


random_rows(4000, 22)

header = "# mode angle 2d simp statedisp verify tokens status offset form value second unit text"
(HERE / "eval_expressions.txt").write_text(header + "\n" + "\n".join(rows) + "\n", encoding="utf-8")
print(len(rows), "rows")
