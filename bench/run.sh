#!/usr/bin/env bash
# Builds the benchmarks (optimised), starts the development backend and Azurite on loopback, runs
# every benchmark and prints its figures, then stops the services. Nothing here asserts a time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target bench_startup bench_card_read bench_clock_screen_redraw \
    bench_punch kiosk-devbackend
state=$(mktemp -d)
trap 'scripts/devbackend.sh stop "$state/backend" --purge >/dev/null 2>&1 || true
      scripts/azurite.sh stop "$state/azurite" --purge >/dev/null 2>&1 || true
      rm -rf "$state"' EXIT
scripts/devbackend.sh start "$state/backend" build-bench/tools/devbackend/kiosk-devbackend >/dev/null
scripts/azurite.sh start "$state/azurite" >/dev/null
# shellcheck disable=SC1091
source "$state/backend/devbackend.env"
# shellcheck disable=SC1091
source "$state/azurite/azurite.env"
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='kiosk.*=false'
quiet() { "$@" 2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2); }

echo "== start-up"
quiet build-bench/bench/bench_startup 20
echo "== card read (seed card 41702155)"
quiet build-bench/bench/bench_card_read --backend "$DEVBACKEND_BASE_URL" --token "$DEVBACKEND_TOKEN" \
    --card 41702155
echo "== clock screen tick with 20 timesheet rows"
quiet build-bench/bench/bench_clock_screen_redraw --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
echo "== punch"
quiet build-bench/bench/bench_punch --backend "$DEVBACKEND_BASE_URL" --token "$DEVBACKEND_TOKEN" \
    --blob-endpoint "$AZURITE_BLOB_ENDPOINT" --account "$AZURITE_ACCOUNT_NAME" \
    --key "$AZURITE_ACCOUNT_KEY"
