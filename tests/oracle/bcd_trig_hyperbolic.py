#!/usr/bin/env python3
"""Writes reference values for the circular and hyperbolic functions and their inverses,
computed with mpmath at 60 digits from random 23-digit arguments (not from the C++ code).

The circular functions are referenced on the angle that the calculator's reduction
leaves, which differs from the true argument only in radians and only in the way the
calculator is specified to reduce:

- q = |x| / Q, formed as |x| x (100 / Q) / 100 with the 23-digit constant 100 / Q
  (1.1111111111111111111111 in degrees, 63.661977236758134307554 in radians, 1 in
  grads), cut to 23 digits and snapped: when its last four of 23 digits read 0000-0009
  they are cleared, 9991-9999 round up at the digit above them.
- n = q rounded half away from zero; n Q with the 23-digit quarter turn (90,
  1.5707963267948966192313, 100), cut to 23 digits and snapped; r = |x| - n Q, which is
  0 when 19 or more of its leading 24 digits cancel.
- The reference is f(+-(n Q' + r)) in the unit, with Q' the true quarter turn (pi/2 in
  radians): the same angle in degrees and grads, and in radians the angle whose
  remainder the calculator keeps. sin and tan take the sign of x, cos does not.

The inverse and hyperbolic functions are referenced on the argument itself.

The angle of a point (x, y) is referenced on atan2(y, x).

Each line: function unit x reference (30 significant digits, or 0); for the angle of a
point: angle unit x y reference.
Run:  python3 tests/oracle/bcd_trig_hyperbolic.py   (rewrites bcd_trig_hyperbolic.txt)
"""

import random
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP, getcontext
from pathlib import Path

import mpmath

from bcd_arithmetic import snap

getcontext().prec = 200
mpmath.mp.dps = 60

HERE = Path(__file__).resolve().parent
DIGITS = 23
COUNT = 600  # random arguments per function and unit

UNITS = {
    "deg": (Decimal(90), Decimal("1.1111111111111111111111"), mpmath.mpf(90)),
    "rad": (Decimal("1.5707963267948966192313"), Decimal("63.661977236758134307554"), mpmath.pi / 2),
    "grad": (Decimal(100), Decimal(1), mpmath.mpf(100)),
}


def cut(x):
    if x == 0:
        return x
    return x.quantize(Decimal(1).scaleb(x.adjusted() - (DIGITS - 1)), rounding=ROUND_DOWN)


def quarter_turns(x, unit):
    return snap(cut(abs(x) * UNITS[unit][1] / 100))


def reduced_angle(x, unit):
    """The angle n Q' + r in the unit, as the calculator's reduction leaves it."""
    q_eng, _, q_true = UNITS[unit]
    ax = abs(x)
    q = quarter_turns(x, unit)
    n = q.to_integral_value(rounding=ROUND_HALF_UP)
    nq = snap(cut(n * q_eng))
    r = ax - nq
    larger = max(ax, nq)
    if r != 0 and abs(r) < Decimal(1).scaleb(larger.adjusted() - 18):
        r = Decimal(0)
    return n * q_true + mpmath.mpf(str(r))


def to_radians(angle, unit):
    if unit == "deg":
        return angle * mpmath.pi / 180
    if unit == "grad":
        return angle * mpmath.pi / 200
    return angle


def from_radians(angle, unit):
    if unit == "deg":
        return angle * 180 / mpmath.pi
    if unit == "grad":
        return angle * 200 / mpmath.pi
    return angle


def text(v):
    if v == 0:
        return "0"
    return mpmath.nstr(v, 30, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


def random_decimal(rng, low_exp, high_exp, sign=True):
    """A 23-digit number with a magnitude from 10^low_exp to 10^high_exp, log-uniform."""
    e = rng.randint(low_exp, high_exp)
    digits = str(rng.randint(10**22, 10**23 - 1))
    x = Decimal(digits).scaleb(e - 22)
    return -x if sign and rng.random() < 0.5 else x


def uniform_decimal(rng, low, high):
    x = Decimal(repr(rng.uniform(low, high)))
    return cut(x)


def circular(rng, unit, lines):
    q = float(UNITS[unit][0])
    for f in ("sin", "cos", "tan"):
        args = [uniform_decimal(rng, -8 * q, 8 * q) for _ in range(COUNT // 2)]
        top = {"deg": 9, "rad": 8, "grad": 9}[unit]
        args += [random_decimal(rng, -30, top) for _ in range(COUNT // 2)]
        for x in args:
            if quarter_turns(x, unit) >= Decimal(10) ** 8:
                continue  # beyond the reduction: the error value, an edge case of its own
            angle = to_radians(reduced_angle(x, unit), unit)
            value = {"sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan}[f](angle)
            if f != "cos" and x < 0:
                value = -value
            lines.append(f"{f} {unit} {x} {text(value)}")


def inverse(rng, unit, lines):
    for f in ("asin", "acos", "atan"):
        args = []
        if f == "atan":
            args += [random_decimal(rng, -40, 40) for _ in range(COUNT)]
        else:
            args += [uniform_decimal(rng, -1, 1) for _ in range(COUNT // 2)]
            args += [random_decimal(rng, -40, -1) for _ in range(COUNT // 4)]
            for _ in range(COUNT // 4):
                x = cut(1 - Decimal(rng.randint(1, 10**6)).scaleb(-rng.randint(7, 22)))
                args.append(-x if rng.random() < 0.5 else x)
        for x in args:
            value = {"asin": mpmath.asin, "acos": mpmath.acos, "atan": mpmath.atan}[f](mpmath.mpf(str(x)))
            lines.append(f"{f} {unit} {x} {text(from_radians(value, unit))}")


def hyperbolic(rng, lines):
    ranges = {
        "sinh": lambda: random_decimal(rng, -30, 2) if rng.random() < 0.5 else uniform_decimal(rng, -230, 230),
        "cosh": lambda: random_decimal(rng, -30, 2) if rng.random() < 0.5 else uniform_decimal(rng, -230, 230),
        "tanh": lambda: random_decimal(rng, -30, 1) if rng.random() < 0.5 else uniform_decimal(rng, -30, 30),
        "asinh": lambda: random_decimal(rng, -40, 40),
        "atanh": lambda: random_decimal(rng, -30, -1)
        if rng.random() < 0.5
        else cut(Decimal(rng.choice([-1, 1])) * (1 - Decimal(rng.randint(1, 10**6)).scaleb(-rng.randint(7, 22)))),
    }
    for f, draw in ranges.items():
        for _ in range(COUNT):
            x = draw()
            if f in ("sinh", "cosh") and abs(x) > 230:
                continue
            value = getattr(mpmath, f)(mpmath.mpf(str(x)))
            lines.append(f"{f} - {x} {text(value)}")
    # acosh: near 1, where about 17 digits remain, and from 2 up.
    for _ in range(COUNT // 2):
        x = cut(1 + Decimal(rng.randint(10**22, 10**23 - 1)).scaleb(-rng.randint(23, 40)))
        lines.append(f"acosh - {x} {text(mpmath.acosh(mpmath.mpf(str(x))))}")
    for _ in range(COUNT // 2):
        x = abs(random_decimal(rng, 0, 40)) + 1
        x = cut(x)
        lines.append(f"acosh - {x} {text(mpmath.acosh(mpmath.mpf(str(x))))}")


def point_angles(rng, unit, lines):
    """The angle of (x, y) from atan2, in all four quadrants and near the axes."""
    for _ in range(COUNT):
        x, y = random_decimal(rng, -20, 20), random_decimal(rng, -20, 20)
        if rng.random() < 0.2:
            x = Decimal(0)
        elif rng.random() < 0.2:
            y = Decimal(0)
        value = from_radians(mpmath.atan2(mpmath.mpf(str(y)), mpmath.mpf(str(x))), unit)
        lines.append(f"angle {unit} {x} {y} {text(value)}")


def main():
    rng = random.Random(8131)
    lines = [
        "# function unit x reference (unit '-' for the hyperbolic family)",
        "# angle unit x y reference (the angle of the point (x, y))",
    ]
    for unit in UNITS:
        circular(rng, unit, lines)
        inverse(rng, unit, lines)
    hyperbolic(rng, lines)
    for unit in UNITS:
        point_angles(rng, unit, lines)
    (HERE / "bcd_trig_hyperbolic.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
