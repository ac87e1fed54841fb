"""The room's views (1080 x 1080). Coordinates match the controls in content/room/room.json."""
from pieces import *
from ui import segment


def V(*parts):
    return svg(1080, 1080, *parts)


# ------------------------------------------------------------------ furniture used on walls and zooms
def wardrobe(x, y, w, h, open_=False):
    p = [rect(x, y, w, h, WOOD, rx=8), rect(x - 10, y - 20, w + 20, 30, WOOD_DARK, rx=6)]
    if not open_:
        p += [rect(x + 16, y + 24, w / 2 - 22, h - 60, WOOD_LIGHT, rx=6), rect(x + w / 2 + 6, y + 24, w / 2 - 22, h - 60, WOOD_LIGHT, rx=6),
              line(x + w / 2, y + 20, x + w / 2, y + h - 30, WOOD_DARK, 6)]
    p += [rect(x + 20, y + h, 30, 24, WOOD_DARK, stroke=OUT, sw=4), rect(x + w - 50, y + h, 30, 24, WOOD_DARK, stroke=OUT, sw=4)]
    return "\n".join(p)


def door(x, y, w, h):
    return "\n".join([rect(x - 20, y - 20, w + 40, h + 20, WOOD_DARK), rect(x, y, w, h, "#8a5a36"),
                      rect(x + 30, y + 40, w - 60, h * 0.38, "#9a6a44", rx=6, sw=4), rect(x + 30, y + h * 0.5, w - 60, h * 0.42, "#9a6a44", rx=6, sw=4)])


def plant(cx, top, s=1.0):
    p = []
    for dx, dy, rot in ((-60, 40, -35), (60, 40, 35), (0, 0, 0), (-30, 20, -15), (30, 20, 15)):
        p.append(group([ellipse(0, 0, 34 * s, 90 * s, GREEN)], f"translate({cx + dx * s},{top + (90 + dy) * s}) rotate({rot})"))
    p.append(poly([(cx - 70 * s, top + 170 * s), (cx + 70 * s, top + 170 * s), (cx + 52 * s, top + 300 * s), (cx - 52 * s, top + 300 * s)], "#c0643a"))
    p.append(rect(cx - 78 * s, top + 160 * s, 156 * s, 30 * s, "#d27a4c", rx=6))
    return "\n".join(p)


def stool(cx, top, s=1.0):
    return "\n".join([rect(cx - 90 * s, top, 180 * s, 30 * s, WOOD_LIGHT, rx=8), rect(cx - 80 * s, top + 30 * s, 22 * s, 150 * s, WOOD),
                      rect(cx + 58 * s, top + 30 * s, 22 * s, 150 * s, WOOD), rect(cx - 70 * s, top + 110 * s, 140 * s, 14 * s, WOOD_DARK, sw=4)])


def clock_case(x, y, w, h, s=1.0):
    cx = x + w / 2
    r = w * 0.36
    return "\n".join([rect(x, y, w, h, WOOD_DARK, rx=20 * s), rect(x + w * 0.3, y + 12 * s, w * 0.4, h * 0.14, WOOD, rx=8 * s, sw=4),
                      circle(cx, y + h * 0.38, r, WHITE), *[line(cx, y + h * 0.38 - r + 6 * s, cx, y + h * 0.38 - r + 22 * s, OUT, 4 * s)],
                      rect(x + w * 0.2, y + h * 0.65, w * 0.6, h * 0.26, WOOD, rx=8 * s, sw=4)])


def tank(x, y, w, h, frosted=False):
    return "\n".join([rect(x, y, w, h, GLASS if not frosted else "#d7e6e9", rx=10, extra='fill-opacity="0.9"'),
                      rect(x + 20, y + 20, 24, h - 40, "#ffffff", stroke=None, extra='opacity="0.4"')])


def capsule_machine(x, y, w, h):
    s = w / 560
    p = [rect(x, y, w, h, RED, rx=30 * s), rect(x + 30 * s, y + 20 * s, w - 60 * s, 120 * s, "#8c2a24", rx=16 * s)]
    for i in range(4):
        p.append(circle(x + (90 + 120 * i) * s, y + 80 * s, 38 * s, "#5b1d19"))
    p.append(circle(x + 200 * s, y + 300 * s, 150 * s, GLASS))
    for dx, dy, c in ((-60, 40, YELLOW), (30, 70, BLUE), (80, -10, GREEN), (-20, -50, WHITE), (-90, -20, ORANGE)):
        p.append(circle(x + (200 + dx) * s, y + (300 + dy) * s, 34 * s, c, OUT, 4))
    p += [rect(x + 390 * s, y + 210 * s, 160 * s, 180 * s, METAL_LIGHT, rx=14 * s), rect(x + 460 * s, y + 240 * s, 20 * s, 90 * s, DARK, rx=6 * s),
          # the machine turns by itself once paid: a printed star where a handle would be
          circle(x + 280 * s, y + 540 * s, 50 * s, "#8c2a24", None), poly(star_points(x + 280 * s, y + 540 * s, 38 * s), YELLOW, None),
          rect(x + 120 * s, y + 590 * s, 320 * s, 180 * s, "#2a1412", rx=20 * s)]
    return "\n".join(p)


def bookcase(x, y, w, h):
    p = [rect(x, y, w, h, WOOD_DARK, rx=6)]
    shelves = 4
    for i in range(shelves):
        sy = y + 20 + i * (h - 40) / shelves
        p.append(rect(x + 16, sy, w - 32, (h - 40) / shelves - 14, "#5e3a20", stroke=None))
        for j, c in enumerate((BLUE, RED, GREEN, YELLOW, PURPLE)):
            if (i + j) % 2 == 0:
                p.append(rect(x + 24 + j * (w - 48) / 5, sy + 20, (w - 48) / 5 - 8, (h - 40) / shelves - 40, c, sw=3))
    return "\n".join(p)


def lockbox(x, y, w, h, kind, s=1.0):
    p = [rect(x, y, w, h, "#6d5f52", rx=14 * s), rect(x + 14 * s, y + 14 * s, w - 28 * s, h - 28 * s, "#85786a", rx=10 * s, sw=4)]
    # The box's name above the buttons is a label of the room scene (its "signs"), so it reads in
    # the player's language.
    cx, cy = x + w / 2, y + h / 2 + 22 * s
    n = 4 if kind != "arrow" else 6
    step = (w - 60 * s) / n
    # Every button as the box is found, on its first value: a row of different symbols here
    # would read as a code, and none of them is the box's.
    for i in range(n):
        bx = x + 30 * s + step * (i + 0.5)
        if kind == "symbol":
            p.append(symbol("circle", bx, cy, step * 0.6, WHITE, OUT))
        elif kind == "colour":
            p.append(circle(bx, cy, step * 0.28, WHITE, OUT, 4))
        else:
            p.append(arrow_shape(bx, cy, step * 0.6, "up", WHITE, OUT))
    return "\n".join(p)


def sensor_cabinet(x, y, w, h, s=1.0):
    return "\n".join([rect(x, y, w, h, "#56606b", rx=16 * s), rect(x + 20 * s, y + 20 * s, w - 40 * s, h * 0.42, "#48515b", rx=10 * s, sw=4),
                      circle(x + w / 2, y + 20 * s + h * 0.21, min(w, h) * 0.16, "#1b2a33"), circle(x + w / 2, y + 20 * s + h * 0.21, min(w, h) * 0.07, "#4fb6c8", None),
                      rect(x + 20 * s, y + h * 0.5, w - 40 * s, h * 0.46, "#48515b", rx=10 * s, sw=4)])


def low_cabinet(x, y, w, h, s=1.0):
    return "\n".join([rect(x, y, w, h, WOOD, rx=10 * s), rect(x + 16 * s, y + 16 * s, w * 0.3, h - 32 * s, METAL, rx=8 * s, sw=4),
                      circle(x + 16 * s + w * 0.15, y + h * 0.3, 16 * s, DARK, None), poly([(x + 16 * s + w * 0.15, y + h * 0.42), (x + 30 * s + w * 0.15, y + h * 0.54), (x + 2 * s + w * 0.15, y + h * 0.54)], DARK, None),
                      rect(x + w * 0.15 + 2 * s, y + h * 0.62, 28 * s, 28 * s, DARK, stroke=None),
                      rect(x + w * 0.38, y + 16 * s, w * 0.58, h - 32 * s, WOOD_LIGHT, rx=8 * s), knob(x + w * 0.46, y + h / 2, 12 * s)])


def chest(x, y, w, h, open_=False, s=1.0):
    if open_:
        return "\n".join([poly([(x, y + h * 0.35), (x + 30 * s, y - h * 0.3), (x + w - 30 * s, y - h * 0.3), (x + w, y + h * 0.35)], WOOD_DARK),
                          rect(x, y + h * 0.35, w, h * 0.65, WOOD, rx=8 * s), rect(x + 20 * s, y + h * 0.35, w - 40 * s, h * 0.2, "#3a2414", stroke=None),
                          rect(x, y + h * 0.55, w, 20 * s, BRASS, stroke=OUT, sw=4)])
    return "\n".join([rect(x, y, w, h * 0.4, WOOD_DARK, rx=20 * s), rect(x, y + h * 0.35, w, h * 0.65, WOOD, rx=8 * s),
                      rect(x, y + h * 0.33, w, 20 * s, BRASS, stroke=OUT, sw=4),
                      lock_plate(x + w / 2, y + h * 0.62, 60 * s, 80 * s, METAL_LIGHT, s, ("silver",))])


def radio(x, y, w, h, s=1.0):
    return "\n".join([rect(x, y, w, h, "#c44f3c", rx=30 * s), rect(x + 20 * s, y + 30 * s, w * 0.36, h - 60 * s, "#3b3f46", rx=20 * s),
                      *[circle(x + 20 * s + w * 0.18, y + 30 * s + (h - 60 * s) / 2, r * s, "none", "#6a707a", 6 * s) for r in (40, 70)],
                      rect(x + w * 0.45, y + h * 0.4, w * 0.48, h * 0.36, "#2b2e33", rx=10 * s),
                      rect(x + w * 0.45, y + 30 * s, w * 0.48, h * 0.22, "#f0e6c8", rx=8 * s, sw=4),
                      line(x + w * 0.5, y + 30 * s + h * 0.11, x + w * 0.9, y + 30 * s + h * 0.11, OUT, 4 * s),
                      rect(x + w * 0.3, y - 50 * s, 12 * s, 60 * s, METAL_DARK, stroke=None), line(x + w * 0.3, y - 40 * s, x + w * 0.7, y - 120 * s, METAL, 8 * s)])


def small_box(x, y, w, h, fill=WOOD_LIGHT, s=1.0):
    return rect(x, y, w, h * 0.35, WOOD, rx=10 * s) + rect(x, y + h * 0.3, w, h * 0.7, fill, rx=8 * s)


def arrows_left_right():
    return ""


# ------------------------------------------------------------------ walls
def wall_a():
    return V(wall_view(),
             rect(60, 190, 200, 200, WOOD, rx=8), rect(76, 206, 168, 168, WOOD_LIGHT, rx=6, sw=4), keyhole(160, 300, 0.8), badge("blue", 160, 248, 18),
             stool(160, 650, 0.9), plant(160, 450, 0.7),
             door(330, 220, 280, 600), lock_plate(560, 540, 40, 80, METAL, 0.7, ("door", "golden")), knob(590, 610, 16),
             wardrobe(660, 150, 270, 650), keyhole(795, 480, 0.6), badge("door", 795, 436, 16),
             rect(960, 300, 120, 520, WOOD_DARK, rx=0), rect(966, 330, 100, 380, "#2c2622", stroke=None), rect(990, 560, 60, 60, METAL_DARK, rx=30, sw=4))


def wall_b():
    return V(wall_view("#d3ccbd"),
             rect(30, 300, 320, 520, WOOD_DARK, rx=8), group([shelf_front()], SHELF_ON_WALL),
             rect(50, 540, 280, 120, WOOD, rx=6, sw=4), rect(50, 680, 280, 120, WOOD, rx=6, sw=4), knob(190, 600, 9), knob(190, 740, 9),
             rect(390, 200, 230, 230, WOOD, rx=10), rect(410, 220, 190, 190, UNLIT_GLASS, rx=4, sw=4), rect(600, 300, 20, 50, METAL_DARK, rx=6, sw=3),
             clock_case(665, 110, 180, 380, 0.45), line(755, 256, 755, 200, OUT, 6), line(755, 256, 755, 225, OUT, 9),
             rect(640, 520, 410, 300, WOOD, rx=8), poly([(640, 520), (690, 470), (1000, 470), (1050, 520)], WOOD_LIGHT),
             rect(760, 600, 170, 170, WOOD_LIGHT, rx=6, sw=4), keyhole(845, 680, 0.6), badge("brass", 845, 636, 16))


def wall_c():
    return V(wall_view("#d6cdb8"),
             rect(80, 200, 240, 240, "#b89a78", rx=6), circle(200, 320, 34, METAL), line(180, 320, 220, 320, OUT, 8),
             rect(40, 560, 320, 40, WOOD_DARK, rx=6), rect(60, 600, 40, 220, WOOD), rect(300, 600, 40, 220, WOOD),
             rect(140, 500, 140, 70, METAL_DARK, rx=8),
             tank(410, 270, 260, 260, frosted=True), rect(400, 530, 280, 290, METAL_DARK, rx=8), rect(430, 660, 220, 90, METAL, rx=6, sw=4),
             rect(720, 640, 320, 30, WOOD_DARK, rx=6), rect(740, 670, 30, 150, WOOD), rect(990, 670, 30, 150, WOOD),
             radio(740, 480, 170, 150, 0.35), rect(920, 540, 110, 100, WOOD, rx=8), rect(930, 550, 90, 30, "#6a4a2a", stroke=None))


def wall_d():
    return V(wall_view("#d1c9b9"),
             bookcase(30, 140, 260, 680), rect(60, 180, 200, 60, "#6d5f52", rx=6, sw=4), rect(60, 345, 200, 60, "#6d5f52", rx=6, sw=4), rect(60, 510, 200, 60, "#6d5f52", rx=6, sw=4),
             rect(360, 120, 120, 70, METAL, rx=8), sensor_cabinet(320, 190, 200, 630, 0.4),
             rect(570, 140, 240, 200, "#3b3f46", rx=16), rect(590, 160, 150, 110, "#1c1f24", rx=6, sw=4), rect(760, 200, 36, 70, METAL, rx=6, sw=4),
             low_cabinet(560, 560, 260, 260, 0.5),
             chest(840, 640, 220, 200, False, 0.6))


# ------------------------------------------------------------------ zooms
def plant_zoom():
    return V(backdrop(900), stool(540, 680, 1.6), plant(540, 190, 1.6))


def plant_tilted():
    return V(backdrop(900), stool(540, 680, 1.6), group([plant(0, -300, 1.4)], "translate(260,640) rotate(-70)"))


UNLIT_GLASS = "#a9b2b6"


def lightbox_box():
    # Switched off: grey glass and the rocker down; the "on" look lays the lit glass and the rocker over it.
    return V(backdrop(), rect(200, 160, 680, 600, WOOD, rx=16), rect(240, 200, 600, 520, UNLIT_GLASS, rx=6),
             rect(860, 380, 160, 200, METAL_LIGHT, rx=16), rect(910, 460, 60, 90, METAL_DARK, rx=20, sw=4),
             circle(940, 420, 16, "#5b1d19", OUT, 4))


def lightbox_glass():
    return V(rect(0, 0, 1080, 1080, WOOD, stroke=None), rect(100, 100, 880, 800, UNLIT_GLASS, rx=10),
             *[line(140, y, 940, y, "#9aa3a8", 6) for y in range(160, 880, 80)])


def lightbox_lit():
    xs = (225, 435, 645, 855)
    return V(rect(100, 100, 880, 800, "#fff7d6", rx=10, extra='opacity="0.92"'),
             *[symbol(k, x, 500, 170, DARK) for k, x in zip(("star", "star", "square", "star"), xs)])


def cupboard(open_):
    p = [backdrop(), rect(240, 160, 600, 700, WOOD, rx=12)]
    if open_:
        p += [rect(270, 190, 540, 640, "#3a2414", stroke=None), rect(270, 560, 540, 24, WOOD_DARK, stroke=None),
              poly([(240, 160), (120, 100), (120, 920), (240, 860)], WOOD_LIGHT), keyhole(180, 520, 0.9),
              rect(170, 560, 20, 60, "#3a6ec6", stroke=OUT, sw=3)]
        for cx, c in zip((340, 470, 600, 730), (BLUE, GREEN, RED, YELLOW)):
            p.append(bottle(cx, 560, 260, c))
            p.append(rect(cx - 44, 440, 88, 76, WHITE, rx=10, sw=4) + dots(COLOUR_DOTS[c], cx, 478, 9, DARK, None))
    else:
        p += [rect(270, 190, 540, 640, WOOD_LIGHT, rx=8), lock_plate(540, 560, 120, 170, BLUE, 1.6, ("blue",))]
    return V(*p)


def machine():
    return V(backdrop(), capsule_machine(260, 100, 560, 820))


def desk_zoom():
    return V(backdrop(), rect(80, 120, 300, 360, "#b89a78", rx=8), circle(230, 300, 60, METAL), line(195, 300, 265, 300, OUT, 12),
             rect(0, 740, 1080, 60, WOOD_DARK, rx=0), rect(40, 800, 80, 280, WOOD), rect(960, 800, 80, 280, WOOD),
             rect(600, 500, 320, 240, METAL_DARK, rx=14), rect(600, 500, 320, 70, METAL, rx=14), rect(740, 560, 40, 50, BRASS, rx=6, sw=4))


def panel_zoom(open_):
    p = [backdrop(), rect(200, 120, 680, 760, "#b89a78", rx=12)]
    if open_:
        p += [rect(240, 160, 600, 680, "#2c2622", stroke=None), capsule_machine(330, 200, 420, 620), poly([(200, 120), (90, 60), (90, 940), (200, 880)], "#c9ad8b")]
    else:
        p += [rect(230, 150, 620, 700, "#c6a988", rx=8, sw=4), circle(540, 480, 100, METAL), circle(540, 480, 70, METAL_LIGHT, OUT, 4), rect(470, 465, 140, 30, DARK, rx=8, stroke=None)]
    return V(*p)


def tank_overview():
    return V(backdrop(880), tank(300, 200, 480, 340), rect(280, 540, 520, 300, METAL_DARK, rx=10), drawer_front(480, 640, 320, 160, METAL),
             # the drain lever behind the bars, where the cage's close-up has it
             rect(318, 690, 12, 90, METAL_DARK, sw=3), circle(324, 685, 20, RED),
             rect(180, 600, 240, 220, "none", stroke=OUT, sw=8), *[line(x, 600, x, 820, METAL, 6) for x in range(200, 420, 30)],
             rect(180, 600, 240, 220, "none", stroke=OUT, sw=8))


def cage(open_):
    p = [backdrop(), rect(200, 700, 680, 200, METAL_DARK, stroke=None), circle(540, 620, 90, METAL), rect(500, 600, 80, 40, METAL_DARK, sw=4)]
    if open_:
        p += [rect(240, 160, 600, 700, "none", stroke=OUT, sw=10), poly([(240, 160), (120, 220), (120, 920), (240, 860)], "none", OUT, 10),
              *[line(x, 200, x, 890, METAL, 10) for x in range(140, 240, 40)]]
    else:
        p += [rect(585, 440, 30, 230, METAL_DARK, rx=10), circle(600, 430, 40, RED), rect(560, 640, 80, 36, METAL, rx=8),
              *[line(x, 160, x, 860, METAL, 12) for x in range(260, 840, 50)], rect(240, 160, 600, 700, "none", stroke=OUT, sw=10),
              rect(500, 500, 80, 60, METAL_DARK, rx=8)]
    return V(*p)


def tank_side():
    return V(backdrop(900), rect(240, 220, 600, 600, GLASS, rx=10, extra='fill-opacity="0.8"'), rect(260, 240, 30, 560, "#ffffff", stroke=None, extra='opacity="0.4"'),
             rect(840, 760, 140, 50, METAL_DARK), rect(780, 780, 80, 40, METAL), rect(200, 820, 680, 80, METAL_DARK, rx=6))


def stand_drawer():
    return V(backdrop(), rect(160, 300, 760, 500, METAL_DARK, rx=12), rect(200, 360, 680, 420, "#2f353b", rx=8), drawer_front(160, 780, 760, 120, METAL))


def bureau(kind):
    if kind == "overview":
        return V(backdrop(900), poly([(140, 300), (240, 160), (840, 160), (940, 300)], WOOD_LIGHT), rect(140, 300, 800, 600, WOOD, rx=10),
                 rect(360, 440, 360, 340, WOOD_LIGHT, rx=8), lock_plate(540, 630, 60, 90, BRASS, 0.8, ("brass",)))
    p = [rect(0, 0, 1080, 1080, WOOD, stroke=None)]
    if kind == "door":
        p += [rect(160, 120, 760, 820, WOOD_LIGHT, rx=16), lock_plate(550, 540, 130, 190, BRASS, 1.5, ("brass",))]
    else:
        p += [rect(160, 120, 760, 820, "#3a2414", rx=16), rect(160, 660, 760, 30, WOOD_DARK, stroke=None), poly([(160, 120), (60, 60), (60, 1000), (160, 940)], WOOD_LIGHT)]
    return V(*p)


def safe(kind):
    p = [rect(0, 0, 1080, 1080, WOOD_DARK, stroke=None), rect(100, 160, 880, 760, "#59616b", rx=20)]
    if kind == "front":
        # The code panel as its close-up has it: four digit wheels, dark until the battery is in.
        p += [rect(140, 560, 240, 200, "#1f2428", rx=10), rect(150, 640, 16, 40, METAL_LIGHT, stroke=None), rect(354, 640, 16, 40, METAL_LIGHT, stroke=None),
              text(260, 600, "\u2212  +", 40, METAL_LIGHT),
              rect(430, 310, 240, 300, "#2b3340", rx=20),
              *[rect(446 + 54 * i, 410, 46, 80, "#1a1f25", rx=8, sw=3) for i in range(4)],
              rect(490, 530, 120, 50, "#3c4656", rx=14, sw=3),
              rect(780, 420, 140, 240, METAL, rx=20), rect(830, 450, 40, 180, METAL_DARK, rx=16, sw=4)]
    elif kind == "open":
        p += [rect(160, 220, 760, 640, "#23282d", rx=10), rect(160, 650, 760, 24, METAL_DARK, stroke=None), poly([(100, 160), (20, 100), (20, 980), (100, 920)], METAL)]
    else:  # keypad zoom; the panel's rectangle is lock 4's "panel" in room.json
        p = [rect(0, 0, 1080, 1080, "#59616b", stroke=None), rect(60, 140, 720, 760, "#2b3340", rx=30),
             *[rect(x - 10, 350, 170, 220, "#1a1f25", rx=14) for x in (90, 260, 430, 600)], lamp(690, 230, 50, False, fill="#8e2a24"),
             rect(820, 300, 200, 420, "#474e57", rx=20), rect(900, 340, 40, 300, METAL_DARK, rx=10),
             # the lever is held by a bar until the code is right (then the free lever is laid over it)
             rect(860, 340, 120, 60, METAL_DARK, rx=20), rect(836, 420, 168, 40, "#2f3439", rx=8), circle(920, 440, 12, "#5b1d19", None)]
    return V(*p)


def shelf_front():
    """The shelf unit's front as its close-up shows it: niche, winch behind the roller shutter and
    the small cover, side by side; wall B draws the same front scaled down (SHELF_ON_WALL)."""
    return "\n".join([rect(40, 260, 1000, 680, "#5e3a20", rx=10),
                      rect(60, 300, 260, 300, "#3a2414", rx=8), rect(80, 560, 220, 20, WOOD, stroke=None),
                      rect(360, 300, 360, 420, "#241d18", rx=8), circle(540, 500, 80, METAL_DARK), circle(540, 500, 30, DARK),
                      rect(780, 300, 220, 220, METAL, rx=12), keyhole(890, 410, 0.9), badge("bronze", 890, 346, 26),
                      rect(860, 540, 100, 20, METAL_DARK, stroke=None), line(910, 540, 910, 940, "#3a2414", 14)])


# Close-up units (40..1040, 260..940) to wall B's: the looks of S024 use the same mapping.
SHELF_SCALE = 0.32
SHELF_ON_WALL = f"translate({30 - 40 * SHELF_SCALE},{300 - 260 * SHELF_SCALE}) scale({SHELF_SCALE})"


def shelf_overview():
    return V(rect(0, 0, 1080, 1080, WOOD_DARK, stroke=None), shelf_front())


def niche():
    return V(rect(0, 0, 1080, 1080, WOOD_DARK, stroke=None), rect(120, 160, 840, 760, "#3a2414", rx=12),
             rect(200, 760, 680, 120, "#4a2f1b", stroke=None), rect(420, 780, 240, 80, "#5e3a20", stroke=OUT, sw=4), line(540, 780, 540, 860, OUT, 4))


def shutter_zoom():
    return V(rect(0, 0, 1080, 1080, WOOD_DARK, stroke=None), rect(160, 120, 760, 840, METAL, rx=8),
             *[line(160, y, 920, y, METAL_DARK, 8) for y in range(180, 960, 60)], rect(440, 880, 200, 40, METAL_DARK, rx=10))


def winch():
    return V(rect(0, 0, 1080, 1080, "#241d18", stroke=None), rect(160, 380, 760, 200, "#3b3f46", rx=20),
             rect(220, 400, 640, 160, METAL_DARK, rx=60), *[line(x, 400, x, 560, METAL, 6) for x in range(260, 860, 50)],
             circle(540, 480, 100, METAL), circle(540, 480, 50, DARK), rect(525, 450, 30, 60, "#111", stroke=None),
             rect(885, 140, 10, 900, "#555", stroke=None))


def wardrobe_zoom(open_):
    p = [rect(0, 0, 1080, 1080, WOOD_DARK, stroke=None), rect(140, 80, 800, 920, WOOD, rx=12)]
    if open_:
        p += [rect(180, 120, 720, 840, "#3a2414", rx=8), drawer_front(300, 200, 480, 180, WOOD_LIGHT),
              rect(340, 500, 400, 340, "#59616b", rx=16), rect(370, 530, 340, 280, "#4b525b", rx=10, sw=4), circle(640, 670, 30, METAL),
              poly([(140, 80), (40, 40), (40, 1040), (140, 1000)], WOOD_LIGHT), poly([(940, 80), (1040, 40), (1040, 1040), (940, 1000)], WOOD_LIGHT),
              # the door key stays in the lock it opened
              lock_plate(990, 580, 50, 90, IRON, 0.7), rect(980, 470, 20, 80, IRON, sw=4), circle(990, 460, 40, IRON), badge("door", 990, 460, 26)]
    else:
        p += [rect(170, 110, 355, 860, WOOD_LIGHT, rx=8), rect(555, 110, 355, 860, WOOD_LIGHT, rx=8), lock_plate(540, 550, 110, 180, IRON, 1.4, ("door",)),
              knob(490, 550), knob(590, 550),
              # this lock keeps the key that opens it
              key_stays_sign("door", 540, 800, 1.3)]
    return V(*p)


def drawer_zoom():
    return V(rect(0, 0, 1080, 1080, "#3a2414", stroke=None), rect(140, 260, 800, 560, WOOD, rx=12), rect(180, 300, 720, 480, "#6e4526", rx=8),
             drawer_front(120, 800, 840, 140, WOOD_LIGHT))


def exit_door(kind):
    p = [backdrop(900)]
    if kind == "door":
        p += [door(300, 100, 480, 800), rect(600, 420, 160, 240, METAL, rx=20), keyhole(680, 540, 1.0), knob(680, 628, 22),
              badge("door", 648, 462, 24), badge("golden", 712, 462, 24)]
    elif kind == "plate":
        # Both keys that turn this lock are shown on it: the door key's and the golden key's marks.
        p = [rect(0, 0, 1080, 1080, "#8a5a36", stroke=None), rect(340, 200, 400, 680, METAL, rx=60), rect(370, 230, 340, 620, METAL_LIGHT, rx=44, stroke=None),
             keyhole(540, 520, 3.2), badge("door", 450, 300, 56), badge("golden", 630, 300, 56)]
    elif kind == "ajar":
        p += [rect(280, 80, 520, 840, WOOD_DARK), rect(300, 100, 480, 800, "#1b1d24"), rect(420, 300, 260, 600, "#2b2f3a", stroke=None),
              rect(500, 240, 80, 30, "#f2d27a", rx=10, stroke=None, extra='opacity="0.6"'),
              poly([(300, 100), (440, 140), (440, 860), (300, 900)], "#8a5a36")]
    else:  # open on daylight
        p += [rect(280, 80, 520, 840, WOOD_DARK), rect(300, 100, 480, 800, "#9fd8f5"), circle(660, 260, 60, "#fff1a6", None),
              rect(300, 640, 480, 260, "#7cc36a", stroke=None), path("M300,640 Q440,560 560,640 T780,620 L780,900 L300,900 Z", "#5aa853", None),
              poly([(300, 100), (170, 60), (170, 940), (300, 900)], "#8a5a36")]
    return V(*p)


def radio_table():
    return V(backdrop(900), rect(80, 560, 920, 40, WOOD_DARK, rx=8), rect(120, 600, 40, 300, WOOD), rect(920, 600, 40, 300, WOOD),
             radio(140, 260, 480, 300, 1.0), small_box(660, 440, 320, 280, WOOD_LIGHT), *[line(700, y, 940, y, WOOD_DARK, 6) for y in (470, 490, 510)])


def radio_zoom():
    return V(backdrop(), rect(80, 160, 920, 700, "#c44f3c", rx=60), rect(130, 220, 200, 580, "#3b3f46", rx=30),
             *[circle(230, 510, r, "none", "#6a707a", 10) for r in (40, 80)], rect(340, 400, 400, 240, "#1a1c20", rx=16),
             rect(370, 430, 340, 180, "#2b2e33", rx=10, sw=4), rect(360, 220, 600, 140, "#f0e6c8", rx=14), line(400, 290, 920, 290, OUT, 6),
             rect(780, 420, 180, 200, "#2b2e33", rx=14), *[line(810, y, 930, y, "#4a4f57", 10) for y in range(450, 600, 30)], rect(360, 700, 600, 100, "#a43c2e", rx=16))


def slide_viewer(lit):
    if lit:
        return V(rect(140, 140, 600, 500, "#fff4cc", rx=12), rect(170, 170, 540, 440, "#f8ebc0", rx=8, stroke=None),
                 *[text(x, 390, d, 190, DARK) for x, d in zip((235, 365, 495, 625), "7369")])
    return V(backdrop(), rect(100, 100, 920, 760, "#3b3f46", rx=40), rect(140, 140, 600, 500, "#14161a", rx=12),
             rect(780, 420, 200, 240, METAL, rx=16), rect(820, 470, 120, 20, DARK, rx=6, stroke=None),
             rect(300, 700, 300, 80, METAL_DARK, rx=20))


def lock_panel():
    # The panel's rectangle is the lock's "panel" in room.json, which keeps the buttons in its middle.
    p = [rect(0, 0, 1080, 1080, "#6d5f52", stroke=None), rect(60, 120, 960, 780, "#85786a", rx=30), rect(60, 120, 960, 180, "#5d5045", rx=30)]
    # The lock's name in the header band is a label of the room scene, in the player's language.
    return V(*p)


def lock_open():
    return V(rect(0, 0, 1080, 1080, "#6d5f52", stroke=None), poly([(120, 340), (200, 80), (880, 80), (960, 340)], "#5d5045"),
             rect(120, 340, 840, 600, "#85786a", rx=20), rect(170, 380, 740, 520, "#7c2f3a", rx=16), rect(200, 410, 680, 460, "#8e3a46", rx=12, stroke=None))


def steel_box(open_, fill=METAL_DARK, lid=METAL):
    p = [backdrop(), rect(0, 860, 1080, 220, WOOD_DARK, stroke=None)]
    if open_:
        p += [poly([(220, 420), (280, 160), (800, 160), (860, 420)], lid), rect(220, 400, 640, 460, fill, rx=16), rect(260, 430, 560, 380, "#23282d", rx=10)]
    else:
        # The catch has nothing to lift: it is held from the wall (its rod runs off to the right)
        # and its lamp is red until the wall panel's latch lets it go.
        p += [line(860, 620, 1000, 620, METAL_DARK, 14), line(1000, 620, 1000, 0, METAL_DARK, 14),
              rect(220, 400, 640, 460, fill, rx=16), rect(220, 300, 640, 140, lid, rx=16), rect(500, 400, 80, 90, BRASS, rx=10),
              lamp(540, 445, 16, False, fill="#c23a30")]
    return V(*p)


def box2(open_):
    p = [backdrop(), rect(0, 860, 1080, 220, WOOD_DARK, stroke=None)]
    if open_:
        p += [poly([(220, 420), (280, 160), (800, 160), (860, 420)], WOOD), rect(220, 400, 640, 460, WOOD_LIGHT, rx=16), rect(260, 430, 560, 380, "#3a2414", rx=10)]
    else:
        p += [rect(220, 400, 640, 460, WOOD_LIGHT, rx=16), rect(220, 300, 640, 140, WOOD, rx=16), *[circle(x, 370, 14, WOOD_DARK, None) for x in range(300, 800, 50)],
              # a sound latch: a grille that listens, its lamp red until it hears the tune
              text(540, 505, "\u266a", 64, WOOD_DARK),
              rect(470, 560, 140, 80, METAL, rx=10), *[line(490, y, 570, y, OUT, 4) for y in (580, 600, 620)],
              lamp(592, 600, 15, False, fill="#c23a30", sw=3)]
    return V(*p)


def smallbox(open_):
    p = [rect(0, 0, 1080, 1080, "#3a2414", stroke=None), rect(0, 860, 1080, 220, "#2c1b0f", stroke=None)]
    if open_:
        p += [poly([(280, 540), (320, 260), (760, 260), (800, 540)], WOOD), rect(280, 540, 520, 300, WOOD_LIGHT, rx=14), rect(320, 520, 440, 120, "#2c1b0f", stroke=None)]
    else:
        p += [rect(280, 300, 520, 260, WOOD, rx=14), rect(280, 540, 520, 300, WOOD_LIGHT, rx=14), rect(500, 560, 80, 50, BRASS, rx=8)]
    return V(*p)


def box_unlocked(x, top, w, lid_h, body_h, s=1.0):
    """The small box once its padlock is off: the lid lifted a finger's width at the front over a
    dark gap, and the hasp swung up off its staple."""
    lid_y = top - 70 * s
    body_y = top + lid_h - 20 * s
    cx = x + w / 2
    gap_top = lid_y + lid_h - 10 * s
    return "\n".join([rect(x, gap_top, w, body_y - gap_top + 30 * s, "#1a0f07", rx=6 * s),
                      # the lid's sides, tilting up from the hinge at the back
                      poly([(x, gap_top), (x + 18 * s, body_y), (x, body_y)], WOOD_DARK, OUT, 4 * s),
                      poly([(x + w, gap_top), (x + w - 18 * s, body_y), (x + w, body_y)], WOOD_DARK, OUT, 4 * s),
                      rect(x, body_y, w, body_h, WOOD_LIGHT, rx=14 * s),
                      rect(cx - 14 * s, body_y + 24 * s, 28 * s, 34 * s, "none", stroke=METAL_DARK, sw=8 * s),
                      rect(x, lid_y, w, lid_h, WOOD, rx=10 * s),
                      rect(cx - 40 * s, lid_y + lid_h - 120 * s, 80 * s, 110 * s, BRASS, rx=8 * s),
                      circle(cx, lid_y + lid_h - 100 * s, 12 * s, "#8a6414", None)])


def smallbox_unlocked():
    box = box_unlocked(280, 300, 520, 260, 300)
    return V(rect(0, 0, 1080, 1080, "#3a2414", stroke=None), rect(0, 860, 1080, 220, "#2c1b0f", stroke=None), box)


def lower_door_inset(sealed):
    """The sensor cabinet's lower door seen below the glass eye: sealed by its red bands, or open
    on the canister once the eye has woken."""
    p = [rect(0, 0, 480, 300, "#56606b", stroke=None), rect(20, 20, 440, 300, "#48515b", rx=14)]
    if sealed:
        p += [rect(44, 44, 392, 276, "#5f6973", rx=10), *[rect(80, y, 320, 22, RED, rx=8, sw=4) for y in (150, 230)]]
    else:
        p += [rect(44, 44, 392, 276, "#1f2428", rx=10), rect(175, 160, 130, 140, "#6f8f7a", rx=14), rect(165, 130, 150, 44, METAL, rx=10),
              poly([(44, 44), (0, 20), (0, 300), (44, 300)], "#6b757f")]
    return svg(480, 300, *p)


def clock_zoom():
    return V(backdrop(), rect(320, 40, 440, 940, WOOD_DARK, rx=30), rect(440, 90, 200, 150, WOOD, rx=10), gear_shape(540, 165, 40, WOOD, 10, hole=False),  # the small door: no knob, the works open it
             circle(540, 410, 150, WHITE), *[line(540, 270, 540, 300, OUT, 6), line(680, 410, 650, 410, OUT, 6), line(540, 550, 540, 520, OUT, 6), line(400, 410, 430, 410, OUT, 6)],
             rect(400, 640, 280, 220, WOOD, rx=10), knob(650, 750, 12))


def clock_works():
    return V(rect(0, 0, 1080, 1080, "#3a2414", stroke=None), rect(100, 100, 880, 880, "#4a2f1b", rx=20),
             gear_shape(300, 320, 140, BRASS, 12), gear_shape(780, 330, 110, BRASS, 10), gear_shape(760, 720, 150, BRASS, 14),
             gear_shape(300, 760, 100, METAL, 9), circle(540, 500, 22, METAL_DARK), line(540, 500, 540, 420, METAL_DARK, 12))


def clock_door(open_):
    p = [rect(0, 0, 1080, 1080, WOOD_DARK, stroke=None), rect(200, 200, 680, 640, "#3a2414", rx=20)]
    if open_:
        p += [rect(240, 240, 600, 560, "#24160c", rx=12), rect(300, 620, 480, 30, WOOD, stroke=None), poly([(200, 200), (80, 140), (80, 900), (200, 840)], WOOD)]
    else:
        # No knob: the door is held by the clockwork and springs open when the clock runs.
        p += [rect(220, 220, 640, 600, WOOD, rx=14), rect(260, 260, 560, 520, WOOD_LIGHT, rx=10, sw=4), gear_shape(540, 520, 70, WOOD, 10, hole=False)]
    return V(*p)


def cover(open_):
    p = [rect(0, 0, 1080, 1080, "#5e3a20", stroke=None)]
    if open_:
        p += [rect(240, 200, 600, 720, "#241d18", rx=14), poly([(840, 200), (980, 140), (980, 980), (840, 920)], METAL), rect(400, 840, 280, 60, METAL_DARK, rx=10)]
    else:
        p += [rect(240, 200, 600, 720, METAL, rx=20), rect(270, 230, 540, 660, METAL_LIGHT, rx=14, sw=4), lock_plate(540, 540, 120, 170, BRONZE, 1.6, ("bronze",))]
    return V(*p)


def sensor_overview():
    return V(backdrop(900), rect(420, 50, 240, 150, METAL, rx=14), rect(420, 50, 240, 40, METAL_LIGHT, rx=14), sensor_cabinet(290, 200, 560, 700))


def eye(covers):
    p = [rect(0, 0, 1080, 1080, "#56606b", stroke=None), circle(540, 440, 300, "#48515b")]
    for i in range(5):
        p.append(segment(540, 440, 270, 190, 72 * i, "#7ff0ff"))
    p += [circle(540, 440, 170, "#1b2a33"), circle(540, 440, 80, "#4fb6c8"), circle(510, 410, 22, "#ffffff", None, 0, 'opacity="0.7"')]
    if covers:
        p += [segment(540, 440, 270, 190, 72 * i, "#2b2f38") for i in range(5)]
    return V(*p)


def eye_covers():
    return V(*[segment(540, 440, 270, 190, 72 * i, "#2b2f38") for i in range(5)])


def lower_door(open_):
    p = [rect(0, 0, 1080, 1080, "#56606b", stroke=None), rect(160, 160, 760, 760, "#48515b", rx=20)]
    if open_:
        p += [rect(200, 200, 680, 680, "#1f2428", rx=12), rect(340, 700, 400, 60, "#7a848f", rx=10), poly([(160, 160), (60, 100), (60, 980), (160, 920)], "#6b757f")]
    else:
        p += [rect(200, 200, 680, 680, "#5f6973", rx=12), *[rect(260, y, 560, 24, RED, rx=10, sw=4) for y in (460, 560)]]
    return V(*p)


def tin_box(open_):
    p = [rect(0, 0, 1080, 1080, "#56606b", stroke=None)]
    if open_:
        p += [rect(80, 200, 920, 680, METAL, rx=30), rect(110, 230, 860, 620, "#e9e2d0", rx=14)]
        for i, d in enumerate(("down", "right", "left", "down", "right", "up")):
            p.append(arrow_shape(185 + i * 142, 540, 120, d, DARK, None))
    else:
        # No catch to lift: two clamps hold the lid down, their rods running into the cabinet below.
        p += [rect(80, 280, 920, 600, METAL, rx=30), rect(80, 280, 920, 120, METAL_LIGHT, rx=30)]
        for x in (220, 860):
            p += [rect(x - 30, 250, 60, 180, METAL_DARK, rx=12), line(x, 430, x, 1080, METAL_DARK, 16)]
    return V(*p)


def chest_zoom(open_):
    return V(backdrop(900), chest(180, 420 if not open_ else 480, 720, 500, open_, 2.0) if not open_ else chest(180, 480, 720, 440, True, 2.0))


def cabinet(kind):
    if kind == "overview":
        return V(backdrop(940), rect(60, 220, 960, 720, WOOD, rx=16), rect(100, 300, 300, 400, METAL, rx=14),
                 circle(250, 380, 40, DARK, None), poly([(250, 450), (290, 520), (210, 520)], DARK, None), rect(215, 570, 70, 70, DARK, stroke=None),
                 rect(460, 260, 520, 560, WOOD_LIGHT, rx=14), knob(520, 540, 22))
    if kind == "plate":
        # Stacked as on the cabinet's front: round, triangular, square from the top.
        return V(rect(0, 0, 1080, 1080, WOOD, stroke=None), rect(350, 30, 380, 820, METAL, rx=30),
                 circle(540, 180, 96, "#2b2f38"), poly([(540, 350), (640, 530), (440, 530)], "#2b2f38"), rect(450, 610, 180, 180, "#2b2f38"))
    return V(rect(0, 0, 1080, 1080, WOOD, stroke=None), rect(120, 140, 840, 800, "#3a2414", rx=16), rect(120, 840, 840, 100, WOOD_DARK, stroke=None),
             rect(300, 390, 480, 210, WOOD, rx=12), rect(300, 580, 480, 260, WOOD_LIGHT, rx=12), poly([(960, 140), (1060, 90), (1060, 990), (960, 940)], WOOD_LIGHT))


VIEWS = {
    "walls/wall_a": wall_a, "walls/wall_b": wall_b, "walls/wall_c": wall_c, "walls/wall_d": wall_d,
    "plant/plant": plant_zoom, "plant/tilted": plant_tilted,
    "lightbox/box": lightbox_box, "lightbox/glass": lightbox_glass, "lightbox/lit": lightbox_lit,
    "cupboard/shut": lambda: cupboard(False), "cupboard/open": lambda: cupboard(True),
    "machine/machine": machine,
    "desk/desk": desk_zoom, "desk/panel": lambda: panel_zoom(False), "desk/panel_inside": lambda: panel_zoom(True),
    "tank/tank": tank_overview, "tank/cage": lambda: cage(False), "tank/cage_open": lambda: cage(True), "tank/side": tank_side, "tank/drawer": stand_drawer,
    "bureau/bureau": lambda: bureau("overview"), "bureau/door": lambda: bureau("door"), "bureau/open": lambda: bureau("open"),
    "safe/front": lambda: safe("front"), "safe/open": lambda: safe("open"), "safe/keypad": lambda: safe("keypad"),
    "bookcase/bookcase": lambda: V(rect(0, 0, 1080, 1080, WOOD_DARK, stroke=None), bookcase(40, 40, 1000, 980),
                                   lockbox(340, 130, 400, 230, "symbol"), lockbox(340, 410, 400, 230, "colour"), lockbox(340, 690, 400, 210, "arrow")),
    "locks/panel1": lock_panel, "locks/panel2": lock_panel, "locks/panel3": lock_panel,
    "locks/open": lock_open,
    "box1/shut": lambda: steel_box(False), "box1/open": lambda: steel_box(True),
    "box2/shut": lambda: box2(False), "box2/open": lambda: box2(True),
    "shelf/shelf": shelf_overview, "shelf/niche": niche, "shelf/shutter_zoom": shutter_zoom, "shelf/winch": winch,
    "wardrobe/shut": lambda: wardrobe_zoom(False), "wardrobe/open": lambda: wardrobe_zoom(True), "wardrobe/drawer": drawer_zoom,
    "door/door": lambda: exit_door("door"), "door/plate": lambda: exit_door("plate"), "door/ajar": lambda: exit_door("ajar"), "door/open_day": lambda: exit_door("day"),
    "radio/table": radio_table, "radio/radio": radio_zoom,
    "viewer/viewer": lambda: slide_viewer(False), "viewer/lit": lambda: slide_viewer(True),
    "smallbox/shut": lambda: smallbox(False), "smallbox/open": lambda: smallbox(True),
    "clock/clock": clock_zoom, "clock/works": clock_works, "clock/door_open": lambda: clock_door(True), "clock/door_shut": lambda: clock_door(False),
    "cover/shut": lambda: cover(False), "cover/open": lambda: cover(True),
    "sensor/cabinet": sensor_overview, "sensor/eye": lambda: eye(False), "sensor/eye_covers": eye_covers,
    "sensor/lower_sealed": lambda: lower_door(False), "sensor/lower_open": lambda: lower_door(True),
    "sensor/tin_shut": lambda: tin_box(False), "sensor/tin_open": lambda: tin_box(True),
    "chest/shut": lambda: chest_zoom(False), "chest/open": lambda: chest_zoom(True),
    "cabinet/cabinet": lambda: cabinet("overview"), "cabinet/plate": lambda: cabinet("plate"), "cabinet/open": lambda: cabinet("open"),
}
