#!/usr/bin/env python3
"""Draws one room view as the scene lays it out, with every control outlined: a quick look at
pictures and hot spots together before (or without) running the game.

Usage: preview.py SCENE CONTENT_DIR OUTPUT_DIR NAME...   (NAME: S001 or ITEM5_1)
Writes OUTPUT_DIR/NAME.svg; render it with rsvg-convert. Pictures are taken from CONTENT_DIR,
which must contain OUTPUT_DIR (rsvg only reads images below the SVG's folder).
"""
import json
import os
import sys


def find(objs, name):
    for o in objs:
        if o.get("name") == name:
            return o
        hit = find(o.get("children", []), name)
        if hit:
            return hit
    return None


def draw(obj, cx, cy, out, rel, show_controls, top=True):
    if obj.get("active", True) is False and not top:
        pass  # inactive objects are still drawn, faded, so their placement can be judged
    px, py = obj.get("pos", [0, 0])[:2]
    x, y = (cx, cy) if top else (cx + px, cy + py)
    w, h = obj.get("size", [0, 0])
    rot = obj.get("rotation", 0)
    faded = obj.get("active", True) is False
    img = obj.get("image")
    if img and img.get("picture"):
        t = f' transform="rotate({rot} {x} {y})"' if rot else ""
        op = ' opacity="0.35"' if faded else ""
        out.append(f'<image href="{rel}/{img["picture"]}" x="{x - w / 2}" y="{y - h / 2}" width="{w}" height="{h}" preserveAspectRatio="none"{t}{op}/>')
    txt = obj.get("text")
    if txt:
        out.append(f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{txt["size"]}" fill="{txt["color"]}" text-anchor="middle" dominant-baseline="central">{txt["text"]}</text>')
    for child in obj.get("children", []):
        draw(child, x, y, out, rel, show_controls, False)
    if show_controls and "button" in obj:
        out.append(f'<rect x="{x - w / 2}" y="{y - h / 2}" width="{w}" height="{h}" fill="none" stroke="#ff00ff" stroke-width="4" stroke-dasharray="14 8"/>')
        label = obj["name"] + (" +" if len(obj["button"]["onClick"]) > 1 else "")
        out.append(f'<text x="{x}" y="{y - h / 2 + 22}" font-family="DejaVu Sans" font-size="22" fill="#ff00ff" text-anchor="middle">{label}</text>')


def main():
    scene_path, content, outdir, *names = sys.argv[1:]
    scene = json.load(open(scene_path))
    rel = os.path.relpath(content, outdir)
    for name in names:
        obj = find(scene["objects"], name)
        if obj is None:
            print(f"{name}: not in the scene", file=sys.stderr)
            continue
        w, h = obj["size"]
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">']
        draw(obj, w / 2, h / 2, out, rel, True)
        out.append("</svg>")
        with open(os.path.join(outdir, name + ".svg"), "w") as f:
            f.write("\n".join(out))


if __name__ == "__main__":
    main()
