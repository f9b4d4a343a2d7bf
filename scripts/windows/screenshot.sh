#!/usr/bin/env bash
# Photographs the Windows console for the README (docs/windows-console.png): unpacks the zip of
# package.sh, adds the screenshot helper to it and runs it under Wine on a private Xvfb with the
# windows platform plugin, after loading examples/standard_flight.bin. Only the zip's own DLLs
# and plugins are on hand (no WINEPATH), so the picture also shows that the zip is complete.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$windows_root"

qt_prefix=$(bash scripts/windows/qt-prefix.sh) || {
    log "no Windows Qt in the cache: run scripts/windows/build-qt.sh first"
    exit 1
}
zip=$(bash scripts/windows/package.sh | tail -n 1)
bash scripts/windows/build.sh wine_screenshot >&2

work=$(mktemp -d)
cleanup() {
    stop_wine_prefix
    [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
(cd "$work" && cmake -E tar xf "$windows_root/$zip")
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
cp build/windows/tests/e2e/wine_screenshot.exe "$folder/"

start_xvfb 1600x1200
start_wine_prefix "$qt_prefix"
unset WINEPATH
# Windows' dialog fonts are not in Wine; DejaVu Sans stands in (the helper does the same for
# "Segoe UI").
for family in "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "$family" /t REG_SZ /d "DejaVu Sans" /f >/dev/null 2>&1
done
mkdir -p docs
rm -f docs/windows-console.png
(cd "$folder" && timeout 120 wine explorer /desktop=tavorin,1600x1200 wine_screenshot.exe \
    "Z:$windows_root/examples/standard_flight.bin" "Z:$windows_root/docs/windows-console.png")
[[ -s docs/windows-console.png ]] || { log "no screenshot was written"; exit 1; }
echo docs/windows-console.png
