#!/bin/bash
# The installed programs as a user of a Linux desktop meets them.  One
# install of the build, with DESTDIR and a prefix, into a temporary folder
# that already holds a file of its own; then:
#   - everything lands below the prefix, and the install record lists it;
#   - each program starts from an empty folder and finds its data there,
#     its window drawing (or, for a program without a window yet, doing
#     what it does today);
#   - the desktop entries validate, and name programs and icons installed;
#   - every manual page renders without warnings;
#   - the Debian package holds the same files, declares the libraries the
#     programs need, and lintian finds no error in it;
#   - uninstalling leaves the folder exactly as it was before.
#
# Usage: install.sh BUILD_DIR      (needs Xvfb or an X display)
# INSTALL_SHOTS=DIR keeps the screenshots there.
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Windows of checks that ctest runs at the same time would lie over ours:
# run once more on an X server of our own.
if [[ ${INSTALL_TEST_OWN_SERVER:-} != 1 ]] && command -v Xvfb >/dev/null; then
    export INSTALL_TEST_OWN_SERVER=1
    exec "$source_dir/tools/with-xvfb" bash "$0" "$@"
fi

work=$(mktemp -d)
started=()
cleanup() {
    local group
    for group in "${started[@]}"; do
        kill -- -"$group" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# Things the rest cannot go on without.
fatal() { echo "FAIL $*"; exit 1; }

root=$work/root        # DESTDIR
prefix=/inventorium    # the prefix, below DESTDIR
tree=$root$prefix      # where the install lands
record=$work/record.txt
shots=${INSTALL_SHOTS:-$work/shots}
mkdir -p "$shots" "$work/empty"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset INVENTORIUM_DATA_DIR

# A file that was there before and is no part of the install.
foreign=share/icons/hicolor/index.theme
mkdir -p "$tree/$(dirname $foreign)"
echo "[Icon Theme]" >"$tree/$foreign"
listing() { (cd "$root" && find . | LC_ALL=C sort); }
listing >"$work/before"

# --- install -------------------------------------------------------------

INVENTORIUM_INSTALL_RECORD=$record DESTDIR=$root \
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fatal "cmake --install"; }
[[ -s $record ]] || fatal "the install left no record"

outside=$(find "$root" -mindepth 1 -maxdepth 1 ! -path "$tree")
[[ -z $outside ]] && ok "nothing installed outside the prefix" ||
    fail "installed outside the prefix: $outside"

# The files below the prefix, relative to it: what the install wrote.
(cd "$tree" && find . ! -type d | sed 's|^\./||' | grep -vxF "$foreign" | LC_ALL=C sort) >"$work/files"
grep -v '/$' "$record" | sed "s|^$tree/||" | LC_ALL=C sort >"$work/recorded"
if cmp -s "$work/files" "$work/recorded"; then
    ok "the record lists the $(wc -l <"$work/files") files installed"
else
    fail "record and installed files differ:"; diff "$work/recorded" "$work/files" | head
fi

programs=(zembrel rinkduel tessa tessamake card tessasolve)
windowed=(zembrel rinkduel tessa tessamake card)
for p in "${programs[@]}"; do
    [[ -x $tree/bin/$p ]] || fail "bin/$p is not installed"
done
for p in "${windowed[@]}"; do
    [[ -f $tree/share/applications/$p.desktop ]] || fail "no desktop entry for $p"
    [[ -f $tree/share/icons/hicolor/scalable/apps/$p.svg ]] || fail "no scalable icon for $p"
done
for data in zembrel/linkagesResourceFile.iv zembrel/sounds/bell.aiff zembrel/examples/fourbar.iv \
            zembrel/zembrel.help zembrel/examples/crank.iv \
            rinkduel/sounds/chant.aifc card/card.iv; do
    [[ -f $tree/share/inventorium/$data ]] || fail "data file $data is not installed"
done

# --- the programs, from an empty folder ----------------------------------

cd "$work/empty" || fatal "no empty folder"

# The game port: one no other program on this machine is using, so that
# a game server started here meets nobody else's.
used_udp_ports() { awk 'NR > 1 { split($2, a, ":"); print strtonum("0x" a[2]) }' /proc/net/udp /proc/net/udp6 2>/dev/null; }
while :; do
    port=$((20000 + RANDOM % 30000))
    used_udp_ports | grep -qxE "$port|$((port + 1))" || break
done
export PUCK_SOCKET_PORT=$port

# start NAME ARGS...: the installed program NAME, in a process group of its
# own (a game forks its server), its stderr in $work/NAME.err.
start() {
    local name=$1; shift
    setsid "$tree/bin/$name" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    started+=("$pid")
}
stop() { kill -- -"$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }

# The program's complaints about files it could not find or read.
data_errors() { grep -iE "error|can't|cannot|not found|no such|problem|unable" "$work/$1.err"; }

# window_check NAME ARGS...: NAME shows a window that draws a picture (the
# middle of the window in many colours, not one blank fill; MIN_COLOURS of
# them, 16 unless set), stays up, and has said nothing about its data files.
window_check() {
    local name=$1 least=${MIN_COLOURS:-16}; shift
    start "$name" "$@"
    local win= i
    for i in $(seq 300); do
        win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
        [[ -n $win ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z $win ]]; then
        fail "$name: no window; stderr: $(cat "$work/$name.err")"
        stop
        return
    fi
    local colours=0 X Y WIDTH HEIGHT SCREEN WINDOW
    for i in $(seq 120); do
        eval "$(xdotool getwindowgeometry --shell "$win")"
        import -window root "$shots/$name.png"
        colours=$(convert "$shots/$name.png" \
            -crop "$((WIDTH / 2))x$((HEIGHT / 2))+$((X + WIDTH / 4))+$((Y + HEIGHT / 4))" \
            +repage -format %k info:)
        ((colours >= least)) && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    if ! kill -0 "$pid" 2>/dev/null; then
        fail "$name ended; stderr: $(cat "$work/$name.err")"
    elif ((colours < least)); then
        fail "$name: the window stays blank ($colours colours), see $shots/$name.png"
    elif data_errors "$name" >/dev/null; then
        fail "$name: $(data_errors "$name")"
    else
        ok "$name draws its window from an empty folder ($colours colours)"
    fi
    stop
}

# usage_check NAME STATUS TEXT ARGS...: NAME ARGS... prints TEXT on stderr
# and ends with STATUS.
usage_check() {
    local name=$1 want=$2 text=$3 got; shift 3
    timeout 60 "$tree/bin/$name" "$@" >"$work/$name.out" 2>"$work/$name.err"
    got=$?
    if [[ $got -eq $want ]] && grep -qF -- "$text" "$work/$name.err"; then
        ok "$name${*:+ $*}: status $got and \"$text\""
    else
        fail "$name${*:+ $*}: status $got (want $want), stderr: $(cat "$work/$name.err")"
    fi
}

window_check zembrel
window_check card
window_check rinkduel
# A puzzle grid is drawn in a few flat colours (an empty one in two).
MIN_COLOURS=3 window_check tessa "$tree/share/inventorium/tessa/puzzles/cup.txt"
MIN_COLOURS=2 window_check tessamake 10 10 "$work/drawing.txt"
usage_check tessa 1 "usage: $tree/bin/tessa inputfile"
usage_check tessamake 1 "usage: $tree/bin/tessamake numRows numCols outputFile"
usage_check tessasolve 0 "usage: $tree/bin/tessasolve puzzlefile ..." -h

# --- desktop entries and icons -------------------------------------------

for entry in "$tree"/share/applications/*.desktop; do
    name=$(basename "$entry")
    if ! out=$(desktop-file-validate "$entry" 2>&1) || [[ -n $out ]]; then
        fail "desktop-file-validate $name: $out"
        continue
    fi
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    if [[ ! -x $tree/bin/$exec_program ]]; then
        fail "$name starts $exec_program, which is not installed"
    elif [[ ! -f $tree/share/icons/hicolor/scalable/apps/$icon.svg ]]; then
        fail "$name shows icon $icon, which is not installed"
    else
        ok "$name is valid and starts bin/$exec_program with icon $icon"
    fi
done
sizes_ok=1
for png in "$tree"/share/icons/hicolor/*x*/apps/*.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    size=$(identify -format %wx%h "$png")
    [[ $size == "$folder" ]] || { fail "$png is $size"; sizes_ok=0; }
done
((sizes_ok)) && ok "every PNG icon has the size of its folder"

# --- manual pages --------------------------------------------------------

for p in "${programs[@]}"; do
    pages=("$tree"/share/man/man[16]/$p.[16].gz)
    [[ -f ${pages[0]} ]] || { fail "no manual page for $p"; continue; }
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "${pages[0]}" 2>&1 >"$work/page.txt")
    if [[ -n $warnings ]]; then
        fail "man -l $(basename "${pages[0]}"): $warnings"
    elif ! grep -q "^NAME" "$work/page.txt" || ! grep -qE "^ +$p - " "$work/page.txt"; then
        fail "$(basename "${pages[0]}") has no NAME line for $p"
    else
        ok "manual page $(basename "${pages[0]}") renders without warnings"
    fi
done

# --- the Debian package --------------------------------------------------

if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
    deb=$(ls "$work"/package/*.deb)
    dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' |
        LC_ALL=C sort >"$work/packaged"
    if cmp -s "$work/files" "$work/packaged"; then
        ok "the package holds the same $(wc -l <"$work/packaged") files as the install"
    else
        fail "package and install differ (< install, > package):"
        diff "$work/files" "$work/packaged" | head -20
    fi

    # Depends: "a (>= 1), b | c, ..." as one package name a line.
    dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' >"$work/depends"
    # Each library a program links directly (its NEEDED entries, found
    # where the loader finds them) must come from a package in Depends;
    # the libraries those need are those packages' own dependencies.
    missing=()
    for exe in "$tree"/bin/*; do
        ldd "$exe" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' >"$work/loaded"
        for needed in $(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
            lib=$(awk -v n="$needed" '$1 == n { print $2 }' "$work/loaded")
            owner=
            [[ -n $lib ]] && owner=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")" 2>/dev/null)
            owner=${owner%%:*}
            if [[ -z $owner ]]; then
                missing+=("$needed (of no package)")
            elif ! grep -qxF "$owner" "$work/depends"; then
                missing+=("$owner")
            fi
        done
    done
    if ((${#missing[@]})); then
        fail "Depends lacks: $(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ')"
    else
        ok "Depends names the package of every library the programs link"
    fi

    lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
    errors=$(grep '^E:' "$work/lintian.log")
    if [[ -n $errors ]]; then
        fail "lintian errors:"; echo "$errors"
    else
        ok "lintian: no errors ($(grep -c '^W:' "$work/lintian.log") warnings)"
    fi
    sed 's/^/    /' "$work/lintian.log"
else
    sed 's/^/    /' "$work/cpack.log"
    fail "cpack -G DEB"
fi

# --- uninstall -----------------------------------------------------------

if INVENTORIUM_INSTALL_RECORD=$record cmake -P "$source_dir/cmake/Uninstall.cmake" >"$work/uninstall.log" 2>&1; then
    listing >"$work/after"
    if cmp -s "$work/before" "$work/after"; then
        ok "uninstall removed every file and folder installed, and nothing else"
    else
        fail "after uninstall (< before, > after):"; diff "$work/before" "$work/after" | head -20
    fi
    [[ -e $record ]] && fail "the record of the removed install is still there"
else
    sed 's/^/    /' "$work/uninstall.log"
    fail "uninstall"
fi

if ((failures)); then
    echo "$failures checks failed"
    exit 1
fi
echo "all install checks passed"
