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
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
window_own_server windowDragTable "$@"
window_begin windowDragTable
window_open "$shots/stderr.txt" -q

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

window_shot before
read -r hx hy hn paper < <(measure "$shots/before.png")
echo "before: handle ($hx, $hy) $hn px, paper $paper px"
[[ $hn -gt 30 ]] || fail "no corner handle to grab"
[[ $paper -gt 100 ]] || fail "no graph paper shown"

# Into picking mode (the arrow at the top of the viewer's right-hand
# column), then drag the handle to the lower right in small steps.
window_picking_mode
window_drag $hx $hy $((hx + 50)) $((hy + 25)) 10

window_shot after
window_alive "the drag"
read -r hx2 hy2 hn2 paper2 < <(measure "$shots/after.png")
echo "after: handle ($hx2, $hy2) $hn2 px, paper $paper2 px"
[[ $hn2 -gt 30 ]] || fail "the handle is gone"
[[ $hx2 -gt $((hx + 25)) ]] || fail "the handle did not move right"
[[ $paper2 -gt $((paper * 3 / 2)) ]] || fail "the graph paper did not grow with the table"
[[ $(window_messages) == "" ]] || fail "unexpected messages: $(window_messages)"
echo "screenshots in $shots"
