#!/usr/bin/env bash
# Sets up the machine, then builds and runs the whole test suite twice: a normal build and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer; then a short run of each fuzz
# target (KIOSK_FUZZ_SECONDS, default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=Debug
echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DKIOSK_SANITIZE=ON
echo "== fuzz targets, ${KIOSK_FUZZ_SECONDS:-20} s each"
scripts/fuzz.sh "${KIOSK_FUZZ_SECONDS:-20}"
