#!/usr/bin/env bash
# The phones in the program as started for real: with no option the board listens on no
# port at all; with --phones=127.0.0.1:PORT the host console opens at once, the page is
# served there and only there, and nothing the program writes holds a pairing code.
# Usage: phones_program.sh <triviada>
set -uo pipefail
program="$(readlink -f "$1")"
source "$(dirname "$0")/lib.sh"

export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$e2e_tmp/game"
printf 'Вопрос\nОтвет\n' >"$e2e_tmp/game/tur"
cd "$e2e_tmp/game" || exit 1
e2e_start_xvfb

# The local addresses process $1 listens on (TCP, IPv4 and IPv6), one a line.
listening() {
    python3 - "$1" <<'PY'
import os, sys
pid = sys.argv[1]
inodes = set()
for fd in os.listdir(f"/proc/{pid}/fd"):
    try:
        target = os.readlink(f"/proc/{pid}/fd/{fd}")
    except OSError:
        continue
    if target.startswith("socket:["):
        inodes.add(target[8:-1])
for table in ("tcp", "tcp6"):
    with open(f"/proc/{pid}/net/{table}") as rows:
        for row in list(rows)[1:]:
            fields = row.split()
            if fields[3] == "0A" and fields[9] in inodes:
                print(fields[1])
PY
}

"$program" >"$e2e_tmp/plain.log" 2>&1 &
pid=$!
e2e_pids+=("$pid")
e2e_logs+=("$e2e_tmp/plain.log")
e2e_wait_window "ТРИВИАДА" 20 >/dev/null || fail "no board window: $(cat "$e2e_tmp/plain.log")"
[ -z "$(listening "$pid")" ] || fail "a plain start listens on $(listening "$pid")"
kill "$pid"
echo "ok: a plain start listens on no port"

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$program" --phones="127.0.0.1:$port" >"$e2e_tmp/phones.log" 2>&1 &
pid=$!
e2e_pids+=("$pid")
e2e_logs+=("$e2e_tmp/phones.log")
e2e_wait_window "ТРИВИАДА — пульт ведущего" 20 >/dev/null ||
    fail "--phones opened no host console: $(cat "$e2e_tmp/phones.log")"
expected="$(printf '0100007F:%04X' "$port")"
[ "$(listening "$pid")" = "$expected" ] ||
    fail "--phones=127.0.0.1:$port listens on '$(listening "$pid")', not $expected"
python3 - "$port" <<'PY' || fail "the page is not served at 127.0.0.1:$port"
import sys, urllib.request
with urllib.request.urlopen(f"http://127.0.0.1:{sys.argv[1]}/", timeout=20) as page:
    body = page.read().decode()
    assert page.headers["Content-Security-Policy"].startswith("default-src 'self'"), page.headers
    assert "<title>ТРИВИАДА — телефон</title>" in body
PY
e2e_wait_exit "$pid" 1 && fail "the board with phones ended with $e2e_status"
grep -qE '[0-9a-f]{32}' "$e2e_tmp/phones.log" && fail "the program wrote a code: $(cat "$e2e_tmp/phones.log")"
echo "ok: --phones=127.0.0.1:$port opens the console and serves the page there alone"
