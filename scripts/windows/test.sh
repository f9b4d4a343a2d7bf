#!/usr/bin/env bash
# The Windows part of the test command. When the Windows Qt of build-qt.sh is in the cache:
# builds the Windows console and its tests, runs the suite under Wine (offscreen) in a fresh Wine
# prefix, then reads the emulated altimeter end to end: the Windows avrdude.exe through a COM
# name that Wine maps to the emulator's pty (jtag2updi, then serialupdi against the emulated
# UPDI target), then the Windows console doing a whole read; then the portable zip
# (test-portable.sh) and the installer (test-installer.sh), each in a prefix of its own. Prints
# what ran; without the cached Qt, one line saying it was skipped and how to
# build the cache. Details go to build/windows/wine-tests.log.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$windows_root"

if ! qt_prefix=$(bash scripts/windows/qt-prefix.sh); then
    echo "Windows: skipped (no cached Windows Qt; build it once with: bash scripts/windows/build-qt.sh)"
    exit 0
fi

mkdir -p build/windows
log_file=$windows_root/build/windows/wine-tests.log
: >"$log_file"
exec 3>&1 >>"$log_file" 2>&1
fail() {
    echo "Windows: FAILED ($*); see $log_file" >&3
    exit 1
}

emulator_pid=
updi_emulator_pid=
work=$(mktemp -d)
cleanup() {
    [[ -n "$emulator_pid" ]] && kill "$emulator_pid" 2>/dev/null
    [[ -n "$updi_emulator_pid" ]] && kill "$updi_emulator_pid" 2>/dev/null
    stop_wine_prefix
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

avrdude_dir=$(bash scripts/windows/build-avrdude.sh | tail -n 1) || fail "avrdude.exe build"
bash scripts/windows/build.sh || fail "Windows build"
# The emulated programmer, the Linux tool (whose pictures the Windows ones must match) and the
# picture comparison are Linux programs, from a Linux build folder of this suite's own: a
# user's build/default may use another generator and is never reconfigured here.
host_build=build/windows-host
cmake -S . -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVORIN_BUILD_BENCH=OFF \
    >/dev/null || fail "Linux helper configure"
cmake --build "$host_build" --parallel "${TAVORIN_JOBS:-6}" \
    --target jtag2updi_emulator updi_emulator tavorin-flight-tool picture_difference || fail "Linux helper build"
emulator=$host_build/tests/support/jtag2updi_emulator
updi_emulator=$host_build/tests/support/updi_emulator

start_wine_prefix "$qt_prefix" || fail "Wine prefix"
jobs=${TAVORIN_JOBS:-$(nproc)}
export TAVORIN_WINDOWS_QT=$qt_prefix
# A Wine program now and then fails to start at all under heavy load (no output, 0.01 s); one
# more try for a failed test keeps that from failing the run, while a real failure fails twice.
ctest --preset windows --parallel "$jobs" --timeout 120 --repeat until-pass:2 ||
    fail "tests under Wine"
test_count=$(ctest --preset windows -N | awk '/Total Tests:/ { print $3 }')

# End to end. A COM name that the prefix does not map yet, linked to the emulator's pty.
image=$windows_root/examples/standard_flight.bin
com_number=7
while [[ -e "$WINEPREFIX/dosdevices/com$com_number" ]]; do com_number=$((com_number + 1)); done
port=COM$com_number
"$emulator" --link "$WINEPREFIX/dosdevices/com$com_number" "$image" >"$work/emulator.out" &
emulator_pid=$!
for _ in $(seq 100); do [[ -L "$WINEPREFIX/dosdevices/com$com_number" ]] && break; sleep 0.1; done
[[ -L "$WINEPREFIX/dosdevices/com$com_number" ]] || fail "emulator did not come up"
# Serial drivers register their COM names here; the console lists its ports from this key.
wine reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\TavorinEmulator' /t REG_SZ \
    /d "$port" /f || fail "SERIALCOMM entry"

(cd "$work" && timeout 60 wine "$avrdude_dir/avrdude.exe" -C "Z:$avrdude_dir/avrdude.conf" -p t1616 \
    -c jtag2updi -P "$port" -U eeprom:r:avrdude-dump.bin:r) || fail "avrdude.exe read"
cmp "$work/avrdude-dump.bin" "$image" || fail "avrdude.exe read other bytes than the EEPROM's"

# The same read through serialupdi: a USB-serial adapter's echo and the UPDI target behind it,
# on the next free COM name.
updi_com_number=$((com_number + 1))
while [[ -e "$WINEPREFIX/dosdevices/com$updi_com_number" ]]; do updi_com_number=$((updi_com_number + 1)); done
"$updi_emulator" --link "$WINEPREFIX/dosdevices/com$updi_com_number" "$image" >"$work/updi-emulator.out" &
updi_emulator_pid=$!
for _ in $(seq 100); do [[ -L "$WINEPREFIX/dosdevices/com$updi_com_number" ]] && break; sleep 0.1; done
[[ -L "$WINEPREFIX/dosdevices/com$updi_com_number" ]] || fail "UPDI emulator did not come up"
(cd "$work" && timeout 60 wine "$avrdude_dir/avrdude.exe" -C "Z:$avrdude_dir/avrdude.conf" -p t1616 \
    -c serialupdi -P "COM$updi_com_number" -U eeprom:r:serialupdi-dump.bin:r) ||
    fail "avrdude.exe serialupdi read"
cmp "$work/serialupdi-dump.bin" "$image" ||
    fail "avrdude.exe read other bytes through serialupdi than the EEPROM's"
kill "$updi_emulator_pid" 2>/dev/null
updi_emulator_pid=

# The console finds avrdude.exe where a user unpacks it: tools\ beside the program.
e2e_dir=build/windows/tests/e2e
mkdir -p "$e2e_dir/tools"
cp "$avrdude_dir/avrdude.exe" "$avrdude_dir/avrdude.conf" "$e2e_dir/tools/"
console_read() {
    TAVORIN_E2E_PORT=$port TAVORIN_E2E_IMAGE="Z:$image" WINEQT_QPA_PLATFORM=offscreen \
        WINEQT_FORCE_STDERR_LOGGING=1 WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu' \
        timeout 120 wine "$e2e_dir/test_wine_read_workflow.exe"
}
console_read || fail "console read under Wine"
# Once more for a user whose profile folder the code page cannot name (Barış under Wine's code
# page 1252): avrdude.exe takes its command line in that code page.
mkdir -p "$WINEPREFIX/drive_c/users/Barış/AppData/Roaming"
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
    /v AppData /t REG_EXPAND_SZ /d 'C:\users\Barış\AppData\Roaming' /f || fail "AppData entry"
console_read || fail "console read under Wine with its data in a folder named Barış"
[[ -d "$WINEPREFIX/drive_c/users/Barış/AppData/Roaming/qttest" ]] ||
    fail "the console's data folder was not under Barış"

kill "$emulator_pid" 2>/dev/null
emulator_pid=

# What a Windows user downloads: the zip and the installer, each in a fresh prefix of its own.
zip=$(bash scripts/windows/package.sh | tail -n 1) || fail "zip"
portable=$(bash scripts/windows/test-portable.sh "$zip" "$host_build" | tail -n 1) || fail "$portable"
setup=$(bash scripts/windows/installer.sh | tail -n 1) || fail "installer build"
installer=$(bash scripts/windows/test-installer.sh "$setup" | tail -n 1) || fail "$installer"

echo "Windows: ran $test_count tests under Wine, avrdude.exe read the emulated EEPROM on $port (jtag2updi) and COM$updi_com_number (serialupdi), the console loaded it, also with its data under a folder named Barış" >&3
echo "Windows: $portable" >&3
echo "Windows: $installer" >&3
