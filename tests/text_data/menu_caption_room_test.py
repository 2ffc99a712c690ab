#!/usr/bin/env python3
"""The menu data check gives each caption the cells of its row: a row without a mark the
whole 17, a setup choice one less for its prefix, a row that opens a list two less: the
sub-menu mark and a blank cell before it. Each case puts one caption into the committed list data and loads it."""
import pathlib
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts" / "text_data"))
import generate_tables  # noqa: E402
import text_data_model  # noqa: E402

SEVENTEEN = "Fraction impropre"


class MenuCaptionRoom(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.encoder = text_data_model.Encoder(text_data_model.load_charset(generate_tables.DATA / "charset.tsv"))
        cls.source = (generate_tables.DATA / "menu_captions.tsv").read_text(encoding="utf-8")

    def fits(self, row_start, caption, occurrence=0):
        """Whether the data check takes `caption` on the row that starts `row_start`
        ("list<TAB>item<TAB>"; the occurrence-th such row)."""
        rows = self.source.split("\n")
        hits = [i for i, row in enumerate(rows) if row.startswith(row_start)]
        self.assertGreater(len(hits), occurrence, row_start)
        rows[hits[occurrence]] = row_start + caption
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "menu_captions.tsv"
            path.write_text("\n".join(rows), encoding="utf-8")
            try:
                generate_tables.load_menu_lists(self.encoder, path)
            except SystemExit as refusal:
                self.assertIn("room for", str(refusal))
                return False
        return True

    def test_each_row_kind_takes_its_own_number_of_cells(self):
        cases = [
            ("a row without a mark", "EB74\tED37?25\t", 0, 17),
            ("a row that opens a list", "EB3D\tEB3E?36\t", 0, 15),
            ("a setup choice", "EB48\tEC25\t", 0, 16),
            ("the title row of a setup list", "EB64\tEC36\t", 0, 17),
            ("a grid cell", "EB30\tED15\t", 0, 8),
        ]
        for name, row_start, occurrence, room in cases:
            with self.subTest(name):
                self.assertTrue(self.fits(row_start, SEVENTEEN[:room], occurrence))
                self.assertFalse(self.fits(row_start, SEVENTEEN[:room] + "x", occurrence))


if __name__ == "__main__":
    unittest.main()
