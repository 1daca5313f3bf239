#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a KiCad S-expression netlist in the other formats Tracora reads.

    convert_netlist.py NETLIST.net OUT_FOLDER

Reads the components (ref, value, footprint) and the nets (name, nodes)
of NETLIST.net and writes into OUT_FOLDER:
  legacy.net       KiCad's older "# EESchema Netlist Version 1.1": one block
                   per component with its pins and their nets;
  protel2.net      "PROTEL NETLIST 2.0": key/value component blocks, nodes
                   "REF-PIN PART-PIN PASSIVE", Windows line ends;
  tango-dash.tng   Tango, nodes "REF-PIN";
  tango-comma.tng  Tango, nodes "REF,PIN".
Words of the older KiCad format cannot hold blanks: blanks in values and
footprints become "_" (names of components, pins and nets have none here).
"""
import os
import re
import sys


def parse(text):
    tokens = re.findall(r'"(?:[^"\\]|\\.)*"|\(|\)|[^\s()"]+', text)
    stack = [[]]
    for t in tokens:
        if t == "(":
            stack.append([])
        elif t == ")":
            done = stack.pop()
            stack[-1].append(done)
        else:
            if t.startswith('"'):
                t = re.sub(r"\\(.)", r"\1", t[1:-1])
            stack[-1].append(t)
    return stack[0][0]


def child(lst, head):
    for c in lst[1:]:
        if isinstance(c, list) and c and c[0] == head:
            return c
    return None


def value(lst, head):
    c = child(lst, head)
    return c[1] if c and len(c) > 1 else ""


def read(path):
    root = parse(open(path, encoding="utf-8").read())
    comps = [(value(c, "ref"), value(c, "value"), value(c, "footprint"))
             for c in child(root, "components")[1:]]
    nets = [(value(n, "name"), [(value(d, "ref"), value(d, "pin")) for d in n[1:] if d[0] == "node"])
            for n in child(root, "nets")[1:]]
    return comps, nets


def word(s):
    return re.sub(r"\s", "_", s) or "~"


def legacy(comps, nets):
    pins = {}
    for name, nodes in nets:
        for ref, pin in nodes:
            pins.setdefault(ref, []).append((pin, name))
    out = ["# EESchema Netlist Version 1.1 created  14/12/2026-01:00:00", "("]
    for i, (ref, val, fp) in enumerate(comps):
        out.append(" ( /%08X %s  %s %s {Lib=%s}" % (i + 1, word(fp) if fp else "$noname", ref, word(val), word(val)))
        for pin, name in pins.get(ref, []):
            out.append("  ( %4s %s )" % (pin, name))
        out.append(" )")
    out += [")", "*", "{ Pin List by Nets"]
    for i, (name, nodes) in enumerate(nets, 1):
        out.append('Net %d "%s" "%s"' % (i, name, name))
        out += [" %s %s" % node for node in nodes]
    out += ["}", "#End"]
    return "\n".join(out) + "\n"


def protel2(comps, nets):
    out = ["PROTEL NETLIST 2.0"]
    for ref, val, fp in comps:
        out += ["[", "DESIGNATOR", ref, "FOOTPRINT", fp, "PARTTYPE", val, "DESCRIPTION", val, "]"]
    for name, nodes in nets:
        out += ["(", name] + ["%s-%s %s-%s PASSIVE" % (ref, pin, ref, pin) for ref, pin in nodes] + [")"]
    return "\r\n".join(out) + "\r\n"


def tango(comps, nets, separator):
    out = []
    for ref, val, fp in comps:
        out += ["[", ref, fp, val, "", "", "]"]
    for name, nodes in nets:
        out += ["(", name] + ["%s%s%s" % (ref, separator, pin) for ref, pin in nodes] + [")"]
    return "\n".join(out) + "\n"


def main():
    comps, nets = read(sys.argv[1])
    out = sys.argv[2]
    files = {"legacy.net": legacy(comps, nets), "protel2.net": protel2(comps, nets),
             "tango-dash.tng": tango(comps, nets, "-"), "tango-comma.tng": tango(comps, nets, ",")}
    for name, text in files.items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
        print(os.path.join(out, name))


if __name__ == "__main__":
    main()
