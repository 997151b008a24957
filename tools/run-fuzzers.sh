#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a bounded time on a copy of
# its committed seed corpus. Any crash, leak, timeout or sanitizer report
# fails the run.
#
#   tools/run-fuzzers.sh [SECONDS_PER_TARGET]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
jobs="${JOBS:-$(nproc)}"
build="$root/build/fuzz"
targets=(AssetArchiveFuzzer StateFuzzer)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DLULLWICK_FUZZ=ON -DLULLWICK_BUILD_TESTS=OFF -DLULLWICK_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for target in "${targets[@]}"; do
    corpus="$work/$target"
    mkdir -p "$corpus" "$work/$target-findings"
    cp -R "$root/fuzz/corpus/$target/." "$corpus/"

    echo "Fuzzing $target for ${seconds}s"
    # The corpus copy takes the inputs the run discovers; findings land in a
    # folder of their own and are shown before the run fails.
    if ! "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
         -rss_limit_mb=2048 -print_final_stats=1 \
         -artifact_prefix="$work/$target-findings/" 2>"$work/$target.log"; then
        tail -n 60 "$work/$target.log" >&2
        for finding in "$work/$target-findings"/*; do
            [ -f "$finding" ] && { echo "Finding: $(basename "$finding")" >&2; xxd "$finding" | head -n 20 >&2; }
        done
        echo "$target: fuzzing found a fault" >&2
        exit 1
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/$target.log" || true
done

echo "Fuzzers ran without a finding."
