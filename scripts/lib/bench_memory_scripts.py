"""Driver scripts for the memory figure: one that opens the room and looks at its first stage,
one that visits every stage and every close-up of the room, each held long enough to be drawn
whole, and a session that plays the walkthrough ten times in one process."""

import json
import os
import re
import subprocess
import tempfile
from pathlib import Path

ROOM = "room1"


def _controller_path(node, trail=()):
    """Path from the roots to the object carrying the room controller Moves."""
    if isinstance(node, dict):
        here = trail + ((node["name"],) if isinstance(node.get("name"), str) else ())
        if "name" in node and any(isinstance(c, dict) and c.get("class") == "Moves" for c in node.get("components", [])):
            return "/".join(here)
        for key in ("objects", "children"):
            for child in node.get(key, []):
                found = _controller_path(child, here)
                if found:
                    return found
    return None


def _handlers(binary, env, content):
    with tempfile.NamedTemporaryFile("w", suffix=".play", delete=False) as f:
        f.write("start\ndump handlers Moves\n")
        script = f.name
    try:
        proc = subprocess.run([str(binary), "--headless", "--content", str(content), "--scene", ROOM,
                               "--script", script], env=env, capture_output=True, text=True)
    finally:
        os.unlink(script)
    text = proc.stdout + proc.stderr
    stages = sorted(set(re.findall(r"\bSTAGE\d{3}\b", text)))
    closeups = sorted(set(re.findall(r"\bITEM\d+_\d+\b", text)), key=lambda n: [int(x) for x in re.findall(r"\d+", n)])
    return stages, closeups


def write_visit_scripts(binary, env, content: Path, one: Path, every: Path):
    """Writes both scripts; returns why they cannot be written, or None."""
    scene = content / "scenes" / f"{ROOM}.json"
    if not scene.exists():
        return "no room scene in the content build"
    path = _controller_path(json.loads(scene.read_text()))
    if not path:
        return "the room scene has no room controller Moves yet (room content or logic not merged)"
    stages, closeups = _handlers(binary, env, content)
    if not stages or not closeups:
        return "the room controller offers no stage or close-up handlers yet"
    head = f"# Made by scripts/bench: the room on the desktop back end, pictures drawn as shown.\nstart\nwait 3 frames\n"

    # Long enough for a view to be drawn with everything it loads (pictures come in as they
    # are first drawn; a slide takes a few frames).
    def visit(handler):
        return f"call {path}:Moves.{handler}\nwait 20 frames\n"

    one.parent.mkdir(parents=True, exist_ok=True)
    one.write_text(head + visit(stages[0]) + "print visited 1 stage\n")
    every.write_text(head + "".join(visit(s) for s in stages) + "".join(visit(c) for c in closeups)
                     + f"print visited {len(stages)} stages and {len(closeups)} close-ups\n")
    return None


def write_session_script(walkthrough: Path, out: Path, times=10):
    """One process that plays the walkthrough `times` times, as a player who plays again: the
    whole script first, then, after each restart, from the title's New game on (the consent
    is saved by then). The checks are left out of the replays: what they would see differs
    with what the save holds, the taps do not."""
    lines = walkthrough.read_text().splitlines()
    starts = [i for i, line in enumerate(lines) if line.strip().startswith("press MovesTitle.NewScene")]
    if not starts:
        return f"{walkthrough.name} has no New game tap on the title"
    replay = [line for line in lines[starts[0]:] if not line.strip().startswith(("expect", "#"))]
    text = ["# Made by scripts/bench: the walkthrough played " + str(times) + " times in one process."]
    text += lines
    for n in range(1, times):
        text += ["restart", "wait until scene title within 10s", "wait 3.5s", *replay, f"print played {n + 1} times"]
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text("\n".join(text) + "\n")
    return None
