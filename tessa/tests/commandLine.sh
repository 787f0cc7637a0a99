#!/bin/bash
# tessa's command line: the usage, files that cannot be read or hold no
# puzzle (both formats), and no display; each ends with status 1 before a
# window opens.
set -u
prog=$1
cd "$(dirname "$0")" || exit 1
fail=0
out=$(mktemp) err=$(mktemp) bad=$(mktemp) runtime=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$bad" "$runtime"' EXIT

expect() {  # expect WHAT EXPECTED ACTUAL
    if [[ "$2" != "$3" ]]; then
        printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
        fail=1
    fi
}
usage="usage: $prog inputfile"

# run WHAT STATUS STDERR ARGS...: runs tessa (on an X server of its own when
# XVFB is set) and checks its status, standard error and silent stdout.
run() {
    local what=$1 status=$2 text=$3; shift 3
    if [[ -n ${XVFB:-} ]]; then
        ../../tools/with-xvfb "$prog" "$@" >"$out" 2>"$err"
    else
        "$prog" "$@" >"$out" 2>"$err"
    fi
    expect "$what: status" "$status" "$?"
    expect "$what: stderr" "$text" "$(cat "$err")"
    expect "$what: stdout" "" "$(cat "$out")"
}

run "no argument" 1 "$usage"
run "two arguments" 1 "$usage" ../puzzles/cup.txt ../puzzles/cat.txt
run "missing file" 1 "Can't read from file \"no/such.txt\"
$usage" no/such.txt
(unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
 run "no display" 1 "$prog: no display to open a window on (DISPLAY is not set)" ../puzzles/cup.txt)

export XVFB=1
# Qt wants a private runtime folder.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$runtime}
printf '10 10\n1 1\n' >"$bad"
run "a short file" 1 "Can't read grid from file \"$bad\"
the file ends before the run count of row 2
$usage" "$bad"
printf 'width 10\nheight 10\nrows\n1\n2,,1\n' >"$bad"
run "a faulty .non file" 1 "Can't read grid from file \"$bad\"
line 5: the clue of row 2 is not a list of numbers separated by commas (\"2,,1\")
$usage" "$bad"
run "a folder" 1 "Can't read grid from file \"data\"
the file cannot be read (Is a directory)
$usage" data

[[ $fail == 0 ]] && echo "tessa command-line checks passed"
exit $fail
