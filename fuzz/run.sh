#!/usr/bin/env bash
# Fuzzes the question file loader and the game journal's reader, each for a bounded time:
# builds the libFuzzer targets with clang in build/fuzz and runs each on a copy of its seed
# corpus, so that nothing in the tree is written. Exits non-zero when a fuzzer finds a crash,
# a sanitizer report or a broken promise; the input that did it is kept in
# build/fuzz/artifacts.
#
# Usage: fuzz/run.sh   (FUZZ_SECONDS=N to run each target for another time than 40 s)
set -euo pipefail
top="$(readlink -f "$(dirname "$(readlink -f "$0")")/..")"
build="$top/build/fuzz"
seconds="${FUZZ_SECONDS:-40}"
command -v clang++-14 >/dev/null ||
    { echo "fuzz: clang++-14 is not installed (scripts/packages-test.txt)" >&2; exit 1; }

cd "$top"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work="$(mktemp -d /tmp/triviada-fuzz.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# fuzz TARGET CORPUS DICTIONARY MAX_LEN
fuzz() {
    local target="$1" status=0
    cp -r "$top/fuzz/$2" "$work/$target-corpus"
    mkdir -p "$work/$target-found"
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$4" -rss_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 -dict="$top/fuzz/$3" \
        -artifact_prefix="$work/$target-found/" "$work/$target-corpus" || status=$?
    if [ "$status" -ne 0 ]; then
        mkdir -p "$build/artifacts"
        cp "$work/$target-found"/* "$build/artifacts/" 2>/dev/null || true
        echo "fuzz: $target FAILED (status $status); inputs kept in $build/artifacts:" >&2
        ls -l "$build/artifacts" >&2
        exit 1
    fi
    echo "fuzz: $target, no crash in $seconds s"
}
fuzz fuzz_question_file corpus loader.dict 4096
fuzz fuzz_journal journal_corpus journal.dict 2048
