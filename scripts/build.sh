#!/usr/bin/env bash
# Configures and builds one preset (default: "default"); targets named after the preset are
# built alone, otherwise everything is.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
targets=()
(($# > 0)) && targets=(--target "$@")
cmake --preset "$preset" -G Ninja >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)" "${targets[@]}"
