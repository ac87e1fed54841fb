#!/usr/bin/env python3
"""Assembles the web site: make_site.py SITE CONTENT PAGE_FILE...

Copies the page files and the content folder into SITE (content/ below it, build rules left
out), writes content/index.json listing every content file, and puts a brotli-compressed copy
(NAME.br) beside every text file and the wasm module, for a server that speaks brotli."""
import json
import os
import shutil
import subprocess
import sys

COMPRESSED = (".html", ".js", ".json", ".tsv", ".wasm", ".svg", ".txt")


def copy_if_changed(src, dst):
    if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src) and os.path.getsize(dst) == os.path.getsize(src):
        return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def compress(path):
    out = path + ".br"
    if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(path):
        return
    subprocess.run(["brotli", "--force", "--best", "--output=" + out, path], check=True)


def main(args):
    if len(args) < 2:
        sys.exit("usage: make_site.py SITE CONTENT PAGE_FILE...")
    site, content, pages = args[0], args[1], args[2:]
    if not os.path.isdir(content):
        sys.exit(f"make_site.py: no content folder at {content} (build the default preset's content first)")
    for page in pages:
        copy_if_changed(page, os.path.join(site, os.path.basename(page)))
    files = []
    for folder, _, names in os.walk(content):
        for name in names:
            if name.endswith(".cmake"):
                continue
            rel = os.path.relpath(os.path.join(folder, name), content)
            files.append(rel)
            copy_if_changed(os.path.join(content, rel), os.path.join(site, "content", rel))
    files.sort()
    index = os.path.join(site, "content", "index.json")
    text = json.dumps({"files": files}, separators=(",", ":"))
    if not os.path.exists(index) or open(index).read() != text:
        with open(index, "w") as f:
            f.write(text)
    for folder, _, names in os.walk(site):
        for name in names:
            if name.endswith(COMPRESSED):
                compress(os.path.join(folder, name))


if __name__ == "__main__":
    main(sys.argv[1:])
