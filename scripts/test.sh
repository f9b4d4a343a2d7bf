#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once in the release build (with the
# package test), then the Windows build's tests under Wine when the Windows Qt is in the cache
# (scripts/windows/test.sh says in one line whether they ran), then once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

bash scripts/build.sh default
ctest --preset default --parallel "$jobs"

bash scripts/windows/test.sh

bash scripts/build.sh asan
ctest --preset asan --parallel "$jobs" --label-exclude package
