#!/usr/bin/env bash
# Fuzzes the question file loader for a bounded time: builds the libFuzzer target with clang
# in build/fuzz and runs it on a copy of the seed corpus, so that nothing in the tree is
# written. Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken
# promise; the input that did it is kept in build/fuzz/artifacts.
#
# Usage: fuzz/run.sh   (FUZZ_SECONDS=N to run for another time than 60 s)
set -euo pipefail
top="$(readlink -f "$(dirname "$(readlink -f "$0")")/..")"
build="$top/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
command -v clang++-14 >/dev/null ||
    { echo "fuzz: clang++-14 is not installed (scripts/packages-test.txt)" >&2; exit 1; }

cd "$top"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work="$(mktemp -d /tmp/triviada-fuzz.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp -r "$top/fuzz/corpus" "$work/corpus"
mkdir -p "$work/found"
status=0
"$build/fuzz/fuzz_question_file" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -dict="$top/fuzz/loader.dict" \
    -artifact_prefix="$work/found/" "$work/corpus" || status=$?
if [ "$status" -ne 0 ]; then
    mkdir -p "$build/artifacts"
    cp "$work"/found/* "$build/artifacts/" 2>/dev/null || true
    echo "fuzz: FAILED (status $status); inputs kept in $build/artifacts:" >&2
    ls -l "$build/artifacts" >&2
    exit 1
fi
echo "fuzz: no crash in $seconds s"
