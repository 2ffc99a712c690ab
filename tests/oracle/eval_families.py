#!/usr/bin/env python3
"""Writes expected outcomes of token lines that exercise the evaluator's families of
values: sine, cosine and tangent at the angles with exact values and the tolerance around
them, "Rnd(" in every display format, the operators of complex calculation, fractions and
mixed numbers, the unit conversions, the degree-minute-second entry and the simplification
command. Values come from mpmath (60 digits), fractions, decimal, the definitions of the
units and the layouts of the exact forms; nothing is taken from the C++ code.

Each line: mode angle 2d statedisp settings tokens status offset form real imag unit text
- mode: MODE_Main (hex); angle: SETUP_ANGLE; 2d: IsSetup2D; statedisp: StateDisp (hex);
  settings: "-" (the normal display format), or items such as "disp=8,fig=2" (SETUP_DISP,
  SETUP_FIG), "simp=1" (IsSetupSimpMAN) and "A=3|4" (the variable A := 3 + 4i).
- tokens: the token bytes in hexadecimal.
- status: the entry's status (hex); offset: where the scan stopped, from the line's start.
- form: "bytes" (the result is exactly this number: "h:" and 28 hex digits for a raw
  image, else a decimal, an "a/b" fraction or a "w_a/b" mixed one), "digits" (within
  10^unit of the value), "flagged" (within 2 x 10^unit, with the sexagesimal mark 0x40 on
  byte 0) or
  "error" (the result record holds the error mark).
- imag: the imaginary part ("-" unchecked), in the same form; text: the line, for messages.

Run:  /usr/bin/python3 tests/oracle/eval_families.py   (rewrites eval_families.txt)
"""

from fractions import Fraction
from pathlib import Path

import mpmath

mpmath.mp.dps = 60
HERE = Path(__file__).resolve().parent

CALC = 0xC1
DEG, RAD, GRA = 4, 5, 6

SIN, COS, TAN = 0x77, 0x78, 0x79
PI, DIVIDE, NEGATIVE, CLOSE = 0x22, 0xA9, 0xC0, 0xD0

rows = []


def literal(text):
    """A non-negative decimal literal as tokens; a leading '-' becomes the negative sign."""
    out = []
    if text.startswith("-"):
        out.append(NEGATIVE)
        text = text[1:]
    return out + [ord(c) for c in text]


def row(tokens, status, offset, form, real="-", imag="-", unit="-", mode=CALC, angle=DEG, two_d=0,
        state=0, settings="-", text="?"):
    if offset == "end":
        offset = len(tokens) + 1
    hexes = "".join(f"{b:02X}" for b in tokens)
    rows.append(" ".join([f"{mode:02X}", str(angle), str(two_d), f"{state:02X}", settings, hexes,
                          f"{status:02X}", str(offset), form, real, imag, str(unit), text]))


def digits_text(value):
    value = mpmath.mpf(value)
    if value == 0:
        return "0"
    return mpmath.nstr(value, 25, min_fixed=1, max_fixed=0, strip_zeros=False).replace("e+", "e")


# ---- Exact values of sine, cosine and tangent ---------------------------------------------
# The packed root form a1*sqrt(b1)/c1 + a2*sqrt(b2)/c2 (one term: the second), and the
# fraction form of 1/2, written from their layouts. A negative value flips both sign bytes.

def root_form(terms):
    """terms: list of (a, b, c), one or two; a single term is the second."""
    if len(terms) == 1:
        terms = [(0, 0, 1)] + terms  # an absent term is (0, 0, 1)
    (a1, b1, c1), (a2, b2, c2) = terms
    bcd = lambda n: (n // 10) * 16 + n % 10
    sign = lambda a: 0x06 if a < 0 else 0x01
    image = [0x80 + b1 // 100, bcd(b1 % 100), bcd(abs(a1)), bcd(c1), b2 // 100, bcd(b2 % 100),
             bcd(abs(a2)), bcd(c2), 0, 0, 0, 0, sign(a2), sign(a1) if a1 else 0]
    return image


def negated(image):
    image = list(image)
    image[12] = 0x07 - image[12]
    if image[13]:
        image[13] = 0x07 - image[13]
    return image


def hex_image(image):
    return "h:" + "".join(f"{b:02X}" for b in image)


S6, S2, S3 = mpmath.sqrt(6), mpmath.sqrt(2), mpmath.sqrt(3)
# |value| -> (decimal as the calculator keeps it, exact image or fraction)
SINE_FORMS = [
    ((S6 - S2) / 4, "0.2588190451025207623489", root_form([(-1, 2, 4), (1, 6, 4)])),
    (mpmath.mpf(1) / 2, "0.5", "1/2"),
    (S2 / 2, "0.70710678118654752440084", root_form([(1, 2, 2)])),
    (S3 / 2, "0.86602540378443864676372", root_form([(1, 3, 2)])),
    ((S6 + S2) / 4, "0.96592582628906828674974", root_form([(1, 2, 4), (1, 6, 4)])),
]
TANGENT_FORMS = [
    (2 - S3, "0.26794919243112270647255", root_form([(2, 1, 1), (-1, 3, 1)])),
    (S3 / 3, "0.57735026918962576450915", root_form([(1, 3, 3)])),
    (S3, "1.7320508075688772935274", root_form([(1, 3, 1)])),
    (2 + S3, "3.7320508075688772935274", root_form([(2, 1, 1), (1, 3, 1)])),
]
for value, decimal, _ in SINE_FORMS + TANGENT_FORMS:
    assert abs(mpmath.mpf(decimal) - value) < mpmath.mpf("1e-22")


def table_form(forms, value):
    for exact_value, decimal, exact_form in forms:
        if abs(abs(value) - exact_value) < mpmath.mpf("1e-30"):
            return decimal, exact_form
    return None


def signed_decimal(decimal, negative):
    return "-" + decimal if negative else decimal


def signed_exact(exact_form, negative):
    if isinstance(exact_form, str):
        return ("-" if negative else "") + exact_form
    return hex_image(negated(exact_form) if negative else exact_form)


def trig_rows(function, argument_tokens, degrees, text, angle):
    """One angle in exact degrees (a Fraction) typed as argument_tokens in `angle`."""
    name = {SIN: "sin", COS: "cos", TAN: "tan"}[function]
    tokens = [function] + argument_tokens + [CLOSE]
    radians = mpmath.pi * mpmath.mpf(degrees.numerator) / degrees.denominator / 180
    if function == TAN and degrees % 180 == 90:
        if angle != RAD:  # the pole itself: the engine refuses it
            row(tokens, 3, len(tokens) - 1, "error", angle=angle, text=f"{name}({text})")
        return
    value = {SIN: mpmath.sin, COS: mpmath.cos, TAN: mpmath.tan}[function](radians)
    found = table_form(TANGENT_FORMS if function == TAN else SINE_FORMS, value)
    for two_d in (1, 0):
        label = f"{name}({text})2d{two_d}"
        if found is None:
            row(tokens, 0, "end", "digits", digits_text(value), unit=-21, angle=angle, two_d=two_d, text=label)
        else:
            decimal, exact_form = found
            shown = signed_exact(exact_form, value < 0) if two_d else signed_decimal(decimal, value < 0)
            row(tokens, 0, "end", "bytes", shown, angle=angle, two_d=two_d, text=label)


for function in (SIN, COS, TAN):
    for k in range(-24, 25):
        trig_rows(function, literal(str(15 * k)), Fraction(15 * k), f"{15 * k}", DEG)
        # k pi / 12 radians
        k_tokens = literal(str(k)) if k not in (1, -1) else ([NEGATIVE] if k < 0 else [])
        trig_rows(function, k_tokens + [PI, DIVIDE] + literal("12"), Fraction(15 * k), f"{k}pi/12", RAD)
        # 50k/3 grads
        trig_rows(function, literal(str(50 * k)) + [DIVIDE] + literal("3"), Fraction(15 * k), f"{50 * k}/3g", GRA)
    for k in range(-8, 9):
        trig_rows(function, literal(str(50 * k)), Fraction(45 * k), f"{50 * k}g", GRA)

# Results a little off a table value: inside the tolerance the exact value replaces the
# result, outside it the result stands. Arguments in radians to 24 digits.
mpmath.mp.dps = 60


def argument_text(x):
    return mpmath.nstr(x, 24, strip_zeros=False, min_fixed=-30, max_fixed=30)


for function, inverse, forms, wide in ((SIN, mpmath.asin, SINE_FORMS, ()), (TAN, mpmath.atan, TANGENT_FORMS, (2, 3))):
    name = {SIN: "sin", TAN: "tan"}[function]
    for index, (value, decimal, exact_form) in enumerate(forms):
        scale = mpmath.mpf("1e-19") if index in wide else mpmath.mpf("1e-20")
        for offset, inside in ((4, True), (-4, True), (6, False), (-6, False)):
            target = value + offset * scale
            x = mpmath.mpf(argument_text(inverse(target)))
            tokens = [function] + literal(argument_text(x)) + [CLOSE]
            label = f"{name}(x)={decimal}{offset:+d}e{int(mpmath.log10(scale))}"
            if inside:
                row(tokens, 0, "end", "bytes", decimal, angle=RAD, text=label)
            else:
                computed = {SIN: mpmath.sin, TAN: mpmath.tan}[function](x)
                row(tokens, 0, "end", "digits", digits_text(computed), unit=-21, angle=RAD, text=label)

# An argument beyond the engine's range keeps its error.
row([SIN] + [ord(c) for c in "1"] + [0x2D] + [ord(c) for c in "99"] + [CLOSE], 3, 5, "error", text="sin(1E99)")


# ---- Rnd( in the display formats -------------------------------------------------------
# Python's decimal, rounding half away from zero (ROUND_HALF_UP), on the value the engine
# holds: 23 significant digits.
import decimal
from decimal import Decimal

RND = 0x69
decimal.getcontext().prec = 60


def engine_value(numerator, denominator=1):
    with decimal.localcontext() as context:
        context.prec = 23
        context.rounding = decimal.ROUND_DOWN
        return Decimal(numerator) / Decimal(denominator)


def rounded_text(value):
    text = format(value.normalize(), "f")
    return "0" if Decimal(text) == 0 else text


def rnd_expected(value, disp, fig):
    if disp == 8:
        if value == value.to_integral_value(rounding=decimal.ROUND_DOWN):
            return value
        return value.quantize(Decimal(1).scaleb(-fig), rounding=decimal.ROUND_HALF_UP)
    digits = fig if disp == 9 and fig != 0 else 10
    if value == 0:
        return value
    exponent = value.adjusted() - digits + 1
    return value.quantize(Decimal(1).scaleb(exponent), rounding=decimal.ROUND_HALF_UP)


RND_OPERANDS = [
    ("1.235", literal("1.235"), engine_value("1.235")),
    ("-1.235", literal("-1.235"), engine_value("-1.235")),
    ("7", literal("7"), Decimal(7)),
    ("2.5", literal("2.5"), Decimal("2.5")),
    ("123456", literal("123456"), Decimal(123456)),
    ("1/3", literal("1") + [DIVIDE] + literal("3"), engine_value(1, 3)),
    ("-2/3", literal("-2") + [DIVIDE] + literal("3"), engine_value(-2, 3)),
    ("0.000123456789012", literal("0.000123456789012"), Decimal("0.000123456789012")),
    ("9.99999999995", literal("9.99999999995"), Decimal("9.99999999995")),
    ("12345678901234.5", literal("12345678901234.5"), Decimal("12345678901234.5")),
    ("-0.5", literal("-0.5"), Decimal("-0.5")),
    ("0.0000000000049", literal("0.0000000000049"), Decimal("0.0000000000049")),
]
random_source = __import__("random").Random(219)
for _ in range(8):
    text = f"{random_source.randint(-99999, 99999) / 10 ** random_source.randint(0, 9):.9f}".rstrip("0")
    RND_OPERANDS.append((text, literal(text), Decimal(text)))

for disp, figs in ((8, range(10)), (9, range(10)), (0, [0])):
    for fig in figs:
        for label, tokens, value in RND_OPERANDS:
            expected = rnd_expected(value, disp, fig)
            row([RND] + tokens + [CLOSE], 0, "end", "bytes", rounded_text(expected), settings=f"disp={disp},fig={fig}",
                text=f"Rnd({label})disp{disp}fig{fig}")


# ---- Complex calculation ------------------------------------------------------------------
# Real operands take the exact real path (fractions); a product with i exchanges the parts
# exactly. Variables are set by the settings column ("A=3|4": A := 3 + 4i).
COMPLEX = 0xC4
IMAG, PLUS, MINUS, TIMES, RECIPROCAL, ANGLE = 0x20, 0xA6, 0xA7, 0xA8, 0xD4, 0xAC
VARIABLE_A = 0x41


def fraction_text(value):
    value = Fraction(value)
    if value.denominator == 1:
        return str(value.numerator)
    return f"{value.numerator}/{value.denominator}"


def decimal_fraction_text(value):
    """A Fraction with a terminating decimal expansion as plain text."""
    value = Fraction(value)
    sign = "-" if value < 0 else ""
    value = abs(value)
    scale = 0
    while (value * 10 ** scale).denominator != 1:
        scale += 1
    digits = str((value * 10 ** scale).numerator).rjust(scale + 1, "0")
    return sign + (digits if scale == 0 else f"{digits[:-scale]}.{digits[-scale:]}")


def complex_row(tokens, real, imag, settings="-", text="?"):
    row(tokens, 0, "end", "bytes", real, imag, mode=COMPLEX, settings=settings, text=text)


for re_a, im_a in ((3, 4), (-2, 5), (0, 1), (Fraction(1, 2), -3), (7, 0)):
    setting = f"A={decimal_fraction_text(re_a)}|{decimal_fraction_text(im_a)}"
    a = complex(re_a, im_a)
    times_i = (-Fraction(im_a), Fraction(re_a))
    complex_row([VARIABLE_A, TIMES, IMAG], decimal_fraction_text(times_i[0]), decimal_fraction_text(times_i[1]), setting,
                f"A*i,{setting}")
    complex_row([VARIABLE_A, TIMES, IMAG, TIMES, IMAG], decimal_fraction_text(-Fraction(re_a)),
                decimal_fraction_text(-Fraction(im_a)), setting, f"A*i*i,{setting}")
    complex_row([NEGATIVE, VARIABLE_A], decimal_fraction_text(-Fraction(re_a)), decimal_fraction_text(-Fraction(im_a)),
                setting, f"-A,{setting}")
complex_row(literal("5") + [IMAG], "0", "5", text="5i")
complex_row([IMAG, TIMES, IMAG], "-1", "0", text="i*i")

# The real path on random short decimals.
for _ in range(40):
    x = Fraction(random_source.randint(-9999, 9999), 10 ** random_source.randint(0, 3))
    y = Fraction(random_source.randint(-9999, 9999), 10 ** random_source.randint(0, 3))
    xt, yt = decimal_fraction_text(x), decimal_fraction_text(y)
    complex_row(literal(xt) + [PLUS] + literal(yt), decimal_fraction_text(x + y), "0", text=f"{xt}+{yt}")
    complex_row(literal(xt) + [MINUS] + literal(yt), decimal_fraction_text(x - y), "0", text=f"{xt}-{yt}")
    complex_row(literal(xt) + [TIMES] + literal(yt), decimal_fraction_text(x * y), "0", text=f"{xt}*{yt}")
    if y != 0:
        q = x / y
        row(literal(xt) + [DIVIDE] + literal(yt), 0, "end", "digits", digits_text(mpmath.mpf(q.numerator) / q.denominator),
            "0", unit=-21 if abs(q) < 10 else int(mpmath.floor(mpmath.log10(abs(q)))) - 20, mode=COMPLEX, text=f"{xt}/{yt}")

# Two values with imaginary parts: the parts stay exact fractions (A = 3 + 4i).
A_VALUE = complex(3, 4)
for tokens, value, text in (([VARIABLE_A, PLUS, IMAG], (3, 5), "A+i"), ([VARIABLE_A, MINUS, IMAG], (3, 3), "A-i"),
                            ([VARIABLE_A, TIMES, VARIABLE_A], (-7, 24), "A*A"),
                            ([VARIABLE_A, DIVIDE, IMAG], (4, -3), "A/i"),
                            ([VARIABLE_A, RECIPROCAL], (Fraction(3, 25), Fraction(-4, 25)), "A^-1")):
    exact = complex(*value)
    check = {"A+i": A_VALUE + 1j, "A-i": A_VALUE - 1j, "A*A": A_VALUE * A_VALUE, "A/i": A_VALUE / 1j,
             "A^-1": 1 / A_VALUE}[text]
    assert abs(check - exact) < 1e-12
    complex_row(tokens, fraction_text(value[0]), fraction_text(value[1]), "A=3|4", f"{text},A=3|4")
# Magnitude and angle (degrees): the handlers' exact sine and cosine at multiples of 15.
complex_row(literal("2") + [ANGLE] + literal("90"), "0", "2", text="2<90")
row(literal("2") + [ANGLE] + literal("30"), 0, "end", "digits", digits_text(2 * mpmath.cos(mpmath.pi / 6)),
    digits_text(1),
    unit=-22, mode=COMPLEX, text="2<30")
row(literal("2") + [ANGLE, NEGATIVE] + literal("1"), 0, "end", "digits", digits_text(2 * mpmath.cos(mpmath.pi / 180)),
    digits_text(-2 * mpmath.sin(mpmath.pi / 180)), unit=-22, mode=COMPLEX, text="2<-1")
negative_magnitude = [NEGATIVE] + literal("2") + [ANGLE] + literal("30")
row(negative_magnitude, 3, len(negative_magnitude), "error", mode=COMPLEX, text="-2<30")

# Rnd( on both parts of a complex value.
for disp, fig in ((8, 0), (8, 2), (8, 9), (9, 3), (9, 0), (0, 0)):
    for (rn, rd), (im, idn) in (((1, 3), (2, 3)), ((-5, 7), (1, 8)), ((7, 1), (-1, 3))):
        real = rnd_expected(engine_value(rn, rd), disp, fig)
        imag = rnd_expected(engine_value(im, idn), disp, fig)
        setting = f"disp={disp},fig={fig},A={fraction_text(Fraction(rn, rd))}|{fraction_text(Fraction(im, idn))}"
        row([RND, VARIABLE_A, CLOSE], 0, "end", "bytes", rounded_text(real), rounded_text(imag), mode=COMPLEX,
            settings=setting, text=f"Rnd(A),{setting}")

# ---- Fractions and mixed numbers ---------------------------------------------------------
# n/d is the exact quotient; a mixed number w, n/d takes the sign of its parts together:
# sign(w) x sign(n/d) x (|w| + |n/d|), plain w + n/d when either part is zero.
FRACTION, OPEN = 0xC8, 0x60


def operand(value):
    """A whole number as tokens; a negative one in brackets."""
    if value < 0:
        return [OPEN, NEGATIVE] + [ord(c) for c in str(-value)] + [CLOSE]
    return [ord(c) for c in str(value)]


def exact_text(value):
    """The fraction form keeps an improper fraction as whole part and proper fraction."""
    value = Fraction(value)
    if value.denominator == 1:
        return str(value.numerator)
    sign = "-" if value < 0 else ""
    whole, rest = divmod(abs(value.numerator), value.denominator)
    return f"{sign}{whole}_{rest}/{value.denominator}" if whole else f"{sign}{rest}/{value.denominator}"


def mixed(w, f):
    if w == 0 or f == 0:
        return w + f
    sign = (1 if w > 0 else -1) * (1 if f > 0 else -1)
    return sign * (abs(w) + abs(f))


for n, d in ((6, 4), (1, 2), (7, 3), (4, 2), (0, 5), (22, 7), (1, 999), (355, 113)):
    for sn in (1, -1):
        for sd in (1, -1):
            tokens = operand(sn * n) + [FRACTION] + operand(sd * d)
            row(tokens, 0, "end", "bytes", exact_text(Fraction(sn * n, sd * d)), text=f"{sn * n}|{sd * d}")
            row(tokens, 0, "end", "bytes", exact_text(Fraction(sn * n, sd * d)), "0", mode=COMPLEX,
                text=f"{sn * n}|{sd * d},complex")
for w, n, d in ((2, 1, 3), (1, 1, 2), (3, 5, 7), (12, 3, 4), (0, 2, 3), (5, 0, 3)):
    for sw in (1, -1):
        for sn in (1, -1):
            for sd in (1, -1):
                tokens = operand(sw * w) + [FRACTION] + operand(sn * n) + [FRACTION] + operand(sd * d)
                value = mixed(sw * w, Fraction(sn * n, sd * d))
                row(tokens, 0, "end", "bytes", exact_text(value), text=f"{sw * w}|{sn * n}|{sd * d}")
row(literal("1.5") + [FRACTION] + literal("3"), 0, "end", "bytes", "0.5", text="1.5|3")
# Whole numbers beyond what the fraction form holds: the quotient as a decimal.
row(literal("12345678901234567890") + [FRACTION] + literal("7"), 0, "end", "digits",
    digits_text(mpmath.mpf(12345678901234567890) / 7), unit=-3, text="12345678901234567890|7")
row(literal("5") + [FRACTION] + literal("0"), 3, 3, "error", text="5|0")
row(literal("2") + [FRACTION] + literal("1") + [FRACTION] + literal("0"), 3, 5, "error", text="2|1|0")
row(literal("2") + [FRACTION] + literal("1") + [FRACTION] + literal("3") + [FRACTION] + literal("4"), 2, 5, "error",
    text="2|1|3|4")
row(literal("2") + [FRACTION, VARIABLE_A, FRACTION] + literal("3"), 3, 5, "error", mode=COMPLEX, settings="A=1|1",
    text="2|A|3,A=1+i")

# ---- Unit conversions ----------------------------------------------------------------------
# The factors are read from the conversion list itself (pair k: code 2k + 1 multiplies, the
# next code divides); Celsius and Fahrenheit add or take away 32 around 1.8.
UNITS = HERE.parent.parent / "firmware/system/text/text_data/unit_conversions.tsv"
unit_pairs = [line.split("\t") for line in UNITS.read_text(encoding="utf-8").split("\n")
              if line and not line.startswith("#")]
CELSIUS_PAIR = 18


def converted(value, code):
    k = (code - 1) // 2
    factor = mpmath.mpf(unit_pairs[k][2])
    value = mpmath.mpf(value)
    if code == 2 * CELSIUS_PAIR + 2:
        value -= 32
    value = value * factor if code % 2 else value / factor
    if code == 2 * CELSIUS_PAIR + 1:
        value += 32
    return value


def unit_row(text, code):
    tokens = (literal(text) if not text.startswith("-") else [OPEN] + literal(text) + [CLOSE]) + [0xFE, code]
    value = converted(text, code)
    unit = int(mpmath.floor(mpmath.log10(abs(value)))) - 21 if value != 0 else -99
    row(tokens, 0, "end", "digits", digits_text(value), unit=unit, text=f"{text}:FE{code:02X}")


for code in range(1, 2 * len(unit_pairs) + 1):
    unit_row("1", code)
    mantissa = random_source.randint(10 ** 9, 10 ** 10 - 1)
    unit_row(decimal_fraction_text(Fraction(mantissa, 10 ** random_source.randint(0, 9))), code)
for text in ("100", "212", "-40", "37.5"):
    unit_row(text, 2 * CELSIUS_PAIR + 1)
    unit_row(text, 2 * CELSIUS_PAIR + 2)
for prefix, code in ((0xFE, 0x00), (0xFE, 2 * len(unit_pairs) + 1), (0xFE, 0xFF), (0xFA, 0x01), (0xFA, 0x4B),
                     (0xFA, 0xFF)):
    row(literal("1") + [prefix, code], 2, 1, "error", text=f"1:{prefix:02X}{code:02X}")

# ---- Degrees, minutes and seconds ------------------------------------------------------------
# d°m°s° is d + m/60 + s/3600, marked as sexagesimal (form "flagged": byte 0 = 0x4_, the value
# to one unit of the 23rd digit either way, besides the rounding) while below 10^7.
MARK, SIMPLIFY = 0xDC, 0xE9


def sexagesimal_row(parts, text):
    tokens = []
    for part in parts:
        tokens += literal(part) + [MARK]
    value = sum(Fraction(part) / 60 ** i for i, part in enumerate(parts))
    if value >= 10 ** 7:
        row(tokens, 0, "end", "bytes", decimal_fraction_text(value), text=text)
        return
    unit = int(mpmath.floor(mpmath.log10(value))) - 22 if value else -99
    row(tokens, 0, "end", "flagged", digits_text(mpmath.mpf(value.numerator) / value.denominator), unit=unit, text=text)


for d in ("0", "1", "12", "359", "999999"):
    for m in ("0", "1", "20", "30", "59"):
        for sec in ("0", "1", "20", "30", "59", "59.9"):
            sexagesimal_row([d, m, sec], f"{d}°{m}°{sec}°")
        sexagesimal_row([d, m], f"{d}°{m}°")
    sexagesimal_row([d], f"{d}°")
sexagesimal_row(["9999999", "59", "59"], "9999999°59°59°")
sexagesimal_row(["10000000"], "10000000°")
sexagesimal_row(["20000000"], "20000000°")
row(literal("1") + [MARK] + literal("30") + [MARK, VARIABLE_A], 0, "end", "flagged", digits_text(3), unit=-22,
    settings="A=2",
    text="1°30°A,A=2")
for tokens, status, offset, text in (
        (literal("1") + [MARK] + literal("2") + [MARK] + literal("3") + [MARK] + literal("4"), 2, 6, "1°2°3°4"),
        (literal("12") + [MARK, MARK], 2, 3, "12°°"),
        (literal("12") + [MARK] + literal("30") + [PLUS] + literal("1"), 2, 5, "12°30+1"),
        (literal("1") + [MARK, NEGATIVE] + literal("2"), 2, 2, "1°−2"),
        ([IMAG, MARK], 3, 1, "i°")):
    row(tokens, status, offset, "error", mode=COMPLEX if text == "i°" else CALC, text=text)

# The simplification command: the divisor's syntax, then with manual simplification on the
# value reduced by its smallest common prime or by the typed divisor, which the result's
# second part reports (the marker 0x70 when there is nothing left to divide by).
for tokens, status, offset, settings, text in (
        (literal("6") + [FRACTION] + literal("4") + [SIMPLIFY] + literal("0"), 2, 4, "-", "6|4Simp0"),
        (literal("6") + [FRACTION] + literal("4") + [SIMPLIFY] + literal("12345"), 2, 8, "-", "6|4Simp12345"),
        (literal("6") + [FRACTION] + literal("4") + [SIMPLIFY, PLUS], 2, 4, "-", "6|4Simp+"),
        (literal("5") + [SIMPLIFY], 8, 1, "simp=1", "5Simp,manual"),
        (literal("12") + [FRACTION] + literal("18") + [SIMPLIFY] + literal("4"), 5, 6, "simp=1", "12|18Simp4,manual")):
    row(tokens, status, offset, "error", settings=settings, text=text)


def unreduced_text(numerator, denominator):
    """A fraction as manual simplification keeps it: marked while it can still be reduced."""
    from math import gcd
    return f"{numerator}/{denominator}" + (" marked" if gcd(numerator, denominator) != 1 else "")


SIMPLIFIED = 0x26
for n, d, typed in ((6, 4, None), (6, 4, 2), (12, 18, None), (12, 18, 6), (12, 18, 3), (7, 21, None), (2, 3, None),
                    (9973, 19946, None)):
    tokens = literal(str(n)) + [FRACTION] + literal(str(d)) + [SIMPLIFY] + (literal(str(typed)) if typed else [])
    if typed is None:
        from math import gcd
        g = gcd(n, d)
        smallest = next(p for p in range(2, g + 1) if g % p == 0) if g != 1 else None
        divisor = str(smallest) if smallest else "h:70" + "00" * 13
        factor = smallest or 1
    else:
        divisor, factor = str(typed), typed
    real = unreduced_text(n // factor, d // factor).replace(" ", "_")
    row(tokens, SIMPLIFIED, "end", "bytes", real, divisor, settings="simp=1",
        text=f"{n}|{d}Simp{typed or ''},manual")

# Gaussian operands in brackets: (a + bi) op (c + di) from Python's exact fractions.
# Whole parts multiply and add exactly; a quotient's parts are reduced fractions.
def gaussian_tokens(re_part, im_part):
    tokens = [OPEN] + literal(str(re_part))
    tokens += [PLUS if im_part >= 0 else MINUS] + literal(str(abs(im_part))) + [IMAG, CLOSE]
    return tokens


gaussian_operands = [(1, 2, 3, 4)] + [tuple(random_source.randint(-9, 9) for _ in range(4)) for _ in range(40)]
for a, b, c, d in gaussian_operands:
    x, y = complex(a, b), complex(c, d)
    for op, name in ((PLUS, "+"), (MINUS, "-"), (TIMES, "*"), (DIVIDE, "/")):
        tokens = gaussian_tokens(a, b) + [op] + gaussian_tokens(c, d)
        text = f"({a}{b:+d}i){name}({c}{d:+d}i)"
        if op == DIVIDE and c == d == 0:
            row(tokens, 3, len(tokens), "error", mode=COMPLEX, text=text)
            continue
        if op == PLUS:
            re_value, im_value = Fraction(a + c), Fraction(b + d)
        elif op == MINUS:
            re_value, im_value = Fraction(a - c), Fraction(b - d)
        elif op == TIMES:
            re_value, im_value = Fraction(a * c - b * d), Fraction(a * d + b * c)
        else:
            denominator = c * c + d * d
            re_value, im_value = Fraction(a * c + b * d, denominator), Fraction(b * c - a * d, denominator)
        quotient = {PLUS: x + y, MINUS: x - y, TIMES: x * y, DIVIDE: x / y if y else 0}[op]
        assert abs(quotient - complex(float(re_value), float(im_value))) < 1e-9
        row(tokens, 0, "end", "bytes", exact_text(re_value), exact_text(im_value), mode=COMPLEX, text=text)

# Powers: "^(" closes with a bracket. In complex calculation a two-part base goes through
# repeated products or the polar form; an exponent with an imaginary part is refused.
POWER = 0xC9
for base, exponent, text in (((1, 1), "2", "(1+i)^2"), ((1, 1), "4", "(1+i)^4"), ((1, 2), "3", "(1+2i)^3"),
                             ((3, 4), "-1", "(3+4i)^-1"), ((0, 2), "15", "(2i)^15")):
    value = complex(*base) ** int(exponent)
    re_part = Fraction(3, 25) if exponent == "-1" else Fraction(int(value.real))
    im_part = Fraction(-4, 25) if exponent == "-1" else Fraction(int(value.imag))
    assert abs(complex(float(re_part), float(im_part)) - value) < 1e-9
    tokens = gaussian_tokens(*base) + [POWER] + literal(exponent) + [CLOSE]
    row(tokens, 0, "end", "bytes", exact_text(re_part), exact_text(im_part), mode=COMPLEX, text=text)
half_power = mpmath.mpc(1, 1) ** mpmath.mpf("0.5")
row(gaussian_tokens(1, 1) + [POWER] + literal("0.5") + [CLOSE], 0, "end", "digits", digits_text(half_power.real),
    digits_text(half_power.imag), unit=-21, mode=COMPLEX, text="(1+i)^0.5")
imaginary_exponent = gaussian_tokens(1, 1) + [POWER, IMAG, CLOSE]
row(imaginary_exponent, 3, len(imaginary_exponent) - 1, "error", mode=COMPLEX, text="(1+i)^i")
row(literal("2") + [POWER] + literal("10") + [CLOSE], 0, "end", "bytes", "1024", text="2^10")
row([OPEN, NEGATIVE] + literal("8") + [CLOSE, POWER] + literal("1") + [DIVIDE] + literal("3") + [CLOSE], 0, "end",
    "bytes", "-2", text="(-8)^(1/3)")
row([OPEN, NEGATIVE] + literal("8") + [CLOSE, POWER] + literal("2") + [DIVIDE] + literal("3") + [CLOSE], 0, "end",
    "digits", digits_text(4), unit=-21, text="(-8)^(2/3)")

HEADER = "# mode angle 2d statedisp settings tokens status offset form real imag unit text\n"
(HERE / "eval_families.txt").write_text(HEADER + "\n".join(rows) + "\n", encoding="utf-8")
print(len(rows), "rows")
