#!/usr/bin/env bash
# Fuzzes the question file loader, the game journal's reader, the picture child's decoding and
# the reader of a phone's messages, each for a bounded time:
# builds the libFuzzer targets with clang in build/fuzz and runs each on a copy of its seed
# corpus, so that nothing in the tree is written. First the committed journals are read, and
# each must read as fuzz/journal_corpus.verdicts says (a game, or its refusal): a reader that
# no longer reads the journals of today fails here, before any fuzzing. Then each fuzzer runs
# every input of its committed corpus once, and fails on a crash or a broken promise there. Exits non-zero when a fuzzer finds a crash,
# a sanitizer report or a broken promise; the input that did it is kept in
# build/fuzz/artifacts.
#
# The pictures' target is seeded at run time with the small pictures Debian's packages put on
# this machine and with the hostile pictures of the end-to-end test. Some of those crash or
# hang the libraries themselves (a panic in librsvg, a stack overflow, a decode of minutes),
# which the picture child contains by its limits: that target runs in libFuzzer's fork mode,
# going on past such inputs, and each input it keeps is then judged. A broken promise, or a
# sanitizer's report whose first frames lie in the project's own code, fails the run; any
# other is the library's, and the real picture child (the default build's) must end on it by
# itself, within its limits, for every kind it could be named as.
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
# The picture child as the board runs it, to try the inputs that crash the libraries on.
cmake --preset default >/dev/null
cmake --build --preset default --target triviada-picture
child="$top/build/default/triviada-picture"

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
fuzz fuzz_phone_message phone_corpus phone.dict 2048

# The seeds of the pictures' target: up to 40 pictures of each kind of at most 256 KB from
# the packages' folders, the hostile pictures, and the committed fuzz/picture_corpus.
picture_seeds() {
    local into="$1" ext
    mkdir -p "$into"
    for ext in png jpg jpeg svg webp; do
        find /usr/share/icons /usr/share/pixmaps /usr/share/doc /usr/share/backgrounds \
            /usr/share/help -type f -iname "*.$ext" -size -256k 2>/dev/null | LC_ALL=C sort |
            sed -n 1,40p | while read -r path; do
                cp "$path" "$into/$(sha1sum <"$path" | cut -c1-16).$ext"
            done
    done
    # Small pictures of each kind the child decodes, made by the programs that write them.
    convert rose: -resize 24x16! "$work/seed.png"
    for ext in gif bmp tif jpg; do convert "$work/seed.png" "$into/seed.$ext"; done
    convert -size 16x8 xc:red -transparent red -define png:bit-depth=16 -define png:color-type=2 \
        "PNG48:$into/key16.png"
    { cat "$into/seed.jpg"; head -c 300 "$into/seed.jpg"; } >"$into/phone.jpg"
    heif-enc -q 50 "$work/seed.png" -o "$into/seed.heic" >/dev/null
    heif-enc -A -q 50 "$work/seed.png" -o "$into/seed.avif" >/dev/null
    cwebp -quiet "$work/seed.png" -o "$into/seed.webp"
    # Animations of three frames, one with a delay below what is believed.
    convert "$work/seed.png" -negate "$work/seed-negated.png"
    convert -delay 10 "$work/seed.png" -delay 1 "$work/seed-negated.png" -delay 20 "$work/seed.png" \
        -loop 3 "$into/animated.gif"
    img2webp -loop 0 -d 100 "$work/seed.png" -d 10 "$work/seed-negated.png" -lossy \
        "$work/seed.png" -o "$into/animated.webp" >/dev/null 2>&1
    printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='4'/></svg>" |
        gzip -c >"$into/seed.svgz"
    printf '%s' "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY ns 'http://www.w3.org/2000/svg'><!ENTITY f 'fill:red'>]><svg xmlns='&ns;' width='8' height='8'><a href='https://www.drawio.com/'><rect style='&f;' width='8' height='8'/></a></svg>" \
        >"$into/entities.svg"
    /usr/bin/python3 "$top/tests/e2e/hostile_pictures.py" make "$work/hostile" >/dev/null
    cp "$work/hostile"/*.* "$into/"
    # Inputs an earlier run found faults of our own with, kept so that they stay mended.
    cp "$top/fuzz/picture_corpus"/* "$into/"
}

# Whether the log of an input run alone shows a fault of the project's own code: a broken
# promise, undefined behaviour in src/, or a report (a sanitizer's, a deadly signal, a time-out)
# with one of its first four frames in src/, the frames of the sanitizers, of libFuzzer and of
# the C library's signals and abort left out.
own_fault() {
    grep -q "^broken promise: " "$1" && return 0
    grep -qE "^$top/src/[^:]+:[0-9]+:[0-9]+: runtime error:" "$1" && return 0
    awk -v src="$top/src/" '
        /ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer: deadly signal|libFuzzer: timeout)/ {
            report = 1; next }
        !report || !/^ *#[0-9]+ / { next }
        / in (__sanitizer|__asan|__ubsan|fuzzer::)|\/libc\.so|\/libgcc/ { next }
        { if (index($0, src)) own = 1; if (++frames == 4) exit }
        END { exit !own }' "$1"
}

# Each input the pictures' target kept as a crash, a time-out or running out of memory (of
# the time-outs, which take 10 s each, the first 10): none may be a fault of the project's
# own, and the picture child must end on the first 10 by itself.
judge_pictures() {
    local target=fuzz_picture input log kind status ours=0 judged=0 tried=0
    for input in $(cd "$work/$target-found" && LC_ALL=C ls crash-* oom-* 2>/dev/null) \
        $(cd "$work/$target-found" && LC_ALL=C ls timeout-* 2>/dev/null | sed -n 1,10p); do
        input="$work/$target-found/$input"
        log="$input.log"
        "$build/fuzz/$target" -runs=1 -rss_limit_mb=2048 -timeout=10 -detect_leaks=0 \
            "$input" >"$log" 2>&1 || true
        judged=$((judged + 1))
        if own_fault "$log"; then
            echo "fuzz: $target: $(basename "$input") is a fault of the project's own code:" >&2
            grep -m1 -E "broken promise|runtime error|ERROR: " "$log" >&2
            ours=1
            continue
        fi
        [ "$tried" -lt 10 ] || continue
        tried=$((tried + 1))
        for kind in png jpeg svg webp; do
            status=0
            { timeout -s KILL 60 "$child" "$kind" 575 575 <"$input" >/dev/null; } 2>/dev/null ||
                status=$?
            if [ "$status" -eq 137 ]; then
                echo "fuzz: $target: the picture child did not end on $(basename "$input") as $kind" >&2
                ours=1
            fi
        done
    done
    [ "$ours" -eq 0 ] || failed "$target" 1 "while fuzzing"
    echo "fuzz: $target: $judged inputs kept crash or hang the libraries alone; the picture child ended on each of $tried"
}

fuzz_pictures() {
    local target=fuzz_picture status=0
    picture_seeds "$work/$target-corpus"
    local seeds
    seeds="$(ls "$work/$target-corpus" | wc -l)"
    mkdir -p "$work/$target-found"
    # Leaks are not looked for: a child decodes one picture and ends.
    "$build/fuzz/$target" -fork=2 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -max_len=262144 -rss_limit_mb=2048 -timeout=10 \
        -detect_leaks=0 -print_final_stats=1 -dict="$top/fuzz/picture.dict" \
        -artifact_prefix="$work/$target-found/" "$work/$target-corpus" \
        >"$work/$target.log" 2>&1 || status=$?
    # Fork mode exits with the status of its last job, a crash let pass or not: the inputs kept
    # are judged instead, once the run has come to its end.
    grep -q "^INFO: exiting: " "$work/$target.log" ||
        { cat "$work/$target.log" >&2; failed "$target" "$status" "while fuzzing"; }
    grep -E "^#[0-9]+: cov: " "$work/$target.log" | tail -n 1
    judge_pictures
    echo "fuzz: $target, $seeds seeds and then no fault of its own in $seconds s"
}
fuzz_pictures
