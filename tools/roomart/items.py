"""Item pictures (600 x 600): the same picture serves the close-up, the slot icon and the room."""
from pieces import *


def key(bow_fill, shaft_fill, mark_kind, bow="round", bit="plain", big=False):
    s = 1.15 if big else 1.0
    parts = []
    cy = 300
    if bow == "round":
        parts.append(circle(170, cy, 95 * s, bow_fill) + badge(mark_kind, 170, cy, 58 * s, SW))
    elif bow == "square":
        parts.append(rect(90, cy - 85, 170, 170, bow_fill, rx=30) + badge(mark_kind, 175, cy, 56, SW))
    else:  # ornate: three lobes
        # The lobes close round the shaft's end, so the ring holds on to it.
        for dx, dy in ((0, -50), (0, 50), (-60, 0)):
            parts.append(circle(225 + dx, cy + dy, 52, bow_fill))
        parts.append(circle(215, cy, 62, bow_fill, None) + badge(mark_kind, 210, cy, 50, SW))
    parts.append(rect(250, cy - 22 * s, 270, 44 * s, shaft_fill, rx=10))
    if bit == "plain":
        parts.append(poly([(440, cy + 18 * s), (520, cy + 18 * s), (520, cy + 100 * s), (490, cy + 100 * s), (490, cy + 70 * s), (460, cy + 70 * s), (460, cy + 100 * s), (440, cy + 100 * s)], shaft_fill))
    else:  # tall door-key bit
        parts.append(poly([(420, cy + 18 * s), (520, cy + 18 * s), (520, cy + 130 * s), (490, cy + 130 * s), (490, cy + 95 * s), (455, cy + 95 * s), (455, cy + 130 * s), (420, cy + 130 * s)], shaft_fill))
    parts.append(rect(262, cy - 12 * s, 150, 8, "#ffffff", stroke=None, extra='opacity="0.5"'))
    return svg(600, 600, *parts)


def tile(shape, fill):
    parts = [rect(70, 70, 460, 460, "#8d8a84", rx=40), rect(100, 100, 400, 400, "#b3afa6", rx=28, sw=4)]
    if shape == "round":
        parts = [circle(300, 300, 230, "#8d8a84"), circle(300, 300, 196, "#b3afa6", OUT, 4)]
        parts.append(circle(300, 300, 120, fill))
    elif shape == "triangle":
        parts = [poly([(300, 60), (550, 500), (50, 500)], "#8d8a84"), poly([(300, 115), (500, 470), (100, 470)], "#b3afa6", OUT, 4)]
        parts.append(poly([(300, 230), (400, 420), (200, 420)], fill))
    else:
        parts.append(rect(210, 210, 180, 180, fill))
    return svg(600, 600, *parts)


def coin():
    return svg(600, 600, circle(300, 300, 220, BRASS), circle(300, 300, 180, "#e8bb45", OUT, 4),
               poly(star_points(300, 300, 95), BRASS_DARK, None),
               path("M180,200 A160,160 0 0 1 300,140", "none", "#ffffff", 14, 'opacity="0.6" stroke-linecap="round"'))


def crank():
    return svg(600, 600,
               rect(60, 270, 360, 60, METAL, rx=14),
               poly([(420, 262), (560, 282), (560, 318), (420, 338)], METAL_LIGHT),  # flat blade tip
               rect(40, 140, 70, 200, WOOD, rx=30),  # grip
               rect(70, 300, 60, 60, METAL_DARK, rx=10))


def gear():
    return svg(600, 600, gear_shape(300, 300, 240, BRASS, 12),
               path("M160,190 A170,170 0 0 1 260,110", "none", "#ffffff", 14, 'opacity="0.5" stroke-linecap="round"'))


def torch(lit):
    """A small torch on a key ring, with the ring's key drawn as plainly as the room's other keys:
    its bow carries the mark of the padlock it opens."""
    parts = []
    if lit:
        parts.append(poly([(240, 50), (360, 50), (560, -40), (40, -40)], "#fff3a0", None, 0, 'opacity="0.85"'))
    parts += [rect(210, 40, 180, 280, "#444c57", rx=50),
              rect(235, 24, 130, 44, "#fff6b0" if lit else "#d8dde3", rx=18),
              circle(300, 160, 64, GREEN if lit else RED), circle(300, 160, 34, "#ffffff", None, 0, 'opacity="0.35"'),
              rect(262, 250, 76, 50, "#5b6470", rx=14, sw=4),
              circle(300, 350, 40, "none", METAL, 16), circle(300, 350, 40, "none", OUT, 4),
              # the fob's key hangs from the ring, bit down
              circle(300, 438, 56, BRASS), badge("fob", 300, 438, 38, 5),
              rect(284, 490, 32, 96, BRASS, rx=6),
              poly([(316, 540), (356, 540), (356, 560), (340, 560), (340, 576), (316, 576)], BRASS)]
    return svg(600, 600, *parts)


def cassette():
    return svg(600, 600, rect(50, 140, 500, 320, "#3b3f46", rx=24), rect(100, 170, 400, 110, WHITE, rx=10, sw=4),
               line(130, 205, 470, 205, RED, 10), line(130, 240, 400, 240, BLUE, 8),
               rect(150, 300, 300, 110, "#23262b", rx=40, sw=4), circle(215, 355, 38, WHITE), circle(385, 355, 38, WHITE),
               circle(215, 355, 14, DARK, None), circle(385, 355, 14, DARK, None), rect(200, 420, 200, 40, "#2d3036", sw=4))


def screwdriver():
    return svg(600, 600, group([rect(60, 255, 220, 90, RED, rx=40), rect(90, 270, 160, 16, "#ffffff", stroke=None, extra='opacity="0.4"'),
                                rect(280, 285, 230, 30, METAL, rx=6), poly([(510, 282), (560, 292), (560, 308), (510, 318)], METAL_LIGHT)],
                               "rotate(-30 300 300)"))


def slide():
    return svg(600, 600, rect(90, 90, 420, 420, WHITE, rx=20), rect(160, 160, 280, 280, "#5a4636", sw=4),
               rect(175, 175, 250, 250, "#8a6d55", stroke=None, extra='opacity="0.6"'),
               circle(250, 260, 40, "#c6a27a", None, 0, 'opacity="0.7"'), rect(300, 320, 110, 80, "#c6a27a", stroke=None, extra='opacity="0.7"'),
               rect(120, 470, 360, 20, "#cfc8b8", stroke=None))


def canister(open_):
    parts = [rect(80, 170, 440, 410, "#6f8f7a", rx=30), rect(110, 200, 60, 350, "#ffffff", stroke=None, extra='opacity="0.2"'),
             rect(80, 480, 440, 40, "#5a7564", stroke=None)]
    if open_:
        parts += [ellipse(300, 180, 220, 50, "#2f3a33"), rect(150, 200, 300, 300, "#2f3a33", stroke=None),
                  rect(180, 220, 240, 240, "#b3afa6", rx=12), rect(245, 285, 110, 110, PURPLE)]
    else:
        parts += [rect(60, 30, 480, 150, METAL, rx=20), rect(80, 50, 440, 30, METAL_LIGHT, stroke=None, extra='opacity="0.7"')]
        for x in (110, 230, 370, 490):
            parts += [circle(x, 120, 24, METAL_LIGHT), line(x - 14, 120, x + 14, 120, OUT, 6)]
    return svg(600, 600, *parts)


def battery():
    return svg(600, 600, rect(80, 200, 400, 200, "#2f3b47", rx=30), rect(380, 200, 100, 200, YELLOW, rx=0),
               rect(480, 250, 40, 100, METAL, rx=8), text(250, 300, "+", 140, YELLOW), rect(110, 220, 240, 20, "#ffffff", stroke=None, extra='opacity="0.25"'))


ITEMS = {
    "items/key_silver": lambda: key(METAL_LIGHT, METAL_LIGHT, "silver"),
    "items/key_door": lambda: key(IRON, IRON, "door", bit="door", big=True),
    "items/key_golden": lambda: key(YELLOW, BRASS, "golden", bow="ornate", bit="door", big=True),
    "items/key_padlock": lambda: key(METAL, METAL, "padlock", bow="square"),
    "items/key_bronze": lambda: key(BRONZE, BRONZE, "bronze"),
    "items/key_brass": lambda: key(BRASS, BRASS, "brass", bow="square"),
    "items/key_blue": lambda: key(BLUE, METAL_LIGHT, "blue"),
    "items/tile_round": lambda: tile("round", TEAL),
    "items/tile_triangle": lambda: tile("triangle", ORANGE),
    "items/tile_square": lambda: tile("square", PURPLE),
    "items/coin": coin,
    "items/crank": crank,
    "items/gear": gear,
    "items/torch": lambda: torch(False),
    "items/torch_lit": lambda: torch(True),
    "items/cassette": cassette,
    "items/screwdriver": screwdriver,
    "items/slide": slide,
    "items/canister": lambda: canister(False),
    "items/canister_open": lambda: canister(True),
    "items/battery": battery,
}
