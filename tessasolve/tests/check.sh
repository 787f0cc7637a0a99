#!/bin/bash
# Runs tessasolve on the puzzle files here and checks what it prints and
# its exit status.
set -u
prog=$1
fail=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

expect() {  # expect WHAT EXPECTED ACTUAL
    if [[ "$2" != "$3" ]]; then
        printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
        fail=1
    fi
}

# No file at all: the usage, status 1.
"$prog" >"$out" 2>"$err"; rc=$?
expect "usage status" 1 "$rc"
expect "usage text" "usage: $prog puzzlefile ...
Puzzles may have from 1 to 200 rows and columns" "$(cat "$err")"
expect "usage stdout" "" "$(cat "$out")"

# -h asks for the usage (status 0); an unknown option is a mistake (1).
for opt in "-h 0" "-x 1" "puzzles/heart.txt -q 1"; do
    set -- $opt
    want=${!#}
    "$prog" "${@:1:$#-1}" >"$out" 2>"$err"; rc=$?
    expect "'${*:1:$#-1}' status" "$want" "$rc"
    expect "'${*:1:$#-1}' usage" "usage: $prog puzzlefile ..." "$(head -1 "$err")"
    expect "'${*:1:$#-1}' stdout" "" "$(cat "$out")"
done
set -- "$prog"

# Every verdict, in the order the files are given.
"$prog" puzzles/heart.txt puzzles/two.txt puzzles/stuck.txt puzzles/impossible.txt \
    >"$out" 2>"$err"; rc=$?
expect "readable files status" 0 "$rc"
expect "readable files stderr" "" "$(cat "$err")"
expect "verdicts" "puzzles/heart.txt: 1 The program found one solution for the current state.
.##....##.
####..####
##########
##########
.########.
..######..
...####...
....##....
..........
#.#.#.#.#.
puzzles/two.txt: 2 The program found at least two solutions for the current state.
1 1
1 2
2 1
2 2
puzzles/stuck.txt: 0 The program cannot solve the puzzle from this state.
puzzles/impossible.txt: 3 An error occurred during solving. Some squares must be incorrect." \
    "$(cat "$out")"

# A bad file among good ones: the others are still checked, status 1.
"$prog" puzzles/truncated.txt puzzles/missing.txt puzzles/two.txt >"$out" 2>"$err"; rc=$?
expect "bad files status" 1 "$rc"
expect "bad files stdout" \
    "puzzles/two.txt: 2 The program found at least two solutions for the current state.
1 1
1 2
2 1
2 2" \
    "$(cat "$out")"
expect "bad files stderr" "Can't read grid from file \"puzzles/truncated.txt\": the file ends before the run count of column 1
Can't read from file \"puzzles/missing.txt\"" "$(cat "$err")"

# The format is told by the content, not the name: a .non file named .txt,
# one of ours named .non; a faulty .non file names its line.
"$prog" puzzles/heart.non puzzles/heart-non.txt puzzles/two.non puzzles/bad.non \
    >"$out" 2>"$err"; rc=$?
expect ".non status" 1 "$rc"
heart=$(sed -n '2,11p' <<<"$(cat "$out")")
expect ".non verdicts" "puzzles/heart.non: 1 The program found one solution for the current state.
puzzles/heart-non.txt: 1 The program found one solution for the current state.
puzzles/two.non: 2 The program found at least two solutions for the current state." \
    "$(grep '^puzzles' "$out")"
expect ".non picture" "$("$prog" puzzles/heart.txt | tail -n +2)" "$heart"
expect ".non error" "Can't read grid from file \"puzzles/bad.non\": line 6: the clue of row 2 is not a list of numbers separated by commas (\"2,x\")" \
    "$(cat "$err")"

# A folder is no puzzle file.
"$prog" puzzles >"$out" 2>"$err"; rc=$?
expect "folder status" 1 "$rc"
expect "folder stderr" \
    "Can't read grid from file \"puzzles\": the file cannot be read (Is a directory)" \
    "$(cat "$err")"

# A file arriving through a pipe reads like any other.
"$prog" /dev/stdin <puzzles/impossible.txt >"$out" 2>"$err"; rc=$?
expect "pipe status" 0 "$rc"
expect "pipe verdict" \
    "/dev/stdin: 3 An error occurred during solving. Some squares must be incorrect." \
    "$(cat "$out")"

[[ $fail == 0 ]] && echo "tessasolve checks passed"
exit $fail
