# Shared by the entry-point scripts: install what is missing, then configure and build.
# Sourced, not run. Expects the repository root as the current directory.

ensure_packages() {
    local wanted=() pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || wanted+=("$pkg")
    done < scripts/lib/packages.txt
    [[ ${#wanted[@]} -eq 0 ]] && return 0
    echo "Installing Debian packages: ${wanted[*]}" >&2
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${wanted[@]}"
}

# build_preset NAME [TARGET...]: configure once, then build (all, or only the targets named)
# incrementally.
build_preset() {
    local preset=$1
    shift
    if [[ ! -f "build/$preset/CMakeCache.txt" ]]; then
        cmake --preset "$preset" >&2
    fi
    local targets=()
    [[ $# -gt 0 ]] && targets=(--target "$@")
    cmake --build --preset "$preset" "${targets[@]}" >&2
}

# ensure_npm_packages DIR: the npm packages that tests/web/package-lock.json pins, installed
# into DIR/node_modules (again only when the lock file changes).
ensure_npm_packages() {
    local dir=$1
    if [[ -f "$dir/package-lock.json" ]] && cmp -s tests/web/package-lock.json "$dir/package-lock.json" &&
        [[ -d "$dir/node_modules" ]]; then
        return 0
    fi
    # Debian's node comes without npm; a node that brings its own (NodeSource's) needs nothing.
    if ! command -v npm >/dev/null; then
        local sudo=()
        [[ $(id -u) -ne 0 ]] && sudo=(sudo)
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
    fi
    mkdir -p "$dir"
    cp tests/web/package.json tests/web/package-lock.json "$dir/"
    # puppeteer-core drives Debian's firefox-esr: it must download no browser of its own.
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2
}
