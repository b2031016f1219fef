#!/usr/bin/env bash
# The Debian package: built by CPack from the build tree into a folder of its own, it holds
# every file the board installs, depends on the fonts, Qt libraries and libpulse the board
# needs, Debian's own checker (lintian) finds no error and no warning in it, and once
# unpacked its board starts, both by itself in a folder with a "tur" and through the desktop
# entry's command; its desktop entry and AppStream data pass their validators.
# Usage: package_deb.sh <CPackConfig.cmake> <source dir>
set -uo pipefail
config="$(readlink -f "$1")"
source_dir="$(readlink -f "$2")"
source "$(dirname "$0")/lib.sh"

app_id="io.github.triviada.Triviada"

# CPack stages and writes everything under -B, so this run touches nothing shared.
(cd "$e2e_tmp" && "${CPACK:-cpack}" --config "$config" -G DEB -B "$e2e_tmp/out" >"$e2e_tmp/cpack.log" 2>&1) ||
    fail "cpack failed: $(cat "$e2e_tmp/cpack.log")"
debs=("$e2e_tmp"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb="${debs[0]}"
echo "ok: built $(basename "$deb")"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = triviada ] || fail "package name is '$(field Package)'"
[ "$(field Section)" = education ] || fail "section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
version="$(field Version)"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+ ]] || fail "odd version '$version'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "architecture is '$(field Architecture)'"
depends="$(field Depends)"
for wanted in fonts-liberation2 fonts-roboto-unhinted fonts-symbola qt6-qpa-plugins \
    qt6-image-formats-plugins librsvg2-2 libcairo2 \
    libqt6core6 libqt6gui6 libqt6widgets6 libpulse0 libc6; do
    grep -Eq "(^|, )$wanted( |,|$)" <<<"$depends" || fail "Depends lacks $wanted: $depends"
done
# Every package named is a real one: here, where the board runs, each of them is installed,
# or is what an installed package provides (Qt's libraries provide their ABI's name).
provided="$(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' | awk '/^ii/ { $1 = ""; print }' |
    tr ',' '\n' | awk '{ print $1 }')"
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
    name="$(awk '{ print $1 }' <<<"$clause")"
    dpkg-query -W -f='${Status}\n' "$name" 2>/dev/null | grep -q 'install ok installed' ||
        grep -qx -- "$name" <<<"$provided" ||
        fail "Depends names $name, which is not an installed package"
done
echo "ok: Depends: $depends"
grep -Eq "(^|, )qt6-wayland( |,|$)" <<<"$(field Recommends)" ||
    fail "Recommends lacks qt6-wayland: $(field Recommends)"

# Debian's checker, at every level: errors and warnings fail, the rest is shown.
lintian --fail-on none --display-info --pedantic "$deb" >"$e2e_tmp/lintian.log" 2>&1 ||
    fail "lintian could not check the package: $(cat "$e2e_tmp/lintian.log")"
grep -v 'running with root privileges' "$e2e_tmp/lintian.log" | sed 's/^/lintian: /'
if grep -Eq '^[EW]: ' "$e2e_tmp/lintian.log"; then
    fail "lintian: $(grep -E '^[EW]: ' "$e2e_tmp/lintian.log")"
fi
echo "ok: lintian finds no error and no warning"

# The file list.
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$e2e_tmp/files"
icon_sizes=(16 24 32 48 64 128 256 512)
icons=()
for size in "${icon_sizes[@]}"; do icons+=("/usr/share/icons/hicolor/${size}x$size/apps/triviada.png"); done
for path in /usr/bin/triviada /usr/bin/triviada-start /usr/libexec/triviada/triviada-picture \
    "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
    "${icons[@]}" /usr/share/icons/hicolor/scalable/apps/triviada.svg \
    /usr/share/doc/triviada/copyright /usr/share/doc/triviada/changelog.gz \
    /usr/share/man/man1/triviada.1.gz /usr/share/man/man1/triviada-start.1.gz \
    /usr/share/man/ru/man1/triviada.1.gz /usr/share/man/ru/man1/triviada-start.1.gz \
    /usr/share/triviada/examples/tur /usr/share/triviada/examples/tur-windows-1251 \
    /usr/share/triviada/sounds/tik.wav /usr/share/triviada/sounds/gong.wav; do
    grep -qxF "$path" "$e2e_tmp/files" || fail "the package lacks $path"
done
if grep -v '^/usr/' "$e2e_tmp/files" | grep -qv '^/$'; then
    fail "files outside /usr: $(grep -v '^/usr/' "$e2e_tmp/files")"
fi
echo "ok: the package holds all $(grep -vc '/$' "$e2e_tmp/files") files"

root="$e2e_tmp/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
pairs=("examples/tur:share/triviada/examples/tur"
    "examples/tur-windows-1251:share/triviada/examples/tur-windows-1251"
    "examples/tik.wav:share/triviada/sounds/tik.wav" "examples/gong.wav:share/triviada/sounds/gong.wav"
    "assets/icon.png:share/icons/hicolor/32x32/apps/triviada.png"
    "assets/icon.svg:share/icons/hicolor/scalable/apps/triviada.svg"
    "packaging/debian/copyright:share/doc/triviada/copyright")
for size in "${icon_sizes[@]}"; do
    [ "$size" -eq 32 ] || pairs+=("assets/icons/icon-$size.png:share/icons/hicolor/${size}x$size/apps/triviada.png")
done
for pair in "${pairs[@]}"; do
    cmp -s "$source_dir/${pair%%:*}" "$root/usr/${pair#*:}" || fail "${pair#*:} differs from ${pair%%:*}"
done
for size in "${icon_sizes[@]}"; do
    got="$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x$size/apps/triviada.png")"
    [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
done
for language in "" ru/; do
    for page in triviada triviada-start; do
        zcat "$root/usr/share/man/${language}man1/$page.1.gz" |
            cmp -s - "$source_dir/packaging/man/$language$page.1" ||
            fail "man/${language}man1/$page.1.gz is not packaging/man/$language$page.1 compressed"
    done
done
# The changelog's latest entry is this version.
top_entry="$(zcat "$root/usr/share/doc/triviada/changelog.gz" | head -n1)"
[[ "$top_entry" == "triviada ($version) "* ]] || fail "the changelog starts with '$top_entry', not $version"
# The program looks for its data where the package puts it (a QString literal, so UTF-16).
strings -el "$root/usr/bin/triviada" | grep -qxF /usr/share/triviada/sounds ||
    fail "the packaged program does not look in /usr/share/triviada/sounds (built with another CMAKE_INSTALL_PREFIX?)"
[ -x "$root/usr/bin/triviada" ] && [ -x "$root/usr/bin/triviada-start" ] &&
    [ -x "$root/usr/libexec/triviada/triviada-picture" ] || fail "the programs are not executable"
for binary in "$root/usr/bin/triviada" "$root/usr/libexec/triviada/triviada-picture"; do
    if readelf -d "$binary" | grep -Eq 'RPATH|RUNPATH'; then
        fail "$binary carries a search path: $(readelf -d "$binary" | grep -E 'RPATH|RUNPATH')"
    fi
done
echo "ok: unpacked, the data files are the project's own"

desktop="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" >"$e2e_tmp/dfv.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$e2e_tmp/dfv.log")"
if grep -Eq ': (error|warning):' "$e2e_tmp/dfv.log"; then
    fail "desktop-file-validate: $(cat "$e2e_tmp/dfv.log")"
fi
entry() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
[ "$(entry Name)" = "ТРИВИАДА" ] || fail "Name is '$(entry Name)'"
[ "$(entry Icon)" = triviada ] || fail "Icon is '$(entry Icon)'"
[ "$(entry Terminal)" = false ] || fail "Terminal is '$(entry Terminal)'"
[ "$(entry Type)" = Application ] || fail "Type is '$(entry Type)'"
[ "$(entry Categories)" = "Education;Qt;" ] || fail "Categories are '$(entry Categories)'"
[ "$(entry Comment)" = "Викторина по правилам дорожного движения для двух команд" ] ||
    fail "the comment is '$(entry Comment)'"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" \
    >"$e2e_tmp/as.log" 2>&1 || fail "appstreamcli validate: $(cat "$e2e_tmp/as.log")"
# The tree as installed: the metainfo's launchable names a desktop file that is there.
appstreamcli validate-tree --no-net "$root" >"$e2e_tmp/astree.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$e2e_tmp/astree.log")"
echo "ok: desktop entry and metainfo validate"

export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS="disabled:"
export XDG_RUNTIME_DIR="$e2e_tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset TRIVIADA_FOLDER DISPLAY WAYLAND_DISPLAY

# Starts a command in the background with its output in $e2e_tmp/<tag>.log; sets run_pid.
start() {
    local tag="$1"
    shift
    "$@" >"$e2e_tmp/$tag.log" 2>&1 &
    run_pid=$!
    e2e_pids+=("$run_pid")
}

# The board must come up and keep running for two seconds; it is then ended.
expect_running() {
    local tag="$1"
    for _ in $(seq 20); do
        kill -0 "$run_pid" 2>/dev/null || fail "$tag: the board ended at start: $(cat "$e2e_tmp/$tag.log")"
        sleep 0.1
    done
    [ "$(readlink "/proc/$run_pid/exe")" = "$root/usr/bin/triviada" ] ||
        fail "$tag: running $(readlink "/proc/$run_pid/exe"), not the unpacked board"
    run_cwd="$(readlink "/proc/$run_pid/cwd")"
    # A plugin or library the package forgot shows up here, though the board may go on.
    if grep -Eiq 'qt\.qpa\.plugin|cannot load library|could not load|could not find the qt' \
        "$e2e_tmp/$tag.log"; then
        fail "$tag: start-up complaints: $(cat "$e2e_tmp/$tag.log")"
    fi
    kill "$run_pid"
    wait "$run_pid" 2>/dev/null
}

# The unpacked board itself, in a folder with questions and in one without.
mkdir -p "$e2e_tmp/game" "$e2e_tmp/empty"
printf 'Вопрос\r\nОтвет\r\n' >"$e2e_tmp/game/tur"
cd "$e2e_tmp/game" && start plain "$root/usr/bin/triviada"
expect_running plain
echo "ok: the unpacked board runs on a tur"
cd "$e2e_tmp/empty" && timeout 20 "$root/usr/bin/triviada" >"$e2e_tmp/none.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "without a tur the board ended with $status, not 1: $(cat "$e2e_tmp/none.log")"
grep -q 'tur' "$e2e_tmp/none.log" || fail "without a tur, no message: $(cat "$e2e_tmp/none.log")"
echo "ok: without a tur the unpacked board exits 1"

# The desktop entry's command, as a menu would run it: from the home folder, the programs
# found on the PATH.
read -ra command <<<"$(entry Exec | sed 's/%[fFuUik]//g')"
[ "${#command[@]}" -ge 1 ] || fail "no Exec in the desktop entry"
export PATH="$root/usr/bin:$PATH"
[ "$(command -v "${command[0]}")" = "$root/usr/bin/${command[0]}" ] ||
    fail "Exec's ${command[0]} is not a program of the package"
export HOME="$e2e_tmp/home"
mkdir -p "$HOME"
cd "$HOME" || exit 1

start first "${command[@]}"
expect_running first
[ "$run_cwd" = "$HOME/triviada" ] || fail "first start: the board ran in $run_cwd, not ~/triviada"
cmp -s "$HOME/triviada/tur" "$source_dir/examples/tur" ||
    fail "first start: ~/triviada/tur is not the example questions"
echo "ok: the desktop command starts the board in ~/triviada with the example questions"

# The host's own questions are kept.
printf 'Мой вопрос\r\nМой ответ\r\n' >"$HOME/triviada/tur"
cp "$HOME/triviada/tur" "$e2e_tmp/own-tur"
start again "${command[@]}"
expect_running again
[ "$run_cwd" = "$HOME/triviada" ] || fail "second start: the board ran in $run_cwd"
cmp -s "$HOME/triviada/tur" "$e2e_tmp/own-tur" || fail "second start: the host's tur was replaced"
echo "ok: the host's own tur is kept"

# A home that cannot hold the folder: the board runs on the installed examples.
touch "$e2e_tmp/not-a-folder"
HOME="$e2e_tmp/not-a-folder/home" start nohome "${command[@]}"
expect_running nohome
[ "$run_cwd" = "$root/usr/share/triviada/examples" ] ||
    fail "without a home: the board ran in $run_cwd, not the examples folder"
echo "ok: without a writable home the board runs on the installed examples"
echo "PASS"
