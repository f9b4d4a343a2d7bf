#!/usr/bin/env bash
# Photographs the console for the README, each shot on a private Xvfb screen:
# the analysis page and a comparison (docs/flight-analysis.png, docs/flight-comparison.png),
# examples/standard_flight.bin read at 2 Hz and compared with examples/simulation_openrocket.csv;
# the logbook page (docs/logbook.png) over a handful of made-up flights; and the settings page
# (docs/settings.png) with a refused rate. Needs a default build.
set -euo pipefail
cd "$(dirname "$0")/.."
helpers=build/default/tests/e2e
for helper in analysis_screenshot logbook_screenshot settings_screenshot; do
    [[ -x $helpers/$helper ]] || { echo "build the default preset first" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb_pid=
trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

# Photographs <shot> (docs/<shot>.png) on a fresh Xvfb screen of <size> at a free display
# number, 3 s after starting the helper with a fresh data folder holding config.json; waits
# for the helper to end.
#   photograph <shot> <size> <helper> <arguments>...
photograph() {
    local shot=$1 size=$2
    shift 2
    local display_file="$work/$shot.display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    # Xvfb writes the number it took once it accepts clients.
    local waited=0
    until [[ -s $display_file ]]; do
        ((waited++ < 100)) || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    local display_number
    display_number=$(<"$display_file")
    export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/$shot"
    local config_dir="$XDG_DATA_HOME/tavorin-flight-console/Tavorin Altimeter"
    mkdir -p "$config_dir"
    printf '{\n  "flight_frequency": 2\n}' >"$config_dir/config.json"
    "$@" &
    local helper_pid=$!
    sleep 3
    import -window root "docs/$shot.png"
    wait "$helper_pid" || true # a helper under `timeout` ends by being stopped
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

mkdir -p docs
photograph flight-analysis 1400x860 "$helpers/analysis_screenshot" examples/standard_flight.bin \
    analysis examples/simulation_openrocket.csv 4
photograph flight-comparison 1400x860 "$helpers/analysis_screenshot" examples/standard_flight.bin \
    compare examples/simulation_openrocket.csv 4
# Wider, so that every column of the list shows whole.
photograph logbook 1720x900 "$helpers/logbook_screenshot" 4
# The settings page photographs itself (the window's own picture, on an offscreen 1920x1080
# screen).
settings_home="$work/settings"
mkdir -p "$settings_home/tavorin-flight-console/Tavorin Altimeter"
printf '{\n  "flight_frequency": 2\n}' \
    >"$settings_home/tavorin-flight-console/Tavorin Altimeter/config.json"
XDG_DATA_HOME="$settings_home" \
    QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/offscreen_desktop.json" \
    "$helpers/settings_screenshot" docs/settings.png
# The whole window as it first opens with examples/standard_flight.bin on a laptop's screen and
# on a desktop's (the console's own first size; no window manager, so no frame).
console=build/default/src/shell/tavorin-flight-console
photograph window-1366x768 1366x768 timeout 5 "$console" examples/standard_flight.bin
photograph window-1920x1080 1920x1080 timeout 5 "$console" examples/standard_flight.bin
echo docs/flight-analysis.png docs/flight-comparison.png docs/logbook.png docs/settings.png \
    docs/window-1366x768.png docs/window-1920x1080.png
