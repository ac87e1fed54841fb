#!/usr/bin/env bash
# take_screenshots.sh BINARY OUT STORE-FOLDER: title.png, room.png and ending.png in OUT, each as the
# headless game draws it, from a save of its own in STORE-FOLDER.
set -euo pipefail
binary=$1 out=$2 stores=$3
mkdir -p "$out" "$stores"
shoot() {
    local name=$1 script
    shift
    script=$(mktemp --suffix=.play)
    printf '%s\n' "store gd000 7" "$@" "screenshot $out/$name.png" > "$script"
    "$binary" --headless --lang en --store "$stores/$name.db" --script "$script" >/dev/null
    rm -f "$script"
}
shoot title "wait until scene title within 5s" "wait 3.5s"
shoot room "wait until scene title within 5s" "wait 3.5s" "press MovesTitle.NewScene" \
    "wait until scene room1 within 5s" "wait 2.5s" "press MovesWindow.CloseStory" \
    "press MovesWindow.CloseHowtoplay" "wait 1s"
shoot ending "goto ending1" "wait until scene ending1 within 5s" "wait 4s"
