#!/usr/bin/env python3
"""Writes data_image.txt: the expected bytes of the constant objects that start-up
registration copies into the data image, from 0x121C to 0x2973.

Closed-form constants are computed here with mpmath and encoded into the calculator's
14-byte number format by an encoder of this script's own, so the test compares the C++
image against an independent source. Fitted coefficients, exact-form records and byte
tables are taken as the calculator defines them. Where the calculator's digits of a
closed-form constant are known (the strings below), the computed value must equal them:
that is how the rounding rules were found (nearest at 23 digits; ln 10 of the power
routines cut, not rounded).

Run:  python3 tests/oracle/data_image.py   (rewrites tests/oracle/data_image.txt)
"""

from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP
from pathlib import Path

import mpmath as mp

mp.mp.dps = 80
DIGITS = 23

# ---------------------------------------------------------------------------------------
# Number format: byte 0 = flag nibble and lead digit, bytes 1-11 = 22 packed digits,
# bytes 12-13 = little-endian word of the exponent + 100 in three BCD digits (+0x500 when
# negative). Zero is fourteen zero bytes.


def encode(value: Decimal) -> bytes:
    if value == 0:
        return bytes(14)
    sign, digits, _ = value.as_tuple()
    exponent = value.adjusted()
    digits = list(digits)
    while digits and digits[-1] == 0:
        digits.pop()
    assert len(digits) <= DIGITS, value
    assert -99 <= exponent <= 99, value
    digits += [0] * (DIGITS - len(digits))
    out = [digits[0]]
    for k in range(1, DIGITS, 2):
        out.append(digits[k] << 4 | digits[k + 1])
    biased = exponent + 100
    word = (biased // 100) << 8 | (biased // 10 % 10) << 4 | biased % 10
    if sign:
        word += 0x500
    out += [word & 0xFF, word >> 8]
    return bytes(out)


def significant(value, rounding) -> Decimal:
    """value (an mpf) cut to 23 significant digits by the given rounding."""
    d = Decimal(mp.nstr(value, 60, strip_zeros=False))
    exponent = d.adjusted()
    cut = d.quantize(Decimal(1).scaleb(exponent - DIGITS + 1), rounding=rounding)
    if cut.adjusted() != exponent:  # rounding carried into a new leading digit
        cut = cut.quantize(Decimal(1).scaleb(cut.adjusted() - DIGITS + 1), rounding=rounding)
    return cut


def nearest(value) -> Decimal:
    return significant(value, ROUND_HALF_UP)


def truncated(value) -> Decimal:
    return significant(value, ROUND_DOWN)


def same_value(stored: Decimal, known: str) -> bool:
    return stored == Decimal(known)


def check(stored: Decimal, known: str, what: str):
    if not same_value(stored, known):
        raise SystemExit(f"{what}: computed {stored}, known {known}")


def plain(value: Decimal) -> str:
    if value == 0:
        return "0"
    text = format(value.normalize(), "f") if -30 < value.adjusted() < 30 else str(value.normalize())
    return text


# ---------------------------------------------------------------------------------------
# The image, in registration order.

lines = []  # (address, bytes or zero count, label)
address = 0x121C


def number(label, value: Decimal):
    global address
    lines.append((address, encode(value), f"{label} = {plain(value)}"))
    address += 14


def raw(label, data: bytes):
    global address
    lines.append((address, bytes(data), label))
    address += len(data)


def zeros(label, count):
    global address
    lines.append((address, count, label))
    address += count


def hexbytes(text):
    return bytes(int(b, 16) for b in text.split())


# The number engine's constant image: records 0-8 in number form, then the kernel tables
# as 26-place fractions rounded half up (stored low byte first: byte 0 = places 27-28,
# byte 13 = places 1-2) and log10(e) in work-slot order (exponent word first, then the
# digit pairs from the lowest, the lead byte last), cut after 23 digits.
for i, v in enumerate([0, 1, 2, 3, 4, 32, 100, 256, 1000]):
    number(f"number-engine record {i}", Decimal(v))


def places26(value) -> str:
    d = Decimal(mp.nstr(value, 60, strip_zeros=False))
    cut = d.quantize(Decimal("1e-26"), rounding=ROUND_HALF_UP)
    text = format(cut, "f")
    assert text.startswith("0."), value
    return text[2:]


def table_fraction(label, value):
    digits = places26(value) + "00"
    data = bytes(int(digits[2 * j : 2 * j + 2], 16) for j in range(14))[::-1]
    raw(f"{label} = 0.{digits[:26]}", data)


def work_form(label, value: Decimal):
    n = encode(value)
    raw(f"{label} = {plain(value)} (work order)", bytes([n[12], n[13]]) + n[11:0:-1] + bytes([n[0]]))


log10e = mp.log10(mp.e)
table_fraction("log table 0: log10(e) / 10", log10e / 10)
for k in range(26):
    table_fraction(f"log table {k + 1}: log10(1 + 1e-{k}) * 1e{k - 1}", mp.log10(1 + mp.mpf(10) ** -k) * mp.mpf(10) ** (k - 1))
work_form("log10(e)", truncated(log10e))
for k in range(14):
    table_fraction(f"atan table {k}: atan(1e-{k}) * 2/pi * 1e{k - 1}", mp.atan(mp.mpf(10) ** -k) * 2 / mp.pi * mp.mpf(10) ** (k - 1))
assert address == 0x14E6
# The rows whose digits the calculator gives: records 10, 11, 35, 37, 38 and 50.
for record, known in [(10, "03010299956639811952137389"), (11, "04139268515822504075019997"),
                      (35, "04342944819032518276511289"), (37, "05000000000000000000000000"),
                      (38, "06345103486110713902995424"), (50, "06366197723675813430755351")]:
    if not lines[record][2].endswith(known):
        raise SystemExit(f"record {record}: {lines[record][2]}, known 0.{known}")
if places26(2 / (10 * mp.pi)) != "06366197723675813430755351":
    raise SystemExit("atan table 13 is not 2 / (10 pi)")

# The 26 statistics constants.
pi = mp.pi
ln10 = nearest(mp.log(10))
check(ln10, "2.302585092994045684018", "ln 10")
stat_closed = [
    ("stat 6: sqrt 2", mp.sqrt(2), "1.4142135623730950488017"),
    ("stat 7: sqrt(pi)/2", mp.sqrt(pi) / 2, "0.88622692545275801364908"),
    ("stat 8: sqrt(2 pi)", mp.sqrt(2 * pi), "2.5066282746310005024158"),
    ("stat 9: 1/sqrt(pi)", 1 / mp.sqrt(pi), "0.56418958354775628694808"),
    ("stat 10: ln sqrt(pi)", mp.log(mp.sqrt(pi)), "0.57236494292470008707171"),
    ("stat 11: ln sqrt(2 pi)", mp.log(mp.sqrt(2 * pi)), "0.91893853320467274178033"),
]
number("stat 1", Decimal("0.5"))
number("stat 2", Decimal(12))
number("stat 3", Decimal("9.99e99"))
number("stat 4", Decimal("-9.99e99"))
number("stat 5: ln 10", ln10)
for label, value, known in stat_closed:
    stored = nearest(value)
    check(stored, known, label)
    number(label, stored)
number("stat 12", Decimal("3e-7"))
number("stat 13", Decimal("3e-7"))

# ln(k!) for k = 2..51, rounded to nearest at 23 significant digits: every known row
# comes out as known (truncation would miss k = 3, 10 and 20).
known_ln_factorials = {
    2: "0.69314718055994530941723",
    3: "1.7917594692280550008125",
    10: "15.104412573075515295226",
    20: "42.33561646075348502966",
    51: "152.40959258449735783918",
}
for k in range(2, 52):
    stored = nearest(mp.log(mp.factorial(k)))
    if k in known_ln_factorials:
        check(stored, known_ln_factorials[k], f"ln {k}!")
    number(f"stat 14: ln {k}!", stored)
assert all(not same_value(truncated(mp.log(mp.factorial(k))), known_ln_factorials[k]) for k in (3, 10, 20))

number("stat 15", Decimal("0.5"))

two_over_sqrt_pi = nearest(2 / mp.sqrt(pi))
check(two_over_sqrt_pi, "1.1283791670955125738962", "2/sqrt(pi)")
number("stat 16: 2/sqrt(pi)", two_over_sqrt_pi)
FITTED = {
    16: ["0.081976264276169716906986", "0.016969316330557260726684"],
    17: ["0.40598290598290598290598", "0.050366300366300366300366"],
    18: ["1", "1.0213823260467368761962", "0.56882505631423855660855", "0.17212935576442457603972",
         "0.029514089875742281891128", "0.002139301967053695493992",
         "0.0000014628351584990054907445"],
    19: ["2.1497614931422494500924", "1.9945711394000954570829", "1.0252531616748773901382",
         "0.30898131449895713446915", "0.051976263908282951027701", "0.0038320065917730386683915"],
    20: ["3.3851375012865377216885", "8.6744148470467529118267", "1.6925687506432688608442"],
    21: ["13.5", "47.25", "39.375"],
    22: ["0.7"],
    23: ["0.886226899", "-1.645349621", "0.914624893", "-0.140543331"],
    24: ["-2.118377725", "1.442710462", "-0.329097515", "0.012229801"],
    25: ["-1.970840454", "-1.624906493", "3.429567803", "1.641345311"],
    26: ["3.5438892", "1.6370678"],
}
for obj in range(16, 27):
    if obj == 20:
        first = nearest(1 / (2 * mp.sqrt(pi)))
        check(first, "0.28209479177387814347404", "1/(2 sqrt(pi))")
        number("stat 20: 1/(2 sqrt(pi))", first)
    for text in FITTED[obj]:
        number(f"stat {obj}", Decimal(text))
assert address == 0x1A96

# The 37 further objects.
number("object 1", Decimal(25200))
# The scientific constants come from the same list as their token texts; the values
# that follow from the exact SI constants are recomputed here and must agree with the
# published digits, which CODATA cuts after the last digit shown (a wrong digit typed in
# shows up as a mismatch).
CONSTANTS_PATH = Path(__file__).resolve().parents[2] / "firmware/system/text/text_data/constants.tsv"
constants = {}
for line in CONSTANTS_PATH.read_text(encoding="utf-8").split("\n"):
    if line and not line.startswith("#"):
        name, value, unit, source = line.split("\t")
        constants[name] = Decimal(value)
assert len(constants) == 47
assert list(constants).index("h") == 5 and list(constants).index("atm") == 39
H, E, K, NA, C = (mp.mpf(str(constants[n])) for n in ("h", "e", "k", "Nᴀ", "C₀"))
derived = {
    "ℏ": H / (2 * mp.pi), "F": NA * E, "R": NA * K, "Vₘ": NA * K * mp.mpf("273.15") / 101325,
    "C₁": 2 * mp.pi * H * C ** 2, "C₂": H * C / K,
    "σ": 2 * mp.pi ** 5 * K ** 4 / (15 * H ** 3 * C ** 2),
    "Φ₀": H / (2 * E), "G₀": 2 * E ** 2 / H, "RK": H / E ** 2, "KJ": 2 * E / H, "Nᴀh": NA * H,
}
for name, exact in derived.items():
    published = constants[name]
    places = len(published.as_tuple().digits)
    # Published exact values are cut after their last digit ("1.054 571 817..."), not rounded.
    cut = Decimal(mp.nstr(exact, 40, strip_zeros=False))
    cut = cut.quantize(Decimal(1).scaleb(cut.adjusted() - places + 1), rounding=ROUND_DOWN)
    if cut != published:
        raise SystemExit(f"constant {name}: published {published}, the SI definitions give "
                         f"{mp.nstr(exact, places + 3)}")
for name, value in constants.items():
    number(f"object 2: constant {name}", value)
zeros("object 2: spare", 2)
# Unit factors: the list of the conversions' texts and factors gives entries 0-81. The
# calculator's own twenty must be these; every further factor is recomputed from the
# definitions of its units and must equal the file's digits: exactly where the units are
# defined exactly, else to ten significant digits (nearest).
calculator_factors = ["2.54", "0.3048", "0.9144", "1.609344", "1852", "4046.873", "3.785412", "4.54609",
                      "3.085678e13", "3.6", "28.34952", "0.4535924", "101325", "133.3224", "0.7456999",
                      "98066.5", "9.80665", "6.894757", "1.8", "4.1858"]
UNITS_PATH = Path(__file__).resolve().parents[2] / "firmware/system/text/text_data/unit_conversions.tsv"
unit_rows = [line.split("\t") for line in UNITS_PATH.read_text(encoding="utf-8").split("\n")
             if line and not line.startswith("#")]
F = mp.mpf
INCH, FOOT, MILE, POUND, G0 = F("0.0254"), F("0.3048"), F("1609.344"), F("0.45359237"), F("9.80665")
AU, LIGHT_YEAR = F("149597870700"), F("299792458") * F("365.25") * 86400
US_GALLON_L = 231 * (INCH * 10) ** 3  # litres
UK_GALLON_L = F("4.54609")
LBF = POUND * G0
PSI = LBF / INCH ** 2
BTU = F("1055.05585262")
# (source, target) -> (value of the factor, how it must match: "exact" or "ten")
definitions = {
    ("in", "mm"): (INCH * 1000, "exact"), ("ft", "cm"): (FOOT * 100, "exact"), ("yd", "ft"): (F(3), "exact"),
    ("mile", "m"): (MILE, "exact"), ("mile", "ft"): (MILE / FOOT, "exact"), ("n mile", "km"): (F("1.852"), "exact"),
    ("au", "km"): (AU / 1000, "exact"), ("al", "km"): (LIGHT_YEAR / 1000, "exact"),
    ("pc", "al"): (F(648000) / mp.pi * AU / LIGHT_YEAR, "ten"),
    ("in²", "cm²"): ((INCH * 100) ** 2, "exact"), ("ft²", "m²"): (FOOT ** 2, "exact"),
    ("yd²", "m²"): ((3 * FOOT) ** 2, "exact"), ("mile²", "km²"): ((MILE / 1000) ** 2, "exact"),
    ("acre", "ha"): (F("4046.873") / 10000, "exact"), ("ha", "m²"): (F(10000), "exact"),
    ("in³", "cm³"): ((INCH * 100) ** 3, "exact"), ("ft³", "m³"): (FOOT ** 3, "exact"),
    ("ft³", "L"): (FOOT ** 3 * 1000, "exact"), ("fl oz(US)", "mL"): (US_GALLON_L / 128 * 1000, "exact"),
    ("fl oz(UK)", "mL"): (UK_GALLON_L / 160 * 1000, "exact"), ("pt(US)", "L"): (US_GALLON_L / 8, "exact"),
    ("pt(UK)", "L"): (UK_GALLON_L / 8, "exact"), ("qt(US)", "L"): (US_GALLON_L / 4, "exact"),
    ("bbl", "L"): (US_GALLON_L * 42, "exact"), ("st", "kg"): (POUND * 14, "exact"),
    ("ton(US)", "kg"): (POUND * 2000, "exact"), ("ton(UK)", "kg"): (POUND * 2240, "exact"),
    ("ct", "g"): (F("0.2"), "exact"), ("gr", "mg"): (POUND / 7000 * 10 ** 6, "exact"),
    ("ozt", "g"): (POUND / 7000 * 480 * 1000, "exact"), ("mile/h", "km/h"): (MILE / 1000, "exact"),
    ("kn", "km/h"): (F("1.852"), "exact"), ("ft/s", "m/s"): (FOOT, "exact"), ("mile/h", "m/s"): (MILE / 3600, "exact"),
    ("ft/min", "m/s"): (FOOT / 60, "exact"), ("bar", "Pa"): (F(100000), "exact"),
    ("bar", "lbf/in²"): (100000 / PSI, "ten"), ("atm", "bar"): (F("1.01325"), "exact"),
    ("atm", "mmHg"): (F(760), "exact"), ("inHg", "kPa"): (INCH * F("13595.1") * G0 / 1000, "ten"),
    ("mmH₂O", "Pa"): (G0, "exact"), ("Torr", "Pa"): (F(101325) / 760, "ten"), ("kWh", "MJ"): (F("3.6"), "exact"),
    ("eV", "J"): (F("1.602176634e-19"), "exact"), ("BTU", "kJ"): (BTU / 1000, "exact"),
    ("kcal", "kJ"): (F("4.1858"), "exact"), ("ft⋅lbf", "J"): (FOOT * LBF, "exact"), ("erg", "J"): (F("1e-7"), "exact"),
    ("Wh", "J"): (F(3600), "exact"), ("ch", "kW"): (75 * G0 / 1000, "exact"), ("BTU/h", "W"): (BTU / 3600, "ten"),
    ("hp", "W"): (F("0.7456999") * 1000, "exact"), ("kgf", "N"): (G0, "exact"), ("lbf", "N"): (LBF, "exact"),
    ("dyn", "N"): (F("1e-5"), "exact"), ("fc", "lx"): (1 / FOOT ** 2, "ten"), ("G", "T"): (F("1e-4"), "exact"),
    ("Oe", "A/m"): (1000 / (4 * mp.pi), "ten"), ("Ci", "GBq"): (F(37), "exact"), ("rad", "Gy"): (F("0.01"), "exact"),
    ("rem", "mSv"): (F(10), "exact"), ("R", "C/kg"): (F("0.000258"), "exact"),
}
assert len(unit_rows) == 82, len(unit_rows)
for index, (source, target, factor, *_) in enumerate(unit_rows):
    written = Decimal(factor)
    if index < len(calculator_factors):
        assert written == Decimal(calculator_factors[index]), (index, factor)
    else:
        value, rule = definitions[(source, target)]
        computed = Decimal(mp.nstr(value, 60, strip_zeros=False))
        if rule == "ten":
            computed = computed.quantize(Decimal(1).scaleb(computed.adjusted() - 9), rounding=ROUND_HALF_UP)
        elif abs(computed - written) < Decimal("1e-40") * abs(written):
            computed = written  # the float text of an exact value carries no more digits
        if computed != written or (rule == "ten" and len(written.as_tuple().digits) != 10):
            raise SystemExit(f"unit factor {source} -> {target}: the file has {factor}, the definitions give {computed}")
    number(f"object 3: unit factor {source} -> {target}", written)
zeros("object 3: entries 82-155 (no factors)", (156 - len(unit_rows)) * 14)
raw("object 4: digits of 2147483647", bytes([2, 1, 4, 7, 4, 8, 3, 6, 4, 7]))
number("object 5", Decimal(2 ** 31))
raw("object 6: 10^9 .. 10 as 32-bit little-endian words",
    b"".join((10 ** e).to_bytes(4, "little") for e in range(9, 0, -1)))

degree = pi / 180
sines = [("15", "0.2588190451025207623489"), ("30", "0.5"), ("45", "0.70710678118654752440084"),
         ("60", "0.86602540378443864676372"), ("75", "0.96592582628906828674974")]
for angle, known in sines:
    stored = nearest(mp.sin(int(angle) * degree))
    check(stored, known, f"sin {angle}")
    number(f"object 7: sin {angle} deg", stored)
for text in ["80 02 01 04 00 06 01 04 00 00 00 00 01 06", "21 A2 00 00 00 00 00 00 00 00 00 00 03 01",
             "80 00 00 01 00 02 01 02 00 00 00 00 01 00", "80 00 00 01 00 03 01 02 00 00 00 00 01 00",
             "80 02 01 04 00 06 01 04 00 00 00 00 01 01"]:
    raw("object 8: sine in exact form", hexbytes(text))
tangents = [("15", "0.26794919243112270647255"), ("30", "0.57735026918962576450915"),
            ("60", "1.7320508075688772935274"), ("75", "3.7320508075688772935274")]
for angle, known in tangents:
    stored = nearest(mp.tan(int(angle) * degree))
    check(stored, known, f"tan {angle}")
    number(f"object 9: tan {angle} deg", stored)
for text in ["80 01 02 01 00 03 01 01 00 00 00 00 06 01", "80 00 00 01 00 03 01 03 00 00 00 00 01 00",
             "80 00 00 01 00 03 01 01 00 00 00 00 01 00", "80 01 02 01 00 03 01 01 00 00 00 00 01 01"]:
    raw("object 10: tangent in exact form", hexbytes(text))
number("object 11", Decimal(2 ** 32 - 1))
number("object 12: ln 10, truncated", truncated(mp.log(10)))
number("object 13", Decimal(13))
raw("object 14: exponent words of the solve restarts",
    b"".join(w.to_bytes(2, "little") for w in [0x0100, 0x0600, 0x0095, 0x0595, 0x0050, 0x0550, 0x0107, 0x0607]))


# Gauss-Kronrod (7, 15) on [-1, 1]: Gauss nodes are the roots of P7; the Kronrod nodes the
# roots of the Stieltjes polynomial E8 (even, monic, orthogonal to x^k P7 for k < 8); the
# weights make the rule exact for every even power up to x^14.
def legendre7(t):
    return mp.legendre(7, t)


gauss_nodes = [mp.findroot(legendre7, mp.cos(mp.pi * (i - mp.mpf(1) / 4) / (7 + mp.mpf(1) / 2)))
               for i in range(1, 4)]
rows, rhs = [], []
for k in (1, 3, 5, 7):
    rows.append([mp.quad(lambda t: legendre7(t) * t ** (k + j), [-1, 0, 1]) for j in (6, 4, 2, 0)])
    rhs.append(-mp.quad(lambda t: legendre7(t) * t ** (k + 8), [-1, 0, 1]))
e8 = mp.lu_solve(mp.matrix(rows), mp.matrix(rhs))
squares = mp.polyroots([1, e8[0], e8[1], e8[2], e8[3]], maxsteps=400, extraprec=400)
kronrod_nodes = sorted((mp.sqrt(mp.re(s)) for s in squares), reverse=True)
nodes = [mp.mpf(0)] + gauss_nodes + kronrod_nodes
moments = [[(1 if t == 0 else 2) * t ** (2 * m) if not (t == 0 and m == 0) else 1 for t in nodes]
           for m in range(8)]
kronrod_weights = mp.lu_solve(mp.matrix(moments), mp.matrix([mp.mpf(2) / (2 * m + 1) for m in range(8)]))
gauss_weights = [2 / ((1 - g ** 2) * mp.diff(legendre7, g) ** 2) for g in gauss_nodes]
gauss_centre = 2 - 2 * sum(gauss_weights)

gk = [("7-point centre weight", gauss_centre, "0.4179591836734693877551"),
      ("15-point centre weight", kronrod_weights[0], None)]
known_gauss = ["0.94910791234275852452619", "0.74153118559939443986386", "0.40584515137739716690661"]
known_kronrod = ["0.99145537112081263920685", "0.86486442335976907278971", "0.58608723546769113029414",
                   "0.20778495500789846760069"]
for i, g in enumerate(gauss_nodes):
    gk += [(f"Gauss node {i + 1}", g, known_gauss[i]), ("its 15-point weight", kronrod_weights[1 + i], None),
           ("its 7-point weight", gauss_weights[i], None)]
for i, k in enumerate(kronrod_nodes):
    gk += [(f"Kronrod node {i + 1}", k, known_kronrod[i]), ("its 15-point weight", kronrod_weights[4 + i], None)]
for label, value, known in gk:
    stored = nearest(value)
    if known is not None:
        check(stored, known, label)
    number(f"Gauss-Kronrod: {label}", stored)
# The 15-point centre weight is known to 20 digits only; the image holds 23.
assert str(nearest(kronrod_weights[0])).startswith("0.20948214108472782801")

number("object 34: largest number", Decimal("9.9999999999999999999999e99"))
# Object 35: the composite numbers below 1000 that 2, 3 and 5 do not divide, found by trial
# division here; each entry is the word byte 0 * 256 + byte 1 of the number's own encoding,
# written low byte first.
skip_composites = [n for n in range(7, 1000)
                   if n % 2 and n % 3 and n % 5 and any(n % d == 0 for d in range(7, int(n**0.5) + 1))]
assert len(skip_composites) == 100 and skip_composites[:4] == [49, 77, 91, 119] and skip_composites[-1] == 989
skip_words = bytearray()
for n in skip_composites:
    stored = encode(Decimal(n))
    skip_words += bytes([stored[1], stored[0]])
assert skip_words[:2] == b"\x90\x04" and skip_words[6:8] == b"\x19\x01"
raw("object 35: composite skip table", skip_words)
number("object 36", Decimal(1018081))
for text in ["0.2316419", "0.31938153", "-0.356563782", "1.781477937", "-1.821255978", "1.330274429"]:
    number("object 37", Decimal(text))
assert address == 0x2974, hex(address)

# ---------------------------------------------------------------------------------------
out = Path(__file__).with_name("data_image.txt")
with out.open("w") as f:
    f.write("# Written by data_image.py. Expected data image 0x121C-0x2973.\n")
    f.write("# address  bytes (hex) or zero:<count>  what\n")
    for addr, data, label in lines:
        field = f"zero:{data}" if isinstance(data, int) else data.hex().upper()
        f.write(f"{addr:04X} {field} {label}\n")
print(f"wrote {out} ({len(lines)} lines)")
