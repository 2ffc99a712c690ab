#!/usr/bin/env python3
"""Writes the expected exact texts of fraction results, worked with Python's fractions
module from the display rules (not from the C++ code):

- The improper form writes |p| over q; the mixed form (with the a b/c setup) the whole part
  |p| // q, then |p| mod q over q, leaving out a whole part of 0. The sign comes first.
- As template tokens: the fraction is 0xC8 0x1D 0x1A p 0x1B 0x1A q 0x1B 0x1E, the mixed
  fraction 0x18 0x1F 0x1D 0x1A w 0x1B 0x1A n 0x1B 0x1A q 0x1B 0x1E, the sign 0xC0 and the
  end mark 0x97. As characters: p 0x93 q and w 0x93 n 0x93 q, the sign 0x60 and the end
  mark 0xFB 0x3F.
- Kind 0x0B for the improper form, 0x0C for the mixed one.

Row: fraction (as "w_n/d" or "n/d")  abc-setup  token-form  expected-bytes(hex)  kind

Run:  python3 tests/oracle/exact_result.py   (rewrites exact_result.txt beside it)
"""

import random
from fractions import Fraction
from pathlib import Path

HERE = Path(__file__).resolve().parent


def digits(n):
    return [ord(c) for c in str(n)]


def expected(x, abc, token):
    p, q = abs(x.numerator), x.denominator
    out = ([0xC0] if token else [0x60]) if x < 0 else []
    w, n = divmod(p, q)
    if abc and w:
        if token:
            out += [0x18, 0x1F, 0x1D, 0x1A] + digits(w) + [0x1B, 0x1A] + digits(n) + [0x1B, 0x1A] + digits(q) + [0x1B, 0x1E]
        else:
            out += digits(w) + [0x93] + digits(n) + [0x93] + digits(q)
    elif token:
        out += [0xC8, 0x1D, 0x1A] + digits(p) + [0x1B, 0x1A] + digits(q) + [0x1B, 0x1E]
    else:
        out += digits(p) + [0x93] + digits(q)
    out += [0x97] if token else [0xFB, 0x3F]
    return out, 0x0C if abc else 0x0B


def stored_text(x):
    p, q = abs(x.numerator), x.denominator
    w, n = divmod(p, q)
    body = "%d_%d/%d" % (w, n, q) if w else "%d/%d" % (n, q)
    return ("-" if x < 0 else "") + body


def main():
    rng = random.Random(719)
    values = [Fraction(7, 3), Fraction(-7, 3), Fraction(1, 2), Fraction(-2, 3), Fraction(1000001, 7)]
    while len(values) < 40:
        q = rng.randint(2, 9999)
        p = rng.randint(1, 99999)
        x = Fraction(p, q) * rng.choice([1, -1])
        if x.denominator > 1:
            values.append(x)
    lines = ["# fraction abc token expected kind"]
    for x in values:
        for abc in (0, 1):
            for token in (0, 1):
                text, kind = expected(x, abc, token)
                lines.append('%s %d %d %s %d' % (stored_text(x), abc, token, "".join("%02X" % b for b in text), kind))
    (HERE / "exact_result.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
