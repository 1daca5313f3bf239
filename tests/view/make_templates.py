# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the template pictures of the tests with an independent encoder.
# Usage: make_templates.py FOLDER
import struct
import zlib
import sys
from pathlib import Path

from PIL import Image, ImageDraw

out = Path(sys.argv[1])


def marked(mode, size, box, ink, paper):
    img = Image.new(mode, size, paper)
    ImageDraw.Draw(img).rectangle(box, fill=ink)
    return img


# 40 x 30 pixels, a red block over pixels 10..19 x 5..14, 254 dpi: one pixel per 0.1 mm.
colour = marked("RGB", (40, 30), (10, 5, 19, 14), (255, 0, 0), (255, 255, 255))
colour.save(out / "marked.bmp", dpi=(254, 254))
colour.save(out / "marked.jpg", dpi=(254, 254), quality=95)
colour.save(out / "marked.png", dpi=(254, 254))
colour.save(out / "nodpi.png")
# Black ink on white paper, one bit a pixel.
marked("1", (40, 30), (10, 5, 19, 14), 0, 1).save(out / "mono.bmp", dpi=(254, 254))
# A 600 dpi scan of 1200 x 600 pixels.
Image.new("RGB", (1200, 600), (200, 200, 200)).save(out / "scan600.bmp", dpi=(600, 600))

# JFIF density in dots per centimetre: unit and densities after "JFIF\0" and the version.
jpeg = bytearray((out / "marked.jpg").read_bytes())
j = jpeg.index(b"JFIF\0")
jpeg[j + 7] = 2
jpeg[j + 8 : j + 12] = struct.pack(">HH", 118, 118)
(out / "dpcm.jpg").write_bytes(bytes(jpeg))
# A JFIF without a density unit.
jpeg[j + 7] = 0
(out / "nounit.jpg").write_bytes(bytes(jpeg))

# A BMP stating 0 pixels per metre (biXPelsPerMeter at offset 38).
bmp = bytearray((out / "marked.bmp").read_bytes())
bmp[38:46] = bytes(8)
(out / "zerodpi.bmp").write_bytes(bytes(bmp))
# A BMP header declaring 100000 x 100000 pixels.
bmp = bytearray((out / "marked.bmp").read_bytes())
bmp[18:26] = struct.pack("<ii", 100000, 100000)
(out / "huge.bmp").write_bytes(bytes(bmp))
# A PNG whose header declares 100000 x 100000 pixels, with a valid checksum.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 100000, 100000, 8, 2, 0, 0, 0))
(out / "huge.png").write_bytes(png + chunk(b"IDAT", zlib.compress(bytes(64))) + chunk(b"IEND", b""))
# A JPEG cut off inside its header, and one cut in the middle of its data.
data = (out / "marked.jpg").read_bytes()
(out / "truncated.jpg").write_bytes(data[:100])
(out / "halfway.jpg").write_bytes(data[: len(data) // 2])
(out / "garbage.bmp").write_bytes(b"BM" + bytes(range(256)) * 3)
(out / "empty.jpg").write_bytes(b"")
