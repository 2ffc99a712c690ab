"""Readers for the calculator's text data sources (character set, glyph art,
messages, token texts) shared by the table generator and the import tools."""
import dataclasses
import pathlib


@dataclasses.dataclass
class Char:
    code: int      # one-byte code, or high byte * 256 + low byte for a two-byte character
    text: str      # the Unicode text the character stands for
    meaning: str

    @property
    def encoded(self):
        return bytes([self.code]) if self.code < 0x100 else bytes([self.code >> 8, self.code & 0xFF])


def load_charset(path):
    chars = []
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        code, text, meaning = line.split("\t")
        chars.append(Char(int(code, 16), text, meaning))
    codes = [c.code for c in chars]
    texts = [c.text for c in chars]
    if len(set(codes)) != len(codes):
        raise SystemExit(f"{path}: a code is listed twice")
    if len(set(texts)) != len(texts):
        dup = sorted({t for t in texts if texts.count(t) > 1})
        raise SystemExit(f"{path}: texts listed twice: {dup}")
    return chars


class Encoder:
    """Turns UTF-8 text into the calculator's character code, longest match first."""

    def __init__(self, chars):
        self.by_text = {c.text: c for c in chars if c.code >= 0x10 and c.code != 0x7C}
        self.by_text["|"] = None  # the bar cursor is not a character of texts
        self.longest = max(len(t) for t in self.by_text)

    def encode(self, text, where=""):
        out = bytearray()
        count = 0
        i = 0
        while i < len(text):
            if text[i] == "\\":  # escapes: \xHH for a raw byte (message references, layout controls)
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            for n in range(min(self.longest, len(text) - i), 0, -1):
                ch = self.by_text.get(text[i:i + n])
                if ch is not None:
                    out += ch.encoded
                    count += 1
                    i += n
                    break
            else:
                raise SystemExit(f"{where}: no calculator character for {text[i]!r} in {text!r}")
        return bytes(out), count


@dataclasses.dataclass
class Glyph:
    code: int
    rows: list  # strings of '#' and '.'


def load_glyphs(path, width, height):
    glyphs = {}
    current = None
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").split("\n"), 1):
        if line.startswith("#") and current is None or not line:
            continue
        if line.startswith("@"):
            code = int(line[1:].split()[0], 16)
            if code in glyphs:
                raise SystemExit(f"{path}:{number}: glyph {code:X} drawn twice")
            current = Glyph(code, [])
            glyphs[code] = current
            continue
        if current is None or len(current.rows) == height:
            raise SystemExit(f"{path}:{number}: art row outside a glyph")
        if len(line) != width or set(line) - set("#."):
            raise SystemExit(f"{path}:{number}: glyph rows are {width} characters of '#' and '.'")
        current.rows.append(line)
    for g in glyphs.values():
        if len(g.rows) != height:
            raise SystemExit(f"{path}: glyph {g.code:X} has {len(g.rows)} rows, not {height}")
    return glyphs
