#!/bin/bash
# The program's command line and start-up messages, byte for byte.
#
#   commandLine.sh PROGRAM
# Needs an X display for the cases that start the window (ctest gives it
# Xvfb).
set -u
prog=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$here/..
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "commandLine: $*" >&2; failed=1; }

usage() {
    printf 'Usage: %s [ -hq] [ infiles ]\n' "$1"
    printf '\t-h       Help (Print this message)\n\t-q       Quiet mode (Disable audio effects)\n\tinfiles  Inventor Files to read into Scene\n'
}

# Options that end the program at once: usage on stderr, status 0.
for opts in "-h" "-q -h" "-x" "-hq scene.iv"; do
    # shellcheck disable=SC2086
    "$prog" $opts >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 0 ]] || fail "'$opts': status $status, not 0"
    [[ -s $work/out ]] && fail "'$opts': wrote to standard output"
    expected=$(usage "$prog")
    if [[ $opts == -x ]]; then
        # getopt has its say first.
        grep -q "invalid option" "$work/err" || fail "'-x': no complaint about the option"
        got=$(sed '1d' "$work/err")
    else
        got=$(cat "$work/err")
    fi
    [[ $got == "$expected" ]] || fail "'$opts': usage text differs:"$'\n'"$got"
done

# Starts the program with the arguments in folder $1 for a moment, then
# ends it; its standard error is in $work/err.
run_for_a_moment() {
    local dir=$1; shift
    (cd "$dir" && exec env -u INVENTORIUM_DATA_DIR "$prog" -q "$@") 2>"$work/err" &
    local pid=$!
    local win=
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
        [[ -n $win ]] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 $pid 2>/dev/null; then
        fail "'$*': the program ended at start-up"
        return
    fi
    [[ -n $win ]] || fail "'$*': no window"
    kill $pid
    wait $pid 2>/dev/null
}

# The resource file lives in the program's folder.
run_for_a_moment "$src"
[[ ! -s $work/err ]] || fail "no arguments: messages: $(cat "$work/err")"

run_for_a_moment "$src" nosuchfile.iv
[[ $(cat "$work/err") == $'Reading file(s)...\nError opening file nosuchfile.iv' ]] ||
    fail "missing scene file: $(cat "$work/err")"

printf '#Inventor V2.1 ascii\nCube { width }\n' >"$work/broken.iv"
run_for_a_moment "$src" "$work/broken.iv"
grep -qx "Error reading file $work/broken.iv" "$work/err" || fail "broken scene file: $(cat "$work/err")"
[[ $(head -1 "$work/err") == "Reading file(s)..." ]] || fail "broken scene file: no 'Reading file(s)...' first"

# Without the resource file anywhere the program still runs.  (Skipped where
# an installed copy would be found.)
if [[ ! -e /usr/local/share/inventorium/zembrel/linkagesResourceFile.iv &&
      ! -e /usr/share/inventorium/zembrel/linkagesResourceFile.iv ]]; then
    run_for_a_moment "$work"
    [[ $(cat "$work/err") == $'ERROR in readResources \n      Can\'t read resources since the file linkagesResourceFile.iv was not found' ]] ||
        fail "missing resource file: $(cat "$work/err")"
fi

# Without a display the program says so and ends, rather than aborting.
(cd "$src" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prog" -q) >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "no display: status $status, not 1"
[[ $(cat "$work/err") == "$prog: no display to open a window on (DISPLAY is not set)" ]] ||
    fail "no display: $(cat "$work/err")"
# A display named where no X server runs: the same, not Qt's abort.
(cd "$src" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:59999 "$prog" -q) >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "no X server: status $status, not 1"
[[ $(cat "$work/err") == "$prog: no display to open a window on (cannot connect to :59999)" ]] ||
    fail "no X server: $(cat "$work/err")"

exit $failed
