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
# The Windows icon (resources/icons/tavorin-flight-console.ico), built into the .exe files: the
# same PNGs in one ICO file (PNG entries, as Windows Vista and later read them).
python3 - 16 32 48 64 128 256 <<'PYTHON'
import struct, sys
sizes = [int(size) for size in sys.argv[1:]]
images = [open(f"{size}x{size}/apps/tavorin-flight-console.png", "rb").read() for size in sizes]
offset = 6 + 16 * len(images)
out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
for size, image in zip(sizes, images):
    out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
for image in images:
    out += image
open("../tavorin-flight-console.ico", "wb").write(out)
PYTHON
