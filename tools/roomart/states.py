"""Pictures of changed states: what a view shows while a flag holds (a switch on, a lid sprung, an
item pushed into place), and the cues drawn where an action has an effect out of sight. The room
description puts them on the views as looks; their rects are the ones given there."""
from pieces import *


def ajar_box(w, h, body, lid, inside="#23282d", latch=None):
    """A box whose lid has sprung up a hand's width: body in the lower 70 %, lid tilted over it."""
    top = h * 0.32
    p = [rect(0, top, w, h - top, body, rx=w * 0.05),
         rect(w * 0.06, top - 2, w * 0.88, h * 0.07, inside, stroke=None),
         poly([(0, top), (w * 0.04, top * 0.12), (w, top * 0.38), (w, top + h * 0.04)], lid)]
    if latch:
        p.append(lamp(w / 2, top + (h - top) * 0.4, min(w, h) * 0.07, True, stroke=None))
    return "\n".join(p)


def up_arrow(cx, top, bottom, color=YELLOW, sw=14):
    return (line(cx, bottom, cx, top + 30, color, sw)
            + poly([(cx, top), (cx + 34, top + 44), (cx - 34, top + 44)], color, OUT, 4))


STATES = {
    # The light box switched on: glass lit from behind (the code shows through) and the switch up.
    "lightbox/box_on": lambda: svg(1080, 1080,
                                   rect(240, 200, 600, 520, "#fff3c4", rx=6),
                                   '<g opacity="0.28">' + "".join(symbol(k, x, 460, 120, DARK) for k, x in
                                                                  zip(("star", "star", "square", "star"), (330, 470, 610, 750))) + "</g>",
                                   rect(860, 380, 160, 200, METAL_LIGHT, rx=16), rect(910, 410, 60, 90, GREEN, rx=20, sw=4),
                                   circle(940, 545, 16, "#7dff9a", OUT, 4)),
    "walls/b_lightbox_on": lambda: svg(240, 230, rect(20, 20, 190, 190, "#fff3c4", rx=4, sw=4),
                                       rect(210, 80, 26, 60, GREEN, rx=6, sw=3)),
    # The shelf niche: the crank lying there until taken, the floor hatch pushed open by the winch
    # with the gear standing in it until taken.
    "shelf/niche_crank": lambda: svg(260, 300, group([rect(60, 270, 360, 60, METAL, rx=14),
                                                      poly([(420, 262), (560, 282), (560, 318), (420, 338)], METAL_LIGHT),
                                                      rect(40, 140, 70, 200, WOOD, rx=30), rect(70, 300, 60, 60, METAL_DARK, rx=10)],
                                                     "translate(30,130) scale(0.36)")),
    "shelf/niche_hatch": lambda: svg(260, 300, rect(70, 252, 120, 16, "#120b06", stroke=None),
                                     poly([(70, 252), (60, 200), (80, 196), (88, 252)], WOOD, OUT, 3)),
    "shelf/niche_gear": lambda: svg(260, 300, gear_shape(130, 190, 62, BRASS, 10)),
    "shelf/niche_hatch_open": lambda: svg(1080, 1080, rect(420, 780, 240, 80, "#120b06", stroke=None),
                                          poly([(420, 780), (380, 620), (420, 610), (450, 780)], "#5e3a20", OUT, 4)),
    # At the winch: its cable runs off to the niche, whose floor hatch it has lifted.
    "shelf/winch_cue": lambda: svg(1080, 1080, line(220, 480, 120, 480, "#555", 10), line(120, 480, 120, 330, "#555", 10),
                                   rect(40, 130, 200, 170, "#3a2414", rx=10), rect(60, 250, 160, 14, WOOD, stroke=None),
                                   up_arrow(140, 100, 150, YELLOW, 10)),
    # Steel box 1 on the desk, its catch let go by the turn-latch.
    "desk/box1_ajar": lambda: svg(320, 320, ajar_box(320, 320, METAL_DARK, METAL, latch=True)),
    "box1/catch_free": lambda: svg(1080, 1080, rect(230, 400, 620, 26, "#23282d", stroke=None),
                                   poly([(220, 410), (230, 260), (860, 300), (860, 420)], METAL),
                                   rect(494, 414, 92, 80, METAL_DARK, stroke=None),  # over the held catch and its red lamp
                                   rect(500, 470, 80, 70, BRASS, rx=10), lamp(540, 505, 16, True)),
    # Behind the opened wall panel: the latch's rod runs down to the catch of the box on the desk.
    "desk/linkage": lambda: svg(1080, 1080, line(790, 240, 790, 900, METAL_DARK, 14), line(790, 900, 900, 900, METAL_DARK, 14),
                                rect(880, 880, 160, 120, METAL_DARK, rx=10), poly([(880, 880), (900, 830), (1040, 850), (1040, 890)], METAL),
                                lamp(960, 940, 14, True)),
    # Tin box 3 on the sensor cabinet, its clamps let go when the canister left the plate.
    "sensor/tin_ajar": lambda: svg(240, 170, rect(30, 44, 180, 30, "#e9e2d0", stroke=OUT, sw=3),
                                   arrow_shape(80, 58, 24, "down", DARK, None), arrow_shape(120, 58, 24, "right", DARK, None),
                                   ajar_box(240, 170, METAL, METAL_LIGHT, "#e9e2d0")),
    # In the opened lower door: the empty plate has risen and its rod pulls the clamps of the tin box above.
    "sensor/plate_cue": lambda: svg(1080, 1080, rect(340, 670, 400, 40, "#9aa4ae", rx=10), line(820, 700, 820, 260, METAL_LIGHT, 12),
                                    line(740, 700, 820, 700, METAL_LIGHT, 12), up_arrow(820, 210, 260),
                                    ajar_box(120, 90, METAL, METAL_LIGHT, "#e9e2d0").join(['<g transform="translate(760,100)">', '</g>'])),
    # The radio played the tape: its notes in the room, and box 2's sound latch let go.
    "box2/ajar": lambda: svg(320, 340, ajar_box(320, 340, WOOD_LIGHT, WOOD, "#3a2414", latch=True)),
    "box2/latch_open": lambda: svg(1080, 1080, rect(230, 400, 620, 26, "#3a2414", stroke=None),
                                   poly([(220, 410), (230, 260), (860, 300), (860, 420)], WOOD),
                                   rect(470, 560, 140, 80, METAL, rx=10), lamp(540, 600, 22, True)),
    # The safe's front once the bolt is thrown: handle turned, lamp green.
    "safe/front_unbolted": lambda: svg(180, 380, rect(20, 120, 140, 240, METAL, rx=20), rect(30, 220, 120, 40, METAL_DARK, rx=16, sw=4),
                                       lamp(90, 60, 34, True)),
    # The bolt lever once the code is right: free, handle up and red.
    "safe/lever_free": lambda: svg(200, 420, rect(0, 0, 200, 420, "#474e57", rx=20), rect(80, 40, 40, 300, METAL_DARK, rx=10),
                                   rect(40, 40, 120, 60, RED, rx=20), line(100, 130, 100, 270, "#4fe07a", 10),
                                   poly([(100, 310), (136, 262), (64, 262)], "#4fe07a", OUT, 4)),
}
STATES["walls/a_wardrobe_key"] = lambda: svg(50, 110, rect(17, 40, 16, 70, IRON, sw=3), circle(25, 30, 22, IRON, OUT, 4),
                                             mark("diamond", 25, 30, 12))


def _more():
    from views import chest
    lever = lambda y0, knob_y: rect(100, y0, 20, 110, METAL_DARK, sw=3) + circle(110, knob_y, 18, RED)
    return {
        # An empty picture: holds looks that need more than one flag (a look inside a look).
        "states/none": lambda: svg(10, 10),
        # The shelf's small cover once unlocked, and its pull lever up or pulled.
        "shelf/cover_open": lambda: svg(220, 220, rect(10, 10, 200, 200, "#241d18", rx=8), poly([(210, 10), (218, 0), (218, 220), (210, 210)], METAL)),
        "shelf/lever_up": lambda: svg(220, 220, lever(40, 40)),
        "shelf/lever_down": lambda: svg(220, 220, lever(80, 190)),
        # The bureau's cupboard door standing open.
        "bureau/door_ajar": lambda: svg(360, 340, rect(0, 0, 360, 340, "#3a2414", rx=8), poly([(0, 0), (-1, 0), (40, 20), (40, 320), (0, 340)], WOOD_LIGHT)),
        "walls/d_chest_open": lambda: svg(220, 280, chest(0, 80, 220, 200, True, 0.6)),
        "walls/d_viewer_lit": lambda: svg(150, 110, rect(4, 4, 142, 102, "#fff4cc", rx=6, sw=4),
                                          *[text(x, 56, d, 48, DARK) for x, d in zip((30, 60, 90, 120), "7369")]),
        "walls/a_cupboard_open": lambda: svg(200, 200, rect(16, 16, 168, 168, "#3a2414", stroke=None),
                                             *[rect(30 + 38 * i, 90, 26, 70, c, rx=8, sw=3) for i, c in enumerate((BLUE, GREEN, RED, YELLOW))],
                                             poly([(16, 16), (0, 6), (0, 194), (16, 184)], WOOD_LIGHT)),
        "walls/b_clock_running": lambda: svg(130, 130, circle(65, 65, 62, WHITE), line(65, 65, 42, 46, OUT, 9), line(65, 65, 100, 40, OUT, 6),
                                             circle(65, 65, 6, OUT, None)),
        "cabinet/door_ajar": lambda: svg(520, 560, rect(0, 0, 520, 560, "#3a2414", rx=14), poly([(520, 0), (560, -20), (560, 580), (520, 560)], WOOD_LIGHT),
                                         rect(60, 300, 400, 200, WOOD, rx=12)),
    }


STATES.update(_more())
STATES["safe/wheels_code"] = lambda: svg(260, 320, rect(10, 10, 240, 300, "#2b3340", rx=20),
                                         *[rect(26 + 54 * i, 110, 46, 80, "#7ef0a0", rx=8, sw=3) + text(49 + 54 * i, 156, d, 50, "#16321f")
                                           for i, d in enumerate("7369")],
                                         rect(70, 230, 120, 50, GREEN, rx=14, sw=3))


def _more2():
    from ui import segment
    return {
        # The sensor's ring lit once the torch woke it.
        "sensor/ring_lit": lambda: svg(240, 240, *[segment(120, 120, 118, 96, 72 * i, "#7ff0ff") for i in range(5)]),
        # A lock box of the bookcase once opened: lid up, inside empty or not.
        "bookcase/lockbox_open": lambda: svg(400, 230, rect(0, 40, 400, 190, "#6d5f52", rx=14), rect(20, 60, 360, 150, "#7c2f3a", rx=10),
                                             poly([(0, 50), (30, 0), (370, 0), (400, 50)], "#5d5045")),
        "walls/d_lockbox_open": lambda: svg(200, 60, rect(0, 14, 200, 46, "#6d5f52", rx=6, sw=4), rect(10, 22, 180, 30, "#7c2f3a", rx=4, sw=3),
                                            poly([(0, 18), (14, 0), (186, 0), (200, 18)], "#5d5045", OUT, 3)),
        # The small safe inside the wardrobe: its wheels lit by the battery, its lamp green once unbolted.
        "wardrobe/safe_lit": lambda: svg(200, 60, rect(0, 0, 200, 60, "#2b3340", rx=8, sw=4),
                                         *[rect(12 + 47 * i, 10, 35, 40, "#7ef0a0", rx=4, sw=3) for i in range(4)]),
        "wardrobe/safe_unbolted": lambda: svg(50, 50, lamp(25, 25, 20, True, sw=3)),
    }


STATES.update(_more2())


def _cues():
    def door_open_icon(x, y, w, h):
        return (rect(x, y, w, h, "#24160c", rx=6, sw=4) + poly([(x, y), (x - w * 0.35, y - h * 0.15), (x - w * 0.35, y + h * 1.15), (x, y + h)], WOOD, OUT, 4))
    return {
        # In the running works: the axle's rod up to the small door it has opened.
        "clock/works_cue": lambda: svg(1080, 1080, line(540, 420, 540, 150, METAL_LIGHT, 12), door_open_icon(520, 40, 120, 90),
                                       poly([(540, 100), (574, 150), (506, 150)], YELLOW, OUT, 4)),
        # The pulled lever's cable raises the roller shutter beside the cover.
        "cover/shutter_cue": lambda: svg(1080, 1080, rect(50, 330, 150, 170, METAL, stroke=OUT, sw=4),
                                         *[line(50, y, 200, y, METAL_DARK, 4) for y in range(350, 500, 22)],
                                         rect(50, 500, 150, 60, "#241d18", stroke=OUT, sw=4), line(200, 540, 440, 620, "#555", 8),
                                         line(125, 300, 125, 240, YELLOW, 12), poly([(125, 200), (160, 250), (90, 250)], YELLOW, OUT, 4)),
        # The drained tank: the float has dropped and let go of the stand drawer's lock.
        "tank/float_cue": lambda: svg(1080, 1080, circle(330, 770, 40, ORANGE), line(330, 810, 330, 850, METAL_DARK, 10),
                                      line(330, 850, 430, 850, METAL_DARK, 10), rect(430, 830, 240, 50, METAL, rx=8),
                                      lamp(550, 855, 14, True)),
    }


STATES.update(_cues())
# The valve cage once unlocked (its door open), and the stand drawer's float lock let go.
STATES["tank/cage_ajar"] = lambda: svg(240, 220, rect(4, 4, 232, 212, "#2f353b", stroke=OUT, sw=6),
                                       *[line(x, 10, x, 210, METAL, 6) for x in range(150, 236, 30)],
                                       rect(138, 90, 12, 90, METAL_DARK, sw=3), circle(144, 85, 20, RED), poly([(4, 4), (-1, 0), (-1, 220), (4, 216)], "none", OUT, 6))
STATES["tank/drawer_free"] = lambda: svg(40, 40, lamp(20, 20, 14, True))


def _doors():
    def lower_ajar(w, h):
        """The sensor cabinet's lower door swung open once the eye woke: a dark inside and its plate."""
        t = max(3, w / 120)
        return svg(w, h, rect(0, 0, w, h, "#1f2428", rx=w * 0.03, sw=t * 1.5),
                   rect(w * 0.2, h * 0.78, w * 0.6, h * 0.08, "#7a848f", rx=h * 0.02, sw=t),
                   poly([(0, 0), (w * 0.12, h * 0.04), (w * 0.12, h * 0.96), (0, h)], "#6b757f", OUT, t))

    def lower_seals(w, h):
        """Its seals while the door is still shut: the red bands the close-up shows."""
        t = max(3, w / 120)
        return svg(w, h, *[rect(w * 0.08, h * y, w * 0.84, h * 0.08, RED, rx=h * 0.02, sw=t) for y in (0.38, 0.56)])

    def canister_standing(w, h):
        """The canister on its plate inside the opened door, until it is taken."""
        from items import canister
        body = canister(False).split("\n", 1)[1].rsplit("</svg>", 1)[0]
        side = min(w, h)
        return svg(w, h, group([body], f"translate({(w - side) / 2},{h - side}) scale({side / 600})"))

    return {
        "sensor/lower_ajar": lambda: lower_ajar(520, 322),
        "sensor/lower_seals": lambda: lower_seals(520, 322),
        "sensor/lower_canister": lambda: canister_standing(160, 170),
        "walls/d_lower_ajar": lambda: lower_ajar(184, 290),
        "walls/d_lower_seals": lambda: lower_seals(184, 290),
        "walls/d_lower_canister": lambda: canister_standing(90, 110),
        # The low cabinet's door on wall D, open once all three tiles are in.
        "walls/d_cabinet_open": lambda: svg(151, 244, rect(0, 0, 151, 244, "#3a2414", rx=6, sw=4),
                                            poly([(151, 0), (166, -8), (166, 252), (151, 244)], WOOD_LIGHT, OUT, 4),
                                            rect(18, 130, 115, 80, WOOD, rx=6, sw=3)),
    }


STATES.update(_doors())
# The door key's badge on the exit door once that key is stuck in the wardrobe: veiled and struck out.
STATES["door/badge_gone"] = lambda: svg(132, 132, circle(66, 66, 60, "#8d949c", None, 0, 'opacity="0.75"'),
                                        line(24, 108, 108, 24, RED, 12))
# The water in the tank on wall C until it is drained.
STATES["walls/c_tank_water"] = lambda: svg(260, 260, rect(8, 70, 244, 182, "#4f9fd6", rx=6, stroke=None, extra='opacity="0.8"'),
                                           rect(8, 70, 244, 10, "#a9dbf5", stroke=None))


def _truths():
    """States that views used to draw one way whatever the flags: each is a look of its own now."""
    from views import box_unlocked, smallbox_unlocked, lower_door_inset

    def clock_door_open(w=200, h=150):
        # The clock's small door sprung open by the running works; the key is a look of its own.
        return svg(w, h, rect(0, 0, w, h, "#24160c", rx=10), poly([(0, 0), (-1, 0), (40, 14), (40, 136), (0, 150)], WOOD))

    def float_ball(cy, rod):
        # The tank's float, at the water's surface or dropped to the bottom once drained.
        return svg(80, 120, line(40, cy, 40, cy + rod, METAL_DARK, 8) if rod else "", circle(40, cy, 26, ORANGE))

    def safe_ajar():
        # The safe's door pulled open on its hinges: the dark inside shows along its free edge.
        return svg(1080, 1080, rect(925, 170, 50, 740, "#23282d", stroke=None),
                   poly([(905, 160), (955, 130), (955, 950), (905, 920)], "#6b737d"),
                   rect(930, 600, 40, 16, METAL_DARK, stroke=None))

    def small_safe_open(w=400, h=340):
        # The little safe in the wardrobe with its door swung open, nothing left inside.
        return svg(w, h, rect(0, 0, w, h, "#59616b", rx=16), rect(30, 30, w - 60, h - 60, "#23282d", rx=10),
                   rect(30, h * 0.62, w - 60, 14, METAL_DARK, stroke=None),
                   poly([(0, 10), (-1, 10), (-1, h - 10), (0, h - 10)], "#4b525b"),
                   poly([(30, 30), (-30, 0), (-30, h), (30, h - 30)], "#4b525b"))

    def wardrobe_open(w=310, h=690):
        # The wardrobe on wall A once the door key opened it: drawer and little safe inside, doors
        # swung out to the sides (the key stays in the right one's lock, a look of its own).
        x, y, cw, ch = 20, 20, 270, 650
        return svg(w, h, rect(x, y, cw, ch, WOOD, rx=8), rect(x + 16, y + 24, cw - 32, ch - 60, "#3a2414", rx=6),
                   rect(x + 60, y + 60, cw - 120, 70, WOOD_LIGHT, rx=6, sw=4), rect(x + 120, y + 88, 30, 10, BRASS, stroke=None),
                   rect(x + 70, y + 200, cw - 140, 120, "#59616b", rx=8, sw=4), rect(x + 86, y + 230, 70, 20, "#2b3340", stroke=None),
                   poly([(x, y + 10), (x - 20, y - 10), (x - 20, y + ch + 10), (x, y + ch - 10)], WOOD_LIGHT, OUT, 4),
                   poly([(x + cw, y + 10), (x + cw + 20, y - 10), (x + cw + 20, y + ch + 10), (x + cw, y + ch - 10)], WOOD_LIGHT, OUT, 4))

    return {
        "shelf/cue_gear": lambda: svg(100, 100, gear_shape(50, 50, 40, BRASS, 9)),
        "clock/small_door_open": clock_door_open,
        "clock/small_door_key": lambda: svg(200, 150, circle(96, 84, 22, BRASS), rect(114, 78, 56, 12, BRASS, sw=3)),
        "tank/float_high": lambda: float_ball(40, 0),
        "tank/float_low": lambda: float_ball(60, 50),
        "safe/front_ajar": safe_ajar,
        "wardrobe/safe_open": small_safe_open,
        "walls/a_wardrobe_open": wardrobe_open,
        "smallbox/unlocked": smallbox_unlocked,
        # The same box as the low cabinet's inside draws it (its rect on S158 starts at 300, 340).
        "smallbox/ajar_in_cabinet": lambda: svg(480, 500, group([box_unlocked(300, 390, 480, 210, 260)], "translate(-300,-340)")),
        "sensor/lower_inset_open": lambda: lower_door_inset(False),
        "sensor/lower_inset_seals": lambda: lower_door_inset(True),
    }


STATES.update(_truths())
