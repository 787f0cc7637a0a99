#!/bin/bash
# Real-window check: zembrel starts on an empty scene with the smallest
# table; the near-right corner handle of the table is dragged outwards with
# the X server's own mouse, and the table (its graph paper) grows with it.
#
#   windowDragTable.sh PROGRAM
# Runs with an X display (ctest gives it Xvfb).  Screenshots go to
# $ZEMBREL_SHOT_DIR when set, else to a temporary folder.
set -u
prog=$1

# The X server's own mouse and a screenshot of the whole screen: on a
# display shared with other tests running at the same time they would see
# each other's windows.  Take a display of our own.
if [[ -z ${WINDOW_DRAG_TABLE_DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
    export WINDOW_DRAG_TABLE_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" "$@"
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
shots=${ZEMBREL_SHOT_DIR:-$(mktemp -d)}
mkdir -p "$shots"

fail() { echo "windowDragTable: $*" >&2; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is missing"
command -v import >/dev/null || fail "ImageMagick is missing"

"$prog" -q 2>"$shots/stderr.txt" &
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

# From a screenshot, inside the viewer's picture (below the palette, inside
# the decorations): "hx hy hn paper" -- the centre and size of the orange
# corner handle nearest the lower right, and the number of paper-coloured
# pixels.
measure() {
    local top=$((HEIGHT / 5)) w=$((WIDTH - 60)) h=$((HEIGHT - HEIGHT / 5 - 30))
    convert "$1" -crop "${w}x${h}+$((X + 30))+$((Y + top))" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' -v dx=30 -v dy=$top '
        NR > 1 {
            x = $1; y = $2; r = $3; g = $4; b = $5
            if (r > 170 && g > 50 && g < 160 && b < 80) { ox[n] = x; oy[n] = y; n++ }
            else if (r > 150 && g > 150 && b > 120 && (r - g < 30 && g - r < 30)) paper++
        }
        END {
            # the handle whose pixels score highest on x + y, and its blob
            best = -1
            for (i = 0; i < n; i++) if (ox[i] + oy[i] > best) { best = ox[i] + oy[i]; bx = ox[i]; by = oy[i] }
            for (i = 0; i < n; i++)
                if (ox[i] > bx - 25 && oy[i] > by - 25) { sx += ox[i]; sy += oy[i]; m++ }
            printf "%d %d %d %d\n", m ? sx / m + dx : -1, m ? sy / m + dy : -1, m, paper + 0
        }'
}

import -window root "$shots/before.png"
read -r hx hy hn paper < <(measure "$shots/before.png")
echo "before: handle ($hx, $hy) $hn px, paper $paper px"
[[ $hn -gt 30 ]] || fail "no corner handle to grab"
[[ $paper -gt 100 ]] || fail "no graph paper shown"

# Into picking mode (the arrow at the top of the viewer's right-hand
# column), then drag the handle to the lower right in small steps.
xdotool mousemove $((X + WIDTH - 15)) $((Y + HEIGHT / 5 + 15)) click 1
sleep 0.5
xdotool mousemove $((X + hx)) $((Y + hy))
sleep 0.3
xdotool mousedown 1
steps=10
for i in $(seq 1 $steps); do
    xdotool mousemove $((X + hx + 50 * i / steps)) $((Y + hy + 25 * i / steps))
    sleep 0.08
done
sleep 0.3
xdotool mouseup 1
sleep 1.5

import -window root "$shots/after.png"
kill -0 $pid 2>/dev/null || fail "zembrel ended during the drag: $(cat "$shots/stderr.txt")"
read -r hx2 hy2 hn2 paper2 < <(measure "$shots/after.png")
echo "after: handle ($hx2, $hy2) $hn2 px, paper $paper2 px"
[[ $hn2 -gt 30 ]] || fail "the handle is gone"
[[ $hx2 -gt $((hx + 25)) ]] || fail "the handle did not move right"
[[ $paper2 -gt $((paper * 3 / 2)) ]] || fail "the graph paper did not grow with the table"
[[ $(cat "$shots/stderr.txt") == "" ]] || fail "unexpected messages: $(cat "$shots/stderr.txt")"
echo "screenshots in $shots"
