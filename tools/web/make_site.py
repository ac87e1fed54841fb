#!/usr/bin/env python3
"""Assembles the web site: make_site.py SITE CONTENT WEB_ONLY PAGE_FILE...

Copies the page files into SITE and lays out its content/ folder:
- content/pack.json, the list of every content file the game may name and the text of the
  first scene (with what it includes), fetched before the game starts, and
  content/pack-rest.json, the text of every other small text file (scenes, room tables, the
  country list), fetched as the game starts and laid out after its first frame;
- the pictures and sounds: CONTENT's files with WEB_ONLY laid over it (our art as SVG instead of
  the desktop's WebP, an AAC copy beside each Opus sound); the desktop's WebP of a picture that
  has an SVG is left out, as the page never asks for it;
- index.html with the page's own scripts written into it: on a slow line each file of its own
  would wait for one of the browser's few connections to the server, a round trip each, while
  the wasm module waits behind them;
- the service worker (from the page's service_worker.js, with this build's file lists, the
  content hash of every file it caches and the version written in) and the home-screen icons,
  rendered from the page's icon.svg.
A brotli-compressed copy (NAME.br) goes beside every text file and the wasm module, for a
server that speaks brotli."""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

COMPRESSED = (".html", ".js", ".json", ".tsv", ".wasm", ".svg", ".txt", ".webmanifest")
TEXT = (".json", ".tsv", ".txt")
# The scenes a player sees before the first tap on the title: their pictures and sounds are
# cached first, everything else after.
START_SCENES = ("splash", "gdpr", "title")
ICON_SIZES = (192, 512)
# Left out of the page folder: sources that the build turns into something else.
PAGE_SOURCES = ("service_worker.js", "icon.svg", "index.html")
# In index.html: the pictures of the first scene, fetched as the page is read.
FIRST_PICTURES = "/*FIRST_PICTURES*/[]"
# In index.html: a page script, written into the page in its place.
PAGE_SCRIPT = re.compile(r'<script src="([a-z_]+\.js)"></script>')
INLINE_SCRIPT = re.compile(r"<script>(.*?)</script>", re.DOTALL)
# The wasm module's JS glue, as the link wrote it.
GLUE = "roomescape.js"


def copy_if_changed(src, dst):
    if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src) and os.path.getsize(dst) == os.path.getsize(src):
        return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def compress(path):
    out = path + ".br"
    if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(path):
        return
    subprocess.run(["brotli", "--force", "--best", "--output=" + out, path], check=True)


def files_under(folder):
    out = []
    for parent, _, names in os.walk(folder):
        for name in names:
            if not name.endswith(".cmake"):
                out.append(os.path.relpath(os.path.join(parent, name), folder).replace(os.sep, "/"))
    return sorted(out)


def site_name(rel, web_only):
    """The site file the page fetches for content file `rel` (the rule of content_urls.cpp)."""
    stem, ext = os.path.splitext(rel)
    if rel.startswith("art/") and ext == ".webp" and (stem + ".svg") in web_only:
        return stem + ".svg"
    return rel


def start_files(texts, web_only):
    """Pictures and sounds the start scenes name, as site paths. Of a sound only the Opus copy
    is named: the worker caches the codec the page plays, so sounds wait for the fill."""
    named = set()
    for scene in START_SCENES:
        text = texts.get(f"scenes/{scene}.json", "")
        named.update(re.findall(r'"((?:art|audio|consent)/[^"]+\.(?:webp|opus))"', text))
    return sorted("content/" + site_name(rel, web_only) for rel in named)


def first_scene_texts(texts):
    """The first scene's file and the files it includes, as content paths."""
    seen, todo = set(), [f"scenes/{START_SCENES[0]}.json"]
    while todo:
        rel = todo.pop()
        if rel in seen or rel not in texts:
            continue
        seen.add(rel)
        todo += [os.path.normpath(os.path.join(os.path.dirname(rel), inc)).replace(os.sep, "/")
                 for inc in re.findall(r'"include"\s*:\s*"([^"]+)"', texts[rel])]
    return seen


def first_pictures(texts, web_only):
    """The pictures the first scene shows (its includes too), as site paths."""
    named = set()
    for rel in first_scene_texts(texts):
        named.update(re.findall(r'"(art/[^"]+\.(?:webp|png|svg))"', texts[rel]))
    return sorted("content/" + site_name(p, web_only) for p in named)


def main(args):
    if len(args) < 3:
        sys.exit("usage: make_site.py SITE CONTENT WEB_ONLY PAGE_FILE...")
    site, content, web_only_dir, pages = args[0], args[1], args[2], args[3:]
    for folder in (content, web_only_dir):
        if not os.path.isdir(folder):
            sys.exit(f"make_site.py: no content folder at {folder} (build the default preset's content first)")
    source = {os.path.basename(p): p for p in pages}
    inlined = set()
    if "index.html" in source:
        with open(source["index.html"], encoding="utf-8") as f:
            inlined = {name for name in PAGE_SCRIPT.findall(f.read()) if name in source}
    page_names = []
    for page in pages:
        name = os.path.basename(page)
        if name in inlined:
            # Copied by an earlier build that did not write it into the page.
            for stale in (os.path.join(site, name), os.path.join(site, name + ".br")):
                if os.path.exists(stale):
                    os.remove(stale)
            continue
        if name in PAGE_SOURCES:
            continue
        copy_if_changed(page, os.path.join(site, name))
        page_names.append(name)

    # The glue once per link: a newer brotli copy says this one is already small.
    glue = os.path.join(site, GLUE)
    if os.path.exists(glue) and not (os.path.exists(glue + ".br") and os.path.getmtime(glue + ".br") >= os.path.getmtime(glue)):
        with open(glue, encoding="utf-8") as f:
            small = minified(f.read(), glue)
        with open(glue, "w", encoding="utf-8") as f:
            f.write(small)

    game_files = files_under(content)
    web_only = set(files_under(web_only_dir))
    texts = {}
    shipped = []
    for rel in game_files:
        if rel.endswith(TEXT):
            with open(os.path.join(content, rel), encoding="utf-8") as f:
                texts[rel] = f.read()
            continue
        if site_name(rel, web_only) == rel:
            copy_if_changed(os.path.join(content, rel), os.path.join(site, "content", rel))
            shipped.append(rel)
    for rel in sorted(web_only):
        copy_if_changed(os.path.join(web_only_dir, rel), os.path.join(site, "content", rel))
        shipped.append(rel)
    # The first scene's files alone before the first frame: its texts and what they name.
    first = first_scene_texts(texts)
    named = set().union(*(re.findall(r'"([^"]+)"', texts[rel]) for rel in first)) | first
    first_files = [p for p in game_files if p in named]
    packs = {"pack.json": {"files": first_files, "texts": {k: v for k, v in texts.items() if k in first}},
             "pack-rest.json": {"files": [p for p in game_files if p not in named],
                                "texts": {k: v for k, v in texts.items() if k not in first}}}
    for name, pack in packs.items():
        write_if_changed(os.path.join(site, "content", name),
                         json.dumps(pack, separators=(",", ":"), ensure_ascii=False, sort_keys=True))
    # Files of earlier builds that this one no longer ships (the PNG and WAV of old builds).
    keep = {"content/" + p for p in shipped} | {"content/" + name for name in packs}
    for rel in files_under(os.path.join(site, "content")):
        path = "content/" + rel
        if path not in keep and not (path.endswith(".br") and path[:-3] in keep):
            os.remove(os.path.join(site, path))

    if "index.html" in source:
        with open(source["index.html"], encoding="utf-8") as f:
            page = f.read()
        if FIRST_PICTURES not in page:
            sys.exit(f"make_site.py: {source['index.html']} has no {FIRST_PICTURES} marker")
        page = page.replace(FIRST_PICTURES, json.dumps(first_pictures(texts, web_only)))
        page = INLINE_SCRIPT.sub(lambda m: "<script>" + minified(m.group(1), "the page's own script") + "</script>", page)
        page = PAGE_SCRIPT.sub(lambda m: inline_script(source, m), page)
        write_if_changed(os.path.join(site, "index.html"), page)
    icons = []
    if "icon.svg" in source:
        for size in ICON_SIZES:
            out = os.path.join(site, f"icon-{size}.png")
            if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(source["icon.svg"]):
                subprocess.run(["rsvg-convert", "--format=png", f"--width={size}", f"--height={size}",
                                "--output", out, source["icon.svg"]], check=True)
            icons.append(f"icon-{size}.png")

    if "service_worker.js" in source:
        write_service_worker(site, source["service_worker.js"], page_names, icons, texts, web_only, shipped)

    for parent, _, names in os.walk(site):
        for name in names:
            if name.endswith(COMPRESSED):
                compress(os.path.join(parent, name))


def inline_script(source, match):
    """A page script's <script> element with the script written in (one that is no page file is
    left as it stands)."""
    name = match.group(1)
    if name not in source:
        return match.group(0)
    with open(source[name], encoding="utf-8") as f:
        text = f.read()
    # Inside a <script> element these would end it early or change how it is read.
    for bad in ("</script", "<!--"):
        if bad in text.lower():
            sys.exit(f"make_site.py: {source[name]} holds {bad!r}, which cannot stand inside the page")
    return f"<script>{minified(text, source[name])}</script>"


def minified(text, what):
    """A script as the page ships it: no comments or spaces, local names shortened (terser).
    Global and property names stay: the page's scripts and the glue meet through them."""
    env = dict(os.environ)
    # Debian's terser runs on Debian's node modules, whatever node is first on PATH.
    if os.path.isdir("/usr/share/nodejs"):
        env["NODE_PATH"] = os.pathsep.join(p for p in ("/usr/share/nodejs", env.get("NODE_PATH")) if p)
    try:
        run = subprocess.run(["terser", "--compress", "--mangle"], input=text, capture_output=True, text=True, env=env)
    except FileNotFoundError:
        sys.exit("make_site.py: no terser (the Debian package terser) to make the page's scripts small")
    if run.returncode != 0 or not run.stdout.strip():
        sys.exit(f"make_site.py: terser could not read {what}: {run.stderr.strip()}")
    return run.stdout


def content_hash(data):
    """What the worker compares (service_worker.js computes the same): the first 16 hex digits
    of the SHA-256 of a file's bytes."""
    return hashlib.sha256(data).hexdigest()[:16]


def write_service_worker(site, template, page_names, icons, texts, web_only, shipped):
    page = ["./"] + sorted(n for n in page_names if n != "index.html") + icons
    page += [n for n in ("roomescape.js", "roomescape.wasm") if os.path.exists(os.path.join(site, n))]
    early = start_files(texts, web_only)
    start = sorted(set(page + ["content/pack.json", "content/pack-rest.json"] + [p for p in early if not p.endswith(".opus")]))
    # The rest in the order a player meets it: the start scenes' sounds first.
    first = {p for p in early if p.endswith(".opus")} | {p[: -len(".opus")] + ".m4a" for p in early if p.endswith(".opus")}
    rest = sorted({"content/" + p for p in shipped} - set(start), key=lambda p: (p not in first, p))
    # A file's hash is of the bytes the browser keeps (never the brotli copy): an update copies
    # across every file whose hash did not change, and downloads only the others.
    hashes = {}
    for rel in start + rest:
        with open(os.path.join(site, "index.html" if rel == "./" else rel), "rb") as f:
            hashes[rel] = content_hash(f.read())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    # The version changes with any byte of the site or of the worker, so a new build is a new
    # worker with a cache of its own.
    version = hashlib.sha256((json.dumps(hashes, sort_keys=True) + text).encode()).hexdigest()[:16]
    lists = {"VERSION": version, "START": start, "REST": rest, "HASHES": hashes}
    for key, value in lists.items():
        marker = f"/*{key}*/"
        if marker not in text:
            sys.exit(f"make_site.py: {template} has no {marker} marker")
        text = text.replace(marker, json.dumps(value, separators=(",", ":")))
    write_if_changed(os.path.join(site, "service-worker.js"), text)


if __name__ == "__main__":
    main(sys.argv[1:])
