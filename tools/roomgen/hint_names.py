#!/usr/bin/env python3
"""Hints call the room's things by the names the screen gives them.

Usage: hint_names.py THINGS ROOM HINTS [WINDOWS...]

THINGS (content/room/things.json) names every thing a hint speaks of, once per language. A hint
writes {door wall} where the name goes ({Door wall} starts a sentence; in Korean {radio|를} picks
the particle that fits the name), and the room generator expands it. A thing whose name the
screen also prints says where: "sign" (a sign's text is part of the name) or "caption" (a
close-up's caption holds the name's words in order). "other" lists what players or writers might
call the thing but the screen never does (a compass wall, a second word for the wardrobe).

The check refuses, with one line each: a reference to no thing; a thing's name written out
instead of referred to; an "other" name in a hint or in a window's text; a name that its sign or
caption does not bear out; a thing without all four languages.
"""
import json
import re
import sys

LANGUAGES = ("en", "ja", "ko", "zh")
REFERENCE = re.compile(r"\{([^{}|]+)(?:\|([^{}]+))?\}")
# Korean particles by whether the name ends in a final consonant: (after a consonant, after a vowel).
PARTICLES = (("을", "를"), ("이", "가"), ("은", "는"), ("과", "와"), ("으로", "로"), ("이다", "다"))
ARTICLES = {"a", "an", "the"}


def _ends_in_consonant(word):
    last = word.rstrip()[-1:]
    if "가" <= last <= "힣":
        return (ord(last) - ord("가")) % 28 != 0
    return False


def _final_rieul(word):
    last = word.rstrip()[-1:]
    return "가" <= last <= "힣" and (ord(last) - ord("가")) % 28 == 8


def korean_particle(name, particle):
    for consonant, vowel in PARTICLES:
        if particle in (consonant, vowel):
            if consonant == "으로" and _final_rieul(name):
                return vowel      # "로" after ㄹ, as after a vowel
            return consonant if _ends_in_consonant(name) else vowel
    return None


class Things:
    def __init__(self, table):
        self.things = {key: value for key, value in table.get("things", {}).items()}

    def name(self, key, lang):
        entry = self.things.get(key[:1].lower() + key[1:])
        if entry is None:
            return None
        return entry["name"][LANGUAGES.index(lang)]

    def expand(self, text, lang, where, faults):
        """The text with every {reference} replaced by the thing's name in lang."""
        def one(m):
            key, particle = m.group(1), m.group(2)
            name = self.name(key, lang)
            if name is None:
                faults.append(f"{where}: {{{key}}} names no thing of the room")
                return m.group(0)
            if key[:1].isupper():
                name = name[:1].upper() + name[1:]
            if particle is None:
                return name
            if lang != "ko":
                faults.append(f"{where}: {{{key}|{particle}}}: particles are for Korean")
                return name
            chosen = korean_particle(name, particle)
            if chosen is None:
                faults.append(f"{where}: {{{key}|{particle}}}: '{particle}' is no particle the names choose")
                return name
            return name + chosen
        return REFERENCE.sub(one, text)


def _find(name, text, lang):
    """The name as the text writes it, if it is there as a word of its own (Korean: at a word's
    start, since particles follow it; Japanese and Chinese have no spaces, so anywhere)."""
    if lang == "en":
        m = re.search(r"(?<![\w-])" + re.escape(name) + r"(?![\w-])", text, re.IGNORECASE)
    elif lang == "ko":
        m = re.search(r"(?:^|(?<=[\s(«\"'“‘]))" + re.escape(name), text)
    else:
        # A single character is too common a part of other words to be told apart from them.
        m = re.search(re.escape(name), text) if len(name) > 1 else None
    return m.group(0) if m else None


def _words(text, lang):
    if lang == "en":
        return [w for w in re.findall(r"[\w-]+", text.lower()) if w not in ARTICLES]
    return [c for c in text if not c.isspace()]


def _in_order(part, whole):
    it = iter(whole)
    return all(any(w == x for x in it) for w in part)


def _signs(room):
    signs = {}
    for key, entries in room.get("signs", {}).items():
        if key == "about":
            continue
        for entry in entries:
            signs.setdefault(entry[0], entry[2])
    return signs


def _four_names(names):
    return isinstance(names, list) and len(names) == len(LANGUAGES) and all(isinstance(n, str) and n.strip() for n in names)


def check_things(things, room):
    faults = []
    signs = _signs(room)
    captions = {k: v[1] for k, v in room.get("closeups", {}).get("items", {}).items()}
    for key, entry in things.things.items():
        where = f"thing '{key}'"
        names = entry.get("name")
        if not _four_names(names):
            faults.append(f"{where}: needs its name in {', '.join(LANGUAGES)}")
            continue
        if key != key[:1].lower() + key[1:]:
            faults.append(f"{where}: a key starts in lower case (a capital starts a sentence)")
        if "sign" in entry:
            texts = signs.get(entry["sign"])
            if texts is None:
                faults.append(f"{where}: no stage prints a sign '{entry['sign']}'")
            else:
                for lang, name in zip(LANGUAGES, names):
                    printed = texts.get(lang, "")
                    if printed.lower() not in name.lower():
                        faults.append(f"{where}: the screen prints '{printed}' on it, its {lang} name '{name}' does not say so")
        if "caption" in entry:
            shown = [captions.get(c) for c in entry["caption"]]
            if None in shown:
                faults.append(f"{where}: no close-up {entry['caption']} has a caption")
            else:
                for lang, name in zip(LANGUAGES, names):
                    said = [c.get(lang, "") if isinstance(c, dict) else "" for c in shown]
                    if not any(_in_order(_words(name, lang), _words(c, lang)) for c in said):
                        faults.append(f"{where}: its {lang} name '{name}' is not what its caption calls it ("
                                      + " / ".join(said) + ")")
        for lang, others in entry.get("other", {}).items():
            if lang not in LANGUAGES:
                faults.append(f"{where}: 'other' in no language '{lang}'")
    return faults


def check_text(things, text, lang, where, literal=True):
    """Faults of one text as written: names written out (when literal), and other names."""
    faults = []
    bare = REFERENCE.sub(" ", text)
    i = LANGUAGES.index(lang)
    for key, entry in things.things.items():
        name = entry["name"][i]
        written = _find(name, bare, lang) if literal else None
        if written:
            faults.append(f"{where}: writes '{written}' out; refer to it as {{{key}}}")
        found = []
        for other in sorted(entry.get("other", {}).get(lang, []), key=len, reverse=True):
            written = _find(other, bare, lang)
            # "north" inside "north wall" is the same fault, told once.
            if written and not any(written.lower() in f.lower() for f in found):
                found.append(written)
                faults.append(f"{where}: calls the {entry['name'][0]} '{written}', a name that no label, caption "
                              f"or text of the game gives it (it is '{name}')")
    return faults


def check_hints(things, hints):
    faults = []
    for step in hints.get("steps", []):
        for tier in ("nudge", "answer"):
            for lang in LANGUAGES:
                text = step.get(tier, {}).get(lang)
                if not isinstance(text, str):
                    continue
                where = f"hint step {step.get('id')} {tier} ({lang})"
                faults += check_text(things, text, lang, where)
                things.expand(text, lang, where, faults)
    return faults


def window_texts(node, where="", out=None):
    """Every text of a scene part with its language: the authored English and its localizer's."""
    out = [] if out is None else out
    fields = {"JapaneseText": "ja", "koreanText": "ko", "ChineseText": "zh"}
    if isinstance(node, dict):
        here = f"{where}/{node['name']}" if isinstance(node.get("name"), str) else where
        text = node.get("text")
        if isinstance(text, dict) and isinstance(text.get("text"), str):
            out.append((here, "en", text["text"]))
        for c in node.get("components", []) if isinstance(node.get("components"), list) else []:
            if isinstance(c, dict) and c.get("class") == "TextLocalizer":
                for field, lang in fields.items():
                    if isinstance(c.get("fields", {}).get(field), str):
                        out.append((here, lang, c["fields"][field]))
        for value in node.values():
            if isinstance(value, (dict, list)):
                window_texts(value, here, out)
    elif isinstance(node, list):
        for value in node:
            window_texts(value, where, out)
    return out


def check_windows(things, part, name):
    faults = []
    for where, lang, text in window_texts(part):
        faults += check_text(things, text, lang, f"{name} {where} ({lang})", literal=False)
    return faults


def check_all(things_table, room, hints, windows=()):
    things = Things(things_table)
    faults = check_things(things, room)
    if faults:
        return faults
    faults += check_hints(things, hints)
    for name, part in windows:
        faults += check_windows(things, part, name)
    return faults


def spoken_names(things_table, controls):
    """What a screen reader calls each control, four languages each: an entry "{Thing}" takes the
    thing's names (a capital starts them with one), any other entry is the control's own four
    names. Returns (names by control, faults); a faulty entry has no names."""
    things = Things(things_table or {})
    names, faults = {}, []
    for key, entry in controls.items():
        where = f"control '{key}'"
        if isinstance(entry, str):
            m = REFERENCE.fullmatch(entry.strip())
            if not m or m.group(2) is not None:
                faults.append(f"{where}: '{entry}' is neither four names nor one {{thing}}")
                continue
            thing = things.things.get(m.group(1)[:1].lower() + m.group(1)[1:])
            if thing is not None and not _four_names(thing.get("name")):
                faults.append(f"{where}: {entry} has not its name in {', '.join(LANGUAGES)}")
                continue
            found = [things.expand(entry.strip(), lang, where, faults) for lang in LANGUAGES]
            if thing is not None:
                names[key] = found
            continue
        if not _four_names(entry):
            continue      # the generator says which control lacks a name
        for thing, value in things.things.items():
            if not _four_names(value.get("name")):
                continue
            same = [lang for lang, text, name in zip(LANGUAGES, entry, value["name"]) if text.lower() == name.lower()]
            if same:
                faults.append(f"{where}: writes the {value['name'][0]}'s {same[0]} name '{entry[LANGUAGES.index(same[0])]}' "
                              f"out; refer to it as {{{thing[:1].upper() + thing[1:]}}}")
                break
        else:
            names[key] = entry
    return names, faults


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        loaded = []
        for path in argv[1:]:
            with open(path, encoding="utf-8") as f:
                loaded.append(json.load(f))
    except (OSError, ValueError) as e:
        print(f"hint_names: {e}", file=sys.stderr)
        return 1
    things, room, hints = loaded[:3]
    faults = check_all(things, room, hints, list(zip(argv[4:], loaded[3:])))
    for line in faults:
        print(line, file=sys.stderr)
    if faults:
        print(f"hint_names: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
