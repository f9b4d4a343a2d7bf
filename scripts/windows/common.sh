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

# The mingw-w64 runtime DLLs that every program of the Windows build needs beside it.
mingw_runtime_dlls() {
    local name
    for name in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name="$name")"
    done
}

# A fresh Wine prefix in a temporary folder, its own wineserver kept running until
# stop_wine_prefix. Wine drops Unix variables named QT_*; WINEQT_* reach the programs as QT_*.
start_wine_prefix() {
    local qt_prefix=$1
    ensure_packages wine wine64
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tavorin-wine.XXXXXX")
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    local path_entries=("Z:$qt_prefix/bin") dll
    while read -r dll; do path_entries+=("Z:$(dirname "$dll")"); done < <(mingw_runtime_dlls)
    WINEPATH=$(printf '%s\n' "${path_entries[@]}" | awk '!seen[$0]++' | paste -sd';')
    export WINEPATH
    # A persistent server keeps the volatile HKLM\HARDWARE entries between Wine programs.
    wineserver -p
    env -u DISPLAY wineboot -i >/dev/null 2>&1
    # A crashing program ends instead of waiting in Wine's debugger.
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
        /t REG_SZ /d "" /f >/dev/null 2>&1
}

stop_wine_prefix() {
    [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]] || return 0
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}

# A private Xvfb on a display number that the X server picks itself (-displayfd), so two runs
# never race for one. Sets DISPLAY and XVFB_PID.
start_xvfb() {
    ensure_packages xvfb
    local fifo_dir
    fifo_dir=$(mktemp -d)
    mkfifo "$fifo_dir/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x900}x24" -nolisten tcp 3>"$fifo_dir/display" \
        >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo_dir/display" || number=
    rm -rf "$fifo_dir"
    [[ -n "$number" ]] || { log "Xvfb did not start"; return 1; }
    export DISPLAY=:$number XVFB_PID
}
