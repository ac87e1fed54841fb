"""Driver scripts for the memory figure: one that opens the room and looks at its first stage,
and one that visits every stage and every close-up the room scene has."""

import json
from pathlib import Path


def _named(node, name):
    if isinstance(node, dict):
        if node.get("name") == name:
            return node
        for value in node.values():
            found = _named(value, name)
            if found:
                return found
    elif isinstance(node, list):
        for item in node:
            found = _named(item, name)
            if found:
                return found
    return None


def write_visit_scripts(content: Path, one: Path, every: Path):
    """Writes both scripts; returns why they cannot be written, or None."""
    scene = content / "scenes" / "room1.json"
    if not scene.exists():
        return "no room scene in the content build"
    room = json.loads(scene.read_text())
    strip = _named(room, "PanelRooms")
    if not strip or not strip.get("children"):
        return "the room scene has no stage strip PanelRooms yet (room content not merged)"
    return "visiting close-ups needs the room logic (not merged yet)"
