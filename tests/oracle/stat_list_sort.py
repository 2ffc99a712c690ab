#!/usr/bin/python3
"""The statistics list's sort, modelled from its description: a Shell sort with Knuth's gaps
(1, 4, 13, 40, 121, the largest below n first), each gap pass an insertion sort that moves
a row past another only when the other's key is strictly greater. Keys compare by value
(fractions), so a mark or an exact form cannot change the order.

Writes stat_list_sort.txt, one case a line:
  sort NAME CELLS COLUMN MODESUB | CELL,CELL,... (row by row) | ORDER
ORDER lists the source rows of the sorted list, 0-based, ascending; a descending sort is its
exact reverse. Cells are decimal texts.
"""
import random
from fractions import Fraction
from pathlib import Path


def key_cell(column, mode_sub):
    return 1 if column == 2 and mode_sub == 1 else column


def shell_sort(keys):
    """The source rows in the order the sort leaves them."""
    n = len(keys)
    order = list(range(n))
    gap = 1
    while 3 * gap + 1 < n:
        gap = 3 * gap + 1
    while gap > 0:
        for i in range(gap, n):
            if keys[order[i - gap]] > keys[order[i]]:
                kept = order[i]
                j = i
                while True:
                    order[j] = order[j - gap]
                    j -= gap
                    if not (j >= gap and keys[order[j - gap]] > keys[kept]):
                        break
                order[j] = kept
        gap //= 3
    return order


def case(name, cells, column, mode_sub, rows):
    keys = [Fraction(row[key_cell(column, mode_sub)]) for row in rows]
    order = shell_sort(keys)
    # With distinct keys any correct sort agrees.
    if len(set(keys)) == len(keys):
        assert order == sorted(range(len(rows)), key=lambda r: keys[r])
    assert [keys[r] for r in order] == sorted(keys)
    flat = ",".join(cell for row in rows for cell in row)
    return f"sort {name} {cells} {column} {mode_sub} | {flat} | {','.join(map(str, order))}"


KEY_VALUES = ["-5", "-1.5", "-0.001", "0", "0.001", "1", "1.5", "2", "3.25", "7", "1E5", "123456.789"]


def main():
    lines = []
    x = ["3.5", "1", "2", "1", "5"]
    f = ["2", "1", "1", "3", "1"]
    one_var = [[a, b] for a, b in zip(x, f)]
    lines.append(case("OneVariableByX", 2, 0, 1, one_var))
    lines.append(case("OneVariableByFrequency", 2, 2, 1, one_var))
    y = ["4", "0", "4", "0.5", "10"]
    two_var = [[a, b] for a, b in zip(x, y)]
    lines.append(case("TwoVariableByX", 2, 0, 2, two_var))
    lines.append(case("TwoVariableByY", 2, 1, 2, two_var))
    three = [[a, b, c] for a, b, c in zip(x, y, f)]
    for column in range(3):
        lines.append(case(f"TwoVariableFrequencyColumn{column}", 3, column, 2, three))

    rng = random.Random(40)
    # (cells, column, MODE_sub): x alone; x and frequency by each; x and y by each; all three.
    layouts = [(1, 0, 1), (2, 0, 1), (2, 2, 1), (2, 0, 2), (2, 1, 2), (3, 0, 2), (3, 1, 2), (3, 2, 2)]
    for cells, column, mode_sub in layouts:
        for n in (2, 3, 4, 5, 13, 14, 40, 41, 80, 121, 122, 160):
            if cells * n > 160:
                continue
            rows = []
            for r in range(n):
                row = [str(r + 1000 * c) for c in range(cells)]
                row[key_cell(column, mode_sub)] = rng.choice(KEY_VALUES)
                rows.append(row)
            lines.append(case(f"Random{cells}x{n}c{column}m{mode_sub}", cells, column, mode_sub, rows))
    Path(__file__).with_suffix(".txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
