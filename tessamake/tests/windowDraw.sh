#!/bin/bash
# tessamake in a real window: free-hand strokes with the three buttons, a
# 2 x 2 checkerboard that "Test solvability" finds ambiguous and marks once
# its message is dismissed, "Write to file", and the written puzzle checked
# by tessasolve and opened in tessa.  Screenshots of the drawing half done
# and of the marked drawing are kept in $TESSA_SHOTS (or a fresh folder).
#
#   windowDraw.sh TESSAMAKE TESSASOLVE TESSA
set -u
prog=$1 solve=$2 play=$3
source "$(dirname "$0")/../../puzzle/tests/lib/window.sh"
puzzle_own_server tessamake_windowDraw "$@"
cd "$(dirname "$0")/.." || exit 1
shots=${TESSA_SHOTS:-$(mktemp -d)}
mkdir -p "$shots"
errors=$(mktemp) puzzle=$(mktemp) shot=$(mktemp --suffix=.png) baseline=$(mktemp)
trap 'kill $pid 2>/dev/null; rm -f "$errors" "$puzzle" "$shot" "$baseline"' EXIT

puzzle_open "$errors" "$prog" 10 10 "$puzzle"
[[ $WIDTH == 200 ]] || fail "the window is $WIDTH pixels wide, not 200"
bar=$((HEIGHT - 200))
((bar >= 10 && bar <= 60)) || fail "the window is $HEIGHT high: no menu bar above 200 pixels"
left=0 top=0 rows=10 cols=10 areaWidth=200 areaHeight=200
xdotool search --onlyvisible --pid $pid | sort >"$baseline"
windows() { xdotool search --onlyvisible --pid $pid 2>/dev/null | sort | comm -13 "$baseline" -; }

yellow="srgb(230,230,51)" blue="srgb(26,26,102)" red="srgb(242,38,26)"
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
# dismiss: OK in the message window's lower right corner
dismiss() {
    local dialog
    dialog=$(windows)
    [[ $(wc -w <<<"$dialog") == 1 ]] || fail "not one message window: $dialog"
    eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D/')"
    # One command for the move and one for the click: chained, the click
    # would go to the window the pointer came from as well.
    xdotool mousemove $((DX + DWIDTH - 50)) $((DY + DHEIGHT - 25))
    xdotool click 1
    sleep 0.5
    [[ -z $(windows) ]] || fail "the message did not go with OK"
}

expect "the empty drawing" "0 0 $blue" "9 9 $blue"
# A free-hand stroke that comes back over its squares: an L of four.
puzzle_stroke 1 0 0 1 0 1 1 1 2 1 1 1 0
expect "the free-hand stroke" "0 0 $yellow" "1 0 $yellow" "1 2 $yellow" "0 1 $blue" "2 0 $blue"
# The middle and right buttons paint blank squares.
puzzle_stroke 1 4 6 4 7 4 8 4 9
puzzle_stroke 2 4 6
puzzle_stroke 3 4 8 4 9
expect "the middle and right buttons" "4 6 $blue" "4 7 $yellow" "4 8 $blue" "4 9 $blue"
# A 2 x 2 checkerboard, low in the grid where the message leaves it seen.
puzzle_stroke 1 7 6
puzzle_stroke 1 8 7
expect "the checkerboard" "7 6 $yellow" "8 7 $yellow" "7 7 $blue" "8 6 $blue"
cp "$shot" "$shots/tessamake-drawing.png"

xdotool windowfocus --sync "$win" key t
sleep 0.5
expect "no marks while the message shows" "7 7 $blue" "8 6 $blue"
import -window root "$shots/tessamake-message.png"
dismiss
expect "the marks" "7 6 $red" "7 7 $red" "8 6 $red" "8 7 $red" "0 0 $yellow" "1 1 $yellow"
cp "$shot" "$shots/tessamake-marked.png"

xdotool windowfocus --sync "$win" key w
sleep 0.3
"$solve" "$puzzle" >"$shot.txt"
[[ $(cat "$shot.txt") == "$puzzle: 2 The program found at least two solutions for the current state.
8 7
8 8
9 7
9 8" ]] || fail "tessasolve on the written puzzle: $(cat "$shot.txt")"

# The next stroke takes the marks away; with it the drawing has one
# solution.
puzzle_stroke 1 7 7
expect "marks gone after a stroke" "7 6 $yellow" "7 7 $yellow" "8 6 $blue" "8 7 $yellow"
xdotool windowfocus --sync "$win" key w
sleep 0.3
"$solve" "$puzzle" >"$shot.txt"
[[ $(head -1 "$shot.txt") == "$puzzle: 1 The program found one solution for the current state." ]] ||
    fail "tessasolve on the mended puzzle: $(cat "$shot.txt")"
[[ $(sed -n '2,3p;6p;9,10p' "$shot.txt" | tr '\n' ' ') == \
   "#......... ###....... .......#.. ......##.. .......#.. " ]] ||
    fail "the solution is not the drawing: $(cat "$shot.txt")"
xdotool windowfocus --sync "$win" key alt+q
puzzle_wait_exit
[[ $status == 0 ]] || fail "Alt+q ended tessamake with status $status"
[[ ! -s $errors ]] || fail "tessamake said: $(cat "$errors")"
rm -f "$shot.txt"

# tessa opens what tessamake wrote: a 10 x 10 grid with its clues, every
# square grey; its test shows a message.
puzzle_open "$errors" "$play" "$puzzle"
# Row clues of one run, column clues of up to two.
left=1 top=2 areaWidth=230 areaHeight=250
bar=$((HEIGHT - areaHeight))
((WIDTH == areaWidth)) || fail "tessa's window is $WIDTH wide, not $areaWidth"
grey="srgb(128,128,128)"
expect "tessa's fresh puzzle" "0 0 $grey" "7 7 $grey" "9 9 $grey"
xdotool search --onlyvisible --pid $pid | sort >"$baseline"
xdotool windowfocus --sync "$win" key t
sleep 0.5
dismiss
xdotool windowfocus --sync "$win" key alt+q
puzzle_wait_exit
[[ $status == 0 ]] || fail "Alt+q ended tessa with status $status"
echo "tessamake window checks passed"
