#!/usr/bin/env python3
"""Writes the pictures of tangent lines in the initial window (rows 1-63 of the first page,
as graph_plot.py writes them), modelled from the tangent rules, not from the C++ code:

- Flat (|m| x (Xmax - Xmin) < 1E-15): the row of y0 from column 1 to 191.
- Else b = y0 - m x0; the line meets Ymin and Ymax at xa <= xb, held to [Xmin, Xmax] (then
  clipped); columns c = integer part of (x - Xmin) / Xdot + 1.
- Unclipped ends in one column, or less than a third of a dot apart: a vertical line in the
  column of x0 (of the ends when they share one) from row 63 to row 1.
- Otherwise the ends go to odd columns (an even first end one left; the last one right,
  then one more when even, never past 191), their rows from m x(c) + b.
- The first end is a dotted-style point, then a thin line joins the ends (the style count
  starts at 0), all in grey 3.

Each picture: "picture <name> <x0> <y0> <m>", then 63 rows of 192 characters.

Run:  /usr/bin/python3 tests/oracle/graph_tangent.py   (rewrites graph_tangent.txt)
"""
from decimal import Decimal
from pathlib import Path

from graph_plot import Page, Window, div, mul, plus, sub

WINDOW = Window("-9.5", "9.5", "-3.1", "3.1", "1", "1")


def tangent(page, w, x0, y0, m):
    x0, y0, m = Decimal(x0), Decimal(y0), Decimal(m)

    def segment(c1, r1, c2, r2):
        page.count = 0
        page.styled(c1, r1, 3)
        page.styled_line(c1, r1, c2, r2, 0)

    if abs(mul(m, sub(w.xmax, w.xmin))) < Decimal("1e-15"):
        _, r = w.y_to_row(y0)
        segment(1, r, 191, r)
        return
    b = sub(y0, mul(m, x0))
    xa, xb = div(sub(w.ymin, b), m), div(sub(w.ymax, b), m)
    if xb < xa:
        xa, xb = xb, xa
    clipped = False
    if xa < w.xmin:
        xa, clipped = w.xmin, True
    if xb > w.xmax:
        xb, clipped = w.xmax, True
    if xb < xa:
        return
    ca = int(div(sub(xa, w.xmin), w.dotx)) + 1
    cb = int(div(sub(xb, w.xmin), w.dotx)) + 1
    if not clipped:
        width = sub(xb, xa)
        steep = width < w.dotx and div(w.dotx, width) >= 3
        if ca == cb or steep:
            c = w.x_to_column(x0)[1] if steep else ca
            segment(c, 63, c, 1)
            return
    if ca % 2 == 0:
        ca -= 1
    if cb < 191:
        cb += 1
    if cb % 2 == 0 and cb < 191:
        cb += 1
    ra = w.y_to_row(plus(mul(m, w.column_x(ca)), b))[1]
    rb = w.y_to_row(plus(mul(m, w.column_x(cb)), b))[1]
    segment(ca, ra, cb, rb)


CASES = [
    ("x2_at_1", "1", "1", "2"),
    ("x2_at_half", "0.5", "0.25", "1"),
    ("minus_x_minus_2", "0", "-2", "-1"),
    ("sin_at_0_3", "0.3", "0.29552020666133957511", "0.95533648912560601964"),
    ("flat", "0", "1", "0"),
    ("steep", "0", "0", "1000"),
]


def main():
    lines = ["# Written by graph_tangent.py: tangent pictures in the initial window."]
    for name, x0, y0, m in CASES:
        page = Page()
        tangent(page, WINDOW, x0, y0, m)
        lines.append(f"picture {name} {x0} {y0} {m}")
        lines.extend(page.art())
    Path(__file__).with_suffix(".txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
