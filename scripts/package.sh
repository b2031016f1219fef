#!/usr/bin/env bash
# Installs what building the Debian package needs, builds the board for /usr and makes the
# .deb in build/package. Install it with: sudo apt install ./build/package/triviada_*.deb
set -euo pipefail
top="$(dirname "$(readlink -f "$0")")/.."
cd "$top"
bash scripts/install-deps.sh packages-run.txt packages-package.txt
cmake --preset package >/dev/null
cmake --build --preset package
cpack --preset package
