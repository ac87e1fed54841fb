"""The web rows of ./scripts/bench: runs bench/web/web_bench.js (headless Chromium as a phone)
on the site the web preset built, and turns its figures into table rows."""
import json
import os
import re
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MB = 1024 * 1024


def site_bytes(site, skip=".m4a"):
    """What the whole game costs one browser over the wire: each file's brotli copy where there
    is one. Sounds come in one codec: a browser that plays Opus never asks for the AAC copies
    (skip=".opus" counts a browser without Opus)."""
    total = 0
    for folder, _, names in os.walk(site):
        for name in names:
            if name.endswith(".br") or name.endswith(skip):
                continue
            path = os.path.join(folder, name)
            total += os.path.getsize(path + ".br") if os.path.exists(path + ".br") else os.path.getsize(path)
    return total


def splash_waits():
    """The splash's designed waits, in seconds, as the game's code sets them: how long it holds,
    and the interval of its scene change's fade (which darkens, then brightens, over it)."""
    text = (ROOT / "src" / "game" / "presentation" / "splash_move.h").read_text(encoding="utf-8")
    waits = {}
    for name in ("kHoldSeconds", "kFadeSeconds"):
        m = re.search(r"\b" + name + r"\s*=\s*([0-9.]+)f?\s*;", text)
        if not m:
            raise RuntimeError(f"splash_move.h sets no {name}: the playable title's baseline cannot be told")
        waits[name] = float(m.group(1))
    return waits["kHoldSeconds"], waits["kFadeSeconds"]


def web_figures(report, verdict, quick):
    web = ROOT / "build" / "web"
    site, bare = web / "site", web / "bare-site"
    node_modules = web / "node" / "node_modules"
    if not (site / "index.html").exists() or not (bare / "index.html").exists() or not node_modules.exists():
        report.skip("web build", "no site (./scripts/web build)")
        return
    cmd = ["node", str(ROOT / "bench" / "web" / "web_bench.js"), str(site), str(bare)] + (["--quick"] if quick else [])
    run = subprocess.run(cmd, capture_output=True, text=True, env={**os.environ, "NODE_PATH": str(node_modules)}, timeout=600)
    if run.returncode != 0:
        report.fail("web build in Chromium", (run.stderr or run.stdout).strip().splitlines()[-1:] or "no output")
        return
    f = json.loads(run.stdout.strip().splitlines()[-1])

    kb = f["gameBytesToTitle"] / 1024
    report.add(figure="web: bytes over the wire until the title is playable (brotli, no cache)",
               game=f"{kb:.0f} KB", baseline=f"bare page, one picture: {f['bareBytes'] / 1024:.0f} KB",
               ratio=f"{f['gameBytesToTitle'] / f['bareBytes']:.1f}", goal="<= 300 KB", verdict=verdict(kb <= 300))
    whole = site_bytes(site) / MB
    aac = site_bytes(site, skip=".opus") / MB
    report.add(figure="web: the whole game over the wire (brotli where it helps, Opus sounds)", game=f"{whole:.2f} MB",
               baseline=f"with the AAC sounds instead: {aac:.2f} MB", goal="<= 4 MB", verdict=verdict(max(whole, aac) <= 4))
    visit, game = f["firstVisitBytes"], f["gameBytes"]
    report.add(figure="web: a first visit, every byte the server sent until the service worker holds the game",
               game=f"{visit / MB:.2f} MB", baseline=f"the game's bytes: {game / MB:.2f} MB",
               ratio=f"{visit / game:.3f}", goal="ratio <= 1.05", verdict=verdict(visit <= 1.05 * game))
    extra = f["updateUnchanged"]
    report.add(figure=f"web: an update in which one picture changed, every byte the server sent until it installed"
                      + (f" (unchanged files fetched: {', '.join(extra)})" if extra else ""),
               game=f"{f['updateBytes'] / 1024:.1f} KB",
               baseline=f"its {f['updateChangedFiles']} changed files (the worker script, the picture): {f['updateChangedBytes'] / 1024:.1f} KB",
               ratio=f"{f['updateBytes'] / max(1, f['updateChangedBytes']):.2f}", goal="only the changed files",
               verdict=verdict(not extra))
    slow = "4x CPU slowdown, 150 ms / 1.6 Mbit/s"
    first, playable, base = f["gameFirstFrameMs"], f["gamePlayableMs"], f["bareFirstFrameMs"]
    report.add(figure=f"web: time to the first picture on the screen ({slow})", game=f"{first:.0f} ms",
               baseline=f"bare page draws one picture: {base:.0f} ms", ratio=f"{first / base:.2f}",
               goal="ratio <= 1.5", verdict=verdict(first / base <= 1.5))
    # The splash holds and fades by design: a playable title is set against the bare page with
    # those waits added, not against the bare page alone (which no splash could ever meet).
    try:
        hold, fade = splash_waits()
    except RuntimeError as e:
        report.fail(f"web: time to a playable title ({slow})", str(e))
    else:
        designed = base + 1000 * (hold + 2 * fade)
        report.add(figure=f"web: time to a playable title ({slow})", game=f"{playable:.0f} ms",
                   baseline=f"bare page with the splash's designed waits (hold {hold:g} s, fades 2 x {fade:g} s): {designed:.0f} ms",
                   ratio=f"{playable / designed:.2f}", goal="ratio <= 1.5", verdict=verdict(playable / designed <= 1.5))
    part, whole_ = f["storyPartial"], f["storyWhole"]
    report.add(figure=f"web: story typing in, JS + wasm per presented frame ({part['frames']} frames), median; "
                      f"redrawn: {part['pixelShare'] * 100:.2f} % of the canvas a frame",
               game=f"{part['medianMs']:.2f} ms (95th percentile {part['p95Ms']:.2f})",
               baseline=f"every frame drawn whole: {whole_['medianMs']:.2f} ms (95th {whole_['p95Ms']:.2f}, {whole_['frames']} frames)",
               ratio=f"{part['medianMs'] / whole_['medianMs']:.2f}")
    for key, what, steps in (("wakesTitle", "the title at rest", "nothing moves"),
                             ("wakesBlinker", "the title with the offline notice blinking", "its flips")):
        w = f[key]
        s = w["seconds"]
        woken = w["frames"] + w["timers"]
        # A visible step costs a timer to its time and the animation frame that draws it; one
        # more may straddle the window's start.
        report.add(figure=f"web: the loop's wake-ups, {what} ({s:.0f} s after 4 s), a second",
                   game=f"{woken / s:.1f} ({w['frames'] / s:.1f} animation frames, {w['timers'] / s:.1f} timers)",
                   baseline=f"frames presented ({steps}): {w['presents'] / s:.1f}",
                   ratio=f"{woken / w['presents']:.2f}" if w["presents"] else "-",
                   goal="<= 2 a presented frame", verdict=verdict(woken <= 2 * w["presents"] + 1))
    report.add(figure=f"web: room frame cost, JS + wasm per presented frame ({f['roomFrames']} frames), median",
               game=f"{f['roomFrameMedianMs']:.2f} ms")
    report.add(figure="web: room frame cost, 95th percentile", game=f"{f['roomFrameP95Ms']:.2f} ms")
    one, all_ = f["memoryOneView"], f["memoryAllViews"]
    def parts(m):
        return (f"{m['total'] / MB:.1f} MB (JS {m['js'] / MB:.1f}, wasm {m['wasm'] / MB:.1f}, "
                f"textures {m['textures'] / MB:.1f}, decoded sound {m.get('sound', 0) / MB:.1f})")
    ok = all_["total"] <= 60 * MB and all_["total"] <= 1.15 * one["total"]
    report.add(figure=f"web: memory after visiting {f['viewsVisited']} views", game=parts(all_),
               baseline="one view: " + parts(one), ratio=f"{all_['total'] / one['total']:.2f}",
               goal="ratio <= 1.15 and <= 60 MB", verdict=verdict(ok))
