#!/usr/bin/env python3
"""Writes expected outcomes of the integral, the derivative, the sum and Solve, run on token
lines through the calculation entry (and Solve's entry). Values come from closed forms, from
mpmath at 40 digits (quad with the integrand's kinks and peaks given as breakpoints, diff,
findroot) and from fractions; nothing is taken from the C++ code.

A token line is written as items between spaces, as in eval_expressions.py: digits and
points, a text of firmware/system/text/text_data/tokens.tsv naming one code, or {hex}.

Each line: entry statedisp angle var start tokens status form value rel abs text
- entry: "calc" (the calculation entry) or "solve" (Solve, StateDisp 0xC0, StateDispSub 4).
- statedisp: StateDisp (hex); angle: SETUP_ANGLE (4 degrees, 5 radians).
- var: Solve's variable token (hex), start: its value before (decimal), "-" for none.
- status: the entry's status (hex).
- form: "near" (|actual - value| <= rel*|value| + abs), "exact" (this very number),
  "near-or-11" (near, or status 11 with the
  error mark), "error" (the error mark of the status).
- text: the line as typed, for messages.

Run:  /usr/bin/python3 tests/oracle/calculus.py   (rewrites calculus.txt)
"""

from fractions import Fraction
from pathlib import Path

import mpmath
from mpmath import mp, mpf

mp.dps = 40
HERE = Path(__file__).resolve().parent
TOKENS_TSV = HERE.parent.parent / "firmware/system/text/text_data/tokens.tsv"
DEG, RAD = 4, 5


def read_token_texts():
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


def encode(line):
    out = []
    for item in line.split():
        if item.startswith("{") and item.endswith("}"):
            code = int(item[1:-1], 16)
            out += [code >> 8, code & 0xFF] if code > 0xFF else [code]
        elif all(c in "0123456789." for c in item):
            out += [ord(c) for c in item]
        elif item in TEXTS:
            out.append(TEXTS[item])
        else:
            raise ValueError(f"item {item!r} names no single token")
    return out


def text(value):
    if isinstance(value, Fraction):
        value = mpf(value.numerator) / value.denominator
    return mpmath.nstr(mpf(value), 30, min_fixed=0, max_fixed=0)


rows = []


def row(line, status, form="near", value=None, rel=0.0, abs_=0.0, entry="calc", statedisp=0, angle=RAD,
        var=None, start=None):
    tokens = "".join(f"{b:02X}" for b in encode(line))
    if value is None:
        shown = "-"
    elif isinstance(value, str):
        shown = value
    else:
        shown = text(value)
    rows.append(" ".join([entry, f"{statedisp:02X}", str(angle), "-" if var is None else f"{var:02X}",
                          "-" if start is None else str(start), tokens, f"{status:02X}", form, shown,
                          f"{rel:g}", f"{abs_:g}", line.replace(" ", "")]))


X = "𝑥"
E = "×⏨"  # the exponent mark
pi, e = mp.pi, mp.e

# ---- ∫ ------------------------------------------------------------------------------------
for line, value, rel, abs_ in [
    (f"∫( sin( {X} ) , 0 , π )", 2, 1e-15, 1e-20),
    (f"∫( sin( {X} ) , π , 0 )", -2, 1e-15, 1e-20),
    (f"∫( {X} {{D5}} , 0 , 1 )", Fraction(1, 3), 1e-15, 1e-20),
    (f"∫( ℯ^( {X} ) , 0 , 1 )", e - 1, 1e-15, 1e-20),
    (f"∫( 1 ÷ {X} , 1 , ℯ )", 1, 1e-15, 1e-20),
    (f"∫( 1 {E} − 20 sin( {X} ) , 0 , π )", mpf("2e-20"), 1e-15, 1e-35),
    (f"∫( 1 ÷ ( 1 + {X} {{D5}} ) , 0 , 1 {E} 4 )", mpmath.atan(10**4), 1e-15, 1e-20),
    (f"∫( ℯ^( − {X} {{D5}} ) , − 1000 , 1000 )", mpmath.sqrt(pi), 1e-15, 1e-20),
    (f"∫( √( {X} ) , 0 , 1 )", Fraction(2, 3), 1e-12, 0),
    (f"∫( {X} ^( 0.1 ) , 0 , 1 )", 1 / mpf("1.1"), 1e-12, 0),
    (f"∫( √( 1 - {X} {{D5}} ) , − 1 , 1 )", pi / 2, 1e-12, 0),
    (f"∫( ℯ^( − 1 {E} 6 ( {X} - 0.3 ) {{D5}} ) , 0 , 1 )",
     mpmath.quad(lambda t: mpmath.exp(-10**6 * (t - mpf("0.3"))**2), [0, mpf("0.29"), mpf("0.3"), mpf("0.31"), 1]),
     1e-12, 0),
    (f"∫( Abs( {X} - 1 ÷ 3 ) , 0 , 1 )", Fraction(5, 18), 1e-12, 0),
    (f"∫( Abs( {X} ) , − 1 , 2 )", mpmath.quad(abs, [-1, 0, 2]), 1e-12, 0),
    (f"∫( {X} , 2 , 2 )", 0, 0, 0),
]:
    row(line, 0, "near", value, rel, abs_)
row(f"∫( {X} , 2 , 2 )", 0, "exact", "0")
# In the solver's state a given tolerance gives way to the default.
row(f"∫( √( {X} ) , 0 , 1 , 0.1 )", 0, "near", Fraction(2, 3), 1e-12, 0, statedisp=0xC0)
row(f"d/d𝑥( sin( {X} ) , 1 , 1 {E} − 99 )", 0, "near", mpmath.cos(1), 1e-10, 0, statedisp=0xC0)
row(f"d/d𝑥( sin( {X} ) , 1 , 1 {E} − 99 )", 11, "error")
for line, status in [
    (f"∫( ln( {X} ) , 0 , 1 )", 3),
    (f"∫( 1 ÷ √( {X} ) , 0 , 1 )", 3),
    (f"∫( 1 ÷ {X} , 0 , 0 )", 3),
    (f"∫( sin( 1000 {X} ) , 0 , 1000 )", 11),
    (f"∫( {X} , 0 , 1 , 0 )", 8),
    (f"∫( {X} , 0 )", 2),
    (f"∫( {X} )", 2),
    (f"∫( Σ( {X} , 1 , 2 ) , 0 , 1 )", 2),
]:
    row(line, status, "error")
for k in range(1, 149, 7):
    for a, b in [(0, 1), (0, pi), (-2, 5), (0, 50)]:
        bound = {pi: "π"}.get(b, str(b))
        lower = f"− {-a}" if a < 0 else str(a)
        exact = (mpmath.sin(k * b) - mpmath.sin(k * a)) / k
        row(f"∫( cos( {k} {X} ) , {lower} , {bound} )", 0, "near-or-11", exact, 1e-11, 1e-13)

# ---- d/dx -----------------------------------------------------------------------------------
for line, value in [
    (f"d/d𝑥( sin( {X} ) , 1 )", mpmath.cos(1)),
    (f"d/d𝑥( ℯ^( {X} ) , 0 )", 1),
    (f"d/d𝑥( ℯ^( {X} ) , 50 )", mpmath.exp(50)),
    (f"d/d𝑥( {X} {{D6}} , 2 )", 12),
    (f"d/d𝑥( 1 ÷ {X} , 1 {E} − 3 )", -10**6),
    (f"d/d𝑥( tan( {X} ) , 1.5 )", 1 / mpmath.cos(mpf("1.5"))**2),
]:
    row(line, 0, "near", value, 1e-10, 0)
for line, angle in [
    (f"d/d𝑥( sin( {X} ) , π ÷ 2 )", RAD), (f"d/d𝑥( sin( {X} ) , 90 )", DEG), (f"d/d𝑥( {X} {{D5}} , 0 )", RAD),
    (f"d/d𝑥( cos( {X} ) , 0 )", RAD), (f"d/d𝑥( Abs( {X} ) , 0 )", RAD), (f"d/d𝑥( {X} {{D6}} - 3 {X} , 1 )", RAD),
    (f"d/d𝑥( {X} ^( 1.5 ) , 1 {E} − 50 )", RAD), (f"d/d𝑥( 1.6 {E} − 19 {X} {{D6}} , 2 )", RAD),
    (f"d/d𝑥( 1 {E} − 12 ℯ^( {X} ) , 0 )", RAD), (f"d/d𝑥( 7 , 3 )", RAD),
]:
    row(line, 0, "exact", "0", angle=angle)
for line, status in [
    (f"d/d𝑥( √( {X} ) , 0 )", 3), (f"d/d𝑥( ln( {X} ) , 0 )", 3),
    (f"d/d𝑥( {X} , 1 , 0 )", 8),
    (f"d/d𝑥( {X} , − 1 , − 1 {E} − 5 )", 8), (f"d/d𝑥( {X} )", 2),
]:
    row(line, status, "error")

# ---- Σ --------------------------------------------------------------------------------------
row(f"Σ( {X} , 1 , 100 )", 0, "exact", "5050")
row(f"Σ( {X} {{D5}} , − 3 , 3 )", 0, "exact", "28")
row(f"Σ( {X} , 5 , 5 )", 0, "exact", "5")
harmonic = sum(Fraction(1, n) for n in range(1, 11))
row(f"Σ( 1 ÷ {X} , 1 , 10 )", 0, "near", harmonic, 1e-21, 0)
row(f"Σ( 1 ÷ {X} , 1 , 1000 )", 0, "near", mpmath.harmonic(1000), 1e-18, 0)
for line, status in [
    (f"Σ( {X} , 1.5 , 3 )", 8), (f"Σ( {X} , 1 , 1 {E} 10 )", 8), (f"Σ( {X} , 3 , 2 )", 8),
    (f"Σ( 1 ÷ {X} , 0 , 3 )", 3), (f"Σ( {X} , 1 )", 2), (f"Σ( {X} )", 2),
]:
    row(line, status, "error")

# ---- Solve ----------------------------------------------------------------------------------
VAR_X, VAR_A = 0x47, 0x41


def solve(line, start, value, form="near", rel=1e-20, status=0, var=VAR_X, angle=RAD):
    row(line, status, form, value, rel, 0, entry="solve", statedisp=0xC0, angle=angle, var=var, start=start)


def root(f, x0):
    return mpmath.findroot(f, mpf(x0))


solve(f"{X} {{D5}} = 2", 1, root(lambda t: t * t - 2, 1))
solve(f"{X} {{D5}} = 2", -1, root(lambda t: t * t - 2, -1))
solve(f"{X} {{D6}} - 2 {X} - 5 = 0", 0, root(lambda t: t**3 - 2 * t - 5, 2))
solve(f"cos( {X} ) = {X}", 0, root(lambda t: mpmath.cos(t) - t, 0.7))
solve(f"ℯ^( {X} ) = 3 {X}", 0, root(lambda t: mpmath.exp(t) - 3 * t, 0.6))
solve(f"ℯ^( {X} ) = 3 {X}", 2, root(lambda t: mpmath.exp(t) - 3 * t, 1.5))
solve(f"√( {X} ) = 3", -4, 9)
solve(f"ln( {X} ) = − 1", 0, mpmath.exp(-1))
solve(f"2 {X} = 5", 0, "2.5", form="exact")
solve(f"{X} {{D5}} = 0", 1, "0", form="exact")
solve(f"tan( {X} ) = 0", 1.5, "0", form="exact")
solve(f"∫( {X} {{D5}} , 0 , {{41}} ) = 9", 1, 3, rel=1e-9, var=VAR_A)
solve(f"d/d𝑥( {X} {{D5}} , {{41}} ) = 3", 1, 1.5, rel=1e-9, var=VAR_A)
for line in [f"{X} {{D5}} + 1 = 0", f"sin( {X} ) = 2"]:
    solve(line, 0, None, form="error", status=10)
solve(f"{X} {{D6}} = 1 {E} − 30", 1, (mpf(2) / 3)**40, rel=0.5, status=0x24)
solve(f"1 ÷ {X} = 0", 1, mpf(2)**40, rel=0.5, status=0x24)
for line in [f"{X} + = 1", f"Σ( {X} , 1 , 2 ) = {X}"]:
    solve(line, 0, None, form="error", status=2)

HEADER = """# Generated by tests/oracle/calculus.py; do not edit.
# entry statedisp angle var start tokens status form value rel abs text
"""
(HERE / "calculus.txt").write_text(HEADER + "\n".join(rows) + "\n", encoding="utf-8")
print(f"{len(rows)} rows")
