#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root, starts the installed console in
# a virtual X display and checks that its window comes up, that it found its resources in the
# installed layout and that it created its data folder.
set -euo pipefail

build_dir=$1
work=$(mktemp -d)
console_pid=
cleanup() {
    [[ -n "$console_pid" ]] && kill "$console_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f "$work/console.log" ]] && sed 's/^/console: /' "$work/console.log" >&2
    exit 1
}

(cd "$build_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
[[ -n "$deb" ]] || fail "no .deb produced"

# Read whole before matching: grep -q would close the pipe early and, with pipefail, fail it.
info=$(dpkg-deb --info "$deb")
grep -q 'Package: tavorin-flight-console' <<<"$info" || fail "package name"
grep -q 'Depends:.*libqt6widgets6' <<<"$info" || fail "Qt dependency not declared"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tavorin-flight-console \
    usr/share/tavorin-flight-console/logo.png \
    usr/share/tavorin-flight-console/tools/README.txt \
    usr/share/applications/tavorin-flight-console.desktop \
    usr/share/icons/hicolor/128x128/apps/tavorin-flight-console.png; do
    [[ -e "$root/$file" ]] || fail "missing $file"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/tavorin-flight-console.desktop" ||
        fail "desktop entry does not validate"
fi

export XDG_DATA_HOME="$work/data"
export HOME="$work/home"
mkdir -p "$HOME"
data_dir="$XDG_DATA_HOME/tavorin-flight-console/Tavorin Altimeter"
tools_line="DEBUG: Gömülü tools klasörü kullanılıyor: $root/usr/share/tavorin-flight-console/tools"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'cleanup; kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "no virtual display"

QT_QPA_PLATFORM=xcb "$root/usr/bin/tavorin-flight-console" >"$work/console.log" 2>&1 &
console_pid=$!

window_up=
for _ in $(seq 150); do
    kill -0 "$console_pid" 2>/dev/null || fail "console exited early"
    windows=$(xwininfo -root -tree 2>/dev/null || true)
    if grep -q '"Tavorin Flight Console"' <<<"$windows"; then
        window_up=yes
        break
    fi
    sleep 0.1
done
[[ -n "$window_up" ]] || fail "window did not come up"
[[ -d "$data_dir" ]] || fail "data folder not created: $data_dir"
grep -qxF "$tools_line" "$work/console.log" || fail "resources not found in the installed layout"
sleep 1
kill -0 "$console_pid" 2>/dev/null || fail "console died after start"
echo "package test passed: $(basename "$deb")"
