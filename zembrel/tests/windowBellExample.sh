#!/bin/bash
# Real-window check: zembrel opens the bell example (a striker hung on a
# wheel's crank pin, a bell at the far end); the wheel's rotator ring is
# dragged half a turn with the X server's own mouse, which carries the
# crank pin, and with it the striker's end, from the left of the rim to the
# right, into the bell.
#
#   windowBellExample.sh PROGRAM
# Runs on an Xvfb server of its own.  Screenshots go to
# $ZEMBREL_SHOT_DIR when set, else to a temporary folder.
set -u
prog=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
window_own_server windowBellExample "$@"
window_begin windowBellExample
window_open "$shots/stderr.txt" -q examples/bell.iv

# Pixels of one colour (fuzz 2 %) in the viewer's picture, as
# "count xmin xmax ymin ymax xmean ymean" in window pixels.  The picture is
# taken inside the viewer's decorations (30 pixels at the left, right and
# bottom) and above the logo in its lower left corner.
spread() {
    local top=$((HEIGHT / 5)) w=$((WIDTH - 60)) h=$((HEIGHT - HEIGHT / 5 - 30 - 90))
    convert "$1" -crop "${w}x${h}+$((X + 30))+$((Y + top))" +repage -fuzz 2% \
        -fill white -opaque "$2" -fill black +opaque white txt:- |
    awk -F'[,: ]+' -v dx=30 -v dy=$top '
        /#FFFFFF/ { x = $1 + dx; y = $2 + dy; n++; sx += x; sy += y
                    if (n == 1 || x < x0) x0 = x; if (n == 1 || x > x1) x1 = x
                    if (n == 1 || y < y0) y0 = y; if (n == 1 || y > y1) y1 = y }
        END { if (n) printf "%d %d %d %d %d %d %d\n", n, x0, x1, y0, y1, sx / n, sy / n
              else print "0 -1 -1 -1 -1 -1 -1" }'
}
ring="#4582D5"     # the rotator ring
rod="#564C48"      # the striker's rod
gold="#C4962C"     # the bell

import -window root "$shots/before.png"
read -r rn rx0 rx1 ry0 ry1 rcx rcy < <(spread "$shots/before.png" $ring)
read -r sn sx0 sx1 _ _ _ _ < <(spread "$shots/before.png" $rod)
read -r gn gx0 gx1 _ _ _ _ < <(spread "$shots/before.png" $gold)
echo "before: ring $rn px x $rx0..$rx1 y $ry0..$ry1; rod $sn px x $sx0..$sx1; bell $gn px x $gx0..$gx1"
[[ $rn -gt 200 ]] || fail "no rotator ring to be seen"
[[ $sn -gt 40 ]] || fail "no striker to be seen"
[[ $gn -gt 20 ]] || fail "no bell to be seen"
[[ $gx0 -gt $rx1 ]] || fail "the bell is not right of the wheel"
# Half the ring's width is its outer radius, 1.3 wheel radii.
cx=$(((rx0 + rx1) / 2)); cy=$(((ry0 + ry1) / 2))
unit=$(((rx1 - rx0) * 10 / 26))      # one wheel radius in pixels
r=$((unit * 121 / 100))              # the middle of the ring
# The striker starts at the crank pin, on the left of the rim.
(( sx0 < cx - unit / 2 )) || fail "the striker does not start left of the wheel's centre"

# Into picking mode (the arrow at the top of the viewer's right-hand
# column), then drag the ring from its top through its left side to its
# bottom: half a turn, counterclockwise on the screen.
xdotool mousemove $((X + WIDTH - 15)) $((Y + HEIGHT / 5 + 15)) click 1
sleep 1
steps=18
point() {   # i of steps along the half circle from the top
    awk -v i=$1 -v n=$steps -v cx=$cx -v cy=$cy -v r=$r 'BEGIN {
        a = 3.14159265 / 2 + 3.14159265 * i / n
        printf "%d %d\n", cx + r * cos(a), cy - r * sin(a) }'
}
read -r px py < <(point 0)
xdotool mousemove $((X + px)) $((Y + py))
sleep 0.5
xdotool mousedown 1
sleep 0.3
for i in $(seq 1 $steps); do
    read -r px py < <(point $i)
    xdotool mousemove $((X + px)) $((Y + py))
    sleep 0.1
done
sleep 0.5
xdotool mouseup 1

moved=0
for _ in $(seq 20); do
    sleep 0.5
    import -window root "$shots/after.png"
    kill -0 $pid 2>/dev/null || fail "zembrel ended during the drag: $(cat "$shots/stderr.txt")"
    read -r sn2 sx02 sx12 _ _ _ _ < <(spread "$shots/after.png" $rod)
    (( sx02 > sx0 + unit )) && { moved=1; break; }
done
read -r gn2 gx02 gx12 _ _ _ _ < <(spread "$shots/after.png" $gold)
echo "after: rod $sn2 px x $sx02..$sx12; bell $gn2 px x $gx02..$gx12"
# The crank pin went over to the right of the rim: the striker's end moved
# right by about a wheel's diameter, and the bell stayed where it was.
((moved)) || fail "the striker's end did not move with the crank pin"
(( sx02 > cx )) || fail "the striker does not start right of the wheel's centre"
(( gn2 > 20 && gx02 > gx0 - 5 && gx02 < gx0 + 5 )) || fail "the bell moved or vanished"
msgs=$(grep -v "^QStandardPaths: XDG_RUNTIME_DIR" "$shots/stderr.txt")
[[ $msgs == "Reading file(s)..." ]] || fail "unexpected messages: $msgs"
echo "screenshots in $shots"
