#!/usr/bin/env bash
# Cross-builds Qt 6.4.2 for 64-bit Windows from Debian's qt6-base source package: Core, Gui,
# Widgets, PrintSupport, Test and Sql (with a SQLite driver built from Debian's sqlite3 source), the windows
# and offscreen platform plugins and the Windows styles; no OpenGL, D-Bus or network. Host tools
# (moc, rcc, uic) come from Debian's installed Qt. The result lands in
# ~/.cache/tavorin/qt6-win-6.4.2-<hash of the build inputs>; when it is there already, the script
# only prints its path. The path is the last line on stdout.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prefix=$(bash "$windows_root/scripts/windows/qt-prefix.sh") && {
    log "cached: $prefix"
    echo "$prefix"
    exit 0
}

ensure_packages g++-mingw-w64-x86-64-posix dpkg-dev cmake ninja-build patch xz-utils tcl \
    qt6-base-dev qt6-base-dev-tools
jobs=${TAVORIN_QT_JOBS:-8}
work=$windows_cache/work/$(basename "$prefix")
started=$(date +%s)

fetch_debian_sources qt6-base sqlite3
qt_orig=$(source_file 'qt6-base_6.4.2+dfsg.orig.tar.*')
sqlite_orig=$(source_file 'sqlite3_3.40.1.orig.tar.*')

rm -rf "$work" "$prefix"
mkdir -p "$work"

# --- SQLite: Debian's fixes, then the single-file amalgamation, cross-compiled to a static
# library that the Qt SQLite driver links in (so no separate sqlite3.dll to ship).
log "sqlite3: preparing"
tar -xf "$sqlite_orig" -C "$work"
sqlite_src=$(ls -d "$work"/sqlite3-*/)
if sqlite_debian=$(source_file 'sqlite3_3.40.1-*.debian.tar.*'); then
    tar -xf "$sqlite_debian" -C "$work"
    # The fixes only; the rest of Debian's series is about Debian's own packaging.
    apply_patches_that_apply "$sqlite_src" "$work"/debian/patches/000[0-9]-*.patch \
        "$work"/debian/patches/41-*.patch "$work"/debian/patches/42-*.patch
    rm -rf "$work/debian"
fi
mkdir -p "$work/sqlite-build" "$work/sqlite/include" "$work/sqlite/lib"
(cd "$work/sqlite-build" && "$sqlite_src/configure" --disable-tcl >"$work/sqlite.log" 2>&1 &&
    make sqlite3.c >>"$work/sqlite.log" 2>&1) || {
    tail -n 40 "$work/sqlite.log" >&2
    exit 1
}
x86_64-w64-mingw32-gcc-posix -O2 -c "$work/sqlite-build/sqlite3.c" -o "$work/sqlite-build/sqlite3.o" \
    -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_COLUMN_METADATA
x86_64-w64-mingw32-gcc-ar-posix rcs "$work/sqlite/lib/libsqlite3.a" "$work/sqlite-build/sqlite3.o"
cp "$work/sqlite-build/sqlite3.h" "$work/sqlite-build/sqlite3ext.h" "$work/sqlite/include/"

# --- Qt: Debian's security fixes, then the cross build.
log "qt6-base: preparing"
tar -xf "$qt_orig" -C "$work"
qt_src=$(ls -d "$work"/qtbase-everywhere-src-*/)
if qt_debian=$(source_file 'qt6-base_6.4.2+dfsg-*.debian.tar.*'); then
    tar -xf "$qt_debian" -C "$work"
    apply_patches_that_apply "$qt_src" "$work"/debian/patches/cve-*
    rm -rf "$work/debian"
fi

log "qt6-base: configuring"
configure_started=$(date +%s)
off=(network dbus concurrent xml opengl vulkan tabletevent direct2d1_1 icu zstd
    system_zlib system_png system_jpeg system_pcre2 system_harfbuzz system_freetype
    sql_odbc sql_psql sql_mysql sql_ibase sql_oci sql_db2)
feature_flags=()
for feature in "${off[@]}"; do feature_flags+=("-DFEATURE_$feature=OFF"); done
cmake -S "$qt_src" -B "$work/qt-build" -G Ninja >"$work/qt-configure.log" 2>&1 \
    -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_EXAMPLES=OFF \
    -DINPUT_opengl=no \
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON \
    -DSQLite3_INCLUDE_DIR="$work/sqlite/include" \
    -DSQLite3_LIBRARY="$work/sqlite/lib/libsqlite3.a" \
    "${feature_flags[@]}" || {
    tail -n 60 "$work/qt-configure.log" >&2
    exit 1
}
grep -E 'Qt Sql|SQLite|Windows|Offscreen|OpenGL  |D-Bus  ' "$work/qt-configure.log" >&2 || true

log "qt6-base: building with $jobs jobs"
build_started=$(date +%s)
nice -n 10 cmake --build "$work/qt-build" --parallel "$jobs" >"$work/qt-build.log" 2>&1 || {
    grep -E -B2 -A8 'FAILED|error:' "$work/qt-build.log" | head -n 80 >&2
    exit 1
}
build_ended=$(date +%s)
cmake --install "$work/qt-build" >"$work/qt-install.log" 2>&1 || {
    tail -n 30 "$work/qt-install.log" >&2
    exit 1
}
cp "$work/sqlite/include/"sqlite3*.h "$prefix/include/" 2>/dev/null || true
{
    echo "configure_s=$((build_started - configure_started))"
    echo "build_s=$((build_ended - build_started))"
    echo "total_s=$(($(date +%s) - started))"
    echo "jobs=$jobs"
} >"$prefix/.complete"
log "done in $(($(date +%s) - started)) s (build $((build_ended - build_started)) s with $jobs jobs)"
# The build folder is large (about 870 MB) and nothing needs it once installed.
rm -rf "$work"
echo "$prefix"
