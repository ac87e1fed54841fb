"""Controls, lock symbols and small overlays."""
from pieces import *


def round_button(size, body):
    return svg(size, size, circle(size / 2, size / 2, size / 2 - 6, "#1d1f26", WHITE, 6, 'fill-opacity="0.72"'), body)


def slot_face(w, h, body="", fill="#3a3f4b"):
    return svg(w, h, rect(4, 4, w - 8, h - 8, fill, rx=22, stroke="#12141a", sw=6), rect(16, 16, w - 32, h - 32, "#4a5060", rx=14, stroke=None), body)


def lock_button(w, h, body, face=WHITE):
    return svg(w, h, rect(6, 6, w - 12, h - 12, "#5b534b", rx=24), rect(18, 14, w - 36, h - 36, face, rx=18, stroke=OUT, sw=4), body)


UI = {
    "ui/arrow_left": lambda: round_button(140, chevron(66, 70, 60, "left")),
    "ui/arrow_right": lambda: round_button(140, chevron(74, 70, 60, "right")),
    "ui/back": lambda: round_button(140, chevron(70, 62, 60, "down")),
    "ui/slot": lambda: slot_face(164, 164),
    # The slot's face under an icon's place (inset 14): an icon layer stands on it, so the layer
    # covers the icons beneath it instead of showing them through its transparent parts.
    "ui/slot_cover": lambda: svg(136, 136, rect(-10, -10, 156, 156, "#3a3f4b", rx=22, stroke="#12141a", sw=6),
                                 rect(2, 2, 132, 132, "#4a5060", rx=14, stroke=None)),
    "ui/frame": lambda: svg(164, 164, rect(6, 6, 152, 152, "none", rx=22, stroke=YELLOW, sw=12)),
    "ui/examine": lambda: slot_face(164, 164, circle(72, 72, 36, "none", WHITE, 12) + line(98, 98, 130, 130, WHITE, 16), "#2d5a7a"),
    "ui/close": lambda: slot_face(164, 164, line(52, 52, 112, 112, WHITE, 16) + line(112, 52, 52, 112, WHITE, 16), "#7a2d2d"),
    "ui/menu": lambda: svg(120, 112, rect(4, 4, 112, 104, "#1d1f26", rx=20, stroke=WHITE, sw=5),
                           line(30, 34, 90, 34, WHITE, 10), line(30, 56, 90, 56, WHITE, 10), line(30, 78, 90, 78, WHITE, 10)),
    "ui/howto": lambda: svg(120, 112, rect(4, 4, 112, 104, "#1d1f26", rx=20, stroke=WHITE, sw=5), text(60, 58, "?", 70, WHITE)),
    # The round ground under the item, and below it the caption's own plate (room.json's caption_rect
    # lies inside it), so a caption of two lines never runs over the round.
    "closeup/bg": lambda: svg(1080, 1080, rect(0, 0, 1080, 1080, "#232733", stroke=None),
                              circle(540, 490, 380, "#3a4152", None), circle(540, 490, 315, "#424a5d", None),
                              rect(60, 900, 960, 160, "#2f3542", rx=32, stroke=None)),
    "spare": lambda: svg(1080, 1080, rect(0, 0, 1080, 1080, WALL_DARK, stroke=None)),
    # lock 1: symbols on white buttons
    "locks/sym_circle": lambda: lock_button(180, 180, symbol("circle", 90, 84, 100)),
    "locks/sym_triangle": lambda: lock_button(180, 180, symbol("triangle", 90, 84, 100)),
    "locks/sym_square": lambda: lock_button(180, 180, symbol("square", 90, 84, 100)),
    "locks/sym_star": lambda: lock_button(180, 180, symbol("star", 90, 84, 110)),
    # lock 2: coloured caps
    "locks/col_white": lambda: lock_button(180, 180, circle(90, 84, 48, WHITE, OUT, 5), "#d9d4c8"),
    "locks/col_red": lambda: lock_button(180, 180, circle(90, 84, 48, RED, OUT, 5) + dots(COLOUR_DOTS[RED], 90, 84, 9, WHITE), RED),
    "locks/col_blue": lambda: lock_button(180, 180, circle(90, 84, 48, BLUE, OUT, 5) + dots(COLOUR_DOTS[BLUE], 90, 84, 9, WHITE), BLUE),
    "locks/col_green": lambda: lock_button(180, 180, circle(90, 84, 48, GREEN, OUT, 5) + dots(COLOUR_DOTS[GREEN], 90, 84, 9, WHITE), GREEN),
    "locks/col_yellow": lambda: lock_button(180, 180, circle(90, 84, 48, YELLOW, OUT, 5) + dots(COLOUR_DOTS[YELLOW], 90, 84, 9, DARK), YELLOW),
    # lock 3: arrows
    "locks/arrow_up": lambda: lock_button(140, 140, arrow_shape(70, 66, 84, "up", DARK, None)),
    "locks/arrow_right": lambda: lock_button(140, 140, arrow_shape(70, 66, 84, "right", DARK, None)),
    "locks/arrow_down": lambda: lock_button(140, 140, arrow_shape(70, 66, 84, "down", DARK, None)),
    "locks/arrow_left": lambda: lock_button(140, 140, arrow_shape(70, 66, 84, "left", DARK, None)),
    "locks/answer": lambda: svg(300, 140, rect(6, 6, 288, 128, BRASS, rx=30), rect(20, 18, 260, 96, "#e7b949", rx=22, stroke=None)),
    "locks/ok": lambda: svg(300, 140, rect(6, 6, 288, 128, GREEN, rx=30), text(150, 70, "OK", 64, WHITE)),
    # overlays and small layers
    "machine/lamp_lit": lambda: svg(100, 100, circle(50, 50, 44, "#ffe866", "#ffffff", 0, 'opacity="0.45"'), circle(50, 50, 30, "#fff36e", OUT, 5)),
    "machine/capsule": lambda: svg(320, 180, path("M20,120 A100,100 0 0 1 150,40 L150,150 L20,150 Z", RED),
                                   path("M170,150 L170,40 A100,100 0 0 1 300,120 L300,150 Z", WHITE, OUT, SW)),
    "tank/band": lambda: svg(560, 70, rect(0, 0, 560, 70, "#4f9fd6", stroke=None, extra='opacity="0.85"'), rect(0, 0, 560, 8, "#a9dbf5", stroke=None)),
    "tank/water": lambda: svg(480, 340, rect(10, 60, 460, 270, "#4f9fd6", stroke=None, extra='opacity="0.8"'), rect(10, 60, 460, 12, "#a9dbf5", stroke=None)),
    "tank/padlock": lambda: svg(160, 200, padlock(10, 10, 140, 180, mark_kind="padlock")),
    "tank/lever": lambda: svg(160, 300, rect(65, 60, 30, 230, METAL_DARK, rx=10), circle(80, 50, 40, RED), rect(40, 260, 80, 36, METAL, rx=8)),
    "smallbox/padlock": lambda: svg(200, 240, padlock(10, 10, 180, 220, BRASS, mark_kind="fob")),
    "smallbox/padlock_open": lambda: svg(200, 240, padlock(10, 10, 180, 220, BRASS, open_=True, mark_kind="fob"),
                                         rect(92, 96, 16, 40, BRASS, sw=3), circle(100, 92, 14, BRASS)),
    "sensor/red_lamp": lambda: svg(100, 100, lamp(50, 50, 40, False)),
    "safe/lamp_green": lambda: svg(100, 100, lamp(50, 50, 47, True, sw=3)),  # covers the red lamp it lights over
    "safe/battery_in": lambda: svg(200, 140, rect(10, 20, 160, 100, "#2f3b47", rx=16), rect(130, 20, 40, 100, YELLOW), rect(170, 50, 20, 40, METAL, rx=4)),
    # Lit by the battery; its four wheels are the keypad's own digits, laid over it by the room
    # description (they show what the keypad holds).
    "safe/keypad_lit": lambda: svg(260, 320, rect(10, 10, 240, 300, "#2b3340", rx=20),
                                   rect(20, 100, 220, 100, "#1a1f25", rx=10, stroke=None),
                                   rect(70, 230, 120, 50, GREEN, rx=14, sw=3)),
    "safe/bolt_thrown": lambda: svg(200, 420, rect(0, 0, 200, 420, "#59616b", stroke=None), rect(80, 60, 40, 300, METAL_DARK, rx=10),
                                    rect(40, 290, 120, 60, RED, rx=20)),
    "radio/cassette_in": lambda: svg(360, 200, rect(10, 10, 340, 180, "#3b3f46", rx=16), rect(50, 30, 260, 60, WHITE, rx=8, sw=4),
                                     circle(120, 135, 30, WHITE), circle(240, 135, 30, WHITE)),
    "radio/notes": lambda: svg(300, 260, *[group([ellipse(0, 0, 34, 24, DARK, None), rect(26, -140, 12, 140, DARK, stroke=None),
                                                   path("M26,-140 q50,20 50,70", "none", DARK, 12)], f"translate({x},{y}) rotate(-15)")
                                            for x, y in ((60, 220), (180, 160))]),
    "desk/panel_open": lambda: svg(340, 400, rect(40, 20, 280, 360, "#2c2622", rx=8), rect(70, 120, 160, 240, "#c94b43", rx=20, extra='opacity="0.55"'),
                                   poly([(40, 20), (0, 0), (0, 400), (40, 380)], WOOD_LIGHT)),
    "walls/a_shutter": lambda: svg(100, 380, rect(4, 4, 92, 372, METAL, stroke=OUT, sw=4),
                                   *[line(4, y, 96, y, METAL_DARK, 4) for y in range(30, 380, 30)]),
    "walls/b_shutter": lambda: svg(220, 200, rect(4, 4, 212, 192, METAL, stroke=OUT, sw=4),
                                   *[line(4, y, 216, y, METAL_DARK, 4) for y in range(24, 200, 24)]),
    "shelf/shutter": lambda: svg(360, 420, rect(4, 4, 352, 412, METAL, stroke=OUT, sw=6),
                                 *[line(4, y, 356, y, METAL_DARK, 5) for y in range(36, 420, 36)], rect(140, 380, 80, 24, METAL_DARK, rx=8, sw=3)),
    "shelf/weight": lambda: svg(140, 300, line(70, 0, 70, 170, "#555", 10), rect(20, 170, 100, 120, "#4a4f57", rx=10), text(70, 232, "kg", 40, WHITE)),
    "shelf/weight_low": lambda: svg(140, 300, line(70, 0, 70, 170, "#555", 10), rect(20, 170, 100, 120, "#4a4f57", rx=10), text(70, 232, "kg", 40, WHITE)),
    "shelf/crank_fitted": lambda: svg(300, 300, rect(140, 132, 140, 36, METAL, rx=12), circle(150, 150, 34, METAL_DARK), circle(268, 150, 26, WOOD)),
    "clock/hands_stopped": lambda: svg(300, 300, line(150, 150, 150, 50, OUT, 14), line(150, 150, 150, 80, OUT, 20), circle(150, 150, 14, OUT, None)),
    "clock/hands_running": lambda: svg(300, 300, line(150, 150, 95, 105, OUT, 18), line(150, 150, 230, 90, OUT, 12), circle(150, 150, 14, OUT, None),
                                       path("M60,250 q90,40 180,0", "none", GREEN, 8, 'stroke-dasharray="18 14"')),
    "cover/lever_up": lambda: svg(200, 400, rect(80, 60, 40, 300, METAL_DARK, rx=12), circle(100, 60, 50, RED), rect(40, 340, 120, 50, METAL, rx=10)),
    "cover/lever_down": lambda: svg(200, 400, rect(40, 10, 120, 50, METAL, rx=10), rect(80, 40, 40, 300, METAL_DARK, rx=12), circle(100, 340, 50, RED)),
    "sensor/segment_cover": lambda: svg(600, 600, segment(300, 300, 270, 190, 0, "#2b2f38")),
}


def segment(cx, cy, r1, r2, angle, fill):
    """One of the five ring segments around the glass eye, centred on angle (0 = up)."""
    import math
    a0, a1 = math.radians(angle - 32 - 90), math.radians(angle + 32 - 90)
    p = lambda r, a: (round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1))
    (x1, y1), (x2, y2), (x3, y3), (x4, y4) = p(r1, a0), p(r1, a1), p(r2, a1), p(r2, a0)
    return path(f"M{x1},{y1} A{r1},{r1} 0 0 1 {x2},{y2} L{x3},{y3} A{r2},{r2} 0 0 0 {x4},{y4} Z", fill)


def digit(d):
    return svg(150, 200, rect(6, 6, 138, 188, "#2b3340", rx=16), rect(20, 20, 110, 160, "#7ef0a0", rx=10, sw=4), text(75, 100, str(d), 104, "#16321f"))


for _d in range(10):
    UI[f"locks/digit_{_d}"] = (lambda d=_d: digit(d))
