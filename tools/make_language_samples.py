#!/usr/bin/env python3
"""Builds the sample language files that the program carries inside itself.

The samples are kept as UTF-8 text in src/lang/samples/<name>.utf8.txt, one
entry per line. This script turns each into the bytes the program writes out:
the sample's own code page (strict, so a character the code page lacks is an
error here rather than a "?" in a user's window), CR LF after every line and
the sample's trailing NUL bytes. "@HOME_PAGE_BARE@" becomes the home page
address of src/lang/maker_addresses.h without its trailing "/".

    tools/make_language_samples.py          rewrite src/lang/samples/*.lng
    tools/make_language_samples.py --check  fail when a stored file is stale
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SAMPLES = ROOT / "src" / "lang" / "samples"
ADDRESSES = ROOT / "src" / "lang" / "maker_addresses.h"

# name, code page, NUL bytes after the last line
LAYOUT = [
    ("chinesegb2312", "gb2312", 3),
    ("chinesebig5", "big5", 1),
    ("english", "ascii", 0),
]


def home_page_bare():
    text = ADDRESSES.read_text(encoding="utf-8")
    match = re.search(r'kHomePageAddress\s*=\s*"([^"]+)"', text)
    if not match or not match.group(1).endswith("/"):
        sys.exit("kHomePageAddress not found in %s or not ending in '/'" % ADDRESSES)
    return match.group(1)[:-1]


def build(name, code_page, nuls, home):
    source = (SAMPLES / (name + ".utf8.txt")).read_text(encoding="utf-8")
    lines = source.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    text = "".join(line.replace("@HOME_PAGE_BARE@", home) + "\r\n" for line in lines)
    try:
        data = text.encode(code_page, "strict")
    except UnicodeEncodeError as error:
        sys.exit("%s: %r is not in %s" % (name, text[error.start : error.end], code_page))
    return data + b"\0" * nuls


def main():
    check = "--check" in sys.argv[1:]
    home = home_page_bare()
    stale = []
    for name, code_page, nuls in LAYOUT:
        data = build(name, code_page, nuls, home)
        target = SAMPLES / (name + ".lng")
        if check:
            if not target.exists() or target.read_bytes() != data:
                stale.append(target.name)
        else:
            target.write_bytes(data)
    if stale:
        sys.exit("stale, run tools/make_language_samples.py: " + ", ".join(stale))


if __name__ == "__main__":
    main()
