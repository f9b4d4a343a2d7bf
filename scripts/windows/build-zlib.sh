#!/usr/bin/env bash
# Cross-builds zlib for 64-bit Windows from Debian's source package, as a static library (the
# program ships no DLL for it): the workbooks are deflated with it. The Windows Qt keeps its
# bundled zlib to itself, so it is built here.
# The result (include/zlib.h, include/zconf.h, lib/libz.a) lands in
# ~/.cache/tavorin/zlib-win-1.2.13-<hash of the build inputs>; when it is there already, the
# script only prints its path. The path is the last line on stdout.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prefix=$windows_cache/zlib-win-1.2.13-$(inputs_hash "$0" "$windows_toolchain")
if [[ -f "$prefix/.complete" ]]; then
    log "cached: $prefix"
    echo "$prefix"
    exit 0
fi

ensure_packages g++-mingw-w64-x86-64-posix dpkg-dev bzip2
started=$(date +%s)
fetch_debian_sources zlib
zlib_orig=$(source_file 'zlib_1.2.13*.orig.tar.*')

work=$windows_cache/work/$(basename "$prefix")
rm -rf "$work" "$prefix"
mkdir -p "$work/zlib" "$prefix/include" "$prefix/lib"

log "zlib: building"
tar -xf "$zlib_orig" -C "$work/zlib" --strip-components=1
# Debian's tarball leaves out zlib's win32 makefiles: the library's sources are compiled as is.
(cd "$work/zlib" &&
    for source in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
        inflate inftrees trees uncompr zutil; do
        x86_64-w64-mingw32-gcc-posix -O2 -c "$source.c" -o "$source.o" || exit 1
    done &&
    x86_64-w64-mingw32-gcc-ar-posix rcs libz.a ./*.o) >"$work/zlib.log" 2>&1 || {
    tail -n 40 "$work/zlib.log" >&2
    exit 1
}
cp "$work/zlib/libz.a" "$prefix/lib/"
cp "$work/zlib/zlib.h" "$work/zlib/zconf.h" "$prefix/include/"
echo "build_s=$(($(date +%s) - started))" >"$prefix/.complete"
log "done in $(($(date +%s) - started)) s"
rm -rf "$work"
echo "$prefix"
