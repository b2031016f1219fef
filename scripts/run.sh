#!/usr/bin/env bash
# Installs what the board needs, builds it and starts it on the example questions.
set -euo pipefail
top="$(dirname "$(readlink -f "$0")")/.."
cd "$top"
bash scripts/install-deps.sh packages-run.txt
cmake --preset default >/dev/null
cmake --build --preset default --target triviada
cd examples
exec ../build/default/triviada "$@"
