#!/usr/bin/env bash
# Fuzzes the question file loader, the game journal's reader and the picture child's decoding,
# each for a bounded time:
# builds the libFuzzer targets with clang in build/fuzz and runs each on a copy of its seed
# corpus, so that nothing in the tree is written. First the committed journals are read, and
# each must read as fuzz/journal_corpus.verdicts says (a game, or its refusal): a reader that
# no longer reads the journals of today fails here, before any fuzzing. Then each fuzzer runs
# every input of its committed corpus once, and fails on a crash or a broken promise there. Exits non-zero when a fuzzer finds a crash,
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

# The committed journals, each as it should read.
(cd "$top/fuzz/journal_corpus" && LC_ALL=C "$build/fuzz/journal_verdicts" $(LC_ALL=C ls)) \
    >"$work/verdicts" || { echo "fuzz: journal_verdicts failed" >&2; exit 1; }
if ! diff -u "$top/fuzz/journal_corpus.verdicts" "$work/verdicts" >&2; then
    echo "fuzz: the committed journal corpus does not read as fuzz/journal_corpus.verdicts says" >&2
    exit 1
fi
echo "fuzz: the committed journal corpus reads as it should ($(wc -l <"$work/verdicts") journals)"

# failed TARGET STATUS WHEN: keeps the inputs that did it and ends the run.
failed() {
    mkdir -p "$build/artifacts"
    cp "$work/$1-found"/* "$build/artifacts/" 2>/dev/null || true
    echo "fuzz: $1 FAILED $3 (status $2); inputs kept in $build/artifacts:" >&2
    ls -l "$build/artifacts" >&2
    exit 1
}

# fuzz TARGET CORPUS DICTIONARY MAX_LEN
fuzz() {
    local target="$1" status=0 corpus="$2"
    # A corpus made by this run is named by its full path, a committed one from fuzz/.
    [[ "$corpus" == /* ]] || corpus="$top/fuzz/$corpus"
    cp -r "$corpus" "$work/$target-corpus"
    mkdir -p "$work/$target-found"
    # The committed corpus alone first, each input once.
    "$build/fuzz/$target" -runs=0 -max_len="$4" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$work/$target-found/" "$work/$target-corpus" \
        >"$work/$target-seeds.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/$target-seeds.log" >&2
        failed "$target" "$status" "on its committed corpus"
    fi
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$4" -rss_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 -dict="$top/fuzz/$3" \
        -artifact_prefix="$work/$target-found/" "$work/$target-corpus" || status=$?
    [ "$status" -eq 0 ] || failed "$target" "$status" "while fuzzing"
    echo "fuzz: $target, its committed corpus and then no crash in $seconds s"
}
fuzz fuzz_question_file corpus loader.dict 4096
fuzz fuzz_journal journal_corpus journal.dict 2048
# The picture target's seeds, small pictures of each kind made by the programs that write them.
seeds="$work/picture-seeds"
mkdir -p "$seeds"
convert rose: -resize 24x16! "$work/seed.png"
for kind in gif bmp tif jpg; do convert "$work/seed.png" "$seeds/seed.$kind"; done
convert -size 16x8 xc:red -transparent red -define png:bit-depth=16 -define png:color-type=2 \
    "PNG48:$seeds/key16.png"
{ cat "$seeds/seed.jpg"; head -c 300 "$seeds/seed.jpg"; } >"$seeds/phone.jpg"
heif-enc -q 50 "$work/seed.png" -o "$seeds/seed.heic" >/dev/null
heif-enc -A -q 50 "$work/seed.png" -o "$seeds/seed.avif" >/dev/null
cwebp -quiet "$work/seed.png" -o "$seeds/seed.webp"
printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='4'/></svg>" |
    gzip -c >"$seeds/seed.svgz"
printf '%s' "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY ns 'http://www.w3.org/2000/svg'><!ENTITY f 'fill:red'>]><svg xmlns='&ns;' width='8' height='8'><a href='https://www.drawio.com/'><rect style='&f;' width='8' height='8'/></a></svg>" \
    >"$seeds/entities.svg"
LSAN_OPTIONS="suppressions=$top/fuzz/lsan.supp" fuzz fuzz_picture "$seeds" picture.dict 65536
