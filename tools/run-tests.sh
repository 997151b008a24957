#!/usr/bin/env bash
# Builds everything and runs all tests: the unit and end-to-end tests in
# Release, then the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzzers for a bounded time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

release="$root/build/release"
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$release" -j "$jobs"
ctest --test-dir "$release" --output-on-failure -j "$jobs"

sanitize="$root/build/sanitize"
cmake -S "$root" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLULLWICK_SANITIZE=ON -DLULLWICK_BUILD_BENCHMARKS=OFF
cmake --build "$sanitize" -j "$jobs" --target lullwick_unit_tests lullwick-samplegen
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$sanitize" --output-on-failure -j "$jobs" -L unit

if [ -f "$root/tools/run-fuzzers.sh" ]; then
    bash "$root/tools/run-fuzzers.sh"
fi
