#!/usr/bin/env python3
"""Writes integer_functions.txt: expected outcomes of the integer functions (floor, gcd,
lcm, rounding to n places), of the manual simplification of fractions (the smallest prime
factor, the step-by-step walk, typed divisors) and of the prime factor list.

Everything comes from Python's own arithmetic: decimal (floor, ROUND_HALF_UP), fractions,
math.gcd, a sieve and plain trial division. Nothing is taken from the C++ code.

Rows, fields separated by spaces (numbers as decimal text, "kind:N" for a special value
of kind N, "special:FN" for a special operand, "a/b" for a fraction):
  floor X RESULT
  gcd X Y RESULT            lcm X Y RESULT
  round X N RESULT
  spf N P                   the smallest prime factor of N (2 <= N <= 9999)
  walk A/B P:C/D ...        the simplify command repeated on A/B: the factor used and the
                            fraction it leaves, in order, up to the reduced fraction
  divide A/B K RESULT       the simplify command with the typed divisor K
  factor N R0 P^E ...       the factor list of N and its status (1: the last factor is a
                            cofactor of 1009^2 or more that trial division did not split)

Run:  /usr/bin/python3 tests/oracle/integer_functions.py   (rewrites integer_functions.txt)
"""

import math
import random
from decimal import Decimal, ROUND_FLOOR, ROUND_HALF_UP, getcontext
from pathlib import Path

getcontext().prec = 60
rng = random.Random(20261212)
rows = []
WHOLE_LIMIT = 10**10  # the engine's whole-number test: below 10^10
ARGUMENT_ERROR = "kind:8"


def text(d: Decimal) -> str:
    d = d.normalize() if d != 0 else Decimal(0)
    return str(d)


# ---- floor ---------------------------------------------------------------------------------
for x in ["2.5", "-2.5", "-3", "3", "0", "1e-5", "-1e-5", "9.9999999999999999999999e22",
          "-9.9999999999999999999999e22", "123456.789", "-123456.789", "0.999999", "-0.999999"]:
    rows.append(f"floor {x} {text(Decimal(x).to_integral_value(rounding=ROUND_FLOOR))}")
for _ in range(40):
    x = Decimal(rng.randint(-10**9, 10**9)).scaleb(-rng.randint(0, 8))
    rows.append(f"floor {x} {text(x.to_integral_value(rounding=ROUND_FLOOR))}")
rows.append("floor -7/3 -3")
rows.append("floor 7/3 2")
for kind in ["F3", "F5", "F8"]:
    rows.append(f"floor special:{kind} kind:3")


# ---- gcd and lcm ---------------------------------------------------------------------------
def gcd_row(x: int, y: int):
    return text(Decimal(math.gcd(x, y)))


def lcm_row(x: int, y: int):
    if x < 0 or y < 0:
        return ARGUMENT_ERROR
    if x == 0 or y == 0:
        return "0"
    m = x // math.gcd(x, y) * y
    return text(Decimal(m)) if m < WHOLE_LIMIT else ARGUMENT_ERROR


pairs = [(12, 18), (4, 6), (0, 0), (7, 0), (0, 7), (-12, 18), (12, -18), (-12, -18), (-7, 0), (0, -7),
         (100000, 100003), (99999, 100001), (9999999999, 9999999999), (9999999967, 2), (1, 9999999999)]
for _ in range(120):
    x = rng.randint(1, WHOLE_LIMIT - 1) * rng.choice([1, -1])
    y = rng.randint(1, WHOLE_LIMIT - 1) * rng.choice([1, -1])
    pairs.append((x, y))
for _ in range(80):  # pairs with a large common divisor, so that the lcm fits
    g = rng.randint(1, 10**5)
    pairs.append((g * rng.randint(1, 10**4), g * rng.randint(1, 10**4)))
for x, y in pairs:
    rows.append(f"gcd {x} {y} {gcd_row(x, y)}")
    rows.append(f"lcm {x} {y} {lcm_row(x, y)}")
for a, b in [("2.5", "5"), ("5", "2.5"), ("1e10", "5"), ("5", "1e10"), ("-1e10", "5")]:
    rows.append(f"gcd {a} {b} {ARGUMENT_ERROR}")
    rows.append(f"lcm {a} {b} {ARGUMENT_ERROR}")


# ---- rounding to n places ------------------------------------------------------------------
def rounded(x: Decimal, n: int) -> str:
    return text(x.quantize(Decimal(1).scaleb(-n), rounding=ROUND_HALF_UP))


for x, n in [("3.14159", 2), ("-3.14159", 2), ("2.5", 0), ("-2.5", 0), ("2.345", 2), ("-2.345", 2),
             ("0.5", 0), ("0.05", 1), ("1234.5678", 9), ("0", 3), ("9.9999999995", 9)]:
    rows.append(f"round {x} {n} {rounded(Decimal(x), n)}")
for _ in range(200):
    x = Decimal(rng.randint(-10**12, 10**12)).scaleb(-rng.randint(0, 12))
    n = rng.randint(0, 9)
    rows.append(f"round {x} {n} {rounded(x, n)}")
for n in ["10", "-1", "1.5", "1e10"]:
    rows.append(f"round 3.14159 {n} {ARGUMENT_ERROR}")
rows.append("round 9e95 5 9e95")  # x * 10^5 overflows: x as it came

# ---- the smallest prime factor -------------------------------------------------------------
SIEVE_TOP = 20000
smallest = list(range(SIEVE_TOP + 1))
for p in range(2, int(SIEVE_TOP**0.5) + 1):
    if smallest[p] == p:
        for m in range(p * p, SIEVE_TOP + 1, p):
            if smallest[m] == m:
                smallest[m] = p
for n in range(2, 10000):
    rows.append(f"spf {n} {smallest[n]}")


# ---- manual simplification -----------------------------------------------------------------
def digits(n: int) -> int:
    return len(str(abs(n)))


def fits(a: int, b: int) -> bool:  # numerator, separator and denominator in ten nibbles
    return digits(a) + digits(b) <= 9


def walk(a: int, b: int):
    steps = []
    while math.gcd(a, b) != 1:
        p = smallest[math.gcd(a, b)]
        a, b = a // p, b // p
        steps.append(f"{p}:{a}/{b}")
    return steps


fractions_walked = [(12, 18), (7, 21), (9973, 19946), (-12, 18), (360, 1024), (2, 3), (30030, 9240)]
while len(fractions_walked) < 150:
    g = rng.choice([1, 2, 3, 4, 6, 8, 9, 12, 30, 49, 210, rng.randint(2, 999)])
    a = rng.randint(1, 9999) * g * rng.choice([1, -1])
    b = rng.randint(2, 9999) * g
    reduced_b = b // math.gcd(a, b)
    if fits(a, b) and reduced_b != 1 and abs(a) != b:
        fractions_walked.append((a, b))
for a, b in fractions_walked:
    rows.append(f"walk {a}/{b} " + " ".join(walk(a, b)))

divisions = [(12, 18, 6), (12, 18, 4), (12, 18, 1), (12, 18, 2), (-12, 18, 3), (7, 21, 7), (7, 21, 21)]
while len(divisions) < 120:
    g = rng.randint(2, 99)
    a, b = rng.randint(1, 999) * g * rng.choice([1, -1]), rng.randint(2, 999) * g
    if not fits(a, b):
        continue
    k = rng.choice([g, rng.randint(1, 9999), smallest[g]])
    if a % k == 0 and b % k == 0 and b // k == 1:
        continue
    divisions.append((a, b, k))
for a, b, k in divisions:
    result = f"{a // k}/{b // k}" if a % k == 0 and b % k == 0 else "kind:5"
    rows.append(f"divide {a}/{b} {k} {result}")


# ---- prime factor lists --------------------------------------------------------------------
PRIMES = [p for p in range(2, 1000) if smallest[p] == p]
assert len(PRIMES) == 168
BOUND = 1009**2


def factor_list(n: int):
    found = []
    for p in PRIMES:
        if n == 1:
            break
        e = 0
        while n % p == 0:
            n //= p
            e += 1
        if e:
            found.append((p, e))
    status = 0
    if n > 1:
        found.append((n, 1))
        status = 1 if n >= BOUND else 0
    return status, found


numbers = list(range(1, 20001))
numbers += [rng.randint(2, WHOLE_LIMIT - 1) for _ in range(20000)]
numbers += [360, 997, 1009, 1018081, 2 * 1009 * 1013, 9699690, 6469693230, 9999999999, 2**33, 3**20,
            9999999967, 997 * 1009, 9999999999 - 1, 2 * 3 * 5 * 7 * 11 * 13 * 17 * 19 * 23 * 997]
for n in numbers:
    status, found = factor_list(n)
    rows.append(f"factor {n} {status} " + " ".join(f"{p}^{e}" for p, e in found))

out = Path(__file__).with_name("integer_functions.txt")
with out.open("w") as f:
    f.write("# Written by integer_functions.py; see there for the row forms.\n")
    for row in rows:
        f.write(row.rstrip() + "\n")
print(f"wrote {out} ({len(rows)} rows)")
