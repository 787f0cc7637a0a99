#!/bin/bash
# tessamake's command line: the usage for a wrong count of arguments or a
# size outside 10 to 50, an output file that cannot be written, and an
# existing output file emptied at start even when nothing is written.
set -u
prog=$1
cd "$(dirname "$0")" || exit 1
fail=0
out=$(mktemp) err=$(mktemp) puzzle=$(mktemp) runtime=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$puzzle" "$runtime"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$runtime}

expect() {  # expect WHAT EXPECTED ACTUAL
    if [[ "$2" != "$3" ]]; then
        printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
        fail=1
    fi
}
usage="usage: $prog numRows numCols outputFile
Number of rows and columns must be between 10 and 50"

# Bad arguments: the usage and status 1, with or without a display, and
# the output file left alone.
echo "an earlier puzzle" >"$puzzle"
while read -r what args; do
    eval "set -- $args"
    "$prog" "$@" >"$out" 2>"$err"
    expect "$what: status" 1 "$?"
    expect "$what: usage" "$usage" "$(cat "$err")"
    expect "$what: stdout" "" "$(cat "$out")"
done <<LIST
no_arguments
two_arguments 10 10
four_arguments 10 10 "$puzzle" more
9_rows 9 10 "$puzzle"
51_columns 10 51 "$puzzle"
0_rows 0 10 "$puzzle"
negative_columns 10 -12 "$puzzle"
a_word abc 10 "$puzzle"
trailing_letters 10x 10 "$puzzle"
an_empty_size "" 10 "$puzzle"
LIST
expect "bad arguments leave the file" "an earlier puzzle" "$(cat "$puzzle")"

../../tools/with-xvfb "$prog" 10 10 /nonexistent/folder/puzzle.txt >"$out" 2>"$err"
expect "unwritable file: status" 1 "$?"
expect "unwritable file: message" "Can't write to file \"/nonexistent/folder/puzzle.txt\"
$usage" "$(cat "$err")"

# The smallest and the largest grid start; the output file is empty as
# soon as the window shows, and stays empty when the author quits.
for size in "10 50" "50 10"; do
    echo "an earlier puzzle" >"$puzzle"
    ../../tools/with-xvfb bash -c '
        "$1" $2 "$3" 2>"$4" &
        pid=$!
        for _ in $(seq 200); do
            win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
            [[ -n $win ]] && break
            sleep 0.05
        done
        [[ -n $win ]] || { echo "no window" >&2; kill $pid; exit 3; }
        [[ -s $3 ]] && { echo "not emptied" >&2; kill $pid; exit 4; }
        xdotool windowfocus --sync $win key alt+q
        wait $pid' _ "$prog" "$size" "$puzzle" "$err" >"$out"
    expect "$size: quit status" 0 "$?"
    expect "$size: stderr" "" "$(cat "$err")"
    expect "$size: the file stays empty" "" "$(cat "$puzzle")"
done

[[ $fail == 0 ]] && echo "tessamake command-line checks passed"
exit $fail
