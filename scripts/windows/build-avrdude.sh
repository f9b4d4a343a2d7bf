#!/usr/bin/env bash
# Cross-builds avrdude 7.1 for 64-bit Windows from Debian's avrdude source package: serial
# programmers only (jtag2updi and its kin), so no libusb, libftdi or hidapi; linked statically,
# so avrdude.exe needs no DLL of its own. The result (avrdude.exe and avrdude.conf) lands in
# ~/.cache/tavorin/avrdude-win-7.1-<hash of the build inputs>; when it is there already, the
# script only prints its path. The path is the last line on stdout.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prefix=$windows_cache/avrdude-win-7.1-$(inputs_hash "$0" \
    "$windows_toolchain")
if [[ -f "$prefix/.complete" ]]; then
    log "cached: $prefix"
    echo "$prefix"
    exit 0
fi

ensure_packages g++-mingw-w64-x86-64-posix dpkg-dev cmake ninja-build xz-utils flex bison
started=$(date +%s)
# Debian's Debian tarball for avrdude is not always served; the upstream tarball is enough.
fetch_debian_sources avrdude
orig=$(source_file 'avrdude_7.1+dfsg.orig.tar.*')

work=$windows_cache/work/$(basename "$prefix")
rm -rf "$work" "$prefix"
mkdir -p "$work"
tar -xf "$orig" -C "$work"
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
if debian=$(source_file 'avrdude_7.1+dfsg-*.debian.tar.*' 2>/dev/null); then
    tar -xf "$debian" -C "$work"
    [[ -f "$work/debian/patches/series" ]] &&
        apply_patches_that_apply "$src" $(sed -e '/^#/d' -e "s|^|$work/debian/patches/|" "$work/debian/patches/series")
fi

# The find root of the toolchain holds no libusb, libftdi, hidapi, libelf or readline for
# Windows, so avrdude configures itself for its serial programmers only.
cmake -S "$src" -B "$work/build" -G Ninja >"$work/configure.log" 2>&1 \
    -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$work/install" \
    -DCMAKE_EXE_LINKER_FLAGS="-static" \
    -DUSE_STATIC_LIBS=ON \
    -DHAVE_LIBHID=HAVE_LIBHID-NOTFOUND || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/build" --parallel "${TAVORIN_AVRDUDE_JOBS:-4}" >"$work/build.log" 2>&1 || {
    grep -E -B2 -A8 'FAILED|error' "$work/build.log" | head -n 60 >&2
    exit 1
}
cmake --install "$work/build" >"$work/install.log" 2>&1

mkdir -p "$prefix"
cp "$(find "$work/install" -name avrdude.exe | head -n 1)" "$prefix/avrdude.exe"
cp "$(find "$work/install" -name avrdude.conf | head -n 1)" "$prefix/avrdude.conf"
x86_64-w64-mingw32-strip "$prefix/avrdude.exe"
echo "build_s=$(($(date +%s) - started))" >"$prefix/.complete"
log "done in $(($(date +%s) - started)) s"
rm -rf "$work"
echo "$prefix"
