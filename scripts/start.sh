#!/usr/bin/env bash
# Installs what is missing, builds and starts the console.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh default
exec build/default/src/shell/tavorin-flight-console "$@"
