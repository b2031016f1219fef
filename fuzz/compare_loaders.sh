#!/usr/bin/env bash
# Runs an earlier version of the question file loader and the one in the work tree side by
# side over the seed corpus, a few hundred random question files (random_files.py) and the
# files that are not question files at all, and prints every difference in what they make of
# them: the refusal and its message, the number of pairs, each text's length and digest.
# Exits non-zero on any difference.
#
# Usage: fuzz/compare_loaders.sh [COMMIT]   (the earlier version; by default the last one that
#                                          read the file line by line; COUNT=N random files)
set -euo pipefail
top="$(readlink -f "$(dirname "$(readlink -f "$0")")/..")"
commit="${1:-ff973ad8cf6ecb1b679a23c83deed37f40de0039}"
count="${COUNT:-400}"
work="$(mktemp -d /tmp/triviada-compare.XXXXXX)"
trap "cp $work/old.txt /tmp/c_old.txt; chmod -R u+rwx $work 2>/dev/null; rm -rf $work" EXIT

# Builds loader_dump against the loader sources under $1/src/questions.
build_dump() {
    local src="$1" out="$2"
    # shellcheck disable=SC2046 # the flags are words
    g++ -std=c++17 -O2 -fPIC -I"$src/src" $(pkg-config --cflags Qt6Core) \
        "$top/fuzz/loader_dump.cpp" "$src"/src/questions/*.cpp \
        $(pkg-config --libs Qt6Core) -lsimdjson -pthread -o "$out"
}
mkdir -p "$work/old"
git -C "$top" archive "$commit" src/questions | tar -x -C "$work/old"
build_dump "$work/old" "$work/dump_old" &
build_dump "$top" "$work/dump_new"
wait $!

files="$work/files"
mkdir -p "$files"
cp "$top"/fuzz/corpus/* "$files/"
python3 "$top/fuzz/random_files.py" "$files" "$count"
# What is not a question file at all.
mkdir "$files/folder"
mkfifo "$files/fifo"
ln -s /dev/zero "$files/devzero"
ln -s nowhere "$files/dangling"
printf 'q\na\n' >"$files/unreadable" && chmod 0 "$files/unreadable"
: >"$files/empty"

(cd "$files" && "$work/dump_old" * >"$work/old.txt")
(cd "$files" && "$work/dump_new" * >"$work/new.txt")
checked="$(grep -vc '^ ' "$work/old.txt")"
if diff -u "$work/old.txt" "$work/new.txt" >"$work/diff.txt"; then
    echo "compare_loaders: $checked files, no difference between $commit and the work tree"
else
    head -n 60 "$work/diff.txt"
    echo "compare_loaders: the loaders differ on $(grep -c '^@@' "$work/diff.txt") stretches" >&2
    exit 1
fi
