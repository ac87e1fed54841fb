#!/usr/bin/env bash
# install_test.sh BUILD SOURCE: installs the build into a fresh prefix and plays the installed game
# headless: it must find the installed content by itself (proved by a text changed only in the
# installed copy), and its desktop entry, AppStream data, icons and manual page must be sound.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
export XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -p "$HOME"

cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/games/roomescape"
app_id=$(sed -n 's/^Icon=//p' "$prefix"/share/applications/*.desktop)

said=$("$game" --help)
grep -qxF "content: $prefix/share/roomescape" <<<"$said" || { echo "--help names another content folder:"; tail -1 <<<"$said"; exit 1; }

# A title that only the installed copy has.
sed -i 's/"The locked room"/"The installed room"/' "$prefix/share/roomescape/scenes/title.json"
cat > "$work/installed.play" <<'PLAY'
store gd000 7
wait until scene title within 5s
expect text Title/Subtitle "The installed room"
PLAY
"$game" --headless --lang en --script "$work/installed.play"

# Moved elsewhere, the program still finds its own content; with none beside it the error names
# every place it looked.
mv "$prefix" "$work/moved"
grep -qxF "content: $work/moved/share/roomescape" <<<"$("$work/moved/games/roomescape" --help)"
mv "$work/moved/share/roomescape" "$work/moved/share/elsewhere"
if out=$("$work/moved/games/roomescape" --headless --frames 1 --content "$work/none" 2>&1); then
    echo "ran without content: $out"; exit 1
fi
grep -qF "looked in: $work/none" <<<"$out" || { echo "the error does not name the folder: $out"; exit 1; }
mv "$work/moved" "$prefix"
mv "$prefix/share/elsewhere" "$prefix/share/roomescape"

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$prefix/share/metainfo/$app_id.metainfo.xml"
for size in 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    grep -qF "PNG image data, $size x $size" <<<"$(file "$icon")" || { echo "no ${size}px icon: $icon"; exit 1; }
done
test -s "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
grep -qF "roomescape - " <<<"$(lexgrog "$prefix/share/man/man6/roomescape.6.gz")"
# The window's class is the same id (the desktop groups the window under its entry).
grep -qaF "$app_id" "$game"
echo "installed game plays from $prefix"
