#!/usr/bin/env python3
"""Runs every benchmark of the game and prints one table: each figure beside the baseline
measured in the same run, their ratio, and the goal. Called by scripts/bench after the build.

  bench_report.py BUILD_DIR [--check] [--update-doc FILE] [--quick]

--check exits 1 when a measured figure misses its goal (naming it); a figure whose piece is not
in the build yet is printed as "not measured: <why>" and is not a miss. A figure that should be
measured but could not be (a crash, a failed script) is a miss.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DOC_BEGIN = "<!-- bench table begin -->"
DOC_END = "<!-- bench table end -->"


@dataclass
class Row:
    figure: str
    game: str = ""
    baseline: str = ""
    ratio: str = ""
    goal: str = ""
    verdict: str = ""  # "met", "MISSED", "" (no goal), or "not measured: why"

    def missed(self):
        return self.verdict.startswith("MISSED")


@dataclass
class Report:
    rows: list = field(default_factory=list)

    def add(self, **kw):
        self.rows.append(Row(**kw))

    def skip(self, figure, why):
        self.rows.append(Row(figure=figure, verdict="not measured: " + why))

    def fail(self, figure, why):
        self.rows.append(Row(figure=figure, verdict="MISSED: could not measure: " + why))

    def table(self):
        head = ["figure", "game", "baseline", "ratio", "goal", "verdict"]
        lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
        for r in self.rows:
            cells = [r.figure, r.game, r.baseline, r.ratio, r.goal, r.verdict]
            lines.append("| " + " | ".join(c.replace("|", "/") for c in cells) + " |")
        return "\n".join(lines)


def verdict(ok):
    return "met" if ok else "MISSED"


# --- running programs -------------------------------------------------------------------------


def bench_env(build):
    env = dict(os.environ)
    env.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    # SDL's software renderer, for the game and the baselines alike: without these the offscreen
    # driver shows its frames through OpenGL (llvmpipe), whose start-up hides everything else.
    env.update(SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
    env["ROOMESCAPE_BENCH_DIR"] = str(build / "bench" / "tmp")
    env["XDG_DATA_HOME"] = str(build / "bench" / "tmp" / "xdg")  # never the player's own save
    return env


class XServer:
    """A private X server (Debian's Xvfb) for the figures taken on a real display, where SDL's
    default renderer is OpenGL (on Mesa, without a GPU); stopped on leaving. `display` is None
    when Xvfb is not installed.

    `-noreset`: by default an X server resets when its last client disconnects, and a client
    that connects during the reset is refused (SDL says "x11 not available"). A benchmark that
    opens and closes its window again and again, as Google Benchmark's repeated runs do, met
    that reset now and then."""

    def __enter__(self):
        self.proc, self.display = None, None
        if not shutil.which("Xvfb"):
            return self
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                      "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if number and self._accepts(number):
            self.display = ":" + number
        return self

    @staticmethod
    def _accepts(number):
        """Whether the server takes connections yet (it may name its display a little before)."""
        import socket
        for _ in range(100):
            with socket.socket(socket.AF_UNIX) as s:
                try:
                    s.connect(f"/tmp/.X11-unix/X{number}")
                    return True
                except OSError:
                    time.sleep(0.05)
        return False

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


def renderer_envs(env, display):
    """The game's two renderers on a real X display: SDL's software renderer, and the one SDL
    picks by itself (OpenGL)."""
    x = {k: v for k, v in env.items() if k not in ("SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION")}
    x.update(SDL_VIDEODRIVER="x11", DISPLAY=display)
    software = dict(x, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
    return {"software renderer": software, "default renderer": x}


@dataclass
class Timed:
    first_frame: float  # seconds from exec to the "ran N frames" line (None when never said)
    exit: float  # seconds from exec to exit
    peak_mb: float  # peak resident memory


def run_timed(cmd, env):
    """Runs a program to its end, timing when it says its frames are done and when it exits."""
    with tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        proc = subprocess.Popen([str(c) for c in cmd], env=env, stdout=subprocess.PIPE, stderr=errors)
        first = None
        out = []
        for line in proc.stdout:
            if first is None and line.startswith(b"ran "):
                first = time.perf_counter() - start
            out.append(line.decode(errors="replace"))
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.perf_counter() - start
        proc.stdout.close()
        proc.returncode = os.waitstatus_to_exitcode(status)
        errors.seek(0)
        err = errors.read().decode(errors="replace")
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, cmd))} exited {proc.returncode}: {(err or ''.join(out)).strip()[-400:]}")
    return Timed(first, seconds, usage.ru_maxrss / 1024.0)


def median_interleaved(game_cmd, base_cmd, env, runs, before_game=None, before_base=None):
    """Timings of alternating runs (both see the same load on a shared machine): medians of the
    game's and the baseline's time to first frame and to exit. `before_game` and `before_base`,
    when given, run before each run of their program (to drop its files from the page cache)."""
    run_timed(game_cmd, env)  # warm the page cache for both
    run_timed(base_cmd, env)
    game, base = [], []
    for _ in range(runs):
        if before_game:
            before_game()
        game.append(run_timed(game_cmd, env))
        if before_base:
            before_base()
        base.append(run_timed(base_cmd, env))
    for t, cmd in ((game[0], game_cmd), (base[0], base_cmd)):
        if t.first_frame is None:
            raise RuntimeError(f"{cmd[0]} never said \"ran N frames\"")

    def med(samples, key):
        return statistics.median(getattr(t, key) for t in samples)

    def pair_ratio(key):
        # Each game run is set against the baseline run beside it, under the same load.
        return statistics.median(getattr(g, key) / getattr(b, key) for g, b in zip(game, base))

    return {k: (med(game, k), med(base, k), pair_ratio(k)) for k in ("first_frame", "exit")}


def desktop_runs(binary, env):
    """False when the build has no desktop back end; a desktop that fails otherwise counts as
    present, so its figures report the failure."""
    with tempfile.TemporaryDirectory() as tmp:
        proc = subprocess.run([str(binary), "--frames", "1", "--store", str(Path(tmp) / "s.db")],
                              env=env, capture_output=True, text=True)
    return "not available in this build" not in proc.stderr


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def ratio(a, b):
    return a / b if b > 0 else float("inf")


# --- the page cache ----------------------------------------------------------------------------


def linked_libraries(binary):
    """The shared libraries the dynamic loader maps for `binary` (ldd's resolved paths)."""
    out = subprocess.run(["ldd", str(binary)], capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        m = re.search(r"(/\S+) \(0x", line)
        if m:
            found.append(Path(m.group(1)).resolve())
    return found


def runtime_libraries():
    """Libraries the game loads itself at run time (SDL_mixer) and what they link."""
    out = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        if line.strip().startswith("libSDL2_mixer-2.0.so.0 ") and "x86-64" in line:
            lib = Path(line.split("=>")[-1].strip()).resolve()
            found += [lib, *linked_libraries(lib)]
            break
    return found


def font_files():
    """The two faces the game asks fontconfig for."""
    found = []
    for pattern in ("DejaVu Sans", "Noto Sans CJK JP"):
        out = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True).stdout.strip()
        if out:
            found.append(Path(out))
    return found


def drop_from_page_cache(paths):
    """Asks the kernel to forget the cached pages of each file (posix_fadvise DONTNEED). Pages
    that a running program has mapped (libc, say) stay: only this run's own files go cold, and
    nothing else on a shared machine is slowed."""
    for p in paths:
        try:
            fd = os.open(p, os.O_RDONLY)
        except OSError:
            continue
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


def resident_bytes(paths):
    """Bytes of these files in the page cache now (fincore), and their total size."""
    paths = [str(p) for p in paths if Path(p).is_file()]
    resident = total = 0
    for i in range(0, len(paths), 200):
        out = subprocess.run(["fincore", "--bytes", "--noheadings", "--raw", "-o", "RES,SIZE", *paths[i:i + 200]],
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            res, size = line.split()[:2]
            resident += int(res)
            total += int(size)
    return resident, total


# --- scene content --------------------------------------------------------------------------


def scene_pictures(content, scene):
    """Every picture path a scene file names (with its included parts), in order."""
    found = []

    def walk(node):
        if isinstance(node, dict):
            if "include" in node and isinstance(node["include"], str):
                part = content / "scenes" / node["include"]
                if part.exists():
                    walk(json.loads(part.read_text()))
            for key, value in node.items():
                if key == "picture" and isinstance(value, str) and value:
                    found.append(value)
                else:
                    walk(value)
        elif isinstance(node, list):
            for item in node:
                walk(item)

    path = content / "scenes" / f"{scene}.json"
    if path.exists():
        walk(json.loads(path.read_text()))
    return found


# --- the figures ------------------------------------------------------------------------------


def startup_figures(report, build, env, desktop, runs):
    binary = build / "roomescape"
    bare = build / "bench" / "bare_sdl"
    content = build / "content"
    with tempfile.TemporaryDirectory() as tmp:
        store = str(Path(tmp) / "save.db")
        if desktop:
            # The splash's pictures, drawn by the bare program as the game draws them.
            pictures = [str(content / p) for p in dict.fromkeys(scene_pictures(content, "splash"))]
            try:
                t = median_interleaved([binary, "--frames", "1", "--store", store], [bare, *pictures], env, runs)
                game, base, r = t["first_frame"]
                report.add(figure="start-up to first frame, desktop, warm (SDL software renderer)", game=ms(game),
                           baseline=f"bare SDL, {len(pictures)} splash picture(s): {ms(base)}",
                           ratio=f"{r:.2f}", goal="ratio <= 1.3", verdict=verdict(r <= 1.3))
                # Cold: before each run its own files leave the page cache: the binary, every
                # library it links or loads, the fonts, all the content (the bare program: its binary,
                # libraries and the splash pictures).
                game_files = [binary, *linked_libraries(binary), *runtime_libraries(), *font_files(),
                              *(p for p in content.rglob("*") if p.is_file() and "CMakeFiles" not in p.parts)]
                base_files = [bare, *linked_libraries(bare), *map(Path, pictures)]
                drop_from_page_cache(game_files)
                left, total = resident_bytes(game_files)
                tc = median_interleaved([binary, "--frames", "1", "--store", store], [bare, *pictures], env,
                                        max(9, runs * 3 // 5), lambda: drop_from_page_cache(game_files),
                                        lambda: drop_from_page_cache(base_files))
                game_c, base_c, r_c = tc["first_frame"]
                report.add(figure=f"start-up to first frame, desktop, cold (its files dropped from the page cache before "
                                  f"each run; {left / 1e6:.1f} of {total / 1e6:.1f} MB stay, mapped by other programs)",
                           game=ms(game_c), baseline=f"bare SDL, its files dropped too: {ms(base_c)}",
                           ratio=f"{r_c:.2f}", goal="ratio <= 1.5", verdict=verdict(r_c <= 1.5))
                # The same on the renderer the offscreen driver picks by itself (OpenGL on
                # llvmpipe here), for comparison: its own start-up dominates both programs.
                gl_env = {k: v for k, v in env.items() if k not in ("SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION")}
                tg = median_interleaved([binary, "--frames", "1", "--store", store], [bare, *pictures], gl_env, max(5, runs // 3))
                game_gl, base_gl, r_gl = tg["first_frame"]
                report.add(figure="start-up to first frame, desktop (default renderer: OpenGL, llvmpipe)",
                           game=ms(game_gl), baseline=f"bare SDL: {ms(base_gl)}", ratio=f"{r_gl:.2f}")
                game, base, r = t["exit"]
                report.add(figure="start-up, one frame and exit, desktop", game=ms(game),
                           baseline=f"bare SDL: {ms(base)}", ratio=f"{r:.2f}")
            except RuntimeError as e:
                report.fail("start-up to first frame, desktop", str(e))
        else:
            report.skip("start-up to first frame, desktop", "the SDL desktop back end is not in this build")
        try:
            t = median_interleaved([binary, "--headless", "--frames", "1"], [bare, "--no-window"], env, runs)
            game, base, r = t["exit"]
            report.add(figure="start-up, headless, one frame and exit", game=ms(game),
                       baseline=f"bare SDL process, exits at once: {ms(base)}", ratio=f"{r:.2f}")
        except RuntimeError as e:
            report.fail("start-up, headless", str(e))


# --- idle CPU on a real X server -----------------------------------------------------------------


def process_cpu_seconds(pid):
    """User and system time of a process, all its threads together."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_percent(cmd, env, settle, measure, server=None, out=subprocess.DEVNULL):
    """Percent of a core a program uses over `measure` seconds, after `settle` seconds, with the
    X server's own (process `server`) added when given: what the program costs the machine. The
    program is stopped after (SIGTERM, which SDL turns into a quit); what it prints goes to `out`."""
    with tempfile.TemporaryFile() as errors:
        proc = subprocess.Popen([str(c) for c in cmd], env=env, stdout=out, stderr=errors)
        try:
            time.sleep(settle)
            if proc.poll() is not None:
                errors.seek(0)
                raise RuntimeError(f"{Path(cmd[0]).name} exited {proc.returncode}: "
                                   f"{errors.read().decode(errors='replace')[-300:]}")
            def cpu():
                return process_cpu_seconds(proc.pid) + (process_cpu_seconds(server) if server else 0)
            c0, t0 = cpu(), time.perf_counter()
            time.sleep(measure)
            c1, t1 = cpu(), time.perf_counter()
        finally:
            proc.terminate()
            try:
                proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    return 100.0 * (c1 - c0) / (t1 - t0)


def idle_figures(report, build, env, desktop, quick):
    if not desktop:
        report.skip("idle CPU", "the SDL desktop back end is not in this build")
        return
    if not shutil.which("Xvfb"):
        report.fail("idle CPU", "Xvfb is not installed (Debian package xvfb)")
        return
    binary, bare = build / "roomescape", build / "bench" / "bare_sdl"
    content = build / "content"
    pictures = [str(content / p) for p in dict.fromkeys(scene_pictures(content, "splash"))]
    measure = 3 if quick else 10
    # The room at rest is a stage with the opening windows put away (a new game's story typing
    # in has rows of its own).
    cases = [("title", ["--scene", "title"], 3, True),
             ("room at rest (stage 1, the opening windows put away)", ["--stage", "1"], 3, True)]
    renderers = [("default renderer", {}), ("software renderer", {"SDL_RENDER_DRIVER": "software"})]
    try:
        with XServer() as x, tempfile.TemporaryDirectory() as tmp:
            for label, extra in renderers:
                run_env = {k: v for k, v in env.items()
                           if k not in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION")}
                run_env.update(DISPLAY=x.display, **extra)
                base = cpu_percent([bare, "--idle", *pictures], run_env, 3, measure, x.proc.pid)
                for name, args, settle, goal in cases:
                    game = cpu_percent([binary, "--store", str(Path(tmp) / "idle.db"), *args], run_env, settle,
                                       measure, x.proc.pid)
                    row = dict(figure=f"idle CPU, {name}, game + X server, {label} ({measure} s after {settle} s)",
                               game=f"{game:.2f} % of a core",
                               baseline=f"bare SDL in SDL_WaitEvent, + X server: {base:.2f} %",
                               ratio=f"{ratio(game, base):.1f}" if base >= 0.05 else "-")
                    if goal:
                        row.update(goal="< 2 % of a core", verdict=verdict(game < 2))
                    report.add(**row)
    except RuntimeError as e:
        report.fail("idle CPU", str(e))


def run_google_benchmarks(build, env, quick, only=None, min_time=None):
    exe = build / "bench" / "re_bench"
    out = build / "bench" / ("results.json" if only is None else f"results-{only}.json")
    (build / "bench" / "tmp").mkdir(parents=True, exist_ok=True)
    cmd = [str(exe), f"--benchmark_out={out}", "--benchmark_out_format=json",
           f"--benchmark_min_time={min_time or (0.1 if quick else 0.5)}"]
    if only:
        cmd.append(f"--benchmark_filter={only}")
    proc = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if proc.returncode != 0:
        raise RuntimeError(f"re_bench exited {proc.returncode}: {proc.stderr.strip()[-400:]}")
    data = json.loads(out.read_text())
    results = {}
    for b in data["benchmarks"]:
        results[b["name"]] = b
    return results


def find(results, prefix, aggregate=None):
    for name, b in results.items():
        if not name.startswith(prefix):
            continue
        if aggregate is None and b.get("run_type") == "aggregate":
            continue
        if aggregate is not None and b.get("aggregate_name") != aggregate:
            continue
        return b
    return None


def to_us(b, key="cpu_time"):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b[key] * scale


def skipped(b):
    return b is None or b.get("error_occurred")


def frame_figures(report, results):
    empty = find(results, "HeadlessFrame/empty")
    if skipped(empty):
        report.fail("per-frame steps, headless", "the empty-engine baseline did not run")
        return None
    empty_us = to_us(empty)
    scenes = sorted(n for n in results if n.startswith("HeadlessFrame/") and n != "HeadlessFrame/empty")
    for name in scenes:
        b = results[name]
        scene = name.split("/", 1)[1]
        if skipped(b):
            report.fail(f"per-frame steps, headless, {scene}", b.get("error_message", "did not run"))
            continue
        us = to_us(b)
        row = dict(figure=f"per-frame steps, headless, {scene}" + (f" ({b['label']})" if b.get("label") else ""),
                   game=f"{us:.2f} us", baseline=f"empty engine: {empty_us:.3f} us", ratio=f"{ratio(us, empty_us):.1f}")
        if scene == "room1":
            row.update(goal="< 50 us", verdict=verdict(us < 50))
        report.add(**row)
    return empty_us


BARE_FRAME = re.compile(r"frame: ([\d.]+) us process, ([\d.]+) us X server, (\d+) frames, (.*)")


def bare_frame(build, env, seconds):
    """bench/bare/bare_frame's CPU per frame: (process us, X server us, what it drew)."""
    proc = subprocess.run([str(build / "bench" / "bare_frame"), str(build / "content"), str(seconds)], env=env,
                          capture_output=True, text=True)
    m = BARE_FRAME.search(proc.stdout)
    if proc.returncode != 0 or not m:
        raise RuntimeError(f"bare_frame exited {proc.returncode}: {(proc.stderr or proc.stdout).strip()[-300:]}")
    return float(m.group(1)), float(m.group(2)), m.group(4)


def drawn_frame_figures(report, build, env, desktop, renderer, quick, results=None, x_server=None):
    """The room's drawn frame (re_bench's DrawnFrame/game) against bench/bare/bare_frame, a
    separate program, both measured alike: CPU of every thread of the process per frame, and
    with `x_server` (the X server's process, on a real display) the server's CPU added to both.
    The goal is the real display's row; `results`, when given, are re_bench's run already made
    (offscreen)."""
    on_x = x_server is not None
    figure = f"room frame cost, drawn, {renderer} (CPU per frame, all threads{' + X server' if on_x else ''})"
    if not desktop:
        report.skip(figure, "the SDL desktop back end is not in this build")
        return
    min_time = (0.5 if quick else 2.0) if on_x else (0.1 if quick else 0.5)
    if on_x:
        env = dict(env, ROOMESCAPE_BENCH_X_PID=str(x_server))
    try:
        if results is None:
            results = run_google_benchmarks(build, env, quick, "DrawnFrame", min_time=min_time)
        game = find(results, "DrawnFrame/game")
        if game is None:
            report.fail(figure, "DrawnFrame/game did not run")
            return
        if skipped(game):
            why = game.get("error_message") or "did not run"
            (report.skip if "no room" in why else report.fail)(figure, why)
            return
        base_us, base_x, drew = bare_frame(build, env, min_time)
    except RuntimeError as e:
        report.fail(figure, str(e))
        return
    g = to_us(game) + (game.get("x_server_us", 0) if on_x else 0)
    b = base_us + (base_x if on_x else 0)
    r = ratio(g, b)
    detail = f" ({game['label']})" if game.get("label") else ""
    split = (f" ({to_us(game):.0f} + {game.get('x_server_us', 0):.0f} X server)" if on_x else "")
    bsplit = f" ({base_us:.0f} + {base_x:.0f} X server)" if on_x else ""
    row = dict(figure=figure + detail, game=f"{g:.0f} us{split}",
               baseline=f"bare_frame, a separate program drawing the view as its scene file lays it out ({drew}): "
                        f"{b:.0f} us{bsplit}",
               ratio=f"{r:.2f}")
    if on_x:
        row.update(goal="ratio <= 1.2", verdict=verdict(r <= 1.2))
    report.add(**row)


def x_drawn_frame(report, build, env, desktop, x, quick):
    if not x.display:
        # Xvfb is one of the packages the bench installs: without it the goal row is missed.
        report.fail("room frame cost, drawn, default renderer on X", "no X server to measure on (Debian's xvfb)")
        return
    drawn_frame_figures(report, build, renderer_envs(env, x.display)["default renderer"], desktop,
                        "default renderer on X", quick, x_server=x.proc.pid)


def save_figures(report, results):
    save_med = find(results, "Save256Keys", "median")
    save_p99 = find(results, "Save256Keys", "p99")
    sync_med = find(results, "FsyncSmallFile", "median")
    sync_p99 = find(results, "FsyncSmallFile", "p99")
    if any(skipped(b) for b in (save_med, save_p99, sync_med, sync_p99)):
        report.fail("save of 256 keys", "the save or fsync benchmark did not run")
        return
    for label, s, f in (("median", save_med, sync_med), ("99th percentile", save_p99, sync_p99)):
        sm, fm = to_us(s, "real_time") / 1000, to_us(f, "real_time") / 1000
        report.add(figure=f"save of 256 keys, {label}", game=f"{sm:.2f} ms",
                   baseline=f"one fsync of a small file: {fm:.2f} ms", ratio=f"{ratio(sm, fm):.1f}")


def walkthrough_figures(report, results, empty_us):
    runs = sorted(n for n in results if n.startswith("Walkthrough/"))
    if not runs:
        report.skip("headless speed, full walkthrough", "no walkthrough script in tests/play yet")
        return
    for name in runs:
        b = results[name]
        label = name.split("/")[1]
        if skipped(b):
            report.fail(f"headless speed, {label}", b.get("error_message", "did not run")[:300])
            continue
        fps = b["fps"]
        base = 1e6 / empty_us if empty_us else 0
        whole = f"; {b['script_fps']:,.0f} frames/s with the driver's taps and checks" if "script_fps" in b else ""
        report.add(figure=f"headless speed, {label} ({int(b['frames'])} frames, engine frames alone{whole})",
                   game=f"{fps:,.0f} frames/s",
                   baseline=f"empty engine: {base:,.0f} frames/s", ratio=f"{ratio(fps, base):.3f}",
                   goal=">= 10,000 frames/s", verdict=verdict(fps >= 10000))


def memory_figures(report, build, env, desktop, display):
    """Peak resident memory of the desktop game on a real X display, under both renderers, in
    each start mode (the splash, the title, the room, a stage with the opening windows put
    away), a script that visits every stage and every close-up (which must cost little more
    than one view), and ten walkthroughs played in one process."""
    script_dir = build / "bench" / "scripts"
    one, every = script_dir / "visit-one.play", script_dir / "visit-every.play"
    session = script_dir / "ten-walkthroughs.play"
    figure = "peak memory"
    if not desktop:
        report.skip(figure, "the SDL desktop back end is not in this build")
        return
    if not display:
        report.skip(figure, "no X server to measure on (install Debian's xvfb)")
        return
    from bench_memory_scripts import write_visit_scripts, write_session_script  # noqa: E402 (beside this file)

    binary = build / "roomescape"
    why = write_visit_scripts(binary, env, build / "content", one, every)
    if why:
        report.skip(figure, why)
        return
    session_why = write_session_script(ROOT / "tests" / "play" / "walkthrough-ending1.play", session)
    stage = 84
    content = build / "content"
    bare_pictures = [str(content / p) for p in dict.fromkeys(scene_pictures(content, "splash"))]
    with tempfile.TemporaryDirectory() as tmp:
        store = str(Path(tmp) / "save.db")

        def fresh():
            # Each run starts as a first start would: no save.
            Path(store).unlink(missing_ok=True)
            return store

        modes = [
            ("start at the splash", ["--frames", "120"]),
            ("--scene title", ["--scene", "title", "--frames", "120"]),
            ("--scene room1 (the story window)", ["--scene", "room1", "--frames", "120"]),
            (f"--stage {stage} (the opening windows put away)", ["--stage", str(stage), "--frames", "120"]),
        ]
        scripts = [
            ("one stage visited by script", ["--scene", "room1", "--script", one]),
            ("every stage and close-up visited by script, 20 frames each", ["--scene", "room1", "--script", every]),
        ]
        for renderer, renv in renderer_envs(env, display).items():
            try:
                peaks = {label: statistics.median(run_timed([binary, *args, "--store", fresh()], renv).peak_mb
                                                  for _ in range(3))
                         for label, args in modes + scripts}
                if not session_why:
                    # One run: it is long, and its peak is the most of many views already.
                    peaks["ten walkthroughs in one process"] = run_timed([binary, "--script", session, "--store", fresh()],
                                                                         renv).peak_mb
                bare = statistics.median(run_timed([build / "bench" / "bare_sdl", *bare_pictures], renv).peak_mb
                                         for _ in range(3))
            except RuntimeError as e:
                report.fail(f"{figure}, {renderer}", str(e))
                continue
            for label, mb in peaks.items():
                row = dict(figure=f"{figure}, {renderer}, {label}", game=f"{mb:.1f} MB",
                           baseline=f"bare SDL window, splash pictures: {bare:.1f} MB", ratio=f"{ratio(mb, bare):.2f}")
                if renderer == "software renderer":
                    row.update(goal="< 60 MB", verdict=verdict(mb < 60))
                else:
                    row.update(goal="<= 25 MB over the bare window", verdict=verdict(mb - bare <= 25))
                report.add(**row)
            o = peaks["one stage visited by script"]
            a = peaks["every stage and close-up visited by script, 20 frames each"]
            r = ratio(a, o)
            report.add(figure=f"{figure}, {renderer}, every view against one view", game=f"{a:.1f} MB",
                       baseline=f"one stage visited: {o:.1f} MB", ratio=f"{r:.2f}", goal="ratio <= 1.15",
                       verdict=verdict(r <= 1.15))
            if session_why:
                report.fail(f"{figure}, {renderer}, ten walkthroughs", session_why)
            else:
                t = peaks["ten walkthroughs in one process"]
                r = ratio(t, o)
                report.add(figure=f"{figure}, {renderer}, ten walkthroughs in one process against one view",
                           game=f"{t:.1f} MB", baseline=f"one stage visited: {o:.1f} MB", ratio=f"{r:.2f}",
                           goal="ratio <= 1.1", verdict=verdict(r <= 1.1))


def size_figures(report, build):
    def stripped(path):
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp) / "s"
            subprocess.run(["strip", "-o", str(out), str(path)], check=True)
            return out.stat().st_size

    binary, bare = build / "roomescape", build / "bench" / "bare_sdl"
    g, b = stripped(binary), stripped(bare)
    report.add(figure="binary, stripped", game=f"{g / 1e6:.2f} MB", baseline=f"bare SDL program: {b / 1e6:.3f} MB",
               ratio=f"{ratio(g, b):.1f}")
    content = build / "content"
    kinds = {"pictures (WebP)": (".webp",), "sounds (Opus)": (".opus",)}
    total = sum(p.stat().st_size for p in content.rglob("*") if p.is_file() and "CMakeFiles" not in p.parts)
    for label, exts in kinds.items():
        files = [p for p in content.rglob("*") if p.suffix.lower() in exts and "CMakeFiles" not in p.parts]
        size = sum(p.stat().st_size for p in files)
        if not files:
            report.skip(f"installed {label}", "none in the content build yet")
            continue
        report.add(figure=f"installed {label}, {len(files)} files", game=f"{size / 1e6:.2f} MB",
                   baseline=f"all content: {total / 1e6:.2f} MB", ratio=f"{ratio(size, total):.2f}")


RUNS_BEGIN = "<!-- bench runs begin -->"
RUNS_END = "<!-- bench runs end -->"


def summary(rows):
    """One sentence on the run, from its rows: what was met, what was missed (by name)."""
    goals = [r for r in rows if r.verdict]
    met = [r for r in goals if r.verdict == "met"]
    missed = [r for r in goals if r.missed()]
    unmeasured = [r for r in goals if r.verdict.startswith("not measured")]
    text = f"{len(met)} goals met, {len(missed)} missed"
    if unmeasured:
        text += f", {len(unmeasured)} not measured"
    if missed:
        text += " (missed: " + "; ".join(f"{r.figure}: {r.game}" for r in missed) + ")"
    return text + "."


def update_doc(doc, table, sentence):
    """Writes the table between its markers, and the run's sentence as the newest of the last
    three runs between theirs."""
    text = doc.read_text()
    for begin, end in ((DOC_BEGIN, DOC_END), (RUNS_BEGIN, RUNS_END)):
        if begin not in text or end not in text:
            raise SystemExit(f"{doc}: no {begin} ... {end} markers")
    stamp = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    before, rest = text.split(DOC_BEGIN, 1)
    _, after = rest.split(DOC_END, 1)
    text = f"{before}{DOC_BEGIN}\nMeasured {stamp} on {os.cpu_count()} cores.\n\n{table}\n{DOC_END}{after}"
    before, rest = text.split(RUNS_BEGIN, 1)
    runs, after = rest.split(RUNS_END, 1)
    lines = [line for line in runs.strip().splitlines() if line.startswith("- ")][-2:] + [f"- {stamp}: {sentence}"]
    doc.write_text(f"{before}{RUNS_BEGIN}\n" + "\n".join(lines) + f"\n{RUNS_END}{after}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--check", action="store_true", help="exit 1 when a goal is missed")
    parser.add_argument("--update-doc", type=Path, help="write the table into this Markdown file")
    parser.add_argument("--quick", action="store_true", help="fewer samples (a rough look)")
    parser.add_argument("--only", choices=["states", "memory", "web", "drawn"], help="only these rows (a look while working)")
    args = parser.parse_args()
    if args.only and args.update_doc:
        parser.error("--update-doc writes the whole run's table: not with --only")
    build = args.build.resolve()
    env = bench_env(build)
    report = Report()
    if args.only:
        desktop = desktop_runs(build / "roomescape", env)
        if args.only == "states":
            from bench_states import state_figures
            state_figures(report, verdict, build, env, args.quick)
        elif args.only == "web":
            from bench_web import web_figures
            web_figures(report, verdict, args.quick)
        elif args.only == "drawn":
            drawn_frame_figures(report, build, env, desktop, "software renderer, offscreen", args.quick)
            with XServer() as x:
                x_drawn_frame(report, build, env, desktop, x, args.quick)
        else:
            with XServer() as x:
                memory_figures(report, build, env, desktop, x.display)
        return finish(report, args)

    desktop = desktop_runs(build / "roomescape", env)
    startup_figures(report, build, env, desktop, 5 if args.quick else 25)
    idle_figures(report, build, env, desktop, args.quick)
    if desktop:
        from bench_states import state_figures
        state_figures(report, verdict, build, env, args.quick)
    try:
        results = run_google_benchmarks(build, env, args.quick)
    except RuntimeError as e:
        report.fail("in-process benchmarks", str(e))
        results = {}
    with XServer() as x:
        if results:
            empty_us = frame_figures(report, results)
            drawn_frame_figures(report, build, env, desktop, "software renderer, offscreen", args.quick, results)
            x_drawn_frame(report, build, env, desktop, x, args.quick)
            walkthrough_figures(report, results, empty_us)
            save_figures(report, results)
        memory_figures(report, build, env, desktop, x.display)
    size_figures(report, build)
    from bench_web import web_figures
    web_figures(report, verdict, args.quick)

    return finish(report, args)


def finish(report, args):
    """Prints the table and the run's sentence (and writes them into the doc); with --check,
    names every missed goal and exits 1 when there is one."""
    table = report.table()
    print(table)
    sentence = summary(report.rows)
    print(sentence)
    if args.update_doc:
        update_doc(args.update_doc, table, sentence)
    missed = [r for r in report.rows if r.missed()]
    if args.check:
        if missed:
            for r in missed:
                print(f"goal missed: {r.figure}: {r.game} {('(' + r.goal + ')') if r.goal else ''} {r.verdict}",
                      file=sys.stderr)
            return 1
        print("every measured goal is met", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    sys.exit(main())
