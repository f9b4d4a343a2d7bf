# Shared by the Windows build scripts: package checks, Debian source downloads through a private
# apt configuration, and the cache folder. Sourced, never run.

windows_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavorin
windows_toolchain=$windows_root/cmake/toolchains/mingw-w64-x86_64.cmake

log() { echo "[$(basename "$0")] $*" >&2; }

# Installs the named Debian packages that are not installed yet.
ensure_packages() {
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [[ "$status" == "install ok installed" ]] || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    local sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    log "installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -q >&2
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
        "${missing[@]}" >&2
}

# A checksum of the given files; part of a cache folder's name, so any change to how a thing is
# built gives it a new folder.
inputs_hash() {
    cat "$@" | sha256sum | cut -c1-12
}

# Downloads Debian source packages into $windows_cache/sources through an apt configuration of
# our own (the system's has no deb-src lines and is left untouched). The archive is the one the
# system already uses. apt fails when a package's Debian tarball is not served although its
# upstream tarball is; callers check for the files they need instead of apt's exit code.
fetch_debian_sources() {
    local apt_dir=$windows_cache/apt
    local mirror
    mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" \
        "$windows_cache/sources"
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    printf 'deb-src [signed-by=%s] %s %s main\n' \
        "$keyring" "$mirror" bookworm "$keyring" "$mirror" bookworm-updates >"$apt_dir/sources.list"
    local opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
        -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" -q update >&2
    (cd "$windows_cache/sources" && apt-get "${opts[@]}" -q source --download-only "$@" >&2) ||
        log "apt-get source reported missing files; checking for the upstream tarballs"
}

# The newest file matching a glob in the sources folder, or failure.
source_file() {
    local found
    found=$(ls -1 "$windows_cache"/sources/$1 2>/dev/null | sort -V | tail -n 1)
    [[ -n "$found" ]] || { log "missing source: $1"; return 1; }
    echo "$found"
}

# Applies each patch that applies cleanly; reports the ones that do not.
apply_patches_that_apply() {
    local tree=$1
    shift
    local patch_file
    for patch_file in "$@"; do
        if patch -d "$tree" -p1 --dry-run --forward --silent <"$patch_file" >/dev/null 2>&1; then
            patch -d "$tree" -p1 --forward --silent <"$patch_file" >&2
            log "applied $(basename "$patch_file")"
        else
            log "skipped $(basename "$patch_file") (does not apply)"
        fi
    done
}
