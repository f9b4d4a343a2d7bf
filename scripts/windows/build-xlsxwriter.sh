#!/usr/bin/env bash
# Cross-builds libxlsxwriter 1.1.4 and the zlib it compresses with for 64-bit Windows, both from
# Debian's source packages, as static libraries (the program ships no DLL for them). The Windows
# Qt keeps its bundled zlib to itself, so zlib is built here too. libxlsxwriter uses its own
# minizip and tmpfileplus and writes numbers with its bundled dtoa (quicker than printf).
# The result (include/, lib/libxlsxwriter.a, lib/libz.a) lands in
# ~/.cache/tavorin/xlsxwriter-win-1.1.4-<hash of the build inputs>; when it is there already,
# the script only prints its path. The path is the last line on stdout.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prefix=$windows_cache/xlsxwriter-win-1.1.4-$(inputs_hash "$0" "$windows_toolchain")
if [[ -f "$prefix/.complete" ]]; then
    log "cached: $prefix"
    echo "$prefix"
    exit 0
fi

ensure_packages g++-mingw-w64-x86-64-posix dpkg-dev cmake ninja-build bzip2
started=$(date +%s)
fetch_debian_sources zlib libxlsxwriter
zlib_orig=$(source_file 'zlib_1.2.13*.orig.tar.*')
xlsx_orig=$(source_file 'libxlsxwriter_1.1.4*.orig.tar.*')

work=$windows_cache/work/$(basename "$prefix")
rm -rf "$work" "$prefix"
mkdir -p "$work/zlib" "$work/xlsx" "$prefix/include" "$prefix/lib"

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

log "libxlsxwriter: building"
tar -xf "$xlsx_orig" -C "$work/xlsx" --strip-components=1
cmake -S "$work/xlsx" -B "$work/xlsx-build" -G Ninja >"$work/configure.log" 2>&1 \
    -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$work/install" \
    -DBUILD_SHARED_LIBS=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF \
    -DUSE_DTOA_LIBRARY=ON \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/xlsx-build" --parallel "${TAVORIN_XLSXWRITER_JOBS:-4}" >"$work/build.log" 2>&1 || {
    grep -E -B2 -A8 'FAILED|error' "$work/build.log" | head -n 60 >&2
    exit 1
}
cmake --install "$work/xlsx-build" >"$work/install.log" 2>&1
cp -r "$work/install/include/." "$prefix/include/"
cp "$(find "$work/install" -name 'libxlsxwriter.a' | head -n 1)" "$prefix/lib/libxlsxwriter.a"
echo "build_s=$(($(date +%s) - started))" >"$prefix/.complete"
log "done in $(($(date +%s) - started)) s"
rm -rf "$work"
echo "$prefix"
