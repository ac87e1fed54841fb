"""The costly moments of play, measured as a player meets them: on a private X server, CPU per
second of the game process (every thread) plus the X server's, beside a bare program in the same
state, and the frames presented per second (the game says at exit, --frame-stats). Called by
bench_report.py."""

import json
import re
import shutil
import statistics
import subprocess
import tempfile
from pathlib import Path

from bench_report import (XServer, cpu_percent, renderer_envs, scene_pictures, median_interleaved,
                          ratio, ms)

STATS = re.compile(rb"presented (\d+) frames in ([\d.]+) s; at most (\d+) in one second; display period ([\d.e-]+) s")


def run_state(cmd, env, server, settle, measure):
    """Starts `cmd`, lets it settle, then measures CPU of it and of the X server over `measure`
    seconds; stops it (SIGTERM, which SDL turns into a quit) and returns (percent of a core,
    the frame statistics it printed, or None)."""
    with tempfile.TemporaryFile() as out:
        cpu = cpu_percent(cmd, env, settle, measure, server.proc.pid, out)
        out.seek(0)
        m = STATS.search(out.read())
    stats = None
    if m:
        stats = dict(presents=int(m.group(1)), seconds=float(m.group(2)), most=int(m.group(3)),
                     period=float(m.group(4)))
    return cpu, stats


def story_label(content):
    """The opening story's label: its text, size, colour, box on the canvas, seconds per letter."""
    part = json.loads((content / "scenes" / "parts" / "room_windows.json").read_text())

    def walk(node, trail):
        if isinstance(node, dict):
            here = trail + [node] if "name" in node else trail
            if any(isinstance(c, dict) and c.get("class") == "TextFader" for c in node.get("components", [])):
                return here
            for key in ("objects", "children"):
                for child in node.get(key, []) if isinstance(node.get(key), list) else []:
                    found = walk(child, here)
                    if found:
                        return found
        elif isinstance(node, list):
            for child in node:
                found = walk(child, trail)
                if found:
                    return found
        return None

    trail = walk(part, [])
    if not trail:
        return None
    # Shown, the window sits at the canvas's centre (the file keeps it out of sight).
    x = 540 + sum(n.get("pos", [0, 0])[0] for n in trail[1:])
    y = 960 + sum(n.get("pos", [0, 0])[1] for n in trail[1:])
    label = trail[-1]
    w, h = label["size"]
    fader = next(c for c in label["components"] if c.get("class") == "TextFader")
    return dict(text=label["text"]["text"], size=label["text"].get("size", 48),
                colour=label["text"].get("color", "#000000").lstrip("#")[:6],
                box=(x - w / 2, y - h / 2, w, h), per_letter=fader.get("fields", {}).get("CharFadeDuration", 0.1))


def font_file(family="DejaVu Sans"):
    return subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True, text=True).stdout.strip()


def rate_row(report, verdict, label, stats):
    """Frames presented per second against the display's rate."""
    figure = f"frames presented in any one second, {label}"
    if not stats:
        report.fail(figure, "the game did not say how many frames it presented")
        return
    rate = 1 / stats["period"]
    report.add(figure=figure, game=f"{stats['most']} (of {stats['presents']} in {stats['seconds']:.1f} s)",
               baseline=f"the display: {rate:.0f} Hz", ratio=f"{ratio(stats['most'], rate):.2f}",
               goal="<= the display's rate", verdict=verdict(stats["most"] <= rate + 1))


# A video ad over the room, served at once by the game's own house ad back end (no fetch delay);
# the script hands the window to its own clock (`play`) while the ad counts down.
AD_SCRIPT = """network on
ads delay 0
ads length {length}
start
wait until scene room1 within 10s
wait 2 s
call AdVideo:AdVideo.MoviePlay
wait 1 frame
expect active HouseAdCard true
play {length} s
"""


def ad_rows(report, verdict, binary, store, tmp, renderer, renv, x, idle, blinker):
    """CPU while a video ad counts down: a long countdown, whose label changes once a second
    and whose bar gains a pixel less often, which should cost about what the room's blinker
    (`blinker`, % of a core, the same room and its music) costs; and a short one, whose bar grows
    as a video plays, held to a video's frame rate."""
    settle, measure = 4, 6
    cases = [("video ad, a 10-minute countdown (its label once a second)", 600, True),
             ("video ad, a 12 s countdown (its bar growing every frame it may)", settle + measure + 2, False)]
    for name, length, like_blinker in cases:
        script = Path(tmp) / f"video-ad-{length}.play"
        script.write_text(AD_SCRIPT.format(length=length))
        # A stage start: the opening windows put away, as a player who asks for a hint has them.
        cpu, stats = run_state([binary, "--store", store, "--frame-stats", "--stage", "1", "--script", script],
                               renv, x, settle, measure)
        row = dict(figure=f"{name}, {renderer}, game + X server ({measure} s after {settle} s)",
                   game=f"{cpu:.2f} % of a core",
                   baseline=f"bare SDL waiting in SDL_WaitEvent, + X server: {idle:.2f} %",
                   ratio=f"{ratio(cpu, idle):.1f}" if idle >= 0.05 else "-")
        if like_blinker:
            if blinker is None:
                report.fail(row["figure"], "the room's blinker was not measured")
                continue
            row.update(baseline=f"the offline blinker in the room, + X server: {blinker:.2f} %",
                       ratio=f"{ratio(cpu, blinker):.2f}", goal="ratio <= 1.5", verdict=verdict(cpu <= 1.5 * blinker))
        report.add(**row)
        figure = f"frames presented in any one second, {renderer}, {name}"
        if not stats:
            report.fail(figure, "the game did not say how many frames it presented")
            continue
        # A video's 30 frames a second, and the label's change.
        most = 3 if like_blinker else 31
        report.add(figure=figure, game=f"{stats['most']} (of {stats['presents']} in {stats['seconds']:.1f} s)",
                   baseline=f"the display: {1 / stats['period']:.0f} Hz", ratio=f"{ratio(stats['most'], 1 / stats['period']):.2f}",
                   goal=f"<= {most}", verdict=verdict(stats["most"] <= most))


def state_figures(report, verdict, build, env, quick):
    binary, bare, typing = build / "roomescape", build / "bench" / "bare_sdl", build / "bench" / "bare_typing"
    content = build / "content"
    if not shutil.which("Xvfb"):
        report.fail("costly moments on X", "Xvfb is not installed (Debian package xvfb)")
        return
    measure = 4 if quick else 8
    rest = 4 if quick else 10
    splash = [str(content / p) for p in dict.fromkeys(scene_pictures(content, "splash"))]
    story = story_label(content)
    with XServer() as x, tempfile.TemporaryDirectory() as tmp:
        if not x.display:
            report.fail("costly moments on X", "Xvfb did not start")
            return
        store = str(Path(tmp) / "states.db")
        text_file = Path(tmp) / "story.txt"
        for renderer, renv in renderer_envs(env, x.display).items():
            game = [binary, "--store", store, "--frame-stats"]
            try:
                # The story typing in, a new game's first seconds in the room.
                cpu, stats = run_state([*game, "--scene", "room1"], renv, x, 1.5, measure)
                rate_row(report, verdict, f"{renderer}, --scene room1 (the story typing in)", stats)
                if story:
                    text_file.write_text(story["text"])
                    bx, by, bw, bh = story["box"]
                    base, _ = run_state([typing, content, font_file(), story["size"], bx, by, bw, bh, story["colour"],
                                         story["per_letter"], text_file], renv, x, 1.5, measure)
                    r = ratio(cpu, base)
                    row = dict(figure=f"story typing in, {renderer}, game + X server ({measure} s after 1.5 s)",
                               game=f"{cpu:.1f} % of a core",
                               baseline=f"bare program typing the same text over the room's view, + X server: {base:.1f} %",
                               ratio=f"{r:.2f}")
                    if renderer == "default renderer":
                        row.update(goal="ratio <= 1.5 and <= 25 % of a core", verdict=verdict(r <= 1.5 and cpu <= 25))
                    report.add(**row)
                else:
                    report.fail(f"story typing in, {renderer}", "no story label (TextFader) in the room's windows")
                # At rest: what the bare program costs waiting, then the game's still moments.
                idle, _ = run_state([bare, "--idle", *splash], renv, x, 2, rest)
                cases = [("offline blinker, title", ["--scene", "title", "--offline"], 0.5),
                         ("offline blinker, room at stage 1 (windows put away)", ["--stage", "1", "--offline"], 0.5),
                         ("ending screen", ["--scene", "ending1"], 2.0)]
                blinker = None
                for name, args, goal in cases:
                    cpu, stats = run_state([*game, *args], renv, x, 3, rest)
                    if args[:2] == ["--stage", "1"]:
                        blinker = cpu
                    report.add(figure=f"{name}, {renderer}, game + X server ({rest} s after 3 s)",
                               game=f"{cpu:.2f} % of a core",
                               baseline=f"bare SDL waiting in SDL_WaitEvent, + X server: {idle:.2f} %",
                               ratio=f"{ratio(cpu, idle):.1f}" if idle >= 0.05 else "-",
                               goal=f"<= {goal} % of a core", verdict=verdict(cpu <= goal))
                    rate_row(report, verdict, f"{renderer}, {' '.join(args)}", stats)
                ad_rows(report, verdict, binary, store, tmp, renderer, renv, x, idle, blinker)
                _, stats = run_state([*game, "--stage", "84"], renv, x, 2, 2)
                rate_row(report, verdict, f"{renderer}, --stage 84", stats)
                _, stats = run_state([*game], renv, x, 6, 2)
                rate_row(report, verdict, f"{renderer}, from the splash", stats)
            except RuntimeError as e:
                report.fail(f"costly moments, {renderer}", str(e))
        # A start in the room against a start at the splash, to the first frame, on X.
        renv = renderer_envs(env, x.display)["default renderer"]
        runs = 5 if quick else 11
        try:
            t = median_interleaved([binary, "--scene", "room1", "--frames", "1", "--store", store],
                                   [binary, "--frames", "1", "--store", store], renv, runs)
            game_ff, splash_ff, r = t["first_frame"]
            report.add(figure="first frame, started in the room (--scene room1), default renderer on X",
                       game=ms(game_ff), baseline=f"the game started at the splash: {ms(splash_ff)}", ratio=f"{r:.2f}",
                       goal="ratio <= 2", verdict=verdict(r <= 2))
            t = median_interleaved([binary, "--frames", "1", "--store", store], [bare, *splash], renv, runs)
            game_ff, bare_ff, r = t["first_frame"]
            report.add(figure="window mapped and first frame shown, default renderer on X", game=ms(game_ff),
                       baseline=f"bare SDL, the splash's pictures: {ms(bare_ff)}", ratio=f"{r:.2f}")
        except RuntimeError as e:
            report.fail("first frame started in the room", str(e))
