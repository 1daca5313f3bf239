#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts components, nets and pads in nets of netlist files, from the blocks
of each format itself (not through Tracora's reader):

    count_netlist_blocks.py FOLDER

prints one line per file below FOLDER (NOTICE aside), sorted:
    <path relative to FOLDER> TAB <format> TAB <components> TAB <nets> TAB <pads>
  kicad    S-expression: lists "comp" in "components", "net" in "nets",
           "node" in a "net";
  legacy   "# EESchema Netlist Version 1.1" or OrCAD PCB II: component
           blocks, pins on a net other than "?", the distinct nets they name;
  protel2, tango: "[" blocks, "(" blocks, lines of a "(" block after its name.
"""
import os
import re
import sys


def text_of(path):
    raw = open(path, "rb").read()
    if raw.startswith(b"\xef\xbb\xbf"):
        raw = raw[3:]
    return raw.decode("utf-8").replace("\r\n", "\n")


def kicad(text):
    tokens = re.findall(r'"(?:[^"\\]|\\.)*"|\(|\)|[^\s()"]+', text)
    heads = []  # head word of each open list
    counts = {"comp": 0, "net": 0, "node": 0}
    parent = {"comp": "components", "net": "nets", "node": "net"}
    for i, t in enumerate(tokens):
        if t == "(":
            head = tokens[i + 1] if i + 1 < len(tokens) else ""
            if head in parent and heads and heads[-1] == parent[head]:
                counts[head] += 1
            heads.append(head)
        elif t == ")":
            heads.pop()
    return counts["comp"], counts["net"], counts["node"]


def legacy(text):
    lines = [l.strip() for l in text.split("\n") if l.strip()]
    depth, components, nets, pads = 0, 0, set(), 0
    in_comment = False
    for line in lines[0:]:
        if in_comment:
            in_comment = "}" not in line
            continue
        if line.startswith("# EESchema"):
            continue
        if depth == 0 and line.startswith("(") and line[1:].strip().startswith("{"):
            depth, in_comment = 1, "}" not in line
            continue
        if depth == 0:
            if line == "(":
                depth = 1
            continue
        if line == ")":
            depth -= 1
            continue
        if line.startswith("(") and depth == 1:
            components += 1
            depth = 2
        elif line.startswith("(") and depth == 2:
            words = line.strip("()").split()
            if words[-1] != "?":
                pads += 1
                nets.add(" ".join(words[1:]))
    return components, len(nets), pads


def blocks(text):
    components = nets = pads = 0
    kind = None
    first = False
    for line in text.split("\n"):
        line = line.strip()
        if line in ("[", "("):
            kind, first = line, True
            components += line == "["
            nets += line == "("
        elif line in ("]", ")"):
            kind = None
        elif kind == "(" and line:
            pads += 0 if first else 1
            first = False
    return components, nets, pads


def main():
    folder = sys.argv[1]
    for root, _, files in os.walk(folder):
        for name in files:
            if name == "NOTICE":
                continue
            path = os.path.join(root, name)
            text = text_of(path)
            start = text.lstrip()
            if start.startswith("# EESchema Netlist") or re.match(r"\(\s*\{", start):
                fmt, counts = "legacy", legacy(text)
            elif start.upper().startswith("PROTEL NETLIST 2.0"):
                fmt, counts = "protel2", blocks(text)
            elif start.startswith("(export"):
                fmt, counts = "kicad", kicad(text)
            else:
                fmt, counts = "tango", blocks(text)
            print("%s\t%s\t%d\t%d\t%d" % ((os.path.relpath(path, folder), fmt) + counts))


if __name__ == "__main__":
    main()
