#!/usr/bin/env python3
"""The number line's automatic window and the columns of values on its axis, exactly.

Automatic window: over every bound of the lines, lo = the least and hi = the greatest; when
they are equal (one value v), lo = 7v/10 and hi = 13v/10. d = |hi - lo| / 14. The
graduation g is the least of 10^e, 2*10^e, 5*10^e, 10^(e+1) (e the decimal exponent of d,
0 for d = 0) that is not below d. The centre c is (hi + lo) / 2g rounded to the nearest
whole number, a half away from zero, times g; the window runs from c - 8g to c + 8g.
The window is refused (error 4) unless -1E10 <= c <= 1E10 and 1E-10 <= g <= 1E10.

Columns: a value left of the window is at 0, right of it at 191; otherwise with
t = (value - min) / g, k its whole part and f its fraction, 13 + 10k for f <= 1/4, 18 + 10k
for f <= 3/4, else 23 + 10k.

Lines:
  auto <bounds,...> <graduation> <centre> <min> <max>      (or: auto <bounds> error 4)
  column <min> <graduation> <value> <column>

Run:  /usr/bin/python3 tests/oracle/number_line.py   (rewrites number_line.txt)
"""

from fractions import Fraction as F
from pathlib import Path

HERE = Path(__file__).resolve().parent


def exponent(d):
    if d == 0:
        return 0
    e = 0
    while d >= 10:
        d /= 10
        e += 1
    while d < 1:
        d *= 10
        e -= 1
    return e


def round_half_away(q):
    n = abs(q)
    whole = n.numerator // n.denominator
    if n - whole >= F(1, 2):
        whole += 1
    return whole if q >= 0 else -whole


def auto_view(bounds):
    lo, hi = min(bounds), max(bounds)
    if lo == hi:
        lo, hi = lo * F(7, 10), hi * F(13, 10)
    d = abs(hi - lo) / 14
    p = F(10) ** exponent(d)
    g = next(s for s in (p, 2 * p, 5 * p, 10 * p) if s >= d)
    c = round_half_away((hi + lo) / 2 / g) * g
    if not (-F(10) ** 10 <= c <= F(10) ** 10 and F(10) ** -10 <= g <= F(10) ** 10):
        return None
    return g, c, c - 8 * g, c + 8 * g


def column(lo, g, value):
    hi = lo + 16 * g
    if value < lo:
        return 0
    if value > hi:
        return 191
    t = (value - lo) / g
    k = t.numerator // t.denominator
    f = t - k
    return 13 + 10 * k + (0 if f <= F(1, 4) else 5 if f <= F(3, 4) else 10)


def text(x):
    """A decimal literal of an exact value with a finite decimal expansion."""
    if x == 0:
        return "0"
    sign = "-" if x < 0 else ""
    x = abs(x)
    scale = 0
    while (x * 10 ** scale).denominator != 1:
        scale += 1
        assert scale < 40, x
    digits = str((x * 10 ** scale).numerator)
    return f"{sign}{digits}e-{scale}" if scale else f"{sign}{digits}"


AUTO_CASES = [
    ["0"], ["5"], ["-5"], ["1", "3", "20"], ["0", "9"], ["-9", "0"], ["1e10"], ["-1e10"],
    ["1e-10", "2e-10"], ["-1e10", "1e10"], ["0.001", "0.0042"], ["-7", "-7.25"], ["123456", "123999"],
    ["2.5", "2.5"], ["-1.5", "3.5"], ["1e-9"], ["0", "14"], ["0", "14.0001"], ["-3", "25"],
]

COLUMN_CASES = [
    ("-8", "1", v) for v in ["-8", "-8.0000001", "8", "8.0000001", "-7.9", "-7.75", "-7.7", "-7.25", "-7.2",
                             "-7.5", "0", "0.25", "0.26", "0.75", "0.76", "7.9", "7.99"]
] + [
    ("6e9", "5e8", v) for v in ["1e10", "1.4e10", "6e9", "1.0125e10", "1.01e10", "5.9e9", "1.41e10"]
] + [
    ("-6", "2", v) for v in ["1", "3", "20", "-5.5", "-5.49", "25.9", "26"]
]


def main():
    lines = [f"# {__doc__.splitlines()[0]}"]
    for bounds in AUTO_CASES:
        view = auto_view([F(b) for b in bounds])
        head = "auto " + ",".join(bounds)
        lines.append(head + (" error 4" if view is None else " " + " ".join(text(x) for x in view)))
    for lo, g, v in COLUMN_CASES:
        lines.append(f"column {lo} {g} {v} {column(F(lo), F(g), F(v))}")
    (HERE / "number_line.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
