#!/usr/bin/env bash
# Photographs the analysis page and a comparison for the README (docs/flight-analysis.png,
# docs/flight-comparison.png): examples/standard_flight.bin read at 2 Hz, compared with
# examples/simulation_openrocket.csv, on a private Xvfb screen. Needs a default build.
set -euo pipefail
cd "$(dirname "$0")/.."
helper=build/default/tests/e2e/analysis_screenshot
[[ -x $helper ]] || { echo "build the default preset first" >&2; exit 1; }
work=$(mktemp -d)
Xvfb :57 -screen 0 1400x860x24 >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=:57 XDG_DATA_HOME="$work" QT_QPA_PLATFORM=xcb
config_dir="$work/tavorin-flight-console/Tavorin Altimeter"
mkdir -p "$config_dir" docs
for shot in analysis:flight-analysis compare:flight-comparison; do
    printf '{\n  "flight_frequency": 2\n}' >"$config_dir/config.json"
    "$helper" examples/standard_flight.bin "${shot%%:*}" examples/simulation_openrocket.csv 4 &
    helper_pid=$!
    sleep 3
    import -window root "docs/${shot#*:}.png"
    wait "$helper_pid"
done
echo docs/flight-analysis.png docs/flight-comparison.png
