#!/usr/bin/env python3
"""Writes QR symbols for the QR window tests: a small, self-contained encoder (byte mode,
error correction level L, one fixed mask), so that the tests need no QR library. The
symbols are checked with a standard decoder (zbarimg) when it is installed.

Output (committed), in tests/oracle/qr_symbols/:
  version3.txt   the 29 x 29 symbol that the window shows for text kind 3
  version11.txt  the 61 x 61 symbol that it shows for text kind 11
Each file: the encoded text on the first line, then one line per module row, '#' for a
dark module and '.' for a light one. No quiet zone is included.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import zlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "qr_symbols"

# (version, text) pairs. Level L keeps one block for version 3 and four equal blocks of
# 81 data codewords (20 error-correction codewords each) for version 11.
SYMBOLS = [
    (3, "https://www.example.org/dorvelle/qr?v=3&k=58"),
    (11, "https://www.example.org/dorvelle/qr?mode=statistics&version=11&unit=61&data=0123456789ABCDEF"),
]
LEVEL_L_BLOCKS = {3: (1, 55, 15), 11: (4, 81, 20)}  # blocks, data per block, EC per block
ALIGNMENT = {3: [6, 22], 11: [6, 30, 54]}
MASK = 2  # columns divisible by 3

# GF(256) with the QR polynomial x^8 + x^4 + x^3 + x^2 + 1.
EXP = [0] * 512
LOG = [0] * 256
value = 1
for power in range(255):
    EXP[power] = value
    LOG[value] = power
    value <<= 1
    if value & 0x100:
        value ^= 0x11D
for power in range(255, 512):
    EXP[power] = EXP[power - 255]


def gf_mul(a, b):
    return 0 if a == 0 or b == 0 else EXP[LOG[a] + LOG[b]]


def rs_remainder(data, count):
    generator = [1]
    for i in range(count):
        generator = [a ^ gf_mul(b, EXP[i]) for a, b in zip(generator + [0], [0] + generator)]
    remainder = list(data) + [0] * count
    for i in range(len(data)):
        factor = remainder[i]
        if factor:
            for j, g in enumerate(generator):
                remainder[i + j] ^= gf_mul(g, factor)
    return remainder[len(data):]


def bch(value, generator, generator_bits):
    shifted = value << (generator_bits - 1)
    while shifted.bit_length() >= generator_bits:
        shifted ^= generator << (shifted.bit_length() - generator_bits)
    return (value << (generator_bits - 1)) | shifted


def codewords(version, text):
    blocks, data_per_block, ec_per_block = LEVEL_L_BLOCKS[version]
    capacity = blocks * data_per_block
    payload = text.encode("ascii")
    bits = "0100" + format(len(payload), "016b" if version >= 10 else "08b")
    bits += "".join(format(byte, "08b") for byte in payload)
    bits += "0" * min(4, capacity * 8 - len(bits))
    bits += "0" * (-len(bits) % 8)
    data = [int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)]
    if len(data) > capacity:
        sys.exit(f"text too long for version {version}")
    pads = [0xEC, 0x11]
    while len(data) < capacity:
        data.append(pads[(len(data) - len(bits) // 8) % 2])
    split = [data[i * data_per_block:(i + 1) * data_per_block] for i in range(blocks)]
    ec = [rs_remainder(block, ec_per_block) for block in split]
    interleaved = [block[i] for i in range(data_per_block) for block in split]
    interleaved += [block[i] for i in range(ec_per_block) for block in ec]
    return interleaved


def symbol(version, text):
    size = 17 + 4 * version
    dark = [[False] * size for _ in range(size)]
    reserved = [[False] * size for _ in range(size)]

    def put(row, column, is_dark):
        dark[row][column] = is_dark
        reserved[row][column] = True

    for top, left in ((0, 0), (0, size - 7), (size - 7, 0)):
        for r in range(-1, 8):
            for c in range(-1, 8):
                row, column = top + r, left + c
                if 0 <= row < size and 0 <= column < size:
                    ring = max(abs(r - 3), abs(c - 3))
                    put(row, column, ring != 2 and ring != 4)
    for i in range(8, size - 8):
        put(6, i, i % 2 == 0)
        put(i, 6, i % 2 == 0)
    centres = ALIGNMENT[version]
    for row in centres:
        for column in centres:
            # The centres that fall on a finder pattern carry no alignment pattern.
            if (row, column) in ((6, 6), (6, centres[-1]), (centres[-1], 6)):
                continue
            for r in range(-2, 3):
                for c in range(-2, 3):
                    put(row + r, column + c, max(abs(r), abs(c)) != 1)
    # Format information (level L = 01), with the dark module beside it.
    format_bits = bch((0b01 << 3) | MASK, 0x537, 11) ^ 0x5412
    bit = [(format_bits >> i) & 1 == 1 for i in range(15)]
    for i in range(6):
        put(i, 8, bit[i])
    put(7, 8, bit[6])
    put(8, 8, bit[7])
    put(8, 7, bit[8])
    for i in range(9, 15):
        put(8, 14 - i, bit[i])
    for i in range(8):
        put(8, size - 1 - i, bit[i])
    for i in range(8, 15):
        put(size - 15 + i, 8, bit[i])
    put(size - 8, 8, True)
    if version >= 7:
        version_bits = bch(version, 0x1F25, 13)
        for i in range(18):
            on = (version_bits >> i) & 1 == 1
            put(i // 3, size - 11 + i % 3, on)
            put(size - 11 + i % 3, i // 3, on)

    data_bits = "".join(format(byte, "08b") for byte in codewords(version, text))
    index = 0
    column = size - 1
    upward = True
    while column > 0:
        if column == 6:
            column -= 1
        rows = range(size - 1, -1, -1) if upward else range(size)
        for row in rows:
            for c in (column, column - 1):
                if reserved[row][c]:
                    continue
                is_dark = index < len(data_bits) and data_bits[index] == "1"
                index += 1
                if c % 3 == 0:  # mask 2
                    is_dark = not is_dark
                dark[row][c] = is_dark
        column -= 2
        upward = not upward
    return dark


def png(dark, scale, border):
    size = len(dark) * scale + 2 * border
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            r, c = (y - border) // scale, (x - border) // scale
            inside = 0 <= y - border < len(dark) * scale and 0 <= x - border < len(dark) * scale
            row.append(0 if inside and dark[r][c] else 255)
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", size, size, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(
        b"IEND", b"")


def decode(dark):
    if shutil.which("zbarimg") is None:
        return None
    with tempfile.NamedTemporaryFile(suffix=".png") as file:
        file.write(png(dark, 4, 32))
        file.flush()
        result = subprocess.run(["zbarimg", "--raw", "-q", file.name], capture_output=True, text=True)
    return result.stdout.rstrip("\n")


def main():
    OUT.mkdir(exist_ok=True)
    for version, text in SYMBOLS:
        dark = symbol(version, text)
        decoded = decode(dark)
        if decoded is not None and decoded != text:
            sys.exit(f"version {version}: the decoder read {decoded!r}")
        lines = [text] + ["".join("#" if on else "." for on in row) for row in dark]
        (OUT / f"version{version}.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
