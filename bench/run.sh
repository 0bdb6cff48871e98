#!/usr/bin/env bash
# Builds the benchmarks and the kiosk (optimised), starts the development backend and Azurite on
# loopback, runs every benchmark and prints its figures beside their goals, then stops the
# services. Nothing here asserts a time. The soak drives 1,000 punches through the window (about
# half an hour); SOAK_PUNCHES=N runs fewer, SOAK_PUNCHES=0 none. BENCH_DISPLAY=N puts the window
# benchmarks on Xvfb display :N instead of the first free one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target kiosk bench_startup_empty_window bench_clock_screen_redraw \
    bench_punch bench_pushed_home bench_supervisor_search kiosk-devbackend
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
export DEVBACKEND_BASE_URL DEVBACKEND_TOKEN DEVBACKEND_PICTURE_BASE_URL DEVBACKEND_LOG \
    AZURITE_BLOB_ENDPOINT \
    AZURITE_ACCOUNT_NAME AZURITE_ACCOUNT_KEY AZURITE_CONTAINER
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='kiosk.*=false'
quiet() { "$@" 2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2); }
drive=bench/window/drive_kiosk.py
display=()
[ -z "${BENCH_DISPLAY:-}" ] || display=(--display "$BENCH_DISPLAY")

echo "== start-up (Xvfb)"
quiet "$drive" startup "${display[@]}" --kiosk build-bench/src/kiosk --empty build-bench/bench/bench_startup_empty_window \
    --with-label
echo "== card read through the window (Xvfb, seed card 41702155)"
quiet "$drive" cardread "${display[@]}" --kiosk build-bench/src/kiosk --runs 40
echo "== Clock-In through the window (Xvfb, seed card 41702155)"
quiet "$drive" clockin "${display[@]}" --kiosk build-bench/src/kiosk --runs 20
echo "== clock screen with the timesheet tab and 20 rows"
quiet build-bench/bench/bench_clock_screen_redraw --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
echo "== the home screen pushed after a punch, until the stack is back to the bottom one"
quiet build-bench/bench/bench_pushed_home --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
echo "== the supervisor picker at its cap of 500: a keystroke, a new list"
quiet build-bench/bench/bench_supervisor_search --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
echo "== punch"
quiet build-bench/bench/bench_punch --backend "$DEVBACKEND_BASE_URL" --token "$DEVBACKEND_TOKEN" \
    --blob-endpoint "$AZURITE_BLOB_ENDPOINT" --account "$AZURITE_ACCOUNT_NAME" \
    --key "$AZURITE_ACCOUNT_KEY" --backend-log "$DEVBACKEND_LOG"
if [ "${SOAK_PUNCHES:-1000}" -gt 0 ]; then
    echo "== soak through the window (Xvfb)"
    quiet "$drive" soak "${display[@]}" --kiosk build-bench/src/kiosk --punches "${SOAK_PUNCHES:-1000}"
fi
