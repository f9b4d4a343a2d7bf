#!/usr/bin/env bash
# Prints where build-qt.sh puts the Windows Qt for the current build inputs (the script and the
# toolchain file: what decides the result); exits 1 when that build is not there yet.
set -euo pipefail
source "$(dirname "$0")/common.sh"
prefix=$windows_cache/qt6-win-6.4.2-$(inputs_hash "$windows_root/scripts/windows/build-qt.sh" "$windows_toolchain")
echo "$prefix"
[[ -f "$prefix/.complete" ]]
