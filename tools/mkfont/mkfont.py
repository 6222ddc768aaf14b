#!/usr/bin/python3
"""mkfont: makes the phonetic font "Vocabrix Phonetic Plain" from DejaVu Sans.

Usage: /usr/bin/python3 mkfont.py DejaVuSans.ttf TABLE OUTPUT.ttf

TABLE holds one "BYTE CODEPOINT" line per phonetic symbol (what build/tools/mkfont/phonetic-table
prints). The font keeps printable ASCII and the IPA symbols of the table; each table byte (an
uppercase letter) is drawn with its IPA symbol's glyph, so transcriptions stored as ASCII read as
IPA. The family is renamed (the Bitstream Vera licence allows a modified font under another
name), the copyright and licence entries stay, and a note of the change is added.

Runs with Debian's python3 and python3-fonttools.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Vocabrix Phonetic Plain"
STYLE = "Regular"
POSTSCRIPT = "VocabrixPhoneticPlain-Regular"
NOTE = ("Modified from DejaVu Sans for Vocabrix: reduced to printable ASCII and IPA, "
        "with uppercase letters drawn as IPA symbols.")
# Name entries replaced: family, style, unique id, full name, PostScript name, typographic
# family and style, WWS family and style. Copyright (0), licence (13, 14) and the rest stay.
REPLACED_NAMES = {1, 2, 3, 4, 6, 16, 17, 21, 22}


def read_table(path):
    table = {}
    with open(path, encoding="ascii") as lines:
        for line in lines:
            fields = line.split()
            if len(fields) != 2 or len(fields[0]) != 1:
                raise SystemExit(f"mkfont: bad table line: {line!r}")
            table[ord(fields[0])] = int(fields[1], 16)
    return table


def point_bytes_at_ipa(font, table):
    best = font.getBestCmap()
    missing = [f"U+{cp:04X}" for cp in table.values() if cp not in best]
    if missing:
        raise SystemExit("mkfont: the font lacks " + ", ".join(missing))
    for sub in font["cmap"].tables:
        if sub.isUnicode() and sub.format != 14:
            for byte, cp in table.items():
                sub.cmap[byte] = best[cp]


def rename(font):
    name = font["name"]
    version = name.getDebugName(5) or "Version 1.0"
    # Windows English entries only (the Macintosh copies repeat them).
    name.names = [n for n in name.names
                  if n.nameID not in REPLACED_NAMES and n.platformID == 3 and n.langID == 0x409]
    entries = {
        1: FAMILY,
        2: STYLE,
        3: f"{FAMILY} {STYLE}; {version}",
        4: FAMILY,
        6: POSTSCRIPT,
        10: NOTE,
    }
    for name_id, text in entries.items():
        name.setName(text, name_id, 3, 1, 0x409)  # Windows, Unicode BMP, English


def main(argv):
    if len(argv) != 4:
        raise SystemExit("usage: mkfont.py DejaVuSans.ttf TABLE OUTPUT.ttf")
    source, table_path, output = argv[1:]
    table = read_table(table_path)
    font = TTFont(source)
    point_bytes_at_ipa(font, table)

    options = subset.Options()
    options.name_IDs = ["*"]
    options.drop_tables += ["MATH", "FFTM"]
    options.glyph_names = False
    options.notdef_outline = True
    # Unhinted, as Qt draws DejaVu with light autohinting anyway; the font stays small.
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=list(range(0x20, 0x7F)) + sorted(set(table.values())))
    subsetter.subset(font)

    rename(font)
    font.save(output)


if __name__ == "__main__":
    main(sys.argv)
