#!/usr/bin/env bash
# Renders the hicolor PNG icons from the scalable logo (resources/icons/hicolor/scalable/apps).
# The PNGs are checked in; run this after changing the SVG. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources/icons/hicolor"
svg=scalable/apps/tavorin-flight-console.svg
for size in 16 32 48 64 128 256; do
    mkdir -p "${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "${size}x${size}/apps/tavorin-flight-console.png"
done
