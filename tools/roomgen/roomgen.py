#!/usr/bin/env python3
"""Expands the compact room description (content/room/room.json) into the room scene file.

Usage: roomgen.py DESCRIPTION OUTPUT --art-dir DIR --scenes-dir DIR [--hints HINTS --things THINGS --names NAMES]

Every picture named must exist as DIR/<name>.svg; every control must be at least 96 x 96, lie
inside its view and not overlap another control of the same view. Any fault stops the build
with one line per fault. The hint steps (HINTS) join the scene under Room/HintSteps; every
handler a step names must be bound to a control of the room, and its texts name the room's
things by reference to THINGS, whose names the generator puts in (hint_names.py holds the rules).
Every label the room shows (a close-up's caption, a sign printed on a thing) carries its text in
English, Japanese, Korean and Traditional Chinese, and so does every control's spoken name (NAMES);
a control that is one of the room's things takes the names THINGS gives it.

A view's looks (and an icon layer's changed picture) become hidden pictures, each switched by a
FlagLook under Room/Looks while its flag holds; they only show a state and never act.
"""
import argparse
import json
import os
import re
import sys

import hint_names

STAGES = 210
STAGE_STEP = 2500
MIN_CONTROL = 96
FLASH_PAD = 16     # the wrong answer's glow reaches this far around a lock's row
WRONG_FLASH = "#e0333399"
PANEL_MARGIN = 24  # between a lock's buttons and the edge of the panel drawn behind them
CLOSEUPS = ([f"ITEM{s}_{k}" for s in range(1, 8) for k in range(1, 4)]
            + [f"ITEM{s}_{k}" for s in (8, 9) for k in range(1, 5)]
            + [f"ITEM10_{k}" for k in range(1, 13)])
CONTROLLER = "Room/Controller"
CONTROLLER_CLASSES = ("Moves", "ItemWaku", "IconShowDel", "ItemIcon", "MoveAboutItems", "ImageDel", "CloseUpView")
HINT_LANGUAGES = (("en", ""), ("ja", "Japanese"), ("ko", "Korean"), ("zh", "Chinese"))
# A label's texts by language and the TextLocalizer field each goes to; "en" is the authored text.
LABEL_LANGUAGES = (("ja", "JapaneseText"), ("ko", "koreanText"), ("zh", "ChineseText"))
HINT_ACTION = re.compile(r"^(?:([A-Za-z0-9_]+)\.)?([A-Za-z0-9_]+)(?: with (\d+)\.(\d+))?$")
ICON_LAYERS = ("Icon1_1", "Icon1_2", "Icon2_1", "Icon3_1", "Icon4_1", "Icon4_2", "Icon5_1",
               "Icon6_1", "Icon9_1", "Icon10_1", "Icon10_2")


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, where, what):
        self.lines.append(f"{where}: {what}")


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def camel(label):
    return "".join(w[:1].upper() + w[1:] for w in re.split(r"[^A-Za-z0-9]+", label) if w)


class Generator:
    def __init__(self, room, art_dir, scenes_dir, hints=None, things=None, names=None):
        self.room = room
        self.hints = hints
        self.things = things
        self.names = names      # what a screen reader calls each control, in four languages
        self.bound = set()      # every "Class.Handler" a control of the room calls
        self.art_dir = art_dir
        self.scenes_dir = scenes_dir
        self.faults = Faults()
        self.spoken_names = {}  # the names table's controls, each thing's names taken from THINGS
        if names is not None:
            if things is None and any(isinstance(e, str) for e in names.get("controls", {}).values()):
                self.faults.add("names", "controls refer to the room's things; the generator needs --things")
            self.spoken_names, faults = hint_names.spoken_names(things, names.get("controls", {}))
            self.faults.lines += [f"names: {line}" for line in faults]
        layout = room["layout"]
        self.view = layout["view"]
        self.view_w, self.view_h = self.view[2], self.view[3]
        self.kesi = {}          # Kesi name -> object path
        self.overlay_paths = {}  # stage key -> [PANEL paths]
        self.locks = {}         # lock id -> (class, button paths, pictures)
        self.looks = []         # FlagLook fields, one per picture that follows a flag
        # Pieces other issues own (windows, music) join the scene once their part files exist.
        self.parts = [p for p in room.get("optional_parts", []) if os.path.exists(os.path.join(scenes_dir, p))]
        self.windows = room["windows"]
        self.has_windows = self.windows["part"] in self.parts
        self.classes = {c: CONTROLLER for c in CONTROLLER_CLASSES}
        for n in range(1, 6):
            self.classes[f"ZorlAmime{n}"] = f"Room/Puzzles/Seq{n}"
        for n in range(1, 5):
            self.classes[f"Zorlbox{n}Answer"] = f"Room/Puzzles/Lock{n}"
        self.classes["MovesWindow"] = self.windows["controller"]

    # ---------------------------------------------------------------- helpers
    def picture(self, name, where):
        if not os.path.exists(os.path.join(self.art_dir, name + ".svg")):
            self.faults.add(where, f"picture '{name}' has no source {name}.svg")
        return f"art/room/{name}.webp"

    def binding(self, call, where):
        calls = call if isinstance(call, list) else [call]
        out = []
        for c in calls:
            if "." in c:
                cls, handler = c.split(".", 1)
            else:
                cls, handler = "Moves", c
            path = self.classes.get(cls)
            if path is None:
                self.faults.add(where, f"no object carries class '{cls}'")
                continue
            if cls == "MovesWindow" and not self.has_windows:
                return None
            self.bound.add(f"{cls}.{handler}")
            out.append(f"{path}:{cls}.{handler}")
        return out

    def in_view(self, rect):
        x, y, w, h = rect
        return [x + w / 2 - self.view_w / 2, y + h / 2 - self.view_h / 2]

    def image_object(self, name, pic, rect, where, rotation=0, active=True, raycast=False):
        o = {"name": name, "pos": self.in_view(rect), "size": [rect[2], rect[3]],
             "image": {"picture": self.picture(pic, where), "raycast": raycast}}
        if rotation:
            o["rotation"] = rotation
        if not active:
            o["active"] = False
        return o

    def label(self, name, rect, texts, style, where):
        """A text label in view units; texts holds its words in every language ("en", "ja", "ko",
        "zh"), the English authored and the others switched by a TextLocalizer at start."""
        if not isinstance(texts, dict):
            self.faults.add(where, f"label '{name}' needs its text in every language, not {texts!r}")
            texts = {}
        for lang in ("en",) + tuple(lang for lang, _ in LABEL_LANGUAGES):
            if not isinstance(texts.get(lang), str) or not texts[lang].strip():
                self.faults.add(where, f"label '{name}' has no text in '{lang}'")
        return {"name": name, "pos": self.in_view(rect), "size": [rect[2], rect[3]],
                "text": {"text": texts.get("en", ""), **style},
                "components": [{"class": "TextLocalizer",
                                "fields": {field: texts.get(lang, "") for lang, field in LABEL_LANGUAGES}}]}

    def flag_look(self, when, path, where):
        """when: N (shown while flag N is set) or "not N" (while it is clear)."""
        shown_while_set = not (isinstance(when, str) and when.startswith("not "))
        try:
            flag = int(when[4:] if not shown_while_set else when)
        except ValueError:
            flag = -1
        if not 0 <= flag < 256:
            self.faults.add(where, f"look '{path}' names no flag: {when!r}")
        self.looks.append({"flag": flag, ("whenSet" if shown_while_set else "whenClear"): path})

    def look(self, entry, parent_path, where, parent_pos=None):
        """[name, picture, rect, when, [child looks]]: a picture that only shows a state, switched
        by the flag; a child look shows only while its parent does. Rects are all in view units."""
        name, pic, rect, when = entry[:4]
        o = self.image_object(name, pic, rect, where, active=False)
        in_view = o["pos"]
        if parent_pos is not None:
            o["pos"] = [in_view[0] - parent_pos[0], in_view[1] - parent_pos[1]]
        path = f"{parent_path}/{name}"
        self.flag_look(when, path, where)
        kids = [self.look(child, path, where, in_view) for child in (entry[4] if len(entry) > 4 else [])]
        if kids:
            o["children"] = kids
        return o

    def spoken(self, key, where, **numbers):
        """The control's name in English, Japanese, Korean and Traditional Chinese (None without
        a names table); %d and %n are filled from `numbers`."""
        if self.names is None:
            return None
        entry = self.spoken_names.get(key)
        if entry is None:
            if not isinstance(self.names["controls"].get(key), str):  # a faulty reference is told once, above
                self.faults.add(where, f"control '{key}' has no name in all four languages (content/room/names.json)")
            return None
        return [t.replace("%d", str(numbers.get("d", ""))).replace("%n", str(numbers.get("n", ""))) for t in entry]

    def symbol_names(self, symbols, where):
        """A lock's symbols by name, four languages each, one after the other (none without a
        names table)."""
        if self.names is None:
            return None
        out = []
        for picture in symbols:
            entry = self.names.get("symbols", {}).get(picture)
            if not entry or len(entry) != 4 or not all(isinstance(t, str) and t.strip() for t in entry):
                self.faults.add(where, f"symbol '{picture}' has no name in all four languages (content/room/names.json)")
                entry = [""] * 4
            out += entry
        return out

    def spot(self, label, rect, call, where, picture=None, spoken=None):
        onclick = self.binding(call, where)
        if onclick is None:
            return None
        o = {"name": camel(label), "pos": self.in_view(rect), "size": [rect[2], rect[3]],
             "button": {"onClick": onclick}}
        names = spoken if spoken is not None else self.spoken(label, where)
        if names:
            o["button"]["label"] = names
        if picture:
            o["image"] = {"picture": self.picture(picture, where)}
        return o

    def layers(self, entries, where):
        """First entry becomes the view's own picture, the rest child layers."""
        base, children = None, []
        for i, entry in enumerate(entries):
            if isinstance(entry, str):
                pic, rect, rot = entry, [0, 0, self.view_w, self.view_h], 0
            else:
                pic, rect = entry[0], entry[1]
                rot = entry[2] if len(entry) > 2 else 0
            if i == 0 and rect == [0, 0, self.view_w, self.view_h] and not rot:
                base = {"picture": self.picture(pic, where)}
            else:
                children.append(self.image_object(f"Layer{i}", pic, rect, where, rot))
        return base, children

    # ---------------------------------------------------------------- views
    def check_controls(self, where, controls):
        """controls: list of (label, rect)."""
        for label, (x, y, w, h) in controls:
            if w < MIN_CONTROL or h < MIN_CONTROL:
                self.faults.add(where, f"control '{label}' is {w} x {h}, smaller than {MIN_CONTROL} x {MIN_CONTROL}")
            if x < 0 or y < 0 or x + w > self.view_w or y + h > self.view_h:
                self.faults.add(where, f"control '{label}' leaves the view")
        for i, (la, a) in enumerate(controls):
            for lb, b in controls[i + 1:]:
                if overlap(a, b):
                    self.faults.add(where, f"controls '{la}' and '{lb}' overlap")

    def check_lock_panel(self, where, lock):
        """A lock's row of buttons and its answer stand in the middle of the panel drawn behind
        them, clear of its edges."""
        px, py, pw, ph = lock["panel"]
        middle = px + pw / 2
        buttons = lock["buttons"]
        left, right = min(b[0] for b in buttons), max(b[0] + b[2] for b in buttons)
        if abs((left + right) / 2 - middle) > 1:
            self.faults.add(where, f"the lock's buttons are centred on x = {(left + right) / 2:g}, its panel on {middle:g}")
        ax, _, aw, _ = lock["answer"]
        if abs(ax + aw / 2 - middle) > 1:
            self.faults.add(where, f"the lock's answer is centred on x = {ax + aw / 2:g}, its panel on {middle:g}")
        for label, (x, y, w, h) in [(f"button {i}", b) for i, b in enumerate(buttons, start=1)] + [("answer", lock["answer"])]:
            if x - px < PANEL_MARGIN or y - py < PANEL_MARGIN or px + pw - (x + w) < PANEL_MARGIN or py + ph - (y + h) < PANEL_MARGIN:
                self.faults.add(where, f"the lock's {label} comes closer than {PANEL_MARGIN} to its panel's edge")

    def check_navigation_spots(self, where, controls):
        """The spots of the arrows and the back button do one thing on every view, so a tap
        repeated on the view it led to never does something else: only the left arrow lies where
        the left arrow lies, and so on, and the back button's spot is none of the arrows'."""
        layout = self.room["layout"]
        spots = {arrow: layout[arrow] for arrow in ("left", "right", "back")}
        for label, rect in controls:
            for arrow, spot in spots.items():
                if label != arrow and overlap(rect, spot):
                    self.faults.add(where, f"control '{label}' lies on the {arrow} button's spot")

    def stage(self, n, desc):
        key = str(n)
        name = f"S{n:03d}"
        where = f"stage {key}"
        layout = self.room["layout"]
        base, children = self.layers(desc["layers"], where)
        obj = {"name": name, "pos": [STAGE_STEP * (n - 1), 0], "size": [self.view_w, self.view_h], "clip": True}
        if base:
            obj["image"] = base
        controls = []

        for entry in desc.get("scenery", []):
            kname, pic, rect, active = entry[:4]
            k = self.image_object(kname, pic, rect, where, active=active)
            for label, srect, call in (entry[4] if len(entry) > 4 else []):
                # A control on a scenery object goes with it; its rect is in view units too.
                s = self.spot(label, srect, call, where)
                s["pos"] = [s["pos"][0] - k["pos"][0], s["pos"][1] - k["pos"][1]]
                k.setdefault("children", []).append(s)
                controls.append((label, srect))
            self.kesi[kname] = f"Room/View/PanelRooms/{name}/{kname}"
            children.append(k)

        # Pictures that repeat another object's (a display showing what a control reads):
        # [name, object path, rect, first picture].
        for cname, source, rect, pic in desc.get("copies", []):
            c = self.image_object(cname, pic, rect, where)
            c["components"] = [{"class": "PictureCopy", "fields": {"source": source}}]
            children.append(c)

        # Words printed on the room's things, in the player's language. A sign lies under the looks
        # (an opened box covers its name) unless it is marked "over": then it goes on top of
        # everything, for words on a button or on a look of their own.
        signs = {"under": [], "over": []}
        for sname, rect, texts, size, colour, *place in self.room.get("signs", {}).get(key, []):
            layer = place[0] if place else "under"
            if layer not in signs:
                self.faults.add(where, f"sign '{sname}' lies 'under' or 'over', not {layer!r}")
                continue
            signs[layer].append(self.label(sname, rect, texts, {"font": "sans", "size": size, "color": colour,
                                                                "align": "center", "valign": "middle"}, where))
        children += signs["under"]

        for entry in desc.get("looks", []):
            children.append(self.look(entry, f"Room/View/PanelRooms/{name}", where))

        if "overlays" in desc:
            paths = []
            for entry in self.room["overlays"][desc["overlays"]]:
                pname, pic, rect = entry[:3]
                rot = entry[3] if len(entry) > 3 else 0
                o = self.image_object(pname, pic, rect, where, rot)
                if len(entry) > 4:
                    # Pictures that go with the overlay (what its step takes away elsewhere on the
                    # view): an unturned holder at the view's centre carries both.
                    o["name"] = "Cover"
                    o = {"name": pname, "size": [0, 0],
                         "children": [o] + [self.image_object(xname, xpic, xrect, where) for xname, xpic, xrect in entry[4]]}
                children.append(o)
                paths.append(f"Room/View/PanelRooms/{name}/{pname}")
            self.overlay_paths[key] = paths

        if "lock" in desc:
            lock = self.room["locks"][desc["lock"]]
            pictures = [self.picture(p, where) for p in lock["symbols"]]
            # A red glow behind the row, shown while a wrong answer shakes it.
            xs = [b[0] for b in lock["buttons"]] + [b[0] + b[2] for b in lock["buttons"]]
            ys = [b[1] for b in lock["buttons"]] + [b[1] + b[3] for b in lock["buttons"]]
            pad = FLASH_PAD
            flash = [min(xs) - pad, min(ys) - pad, max(xs) - min(xs) + 2 * pad, max(ys) - min(ys) + 2 * pad]
            children.append({"name": "WrongFlash", "active": False, "pos": self.in_view(flash), "size": flash[2:],
                             "image": {"color": WRONG_FLASH, "raycast": False}})
            paths = []
            for i, rect in enumerate(lock["buttons"], start=1):
                b = self.spot(f"button {i}", rect, f"{lock['class']}.PushBotton{i}", where,
                              spoken=self.spoken("dial", where, d=i, n=len(lock["buttons"])) or [])
                b["image"] = {"picture": pictures[0]}
                children.append(b)
                paths.append(f"Room/View/PanelRooms/{name}/{b['name']}")
                controls.append((f"button {i}", rect))
            children.append(self.spot("answer", lock["answer"], f"{lock['class']}.AnswerButton", where, lock["answer_picture"]))
            controls.append(("answer", lock["answer"]))
            self.check_lock_panel(where, lock)
            self.locks[lock["class"]] = (paths, pictures, f"Room/View/PanelRooms/{name}/WrongFlash",
                                         self.symbol_names(lock["symbols"], where))

        for label, rect, call in desc.get("spots", []):
            children.append(self.spot(label, rect, call, where))
            controls.append((label, rect))

        for arrow, picture in (("left", "ui/arrow_left"), ("right", "ui/arrow_right"), ("back", "ui/back")):
            if arrow in desc:
                rect = layout[arrow]
                children.append(self.spot(arrow, rect, desc[arrow], where, picture))
                controls.append((arrow, rect))

        children += signs["over"]
        self.check_navigation_spots(where, controls)
        names = [c["name"] for c in children]
        for dup in {x for x in names if names.count(x) > 1}:
            self.faults.add(where, f"two objects named '{dup}'")
        self.check_controls(where, controls)
        if children:
            obj["children"] = children
        return obj

    def spare(self, n):
        return {"name": f"S{n:03d}", "pos": [STAGE_STEP * (n - 1), 0], "size": [self.view_w, self.view_h], "clip": True,
                "image": {"picture": self.picture(self.room["layout"]["spare_picture"], f"stage {n}")}}

    def closeup(self, k, name):
        desc = self.room["closeups"]
        where = f"close-up {name}"
        obj = {"name": name, "pos": [-STAGE_STEP * k, 0], "size": [self.view_w, self.view_h], "clip": True,
               "image": {"picture": self.picture(desc["background"], where)}}
        entry = desc["items"].get(name)
        if entry is None:
            return obj
        pic, caption = entry[0], entry[1]
        children = [self.image_object("Picture", pic, desc["item_rect"], where)]
        children.append(self.label("Caption", desc["caption_rect"], caption,
                                   {"font": "sans", "size": 52, "color": "#f4efe4",
                                    "align": "center", "valign": "middle", "wrap": True}, where))
        controls = []
        for label, rect, call in (entry[2] if len(entry) > 2 else []):
            children.append(self.spot(label, rect, call, where))
            controls.append((label, rect))
        self.check_controls(where, controls)
        obj["children"] = children
        return obj

    def closeup_faces(self):
        """The viewer's pick-up view and magnifier, laid over the close-ups; CloseUpView shows one
        of them while a close-up is open, by whether an item is selected."""
        faces = self.room["closeups"]["faces"]
        w, h = self.view_w, self.view_h
        band = faces["band"]
        style = {"font": "sans", "size": 44, "color": "#1d1f26", "align": "center", "valign": "middle", "wrap": True}
        pickup = faces["pickup"]
        cover = {"name": "PickupView", "active": False, "size": [w, h], "image": {"color": "#00000000"},
                 "button": {"onClick": self.binding("ItemWaku.ITEM_CLOSE", "close-up faces")},
                 "children": [{"name": "Band", "pos": self.in_view(band), "size": band[2:], "image": {"color": pickup["colour"], "raycast": False}},
                              self.label("Label", [band[0] + 40, band[1], band[2] - 80, band[3]], pickup["text"], style, "pick-up view")]}
        mag = faces["magnifier"]
        t = mag["frame"]
        edges = [("FrameTop", [0, band[3], w, t]), ("FrameBottom", [0, h - t, w, t]),
                 ("FrameLeft", [0, band[3], t, h - band[3]]), ("FrameRight", [w - t, band[3], t, h - band[3]])]
        icon = [band[0] + 20, band[1] + 10, band[3] - 20, band[3] - 20]
        kids = [{"name": n, "pos": self.in_view(r), "size": r[2:], "image": {"color": mag["colour"], "raycast": False}} for n, r in edges]
        kids += [{"name": "Band", "pos": self.in_view(band), "size": band[2:], "image": {"color": mag["colour"], "raycast": False}},
                 self.image_object("Icon", mag["icon"], icon, "magnifier"),
                 self.label("Label", [icon[0] + icon[2] + 20, band[1], band[2] - icon[2] - 80, band[3]], mag["text"],
                            {**style, "color": "#f5f2ea"}, "magnifier")]
        kids[-2]["image"]["raycast"] = False
        frame = {"name": "MagnifierView", "active": False, "size": [w, h], "children": kids}
        return [cover, frame]

    # ---------------------------------------------------------------- canvas parts
    def in_canvas(self, rect):
        cw, ch = self.room["layout"]["canvas"]
        x, y, w, h = rect
        return [x + w / 2 - cw / 2, y + h / 2 - ch / 2]

    def bar(self):
        bar = self.room["bar"]
        inset = bar["icon_inset"]
        children, controls = [], []
        for n, rect in enumerate(bar["slots"], start=1):
            where = f"slot {n}"
            size = rect[2] - 2 * inset
            icon_children = []
            layers = bar["icons"][str(n)]
            icon_children.append({"name": "Picture", "size": [size, size],
                                  "image": {"picture": self.picture(layers[0], where), "raycast": False}})
            # Each upper layer stands on the slot's face, so it hides the items beneath it. A layer
            # may change its picture with a flag (the item's own state, such as a lid taken off).
            for lname, pic, *state in layers[1:]:
                layer = f"Room/Bar/Slot{n}/Item{n}/{lname}"
                pictures = [{"name": "Picture", "size": [size, size],
                             "image": {"picture": self.picture(pic, where), "raycast": False}}]
                if state:
                    flag, alt = state[0]
                    pictures[0]["active"] = False
                    pictures.append({"name": "Changed", "active": False, "size": [size, size],
                                     "image": {"picture": self.picture(alt, where), "raycast": False}})
                    self.flag_look(flag, f"{layer}/Changed", where)
                    self.looks[-1]["whenClear"] = f"{layer}/Picture"
                icon_children.append({"name": lname, "size": [size, size],
                                      "image": {"picture": self.picture("ui/slot_cover", where), "raycast": False},
                                      "children": pictures})
            slot = {"name": f"Slot{n}", "pos": self.in_canvas(rect), "size": rect[2:],
                    "image": {"picture": self.picture("ui/slot", where)},
                    # The digit keys 1 to 9 and 0 tap slots 1 to 10.
                    "button": {"onClick": self.binding(f"ItemWaku.ITEM{n:02d}waku", where), "key": str(n % 10),
                               **({"label": self.spoken("slot", where, d=n)} if self.names else {})},
                    "children": [
                        {"name": f"Item{n}", "active": False, "size": [size, size], "children": icon_children},
                        {"name": f"Waku{n}", "active": False, "size": rect[2:],
                         "image": {"picture": self.picture("ui/frame", where), "raycast": False}},
                    ]}
            children.append(slot)
            controls.append((f"slot {n}", rect))
        examine = {"name": "Examine", "pos": self.in_canvas(bar["examine"]), "size": bar["examine"][2:],
                   "image": {"picture": self.picture("ui/examine", "bar")},
                   "button": {"onClick": self.binding([f"MoveAboutItems.OpenItem{n}" for n in range(1, 11)], "bar"),
                              **({"label": self.spoken("examine", "bar")} if self.names else {})}}
        close = {"name": "Close", "pos": self.in_canvas(bar["close"]), "size": bar["close"][2:],
                 "image": {"picture": self.picture("ui/close", "bar")},
                 "button": {"onClick": self.binding("ItemWaku.ITEM_CLOSE", "bar"),
                            **({"label": self.spoken("close", "bar")} if self.names else {})}}
        children += [examine, close]
        controls += [("examine", bar["examine"]), ("close", bar["close"])]
        return {"name": "Bar", "size": self.room["layout"]["canvas"], "children": children}, controls

    def topbar(self):
        children, controls = [], []
        for label, rect, call, picture in self.room.get("topbar", []):
            onclick = self.binding(call, "top bar")
            if onclick is None:
                continue
            button = {"onClick": onclick}
            if self.names is not None:
                button["label"] = self.spoken(label, "top bar")
            children.append({"name": camel(label), "pos": self.in_canvas(rect), "size": rect[2:],
                             "image": {"picture": self.picture(picture, "top bar")}, "button": button})
            controls.append((label, rect))
        return {"name": "TopBar", "size": self.room["layout"]["canvas"], "children": children}, controls

    def check_canvas(self, controls, where):
        cw, ch = self.room["layout"]["canvas"]
        vx, vy, vw, vh = self.view
        for label, (x, y, w, h) in controls:
            if w < MIN_CONTROL or h < MIN_CONTROL:
                self.faults.add(where, f"control '{label}' is smaller than {MIN_CONTROL} x {MIN_CONTROL}")
            if x < 0 or y < 0 or x + w > cw or y + h > ch:
                self.faults.add(where, f"control '{label}' leaves the canvas")
            if x < vx + vw and vx < x + w and y < vy + vh and vy < y + h:
                self.faults.add(where, f"control '{label}' lies over the room view")
        for i, (la, a) in enumerate(controls):
            for lb, b in controls[i + 1:]:
                if overlap(a, b):
                    self.faults.add(where, f"controls '{la}' and '{lb}' overlap")

    # ---------------------------------------------------------------- components
    def components(self):
        rooms = "Room/View/PanelRooms"
        items = "Room/CloseUp/PanelItems"
        waku = {f"Waku{n}": f"Room/Bar/Slot{n}/Waku{n}" for n in range(1, 11)}
        icons = {}
        for n in range(1, 11):
            for lname, *_ in self.room["bar"]["icons"][str(n)][1:]:
                icons[lname] = f"Room/Bar/Slot{n}/Item{n}/{lname}"
        missing = [name for name in ICON_LAYERS if name not in icons]
        if missing:
            self.faults.add("bar", f"icon layers missing: {', '.join(missing)}")
        kesi_missing = [f"Kesi{n}" for n in range(1, 15) if f"Kesi{n}" not in self.kesi]
        if kesi_missing:
            self.faults.add("scenery", f"missing: {', '.join(kesi_missing)}")
        controller = [
            {"class": "Moves", "fields": {"PanelRooms": rooms, "PanelItems": items, **waku}},
            {"class": "ItemWaku", "fields": {**waku, "PanelItems": items}},
            {"class": "IconShowDel", "fields": {f"Item{n}": f"Room/Bar/Slot{n}/Item{n}" for n in range(1, 11)}},
            {"class": "ItemIcon", "fields": {name: icons.get(name) for name in ICON_LAYERS}},
            {"class": "MoveAboutItems", "fields": {"PanelItems": items}},
            {"class": "ImageDel", "fields": {f"Kesi{n}": self.kesi.get(f"Kesi{n}") for n in range(1, 15)}},
            {"class": "CloseUpView", "fields": {"PanelItems": items, "PickupView": "Room/CloseUp/PickupView",
                                                "MagnifierView": "Room/CloseUp/MagnifierView"}},
        ]
        puzzles = []
        for n in range(1, 5):
            cls = f"Zorlbox{n}Answer"
            if cls not in self.locks:
                self.faults.add("locks", f"no view carries {cls}")
                continue
            paths, pictures, flash, symbol_names = self.locks[cls]
            fields = {"PanelRooms": rooms, "boxButton": paths, "boxPicture": pictures}
            if symbol_names:
                fields["symbolNames"] = symbol_names
            puzzles.append({"name": f"Lock{n}", "components": [
                {"class": cls, "fields": fields},
                {"class": "LockShake", "fields": {"Row": paths, "Flash": flash}}]})
        for n in range(1, 6):
            cls = f"ZorlAmime{n}"
            seq = self.room["sequences"][cls]
            fields = {"PanelRooms": rooms}
            if "overlays_on" in seq:
                for i, path in enumerate(self.overlay_paths.get(seq["overlays_on"], []), start=1):
                    fields[f"PANEL{i}"] = path
            if "waku" in seq:
                fields[seq["waku"]] = waku[seq["waku"]]
            puzzles.append({"name": f"Seq{n}", "components": [{"class": cls, "fields": fields}]})
        return controller, puzzles

    # ---------------------------------------------------------------- hints
    def hint_steps(self):
        """One object per step, in chain order, each with its HintStep component."""
        steps = []
        ids = set()
        if self.hints and self.things is None:
            self.faults.add("hints", "hint texts name things by reference; the generator needs --things")
            return {"name": "HintSteps", "children": []}
        name_faults = hint_names.check_all(self.things, self.room, self.hints) if self.hints else []
        self.faults.lines += name_faults
        # Expanded only when every reference holds; a fault above already stops the build.
        named = not name_faults
        things = hint_names.Things(self.things or {})
        for i, step in enumerate(self.hints["steps"] if self.hints else []):
            where = f"hint step {step.get('id', i + 1)}"
            sid = step["id"]
            if sid in ids:
                self.faults.add(where, "a second step with this id")
            ids.add(sid)
            fields = {"Id": sid}
            for key, field in (("done", "Done"), ("needs", "Needs"), ("unless", "Unless")):
                flags = step.get(key, [])
                if not all(isinstance(f, int) for f in flags):
                    self.faults.add(where, f"'{key}' must list flag numbers")
                fields[field] = flags
            does = []
            for action in step["does"]:
                m = HINT_ACTION.match(action)
                if not m:
                    self.faults.add(where, f"'{action}' is not 'Handler' or 'Class.Handler', optionally 'with N.k'")
                    continue
                cls, handler = m.group(1) or "Moves", m.group(2)
                if f"{cls}.{handler}" not in self.bound:
                    self.faults.add(where, f"no control of the room calls {cls}.{handler}")
                does.append(f"{cls}.{handler}" + (f" with {m.group(3)}.{m.group(4)}" if m.group(3) else ""))
            if not does:
                self.faults.add(where, "names nothing that takes the step")
            fields["Does"] = does
            for tier, field in (("nudge", "Nudge"), ("answer", "Answer")):
                texts = step[tier]
                for lang, suffix in HINT_LANGUAGES:
                    if not texts.get(lang):
                        self.faults.add(where, f"no {tier} in '{lang}'")
                    text = texts.get(lang, "")
                    fields[field + suffix] = things.expand(text, lang, where, []) if named else text
            steps.append({"name": f"Step{i + 1:02d}", "components": [{"class": "HintStep", "fields": fields}]})
        return {"name": "HintSteps", "children": steps}

    # ---------------------------------------------------------------- scene
    def scene(self):
        stages_spec = self.room["stages"]
        for key in stages_spec:
            if not key.isdigit() or not 1 <= int(key) <= STAGES:
                self.faults.add(f"stage {key}", "no such stage")
        spots = [(arrow, self.room["layout"][arrow]) for arrow in ("left", "right", "back")]
        for i, (a, ra) in enumerate(spots):
            for b, rb in spots[i + 1:]:
                if overlap(ra, rb):
                    self.faults.add("layout", f"the {a} and {b} buttons share a spot")
        strip = [self.stage(n, stages_spec[str(n)]) if str(n) in stages_spec else self.spare(n)
                 for n in range(1, STAGES + 1)]
        for key in self.room.get("signs", {}):
            if key != "about" and key not in stages_spec:
                self.faults.add(f"stage {key}", "signs for a stage the room does not describe")
        for name in self.room["closeups"]["items"]:
            if name not in CLOSEUPS:
                self.faults.add(f"close-up {name}", "no such close-up")
        closeups = [self.closeup(k, name) for k, name in enumerate(CLOSEUPS)]
        # The table of which picture each flag shows (the room-wide picture test reads it).
        for row in self.room.get("flag_pictures", {}).get("rows", []):
            view, pic = row[0], row[1]
            known = view in CLOSEUPS or (view[:1] == "S" and view[1:].isdigit() and str(int(view[1:])) in stages_spec)
            if not known:
                self.faults.add("flag pictures", f"row {row!r} names no view the room describes")
            self.picture(pic, f"flag pictures row {view}")
        bar, bar_controls = self.bar()
        top, top_controls = self.topbar()
        self.check_canvas(bar_controls + top_controls, "bar")
        controller, puzzles = self.components()
        hint_steps = self.hint_steps()
        vx, vy, vw, vh = self.view
        room = {"name": "Room", "size": self.room["layout"]["canvas"],
                "image": {"color": self.room["layout"]["background"]},
                "children": [
                    {"name": "Controller", "components": controller},
                    {"name": "Puzzles", "children": puzzles},
                    {"name": "Looks", "children": [{"name": f"Look{i}", "components": [{"class": "FlagLook", "fields": f}]}
                                                   for i, f in enumerate(self.looks, start=1)]},
                    hint_steps,
                    {"name": "View", "pos": self.in_canvas(self.view), "size": [vw, vh], "clip": True, "children": [
                        {"name": "PanelRooms", "pos": [0, 0], "size": [vw, vh], "children": strip}]},
                    {"name": "CloseUp", "pos": self.in_canvas(self.view), "size": [vw, vh], "clip": True, "children": [
                        {"name": "PanelItems", "pos": [-STAGE_STEP, 0], "size": [vw, vh], "children": closeups}]
                        + self.closeup_faces()},
                    bar, top]}
        objects = []
        if os.path.exists(os.path.join(self.scenes_dir, "parts/managers.json")):
            objects.append({"include": "parts/managers.json"})
        objects.append(room)
        objects += [{"include": p} for p in self.parts]
        return {"scene": self.room["scene"], "objects": objects}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("description")
    ap.add_argument("output")
    ap.add_argument("--art-dir", required=True, help="folder of the room's SVG pictures")
    ap.add_argument("--scenes-dir", required=True, help="folder of the hand-written scenes and their parts")
    ap.add_argument("--hints", help="the room's hint steps (content/room/hints.json)")
    ap.add_argument("--things", help="the names hints give the room's things (content/room/things.json)")
    ap.add_argument("--names", help="what a screen reader calls each control (content/room/names.json)")
    args = ap.parse_args()
    hints = things = None
    try:
        with open(args.description, encoding="utf-8") as f:
            room = json.load(f)
        if args.hints:
            with open(args.hints, encoding="utf-8") as f:
                hints = json.load(f)
        if args.things:
            with open(args.things, encoding="utf-8") as f:
                things = json.load(f)
        names = None
        if args.names:
            with open(args.names, encoding="utf-8") as f:
                names = json.load(f)
    except (OSError, ValueError) as e:
        print(f"{args.description}: {e}", file=sys.stderr)
        return 1
    gen = Generator(room, args.art_dir, args.scenes_dir, hints, things, names)
    try:
        scene = gen.scene()
    except (KeyError, IndexError, TypeError, ValueError) as e:
        print(f"{args.description}: malformed description ({type(e).__name__}: {e})", file=sys.stderr)
        return 1
    if gen.faults.lines:
        for line in gen.faults.lines:
            print(f"{args.description}: {line}", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    tmp = args.output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    os.replace(tmp, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
