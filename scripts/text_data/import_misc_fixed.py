#!/usr/bin/env python3
"""One-off import of the starting glyphs from the public-domain X11 "misc-fixed"
bitmap fonts (Debian package xfonts-base; convert with pcf2bdf first).

Writes the text-art glyph files under firmware/system/text/text_data/ for every code
of charset.tsv that the source font has; codes it lacks get an empty cell marked
"draw" to be drawn by hand. Once the art files are committed they are the
source: this script is kept to show where the starting shapes came from and is
not part of the build.

usage: import_misc_fixed.py BDF_DIR
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
DATA = HERE.parent.parent / "firmware" / "system" / "text" / "text_data"
sys.path.insert(0, str(HERE))
import text_data_model as model  # noqa: E402

# art file, width, rows, fonts tried in order (name, vertical offset, horizontal offset, embolden),
# the font of raised and lowered small characters, their top row raised and lowered.
SETS = [
    ("glyphs_small7.txt", 5, 7, [("5x7", 0, 0, False), ("5x8", 0, 0, False)], ("4x6", 0, 0), 0, 2),
    ("glyphs_small9.txt", 5, 9, [("6x9", 0, 0, False), ("5x8", 1, 0, False), ("5x7", 1, 0, False)],
     ("4x6", 0, 0), 0, 4),
    ("glyphs_large.txt", 10, 13, [("8x13B", 0, 1, False), ("8x13", 0, 1, True), ("9x15", -1, 0, False)],
     ("5x7", 0, 2), 1, 6),
]

# Raised and lowered characters are built from a small font's glyph of the plain character.
RAISED = dict(zip("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻ʳᵍ", "0123456789+-rg"))
LOWERED = dict(zip("₀₁₂₃₄₅₆₇₈₉ₚₙₑₘᴀʙɴ꜀ᵤʷ", "0123456789pnemABNcμ∞"))
# Characters drawn as another character's glyph with a bar or a hat above it, or as it stands.
MARKED = {"x\u0304": ("x", "bar"), "y\u0304": ("y", "bar"), "x\u0302": ("x", "hat"), "y\u0302": ("y", "hat")}
SAME = {"𝑥": "x", "𝑦": "y", "𝑧": "z", "ℯ": "e", "𝑖": "i", "𝐏": "P", "𝐂": "C"}


def load_bdf(path):
    glyphs, ascent = {}, 0
    lines = path.read_text(encoding="latin-1").split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("FONT_ASCENT"):
            ascent = int(line.split()[1])
        if line.startswith("STARTCHAR"):
            enc, bbx, bitmap = None, None, []
            while not lines[i].startswith("ENDCHAR"):
                t = lines[i]
                if t.startswith("ENCODING"):
                    enc = int(t.split()[1])
                elif t.startswith("BBX"):
                    bbx = list(map(int, t.split()[1:]))
                elif t == "BITMAP":
                    i += 1
                    while not lines[i].startswith("ENDCHAR"):
                        bitmap.append(int(lines[i], 16))
                        i += 1
                    break
                i += 1
            glyphs[enc] = (bbx, bitmap)
        i += 1
    return glyphs, ascent


def cell(glyph, ascent, width, rows, dy, dx):
    (w, h, xo, yo), bitmap = glyph
    bits = ((w + 7) // 8) * 8
    grid = [["."] * width for _ in range(rows)]
    top = ascent - (yo + h) + dy
    for r, value in enumerate(bitmap):
        for c in range(w):
            if (value >> (bits - 1 - c)) & 1:
                y, x = top + r, xo + c + dx
                if 0 <= y < rows and 0 <= x < width:
                    grid[y][x] = "#"
    return ["".join(row) for row in grid]


def embolden(rows):
    return ["".join("#" if r[i] == "#" or (i and r[i - 1] == "#") else "." for i in range(len(r))) for r in rows]


def widen(rows):
    """Doubles the middle column of an 8-pixel glyph: the large cell is 11 pixels, and a
    9-pixel-wide letter with 2-pixel stems reads like a calculator's LCD."""
    if all(r[9] == "." for r in rows):
        return [r[:5] + r[4:9] for r in rows]
    return rows


def shape(text, fonts, width, rows):
    if len(text) != 1:
        return None
    for glyphs, ascent, dy, dx, bold in fonts:
        if ord(text) in glyphs:
            art = cell(glyphs[ord(text)], ascent, width, rows, dy, dx)
            if bold:
                art = embolden(art)
            return widen(art) if width == 10 and dx == 1 else art
    return None


def moved(text, tiny, width, rows, top):
    glyphs, ascent, dx = tiny
    if ord(text) not in glyphs:
        return None
    art = cell(glyphs[ord(text)], ascent, width, rows + 8, 0, dx)
    while art and "#" not in art[0]:
        art = art[1:]
    art = [row for row in art]
    while art and "#" not in art[-1]:
        art.pop()
    out = ["." * width] * rows
    for i, row in enumerate(art):
        if 0 <= top + i < rows:
            out[top + i] = row
    return out


def marked(base, mark):
    rows = list(base)
    top = next(i for i, r in enumerate(rows) if "#" in r)
    cols = [i for i in range(len(rows[0])) if any(r[i] == "#" for r in rows)]
    left, right = cols[0], cols[-1]
    line = top - 2
    if mark == "bar":
        rows[line] = "".join("#" if left <= i <= right else "." for i in range(len(rows[0])))
    else:
        mid = (left + right) // 2
        rows[line] = "".join("#" if i == mid else "." for i in range(len(rows[0])))
        rows[line + 1] = "".join("#" if i in (mid - 1, mid + 1) else "." for i in range(len(rows[0])))
    return rows


def main():
    bdf_dir = pathlib.Path(sys.argv[1])
    charset = model.load_charset(DATA / "charset.tsv")
    for art, width, rows, chain, (tiny_name, tiny_dy, tiny_dx), raised_top, lowered_top in SETS:
        fonts = []
        for name, dy, dx, bold in chain:
            glyphs, ascent = load_bdf(bdf_dir / f"{name}.bdf")
            fonts.append((glyphs, ascent + dy, 0, dx, bold))
        tiny_glyphs, tiny_ascent = load_bdf(bdf_dir / f"{tiny_name}.bdf")
        tiny = (tiny_glyphs, tiny_ascent, tiny_dx)
        names = ", ".join(name for name, *_ in chain)
        out = [f"# {width} x {rows} glyphs; starting shapes from the public-domain misc-fixed fonts {names}, {tiny_name}"]
        for ch in charset:
            if ch.code < 0x10 or ch.code == 0x7C or 0x1A <= ch.code <= 0x1F:
                continue
            if ch.code > 0xFF and art == "glyphs_small7.txt":
                continue
            text = ch.text
            if text in RAISED:
                found = moved(RAISED[text], tiny, width, rows, raised_top)
            elif text in LOWERED:
                found = moved(LOWERED[text], tiny, width, rows, lowered_top)
            elif text in MARKED:
                base, mark = MARKED[text]
                found = marked(shape(base, fonts, width, rows), mark)
            else:
                found = shape(SAME.get(text, text), fonts, width, rows)
            if found:
                out.append(f"@{ch.code:02X} {ch.text}")
                out.extend(found)
            else:
                out.append(f"@{ch.code:02X} {ch.text} draw")
                out.extend(["." * width] * rows)
        (DATA / art).write_text("\n".join(out) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
