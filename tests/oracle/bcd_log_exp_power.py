#!/usr/bin/env python3
"""Writes bcd_log_exp_power.txt: arguments of the number engine's logarithms, exponentials,
powers and roots with their values computed by mpmath at 60 digits, given to 30
significant digits (or INVALID / 0 where the result leaves the number range). The
arguments are exact 23-digit decimals drawn at random across each function's domain, with
extra draws near the places where a digit-by-digit method loses digits most easily
(arguments near 1 for the logarithms, near 0 for the exponentials).

Row:  function  argument  [second argument]  expected
  log10 x, ln x, pow10 x (10^x), exp x (e^x), pow x y (x^y), root x y (the y-th root of x)

Results below 10^-99 are the zero the calculator gives there.

Run:  python3 tests/oracle/bcd_log_exp_power.py   (rewrites tests/oracle/bcd_log_exp_power.txt)
"""

import random
from pathlib import Path

import mpmath as mp

mp.mp.dps = 60
rng = random.Random(20261212)
ROWS_PER_FUNCTION = 800


def decimal(digits: int, exponent: int, negative=False) -> str:
    """A random number with `digits` significant digits (the first non-zero) at 10^exponent."""
    mantissa = str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(digits - 1))
    text = f"{mantissa[0]}.{mantissa[1:]}e{exponent}" if digits > 1 else f"{mantissa}e{exponent}"
    return ("-" if negative else "") + text


def value(text: str):
    return mp.mpf(text)


def show(x) -> str:
    """30 significant digits; 0 below the number range, INVALID from 10^100 on."""
    if x == 0 or abs(x) < mp.mpf("1e-99"):
        return "0"
    if abs(x) >= mp.mpf("1e100"):
        return "INVALID"
    return mp.nstr(x, 30, strip_zeros=False, min_fixed=1, max_fixed=0)


rows = []


def row(function, args, expected):
    rows.append(" ".join([function, *args, expected]))


# Logarithms: mantissas over the whole exponent range, and 1 + small, 1 - small.
for i in range(ROWS_PER_FUNCTION):
    if i % 4 == 3:
        small = value(decimal(rng.randint(1, 20), -rng.randint(1, 20)))
        x = mp.mpf(1) + small if i % 8 == 3 else mp.mpf(1) - small
        text = mp.nstr(x, 23, strip_zeros=True, min_fixed=1, max_fixed=0)
        if mp.mpf(text) == 1:
            text = decimal(23, 0)
    else:
        text = decimal(23, rng.randint(-99, 99))
    row("log10", [text], show(mp.log10(value(text))))
    row("ln", [text], show(mp.log(value(text))))

# 10^x over (-100, 100) and e^x over (-230.25, 230.25), with small arguments among them.
for i in range(ROWS_PER_FUNCTION):
    if i % 5 == 4:
        text = decimal(23, -rng.randint(1, 99), negative=rng.random() < 0.5)
    else:
        text = decimal(23, 1 if rng.random() < 0.8 else 0, negative=rng.random() < 0.5)
        if abs(value(text)) >= 99.99:
            text = text.replace("e1", "e0")
    row("pow10", [text], show(mp.power(10, value(text))))
for i in range(ROWS_PER_FUNCTION):
    if i % 5 == 4:
        text = decimal(23, -rng.randint(1, 99), negative=rng.random() < 0.5)
    else:
        exponent = rng.choice([0, 1, 2])
        text = decimal(23, exponent, negative=rng.random() < 0.5)
        if abs(value(text)) >= 230:
            text = decimal(23, 1, negative=text.startswith("-"))
    row("exp", [text], show(mp.exp(value(text))))


# x^y and the y-th root of x: positive bases with real exponents, negative bases with whole
# exponents (and odd whole indexes for roots); results kept inside the number range.
def power_case(root: bool):
    while True:
        kind = rng.random()
        if kind < 0.7:
            x = decimal(23, rng.randint(-30, 30))
            y = decimal(rng.choice([1, 2, 3, 23]), rng.randint(-3, 1), negative=rng.random() < 0.4)
        else:
            x = decimal(rng.choice([2, 5, 23]), rng.randint(-5, 5), negative=True)
            n = rng.randint(1, 40)
            if root:
                n = 2 * (n // 2) + 1
            y = str(-n if rng.random() < 0.3 else n)
        xv, yv = value(x), value(y)
        if yv == 0:
            continue
        exponent = 1 / yv if root else yv
        if xv < 0:
            result = mp.sign(xv) ** int(abs(int(yv)) % 2) * mp.power(abs(xv), exponent)
        else:
            result = mp.power(xv, exponent)
        # Room for the last-place error of the exponent's logarithm: stay well inside.
        if result != 0 and mp.mpf("1e-95") < abs(result) < mp.mpf("1e95"):
            return x, y, result


for _ in range(ROWS_PER_FUNCTION):
    x, y, result = power_case(False)
    row("pow", [x, y], show(result))
for _ in range(ROWS_PER_FUNCTION):
    x, y, result = power_case(True)
    row("root", [x, y], show(result))

out = Path(__file__).with_name("bcd_log_exp_power.txt")
out.write_text("# written by bcd_log_exp_power.py\n" + "\n".join(rows) + "\n")
print(f"wrote {out} ({len(rows)} rows)")
