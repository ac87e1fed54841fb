#!/usr/bin/env python3
"""Screenshots of the room along the ending-2 walkthrough, for looking at the pictures.

Usage: shots.py OUTPUT_DIR [GAME]   (GAME default: build/default/roomescape)

Replays tests/play/walkthrough-ending2.play on the desktop back end and saves the screen before
every numbered step as OUTPUT_DIR/NNN-SXXX.png (NNN the step, SXXX the stage it starts on), the
title as title.png, and a few views that the route passes by (probes below) as extra-NAME.png.
Sound checks are left out: a probe may play sounds that the walkthrough does not expect.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WALK = os.path.join(ROOT, "tests", "play", "walkthrough-ending2.play")

# Before step N: commands that leave the game as they found it, with screenshots between them.
PROBES = {
    11: [("press Moves.Idou03zorl", "glass-unlit"), ("press Moves.Idou04zorl", None)],
    12: [("press Moves.STAGE024", "wall-b-switch-on"), ("press Moves.STAGE007", None)],
    136: [("press Moves.LRbox3brin", "tin-box-before"), ("press Moves.STAGE144", None)],
    139: [("press Moves.STAGE144", "sensor-door-open"), ("press Moves.STAGE026", "wall-d-sensor-door-open"),
          ("press Moves.STAGE144", None), ("press Moves.Idou33zorl", None)],
    142: [("press Moves.STAGE026", "wall-d-canister-taken"), ("press Moves.STAGE144", None)],
    214: [("press Moves.STAGE131", None), ("press Moves.STAGE132", "plate-before-choice"),
          ("press Moves.STAGE131", None), ("press Moves.STAGE001", None)],
    229: [("press Moves.STAGE025", "wall-c-tape-played"), ("press Moves.STAGE089", None)],
    241: [("press Moves.Idou11zorl", "safe-locked-handle")],
}


def shot_script(out):
    lines = []
    step = re.compile(r"^# (\d+)\. (S\d{3}):")
    with open(WALK, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("expect sounds"):
                continue
            m = step.match(line)
            if m:
                n = int(m.group(1))
                for command, name in PROBES.get(n, []):
                    lines.append(command)
                    lines.append("wait 0.2s")
                    if name:
                        lines.append(f"screenshot {os.path.join(out, 'extra-' + name + '.png')}")
                lines.append(f"screenshot {os.path.join(out, f'{n:03d}-{m.group(2)}.png')}")
            lines.append(line)
            if line.startswith("wait until scene title"):
                lines.append("wait 3.5s")
                lines.append(f"screenshot {os.path.join(out, 'title.png')}")
    lines.append(f"screenshot {os.path.join(out, 'ending.png')}")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = os.path.abspath(sys.argv[1])
    game = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "default", "roomescape")
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "shots.play")
        with open(script, "w", encoding="utf-8") as f:
            f.write(shot_script(out))
        return subprocess.call([game, "--script", script, "--store", os.path.join(tmp, "save.db")], env=env)


if __name__ == "__main__":
    sys.exit(main())
