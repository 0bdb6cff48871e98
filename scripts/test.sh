#!/usr/bin/env bash
# Sets up the machine, then builds and runs the whole test suite twice: first the optimised build
# that ships, then a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are
# errors in both. Then a short run of each fuzz target (KIOSK_FUZZ_SECONDS, default 15, four at once).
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

echo "== optimised build (RelWithDebInfo)"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIOSK_WERROR=ON
echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DKIOSK_SANITIZE=ON -DKIOSK_WERROR=ON
echo "== fuzz targets, ${KIOSK_FUZZ_SECONDS:-15} s each"
scripts/fuzz.sh "${KIOSK_FUZZ_SECONDS:-15}"
