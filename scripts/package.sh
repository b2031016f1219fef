#!/usr/bin/env bash
# Installs what building the Debian package needs, builds the board and makes the .deb in
# build/default. Install it with: sudo apt install ./build/default/triviada_*.deb
set -euo pipefail
top="$(dirname "$(readlink -f "$0")")/.."
cd "$top"
bash scripts/install-deps.sh packages-run.txt packages-package.txt
cmake --preset default -DTRIVIADA_TESTS=OFF -DTRIVIADA_BENCHMARKS=OFF >/dev/null
cmake --build --preset default --target triviada
cd build/default
cpack -G DEB
