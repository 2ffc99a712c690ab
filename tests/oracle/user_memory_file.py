#!/usr/bin/env python3
"""Writes reference files for the user-memory file tests, independently of the C++ code.

Output (committed), in tests/oracle/user_memory/:
  file_key.txt  the RC4 key of the default pass phrase "PlumVase": the first 16 bytes of
                its SHA-1 digest (Python's hashlib), in hexadecimal
  UData.mem     a complete encrypted file for the RAM pattern below, the product name
                "TORRIVAN Simulator Ver.USB" and the application name "dorvelle_oracle"

RAM pattern: byte i of the 0x4000 saved bytes is (i * 131 + (i >> 8) * 7 + 0x5A) mod 256.
"""
import hashlib
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "user_memory"
PASS_PHRASE = b"PlumVase"
PRODUCT = "TORRIVAN Simulator Ver.USB"
APPLICATION = "dorvelle_oracle"


def rc4(key: bytes, data: bytes) -> bytes:
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def main() -> None:
    key = hashlib.sha1(PASS_PHRASE).digest()[:16]
    ram = bytes((i * 131 + (i >> 8) * 7 + 0x5A) & 0xFF for i in range(0x4000))
    body = (ram + struct.pack("<I", 0x100) + PRODUCT.encode("utf-16-le") + b"\0" +
            APPLICATION.encode("utf-16-le") + b"\0\0" + bytes(12))
    checksum = (-sum(body)) & 0xFFFF
    plain = body + bytes([checksum >> 8, 0, checksum & 0xFF, 0])
    OUT.mkdir(exist_ok=True)
    (OUT / "file_key.txt").write_text(key.hex() + "\n")
    (OUT / "UData.mem").write_bytes(rc4(key, plain))


if __name__ == "__main__":
    main()
