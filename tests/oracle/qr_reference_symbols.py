#!/usr/bin/python3
"""Writes reference QR Code symbols for the firmware's encoder and symbol drawing.

The bits come from Debian's python3-qrcode (7.4.2), given the segments (mode and
characters of each), version, error-correction level and mask explicitly, so that only the
library's bit stream, Reed-Solomon code, interleaving, placement, masks and format and
version information are relied on. Run it with Debian's own interpreter (/usr/bin/python3):
another python3 earlier on the PATH may not see Debian's modules.

The library knows neither the structured-append header nor Kanji segments. A small shim
adds them to the library's own bit stream:
  * a segment object whose mode is 3 (indicator 0011) and whose "length" is the
    structured-append byte, written in an 8-bit count field, followed by the parity in
    8 bits: the standard's 20-bit header;
  * a segment object of the library's Kanji mode (indicator 1000, count widths 8/10/12
    from the library) writing each Shift-JIS pair in 13 bits: subtract 0x8140 from
    0x8140-0x9FFC and 0xC140 above, then high byte * 0xC0 + low byte.

Output (committed): qr_reference_symbols.txt. For every case:
  case NAME version V level L|M append HH parity HH
  text HEX...                 the whole text, one byte per two hex digits
  codewords HEX...            the final codeword sequence
  mask M                      eight times, masks 0 to 7, each followed by
  ROW                         one line per module row: the row's modules as bits, dark = 1,
                              most significant first, padded with zeros to whole hex digits
"""
import pathlib

import qrcode
from qrcode import util

OUT = pathlib.Path(__file__).resolve().parent / "qr_reference_symbols.txt"

NUMERIC, ALPHANUMERIC, BYTE, KANJI = "N", "A", "B", "K"
STRUCTURED_APPEND_MODE = 3
LEVELS = {"L": qrcode.constants.ERROR_CORRECT_L, "M": qrcode.constants.ERROR_CORRECT_M}
# Data codewords of the versions and levels compared.
DATA_CODEWORDS = {(3, "L"): 55, (3, "M"): 44, (11, "L"): 324, (11, "M"): 254}
KANJI_TEXT = "漢字".encode("shift_jis")  # 8A BF 8E 9A

_library_length_in_bits = util.length_in_bits


def _length_in_bits(mode, version):
    if mode == STRUCTURED_APPEND_MODE:
        return 8
    return _library_length_in_bits(mode, version)


util.length_in_bits = _length_in_bits


class StructuredAppendHeader:
    mode = STRUCTURED_APPEND_MODE

    def __init__(self, position_and_count, parity):
        self.position_and_count = position_and_count
        self.parity = parity

    def __len__(self):
        return self.position_and_count

    def write(self, buffer):
        buffer.put(self.parity, 8)


class KanjiSegment:
    mode = util.MODE_KANJI

    def __init__(self, data):
        assert len(data) % 2 == 0
        self.data = data

    def __len__(self):
        return len(self.data) // 2

    def write(self, buffer):
        for i in range(0, len(self.data), 2):
            code = self.data[i] << 8 | self.data[i + 1]
            code -= 0x8140 if code <= 0x9FFC else 0xC140
            buffer.put((code >> 8) * 0xC0 + (code & 0xFF), 13)


LIBRARY_MODES = {NUMERIC: util.MODE_NUMBER, ALPHANUMERIC: util.MODE_ALPHA_NUM, BYTE: util.MODE_8BIT_BYTE}


def library_segments(segments, append, parity):
    data = [StructuredAppendHeader(append, parity)] if append else []
    for mode, chars in segments:
        data.append(KanjiSegment(chars) if mode == KANJI else util.QRData(chars, mode=LIBRARY_MODES[mode]))
    return data


def stream_bits(segments, append, version):
    """Length of the bit stream before the terminator, as the library builds it."""
    buffer = util.BitBuffer()
    for data in library_segments(segments, append, 0):
        buffer.put(data.mode, 4)
        buffer.put(len(data), util.length_in_bits(data.mode, version))
        data.write(buffer)
    return len(buffer)


def filled(prefix, tail_mode, tail_char, append, version, level):
    """The prefix and the longest tail of one mode that still fits the capacity."""
    capacity = 8 * DATA_CODEWORDS[(version, level)]
    n = 1
    while stream_bits(prefix + [(tail_mode, tail_char(n + 1))], append, version) <= capacity:
        n += 1
    return prefix + [(tail_mode, tail_char(n))]


def digits(n):
    return bytes(b"0123456789"[(7 * i + 3) % 10] for i in range(n))


def alphanumerics(n):
    """Letters first, so that the tail starts an alphanumeric segment; digit runs of 10."""
    return bytes(util.ALPHA_NUM[(10 + i) % 45] for i in range(n))


# Segment boundaries chosen where the firmware's look-ahead ends them at both versions'
# thresholds: a 17-digit run ends an alphanumeric segment, a Kanji pair ends a byte one.
MIXED = [
    (ALPHANUMERIC, b"DORVELLE/QR:"),
    (NUMERIC, b"31415926535897932"),
    (BYTE, b"ab?"),
    (KANJI, KANJI_TEXT),
    (ALPHANUMERIC, b"OK"),
]


def cases():
    for version, level in DATA_CODEWORDS:
        tag = f"{version}{level}"
        # Version 11 fills with alphanumerics: digits would pass the 504-byte text buffer.
        tail_mode, tail = (NUMERIC, digits) if version == 3 else (ALPHANUMERIC, alphanumerics)
        yield f"mixed-{tag}", version, level, 0, 0, MIXED
        yield f"mixed-append-{tag}", version, level, 0x12, 0xA5, MIXED
        yield f"fill-{tag}", version, level, 0, 0, filled([(BYTE, b"x=")], tail_mode, tail, 0, version, level)
        yield f"fill-append-{tag}", version, level, 0x21, 0x3C, filled(
            [(KANJI, KANJI_TEXT)], tail_mode, tail, 0x21, version, level)


def symbol(version, level, append, parity, segments, mask):
    qr = qrcode.QRCode(version=version, error_correction=LEVELS[level], mask_pattern=mask, border=0)
    qr.data_list = library_segments(segments, append, parity)
    qr.make(fit=False)
    return qr.data_cache, qr.modules


def row_hex(row):
    bits = "".join("1" if dark else "0" for dark in row)
    bits += "0" * (-len(bits) % 4)
    return format(int(bits, 2), f"0{len(bits) // 4}X")


def main():
    lines = []
    for name, version, level, append, parity, segments in cases():
        text = b"".join(chars for _, chars in segments)
        lines.append(f"case {name} version {version} level {level} append {append:02X} parity {parity:02X}")
        lines.append("text " + text.hex().upper())
        for mask in range(8):
            codewords, modules = symbol(version, level, append, parity, segments, mask)
            if mask == 0:
                lines.append("codewords " + bytes(codewords).hex().upper())
            lines.append(f"mask {mask}")
            lines.extend(row_hex(row) for row in modules)
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
