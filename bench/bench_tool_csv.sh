#!/usr/bin/env bash
# `tavorin-flight-tool csv` and `info` on a 64 MiB dump as whole processes, each beside its floor
# measured in the same run: for csv, `cat` of the written text into `dd conv=fsync` (the same
# bytes read and written to disk); for info, `cat FILE | wc -c` (the dump read through a pipe).
# Also each one's peak resident memory. Goals: csv <= 4x its floor and <= 150 MB, info <= 3x.
#
#   bench/bench_tool_csv.sh [build folder] [runs]     (defaults: build/default, 5)
# Needs hyperfine (Debian's package, installed by scripts/install-deps.sh) and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
runs=${2:-5}
tool="$build/src/tool/tavorin-flight-tool"
[[ -x "$tool" ]] || { echo "build the tool first: $tool" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sample's 21-byte header, then its records over and over up to 64 MiB.
sample=examples/standard_flight.bin
head -c 21 "$sample" >"$work/header"
tail -c +22 "$sample" | head -c 232 >"$work/records"
for _ in $(seq 18); do cat "$work/records" "$work/records" >"$work/twice" && mv "$work/twice" "$work/records"; done
cat "$work/header" "$work/records" >"$work/dump.bin"
truncate -s 67108864 "$work/dump.bin"
rm "$work/records"
export XDG_DATA_HOME="$work/data" HOME="$work"

"$tool" csv "$work/dump.bin" -o "$work/text.csv"
hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/csv.json" \
    "$tool csv $work/dump.bin -o $work/out.csv" \
    "sh -c 'cat $work/text.csv | dd of=$work/copy.csv bs=1M conv=fsync status=none'"
hyperfine -N --warmup 2 --runs "$((runs * 4))" --export-json "$work/info.json" \
    "$tool info $work/dump.bin" "sh -c 'cat $work/dump.bin | wc -c'"
peak_kb=$(/usr/bin/time -f %M "$tool" csv "$work/dump.bin" -o "$work/out.csv" 2>&1 >/dev/null | tail -1)
info_peak_kb=$(/usr/bin/time -f %M "$tool" info "$work/dump.bin" 2>&1 >/dev/null | tail -1)

# hyperfine's JSON holds one "median" per command, in seconds.
mapfile -t csv < <(grep -o '"median": [0-9.e-]*' "$work/csv.json" | cut -d' ' -f2)
mapfile -t info < <(grep -o '"median": [0-9.e-]*' "$work/info.json" | cut -d' ' -f2)
awk -v tool="${csv[0]}" -v floor="${csv[1]}" -v peak="$peak_kb" \
    -v bytes="$(stat -c %s "$work/text.csv")" 'BEGIN {
    printf "csv on 64 MiB (%.0f MB out): %.2f s, floor %.2f s, ratio %.1f (goal <= 4), peak %.0f MB (goal <= 150)\n",
           bytes / 1e6, tool, floor, tool / floor, peak / 1024 }'
awk -v tool="${info[0]}" -v floor="${info[1]}" -v peak="$info_peak_kb" 'BEGIN {
    printf "info on 64 MiB: %.0f ms, floor %.0f ms, ratio %.1f (goal <= 3), peak %.0f MB\n",
           tool * 1000, floor * 1000, tool / floor, peak / 1024 }'
echo "load: $(uptime)"
