#!/usr/bin/env bash
# Builds the Debian package, checks it as Debian does (lintian: no error, no warning; the
# AppStream metainfo; the manual pages), unpacks it into a temporary root, runs the installed
# command-line tool, starts the installed console in a virtual X display and checks that its
# window comes up, that it found its resources in the installed layout and that it created its
# data folder.
set -euo pipefail

build_dir=$1
source_dir=$2
work=$(mktemp -d)
console_pid=
release_built=
cleanup() {
    [[ -n "$console_pid" ]] && kill "$console_pid" 2>/dev/null || true
    # The release pass below rebuilt the programs with the release's version: build them back.
    [[ -n "$release_built" ]] && cmake --build "$build_dir" >/dev/null 2>&1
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
grep -q 'Depends:.*libqt6sql6-sqlite' <<<"$info" || fail "SQLite driver of the logbook not declared"
grep -q 'Depends:.*fonts-liberation2' <<<"$info" || fail "the pictures' font not declared"

grep -q 'Recommends:.*fonts-noto-color-emoji' <<<"$info" || fail "emoji font not recommended"
grep -qx ' \.' <<<"$(dpkg-deb --field "$deb" Description)" || fail "no extended description"
version=$(dpkg-deb --field "$deb" Version)

# Lintian as a Debian user would run it: errors and warnings fail; information tags are shown.
lint() {
    local package=$1 log="$work/lintian-$(basename "$1").log"
    lintian --tag-display-limit 0 --display-info --pedantic "$package" >"$log" 2>&1 || true
    sed 's/^/lintian: /' "$log" | grep -v 'running with root privileges' || true
    if grep -Eq '^[EW]: ' "$log"; then
        fail "lintian reports errors or warnings for $(basename "$package")"
    fi
}
lint "$deb"

# The same package built as the release: a development build's changelog entry comes first and
# hides the release's own entry from lintian, so the release is linted on its own.
release_built=yes
# CPack reads the version before it builds: write the release's version files first.
TAVORIN_RELEASE_BUILD=1 cmake --build "$build_dir" --target tavorin_version_files tavorin_package_docs \
    >"$work/release-version.log" 2>&1 || { cat "$work/release-version.log" >&2; fail "release version"; }
(cd "$build_dir" && TAVORIN_RELEASE_BUILD=1 cpack -G DEB -B "$work/release" >"$work/cpack-release.log" 2>&1) ||
    { cat "$work/cpack-release.log" >&2; fail "cpack of the release failed"; }
release_deb=$(find "$work/release" -maxdepth 1 -name '*.deb' | head -n 1)
[[ -n "$release_deb" ]] || fail "no release .deb produced"
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[[ "$(dpkg-deb --field "$release_deb" Version)" == "$project_version" ]] ||
    fail "release package's version is not $project_version"
lint "$release_deb"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tavorin-flight-console usr/bin/tavorin-flight-tool \
    usr/libexec/tavorin-flight-console/tavorin-flight-tool-png \
    usr/share/tavorin-flight-console/logo.png \
    usr/share/tavorin-flight-console/tools/README.txt \
    usr/share/applications/tavorin-flight-console.desktop \
    usr/share/mime/packages/tavorin-flight-console.xml \
    usr/share/metainfo/example.tavorin.flight_console.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/tavorin-flight-console.svg \
    usr/share/man/man1/tavorin-flight-console.1.gz usr/share/man/man1/tavorin-flight-tool.1.gz \
    usr/share/doc/tavorin-flight-console/copyright \
    usr/share/doc/tavorin-flight-console/changelog.gz; do
    [[ -e "$root/$file" ]] || fail "missing $file"
done
for size in 16 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/tavorin-flight-console.png"
    [[ -e "$icon" ]] || fail "missing ${size}px icon"
    grep -q "PNG image data, $size x $size," <<<"$(file "$icon")" || fail "${size}px icon's size"
done
for program in bin/tavorin-flight-console bin/tavorin-flight-tool \
    libexec/tavorin-flight-console/tavorin-flight-tool-png; do
    grep -q ', stripped' <<<"$(file "$root/usr/$program")" || fail "$program not stripped"
done
zcat "$root/usr/share/doc/tavorin-flight-console/changelog.gz" | head -n 1 |
    grep -qF "tavorin-flight-console ($version) " || fail "changelog's first entry is not $version"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/tavorin-flight-console.desktop" ||
        fail "desktop entry does not validate"
fi
desktop=$(<"$root/usr/share/applications/tavorin-flight-console.desktop")
grep -qx 'Exec=tavorin-flight-console %f' <<<"$desktop" || fail "desktop entry does not pass the file"
grep -qx 'MimeType=application/x-tavorin-eeprom-dump;' <<<"$desktop" || fail "desktop MimeType"

metainfo="$root/usr/share/metainfo/example.tavorin.flight_console.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "metainfo does not validate"; }
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[[ -n "$release" && "$version" == "$release"* ]] || fail "metainfo release $release vs $version"

# Manual pages: they render without complaint and name every subcommand and option.
for page in tavorin-flight-console tavorin-flight-tool; do
    rendered=$(MANWIDTH=100 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/$page.1.gz" \
        2>"$work/man.log") || fail "man page $page does not render"
    [[ -s "$work/man.log" ]] && { cat "$work/man.log" >&2; fail "man page $page has warnings"; }
    grep -q -- '--version' <<<"$rendered" || fail "man page $page lacks --version"
done
tool_page=$(MANWIDTH=100 man -E UTF-8 -l "$root/usr/share/man/man1/tavorin-flight-tool.1.gz")
for subcommand in info report csv png hex read; do
    grep -Eq "^ +tavorin-flight-tool $subcommand " <<<"$tool_page" ||
        fail "man page's synopsis lacks $subcommand"
    grep -Eq "^ +$subcommand " <<<"$tool_page" || fail "man page does not describe $subcommand"
done
for key in sample_rate_hz synthesized baseline_pressure_pa max_descent_velocity_m_s \
    landing_speed_m_s sample_rate_check; do
    grep -q "$key" <<<"$tool_page" || fail "man page lacks the JSON key $key"
done

export XDG_DATA_HOME="$work/data"
export HOME="$work/home"
mkdir -p "$HOME"

# The installed tool: its version is the package's, and it decodes a sample from anywhere.
tool="$root/usr/bin/tavorin-flight-tool"
[[ "$("$tool" --version)" == "tavorin-flight-tool $version (git "* ]] || fail "tool --version"
[[ "$("$root/usr/bin/tavorin-flight-console" --version)" == "tavorin-flight-console $version "* ]] ||
    fail "console --version"
"$tool" info "$source_dir/examples/standard_flight.bin" --json >"$work/info.json" ||
    fail "installed tool's info failed"
grep -q '"sample_count": 58' "$work/info.json" || fail "installed tool's info output"
"$tool" png "$source_dir/examples/standard_flight.bin" -o "$work/graph.png" ||
    fail "installed tool's png failed"
grep -q 'PNG image data, 1600 x 900' <<<"$(file "$work/graph.png")" || fail "tool's picture"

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
