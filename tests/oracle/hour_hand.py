#!/usr/bin/env python3
"""The clock's hour hand for Hn 0-11 as pixel sets, from the hand's rules in words.

Blocks start at the hand's start and move by its step after each block. Hn 0, 3, 6, 9:
seven 4x4 blocks. Hn 1, 5, 7, 11: eight blocks, the 3rd and 7th 4x1 and the others 4x2;
for 1 and 11 y grows by 1 just before each thin block, for 5 and 7 it shrinks by 1 just
after each. Hn 2, 4, 8, 10: seven blocks, the 4th 2x4 and the others 3x4; for 8 and 10 x
grows by 1 just before the narrow block, for 2 and 4 it shrinks by 1 just after. Then a
tip at the position (X, Y) after the last step.

Lines:  hand <Hn> <x,y;x,y;...>   (sorted by y, then x)

Run:  /usr/bin/python3 tests/oracle/hour_hand.py   (rewrites hour_hand.txt)
"""

from pathlib import Path

HERE = Path(__file__).resolve().parent
START = {0: (33, 28, 0, -2), 1: (34, 30, 1, -2), 2: (35, 29, 2, -1), 3: (35, 30, 2, 0), 4: (35, 31, 2, 1),
         5: (33, 31, 1, 2), 6: (33, 32, 0, 2), 7: (33, 31, -1, 2), 8: (32, 31, -2, 1), 9: (31, 30, -2, 0),
         10: (32, 29, -2, -1), 11: (32, 30, -1, -2)}
TIPS = {1: [(0, 1, 1, 1)], 5: [(0, 0, 4, 1), (0, 1, 3, 1)], 7: [(0, 0, 4, 1), (1, 1, 3, 1)], 11: [(3, 1, 1, 1)],
        2: [(-1, 0, 1, 1), (1, 3, 1, 1)], 4: [(0, 3, 1, 1), (1, 0, 1, 2)], 8: [(1, 0, 1, 2), (2, 3, 1, 1)],
        10: [(3, 0, 1, 1), (1, 3, 1, 1)]}


def hand(hn):
    x, y, dx, dy = START[hn]
    pixels = set()

    def block(bx, by, w, h):
        pixels.update((bx + i, by + j) for i in range(w) for j in range(h))

    if hn % 3 == 0:
        blocks = [(4, 4)] * 7
    elif hn in (1, 5, 7, 11):
        blocks = [(4, 1) if k in (3, 7) else (4, 2) for k in range(1, 9)]
    else:
        blocks = [(2, 4) if k == 4 else (3, 4) for k in range(1, 8)]
    for k, (w, h) in enumerate(blocks, start=1):
        special = (w, h) in ((4, 1), (2, 4))
        if special and hn in (1, 11):
            y += 1
        if special and hn in (8, 10):
            x += 1
        block(x, y, w, h)
        if special and hn in (5, 7):
            y -= 1
        if special and hn in (2, 4):
            x -= 1
        x += dx
        y += dy
    for ox, oy, w, h in TIPS.get(hn, []):
        block(x + ox, y + oy, w, h)
    return sorted(pixels, key=lambda p: (p[1], p[0]))


def main():
    lines = [f"# {__doc__.splitlines()[0]}"]
    for hn in range(12):
        lines.append(f"hand {hn} " + ";".join(f"{x},{y}" for x, y in hand(hn)))
    (HERE / "hour_hand.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
