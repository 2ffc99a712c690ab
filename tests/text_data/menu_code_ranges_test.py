#!/usr/bin/env python3
"""A run of menu items named by its lists ("range<TAB>items of EB97<TAB>name") takes its ends
from their items: an item added to a list widens the run without the range row being
touched, and a list whose items no longer fill one run of codes is refused by name. Each
case changes the committed captions and loads the names."""
import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts" / "text_data"))
import generate_tables  # noqa: E402


class MenuCodeRanges(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.source = (generate_tables.DATA / "menu_captions.tsv").read_text(encoding="utf-8")

    def ranges(self, change):
        """{name: value} of the ranges after `change` (old row text, new row text)."""
        old, new = change
        self.assertIn(old, self.source)
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "menu_captions.tsv"
            path.write_text(self.source.replace(old, new, 1), encoding="utf-8")
            return {name: value for _, name, value, _ in generate_tables.load_menu_names(path)
                    if value.startswith("MenuCodeRange")}

    def refusal(self, change):
        with self.assertRaises(SystemExit) as refused:
            self.ranges(change)
        return str(refused.exception)

    def test_a_run_follows_the_items_of_its_list(self):
        cases = [
            ("the data as committed", ("EB97\tED21\ta≤x≤b\n", "EB97\tED21\ta≤x≤b\n"), "0xED19, 0xED21"),
            ("an item added at the end", ("EB97\tED21\ta≤x≤b\n", "EB97\tED21\ta≤x≤b\nEB97\tED22\tx≠a\n"),
             "0xED19, 0xED22"),
            ("an item added before the first", ("EB97\tED19\tx<a\n", "EB97\tED18\tx≠a\nEB97\tED19\tx<a\n"),
             "0xED18, 0xED21"),
        ]
        for name, change, ends in cases:
            with self.subTest(name):
                self.assertEqual(self.ranges(change)["NumberLineTypeItems"], f"MenuCodeRange{{{ends}}}")

    def test_a_run_over_several_lists_spans_them_all(self):
        change = ("EB6F\tEC1A\tNorm 2\n", "EB6F\tEC1A\tNorm 2\nEB6F\tEC1B\tNorm 3\n")
        self.assertEqual(self.ranges(change)["DisplayFormatItems"], "MenuCodeRange{0xEC05, 0xEC1B}")

    def test_items_that_leave_a_gap_or_no_list_are_refused(self):
        cases = [
            ("an item moved away from the run", ("EB97\tED21\t", "EB97\tED24\t"), "ED19-ED24 lacks ED21 ED22 ED23"),
            ("an item of another page", ("EB97\tED21\t", "EB97\tEE21\t"), "lacks ED21 ED22"),
            ("a code that is no list", ("items of EB97\t", "items of EB99\t"), "EB99 is no list"),
        ]
        for name, change, words in cases:
            with self.subTest(name):
                self.assertIn(words, self.refusal(change))


if __name__ == "__main__":
    unittest.main()
