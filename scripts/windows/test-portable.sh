#!/usr/bin/env bash
# The portable zip as a Windows user has it: unpacked into a fresh Wine prefix that sees this
# machine's fonts (Noto Color Emoji among them), without WINEPATH, so only the zip's own DLLs
# and plugins are on hand.
#   - the console starts on the windows platform, shows its window and opens a dump named on
#     its command line (it copies the dump into its data folder once the flight shows);
#   - `png` draws the picture the Linux tool draws, within a few pixels;
#   - `-` input and `-o -` output carry a 51-byte dump holding CR LF and 0x1A byte for byte;
#   - every program carries the icon and the build's version resource.
#   scripts/windows/test-portable.sh <zip> <Linux build folder>
# Prints one line; exits 1 on the first failure. Run by scripts/windows/test.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$windows_root"
zip=$1
host_build=$2
linux_tool=$host_build/src/tool/tavorin-flight-tool
picture_difference=$host_build/tests/support/picture_difference
# Antialiased edges may round differently; the letters and lines must not move.
most_differing_pixels=16

console_pid=
work=$(mktemp -d)
cleanup() {
    [[ -n "$console_pid" ]] && kill "$console_pid" 2>/dev/null
    stop_wine_prefix
    [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
    echo "portable zip: FAILED ($*)"
    exit 1
}
# A step that fails without its own message still names its line.
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

[[ -f /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf ]] ||
    fail "no colour emoji font on this machine (fonts-noto-color-emoji)"
(cd "$work" && cmake -E tar xf "$windows_root/$zip")
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
start_xvfb 1400x1000 || fail "Xvfb"
start_wine_prefix "$TAVORIN_WINDOWS_QT" || fail "Wine prefix"
unset WINEPATH
# The prefix was made without a display; a new server starts the desktop on Xvfb's.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# The start, on the windows platform with every font of the machine.
(cd "$folder" && exec wine tavorin-flight-console.exe 'examples\standard_flight.bin') \
    >"$work/console.log" 2>&1 &
console_pid=$!
data_dir=$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/tavorin-flight-console
opened=
for _ in $(seq 120); do
    kill -0 "$console_pid" 2>/dev/null || break
    for copy in "$data_dir"/*/flights/*.bin; do
        [[ -f "$copy" ]] && cmp -s "$copy" examples/standard_flight.bin && opened=yes
    done
    [[ -n "$opened" ]] && break
    sleep 0.5
done
kill -0 "$console_pid" 2>/dev/null || {
    tail -n 20 "$work/console.log"
    fail "the console ended at start"
}
[[ -n "$opened" ]] || fail "the console did not open the dump within 60 s"
shown=
for _ in $(seq 60); do
    xwininfo -root -tree | grep -q '"Tavorin Flight Console"' && shown=yes && break
    sleep 0.5
done
[[ -n "$shown" ]] || fail "no console window on the screen"
kill -0 "$console_pid" 2>/dev/null || fail "the console ended after it opened the dump"
kill "$console_pid" 2>/dev/null
wait "$console_pid" 2>/dev/null || true
console_pid=

# The same picture as on Linux.
"$linux_tool" png examples/standard_flight.bin -o "$work/linux.png" || fail "Linux png"
(cd "$folder" && wine tavorin-flight-tool.exe png 'examples\standard_flight.bin' -o grafik.png) ||
    fail "png from the zip"
difference=$("$picture_difference" "$folder/grafik.png" "$work/linux.png" "$most_differing_pixels") ||
    fail "the Windows picture differs from the Linux one: $difference"

# Standard input and output in binary mode: a decodable dump whose bytes text mode would change.
# Cut to size in the file, not through `head`: a writer cut off by a reader that has had enough
# fails with SIGPIPE, and under pipefail that ended this script without a word.
{
    head -c 10 examples/arduino_summary.bin
    for _ in 1 2 3 4 5; do printf '\015\012\032\012\015\015\012\000\032\377'; done
} >"$work/dump51.bin"
truncate -s 51 "$work/dump51.bin"
[[ $(stat -c %s "$work/dump51.bin") -eq 51 ]] || fail "the 51-byte dump"
cp "$work/dump51.bin" "$folder/dump51.bin"
(cd "$folder" && wine tavorin-flight-tool.exe hex -) <"$work/dump51.bin" >"$work/windows-hex.out" ||
    fail "hex - under Wine"
"$linux_tool" hex "$work/dump51.bin" >"$work/linux-hex.out"
cmp "$work/windows-hex.out" "$work/linux-hex.out" >&2 ||
    fail "hex of the 51-byte dump through - differs from Linux"
# The report's own line ends are Windows' (its export writes text): through -o - as in a file.
(cd "$folder" && wine tavorin-flight-tool.exe report - -o -) <"$work/dump51.bin" \
    >"$work/stdout-report.txt" || fail "report - -o - under Wine"
(cd "$folder" && wine tavorin-flight-tool.exe report dump51.bin -o rapor.txt) ||
    fail "report to a file under Wine"
cmp "$work/stdout-report.txt" "$folder/rapor.txt" >&2 ||
    fail "report through - and -o - differs from the file"
(cd "$folder" && wine tavorin-flight-tool.exe png - -o -) <examples/standard_flight.bin \
    >"$work/stdout.png" || fail "png - -o - under Wine"
cmp "$work/stdout.png" "$folder/grafik.png" >&2 || fail "png through - and -o - differs from the file"

# Each program carries the icon (ICON and GROUP_ICON) and the version resource (VERSION) with
# the build's version text.
version=$(sed -n 's/^#define TAVORIN_VERSION "\(.*\)"$/\1/p' build/windows/generated/build_version.h)
version_utf16=$(printf '%s' "$version" | iconv -f UTF-8 -t UTF-16LE | xxd -p | tr -d '\n')
for program in tavorin-flight-console tavorin-flight-tool tavorin-flight-tool-png; do
    resources=$(x86_64-w64-mingw32-objdump -p "$folder/$program.exe")
    for type in 000003 00000e 000010; do
        grep -Eq "^[0-9a-f]+   Entry: ID: 0x$type," <<<"$resources" ||
            fail "$program.exe lacks resource type 0x$type"
    done
    xxd -p "$folder/$program.exe" | tr -d '\n' | grep -q "$version_utf16" ||
        fail "$program.exe does not carry the version $version"
done

echo "portable zip: the console started with every font of the machine and opened a dump; png matched Linux ($difference); - and -o - kept every byte; icons and version $version in every .exe"
