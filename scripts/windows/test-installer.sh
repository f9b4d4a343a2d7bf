#!/usr/bin/env bash
# The installer of installer.sh as a user runs it, in a fresh Wine prefix without WINEPATH:
# silent install (/S) into the per-user programs folder, the console's --version, the tool's
# info, a dump opened through the command line of the program's own file type, the tool on PATH
# only with /PATH, then a silent uninstall: the program's files, shortcut, registry entries and
# PATH entry gone, the user's other PATH entries and the data folder kept.
#   scripts/windows/test-installer.sh <setup.exe>
# Prints one line; exits 1 on the first failure. Run by scripts/windows/test.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$windows_root"
setup=$windows_root/$1

console_pid=
cleanup() {
    [[ -n "$console_pid" ]] && kill "$console_pid" 2>/dev/null
    stop_wine_prefix
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
    echo "installer: FAILED ($*)"
    exit 1
}

start_wine_prefix "$TAVORIN_WINDOWS_QT" || fail "Wine prefix"
unset WINEPATH
user=$(whoami)
users_dir=$WINEPREFIX/drive_c/users/$user
install_dir=$users_dir/AppData/Local/Programs/Tavorin\ Flight\ Console
data_dir=$users_dir/AppData/Roaming/tavorin-flight-console
shortcut=$users_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Tavorin\ Flight\ Console.lnk
classes='HKCU\Software\Classes'
progid=TavorinFlightConsole.Dump
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TavorinFlightConsole'
old_path='C:\eski\araclar'

# The value of a registry entry (default value without a name), or failure.
reg_value() {
    local key=$1 name=${2:-} out
    if [[ -n "$name" ]]; then
        out=$(wine reg query "$key" /v "$name" 2>/dev/null) || return 1
    else
        out=$(wine reg query "$key" /ve 2>/dev/null) || return 1
    fi
    # Wine's reg shows a default value that was never set as "(value not set)".
    printf '%s\n' "$out" | tr -d '\r' | sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *//p' | head -n 1 |
        sed 's/^(value not set)$//'
}
path_value() { reg_value 'HKCU\Environment' Path || true; }

wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$old_path" /f >/dev/null 2>&1 ||
    fail "PATH entry"
wine "$setup" /S || fail "silent install"
[[ -f "$install_dir/tavorin-flight-console.exe" ]] || fail "no program in $install_dir"
[[ -f "$install_dir/uninstall.exe" ]] || fail "no uninstaller"
[[ -f "$shortcut" ]] || fail "no Start-menu entry"
[[ "$(path_value)" == "$old_path" ]] || fail "PATH changed without /PATH: $(path_value)"

windows_dir='C:\users\'$user'\AppData\Local\Programs\Tavorin Flight Console'
version=$(wine "$windows_dir\\tavorin-flight-console.exe" --version | tr -d '\r') ||
    fail "console --version"
expected_version=$(sed -n 's/^#define TAVORIN_VERSION "\(.*\)"$/\1/p' build/windows/generated/build_version.h)
[[ "$version" == *"$expected_version"* ]] || fail "--version said: $version"
info=$(wine "$windows_dir\\tavorin-flight-tool.exe" info "$windows_dir\\examples\\standard_flight.bin") ||
    fail "tool info"
grep -q '^Dosya: .*standard_flight.bin (256 bayt)' <<<"$info" || fail "tool info said: $info"

# "Open with": the program's own type, never the .bin extension itself.
command=$(reg_value "$classes\\$progid\\shell\\open\\command") || fail "no open command"
[[ "$command" == "\"$windows_dir\\tavorin-flight-console.exe\" \"%1\"" ]] ||
    fail "open command: $command"
reg_value "$classes\\.bin\\OpenWithProgids" "$progid" >/dev/null || fail "not in .bin's Open with"
[[ -z "$(reg_value "$classes\\.bin" || true)" ]] || fail ".bin was taken over"
mkdir -p "$users_dir/Documents"
cp examples/arduino_summary.bin "$users_dir/Documents/ucus.bin"
program=${command#\"}
program=${program%%\"*}
WINEQT_QPA_PLATFORM=offscreen wine "$program" 'C:\users\'"$user"'\Documents\ucus.bin' \
    >/dev/null 2>&1 &
console_pid=$!
opened=
for _ in $(seq 120); do
    for copy in "$data_dir"/*/flights/*.bin; do
        [[ -f "$copy" ]] && cmp -s "$copy" examples/arduino_summary.bin && opened=yes
    done
    [[ -n "$opened" ]] && break
    kill -0 "$console_pid" 2>/dev/null || break
    sleep 0.5
done
[[ -n "$opened" ]] || fail "the dump opened through the file type did not reach the console"
kill "$console_pid" 2>/dev/null
wait "$console_pid" 2>/dev/null || true
console_pid=

# The tool on PATH when ticked, here through /PATH over the same installation.
wine "$setup" /S /PATH || fail "install with /PATH"
[[ "$(path_value)" == "$old_path;$windows_dir" ]] || fail "PATH with /PATH: $(path_value)"

echo "kept" >"$data_dir/kullanici-notu.txt"
data_files=$(cd "$data_dir" && find . -type f | sort)
uninstaller=$(reg_value "$uninstall_key" QuietUninstallString) || fail "no uninstall entry"
[[ "$uninstaller" == "\"$windows_dir\\uninstall.exe\" /S" ]] || fail "uninstall command: $uninstaller"
# The uninstaller copies itself away and returns at once; the folder goes when it is done.
wine "$windows_dir\\uninstall.exe" /S || fail "silent uninstall"
for _ in $(seq 120); do
    [[ -e "$install_dir" ]] || break
    sleep 0.5
done
[[ ! -e "$install_dir" ]] || fail "left behind: $(cd "$install_dir" && find . | head -n 5 | tr '\n' ' ')"
[[ ! -e "$shortcut" ]] || fail "the Start-menu entry stayed"
for key in "$classes\\$progid" "$classes\\Applications\\tavorin-flight-console.exe" "$uninstall_key"; do
    wine reg query "$key" >/dev/null 2>&1 && fail "registry key stayed: $key"
done
reg_value "$classes\\.bin\\OpenWithProgids" "$progid" >/dev/null && fail "Open with entry stayed"
[[ "$(path_value)" == "$old_path" ]] || fail "PATH after uninstall: $(path_value)"
[[ "$(cd "$data_dir" && find . -type f | sort)" == "$data_files" ]] || fail "the data folder changed"

echo "installer: silent install, --version, info, a dump opened through its file type, PATH only with /PATH; the uninstall removed every file and entry and kept the data folder"
