#!/usr/bin/env python3
"""Words and digits drawn into the room's pictures stand in the middle of what frames them, as
the renderer that ships them draws them (rsvg-convert, the same as the content build)."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
ART = os.path.join(ROOT, "content", "art", "room")


def read_png(path):
    """Width, height and rows of (r, g, b, a) from an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, px = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "expected 8-bit RGB or RGBA"
            px = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * px
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - px] if i >= px else 0
            b, c = prev[i], prev[i - px] if i >= px else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * px:x * px + 3]) + ((line[x * px + 3],) if px == 4 else (255,)) for x in range(width)])
        prev = line
    return width, height, rows


def ink_box(rows, colour, box):
    """The bounding box of the pixels close to colour inside box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    hits = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
            if rows[y][x][3] > 200 and sum(abs(rows[y][x][i] - colour[i]) for i in range(3)) < 30]
    assert hits, f"no ink of {colour} in {box}"
    xs, ys = [h[0] for h in hits], [h[1] for h in hits]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


@unittest.skipUnless(shutil.which("rsvg-convert"), "rsvg-convert is part of the content build")
class DrawnText(unittest.TestCase):
    # picture, the ink's colour, the frame it stands in (x0, y0, x1, y1 in the picture's units)
    CASES = [
        ("locks/ok", (0xf5, 0xf2, 0xea), (6, 6, 294, 134)),
        ("locks/digit_0", (0x16, 0x32, 0x1f), (20, 20, 130, 180)),
        ("locks/digit_7", (0x16, 0x32, 0x1f), (20, 20, 130, 180)),
        ("ui/howto", (0xf5, 0xf2, 0xea), (14, 14, 106, 98)),
    ]

    def test_text_stands_in_the_middle_of_its_frame(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name, colour, frame in self.CASES:
                with self.subTest(name):
                    png = os.path.join(tmp, name.replace("/", "_") + ".png")
                    subprocess.run(["rsvg-convert", "--format=png", "-o", png, os.path.join(ART, name + ".svg")], check=True)
                    _, _, rows = read_png(png)
                    # Searched inside the frame's stroke, which may be drawn in a colour near the ink's.
                    x0, y0, x1, y1 = ink_box(rows, colour, (frame[0] + 6, frame[1] + 6, frame[2] - 6, frame[3] - 6))
                    fx, fy = (frame[0] + frame[2]) / 2, (frame[1] + frame[3]) / 2
                    # Glyphs differ in their side bearings; a few units either way is the font's own.
                    self.assertLessEqual(abs((x0 + x1) / 2 - fx), 4, f"ink {x0}..{x1} across a frame centred on {fx}")
                    self.assertLessEqual(abs((y0 + y1) / 2 - fy), 4, f"ink {y0}..{y1} down a frame centred on {fy}")


if __name__ == "__main__":
    sys.exit(unittest.main())
