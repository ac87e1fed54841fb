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
IRON = "#7d828a"     # the door key and the plates it fits
BRONZE = "#b8733a"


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


LAMP_ON = "#4fe07a"


def lamp(cx, cy, r, on, fill=None, stroke=OUT, sw=4):
    """A status lamp that says its state by its shape as well as its colour: green with a tick
    when free or done, red with a cross while it holds."""
    body = circle(cx, cy, r, fill or (LAMP_ON if on else RED), stroke, sw if stroke else 0)
    w = max(2.5, round(r * 0.24, 1))
    if on:
        pts = [(cx - 0.46 * r, cy + 0.02 * r), (cx - 0.14 * r, cy + 0.36 * r), (cx + 0.48 * r, cy - 0.34 * r)]
        d = "M" + " L".join(f"{round(x, 1)},{round(y, 1)}" for x, y in pts)
        mark = f'<path d="{d}" fill="none" stroke="#14361f" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>'
    else:
        k = round(0.36 * r, 1)
        mark = (f'<path d="M{cx - k},{cy - k} L{cx + k},{cy + k} M{cx + k},{cy - k} L{cx - k},{cy + k}" fill="none" '
                f'stroke="{WHITE}" stroke-width="{w}" stroke-linecap="round"/>')
    return body + mark


def ellipse(cx, cy, rx, ry, fill, stroke=OUT, sw=SW, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {attrs(fill, stroke, sw, extra)}/>'


def poly(points, fill, stroke=OUT, sw=SW, extra=""):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" {attrs(fill, stroke, sw, extra)}/>'


def path(d, fill, stroke=OUT, sw=SW, extra=""):
    return f'<path d="{d}" {attrs(fill, stroke, sw, extra)}/>'


def line(x1, y1, x2, y2, stroke=OUT, sw=SW, cap="round"):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" stroke-width="{sw}" stroke-linecap="{cap}"/>'


# Half the height of DejaVu Sans's capitals and digits, in ems.
HALF_CAP = 0.365


def text(x, y, s, size, fill=OUT, weight="bold", anchor="middle"):
    """Text whose capitals and digits stand centred on y. The baseline is placed by hand: the
    renderer that turns these pictures into WebP and paths ignores dominant-baseline."""
    return (f'<text x="{x}" y="{round(y + HALF_CAP * size, 1)}" font-family="DejaVu Sans" font-size="{size}" '
            f'font-weight="{weight}" fill="{fill}" text-anchor="{anchor}">{s}</text>')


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


def lock_plate(cx, cy, w, h, fill=BRASS, s=1.0, marks=()):
    """A keyhole plate; marks: the badges of the keys that fit, in a row above the plate."""
    out = rect(cx - w / 2, cy - h / 2, w, h, fill, rx=min(w, h) / 4) + keyhole(cx, cy - 6 * s, s)
    r = 26 * s
    for i, kind in enumerate(marks):
        out += badge(kind, cx + (i - (len(marks) - 1) / 2) * r * 2.3, cy - h / 2 - r - 8 * s, r)
    return out


def knob(cx, cy, r=16, fill=BRASS):
    return circle(cx, cy, r, fill)


def padlock(x, y, w, h, body=METAL, open_=False, mark_kind=None):
    """Padlock filling the box (x, y, w, h); shackle in the top 40 %; mark_kind: the badge of the
    key that opens it, below the keyhole."""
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
    if mark_kind is None:
        return (shackle + inner + rect(bx, y + sh, bw, h - sh - 4, body, rx=w * 0.1)
                + keyhole(x + w / 2, y + sh + (h - sh) * 0.42, w / 200))
    return (shackle + inner + rect(bx, y + sh, bw, h - sh - 4, body, rx=w * 0.1)
            + keyhole(x + w / 2, y + sh + (h - sh) * 0.22, w / 260)
            + badge(mark_kind, x + w / 2, y + sh + (h - sh) * 0.72, (h - sh) * 0.2))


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


# ------------------------------------------------------------------ key marks
# Each key carries a mark on its bow, and every lock it fits shows the same mark on a white badge
# beside its keyhole, so which key goes where can be read off the pictures.
KEY_MARKS = {
    "silver": "circle",     # 1.1 -> chest
    "door": "diamond",      # 1.2 -> exit door and wardrobe
    "golden": "crown",      # 1.3 -> exit door
    "padlock": "square",    # 2.1 -> valve-cage padlock
    "bronze": "triangle",   # 2.2 -> shelf cover
    "brass": "cross",       # 4.3 -> bureau cupboard
    "blue": "hexagon",      # 7.1 -> wall cupboard
    "fob": "bolt",          # the torch's fob key -> small box padlock
}


def mark(kind, cx, cy, r, fill=DARK):
    """A solid mark of radius r."""
    if kind == "circle":
        return circle(cx, cy, r * 0.7, fill, None)
    if kind == "diamond":
        return poly([(cx, cy - r), (cx + r * 0.7, cy), (cx, cy + r), (cx - r * 0.7, cy)], fill, None)
    if kind == "crown":
        return poly([(cx - r, cy + r * 0.6), (cx - r, cy - r * 0.6), (cx - r * 0.5, cy), (cx, cy - r * 0.8),
                     (cx + r * 0.5, cy), (cx + r, cy - r * 0.6), (cx + r, cy + r * 0.6)], fill, None)
    if kind == "square":
        return rect(cx - r * 0.65, cy - r * 0.65, r * 1.3, r * 1.3, fill, stroke=None)
    if kind == "triangle":
        return poly([(cx, cy - r * 0.85), (cx + r * 0.9, cy + r * 0.7), (cx - r * 0.9, cy + r * 0.7)], fill, None)
    if kind == "cross":
        t = r * 0.32
        return (rect(cx - t, cy - r * 0.85, 2 * t, r * 1.7, fill, stroke=None)
                + rect(cx - r * 0.85, cy - t, r * 1.7, 2 * t, fill, stroke=None))
    if kind == "hexagon":
        return poly([(round(cx + r * 0.85 * math.cos(math.pi / 3 * i), 1), round(cy + r * 0.85 * math.sin(math.pi / 3 * i), 1))
                     for i in range(6)], fill, None)
    if kind == "bolt":
        return poly([(cx + r * 0.2, cy - r), (cx - r * 0.55, cy + r * 0.1), (cx - r * 0.05, cy + r * 0.1),
                     (cx - r * 0.25, cy + r), (cx + r * 0.55, cy - r * 0.15), (cx + r * 0.05, cy - r * 0.15)], fill, None)
    raise ValueError(kind)


def badge(kind, cx, cy, r, sw=None):
    """The white badge with a key's mark, on the key's bow and beside each lock it fits."""
    return circle(cx, cy, r, WHITE, OUT, sw if sw is not None else max(2, r * 0.12)) + mark(KEY_MARKS[kind], cx, cy, r * 0.62)


def key_stays_sign(kind, cx, cy, s=1.0):
    """An enamel sign for a lock that keeps its key: the key (with its badge) pushed into a keyhole,
    and the way back out barred by a red no-entry ring. 240 x 150 at s = 1."""
    w, h = 240 * s, 150 * s
    x, y = cx - w / 2, cy - h / 2
    ky = y + h * 0.62
    out = rect(x, y, w, h, WHITE, rx=18 * s, sw=5 * s)
    out += rect(x + w * 0.62, ky - 34 * s, 52 * s, 68 * s, DARK, rx=10 * s, stroke=None)   # the lock's face
    out += rect(x + w * 0.30, ky - 8 * s, w * 0.40, 16 * s, IRON, rx=4 * s, sw=3 * s)       # shaft, into the lock
    out += circle(x + w * 0.22, ky, 26 * s, IRON, OUT, 4 * s) + mark(KEY_MARKS[kind], x + w * 0.22, ky, 15 * s, WHITE)
    # the way out, barred
    ay = y + h * 0.24
    out += line(x + w * 0.62, ay, x + w * 0.30, ay, OUT, 8 * s) + poly(
        [(x + w * 0.22, ay), (x + w * 0.32, ay - 14 * s), (x + w * 0.32, ay + 14 * s)], OUT, None)
    out += circle(x + w * 0.46, ay, 26 * s, "none", RED, 7 * s) + line(x + w * 0.46 - 18 * s, ay + 18 * s, x + w * 0.46 + 18 * s, ay - 18 * s, RED, 7 * s)
    return out


# ------------------------------------------------------------------ colour signs
# Every colour a clue uses also has a count of dots, on the bottles and on the lock's caps alike,
# so the clue reads without telling the colours apart.
COLOUR_DOTS = {WHITE: 0, RED: 1, BLUE: 2, GREEN: 3, YELLOW: 4}


def dots(n, cx, cy, r, fill=WHITE, stroke=OUT):
    """n dots in a row (two rows of two for four), centred on (cx, cy); r = dot radius."""
    if n == 4:
        spots = [(cx - r * 1.4, cy - r * 1.4), (cx + r * 1.4, cy - r * 1.4), (cx - r * 1.4, cy + r * 1.4), (cx + r * 1.4, cy + r * 1.4)]
    else:
        spots = [(cx + (i - (n - 1) / 2) * r * 2.8, cy) for i in range(n)]
    return "".join(circle(round(x, 1), round(y, 1), r, fill, stroke, max(2, r * 0.35)) for x, y in spots)
