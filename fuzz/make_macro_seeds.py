#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes macro files of every version 0 to 6 into fuzz/corpus-lmk/.

A macro holds the object list of a board block of its version, so the old
versions are cut out of the hand-made project files of make_old_seeds.py
(without board name, header and project trailer), followed by the two
description lines from version 4 on. Version 6 seeds are a few macros of
the starter library (data/macros).
"""
import os
import shutil
import struct

import make_old_seeds as old

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus-lmk")
LIBRARY = os.path.join(HERE, "..", "data", "macros")


def word(version):
    return struct.pack("<I", old.BASE + version)


def descriptions():
    return old.short_string("seed macro", 50) + old.short_string("", 50)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {}
    for v in (0, 1, 2):
        seeds["old-v%d.lmk" % v] = word(v) + old.version_0_to_2(v)[12:]
    v3 = old.version_3()
    seeds["old-v3.lmk"] = word(3) + v3[4 + 4 + 31 + 482:-12]
    trailer = len(old.info_trailer(0))
    v4 = old.version_4()
    seeds["old-v4.lmk"] = word(4) + v4[4 + 4 + 31 + 490:-trailer] + descriptions()
    v5 = old.version_5()
    seeds["old-v5.lmk"] = word(5) + v5[4 + 4 + 31 + 499:-trailer] + descriptions()
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    for folder, name in (("Resistors SMD", "R0805"), ("ICs SMD", "SOIC-8"), ("ICs SMD", "QFN-16-3x3"),
                         ("ICs THT", "DIP-8"), ("Capacitors THT", "CP-radial-D5-P2.0"),
                         ("Connectors", "USB-B"), ("Transistors", "SOT-223")):
        shutil.copy(os.path.join(LIBRARY, folder, name + ".lmk"), os.path.join(OUT, "lib-" + name + ".lmk"))


if __name__ == "__main__":
    main()
