#!/usr/bin/env bash
# `tavorin-flight-tool info` on a 1 MiB dump as a whole process (start-up, read, decode,
# summary, print), side by side with `cat` of the same file. Goal: at most 30 ms.
#
#   bench/bench_tool_info.sh [build folder]     (default: build/default)
# Needs hyperfine (Debian's package, installed by scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
tool="$build/src/tool/tavorin-flight-tool"
[[ -x "$tool" ]] || { echo "build the tool first: $tool" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sample's 21-byte header, then its 58 records over and over up to 1 MiB.
sample=examples/standard_flight.bin
head -c 21 "$sample" >"$work/header"
tail -c +22 "$sample" | head -c 232 >"$work/records"
for _ in $(seq 13); do cat "$work/records" "$work/records" >"$work/twice" && mv "$work/twice" "$work/records"; done
cat "$work/header" "$work/records" >"$work/dump_1mib.bin"
truncate -s 1048576 "$work/dump_1mib.bin"
export XDG_DATA_HOME="$work/data" HOME="$work"

hyperfine -N --warmup 10 --runs 200 --export-json "$work/times.json" \
    "$tool info $work/dump_1mib.bin" "cat $work/dump_1mib.bin"
# hyperfine's JSON holds one "mean" per command, in seconds.
mapfile -t means < <(grep -o '"mean": [0-9.e-]*' "$work/times.json" | cut -d' ' -f2)
awk -v tool="${means[0]}" -v cat="${means[1]}" 'BEGIN {
    printf "info on 1 MiB: %.1f ms, cat: %.1f ms, ratio %.1f (goal: info <= 30 ms)\n",
           tool * 1000, cat * 1000, tool / cat }'
