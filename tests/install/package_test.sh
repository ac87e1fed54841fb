#!/usr/bin/env bash
# package_test.sh BUILD SOURCE: builds the Debian package, checks that its dependencies resolve
# on this system, unpacks it (nothing is installed into the system) and plays the unpacked game
# headless from its own content; lintian must report no errors.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -p "$HOME"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/roomescape_*.deb)
apt-get install --simulate -qq "$deb" >/dev/null
grep -qF "libsdl2-mixer" <<<"$(dpkg-deb --field "$deb" Depends)" || { echo "SDL_mixer missing from Depends"; exit 1; }

dpkg -x "$deb" "$work/root"
game="$work/root/usr/games/roomescape"
grep -qxF "content: $work/root/usr/share/roomescape" <<<"$("$game" --help)"
"$game" --headless --lang en --script "$source/tests/play/splash-to-title.play"

report=$(lintian --fail-on error "$deb" 2>&1) || { echo "lintian reports errors:"; echo "$report"; exit 1; }
echo "package $(basename "$deb") unpacks and plays"
