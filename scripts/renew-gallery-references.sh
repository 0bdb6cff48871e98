#!/usr/bin/env bash
# After an intended change of the look: renders every gallery picture into the reference folder
# tests/gallery/references, replacing the old ones. Look at each changed picture before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
references=tests/gallery/references
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kiosk-gallery
rm -f "$references"/*.png
QT_QPA_PLATFORM=offscreen "$build"/tests/gallery/kiosk-gallery "$references" >/dev/null
git status --short -- "$references"
