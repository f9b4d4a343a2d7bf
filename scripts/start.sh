#!/usr/bin/env bash
# Installs what is missing, builds what it starts (the console, the command-line tool and its
# picture helper; the tests and benchmarks are left to scripts/test.sh) and starts the console.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh default tavorin-flight-console tavorin-flight-tool tavorin-flight-tool-png
exec build/default/src/shell/tavorin-flight-console "$@"
