#!/usr/bin/python3
"""Prints each link of an HTML document as "folder<TAB>text", the folder being the href's
file URL turned back into a path, so that the evaluation tool's error report is read by
Python's own parser and URL decoder rather than the code under test."""

import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urlparse


class Links(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.href = None
        self.text = ""
        self.links = []

    def handle_starttag(self, tag, attrs):
        if tag == "a":
            self.href = dict(attrs).get("href", "")
            self.text = ""

    def handle_endtag(self, tag):
        if tag == "a" and self.href is not None:
            url = urlparse(self.href)
            self.links.append((url.scheme, unquote(url.path), self.text.strip()))
            self.href = None

    def handle_data(self, data):
        if self.href is not None:
            self.text += data


parser = Links()
with open(sys.argv[1], encoding="utf-8") as document:
    parser.feed(document.read())
for scheme, folder, text in parser.links:
    sys.stdout.buffer.write(f"{scheme}\t{folder}\t{text}\n".encode("utf-8"))
