#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a bounded time on a copy of
# its committed seed corpus. Any crash, leak, timeout or sanitizer report
# fails the run.
#
#   tools/run-fuzzers.sh [SECONDS_PER_TARGET]
#
# Every input that made a target fail is kept in build/fuzz/findings/<run>/
# (or in $FINDINGS, for a CI job that collects it as an artefact) and is also
# printed hex-encoded into the log, so that a run whose files are gone can
# still be replayed: xxd -r -p the printed lines into a file and pass that
# file to the target.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
jobs="${JOBS:-$(nproc)}"
build="$root/build/fuzz"
findings="${FINDINGS:-$build/findings/$(date +%Y%m%d-%H%M%S)}"

for tool in clang-14 clang++-14 cmake ninja xxd; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "$tool is missing: run tools/install-packages.sh first." >&2
        exit 1
    }
done

# The fuzz preset of CMakePresets.json configures $build; only the fuzzers
# are built. fuzz/CMakeLists.txt finds them and lists each, with its
# program, in fuzzers.txt: every one it defines is run.
(cd "$root" && cmake --preset fuzz && cmake --build --preset fuzz -j "$jobs" --target lullwick_fuzzers)

declare -A programs
targets=()
while IFS=$'\t' read -r name program; do
    targets+=("$name")
    programs[$name]="$program"
done < "$build/fuzz/fuzzers.txt"

if [ ${#targets[@]} -eq 0 ]; then
    echo "No fuzzers are listed in $build/fuzz/fuzzers.txt" >&2
    exit 1
fi

# The corpora the runs grow and the fuzzers' scratch files (the stand-in for
# the machine's shared data folder among them) live here and go at the end;
# the findings do not.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Prints every finding of a target, whole and hex-encoded, into the log.
print_findings() {
    local target="$1" finding
    for finding in "$findings/$target"/*; do
        [ -f "$finding" ] || continue
        echo "Finding of $target: $(basename "$finding"), $(stat -c %s "$finding") bytes, kept in $finding" >&2
        echo "----- begin hex (xxd -r -p to restore) -----" >&2
        xxd -p "$finding" >&2
        echo "----- end hex -----" >&2
    done
}

failed=()
for target in "${targets[@]}"; do
    corpus="$work/$target"
    scratch="$work/$target-scratch"
    mkdir -p "$corpus" "$scratch" "$findings/$target"
    # A new fuzzer may have no seeds yet: it then starts from nothing.
    if [ -d "$root/fuzz/corpus/$target" ]; then
        cp -R "$root/fuzz/corpus/$target/." "$corpus/"
    fi

    echo "Fuzzing $target for ${seconds}s"
    # The corpus copy takes the inputs the run discovers; findings land in a
    # folder of their own. The fuzzers make their temporary files, and the
    # data folder they use in place of the machine's, below TMPDIR.
    if ! TMPDIR="$scratch" "${programs[$target]}" "$corpus" -max_total_time="$seconds" -timeout=10 \
         -rss_limit_mb=2048 -print_final_stats=1 \
         -artifact_prefix="$findings/$target/" 2>"$work/$target.log"; then
        tail -n 60 "$work/$target.log" >&2
        print_findings "$target"
        echo "$target: fuzzing found a fault" >&2
        failed+=("$target")
        continue
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/$target.log" || true
    rmdir "$findings/$target" 2>/dev/null || true
done

rmdir "$findings" 2>/dev/null || true

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]}; the inputs are in $findings" >&2
    exit 1
fi

echo "Fuzzers ran without a finding."
