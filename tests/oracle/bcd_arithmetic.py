#!/usr/bin/env python3
"""Writes the expected results of the number engine's addition, subtraction, comparison,
negation, scaling, rounding and byte conversions, modelled with Python's decimal module
from the calculator's arithmetic rules (not from the C++ code):

- Numbers have 23 significant digits and exponents -99..99; results of 10^100 or more
  are the error value, results below 10^-99 the positive zero.
- A sum adds the smaller operand truncated to the larger operand's last digit position,
  then truncates to 23 digits. A difference (operands of opposite sign) truncates the
  smaller operand one position below the larger operand's last digit (a guard digit),
  subtracts, and truncates to 23 digits. The larger operand is the one of larger
  magnitude, the first on a tie; the result takes its sign.
- User-level sums and differences (the + and - keys) turn a difference whose magnitude
  is below 10^(e-18), e the exponent of the larger operand, into zero: 19 or more of the
  24 guard-aligned digits cancelled.
- Comparison: opposite signs decide at once (zero counts as positive); otherwise the sign
  of the difference computed as above, exact or user-level; a zero difference is equal.
- Negation flips the sign of a nonzero number.
- Scaling by 10^n uses n's magnitude modulo 256; past 10^99 it is the error value, below
  10^-99 zero.
- Rounding at a digit with d = 0..23: keep 22 - d digits, rounding up when the first
  removed digit is at least 1 (up) or 5 (half), only that digit deciding; truncation keeps
  21 - d digits. A rounding past 9.99...E99 is the error value.
- Whole-number rounding: nearest, half away from zero; truncation toward zero.
- To a byte: the whole part of a positive number from 1 to 999 modulo 256, else 0.
- Product, quotient, square, reciprocal and square root: the exact result truncated toward
  zero to 23 digits, then the range rule; a zero divisor and a negative radicand give the
  error value. The two digits after the 23-digit product are its 24th and 25th significant
  digits; after a quotient they are its 24th digit and, when the dividend's mantissa is at
  least the divisor's (a first quotient digit above zero), its 25th, else 0. The wide
  product and quotient take the first operand with two more digits d below its 23rd:
  |x| + d x 10^(e - 24), e its exponent (the square root is checked against mpmath too).
- The display's rounding: 10 significant digits, half up on the first dropped digit; a
  rounding that would reach 10^100 cuts the digits instead.

Run:  python3 tests/oracle/bcd_arithmetic.py   (rewrites the four tables beside it)
"""

import random
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP, getcontext
from pathlib import Path

import mpmath

getcontext().prec = 400
getcontext().Emin = -999999
getcontext().Emax = 999999

DIGITS = 23
INVALID = "INVALID"
HERE = Path(__file__).resolve().parent


def text(x):
    """Canonical text of a result: '0', 'INVALID' or d.ddd...e<exp>."""
    if isinstance(x, str):
        return x
    if x == 0:
        return "0"
    sign, digits, _ = x.normalize().as_tuple()
    digits = "".join(map(str, digits))
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return ("-" if sign else "") + mantissa + "e" + str(x.adjusted())


def unit(exponent):
    return Decimal(1).scaleb(exponent)


def truncate_to(x, exponent):
    """|x| cut toward zero to a multiple of 10^exponent, sign kept."""
    return x.quantize(unit(exponent), rounding=ROUND_DOWN)


def in_range(x):
    if x == 0:
        return Decimal(0)
    x = truncate_to(x, x.adjusted() - (DIGITS - 1))
    if abs(x) >= unit(100):
        return INVALID
    if abs(x) < unit(-99):
        return Decimal(0)
    return x


def snap(x):
    """Of a 23-digit value's digits, a last four of 0000-0009 are cleared and 9991-9999
    round up at the digit above them; the error value passes."""
    if isinstance(x, str) or x == 0:
        return x
    e = x.adjusted()
    m = int(abs(x).scaleb(DIGITS - 1 - e))
    last = m % 10000
    if last <= 9:
        m -= last
    elif last >= 9991:
        m += 10000 - last
    value = Decimal(m).scaleb(e - (DIGITS - 1))
    return -value if x < 0 else value


def add(a, b, user_level):
    larger, smaller = (b, a) if abs(b) > abs(a) else (a, b)
    if larger == 0:
        return Decimal(0)
    e = larger.adjusted()
    negative = larger < 0
    if (a < 0) == (b < 0) or smaller == 0:
        magnitude = abs(larger) + truncate_to(abs(smaller), e - (DIGITS - 1))
    else:
        magnitude = abs(larger) - truncate_to(abs(smaller), e - DIGITS)
        if user_level and magnitude < unit(e - 18):
            magnitude = Decimal(0)
    result = in_range(magnitude)
    if isinstance(result, str) or result == 0:
        return result
    return -result if negative else result


def compare(a, b, user_level):
    if (a < 0) != (b < 0):
        return 2 if a < 0 else 4
    d = add(a, -b, user_level)
    return 1 if d == 0 else (4 if d > 0 else 2)


def scale(x, n):
    if x == 0:
        return Decimal(0)
    k = (n if n >= 0 else -n) & 0xFF
    e = x.adjusted() + (k if n >= 0 else -k)
    if e > 99:
        return INVALID if n >= 0 else Decimal(0)
    if e < -99:
        return Decimal(0)
    return x.scaleb(k if n >= 0 else -k)


def round_at_digit(x, d, threshold):
    if x == 0:
        return Decimal(0)
    e = x.adjusted()
    removed = int(abs(x).scaleb(-(e - 22 + d)).to_integral_value(rounding=ROUND_DOWN)) % 10
    kept = truncate_to(abs(x), e - 21 + d)
    if threshold and removed >= threshold:
        kept += unit(e - 21 + d)
    result = in_range(kept)
    if isinstance(result, str) or result == 0:
        return result
    return -result if x < 0 else result


def truncate_at_digit(x, d):
    if x == 0:
        return Decimal(0)
    kept = truncate_to(x, x.adjusted() - 20 + d)
    return kept if kept != 0 else Decimal(0)


def to_integer(x, nearest):
    if x == 0 or x.adjusted() >= 22:
        return x
    r = x.quantize(Decimal(1), rounding=ROUND_HALF_UP if nearest else ROUND_DOWN)
    return r if r != 0 else Decimal(0)


def to_byte(x):
    if x < 1 or x.adjusted() >= 3:
        return 0
    return int(x.to_integral_value(rounding=ROUND_DOWN)) % 256


def mantissa(x):
    """|x| scaled to 1 <= m < 10."""
    return abs(x).scaleb(-x.adjusted())


def digits_after(x, first):
    """Significant digits `first` and `first` + 1 of |x| as one two-digit number."""
    scaled = int(abs(x).scaleb(first + 1 - x.adjusted()).to_integral_value(rounding=ROUND_DOWN))
    return scaled % 100


def widen(x, d):
    if x == 0:
        return x
    magnitude = abs(x) + d * unit(x.adjusted() - 24)
    return -magnitude if x < 0 else magnitude


def multiply(a, b, d=0):
    """The product and its two following digits (None where the range rule decided)."""
    exact = widen(a, d) * b
    result = in_range(exact)
    if isinstance(result, str) or result == 0:
        return result, None
    return result, digits_after(exact, 23)


def divide(a, b, d=0):
    if b == 0:
        return INVALID, None
    exact = widen(a, d) / b
    result = in_range(exact)
    if isinstance(result, str) or result == 0:
        return result, None
    following = digits_after(exact, 23)
    if mantissa(widen(a, d)) < mantissa(b):
        following -= following % 10
    return result, following


def square_root(x):
    if x < 0:
        return INVALID
    if x == 0:
        return Decimal(0)
    root = x.sqrt()
    with mpmath.workdps(80):
        check = mpmath.sqrt(mpmath.mpf(str(x)))
        assert abs(mpmath.mpf(str(root)) - check) <= check * mpmath.mpf(10) ** -70
    return in_range(root)


# ---------------------------------------------------------------------------------------
# Operands


def number(rng, exponent=None, digits=None):
    if digits is None:
        digits = rng.choice([1, 1, 2, 3, 5, 8, 12, 17, 20, 22, 23, 23, 23, 23])
    if exponent is None:
        exponent = rng.randint(-99, 99)
    mantissa = str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(digits - 1))
    value = Decimal(int(mantissa)).scaleb(exponent - (digits - 1))
    return -value if rng.random() < 0.5 else value


def close_to(rng, a):
    """A number sharing a's leading digits, so that a subtraction cancels most of them."""
    e = a.adjusted()
    keep = rng.randint(10, 23)
    head = truncate_to(abs(a), e - keep + 1)
    tail = Decimal(rng.randint(0, 10 ** (DIGITS - keep + 1) - 1)).scaleb(e - DIGITS + 1 - rng.randint(0, 1))
    value = truncate_to(head + tail, (head + tail).adjusted() - 22)
    if value == 0 or value.adjusted() > 99 or value.adjusted() < -99:
        return abs(a)
    return value * (-1 if rng.random() < 0.5 else 1)


def pairs(rng, count):
    out = []
    for i in range(count):
        style = i % 6
        a = number(rng)
        if style == 0:
            b = number(rng)
        elif style in (1, 2):
            e = max(-99, min(99, a.adjusted() - rng.randint(-3, 31)))
            b = number(rng, exponent=e)
        elif style == 3:
            b = close_to(rng, a)
        elif style == 4:
            # Near the ends of the range: overflow and underflow.
            end = rng.choice([99, 98, -98, -99])
            a = number(rng, exponent=end)
            b = number(rng, exponent=max(-99, min(99, end - rng.randint(0, 2))))
        else:
            b = a if rng.random() < 0.5 else -a
            if rng.random() < 0.3:
                a, b = (Decimal(0), b) if rng.random() < 0.5 else (a, Decimal(0))
        out.append((a, b))
    return out


def write_pairs(rng):
    lines = ["# a b | user add | user subtract | internal add | internal subtract"
             " | exact compare | user compare"]
    for a, b in pairs(rng, 3000):
        results = [add(a, b, True), add(a, -b, True), add(a, b, False), add(a, -b, False)]
        row = [text(a), text(b)] + [text(r) for r in results] + [str(compare(a, b, False)),
                                                                  str(compare(a, b, True))]
        lines.append(" ".join(row))
    (HERE / "bcd_add_sub_compare.txt").write_text("\n".join(lines) + "\n")


def write_single(rng):
    lines = ["# neg x -x | scale x n result | round x d up half truncate"
             " | integer x nearest toward | tobyte x byte | frombyte n x | bcdword hex byte"]
    for _ in range(600):
        x = number(rng)
        lines.append(f"neg {text(x)} {text(-x)}")
    lines.append("neg 0 0")
    for _ in range(800):
        x = number(rng)
        n = rng.choice([rng.randint(-260, 260), rng.randint(-40, 40), rng.randint(-32768, 32767)])
        lines.append(f"scale {text(x)} {n} {text(scale(x, n))}")
    for _ in range(800):
        x = number(rng, exponent=rng.choice([rng.randint(-99, 99), 99, 98, -99]))
        d = rng.randint(0, 23)
        lines.append(f"round {text(x)} {d} {text(round_at_digit(x, d, 1))} "
                     f"{text(round_at_digit(x, d, 5))} {text(truncate_at_digit(x, d))}")
    for _ in range(600):
        x = number(rng, exponent=rng.randint(-4, 24))
        lines.append(f"integer {text(x)} {text(to_integer(x, True))} {text(to_integer(x, False))}")
    for _ in range(400):
        x = number(rng, exponent=rng.randint(-2, 4))
        lines.append(f"tobyte {text(x)} {to_byte(x)}")
    for n in range(256):
        lines.append(f"frombyte {n} {text(Decimal(n))}")
    for value in list(range(1000)) + [1234, 4095, 9999]:
        lines.append(f"bcdword {int(str(value), 16):04X} {value % 256}")
    (HERE / "bcd_single_operand.txt").write_text("\n".join(lines) + "\n")


def extension_text(d):
    return "-" if d is None else f"{d:02}"


def product_pairs(rng, count):
    """Operand pairs whose exponents sum (or differ) across the whole range and past it."""
    out = []
    for i in range(count):
        style = i % 5
        a = number(rng)
        if style == 0:
            b = number(rng)
        elif style == 1:
            # Results near 10^99 and 10^-99.
            target = rng.choice([99, 100, -98, -99, -100])
            e = max(-99, min(99, target - a.adjusted() + rng.randint(-1, 1)))
            b = number(rng, exponent=e)
        elif style == 2:
            b = number(rng, exponent=rng.randint(-3, 3))
        elif style == 3:
            # Divisor close to the dividend: first quotient digit 0 or 1.
            b = close_to(rng, a)
        else:
            b = number(rng, digits=rng.choice([1, 2, 23]))
            if rng.random() < 0.1:
                a, b = rng.choice([(Decimal(0), b), (a, Decimal(0))])
        out.append((a, b))
    return out


def write_products(rng):
    lines = ["# mul a b d | product ext | wide product ext   (ext: the two digits after the"
             " result, - when unpinned)",
             "# div a b d | quotient ext | wide quotient ext",
             "# sqrt x root | recip x 1/x | square x x^2"]
    for a, b in product_pairs(rng, 2500):
        # Zero has no digit positions to extend.
        d = rng.randint(0, 99) if a != 0 else 0
        for op, fn in (("mul", multiply), ("div", divide)):
            plain, plain_ext = fn(a, b)
            wide, wide_ext = fn(a, b, d)
            lines.append(f"{op} {text(a)} {text(b)} {d:02} {text(plain)} {extension_text(plain_ext)} "
                         f"{text(wide)} {extension_text(wide_ext)}")
    for _ in range(2000):
        x = number(rng)
        if rng.random() < 0.1:
            short = number(rng, exponent=rng.randint(-49, 49), digits=rng.randint(1, 11))
            x = short * short  # a perfect square, whose root comes out exact
        lines.append(f"sqrt {text(x)} {text(square_root(x))}")
    for _ in range(1500):
        x = number(rng, exponent=rng.choice([rng.randint(-99, 99), 99, -99, 98, -98]))
        lines.append(f"recip {text(x)} {text(divide(Decimal(1), x)[0])}")
    for _ in range(1500):
        x = number(rng, exponent=rng.choice([rng.randint(-60, 60), 49, 50, -49, -50]))
        lines.append(f"square {text(x)} {text(multiply(x, x)[0])}")
    (HERE / "bcd_mul_div_sqrt.txt").write_text("\n".join(lines) + "\n")


def display_rounding(x):
    if x == 0:
        return Decimal(0)
    rounded = x.quantize(unit(x.adjusted() - 9), rounding=ROUND_HALF_UP)
    if abs(rounded) >= unit(100):
        return truncate_to(x, x.adjusted() - 9)
    return rounded


def write_display_rounding(rng):
    lines = ["# display x result: x rounded to the display's 10 digits"]
    for _ in range(1500):
        x = number(rng, exponent=rng.choice([rng.randint(-99, 99), 99, -99, 0]))
        if rng.random() < 0.2:
            # Nines that carry into a new leading digit, and past 10^99.
            nines = rng.randint(10, 23)
            x = (unit(1) - unit(1 - nines)).scaleb(rng.choice([rng.randint(-99, 98), 99])) * rng.choice([1, -1])
        lines.append(f"display {text(x)} {text(display_rounding(x))}")
    (HERE / "bcd_display_rounding.txt").write_text("\n".join(lines) + "\n")


def main():
    rng = random.Random(20240611)
    write_pairs(rng)
    write_single(rng)
    write_products(random.Random(20241212))
    write_display_rounding(random.Random(20241213))


if __name__ == "__main__":
    main()
