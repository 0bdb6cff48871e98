#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for SECONDS (default 60),
# starting from the corpus in tests/fuzz/corpus/<target>/ with the keys of
# tests/fuzz/dict/<target>.dict. KIOSK_FUZZ_JOBS targets run at once (default 4);
# KIOSK_FUZZ_RUNS stops each target after that many inputs, if it comes before SECONDS.
# Prints, per target, the inputs run, the corpus size and the crashes found; the crashing inputs
# stay in build-fuzz/crashes/<target>/. Exits non-zero when any target crashed.
#
#   scripts/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=build-fuzz
jobs=${KIOSK_FUZZ_JOBS:-4}
all=(fuzz_user_model fuzz_backend_reply fuzz_time_sheet_rows fuzz_store_file
     fuzz_time_off_page fuzz_supervisor_list fuzz_agency_list fuzz_sign_up_reply
     fuzz_card_check fuzz_patch_manifest fuzz_position_replay)
if [ "$#" -gt 0 ]; then targets=("$@"); else targets=("${all[@]}"); fi

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing: run scripts/setup.sh" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKIOSK_FUZZ=ON -DKIOSK_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

run_target() {
    local target=$1
    local work="$build/fuzz-work/$target" crashes="$build/crashes/$target"
    local log="$build/fuzz-work/$target.log" dict="tests/fuzz/dict/$target.dict"
    rm -rf "$work" "$crashes"
    mkdir -p "$work" "$crashes"
    local options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10
                   -rss_limit_mb=2048 -artifact_prefix="$crashes/")
    [ -f "$dict" ] && options+=(-dict="$dict")
    [ -n "${KIOSK_FUZZ_RUNS:-}" ] && options+=(-runs="$KIOSK_FUZZ_RUNS")
    # New inputs go to the work folder; the corpus in the repository is only read.
    local status=0
    # No allocation stacks, no fill of new blocks and a small quarantine: recording a stack for
    # every allocation and filling it took most of the time of the JSON readers, the quarantine
    # most of their memory. A crash's own stack is still printed; run the binary on the crashing
    # input for the allocation's.
    ASAN_OPTIONS=detect_leaks=0:malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/tests/fuzz/$target" "${options[@]}" "$work" "tests/fuzz/corpus/$target" \
        >"$log" 2>&1 || status=$?
    echo "$status" >"$work.status"
}

for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run_target "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    work="$build/fuzz-work/$target"
    log="$work.log"
    status=$(cat "$work.status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    seeds=$(find "tests/fuzz/corpus/$target" -type f | wc -l)
    grown=$(find "$work" -type f | wc -l)
    found=$(find "$build/crashes/$target" -type f | wc -l)
    echo "$target: ${runs:-0} inputs run, corpus $seeds seeds + $grown found, $found crashes (exit $status)"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        tail -n 30 "$log" >&2
    fi
done
exit "$failed"
