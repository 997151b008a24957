#!/usr/bin/env bash
# Builds everything and runs all tests: the unit and end-to-end tests in
# Release, then the plug-in and the same tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the fuzzers for a bounded time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

# The configurations are the presets of CMakePresets.json, which a developer
# uses the same way: cmake --preset NAME, cmake --build --preset NAME,
# ctest --preset NAME.
cd "$root"
for preset in release sanitizers; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

if [ -f "$root/tools/run-fuzzers.sh" ]; then
    bash "$root/tools/run-fuzzers.sh"
fi
