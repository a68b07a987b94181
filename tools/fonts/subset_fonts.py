#!/usr/bin/env python3
"""Subsets the game's fonts to the characters of its own texts.

    subset_fonts.py TEXT_FILE PLAN_FILE OUT_DIR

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


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    text_file, plan_file, out_dir = argv[1:]
    with open(text_file, encoding="utf-8") as f:
        text = f.read()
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
