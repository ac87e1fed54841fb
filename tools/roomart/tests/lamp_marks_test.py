#!/usr/bin/env python3
"""Every status lamp of the room says its state by a shape as well as by its colour: a cross on a
red lamp that still holds, a tick on a green one that has let go. Each lamp is drawn as the
content build draws it (rsvg-convert) and looked at closely."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawn_text_test import ART, read_png  # noqa: E402

CROSS = (0xf5, 0xf2, 0xea)   # white strokes on red
TICK = (0x14, 0x36, 0x1f)    # dark strokes on green
SIDE = 64                    # pixels across the close look at a lamp


def close_look(name, cx, cy, r, tmp):
    """The lamp's square (its centre cx, cy and radius r in the picture's units) drawn SIDE wide."""
    with open(os.path.join(ART, name + ".svg"), encoding="utf-8") as f:
        svg = f.read()
    head = re.match(r"<svg[^>]*>", svg).group(0)
    crop = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIDE}" height="{SIDE}" '
            f'viewBox="{cx - r} {cy - r} {2 * r} {2 * r}">')
    src, png = os.path.join(tmp, "lamp.svg"), os.path.join(tmp, "lamp.png")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg.replace(head, crop, 1))
    subprocess.run(["rsvg-convert", "--format=png", "-o", png, src], check=True)
    return read_png(png)[2]


def share(rows, colour, within):
    """The share of the pixels inside the middle `within` of the lamp that are close to colour."""
    hits = total = 0
    mid = SIDE / 2
    for y, row in enumerate(rows):
        for x, (r, g, b, a) in enumerate(row):
            if (x + 0.5 - mid) ** 2 + (y + 0.5 - mid) ** 2 > (within * mid) ** 2:
                continue
            total += 1
            hits += a > 200 and abs(r - colour[0]) + abs(g - colour[1]) + abs(b - colour[2]) < 40
    return hits / total


@unittest.skipUnless(shutil.which("rsvg-convert"), "rsvg-convert is part of the content build")
class LampMarks(unittest.TestCase):
    # picture, the lamp's centre and radius in its units, and whether it shows "free" (green)
    LAMPS = [
        ("box1/shut", 540, 445, 16, False),          # the grey steel box's catch, held from the wall
        ("box1/catch_free", 540, 505, 16, True),
        ("desk/box1_ajar", 160, 189.44, 22.4, True),
        ("box2/shut", 592, 600, 15, False),          # the music box's sound latch
        ("box2/latch_open", 540, 600, 22, True),
        ("box2/ajar", 160, 201.28, 22.4, True),
        ("tank/drawer_free", 20, 20, 14, True),      # the stand drawer's float lock
        ("tank/float_cue", 550, 855, 14, True),
        ("safe/keypad", 690, 230, 50, False),        # the safe's keypad and bolt
        ("safe/lamp_green", 50, 50, 47, True),
        ("safe/front_unbolted", 90, 60, 34, True),
        ("wardrobe/safe_unbolted", 25, 25, 20, True),
        ("sensor/red_lamp", 50, 50, 40, False),      # the sealed lower door of the sensor cabinet
    ]

    def test_every_lamp_carries_its_mark(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name, cx, cy, r, free in self.LAMPS:
                with self.subTest(name):
                    rows = close_look(name, cx, cy, r, tmp)
                    mark = share(rows, TICK if free else CROSS, 0.8)
                    self.assertGreater(mark, 0.06, f"{'a tick' if free else 'a cross'} over {mark:.0%} of the lamp")
                    # The other state's mark is not there.
                    self.assertLess(share(rows, CROSS if free else TICK, 0.8), 0.02)


if __name__ == "__main__":
    sys.exit(unittest.main())
