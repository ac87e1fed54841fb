#!/usr/bin/env python3
"""Writes the room's SVG pictures into content/art/room/ (run by hand after changing a piece).

Usage: draw.py [OUTPUT_DIR]   (default: content/art/room beside this repository's tools/)

Words printed on the room's things (a lock's name, CODE, COIN) are not drawn: they are the room
description's signs, labels that read in the player's language. Digits, OK and units stay drawn.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from items import ITEMS  # noqa: E402
from states import STATES  # noqa: E402
from ui import UI  # noqa: E402
from views import VIEWS  # noqa: E402


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "art", "room")
    pictures = {**ITEMS, **UI, **VIEWS, **STATES}
    for name, draw in sorted(pictures.items()):
        path = os.path.join(out, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(draw())
    print(f"{len(pictures)} pictures written to {out}")


if __name__ == "__main__":
    main()
