#!/usr/bin/env python3
"""On a real X server, a frame that changed in part is shown by copying its changed rectangles
to the window: from the back buffer under the OpenGL renderer, from the window's surface under
SDL's software renderer. The window must end up with the very pixels a game that swaps the whole
window every frame shows: the story typed in letter by letter, each letter a small copy, then
still. All four games (each renderer, both ways) run at once, each on an Xvfb of its own; their
windows are read from the X server (ffmpeg's x11grab) and compared pixel for pixel.

usage: window_present_test.py ROOMESCAPE"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# (software renderer, every present whole), in the order the windows are compared.
RUNS = [(False, False), (False, True), (True, False), (True, True)]
SETTLE = 14  # seconds: the opening story has typed in whole and nothing moves


def start_xvfb():
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x1000x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        sys.exit("Xvfb did not start")
    return proc, ":" + number


def grab(display):
    out = subprocess.run(["ffmpeg", "-v", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size", "800x1000", "-i", display,
                          "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True)
    if out.returncode != 0 or not out.stdout:
        sys.exit(f"could not read the window from {display}: {out.stderr.decode(errors='replace')}")
    return out.stdout


def main():
    game = sys.argv[1]
    for tool in ("Xvfb", "ffmpeg"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (see scripts/lib/packages.txt)")
    servers, games = [], []
    with tempfile.TemporaryDirectory() as tmp:
        try:
            for software, whole in RUNS:
                server, display = start_xvfb()
                servers.append((server, display))
                env = {k: v for k, v in os.environ.items() if k not in ("SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION")}
                env.update(DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
                if software:
                    env.update(SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
                if whole:
                    env["ROOMESCAPE_WHOLE_PRESENTS"] = "1"
                store = os.path.join(tmp, f"save-{int(software)}-{int(whole)}.db")
                games.append(subprocess.Popen([game, "--store", store, "--scene", "room1"], env=env,
                                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE))
            time.sleep(SETTLE)
            for g in games:
                if g.poll() is not None:
                    sys.exit(f"the game exited early: {g.stderr.read().decode(errors='replace')}")
            shots = [grab(display) for _, display in servers]
        finally:
            for g in games:
                g.terminate()
                try:
                    g.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    g.kill()
            for server, _ in servers:
                server.terminate()
                server.wait()
    for renderer, (parts, whole) in (("OpenGL", shots[0:2]), ("software", shots[2:4])):
        background = whole[:3]
        if whole.count(background) * 3 > len(whole) * 0.9:
            sys.exit(f"{renderer}: the whole-swap game shows nothing: no picture to compare with")
        differing = sum(1 for i in range(0, len(whole), 3) if parts[i:i + 3] != whole[i:i + 3])
        if differing:
            sys.exit(f"{renderer}: {differing} pixels of the window differ from the game that swaps whole frames")
    print("the window shows the same pixels both ways, under either renderer")


if __name__ == "__main__":
    main()
