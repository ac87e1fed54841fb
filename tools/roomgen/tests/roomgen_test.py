#!/usr/bin/env python3
"""The room generator: the real description expands into a sound scene, and a description with
one fault added is refused with a line naming it."""
import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
GENERATOR = os.path.join(ROOT, "tools", "roomgen", "roomgen.py")
DESCRIPTION = os.path.join(ROOT, "content", "room", "room.json")
ART = os.path.join(ROOT, "content", "art", "room")
SCENES = os.path.join(ROOT, "content", "scenes")
HINTS = os.path.join(ROOT, "content", "room", "hints.json")
THINGS = os.path.join(ROOT, "content", "room", "things.json")
NAMES = os.path.join(ROOT, "content", "room", "names.json")
WINDOWS = os.path.join(ROOT, "content", "scenes", "parts", "room_windows.json")
sys.path.insert(0, os.path.join(ROOT, "tools", "roomgen"))
import hint_names  # noqa: E402
from preview import find  # noqa: E402


def run(room, hints=None, things=None, names=None):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "room.json")
        out = os.path.join(tmp, "room1.json")
        with open(src, "w") as f:
            json.dump(room, f)
        args = [sys.executable, GENERATOR, src, out, "--art-dir", ART, "--scenes-dir", SCENES]
        if hints is not None:
            with open(os.path.join(tmp, "hints.json"), "w") as f:
                json.dump(hints, f)
            args += ["--hints", os.path.join(tmp, "hints.json")]
            with open(os.path.join(tmp, "things.json"), "w") as f:
                json.dump(things if things is not None else json.load(open(THINGS)), f)
            args += ["--things", os.path.join(tmp, "things.json")]
        if names is not None:
            with open(os.path.join(tmp, "names.json"), "w") as f:
                json.dump(names, f)
            args += ["--names", os.path.join(tmp, "names.json")]
        p = subprocess.run(args, capture_output=True, text=True)
        scene = json.load(open(out)) if p.returncode == 0 else None
        return p.returncode, p.stderr, scene, os.path.exists(out)


def at(objs, path):
    for part in path.split("/"):
        obj = next(o for o in objs if o.get("name") == part)
        objs = obj.get("children", [])
    return obj


class Generated(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.room = json.load(open(DESCRIPTION))
        cls.hints = json.load(open(HINTS))
        code, err, cls.scene, _ = run(cls.room, cls.hints, names=json.load(open(NAMES)))
        assert code == 0, err

    def test_every_stage_and_close_up_sits_where_its_handler_brings_it(self):
        strip = find(self.scene["objects"], "PanelRooms")["children"]
        self.assertEqual([s["name"] for s in strip], [f"S{n:03d}" for n in range(1, 211)])
        for n, s in enumerate(strip, start=1):
            self.assertEqual(s["pos"], [2500 * (n - 1), 0], s["name"])
        items = find(self.scene["objects"], "PanelItems")
        self.assertEqual(items["pos"], [-2500, 0], "the viewer starts closed")
        self.assertEqual(len(items["children"]), 41)
        self.assertEqual(items["children"][29]["name"], "ITEM10_1")
        for k, c in enumerate(items["children"]):
            self.assertEqual(c["pos"], [-2500 * k, 0], c["name"])

    def test_shared_controls_keep_every_handler_in_order(self):
        keyhole = find(find(self.scene["objects"], "S132")["children"], "Keyhole")
        self.assertEqual(keyhole["button"]["onClick"],
                         ["Room/Controller:Moves.Item1use3zorl", "Room/Controller:Moves.Item1use2zorl"])
        slot = find(find(self.scene["objects"], "S015")["children"], "CoinSlot")
        self.assertEqual(slot["button"]["onClick"],
                         ["Room/Puzzles/Seq1:ZorlAmime1.Anime1", "Room/Puzzles/Seq2:ZorlAmime2.Anime1"])

    def test_scenery_starts_in_its_authored_state(self):
        shown_later = {"Kesi2", "Kesi9", "Kesi12", "Kesi13", "Kesi14"}
        image_del = next(c for c in find(self.scene["objects"], "Controller")["components"] if c["class"] == "ImageDel")
        for n in range(1, 15):
            path = image_del["fields"][f"Kesi{n}"]
            obj = at(self.scene["objects"], path)
            self.assertEqual(obj.get("active", True), f"Kesi{n}" not in shown_later, path)

    def test_an_icon_layer_hides_the_items_beneath_it(self):
        # The items' pictures are transparent around the thing: each upper layer stands on the
        # slot's face, drawn over the whole icon place, so only the top item shows.
        bar = self.room["bar"]
        size = bar["slots"][0][2] - 2 * bar["icon_inset"]
        cover = open(os.path.join(ART, "ui", "slot_cover.svg")).read()
        self.assertIn(f'viewBox="0 0 {size} {size}"', cover)
        self.assertIn('<rect x="-10" y="-10" width="156" height="156"', cover, "the face fills the icon place")
        for n in range(1, 11):
            layers = bar["icons"][str(n)]
            icon = at(self.scene["objects"], f"Room/Bar/Slot{n}/Item{n}")
            names = [c["name"] for c in icon["children"]]
            self.assertEqual(names, ["Picture"] + [l for l, *_ in layers[1:]], f"slot {n}: bottom first")
            for lname, pic, *_ in layers[1:]:
                layer = at(icon["children"], lname)
                self.assertTrue(layer["image"]["picture"].endswith("ui/slot_cover.webp"), lname)
                self.assertTrue(layer["children"][0]["image"]["picture"].endswith(pic + ".webp"), lname)

    def test_every_look_switches_a_hidden_picture_that_exists(self):
        looks = [o["components"][0] for o in at(self.scene["objects"], "Room/Looks")["children"]]
        self.assertTrue(all(c["class"] == "FlagLook" for c in looks))
        for look in looks:
            self.assertTrue(0 <= look["fields"]["flag"] < 256, look)
            for path in (look["fields"].get("whenSet"), look["fields"].get("whenClear")):
                if path is None:
                    continue
                obj = at(self.scene["objects"], path)
                self.assertFalse(obj.get("active", True), f"{path} waits for its look to show it")
                self.assertIn("picture", obj["image"], path)
                self.assertNotIn("button", obj, f"{path}: a look shows, it does not act")

    def test_a_nested_look_shows_only_inside_its_parent(self):
        # The gear stands in the niche only while the hatch is open (115) and it is not yet taken (86).
        looks = {o["components"][0]["fields"].get("whenSet") or o["components"][0]["fields"]["whenClear"]: o["components"][0]["fields"]
                 for o in at(self.scene["objects"], "Room/Looks")["children"]}
        self.assertEqual(looks["Room/View/PanelRooms/S071/NicheHatch"]["flag"], 115)
        gear = looks["Room/View/PanelRooms/S071/NicheHatch/NicheGear"]
        self.assertEqual((gear["flag"], "whenClear" in gear), (86, True))
        hatch = at(self.scene["objects"], "Room/View/PanelRooms/S071/NicheHatch")
        self.assertEqual(hatch["children"][0]["pos"], [0, 0], "same rect as its parent: no offset")
        # Three deep (the low cabinet's door needs all three tiles): still placed by its own rect.
        door = at(self.scene["objects"], "Room/View/PanelRooms/S154/HasRound/HasTriangle/DoorOpen")
        self.assertEqual(door["pos"], [0, 0])

    def test_an_icon_layer_may_change_with_the_items_state(self):
        layer = at(self.scene["objects"], "Room/Bar/Slot10/Item10/Icon10_1")
        self.assertEqual([c["name"] for c in layer["children"]], ["Picture", "Changed"])
        self.assertTrue(layer["children"][1]["image"]["picture"].endswith("items/canister_open.webp"))
        fields = [o["components"][0]["fields"] for o in at(self.scene["objects"], "Room/Looks")["children"]]
        self.assertIn({"flag": 104, "whenSet": "Room/Bar/Slot10/Item10/Icon10_1/Changed",
                       "whenClear": "Room/Bar/Slot10/Item10/Icon10_1/Picture"}, fields)

    def test_hint_steps_keep_the_chain_order_and_name_their_handlers_in_full(self):
        steps = at(self.scene["objects"], "Room/HintSteps")["children"]
        fields = [s["components"][0]["fields"] for s in steps]
        self.assertEqual([f["Id"] for f in fields], [s["id"] for s in self.hints["steps"]])
        padlock = fields[0]
        self.assertEqual(padlock["Does"], ["Moves.Item2get1zorl"])
        self.assertEqual(padlock["Done"], [81])
        latch = next(f for f in fields if f["Id"] == "latch-crank")
        self.assertEqual(latch["Does"], ["Moves.Item4use1zorl with 4.1", "Moves.Item9use1zorl with 9.1"])
        for f in fields:
            for field in ("Nudge", "NudgeJapanese", "NudgeKorean", "NudgeChinese",
                          "Answer", "AnswerJapanese", "AnswerKorean", "AnswerChinese"):
                self.assertTrue(f[field], f"{f['Id']}: {field}")
                self.assertNotIn("{", f[field], f"{f['Id']}: {field} keeps a reference")

    def test_hint_texts_carry_the_things_names_in_each_language(self):
        steps = at(self.scene["objects"], "Room/HintSteps")["children"]
        padlock = steps[0]["components"][0]["fields"]
        self.assertTrue(padlock["Answer"].startswith("Door wall: tap the potted plant"), padlock["Answer"])
        self.assertTrue(padlock["AnswerJapanese"].startswith("ドアのある壁："), padlock["AnswerJapanese"])
        self.assertIn("네모 표시가 있는 열쇠를", padlock["AnswerKorean"])
        self.assertTrue(padlock["AnswerChinese"].startswith("有門的牆："), padlock["AnswerChinese"])

    def test_every_caption_speaks_each_language_through_its_localizer(self):
        fields = {"ja": "JapaneseText", "ko": "koreanText", "zh": "ChineseText"}
        for name, entry in self.room["closeups"]["items"].items():
            caption = at(self.scene["objects"], f"Room/CloseUp/PanelItems/{name}/Caption")
            self.assertEqual(caption["text"]["text"], entry[1]["en"], name)
            localizer = [c for c in caption["components"] if c["class"] == "TextLocalizer"]
            self.assertEqual(len(localizer), 1, name)
            self.assertEqual(localizer[0]["fields"], {field: entry[1][lang] for lang, field in fields.items()}, name)

    def test_a_sign_lies_under_the_looks_of_its_stage(self):
        bookcase = at(self.scene["objects"], "Room/View/PanelRooms/S052")
        names = [c["name"] for c in bookcase["children"]]
        self.assertLess(names.index("SymbolBoxName"), names.index("SymbolBoxOpen"), "an opened box covers its name")
        sign = bookcase["children"][names.index("SymbolBoxName")]
        self.assertEqual(sign["text"]["text"], "SYMBOLS")
        self.assertEqual(sign["components"][0]["fields"]["koreanText"], self.room["signs"]["52"][0][2]["ko"])

    def test_a_sign_over_a_control_is_drawn_above_it(self):
        panel = at(self.scene["objects"], "Room/View/PanelRooms/S053")
        names = [c["name"] for c in panel["children"]]
        self.assertGreater(names.index("AnswerLabel"), names.index("Answer"), "the answer button's word shows on it")
        self.assertLess(names.index("LockName"), names.index("Answer"))

    def test_an_overlay_takes_its_companions_away_with_it(self):
        eye = at(self.scene["objects"], "Room/View/PanelRooms/S147")
        panel = at(eye["children"], "PANEL5")
        self.assertEqual([c["name"] for c in panel["children"]], ["Cover", "Seals"])
        self.assertEqual(panel["children"][0]["rotation"], 288)
        self.assertNotIn("rotation", panel["children"][1])
        self.assertNotIn("children", at(eye["children"], "PANEL1"))

    def test_a_copy_repeats_its_sources_picture(self):
        wheel = at(self.scene["objects"], "Room/View/PanelRooms/S120/Wheel1")
        self.assertEqual(wheel["components"], [{"class": "PictureCopy", "fields": {"source": "Room/View/PanelRooms/S122/Button1"}}])

    def test_a_control_that_is_a_thing_speaks_the_things_name(self):
        things = json.load(open(THINGS))["things"]
        cases = [
            ("S062/HexagonKey", [n[:1].upper() + n[1:] for n in things["hexagon key"]["name"]], "a key by its mark, as hints call it"),
            ("S015/CoinSlot", things["coin slot"]["name"], "the name the slot's sign bears out"),
            ("S001/PottedPlant", ["Potted plant", "鉢植え", "화분", "盆栽"], "one name for the plant, in every language"),
            ("S002/FlowerPot", ["Flower pot", "植木鉢", "화분 그릇", "花盆"], "a control that is no thing keeps its own names"),
        ]
        for path, expected, why in cases:
            with self.subTest(why):
                self.assertEqual(at(self.scene["objects"], "Room/View/PanelRooms/" + path)["button"]["label"], expected)

    def test_locks_start_on_value_zero(self):
        for n, first in ((1, "sym_circle"), (2, "col_white"), (3, "arrow_up"), (4, "digit_0")):
            lock = find(self.scene["objects"], f"Lock{n}")["components"][0]["fields"]
            self.assertTrue(lock["boxPicture"][0].endswith(first + ".webp"))
            for path in lock["boxButton"]:
                button = at(self.scene["objects"], path)
                self.assertEqual(button["image"]["picture"], lock["boxPicture"][0], path)


class Refused(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.room = json.load(open(DESCRIPTION))
        cls.hints = json.load(open(HINTS))

    def check(self, change, needle, change_hints=None, change_things=None, change_names=None):
        room = copy.deepcopy(self.room)
        change(room)
        hints = copy.deepcopy(self.hints)
        if change_hints:
            change_hints(hints)
        things = json.load(open(THINGS))
        if change_things:
            change_things(things["things"])
        names = json.load(open(NAMES))
        if change_names:
            change_names(names["controls"])
        code, err, _, written = run(room, hints, things, names)
        self.assertNotEqual(code, 0)
        self.assertIn(needle, err)
        self.assertFalse(written, "nothing is written for a faulty description")

    def test_faults(self):
        s1 = lambda r: r["stages"]["1"]["spots"]
        cases = [
            ("too small", lambda r: s1(r).__setitem__(0, ["wall cupboard", [60, 190, 90, 200], "Idou02zorl"]),
             "stage 1: control 'wall cupboard' is 90 x 200, smaller than 96 x 96"),
            ("off the view", lambda r: s1(r).__setitem__(0, ["wall cupboard", [1000, 190, 200, 200], "Idou02zorl"]),
             "stage 1: control 'wall cupboard' leaves the view"),
            ("overlap", lambda r: s1(r).append(["extra", [100, 200, 120, 120], "STAGE002"]),
             "stage 1: controls 'wall cupboard' and 'extra' overlap"),
            ("overlap with an arrow", lambda r: s1(r).append(["extra", [900, 900, 120, 120], "STAGE002"]),
             "stage 1: controls 'extra' and 'right' overlap"),
            ("back on the left arrow's spot", lambda r: r["layout"].__setitem__("back", [20, 920, 140, 140]),
             "layout: the left and back buttons share a spot"),
            ("a control on the back button's spot", lambda r: s1(r).append(["extra", [480, 900, 120, 120], "STAGE002"]),
             "stage 1: control 'extra' lies on the back button's spot"),
            ("a zoom's control on an arrow's spot", lambda r: r["stages"]["2"]["spots"].append(["extra", [0, 900, 120, 120], "STAGE003"]),
             "stage 2: control 'extra' lies on the left button's spot"),
            ("a lock's row off its panel's middle", lambda r: r["locks"]["lock3"]["panel"].__setitem__(0, 40),
             "stage 67: the lock's buttons are centred on x = 540, its panel on 520"),
            ("a lock's answer off its panel's middle", lambda r: r["locks"]["lock4"].__setitem__("answer", [250, 640, 300, 140]),
             "stage 122: the lock's answer is centred on x = 400, its panel on 420"),
            ("a lock's button at its panel's edge", lambda r: r["locks"]["lock3"]["panel"].__setitem__(2, 940),
             "stage 67: the lock's button 6 comes closer than 24 to its panel's edge"),
            ("missing picture", lambda r: r["stages"]["2"].__setitem__("layers", ["plant/no_such"]),
             "stage 2: picture 'plant/no_such' has no source plant/no_such.svg"),
            ("unknown class", lambda r: s1(r).append(["extra", [400, 900, 120, 120], "Nobody.Go"]),
             "stage 1: no object carries class 'Nobody'"),
            ("scenery lost", lambda r: r["stages"]["37"].pop("scenery"),
             "scenery: missing: Kesi3, Kesi4"),
            ("no such stage", lambda r: r["stages"].__setitem__("211", {"layers": ["spare"]}),
             "stage 211: no such stage"),
            ("look without a flag", lambda r: r["stages"]["2"].__setitem__("looks", [["Odd", "plant/plant", [0, 0, 100, 100], "not x"]]),
             "stage 2: look 'Room/View/PanelRooms/S002/Odd' names no flag: 'not x'"),
            ("a caption in English only", lambda r: r["closeups"]["items"]["ITEM8_1"].__setitem__(1, "Screwdriver"),
             "close-up ITEM8_1: label 'Caption' needs its text in every language, not 'Screwdriver'"),
            ("a caption without Korean", lambda r: r["closeups"]["items"]["ITEM8_1"][1].pop("ko"),
             "close-up ITEM8_1: label 'Caption' has no text in 'ko'"),
            ("a blank Chinese caption", lambda r: r["closeups"]["items"]["ITEM8_1"][1].__setitem__("zh", " "),
             "close-up ITEM8_1: label 'Caption' has no text in 'zh'"),
            ("a sign without Japanese", lambda r: r["signs"]["53"][0][2].pop("ja"),
             "stage 53: label 'LockName' has no text in 'ja'"),
            ("a sign in no layer", lambda r: r["signs"]["53"][0].append("beside"),
             "stage 53: sign 'LockName' lies 'under' or 'over', not 'beside'"),
            ("signs on no stage", lambda r: r["signs"].__setitem__("200", r["signs"]["53"]),
             "stage 200: signs for a stage the room does not describe"),
            ("a flag picture that does not exist", lambda r: r["flag_pictures"]["rows"].append(["S082", "shelf/no_such", 86]),
             "flag pictures row S082: picture 'shelf/no_such' has no source shelf/no_such.svg"),
            ("a flag picture on no view", lambda r: r["flag_pictures"]["rows"].append(["S005", "shelf/cue_gear", 86]),
             "flag pictures: row ['S005', 'shelf/cue_gear', 86] names no view the room describes"),
            ("look past the flags", lambda r: r["stages"]["2"].__setitem__("looks", [["Odd", "plant/plant", [0, 0, 100, 100], 256]]),
             "stage 2: look 'Room/View/PanelRooms/S002/Odd' names no flag: 256"),
        ]
        for why, change, needle in cases:
            with self.subTest(why):
                self.check(change, needle)

    def test_hint_faults(self):
        first = lambda h: h["steps"][0]
        cases = [
            ("a handler no control calls", lambda h: first(h).__setitem__("does", ["Item2get9zorl"]),
             "hint step padlock-key: no control of the room calls Moves.Item2get9zorl"),
            ("a handler of the wrong shape", lambda h: first(h).__setitem__("does", ["Item2use1zorl with key"]),
             "hint step padlock-key: 'Item2use1zorl with key' is not"),
            ("nothing takes the step", lambda h: first(h).__setitem__("does", []),
             "hint step padlock-key: names nothing that takes the step"),
            ("a language missing", lambda h: first(h)["nudge"].pop("ko"),
             "hint step padlock-key: no nudge in 'ko'"),
            ("two steps, one id", lambda h: h["steps"][1].__setitem__("id", "padlock-key"),
             "hint step padlock-key: a second step with this id"),
            ("a flag by name", lambda h: first(h).__setitem__("done", ["padlock key"]),
             "hint step padlock-key: 'done' must list flag numbers"),
        ]
        for why, change, needle in cases:
            with self.subTest(why):
                self.check(lambda r: None, needle, change)

    def test_hint_name_faults(self):
        answer = lambda lang, text: lambda h: h["steps"][0]["answer"].__setitem__(lang, text)
        cases = [
            ("a wall by the compass, which the screen never shows",
             answer("en", "North wall: tap the {potted plant}."),
             "hint step padlock-key answer (en): calls the door wall 'North wall', a name that no label"),
            ("a second word for the wardrobe", answer("ja", "衣装だんすの引き出しを開ける。"),
             "hint step padlock-key answer (ja): calls the wardrobe '衣装だんす'"),
            ("the bare water tank in Korean, not the word at a word's end", answer("ko", "탱크가 물탱크 옆에 있다."),
             "hint step padlock-key answer (ko): calls the water tank '탱크'"),
            ("a name written out, free to drift", answer("en", "{Door wall}: tap the desk."),
             "hint step padlock-key answer (en): writes 'desk' out; refer to it as {desk}"),
            ("a name written out in Chinese", answer("zh", "{door wall}：點盆栽。"),
             "hint step padlock-key answer (zh): writes '盆栽' out; refer to it as {potted plant}"),
            ("a reference to nothing", answer("en", "Open the {cupboard of wonders}."),
             "hint step padlock-key answer (en): {cupboard of wonders} names no thing of the room"),
            ("a Korean particle the names do not choose", answer("ko", "{desk|의} 서랍."),
             "hint step padlock-key answer (ko): {desk|의}: '의' is no particle the names choose"),
        ]
        for why, change, needle in cases:
            with self.subTest(why):
                self.check(lambda r: None, needle, change)

    def test_thing_faults(self):
        name = lambda key, i, text: lambda t: t[key]["name"].__setitem__(i, text)
        cases = [
            ("the SLIDE slot called what the viewer does not print", name("slide slot", 0, "gate"),
             "thing 'slide slot': the screen prints 'SLIDE' on it, its en name 'gate' does not say so"),
            ("a key its caption does not bear out", name("crown key", 1, "金色の鍵"),
             "thing 'crown key': its ja name '金色の鍵' is not what its caption calls it (王冠の印の金の鍵)"),
            ("words of the caption out of order", name("hexagon key", 0, "hexagon key with a blue mark"),
             "thing 'hexagon key': its en name 'hexagon key with a blue mark' is not what its caption calls it"),
            ("a language missing", lambda t: t["desk"]["name"].pop(),
             "thing 'desk': needs its name in en, ja, ko, zh"),
            ("a sign no stage prints", lambda t: t["desk"].__setitem__("sign", "DeskLabel"),
             "thing 'desk': no stage prints a sign 'DeskLabel'"),
        ]
        for why, change, needle in cases:
            with self.subTest(why):
                self.check(lambda r: None, needle, change_things=change)


    def test_name_faults(self):
        cases = [
            ("a reference to no thing", lambda n: n.__setitem__("wall clock", "{Cuckoo clock}"),
             "names: control 'wall clock': {Cuckoo clock} names no thing of the room"),
            ("a thing's name written out, free to drift from the hints'",
             lambda n: n.__setitem__("wall clock", ["Wall clock", "柱時計", "벽시계", "掛鐘"]),
             "names: control 'wall clock': writes the wall clock's en name 'Wall clock' out; refer to it as {Wall clock}"),
            ("written out in one language only", lambda n: n.__setitem__("desk", ["Table", "机", "탁자", "桌子"]),
             "names: control 'desk': writes the desk's ja name '机' out; refer to it as {Desk}"),
            ("more than a reference", lambda n: n.__setitem__("desk", "the {desk}"),
             "names: control 'desk': 'the {desk}' is neither four names nor one {thing}"),
            ("a control with no name", lambda n: n.pop("wall clock"),
             "stage 24: control 'wall clock' has no name in all four languages"),
            ("a name missing a language", lambda n: n.__setitem__("capsule", ["Capsule", "カプセル", "캡슐"]),
             "stage 17: control 'capsule' has no name in all four languages"),
        ]
        for why, change, needle in cases:
            with self.subTest(why):
                self.check(lambda r: None, needle, change_names=change)


class HintNames(unittest.TestCase):
    def test_korean_particles_follow_the_names_last_sound(self):
        cases = [
            ("책상", "를", "을", "a final consonant takes 을"),
            ("라디오", "을", "를", "a vowel takes 를, whichever form was written"),
            ("옷장", "가", "이", "subject after a consonant"),
            ("윈치", "이", "가", "subject after a vowel"),
            ("통", "로", "으로", "a final consonant takes 으로"),
            ("패널", "으로", "로", "a final ㄹ takes 로 as a vowel does"),
            ("라이트 박스", "이다", "다", "the copula after a vowel"),
            ("OK", "를", "를", "no Hangul at the end: the vowel form"),
        ]
        for name, written, expected, why in cases:
            with self.subTest(why):
                self.assertEqual(hint_names.korean_particle(name, written), expected)

    def test_windows_texts_use_no_name_the_screen_never_gives(self):
        things = json.load(open(THINGS))
        room = json.load(open(DESCRIPTION))
        part = {"name": "Story", "text": {"text": "A wardrobe stands by the door."},
                "components": [{"class": "TextLocalizer", "fields": {
                    "JapaneseText": "衣装だんすがある。", "koreanText": "옷장이 있다.", "ChineseText": "有一個衣櫃。"}}]}
        faults = hint_names.check_all(things, room, {"steps": []}, [("story", part)])
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("story /Story (ja): calls the wardrobe '衣装だんす'", faults[0])
        # The windows' own texts pass as they stand.
        self.assertEqual(hint_names.check_all(things, room, json.load(open(HINTS)),
                                              [("windows", json.load(open(WINDOWS)))]), [])


if __name__ == "__main__":
    unittest.main()
