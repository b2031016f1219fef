#!/usr/bin/env bash
# Installs what the tests need, builds the board and passes every test: the unit tests, the
# end-to-end tests in a real X server and sound server, the Debian package in the tree it is
# made in, the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# bounded fuzzing run of the loader, the journal reader, the picture child's decoding and the
# phones' message reader.
# Each kind of build has a folder of its own (CMakePresets.json); the benchmark programs are
# built in the tests' folder, whose build they share.
set -euo pipefail
top="$(dirname "$(readlink -f "$0")")/.."
cd "$top"
bash scripts/install-deps.sh packages-run.txt packages-test.txt packages-package.txt
bash scripts/install-deps.sh --no-recommends packages-desktops.txt
jobs="$(nproc)"
parallel="$(( jobs < 4 ? jobs : 4 ))"

echo "== build and test; the benchmark programs build"
cmake --preset default -DTRIVIADA_BENCHMARKS=ON >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$parallel"

echo "== the Debian package as scripts/package.sh makes it, checked with lintian"
cmake --preset package -DTRIVIADA_TESTS=ON >/dev/null
cmake --build --preset package -j "$jobs"
ctest --test-dir build/package -R '^package_deb$' --output-on-failure --no-tests=error

echo "== fuzzing the question loader, the journal reader, the picture decoding and the phones' message reader for a bounded time"
bash fuzz/run.sh

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -L unit -j "$parallel"
