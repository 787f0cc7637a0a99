#!/bin/bash
# Real-window check of the rigid strut: zembrel opens one rigid strut; its
# far end is dragged up by its shaft (the bar turns after it and keeps the
# new offset), then its origin is dragged sideways (the far end is carried
# along by the same step).
#
#   windowRigidStrut.sh PROGRAM
# Runs on an Xvfb server of its own.  Screenshots go to $ZEMBREL_SHOT_DIR
# when set, else to a temporary folder.
set -u
prog=$1
# The mouse is the X server's: checks that drive it must not share a server
# with other checks that ctest runs at the same time.
if [[ -z ${WINDOW_RIGID_STRUT_OWN_SERVER:-} ]] && command -v xvfb-run >/dev/null; then
    export WINDOW_RIGID_STRUT_OWN_SERVER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
shots=${ZEMBREL_SHOT_DIR:-$(mktemp -d)}
mkdir -p "$shots"

fail() { echo "windowRigidStrut: $*" >&2; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is missing"
command -v import >/dev/null || fail "ImageMagick is missing"

"$prog" -q tests/data/rigidStrut.iv 2>"$shots/stderr.txt" &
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
vtop=$((HEIGHT / 5))

# Shaft-face pixels within 14 pixels of a window point: "count x y".
disc() {
    convert "$1" -crop "29x29+$((X + $2 - 14))+$((Y + $3 - 14))" +repage -fuzz 3% \
        -fill white -opaque "#4069A7" -fill black +opaque white txt:- |
    awk -F'[,: ]+' -v x0=$(($2 - 14)) -v y0=$(($3 - 14)) '
        /#FFFFFF/ { x += $1 + x0; y += $2 + y0; n++ }
        END { printf "%d %d %d\n", n, n ? x / n : -1, n ? y / n : -1 }'
}
# All shaft-face pixels of the upper middle of the viewer's picture (above
# the table's corner handles, right of the logo), left and right of their
# mean: "xl yl nl xr yr nr".
discs() {
    local w=$((WIDTH - 60 - (WIDTH - 60) / 5)) h=$(((HEIGHT - vtop - 30) * 6 / 10))
    convert "$1" -crop "${w}x${h}+$((X + 30 + (WIDTH - 60) / 5))+$((Y + vtop))" +repage -fuzz 3% \
        -fill white -opaque "#4069A7" -fill black +opaque white txt:- |
    awk -F'[,: ]+' -v dx=$((30 + (WIDTH - 60) / 5)) -v dy=$vtop '
        /#FFFFFF/ { x[n] = $1 + dx; y[n] = $2 + dy; sx += x[n]; n++ }
        END { m = n ? sx / n : 0
              for (i = 0; i < n; i++)
                  if (x[i] < m) { lx += x[i]; ly += y[i]; ln++ } else { rx += x[i]; ry += y[i]; rn++ }
              printf "%d %d %d %d %d %d\n", ln ? lx / ln : -1, ln ? ly / ln : -1, ln,
                     rn ? rx / rn : -1, rn ? ry / rn : -1, rn }'
}
# Pixels of the rigid strut's bar colour inside a box: x0 y0 x1 y1.
bar() {
    convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$((X + $2))+$((Y + $3))" +repage -fuzz 6% \
        -fill white -opaque "#BF812E" -fill black +opaque white txt:- | grep -c '#FFFFFF'
}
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
near() {   # value expected tolerance
    (( $1 >= $2 - $3 && $1 <= $2 + $3 ))
}

import -window root "$shots/before.png"
read -r ox oy on ex ey en < <(discs "$shots/before.png")
echo "before: origin shaft ($ox, $oy) $on px, end shaft ($ex, $ey) $en px"
[[ $on -gt 30 && $en -gt 30 ]] || fail "the two shafts are not both shown"
near $oy $ey 3 || fail "a new rigid strut is not level"
[[ $(bar "$shots/before.png" $((ox + 8)) $((oy - 4)) $((ex - 8)) $((oy + 5))) -gt 20 ]] ||
    fail "no bar between the shafts"

# Picking mode, then the far end straight up by as much as the bar is long.
xdotool mousemove $((X + WIDTH - 15)) $((Y + vtop + 15)) click 1
sleep 0.5
len=$((ex - ox))
drag $ex $ey $ex $((ey - len))
import -window root "$shots/endDragged.png"
kill -0 $pid 2>/dev/null || fail "zembrel ended during the drag: $(cat "$shots/stderr.txt")"
read -r n1 x1 y1 < <(disc "$shots/endDragged.png" $ox $oy)
read -r n2 x2 y2 < <(disc "$shots/endDragged.png" $ex $((ey - len)))
read -r n3 _ _ < <(disc "$shots/endDragged.png" $ex $ey)
echo "end dragged: origin $n1 px at ($x1, $y1), end $n2 px at ($x2, $y2), $n3 px left behind"
[[ $n1 -gt 30 ]] || fail "the origin moved with its end"
[[ $n2 -gt 30 ]] || fail "the end did not go where it was dragged"
[[ $n3 -lt 10 ]] || fail "the end is still where it was"
# The bar turned after its end: it now crosses the box above its origin.
turned=$(bar "$shots/endDragged.png" $((ox + len / 4)) $((oy - len * 3 / 4)) $((ex - len / 4)) $((oy - len / 4)))
echo "bar pixels on the new diagonal: $turned"
[[ $turned -gt 20 ]] || fail "the bar did not turn after its end"

# The origin to the left by the bar's length: the end is carried along.
drag $ox $oy $((ox - len)) $oy
import -window root "$shots/originDragged.png"
read -r n4 x4 y4 < <(disc "$shots/originDragged.png" $((ox - len)) $oy)
read -r n5 x5 y5 < <(disc "$shots/originDragged.png" $ox $((ey - len)))
echo "origin dragged: origin $n4 px at ($x4, $y4), end $n5 px at ($x5, $y5)"
[[ $n4 -gt 30 ]] || fail "the origin did not go where it was dragged"
[[ $n5 -gt 30 ]] || fail "the end was not carried along by the same step"
[[ $(cat "$shots/stderr.txt") == "Reading file(s)..." ]] || fail "unexpected messages: $(cat "$shots/stderr.txt")"
echo "screenshots in $shots"
