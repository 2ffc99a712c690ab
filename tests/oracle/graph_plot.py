#!/usr/bin/env python3
"""Writes the pictures the graph screen must show (rows 1-63 of the first page) and the
view windows that zoom and pan must leave, modelled from the graph's rules (not from the
C++ code):

- The window's arithmetic is the number engine's (bcd_arithmetic.py): user-level sums and
  differences, products and quotients truncated to 23 digits, each result cleaned (the
  snap of its last four digits). Xdot = (Xmax - Xmin) / 190, Ydot = (Ymax - Ymin) / 62.
- Column c (1-191) stands for Xmin (c = 1), Xmax (c = 191), else Xmin + (c - 1) x Xdot.
  A value's column or row is the nearest whole number (a half away from zero) of
  (v - min) / dot: column t + 1 for 0 <= t <= 190; row 63 - t, on the screen for 1..63,
  else clamped to -818..882.
- y = f(x) exactly (fractions), or sin x from mpmath at 40 digits (radians); the engine's
  y is that value cut to 23 digits. When the
  two differ and the quotient that gives the row lies within 1e-12 of a rounding boundary
  the generator stops: the picture would depend on the engine's last digits.
- A full plot evaluates the odd columns (all columns when no odd one has a value; then the
  curve steps through every column), joins
  a point on the screen to the previous point when that had a value, and joins an
  off-screen point only to a previous on-screen one. Lines step as the firmware's line
  routine (the longer axis one pixel a step, the error term deciding the other), styled
  points advancing the style counter; thin draws the dot.
- Axes in grey 3 through x = 0 and y = 0 when on the screen; tick marks beside them at the
  multiples of the scales (along the edge beyond which an axis lies).
- Labels (under the axes): 7 x 10 boxes cleared, then the small font's x, y and o from the
  committed glyph art (firmware/system/text/text_data/glyphs_small9.txt): x above the x
  axis's right end (row 52 when the axis lies below the screen), y right of the y axis's
  top, o left under the origin when its box fits.
- Line styles: thick a 2 x 2 block up and left of each point, broken that block on every
  fourth point, dotted every second dot; the count runs over the points inside the area.
- Grid (grey 1, under the axes): dots at the crossings of the marked columns and rows, or
  thin lines along them; none when more than 8 rows or 24 columns are marked.

Run:  python3 tests/oracle/graph_plot.py   (rewrites graph_plot.txt beside it)
"""

from decimal import Decimal
from fractions import Fraction
from pathlib import Path

import mpmath

import bcd_arithmetic as bcd

HERE = Path(__file__).resolve().parent


def sub(a, b):
    return bcd.snap(bcd.add(a, -b, True))


def plus(a, b):
    return bcd.snap(bcd.add(a, b, True))


def mul(a, b):
    return bcd.snap(bcd.multiply(a, b)[0])


def div(a, b):
    return bcd.snap(bcd.divide(a, b)[0])


def nearest(x):
    return bcd.to_integer(x, True)


class Window:
    def __init__(self, xmin, xmax, ymin, ymax, xscale, yscale):
        self.xmin, self.xmax = Decimal(xmin), Decimal(xmax)
        self.ymin, self.ymax = Decimal(ymin), Decimal(ymax)
        self.xscale, self.yscale = Decimal(xscale), Decimal(yscale)
        self.dotx = div(sub(self.xmax, self.xmin), Decimal(190))
        self.doty = div(sub(self.ymax, self.ymin), Decimal(62))

    def column_x(self, c):
        if c == 1:
            return self.xmin
        if c == 191:
            return self.xmax
        return plus(self.xmin, mul(Decimal(c - 1), self.dotx))

    def x_to_column(self, x):
        t = nearest(div(sub(x, self.xmin), self.dotx))
        if t < 0:
            return 4, 1
        if t > 190:
            return 4, 191
        return 0, int(t) + 1

    def y_to_row(self, y):
        t = nearest(div(sub(y, self.ymin), self.doty))
        d = sub(Decimal(63), t)
        if d < -999:
            return 4, -818
        if d > 999:
            return 4, 882
        d = int(d)
        if 1 <= d <= 63:
            return 0, d
        return 4, max(-818, min(882, d))

    def moved(self, columns=0, rows=0):
        w = Window(self.xmin, self.xmax, self.ymin, self.ymax, self.xscale, self.yscale)
        dx = mul(Decimal(12), self.dotx)
        dy = mul(Decimal(12), self.doty)
        if columns > 0:
            w.xmin, w.xmax = plus(self.xmin, dx), plus(self.xmax, dx)
        if columns < 0:
            w.xmin, w.xmax = sub(self.xmin, dx), sub(self.xmax, dx)
        if rows > 0:
            w.ymin, w.ymax = plus(self.ymin, dy), plus(self.ymax, dy)
        w.dotx = div(sub(w.xmax, w.xmin), Decimal(190))
        w.doty = div(sub(w.ymax, w.ymin), Decimal(62))
        return w

    def zoomed(self, factor, zoom_in):
        w = Window(self.xmin, self.xmax, self.ymin, self.ymax, self.xscale, self.yscale)
        f = Decimal(factor)
        for lo, hi, name in ((self.xmin, self.xmax, "x"), (self.ymin, self.ymax, "y")):
            centre = div(plus(hi, lo), Decimal(2))
            half = div(sub(hi, lo), Decimal(2))
            half = div(half, f) if zoom_in else mul(half, f)
            setattr(w, name + "min", sub(centre, half))
            setattr(w, name + "max", plus(centre, half))
        w.dotx = div(sub(w.xmax, w.xmin), Decimal(190))
        w.doty = div(sub(w.ymax, w.ymin), Decimal(62))
        return w


def engine_value(exact):
    """The engine's y: the exact value cut to 23 digits, and whether that was exact."""
    as_decimal = Decimal(exact.numerator) / Decimal(exact.denominator)
    cut = bcd.in_range(as_decimal)
    return cut, Fraction(cut) == exact


def checked_row(window, exact):
    if exact is None:
        return 3, None
    if isinstance(exact, tuple):  # a transcendental value: the engine's last digits may differ
        exact = exact[0]
        y, is_exact = engine_value(exact)
        is_exact = False
    else:
        y, is_exact = engine_value(exact)
    if not is_exact:
        q = (exact - Fraction(window.ymin)) / Fraction(window.doty)
        boundary = Fraction(int((q - Fraction(1, 2)).__floor__()) * 2 + 1, 2)
        for b in (boundary, boundary + 1):
            if abs(q - b) < Fraction(1, 10**12):
                raise SystemExit("y %s lies at a rounding boundary" % exact)
    return window.y_to_row(y)


def sine(x):
    """sin x in radians from mpmath at 40 digits, as a fraction; never exact."""
    with mpmath.workdps(40):
        return Fraction(mpmath.nstr(mpmath.sin(mpmath.mpf(x.numerator) / x.denominator), 40, strip_zeros=False)), False


def square_root(x):
    """The square root where x is not negative: exact for a square, else mpmath."""
    if x < 0:
        return None
    with mpmath.workdps(40):
        root = Fraction(mpmath.nstr(mpmath.sqrt(mpmath.mpf(x.numerator) / x.denominator), 40, strip_zeros=False))
    return root if root * root == x else (root, False)


def square_root_of_negated_square(x):
    return Fraction(0) if x == 0 else None


def reciprocal(x):
    return None if x == 0 else 1 / x


FUNCTIONS = {
    "x2": lambda x: x * x,
    "-x2": lambda x: -x * x,
    "1/x": reciprocal,
    "sin": sine,
    "sqrt": square_root,
    "sqrt(-x2)": square_root_of_negated_square,
}


class Page:
    def __init__(self):
        self.grey = [[0] * 192 for _ in range(64)]
        self.count = 0

    def dot(self, x, y, level=3):
        if 0 <= x < 192 and 1 <= y < 64:
            self.grey[y][x] = level

    def line(self, x0, y0, x1, y1, point):
        """The steps after the start point."""
        dx, dy = x1 - x0, y1 - y0
        y_major = abs(dx) < abs(dy)
        major, minor = (y0, x0) if y_major else (x0, y0)
        major_step = -1 if (dy if y_major else dx) < 0 else 1
        minor_step = -1 if (dx if y_major else dy) < 0 else 1
        steps = abs(dy if y_major else dx)
        minor_length = abs(dx if y_major else dy)
        error = steps
        for _ in range(steps):
            major += major_step
            error -= 2 * minor_length
            if error < 0:
                minor += minor_step
                error += 2 * steps
            point(*((minor, major) if y_major else (major, minor)))

    def full_line(self, x0, y0, x1, y1):
        self.dot(x0, y0)
        self.line(x0, y0, x1, y1, self.dot)

    def block(self, x, y, level):
        self.dot(x, y, level)
        if y > 1:
            self.dot(x, y - 1, level)
        if x > 1:
            self.dot(x - 1, y, level)
            if y > 1:
                self.dot(x - 1, y - 1, level)

    def styled(self, x, y, style=0, level=3):
        if not (1 <= x <= 191 and 1 <= y <= 63):
            return
        count = self.count
        self.count += 1
        if style == 1:
            self.block(x, y, level)
        elif style == 2:
            if count % 4 == 0:
                self.block(x, y, level)
        elif style == 3:
            if count % 2 == 0:
                self.dot(x, y, level)
        else:
            self.dot(x, y, level)

    def styled_line(self, x1, y1, x2, y2, style=0, level=3):
        if x1 > 191 or not 1 <= x2 <= 191:
            return
        if self.count == 0 and 1 <= y1 <= 63:
            self.styled(x1, y1, style, level)
        self.line(x1, y1, x2, y2, lambda x, y: self.styled(x, y, style, level))

    def art(self):
        return ["".join("-.o#"[g] for g in self.grey[r]) for r in range(1, 64)]


def scale_marks(window, axis):
    scale = window.xscale if axis == 0 else window.yscale
    dot = window.dotx if axis == 0 else window.doty
    low = window.xmin if axis == 0 else window.ymin
    marks = set()
    if scale <= 0:
        return marks
    if dot >= scale:
        return set(range(192 if axis == 0 else 64))
    q = div(low, scale)
    v = mul(q, scale) if q == q.to_integral_value() else mul(Decimal(int(plus(q, Decimal(1)).__floor__())), scale)
    while True:
        status, at = window.x_to_column(v) if axis == 0 else window.y_to_row(v)
        if status != 0:
            return marks
        marks.add(at)
        v = plus(v, scale)


def draw_grid(page, grid, marks_x, marks_y):
    if grid == 0:
        return
    if len([r for r in marks_y if 1 <= r <= 63]) > 8 or len([c for c in marks_x if 1 <= c <= 191]) > 24:
        return
    if grid == 2:
        for r in sorted(marks_y):
            page.count = 0
            page.styled_line(1, r, 191, r, 0, 1)
        for c in sorted(marks_x):
            if 1 <= c <= 191:
                page.count = 0
                page.styled_line(c, 1, c, 63, 0, 1)
        return
    for c in marks_x:
        for r in marks_y:
            page.dot(c, r, 1)


def small_glyphs():
    """The 5 x 9 glyphs of the small font from the committed glyph art, by code."""
    glyphs, code = {}, None
    art = HERE.parent.parent / "firmware" / "system" / "text" / "text_data" / "glyphs_small9.txt"
    for line in art.read_text(encoding="utf-8").splitlines():
        if line.startswith("@"):
            code = int(line[1:].split()[0], 16)
            glyphs[code] = []
        elif code is not None and line and set(line) <= set(".#"):
            glyphs[code].append(line)
    return glyphs


GLYPHS = small_glyphs()


def draw_label(page, x, y, code):
    """A 7 x 10 box cleared, then the glyph's dots (after the cell's blank column) in grey 3."""
    for r in range(y, y + 10):
        for c in range(x, x + 7):
            page.dot(c, r, 0)
    for r, row in enumerate(GLYPHS[code]):
        for c, pixel in enumerate(row):
            if pixel == "#":
                page.dot(x + 1 + c, y + r)


def draw_labels(page, x_axis, y_axis):
    if x_axis >= 1 and y_axis <= 191:  # the x axis not above the screen, the y axis not right of it
        x_row = 52 if x_axis > 63 else x_axis - 11
        y_column = max(y_axis + 2, 3)
        if x_row >= 1:
            draw_label(page, 185, x_row, 0x10)
        if y_column + 6 <= 191:
            draw_label(page, y_column, 1, 0x11)
    if 1 <= y_axis <= 191 and 1 <= x_axis <= 63 and x_axis + 10 <= 63 and y_axis - 8 >= 3:
        draw_label(page, y_axis - 8, x_axis + 1, ord("o"))


def draw_curve(page, window, f, style):
    store = {}
    step = 2
    for c in range(1, 192, 2):
        store[c] = checked_row(window, f(Fraction(window.column_x(c))))
    if all(s[0] == 3 for s in store.values()):
        step = 1
        for c in range(2, 192, 2):
            store[c] = checked_row(window, f(Fraction(window.column_x(c))))
    previous = None
    page.count = 0
    for c in range(1, 192, step):
        status, row = store[c]
        if status == 0:
            if previous is not None and previous[0] in (0, 4):
                page.styled_line(previous[1], previous[2], c, row, style)
            else:
                page.count = 0
                page.styled(c, row, style)
        elif status == 4 and previous is not None and previous[0] == 0:
            page.styled_line(previous[1], previous[2], c, row, style)
        previous = (status, c, row)


def picture(window, function, style=0, grid=0, second=None, labels=False):
    page = Page()
    marks_x, marks_y = scale_marks(window, 0), scale_marks(window, 1)
    status, column = window.x_to_column(Decimal(0))
    y_axis = column if status == 0 else (192 if column == 191 else 0)
    x_axis = window.y_to_row(Decimal(0))[1]
    draw_grid(page, grid, marks_x, marks_y)
    if labels:
        draw_labels(page, x_axis, y_axis)
    if 1 <= y_axis <= 191:
        page.full_line(y_axis, 1, y_axis, 63)
    if 1 <= x_axis <= 63:
        page.full_line(1, x_axis, 191, x_axis)
    # Ticks beside the axes, or along the edge the axis lies beyond.
    if 1 <= x_axis <= 61:
        r = x_axis + 1
    elif x_axis in (62, 63):
        r = {63: 61, 62: 62}[x_axis]
    else:
        r = 1 if window.ymax < 0 else (62 if window.ymin > 0 else None)
    if r is not None:
        if window.dotx >= window.xscale:
            page.full_line(1, r, 191, r)
            page.full_line(1, r + 1, 191, r + 1)
        else:
            for c in range(1, 192):
                if c in marks_x:
                    page.dot(c, r)
                    page.dot(c, r + 1)
    if 3 <= y_axis <= 191:
        k = y_axis - 1
    elif y_axis in (1, 2):
        k = {1: 3, 2: 2}[y_axis]
    else:
        k = 2 if window.xmin > 0 else (191 if window.xmax < 0 else None)
    if k is not None:
        if window.doty >= window.yscale:
            page.full_line(k, 1, k, 63)
            page.full_line(k - 1, 1, k - 1, 63)
        else:
            for row in range(1, 64):
                if row in marks_y:
                    page.dot(k, row)
                    page.dot(k - 1, row)
    for name, line_style in ([(function, style)] + ([second] if second else [])):
        draw_curve(page, window, FUNCTIONS[name], line_style)
    return page.art()


INITIAL = Window("-9.5", "9.5", "-3.1", "3.1", "1", "1")
STANDARD = Window("-10", "10", "-10", "10", "1", "1")

ABOVE_AXIS = Window("-9.5", "9.5", "1", "5", "1", "1")
PI = Decimal("3.1415926535897932384626")
TRIGONOMETRIC = Window(-mul(PI, Decimal(3)), mul(PI, Decimal(3)), "-1.6", "1.6", div(PI, Decimal(2)), "0.5")

# name, window, function, line style, grid
PICTURES = [
    ("x2_initial", INITIAL, "x2", 0, 0),
    ("-x2_initial", INITIAL, "-x2", 0, 0),
    ("x2_standard", STANDARD, "x2", 0, 0),
    ("x2_initial_right", INITIAL.moved(columns=1), "x2", 0, 0),
    ("1/x_initial", INITIAL, "1/x", 0, 0),
    ("x2_initial_thick", INITIAL, "x2", 1, 0),
    ("x2_initial_broken", INITIAL, "x2", 2, 0),
    ("x2_initial_dotted", INITIAL, "x2", 3, 0),
    ("x2_initial_grid_dots", INITIAL, "x2", 0, 1),
    ("x2_initial_grid_lines", INITIAL, "x2", 0, 2),
    ("x2_standard_grid_too_dense", STANDARD, "x2", 0, 2),
    ("x2_x_axis_below", ABOVE_AXIS, "x2", 0, 0),
    ("sin_initial", INITIAL, "sin", 0, 0),
    ("sin_trigonometric", TRIGONOMETRIC, "sin", 0, 0),
    ("sqrt_initial", INITIAL, "sqrt", 0, 0),
    ("sqrt(-x2)_initial", INITIAL, "sqrt(-x2)", 0, 0),
    # g(x) is drawn after f(x), in its own style: thick, as a fresh record has it.
    ("x2_and_-x2_thick_initial", INITIAL, "x2", 0, 0, ("-x2", 1)),
    ("x2_initial_labels", INITIAL, "x2", 0, 0, None, True),
    ("x2_x_axis_below_labels", ABOVE_AXIS, "x2", 0, 0, None, True),
]

WINDOWS = [
    ("initial", INITIAL),
    ("initial_right", INITIAL.moved(columns=1)),
    ("initial_left", INITIAL.moved(columns=-1)),
    ("initial_up", INITIAL.moved(rows=1)),
    ("initial_zoom_in_2", INITIAL.zoomed(2, True)),
    ("initial_zoom_out_10", INITIAL.zoomed(10, False)),
    ("standard", STANDARD),
]


def main():
    lines = ["# Generated by graph_plot.py; do not edit.",
             "# window <name> xmin xmax xdot ymin ymax ydot",
             "# picture <name>, then 63 rows of 192 pixels (rows 1-63): - . o # for grey 0-3"]
    for name, w in WINDOWS:
        lines.append("window %s %s %s %s %s %s %s" % (name, bcd.text(w.xmin), bcd.text(w.xmax), bcd.text(w.dotx),
                                                      bcd.text(w.ymin), bcd.text(w.ymax), bcd.text(w.doty)))
    for name, w, function, style, grid, *more in PICTURES:
        lines.append("picture %s" % name)
        lines.extend(picture(w, function, style, grid, *more))
    (HERE / "graph_plot.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
