#!/usr/bin/env bash
# Installs the Debian packages named in the given lists that are not installed yet; with
# --no-recommends first, without the packages they recommend.
# Uses apt-get as root, sudo otherwise; does nothing when everything is there.
set -euo pipefail
here="$(dirname "$(readlink -f "$0")")"
options=()
if [ "${1:-}" = --no-recommends ]; then
    options=(--no-install-recommends)
    shift
fi
wanted=()
for list in "$@"; do
    while read -r pkg _; do
        [ -z "$pkg" ] || [ "${pkg#\#}" != "$pkg" ] && continue
        wanted+=("$pkg")
    done <"$here/$list"
done
missing=()
for pkg in "${wanted[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}"
