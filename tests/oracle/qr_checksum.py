#!/usr/bin/env python3
"""Writes check values of byte strings under the QR check rule, modelled from its
definition: a 16-bit state starts at 0xC3A5; each little-endian pair of bytes w (the
first byte low; an odd last byte pairs with 0) is combined as
state = rotl16(state xor w, 5) + 0x3C6B mod 2^16. A length below 1 gives the seed.

Rows: length, bytes in hexadecimal ("-" for none), expected value in hexadecimal. The
bytes may run past the length: nothing past the length may be read.
"""

import random

SEED = 0xC3A5


def rotl16(v, n):
    return ((v << n) | (v >> (16 - n))) & 0xFFFF


def check(data):
    s = SEED
    for i in range(0, len(data), 2):
        pair = data[i:i + 2] + b"\0"
        s = (rotl16(s ^ (pair[0] | pair[1] << 8), 5) + 0x3C6B) & 0xFFFF
    return s


def main():
    rng = random.Random(20)
    rows = []
    fixed = [b"", b"A", b"AB", b"ABC", b"035F0000000000000000", b"\xff" * 7, b"\0" * 6]
    for data in fixed:
        rows.append((len(data), data + b"\x5a\x5a"))
    rows.append((0, b"XYZ"))
    rows.append((-3, b"XYZ"))
    for _ in range(20):
        n = rng.randint(1, 120)
        data = bytes(rng.randrange(256) for _ in range(n))
        rows.append((n, data + bytes([rng.randrange(256)])))
    with open(__file__.replace(".py", ".txt"), "w") as out:
        out.write("# written by qr_checksum.py\n")
        for length, data in rows:
            used = data[:max(length, 0)]
            out.write(f"{length} {data.hex() or '-'} {check(used):04X}\n")


main()
