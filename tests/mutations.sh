#!/usr/bin/env bash
# Plants one-line faults in a copy of the tree, one at a time, and runs the tests named for
# each: every test named for a fault must fail while it is in place. Each fault is a line of
# the table below; the copy is built in a build folder of its own, rebuilt for every fault,
# and the tests named there run through ctest in that folder. First the same tests run
# without any fault and must pass, or a failure would prove nothing.
#
# Prints a table: each fault, each of its tests, and "caught" or "MISSED"; exits 1 when a
# fault is missed, cannot be planted (its line is no longer in the source) or stops the build.
# Not part of scripts/test.sh: it rebuilds the program for every fault (some minutes).
#
# Usage: tests/mutations.sh [WORK_FOLDER]
#   WORK_FOLDER  where the copy and its build go (a new folder under /tmp when not given;
#                given again, the build carries on from what is there)
#   MUTATIONS=REGEX  plants only the faults whose names match
#   JOBS=N           build jobs (6)
set -uo pipefail
top="$(readlink -f "$(dirname "$(readlink -f "$0")")/..")"
work="${1:-$(mktemp -d /tmp/triviada-mutations.XXXXXX)}"
mkdir -p "$work"
work="$(readlink -f "$work")"
tree="$work/tree" build="$work/build" log="$work/log"
jobs="${JOBS:-6}"
only="${MUTATIONS:-}"
mkdir -p "$log"

# ------------------------------------------------------------------ the faults
# fault NAME FILE LINE PLANTED TEST...
#   LINE, a whole line of FILE found exactly once, becomes PLANTED (one line, or two where a
#   line is added).
names=() files=() lines=() planted=() tests=()
fault() {
    names+=("$1") files+=("$2") lines+=("$3") planted+=("$4")
    shift 4
    tests+=("$*")
}

fault "a file without read permission reported as not found" \
    src/questions/question_file.cpp \
    '        if (err == ENOENT || err == ENOTDIR)' \
    '        if (err == ENOENT || err == ENOTDIR || err == EACCES)' \
    test_question_file test_hostile_files
fault "the journal's checksum another CRC-16" \
    src/journal/journal.cpp \
    '    const quint16 crc = qChecksum(body, Qt::ChecksumIso3309);' \
    '    const quint16 crc = qChecksum(body, Qt::ChecksumItuV41);' \
    test_journal test_session
fault "the journal's version one higher" \
    src/journal/journal.h \
    'inline constexpr int kVersion = 1;' \
    'inline constexpr int kVersion = 2;' \
    test_journal test_session
fault "the journal's path written with its slashes as they are" \
    src/journal/journal.cpp \
    'QByteArray pathText(const QString& path) { return QFile::encodeName(path).toPercentEncoding(); }' \
    'QByteArray pathText(const QString& path) { return QFile::encodeName(path).toPercentEncoding("/"); }' \
    test_journal test_session
fault "the sound layer includes <journal/journal.h>" \
    src/sound/tone.cpp \
    '#include "sound/tone.h"' \
    $'#include "sound/tone.h"\n#include <journal/journal.h>' \
    include_layers
fault "the board layer includes \"journal/timeline.h\"" \
    src/board/fitting_label.cpp \
    '#include "board/fitting_label.h"' \
    $'#include "board/fitting_label.h"\n#include "journal/timeline.h"' \
    include_layers
fault "the strips never draw their text" \
    src/board/text_fit.cpp \
    '        painter.drawText(QRect(0, line.top, width, line.height),' \
    '        if (false) painter.drawText(QRect(0, line.top, width, line.height),' \
    test_hostile_files
fault "the strips draw their text in their background colour" \
    src/board/fitting_label.cpp \
    '    text_fit::paintFit(painter, fit(), width(), palette().color(QPalette::WindowText));' \
    '    text_fit::paintFit(painter, fit(), width(), palette().color(QPalette::Window));' \
    test_hostile_files
fault "the built-in beep 1.5 s long" \
    src/sound/tone.h \
    'inline constexpr int kMs = 150;' \
    'inline constexpr int kMs = 1500;' \
    test_sound
fault "the built-in beep at 0.9 of full scale" \
    src/sound/tone.h \
    'inline constexpr double kPeak = 0.5; // of full scale' \
    'inline constexpr double kPeak = 0.9; // of full scale' \
    test_sound
fault "the built-in beep an octave lower" \
    src/sound/tone.h \
    'inline constexpr double kHz = 880.0;' \
    'inline constexpr double kHz = 440.0;' \
    test_sound
fault "the board never shows its window" \
    src/app/module1_main.cpp \
    '        window->show();' \
    '        ;' \
    command_line
fault "a read past a block of memory, in the keys layer at start-up" \
    src/keys/key_router.cpp \
    '    if (windows_.empty())' \
    '    if (windows_.empty() && reinterpret_cast<volatile char*>(new char[4])[4] != 1)' \
    valgrind_startup

fault "an animation sent as its first frame only" \
    src/pictures/animation_frames.cpp \
    '    while (qint64(animation.frames.size()) < std::max<qint64>(1, most)) {' \
    '    while (qint64(animation.frames.size()) < 1) {' \
    test_picture_animation
fault "a frame's delay below 20 ms kept as the file writes it" \
    src/questions/picture_wire.cpp \
    '    return writtenMs < kQuickestFrameMs ? kQuickFrameShownMs : std::min(writtenMs, kLongestFrameMs);' \
    '    return std::max(writtenMs, kQuickestFrameMs);' \
    test_picture_animation
fault "an animation's frames decoded beyond one picture's pixels" \
    src/pictures/animation_frames.cpp \
    '                  limits.pixels / pixelsOf(stored),' \
    '                  limits.pixels * 100 / pixelsOf(stored),' \
    test_picture_animation
fault "an animation's frames made beyond what the board holds of one" \
    src/pictures/animation_frames.cpp \
    '                  std::min(limits.pixels, picture_wire::kMostFramePixels) / pixelsOf(made)});' \
    '                  limits.pixels / pixelsOf(made)});' \
    test_picture_animation
fault "the board's animation never goes on to its next frame" \
    src/board/picture_player.cpp \
    '    show_(animation_->frames[frame_]);' \
    '    (void)show_;' \
    test_picture_animation
fault "an animation plays on after its picture left the board" \
    src/board/question_pictures.cpp \
    '    player_.play(key ? shelf_.animation(*key) : nullptr);' \
    '    if (key) player_.play(shelf_.animation(*key));' \
    test_picture_animation

# ------------------------------------------------------------------ the copy and its build
echo "mutations: copy of $top in $tree, build in $build"
mkdir -p "$tree"
# The files git knows and new ones not ignored, as they are in the work tree now; a file left
# in the copy from an earlier run that the tree no longer has is removed.
(cd "$top" && git ls-files -z --cached --others --exclude-standard) |
    while IFS= read -r -d '' file; do
        [ -f "$top/$file" ] || continue
        mkdir -p "$tree/$(dirname "$file")"
        cmp -s "$top/$file" "$tree/$file" || cp -p "$top/$file" "$tree/$file"
    done
(cd "$tree" && find . -type f -printf '%P\n') | while IFS= read -r file; do
    [ -f "$top/$file" ] || rm -f "$tree/$file"
done
cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVIADA_TESTS=ON \
    >"$log/configure.log" 2>&1 || { cat "$log/configure.log"; echo "mutations: configure failed"; exit 1; }

build_tree() { cmake --build "$build" -j "$jobs" >"$1" 2>&1; }
# run_test NAME LOG: 0 when the test passed.
run_test() { ctest --test-dir "$build" -R "^$1\$" --output-on-failure --no-tests=error >"$2" 2>&1; }

selected=()
all_tests=()
for n in "${!names[@]}"; do
    [ -z "$only" ] || [[ "${names[$n]}" =~ $only ]] || continue
    selected+=("$n")
    for t in ${tests[$n]}; do
        [[ " ${all_tests[*]} " == *" $t "* ]] || all_tests+=("$t")
    done
done
[ "${#selected[@]}" -gt 0 ] || { echo "mutations: no fault matches '$only'"; exit 1; }

echo "mutations: without a fault, ${all_tests[*]}"
build_tree "$log/build-clean.log" || { tail -n 30 "$log/build-clean.log"; echo "mutations: the tree does not build"; exit 1; }
for t in "${all_tests[@]}"; do
    run_test "$t" "$log/clean-$t.log" || { tail -n 30 "$log/clean-$t.log"; echo "mutations: $t fails without a fault"; exit 1; }
done

# ------------------------------------------------------------------ each fault in turn
# plant FILE LINE PLANTED: replaces the line, which must be there exactly once.
plant() {
    python3 - "$1" "$2" "$3" <<'EOF'
import sys
path, line, planted = sys.argv[1:]
text = open(path, encoding="utf-8").read().split("\n")
found = [n for n, l in enumerate(text) if l == line]
if len(found) != 1:
    sys.exit(f"{len(found)} lines of {path} read: {line}")
text[found[0]] = planted
open(path, "w", encoding="utf-8").write("\n".join(text))
EOF
}

rows=()
missed=0
for n in "${selected[@]}"; do
    name="${names[$n]}" file="${files[$n]}"
    tag="$(printf '%02d' "$n")"
    cp -p "$top/$file" "$tree/$file"
    if ! plant "$tree/$file" "${lines[$n]}" "${planted[$n]}" 2>"$log/$tag-plant.log"; then
        rows+=("| $name | $file | - | NOT PLANTED: $(cat "$log/$tag-plant.log") |")
        missed=$((missed + 1))
        continue
    fi
    touch "$tree/$file"
    if ! build_tree "$log/$tag-build.log"; then
        rows+=("| $name | $file | - | DOES NOT BUILD (see $log/$tag-build.log) |")
        missed=$((missed + 1))
    else
        for t in ${tests[$n]}; do
            if run_test "$t" "$log/$tag-$t.log"; then
                rows+=("| $name | $file | $t | MISSED |")
                missed=$((missed + 1))
            else
                rows+=("| $name | $file | $t | caught |")
            fi
            echo "${rows[-1]}"
        done
    fi
    cp -p "$top/$file" "$tree/$file"
    touch "$tree/$file"
done
build_tree "$log/build-restored.log" || true

echo
echo "| fault planted | file | test | verdict |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
echo
if [ "$missed" -ne 0 ]; then
    echo "mutations: $missed of ${#rows[@]} not caught (logs in $log)"
    exit 1
fi
echo "mutations: all ${#rows[@]} caught (logs in $log)"
