#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes small project files of the old versions 0 to 5 into fuzz/corpus/.

The generator only writes version 6; these hand-made files give the fuzzer
a start inside the readers of the older record layouts (legacy lines and
system-font texts, partner-index vias, int16 and int32 coordinates).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus")
BASE = 0xFFAA3300


def short_string(text, room):
    data = text.encode("latin-1")[:room]
    return bytes([len(data)]) + data + bytes(room - len(data))


def counted(text):
    data = text.encode("latin-1")
    return struct.pack("<i", len(data)) + data


def place(buf, offset, fmt, *values):
    struct.pack_into("<" + fmt, buf, offset, *values)


# --- versions 0 to 2: 49-byte records, int16 values ---

def record_v0(kind, x, y, s1, s2, width=0, layer=1, form=0, text="", component=0, spokes=0):
    r = bytearray(49)
    place(r, 0, "B", kind)
    place(r, 1, "hhhh", x, y, s1, s2)
    place(r, 9, "h", width)
    place(r, 12, "BB", layer, form)
    r[14:30] = short_string(text, 15)
    place(r, 34, "h", component)
    place(r, 37, "h", spokes)
    return bytes(r)


def version_0_to_2(version):
    body = bytearray()
    objs = [
        (record_v0(2, 1000, -1000, 80, 40, layer=3, form=1, component=1), None),
        (record_v0(2, 2000, -1000, 80, 40, layer=3, form=3, component=1), None),
        (record_v0(6, 0, 0, 0, 0, width=30, layer=1), [(1000, -1000), (1500, -1500), (2000, -1000)]),
        (record_v0(4, 0, 0, 0, 0, width=20, layer=3), [(100, -100), (900, -100), (900, -900), (100, -900)]),
        (record_v0(1, 100, -2000, 3000, -2000, width=25, layer=2), None),
        (record_v0(5, 3000, -3000, 200, 180, layer=2, spokes=90), None),
        (record_v0(3, 500, -500, 0, 0, width=-12, layer=2, text="HELLO"), None),
    ]
    body += struct.pack("<h", len(objs))
    for i, (rec, pts) in enumerate(objs):
        body += rec
        if version == 2:
            groups = [1] if i < 2 else []
            body += struct.pack("<h", len(groups)) + b"".join(struct.pack("<h", g) for g in groups)
        if pts is not None:
            body += struct.pack("<h", len(pts)) + b"".join(struct.pack("<hh", *p) for p in pts)
    return struct.pack("<I", BASE + version) + struct.pack("<ii", 5000, 4000) + bytes(body)


# --- version 3: 74-byte records, int32 values ---

def record_v3(kind, x, y, s1, s2, width=0, layer=1, form=0, text="", spokes=0, option=0, clearance=40):
    r = bytearray(74)
    place(r, 0, "B", kind)
    place(r, 1, "iiiii", x, y, s1, s2, width)
    place(r, 22, "BB", layer, form)
    r[24:40] = short_string(text, 15)
    place(r, 47, "i", spokes)
    place(r, 56, "B", option)
    place(r, 57, "i", clearance)
    return bytes(r)


def header_v3(width, height, size):
    h = bytearray(size)
    place(h, 4, "ii", width, height)
    place(h, 12, "BB", 1, 0)
    place(h, 14, "dd", 127.0, 0.1)
    place(h, 38, "I", 3)
    if size == 490:
        place(h, 42, "BBBB", 1, 1, 1, 1)
    h[48:249] = short_string("", 200)
    h[249:450] = short_string("", 200)
    place(h, 450, "ii", 600, 600)
    return bytes(h)


def version_3():
    objs = []
    # Two pads that name each other: one via.
    objs.append((record_v3(2, 1000, -1000, 60, 30, layer=3, form=1), [], None, 1))
    objs.append((record_v3(2, 1000, -1000, 60, 30, layer=1, form=1), [], None, 0))
    objs.append((record_v3(2, 3000, -1000, 80, 40, layer=3, form=5), [1], None, -1))
    objs.append((record_v3(6, 0, 0, 0, 0, width=30, layer=3), [1], [(1000, -1000), (3000, -1000)], None))
    objs.append((record_v3(4, 0, 0, 0, 0, width=20, layer=1), [], [(0, 0), (500, 0), (500, -500)], None))
    objs.append((record_v3(5, 2000, -2000, 300, 280, layer=2, spokes=45), [], None, None))
    objs.append((record_v3(3, 500, -1500, 0, 0, width=-14, layer=2, text="V3 TEXT", spokes=90), [], None, None))
    objs.append((record_v3(1, 0, -3000, 4000, -3000, width=20, layer=7), [], None, None))
    board = short_string("Old board", 30) + header_v3(500000, 400000, 482)
    board += struct.pack("<i", len(objs))
    for rec, groups, pts, partner in objs:
        board += rec + struct.pack("<i", len(groups)) + b"".join(struct.pack("<i", g) for g in groups)
        if pts is not None:
            board += struct.pack("<i", len(pts)) + b"".join(struct.pack("<ii", *p) for p in pts)
        if partner is not None:
            board += struct.pack("<i", partner)
    # Connection lists of the three pads.
    board += struct.pack("<i", 1) + struct.pack("<i", 2)
    board += struct.pack("<i", 0)
    board += struct.pack("<i", 1) + struct.pack("<i", 0)
    trailer = struct.pack("<i", 0) + struct.pack("<ii", 0, -400000)
    return struct.pack("<I", BASE + 3) + struct.pack("<i", 1) + board + trailer


# --- version 4: 75-byte records, strings and strokes ---

def record_v4(kind, x, y, s1, s2, width=0, layer=1, form=0, spokes=0, option=0, clearance=40, autorouted=0,
              mirror_h=0, mirror_v=0, cutout=0):
    r = bytearray(75)
    place(r, 0, "B", kind)
    place(r, 1, "iiiii", x, y, s1, s2, width)
    place(r, 22, "BB", layer, form)
    place(r, 31, "i", spokes)
    place(r, 40, "B", option)
    place(r, 41, "i", clearance)
    place(r, 53, "BBBB", autorouted, mirror_h, mirror_v, cutout)
    return bytes(r)


def info_trailer(active):
    return (struct.pack("<i", active) + short_string("Old title", 100) + short_string("Someone", 100) +
            short_string("", 100) + counted("first line\r\nsecond line"))


def version_4():
    objs = bytearray()
    count = 0

    def obj(rec, text="", groups=(), pts=None, strokes=None, partner=None):
        nonlocal count
        count += 1
        objs.extend(rec + counted(text) + struct.pack("<i", len(groups)) +
                    b"".join(struct.pack("<i", g) for g in groups))
        if pts is not None:
            objs.extend(struct.pack("<i", len(pts)) + b"".join(struct.pack("<ii", *p) for p in pts))
        if strokes is not None:
            objs.extend(struct.pack("<i", len(strokes)))
            for s in strokes:
                objs.extend(record_v4(6, 0, 0, 0, 0, width=10, layer=2) + struct.pack("<i", len(s)) +
                            b"".join(struct.pack("<ii", *p) for p in s))
        if partner is not None:
            objs.extend(struct.pack("<i", partner))

    obj(record_v4(2, 1000, -1000, 60, 30, layer=3, form=2), partner=-1)
    obj(record_v4(8, 2000, -1000, 60, 80, layer=1))
    obj(record_v4(6, 0, 0, 0, 0, width=25, layer=3, autorouted=1, form=1), pts=[(1000, -1000), (2000, -1000)])
    obj(record_v4(7, 500, -500, 100, 1, width=1, layer=2, spokes=1, mirror_h=1), text="AB",
        strokes=[[(500, -500), (500, -400)], [(520, -500), (560, -400)]])
    obj(record_v4(4, 0, 0, 0, 0, width=20, layer=1, cutout=1), pts=[(0, 0), (800, 0), (800, -800)])
    obj(record_v4(1, 0, -100, 900, -100, width=15, layer=7))
    board = short_string("Version 4", 30) + header_v3(400000, 300000, 490) + struct.pack("<i", count) + objs
    # Connection lists of the pad and the SMD pad, then the route of the track.
    board += struct.pack("<ii", 1, 1) + struct.pack("<ii", 1, 0)
    board += struct.pack("<ii", 0, 1)
    return struct.pack("<I", BASE + 4) + struct.pack("<i", 1) + bytes(board) + info_trailer(0)


# --- version 5: the current 77-byte image in old units ---

def record_v5(kind, x, y, s1, s2, width=0, layer=1, form=0, spokes=0, option=0, clearance=40, component=0,
              thermal=0, marker=0, mask_only=0):
    r = bytearray(77)
    place(r, 0, "B", kind)
    place(r, 1, "ffffi", x, y, s1, s2, width)
    place(r, 22, "BB", layer, form)
    place(r, 28, "H", component)
    place(r, 31, "i", spokes)
    place(r, 40, "B", option)
    place(r, 41, "i", clearance)
    place(r, 50, "B", thermal)
    place(r, 62, "I", marker)
    place(r, 74, "B", mask_only)
    return bytes(r)


def version_5():
    objs = bytearray()
    count = 0

    def obj(rec, kind, text="", name="", groups=(), pts=(), strokes=()):
        nonlocal count
        count += 1
        objs.extend(rec + counted(text) + counted(name) + struct.pack("<i", len(groups)) +
                    b"".join(struct.pack("<i", g) for g in groups))
        if kind in (2, 4, 6, 8):
            objs.extend(struct.pack("<i", len(pts)) + b"".join(struct.pack("<ff", *p) for p in pts))
        if kind == 7:
            objs.extend(struct.pack("<i", len(strokes)))
            for s in strokes:
                objs.extend(record_v5(6, 0, 0, 0, 0, width=12, layer=2) + struct.pack("<i", len(s)) +
                            b"".join(struct.pack("<ff", *p) for p in s))

    obj(record_v5(2, 1000, -1000, 60, 30, layer=3, form=1, thermal=1, marker=123456789), 2,
        pts=[(940, -1000), (1060, -1000)], name="pad")
    obj(record_v5(8, 2000, -1000, 60, 80, layer=1), 8,
        pts=[(1970, -960), (2030, -960), (2030, -1040), (1970, -1040)])
    obj(record_v5(4, 0, 0, 0, 0, width=20, layer=1, mask_only=1), 4, pts=[(0, 0), (300, 0), (300, -300), (0, -300)])
    obj(record_v5(5, 1500, -1500, 200, 190, width=180, layer=2, spokes=90), 5)
    obj(record_v5(7, 100, -2500, 120, 1, width=1, layer=2, component=3), 7, text="X1",
        strokes=[[(100, -2500), (100, -2380)], [(140, -2500), (180, -2380)]], groups=(4,))
    obj(record_v5(6, 0, 0, 0, 0, width=25, layer=3), 6, pts=[(1000, -1000), (1500, -1500), (2000, -1000)])
    board = short_string("Version 5", 30) + bytes(499) + struct.pack("<i", count) + objs
    board = bytearray(board)
    place(board, 31 + 4, "ii", 400000, 300000)
    board += struct.pack("<ii", 1, 1) + struct.pack("<ii", 1, 0)  # pad <-> SMD pad
    return struct.pack("<I", BASE + 5) + struct.pack("<i", 1) + bytes(board) + info_trailer(0)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {
        "old-v0.trc": version_0_to_2(0),
        "old-v1.trc": version_0_to_2(1),
        "old-v2.trc": version_0_to_2(2),
        "old-v3.trc": version_3(),
        "old-v4.trc6": version_4(),
        "old-v5.trc6": version_5(),
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
