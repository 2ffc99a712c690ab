#!/usr/bin/python3
"""Reads an HTML document and prints each run of text inside <font> elements, one per
line as "face<TAB>size<TAB>text", with the attributes of the nearest enclosing font
elements that carry them. Consecutive text with the same attributes is one run. Used
to check the key log's clipboard HTML, and the HTML that unrtf makes of its RTF, with
Python's own parser rather than the code under test."""

import sys
from html.parser import HTMLParser


class FontRuns(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.runs = []
        self.fonts = 0

    def handle_starttag(self, tag, attrs):
        if tag == "font":
            self.fonts += 1
            self.stack.append(dict(attrs))

    def handle_endtag(self, tag):
        if tag == "font" and self.stack:
            self.stack.pop()

    def attribute(self, name):
        for attrs in reversed(self.stack):
            if name in attrs:
                return attrs[name]
        return ""

    def handle_data(self, data):
        if not self.stack:
            return
        key = (self.attribute("face"), self.attribute("size"))
        if self.runs and self.runs[-1][0] == key:
            self.runs[-1][1] += data
        else:
            self.runs.append([key, data])


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        parser = FontRuns()
        parser.feed(f.read())
        parser.close()
    print("fonts\t%d" % parser.fonts)
    for (face, size), text in parser.runs:
        print("%s\t%s\t%s" % (face, size, text))


if __name__ == "__main__":
    main()
