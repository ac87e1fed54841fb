"""Shapes and shared pieces of the room's flat style: dark outlines, two tones per material."""
import math

OUT = "#2a2622"      # outline
SW = 6               # outline width in view units
WALL = "#d9cfbc"
WALL_DARK = "#c3b69e"
FLOOR = "#8c6b4e"
FLOOR_DARK = "#6f5139"
WOOD = "#a3683c"
WOOD_DARK = "#7b4a27"
WOOD_LIGHT = "#c98d58"
METAL = "#9ba4ae"
METAL_DARK = "#6b747e"
METAL_LIGHT = "#cdd4db"
BRASS = "#d9a534"
BRASS_DARK = "#a77a1a"
GLASS = "#bfe0e6"
DARK = "#35302b"
RED = "#d1453b"
BLUE = "#3a6ec6"
GREEN = "#3d9a56"
YELLOW = "#f2c833"
WHITE = "#f5f2ea"
ORANGE = "#e58a2e"
TEAL = "#2f9c98"
PURPLE = "#8a55b5"


def svg(w, h, *body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + "\n".join(b for b in body if b) + "\n</svg>\n")


def attrs(fill, stroke, sw, extra=""):
    s = f'fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"'
    return s + (" " + extra if extra else "")


def rect(x, y, w, h, fill, rx=0, stroke=OUT, sw=SW, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" {attrs(fill, stroke, sw, extra)}/>'


def circle(cx, cy, r, fill, stroke=OUT, sw=SW, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs(fill, stroke, sw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=OUT, sw=SW, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {attrs(fill, stroke, sw, extra)}/>'


def poly(points, fill, stroke=OUT, sw=SW, extra=""):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" {attrs(fill, stroke, sw, extra)}/>'


def path(d, fill, stroke=OUT, sw=SW, extra=""):
    return f'<path d="{d}" {attrs(fill, stroke, sw, extra)}/>'


def line(x1, y1, x2, y2, stroke=OUT, sw=SW, cap="round"):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" stroke-width="{sw}" stroke-linecap="{cap}"/>'


def text(x, y, s, size, fill=OUT, weight="bold", anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}" dominant-baseline="central">{s}</text>')


def group(body, transform=""):
    return f'<g transform="{transform}">' + "\n".join(b for b in body if b) + "</g>"


# ------------------------------------------------------------------ backdrops
def backdrop(floor=None, tone=WALL):
    """A zoomed-in view: wall, optional floor from y=floor down."""
    parts = [rect(0, 0, 1080, 1080, tone, stroke=None)]
    for y in range(60, 1080, 120):  # faint wallpaper stripes
        parts.append(rect(0, y, 1080, 40, "#000000", stroke=None, extra='opacity="0.025"'))
    if floor is not None:
        parts.append(rect(0, floor, 1080, 1080 - floor, FLOOR, stroke=None))
        for x in range(-40, 1080, 180):
            parts.append(line(x, floor, x - 60, 1080, FLOOR_DARK, 4))
        parts.append(rect(0, floor - 14, 1080, 18, WOOD_DARK, stroke=None))
    return "\n".join(parts)


def wall_view(tone=WALL):
    parts = [backdrop(820, tone)]
    parts.append(rect(0, 0, 1080, 40, WALL_DARK, stroke=None))
    return "\n".join(parts)


# ------------------------------------------------------------------ small pieces
def keyhole(cx, cy, s=1.0, fill=DARK):
    r = 18 * s
    return (circle(cx, cy - 8 * s, r, fill, None)
            + poly([(cx - 10 * s, cy), (cx + 10 * s, cy), (cx + 16 * s, cy + 40 * s), (cx - 16 * s, cy + 40 * s)], fill, None))


def lock_plate(cx, cy, w, h, fill=BRASS, s=1.0):
    return rect(cx - w / 2, cy - h / 2, w, h, fill, rx=min(w, h) / 4) + keyhole(cx, cy - 6 * s, s)


def knob(cx, cy, r=16, fill=BRASS):
    return circle(cx, cy, r, fill)


def padlock(x, y, w, h, body=METAL, open_=False):
    """Padlock filling the box (x, y, w, h); shackle in the top 40 %."""
    sh = h * 0.42
    bw = w * 0.86
    bx = x + (w - bw) / 2
    sx1, sx2 = x + w * 0.26, x + w * 0.74
    lift = -h * 0.12 if open_ else 0
    shackle = path(f"M{sx1},{y + sh + 6} L{sx1},{y + sh * 0.5 + lift} A{(sx2 - sx1) / 2},{sh * 0.45} 0 0 1 {sx2},{y + sh * 0.5 + lift}"
                   + (f" L{sx2},{y + sh * 0.75 + lift}" if open_ else f" L{sx2},{y + sh + 6}"),
                   "none", OUT, w * 0.12)
    inner = path(f"M{sx1},{y + sh + 6} L{sx1},{y + sh * 0.5 + lift} A{(sx2 - sx1) / 2},{sh * 0.45} 0 0 1 {sx2},{y + sh * 0.5 + lift}"
                 + (f" L{sx2},{y + sh * 0.75 + lift}" if open_ else f" L{sx2},{y + sh + 6}"),
                 "none", METAL_LIGHT, w * 0.06)
    return (shackle + inner + rect(bx, y + sh, bw, h - sh - 4, body, rx=w * 0.1)
            + keyhole(x + w / 2, y + sh + (h - sh) * 0.42, w / 200))


def chevron(cx, cy, s, direction, color=WHITE, sw=22):
    d = {"left": (-1, 0), "right": (1, 0), "up": (0, -1), "down": (0, 1)}[direction]
    if d[1] == 0:
        pts = [(cx - d[0] * s * 0.4, cy - s * 0.6), (cx + d[0] * s * 0.4, cy), (cx - d[0] * s * 0.4, cy + s * 0.6)]
    else:
        pts = [(cx - s * 0.6, cy - d[1] * s * 0.4), (cx, cy + d[1] * s * 0.4), (cx + s * 0.6, cy - d[1] * s * 0.4)]
    p = " ".join(f"{x},{y}" for x, y in pts)
    return f'<polyline points="{p}" fill="none" stroke="{color}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"/>'


def arrow_shape(cx, cy, s, direction, fill, stroke=OUT):
    """A solid block arrow of size s pointing in direction (for lock 3 and its clue)."""
    pts = [(0, -1), (0.9, -0.05), (0.38, -0.05), (0.38, 0.95), (-0.38, 0.95), (-0.38, -0.05), (-0.9, -0.05)]
    rot = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    a = math.radians(rot)
    out = []
    for x, y in pts:
        rx, ry = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
        out.append((round(cx + rx * s / 2, 1), round(cy + ry * s / 2, 1)))
    return poly(out, fill, stroke, SW)


def star_points(cx, cy, r, inner=0.45, n=5):
    pts = []
    for i in range(n * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.pi * i / n - math.pi / 2
        pts.append((round(cx + rr * math.cos(a), 1), round(cy + rr * math.sin(a), 1)))
    return pts


def symbol(kind, cx, cy, s, fill=DARK, stroke=None):
    """The four symbols of lock 1: circle, triangle, square, star (s = overall size)."""
    if kind == "circle":
        return circle(cx, cy, s * 0.42, fill, stroke)
    if kind == "triangle":
        return poly([(cx, cy - s * 0.45), (cx + s * 0.48, cy + s * 0.38), (cx - s * 0.48, cy + s * 0.38)], fill, stroke)
    if kind == "square":
        return rect(cx - s * 0.38, cy - s * 0.38, s * 0.76, s * 0.76, fill, stroke=stroke)
    return poly(star_points(cx, cy, s * 0.5), fill, stroke)


def bottle(cx, bottom, h, color):
    w = h * 0.42
    body = path(f"M{cx - w / 2},{bottom} L{cx - w / 2},{bottom - h * 0.55} Q{cx - w / 2},{bottom - h * 0.7} {cx - w * 0.16},{bottom - h * 0.78} "
                f"L{cx - w * 0.16},{bottom - h} L{cx + w * 0.16},{bottom - h} L{cx + w * 0.16},{bottom - h * 0.78} "
                f"Q{cx + w / 2},{bottom - h * 0.7} {cx + w / 2},{bottom - h * 0.55} L{cx + w / 2},{bottom} Z", color)
    shine = rect(cx - w * 0.32, bottom - h * 0.5, w * 0.12, h * 0.38, "#ffffff", stroke=None, extra='opacity="0.45"')
    cork = rect(cx - w * 0.2, bottom - h - 18, w * 0.4, 22, WOOD_LIGHT, rx=4)
    return body + shine + cork


def drawer_front(x, y, w, h, fill=WOOD):
    return rect(x, y, w, h, fill, rx=6) + rect(x + w / 2 - 40, y + h / 2 - 10, 80, 20, BRASS, rx=10, sw=4)


def gear_shape(cx, cy, r, fill=BRASS, teeth=10, hole=True):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.8
        pts.append((round(cx + rr * math.cos(a), 1), round(cy + rr * math.sin(a), 1)))
    out = poly(pts, fill)
    out += circle(cx, cy, r * 0.55, BRASS_DARK if fill == BRASS else METAL_DARK, OUT, 4)
    if hole:
        out += circle(cx, cy, r * 0.18, DARK, None)
    return out
