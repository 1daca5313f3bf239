#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes project files with the block of net names into fuzz/corpus/.

nets-example.trc6 is the bundled example after the headless import of the
555 blinker's netlist (so the block names real pads), written by the
program given as the first argument (default build/src/app/tracora). The
other nets-*.trc6 are that file with its block damaged in one way each;
they read as the example without nets.

    fuzz/make_net_seeds.py build/src/app/tracora
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT = os.path.join(HERE, "corpus")
EXAMPLE = os.path.join(ROOT, "examples", "example.trc6")

COMPONENTS = ["J1", "C4", "C3", "R1", "R2", "U1", "C2", "C1", "R3", "Q1", "D1", "R4", "J2",
              "H1", "H2", "H3", "H4"]
NETS = {
    "+9V": ["J1-1", "C4-1", "C3-1", "R1-1", "U1-8", "U1-4", "R4-2", "J2-3"],
    "GND": ["J1-2", "J1-3", "J2-1", "U1-1", "C4-2", "C3-2", "C2-2", "C1-2", "Q1-2"],
    "DIS": ["R1-2", "R2-1", "U1-7"],
    "THR": ["R2-2", "U1-6", "U1-2", "C1-1"],
    "CV": ["U1-5", "C2-1"],
    "OUT": ["U1-3", "R3-1", "J2-2"],
    "/base": ["R3-2", "Q1-1"],
    "LED \u00b5A": ["Q1-3", "D1-1"],
    "LED K": ["D1-2", "R4-1"],
}


def tango():
    text = "".join("[\n%s\n\n\n]\n" % c for c in COMPONENTS)
    text += "".join("(\n%s\n%s\n)\n" % (name, "\n".join(pads)) for name, pads in NETS.items())
    return text.encode("utf-8")


def with_nets(tracora):
    with tempfile.TemporaryDirectory() as tmp:
        netlist = os.path.join(tmp, "blinker.tng")
        out = os.path.join(tmp, "out.trc6")
        with open(netlist, "wb") as f:
            f.write(tango())
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run([tracora, "--import-netlist=" + netlist, EXAMPLE, "--out=" + out], env=env,
                       check=True, stdout=subprocess.DEVNULL)
        with open(out, "rb") as f:
            return f.read()


def main():
    tracora = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "src", "app", "tracora")
    good = with_nets(tracora)
    start = good.rindex(b"NETS")
    known, block = good[:start], bytearray(good[start:])
    first_entry = 12 + 4 + 4  # tag, version, length; board count; entry count
    bad_index = bytearray(block)
    struct.pack_into("<i", bad_index, first_entry, 0x7FFFFFFF)
    long_name = bytearray(block)
    struct.pack_into("<i", long_name, first_entry + 4, 300)
    files = {
        "nets-example.trc6": good,
        "nets-cut-in-block.trc6": known + bytes(block[:len(block) // 2]),
        "nets-index-beyond-list.trc6": known + bytes(bad_index),
        "nets-name-too-long.trc6": known + bytes(long_name),
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
