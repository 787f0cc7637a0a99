#!/bin/bash
# tessa in a real window on the sample cup: the 270 x 290 render area below
# the menu bar, strokes by mouse (column, row and tie segments, the middle
# and right buttons, a press on the clues), the accelerators, one message
# at a time, and Alt+q.  A screenshot of the game half played is kept in
# $TESSA_SHOTS (or a fresh folder).
set -u
prog=$1
source "$(dirname "$0")/../../puzzle/tests/lib/window.sh"
puzzle_own_server tessa_windowPlay "$@"
cd "$(dirname "$0")/.." || exit 1
shots=${TESSA_SHOTS:-$(mktemp -d)}
mkdir -p "$shots"
errors=$(mktemp)
trap 'kill $pid 2>/dev/null; rm -f "$errors" "$baseline" "$shot"' EXIT

puzzle_open "$errors" "$prog" puzzles/cup.txt
[[ $WIDTH == 270 ]] || fail "the window is $WIDTH pixels wide, not 270"
bar=$((HEIGHT - 290))
((bar >= 10 && bar <= 60)) || fail "the window is $HEIGHT high: no menu bar above 290 pixels"
left=3 top=4 rows=10 cols=10 areaWidth=270 areaHeight=290

grey="srgb(128,128,128)" yellow="srgb(230,230,51)" blue="srgb(26,26,102)"
shot=$(mktemp --suffix=.png)
# expect WHAT "R C COLOUR"...: the colours of squares on a fresh screenshot
expect() {
    local what=$1; shift
    local points=() wants=() p
    for p in "$@"; do
        set -- $p
        points+=("$(puzzle_square "$1" "$2")")
        wants+=("$3")
    done
    sleep 0.3
    import -window root "$shot"
    local got
    got=$(puzzle_colours "$shot" "${points[@]}" | tr '\n' ' ')
    [[ $got == "${wants[*]} " ]] || fail "$what: squares show $got, not ${wants[*]}"
}
# The program's visible windows besides those it had at the start.
windows() { xdotool search --onlyvisible --pid $pid 2>/dev/null | sort | comm -13 "$baseline" -; }
baseline=$(mktemp)

expect "the fresh puzzle" "0 0 $grey" "5 5 $grey" "9 9 $grey"
xdotool search --onlyvisible --pid $pid | sort >"$baseline"

# Down further than across: the column segment (2..5, 2).
puzzle_stroke 1 2 2 3 2 5 3
expect "the column stroke" "2 2 $yellow" "5 2 $yellow" "5 3 $grey" "1 2 $grey"
xdotool windowfocus --sync "$win" key u
expect "its undo" "2 2 $grey" "5 2 $grey"
# Across further than down, and a tie: row segments.
puzzle_stroke 1 7 2 8 5
puzzle_stroke 1 0 6 2 8
expect "the row strokes" "7 2 $yellow" "7 5 $yellow" "8 5 $grey" "0 6 $yellow" "0 8 $yellow" \
    "2 8 $grey" "1 7 $grey"
# The middle button paints blank squares, the right one grey again.
puzzle_stroke 2 3 0 3 9
puzzle_stroke 3 3 4 3 6
expect "the middle and right buttons" "3 0 $blue" "3 3 $blue" "3 4 $grey" "3 6 $grey" "3 7 $blue"
# A press on the clues, dragged into the grid, paints nothing.
puzzle_stroke 1 -2 5 6 5
expect "a press on the clues" "6 5 $grey" "4 5 $grey"
cp "$shot" "$shots/tessa-midgame.png"

# Test solvability finds the errors in row 3 and row 0; a second message
# while the first shows adds no window.
xdotool windowfocus --sync "$win" key t
sleep 0.5
[[ $(windows | wc -l) == 1 ]] || fail "no message window after t"
xdotool windowfocus --sync "$win" key shift+s
sleep 0.5
[[ $(windows | wc -l) == 1 ]] || fail "a second message window"
dialog=$(windows)
eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D/')"
import -window root "$shots/tessa-message.png"
# OK sits in the dialog's lower right corner.
# One command for the move and one for the click: chained, the click would
# go to the window the pointer came from as well.
xdotool mousemove $((DX + DWIDTH - 50)) $((DY + DHEIGHT - 25))
xdotool click 1
sleep 0.5
[[ $(windows | wc -l) == 0 ]] || fail "the message did not go with OK"

# Clear, then Solve all fills in the picture; one undo takes it back.
xdotool windowfocus --sync "$win" key c
expect "cleared" "0 6 $grey" "3 0 $grey"
xdotool windowfocus --sync "$win" key shift+s
expect "solved" "0 1 $yellow" "0 0 $blue" "4 0 $yellow" "9 9 $blue"
xdotool windowfocus --sync "$win" key u
expect "the solution undone" "0 1 $grey" "9 9 $grey"

xdotool windowfocus --sync "$win" key alt+q
puzzle_wait_exit
[[ $status == 0 ]] || fail "Alt+q ended with status $status"
[[ ! -s $errors ]] || fail "messages on standard error: $(cat "$errors")"
echo "tessa window checks passed"
