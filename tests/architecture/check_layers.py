#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every include of src/ runs down the layers ARCHITECTURE.md
names, and that nothing below the window includes a Qt Widgets or Qt Print
Support header.

usage: check_layers.py SRC QTWIDGETS_INCLUDE_DIR QTPRINTSUPPORT_INCLUDE_DIR
Prints one line per offending include and exits 1 when there is any."""

import pathlib
import re
import sys

CORE = {"model", "io", "checks", "view", "editor", "cam", "import", "print", "fab", "platform"}

# What each folder of src/ may include besides itself.
MAY_INCLUDE = {
    "model": set(),
    "io": {"model"},
    "checks": {"model"},
    "view": {"model", "checks"},
    "editor": {"model", "checks", "io"},
    "cam": {"model", "checks", "io"},
    "import": {"model", "checks", "io", "editor"},
    "print": {"model", "checks", "view"},
    "fab": {"model", "checks", "cam", "view", "import"},
    "platform": set(),
    "settings": {"model", "checks", "editor", "import", "platform"},
    "cli": CORE | {"settings"},
    "app": CORE | {"settings"},
}

# Inside the window: the canvas and the check panels install themselves into
# the main window, which never reaches up to them.
WINDOW_LIBRARIES = {"canvas": 1, "drc": 2}  # every other folder of app/: 0

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def window_level(path):
    """The window library of a path below src/ ("app/canvas/DrawingArea.h")."""
    parts = path.split("/")
    return WINDOW_LIBRARIES.get(parts[1], 0) if len(parts) > 2 else 0


def main():
    src = pathlib.Path(sys.argv[1])
    qt_widgets = set()
    for folder in sys.argv[2:]:
        qt_widgets |= {p.name for p in pathlib.Path(folder).iterdir() if p.is_file()}
    if not qt_widgets:
        print("no Qt Widgets headers found in", sys.argv[2:])
        return 1

    faults = []
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        relative = path.relative_to(src).as_posix()
        layer = relative.split("/")[0]
        allowed = MAY_INCLUDE.get(layer)
        if allowed is None:
            faults.append(f"{relative}: src/{layer} is no layer of the architecture")
            continue
        for bracket, name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if bracket == "<":
                if layer != "app" and name in qt_widgets:
                    faults.append(f"{relative}: <{name}> is Qt Widgets, which src/{layer} does without")
                continue
            target = name.split("/")[0] if "/" in name else layer
            if target == layer:
                if layer == "app" and relative != "app/main.cpp" and \
                        window_level(name) > window_level(relative):
                    faults.append(f"{relative}: includes {name}, which sits above it in the window")
                continue
            if relative == "app/main.cpp" and target == "cli":
                continue  # main() hands every headless switch to cli
            if target not in allowed:
                faults.append(f"{relative}: src/{layer} may not include {name}")
    for fault in faults:
        print(fault)
    print(f"{len(files)} files checked, {len(faults)} includes against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
