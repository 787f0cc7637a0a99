#!/bin/bash
# Real-window check of the four-bar example: zembrel opens
# examples/fourbar.iv; the rocker pivot (the double strut's far end) is
# dragged by its shaft out of reach of the two bars, and the bars turn to
# the error colour; dragged back, they take their own colour again.
#
#   windowFourbar.sh PROGRAM
# Runs on an Xvfb server of its own.  Screenshots go to
# $ZEMBREL_SHOT_DIR when set, else to a temporary folder.
set -u
prog=$1
# The mouse is the X server's: checks that drive it must not share a server
# with other checks that ctest runs at the same time, so this one takes a
# server of its own.
if [[ -z ${WINDOW_FOURBAR_OWN_SERVER:-} ]] && command -v xvfb-run >/dev/null; then
    export WINDOW_FOURBAR_OWN_SERVER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
shots=${ZEMBREL_SHOT_DIR:-$(mktemp -d)}
mkdir -p "$shots"

fail() { echo "windowFourbar: $*" >&2; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is missing"
command -v import >/dev/null || fail "ImageMagick is missing"

"$prog" -q examples/fourbar.iv 2>"$shots/stderr.txt" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

win=
for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
    [[ -n $win ]] && break
    kill -0 $pid 2>/dev/null || fail "zembrel ended at start-up: $(cat "$shots/stderr.txt")"
    sleep 0.1
done
[[ -n $win ]] || fail "no window"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"   # X Y WIDTH HEIGHT

# The viewer's picture: below the palette (20 % of the height), inside its
# decorations (30 pixels at the left, right and bottom).
vtop=$((HEIGHT / 5)); vw=$((WIDTH - 60)); vh=$((HEIGHT - HEIGHT / 5 - 30))

# Pixels of a colour in the viewer's picture, counted and averaged, for
# viewer x between $3 and $4 (fractions of its width in percent):
# "count x y" in window pixels.
colour() {
    convert "$1" -crop "${vw}x${vh}+$((X + 30))+$((Y + vtop))" +repage -fuzz "$5" \
        -fill white -opaque "$2" -fill black +opaque white txt:- |
    awk -F'[,: ]+' -v lo=$(($3 * vw / 100)) -v hi=$(($4 * vw / 100)) -v dy=$vtop '
        /#FFFFFF/ && $1 >= lo && $1 < hi { x += $1 + 30; y += $2 + dy; n++ }
        END { printf "%d %d %d\n", n, n ? x / n : -1, n ? y / n : -1 }'
}
# The error colour and the double strut's green, right of the logo in the
# viewer's lower left corner (whose colour changes).
red() { colour "$1" "#FF3257" 20 100 10%; }
green() { colour "$1" "#399657" 20 100 8%; }

import -window root "$shots/before.png"
read -r rn _ _ < <(red "$shots/before.png")
read -r gn0 _ _ < <(green "$shots/before.png")
echo "before: red $rn px, green $gn0 px"
[[ $gn0 -gt 600 ]] || fail "the double strut is not shown in its colour"
[[ $rn -lt 20 ]] || fail "the four-bar shows the error colour at start"

# The rocker pivot is the only shaft in the right third of the picture.
read -r pn px py < <(colour "$shots/before.png" "#4069A7" 67 100 3%)
echo "pivot shaft: $pn px at ($px, $py)"
[[ $pn -gt 30 ]] || fail "the rocker pivot is not found"

drag() {   # from x y to x y, in window pixels
    xdotool mousemove $((X + $1)) $((Y + $2))
    sleep 0.3
    xdotool mousedown 1
    for i in $(seq 1 12); do
        xdotool mousemove $((X + $1 + ($3 - $1) * i / 12)) $((Y + $2 + ($4 - $2) * i / 12))
        sleep 0.08
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 1.5
}

# Shaft-face pixels within 12 pixels of a window point: "count".
discAt() {
    convert "$1" -crop "25x25+$((X + $2 - 12))+$((Y + $3 - 12))" +repage -fuzz 3% \
        -fill white -opaque "#4069A7" -fill black +opaque white txt:- | grep -c '#FFFFFF'
}

# Picking mode (the arrow at the top of the viewer's right-hand column).
xdotool mousemove $((X + WIDTH - 15)) $((Y + vtop + 15)) click 1
sleep 0.5

# The joint is the only shaft in the upper two fifths of the picture, in
# its third quarter from the left.  Dragged up and to the left, it stays where it is dropped: the two
# bars take the lengths the drag gave them.
read -r jn jx jy < <(convert "$shots/before.png" \
    -crop "$((vw / 4))x$((vh * 2 / 5))+$((X + 30 + vw / 2))+$((Y + vtop))" +repage -fuzz 3% \
    -fill white -opaque "#4069A7" -fill black +opaque white txt:- |
    awk -F'[,: ]+' -v dx=$((30 + vw / 2)) -v dy=$vtop '
        /#FFFFFF/ { x += $1 + dx; y += $2 + dy; n++ }
        END { printf "%d %d %d\n", n, n ? x / n : -1, n ? y / n : -1 }')
echo "joint shaft: $jn px at ($jx, $jy)"
[[ $jn -gt 30 && $jy -lt $py ]] || fail "the joint is not found above the pivot"
drag $jx $jy $((jx - 25)) $((jy - 25))
import -window root "$shots/jointDragged.png"
kill -0 $pid 2>/dev/null || fail "zembrel ended during the drag: $(cat "$shots/stderr.txt")"
moved=$(discAt "$shots/jointDragged.png" $((jx - 25)) $((jy - 25)))
left=$(discAt "$shots/jointDragged.png" $jx $jy)
read -r rn _ _ < <(red "$shots/jointDragged.png")
echo "joint dragged: $moved px where dropped, $left px where it was, red $rn px"
[[ $moved -gt 30 && $left -lt 10 ]] || fail "the joint did not stay where it was dropped"
[[ $rn -lt 20 ]] || fail "the bars show the error colour after a drag of their joint"
stillThere=$(discAt "$shots/jointDragged.png" $px $py)
[[ $stillThere -gt 30 ]] || fail "the pivot moved when the joint was dragged"

# Then the pivot up to the top right corner: out of reach.
farx=$((30 + vw - 15)); fary=$((vtop + 15))
drag $px $py $farx $fary
import -window root "$shots/outOfReach.png"
kill -0 $pid 2>/dev/null || fail "zembrel ended during the drag: $(cat "$shots/stderr.txt")"
read -r rn _ _ < <(red "$shots/outOfReach.png")
read -r gn _ _ < <(green "$shots/outOfReach.png")
echo "out of reach: red $rn px, green $gn px"
[[ $rn -gt 200 ]] || fail "the bars out of reach do not show the error colour"
# The wheel's sizing ring and the table's edge keep their green; the bars'
# green goes.
[[ $gn -lt $((gn0 - 600)) ]] || fail "the bars out of reach still show their own colour"

# And back where it was: in reach, in its own colour again.
drag $farx $fary $px $py
import -window root "$shots/back.png"
read -r rn _ _ < <(red "$shots/back.png")
read -r gn _ _ < <(green "$shots/back.png")
echo "back: red $rn px, green $gn px"
[[ $gn -gt $((gn0 - 300)) && $rn -lt 20 ]] || fail "the bars back in reach do not take their colour again"
[[ $(cat "$shots/stderr.txt") == "Reading file(s)..." ]] || fail "unexpected messages: $(cat "$shots/stderr.txt")"
echo "screenshots in $shots"
