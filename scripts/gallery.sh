#!/usr/bin/env bash
# Renders every screen and view, in each state, to PNG files in gallery/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-gallery}"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kiosk-gallery
rm -rf "$out"
QT_QPA_PLATFORM=offscreen build/tests/gallery/kiosk-gallery "$out"
