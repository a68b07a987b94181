#!/usr/bin/env python3
"""Subsets the game's fonts to the characters of its own texts and of the players' names.

    subset_fonts.py [--alphabets-only] TEXT_FILE PLAN_FILE OUT_DIR

A player types a name for the boards in any script the game's languages use, so beyond the
texts the fonts keep whole alphabets (Latin with its extensions and accents, Cyrillic,
Devanagari, kana, the Hangul letters an input method composes with) and the common sets of
Chinese characters and Hangul syllables (GB 2312's first level, KS X 1001's syllables).
--alphabets-only leaves the two common sets out: they are four megabytes of the CJK face,
more than the whole browser page's first load (there a hanzi or syllable outside the
game's own texts is drawn as the missing-glyph box).

TEXT_FILE and PLAN_FILE come from velkaro_font_plan (built from the game's sources): the
characters, and one line per text face "<subset file> TAB <face number> TAB <full font>
TAB <face number in it>". Faces that share a subset file are written as one collection in
which each face keeps its number; numbers that no face asks for hold a placeholder face with
no characters. Every font keeps all of its layout features (Devanagari conjuncts, the CJK
local forms) and its hinting, so the text looks exactly as with the full fonts.
"""

import os
import sys
from collections import OrderedDict

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def options():
    o = subset.Options()
    o.layout_features = ["*"]
    o.layout_scripts = ["*"]
    o.name_IDs = ["*"]
    o.name_languages = ["*"]
    o.name_legacy = True
    o.notdef_outline = True
    o.legacy_kern = True
    o.hinting = True
    o.desubroutinize = False
    o.prune_unicode_ranges = False
    return o


def subset_face(path, number, text):
    font = TTFont(path, fontNumber=number, lazy=False, recalcTimestamp=False)
    subsetter = subset.Subsetter(options())
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def span(first, last):
    return "".join(chr(c) for c in range(first, last + 1))


def double_byte_set(codec, rows, cells=range(0xA1, 0xFF)):
    """The characters of a double-byte national set, row by row."""
    out = []
    for row in rows:
        for cell in cells:
            try:
                out.append(bytes([row, cell]).decode(codec))
            except UnicodeDecodeError:
                pass
    return "".join(out)


def name_characters(alphabets_only):
    alphabets = (span(0x20, 0x24F) + span(0x300, 0x36F) + span(0x400, 0x4FF) +
                 span(0x900, 0x97F) + span(0x3000, 0x303F) + span(0x3040, 0x30FF) +
                 span(0x3131, 0x318E) + span(0xFF01, 0xFF5E))
    if alphabets_only:
        return alphabets
    return (alphabets +
            double_byte_set("gb2312", range(0xB0, 0xD8)) +  # the 3,755 common hanzi
            double_byte_set("euc_kr", range(0xB0, 0xC9)))  # the 2,350 common syllables


def main(argv):
    alphabets_only = len(argv) > 1 and argv[1] == "--alphabets-only"
    if alphabets_only:
        argv = argv[:1] + argv[2:]
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    text_file, plan_file, out_dir = argv[1:]
    with open(text_file, encoding="utf-8") as f:
        text = f.read() + name_characters(alphabets_only)
    outputs = OrderedDict()  # subset file -> {face number: (full font, number in it)}
    with open(plan_file, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, number, full, full_number = line.split("\t")
            outputs.setdefault(name, {})[int(number)] = (full, int(full_number))
    os.makedirs(out_dir, exist_ok=True)
    for name, faces in outputs.items():
        target = os.path.join(out_dir, name)
        temporary = target + ".part"
        if set(faces) == {0}:
            full, number = faces[0]
            subset_face(full, number, text).save(temporary)
        else:
            collection = TTCollection()
            first = faces[min(faces)]
            for number in range(max(faces) + 1):
                full, full_number = faces.get(number, first)
                collection.fonts.append(
                    subset_face(full, full_number, text if number in faces else ""))
            collection.save(temporary, shareTables=True)
        os.replace(temporary, target)
        print("subset_fonts: %s (%d bytes)" % (target, os.path.getsize(target)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
