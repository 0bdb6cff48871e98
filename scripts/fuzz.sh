#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for SECONDS (default 60),
# starting from the corpus in tests/fuzz/corpus/<target>/. Prints, per target, the inputs run
# and the crashes found; the crashing inputs stay in build-fuzz/crashes/<target>/. Exits
# non-zero when any target crashed.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build-fuzz
targets=(fuzz_user_model fuzz_backend_reply fuzz_time_sheet_rows fuzz_store_file)

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing: run scripts/setup.sh" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKIOSK_FUZZ=ON -DKIOSK_WERROR=ON >/dev/null
cmake --build "$build" -j "${KIOSK_FUZZ_JOBS:-4}" --target "${targets[@]}"

failed=0
for target in "${targets[@]}"; do
    work="$build/fuzz-work/$target"
    crashes="$build/crashes/$target"
    rm -rf "$work" "$crashes"
    mkdir -p "$work" "$crashes"
    log="$build/fuzz-work/$target.log"
    # New inputs go to the work folder; the corpus in the repository is only read.
    status=0
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$crashes/" \
        "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    found=$(find "$crashes" -type f | wc -l)
    echo "$target: ${runs:-0} inputs run, $found crashes (exit $status)"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        tail -n 30 "$log" >&2
    fi
done
exit "$failed"
