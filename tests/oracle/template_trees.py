#!/usr/bin/env python3
"""Writes random well-formed expressions of natural input with what the input-line
scanners must find in them. Every expression is built as a tree and written out twice by
the tree's own rules, never by scanning bytes:

- Natural bytes: a template is its token and its parts in the skeleton of its shape
  (T 1A p 1B; T 1A p1 1C p2 1B; T 1D 1A p1 1B 1A p2 1B 1E; T 1A p1 1C p2 1C p3 1B;
  18 1F 1D 1A p1 1B 1A p2 1B 1A p3 1B 1E), an empty part is the placeholder 19.
- Linear bytes, each attributed to the natural token that produced it: a template of
  shape 0, 1 or 3 is its token, its parts split by commas and a closing bracket D0 (the
  recurring mark 2F takes no bracket); a fraction is 60 60 a D0 C8 60 b D0 D0, a root of
  index n is 60 60 n D0 CA x D0 D0, a mixed fraction 60 60 w D0 C8 60 n D0 C8 60 d D0 D0.
  Everything else is copied.

Elements: number literals, variables, two-byte tokens (some with a second byte that equals
a structure byte), operators, bracket groups "(" ... ")", functions with their bracket,
functions that take one comma, and all fourteen templates, nested; a power follows an
element.

Rows:
  tree <natural> <linear> <templates> <closers> <map>
    templates: at:part0start,part0end/part1start,part1end/...:end  (absolute offsets)
    closers:   at:owner:part for every 1B and 1E
    map:       for each linear offset a (and one past the end) the natural offset of the
               token whose output holds byte a (past the end: the natural length)
  bad <natural> <offset>  a mutated expression the nesting check refuses at <offset>:
    an opening bracket left open at the start of a part, a comma directly in a part, a
    closing bracket that matches nothing, a join 1B 1A that no fraction or root owns.

Run:  /usr/bin/python3 tests/oracle/template_trees.py   (rewrites template_trees.txt)
"""

import random
from pathlib import Path

SHAPES = {0x18: 4, 0x2F: 0, 0x50: 3, 0x51: 3, 0x52: 1, 0x53: 3, 0x68: 0, 0x72: 0,
          0x73: 0, 0x74: 0, 0x7D: 1, 0xC8: 2, 0xC9: 0, 0xCA: 2}
PARTS = {0: 1, 1: 2, 2: 2, 3: 3, 4: 3}
VARIABLES = [0x40, 0x41, 0x42, 0x47, 0x48, 0x21]
TWO_BYTE = [(0xFB, 0x20), (0xFD, 0x1B), (0xFD, 0x1D), (0xFD, 0x10), (0xFE, 0x13), (0xFD, 0x1A)]
OPERATORS = [0xA6, 0xA7, 0xA8, 0xA9]
BRACKET_FUNCTIONS = [0x60, 0x77, 0x75, 0x68, 0x74]   # one argument (68, 74 in linear form)
COMMA_FUNCTIONS = [0x7E, 0x7F, 0x88, 0x89, 0x7D]     # one comma (7D in linear form)


class Out:
    """Natural bytes, linear bytes with the natural offset of each, and what was found."""

    def __init__(self):
        self.nat = []
        self.lin = []
        self.src = []
        self.templates = []   # (at, [(start, end)], end)
        self.closers = []     # (at, owner, part)
        self.top_templates = []

    def token(self, *data, linear=True):
        at = len(self.nat)
        self.nat += data
        if linear:
            self.emit(at, *data)
        return at

    def emit(self, at, *data):
        self.lin += data
        self.src += [at] * len(data)


def literal(rng):
    digits = [0x30 + rng.randrange(10) for _ in range(rng.randint(1, 3))]
    if rng.random() < 0.2:
        digits += [0x2E] + [0x30 + rng.randrange(10)]
    if rng.random() < 0.1:
        digits += [0x2D, 0x30 + rng.randrange(1, 10)]
    return digits


def expression(o, rng, depth, top):
    """A run of elements joined by operators; at top level templates are noted."""
    count = rng.randint(1, 3 if depth < 3 else 1)
    for i in range(count):
        if i:
            o.token(rng.choice(OPERATORS))
        element(o, rng, depth, top)
        if rng.random() < 0.15 and depth < 3:
            template(o, rng, 0xC9, depth, top)


def element(o, rng, depth, top):
    r = rng.random()
    if r < 0.25 or depth >= 3:
        for digit in literal(rng):
            o.token(digit)
    elif r < 0.35:
        o.token(rng.choice(VARIABLES))
    elif r < 0.45:
        o.token(*rng.choice(TWO_BYTE))
    elif r < 0.55:
        o.token(rng.choice(BRACKET_FUNCTIONS))
        expression(o, rng, depth + 1, False)
        o.token(0xD0)
    elif r < 0.62:
        o.token(rng.choice(COMMA_FUNCTIONS))
        expression(o, rng, depth + 1, False)
        o.token(0x2C)
        expression(o, rng, depth + 1, False)
        o.token(0xD0)
    else:
        token = rng.choice([t for t in SHAPES if t != 0xC9])
        template(o, rng, token, depth, top)


def part(o, rng, depth, token):
    if token == 0x2F:
        for _ in range(rng.randint(1, 3)):
            o.token(0x30 + rng.randrange(10))
    elif rng.random() < 0.2:
        o.token(0x19)
    else:
        expression(o, rng, depth + 1, False)


def template(o, rng, token, depth, top):
    shape = SHAPES[token]
    at = len(o.nat)
    parts = []
    if shape in (0, 1, 3):
        o.token(token)
        o.token(0x1A, linear=False)
        for n in range(PARTS[shape]):
            if n:
                o.token(0x1C, linear=False)
                o.emit(len(o.nat) - 1, 0x2C)
            start = len(o.nat)
            part(o, rng, depth, token)
            parts.append((start, len(o.nat)))
        end = o.token(0x1B, linear=False)
        if token != 0x2F:
            o.emit(end, 0xD0)
    else:
        if shape == 4:
            o.token(0x18, 0x1F, linear=False)
        else:
            o.token(token, linear=False)
        o.emit(o.token(0x1D, linear=False), 0x60)
        joiner = 0xCA if token == 0xCA else 0xC8
        for n in range(PARTS[shape]):
            opener = o.token(0x1A, linear=False)
            if n == 0 or joiner == 0xC8:
                o.emit(opener, 0x60)
            start = len(o.nat)
            part(o, rng, depth, token)
            parts.append((start, len(o.nat)))
            close = o.token(0x1B, linear=False)
            o.emit(close, 0xD0)
            if n + 1 < PARTS[shape]:
                o.emit(close, joiner)
        end = o.token(0x1E, linear=False)
        o.emit(end, 0xD0)
    o.templates.append((at, parts, end))
    for n, (start, stop) in enumerate(parts):
        if o.nat[stop] == 0x1B:
            o.closers.append((stop, at, n))
    if shape in (2, 4):
        o.closers.append((end, at, PARTS[shape] - 1))
    if top and depth == 0:
        o.top_templates.append(at)


def hexes(data):
    return "".join(f"{b:02X}" for b in data)


def tree_row(o):
    templates = ";".join(
        f"{at}:" + "/".join(f"{s},{e}" for s, e in parts) + f":{end}" for at, parts, end in o.templates)
    closers = ";".join(f"{at}:{owner}:{n}" for at, owner, n in sorted(o.closers))
    mapping = ",".join(str(s) for s in o.src + [len(o.nat)])
    return f"tree {hexes(o.nat)} {hexes(o.lin)} {templates or '-'} {closers or '-'} {mapping}"


def mutations(o, rng):
    """Each mutation and the offset of the token the check must blame."""
    rows = []
    nat = o.nat
    starts = [s for _, parts, _ in o.templates for s, _ in parts]
    if starts:
        s = rng.choice(starts)
        rows.append((nat[:s] + [0x60] + nat[s:], s))   # a bracket that crosses the part's end
        s = rng.choice(starts)
        rows.append((nat[:s] + [0x2C] + nat[s:], s))   # a comma directly in a part
        s = rng.choice(starts)
        rows.append((nat[:s] + [0xD0] + nat[s:], s))   # ")" with nothing open in its part
    if nat:
        rows.append((nat + [0xD0], len(nat)))          # ")" with nothing open before it
    for at in o.top_templates:
        shape = SHAPES[nat[at]] if nat[at] != 0x18 else 4
        if nat[at] in (0xC8, 0xCA):
            broken = nat[:at] + [0x31] + nat[at + 1:]  # a join no fraction or root owns
        elif nat[at] == 0x18:
            broken = nat[:at] + [0x31] + nat[at + 1:]
        elif shape == 0 and nat[at] != 0x2F:
            end = next(e for a, _, e in o.templates if a == at)
            broken = nat[:end + 1] + [0x1A, 0x31, 0x1B] + nat[end + 1:]
            broken[end] = 0x1B
            rows.append((broken, end))
            continue
        else:
            continue
        first_close = next(parts for a, parts, _ in o.templates if a == at)[0][1]
        rows.append((broken, first_close))
    return rows


def main():
    rng = random.Random(16)
    lines = ["# tree natural linear templates closers map | bad natural offset (see template_trees.py)"]
    bad = []
    while len(lines) < 401:
        o = Out()
        expression(o, rng, 0, True)
        if len(o.nat) > 190:
            continue
        lines.append(tree_row(o))
        for data, at in mutations(o, rng):
            if len(data) <= 199:
                bad.append(f"bad {hexes(data)} {at}")
    lines += bad
    Path(__file__).with_suffix(".txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
