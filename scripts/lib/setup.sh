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
