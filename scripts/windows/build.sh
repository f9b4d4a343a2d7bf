#!/usr/bin/env bash
# Builds the console, its tests and its tools for 64-bit Windows (preset windows) against the
# Windows Qt that build-qt.sh left in the cache and the zlib of build-zlib.sh.
# Fails when that Qt is not there.
#   scripts/windows/build.sh [ninja targets...]
set -euo pipefail
source "$(dirname "$0")/common.sh"

if ! TAVORIN_WINDOWS_QT=$(bash "$windows_root/scripts/windows/qt-prefix.sh"); then
    log "no Windows Qt in the cache: run scripts/windows/build-qt.sh first"
    exit 1
fi
export TAVORIN_WINDOWS_QT
# zlib, which the workbooks are deflated with, built once into the cache (the path is its
# script's last line).
TAVORIN_WINDOWS_ZLIB=$(bash "$windows_root/scripts/windows/build-zlib.sh" | tail -n 1)
export TAVORIN_WINDOWS_ZLIB
cd "$windows_root"
configure_log=$(mktemp)
trap 'rm -f "$configure_log"' EXIT
cmake --preset windows >"$configure_log" 2>&1 || {
    cat "$configure_log" >&2
    exit 1
}
targets=()
(($# > 0)) && targets=(--target "$@")
cmake --build --preset windows --parallel "${TAVORIN_JOBS:-6}" "${targets[@]}"
