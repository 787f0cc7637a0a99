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
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
window_own_server windowRigidStrut "$@"
window_begin windowRigidStrut
window_open "$shots/stderr.txt" -q tests/data/rigidStrut.iv
vtop=$((HEIGHT / 5))

# Shaft-face pixels within 14 pixels of a window point: "count x y".
disc() { window_pixels "$1" $(($2 - 14)) $(($3 - 14)) 29 29 "#4069A7" 3% | window_mean; }
# All shaft-face pixels of the upper middle of the viewer's picture (above
# the table's corner handles, right of the logo), left and right of their
# mean: "xl yl nl xr yr nr".
discs() {
    local w=$((WIDTH - 60 - (WIDTH - 60) / 5)) h=$(((HEIGHT - vtop - 30) * 6 / 10))
    window_pixels "$1" $((30 + (WIDTH - 60) / 5)) $vtop $w $h "#4069A7" 3% |
    awk '
        { x[n] = $1; y[n] = $2; sx += x[n]; n++ }
        END { m = n ? sx / n : 0
              for (i = 0; i < n; i++)
                  if (x[i] < m) { lx += x[i]; ly += y[i]; ln++ } else { rx += x[i]; ry += y[i]; rn++ }
              printf "%d %d %d %d %d %d\n", ln ? lx / ln : -1, ln ? ly / ln : -1, ln,
                     rn ? rx / rn : -1, rn ? ry / rn : -1, rn }'
}
# Pixels of the rigid strut's bar colour inside a box: x0 y0 x1 y1.
bar() { window_count "$1" $2 $3 $(($4 - $2)) $(($5 - $3)) "#BF812E" 6%; }
near() {   # value expected tolerance
    (( $1 >= $2 - $3 && $1 <= $2 + $3 ))
}

window_shot before
read -r ox oy on ex ey en < <(discs "$shots/before.png")
echo "before: origin shaft ($ox, $oy) $on px, end shaft ($ex, $ey) $en px"
[[ $on -gt 30 && $en -gt 30 ]] || fail "the two shafts are not both shown"
near $oy $ey 3 || fail "a new rigid strut is not level"
[[ $(bar "$shots/before.png" $((ox + 8)) $((oy - 4)) $((ex - 8)) $((oy + 5))) -gt 20 ]] ||
    fail "no bar between the shafts"

# Picking mode, then the far end straight up by as much as the bar is long.
window_picking_mode
len=$((ex - ox))
window_drag $ex $ey $ex $((ey - len))
window_shot endDragged
window_alive "the drag"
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
window_drag $ox $oy $((ox - len)) $oy
window_shot originDragged
read -r n4 x4 y4 < <(disc "$shots/originDragged.png" $((ox - len)) $oy)
read -r n5 x5 y5 < <(disc "$shots/originDragged.png" $ox $((ey - len)))
echo "origin dragged: origin $n4 px at ($x4, $y4), end $n5 px at ($x5, $y5)"
[[ $n4 -gt 30 ]] || fail "the origin did not go where it was dragged"
[[ $n5 -gt 30 ]] || fail "the end was not carried along by the same step"
[[ $(window_messages) == "Reading file(s)..." ]] || fail "unexpected messages: $(window_messages)"
echo "screenshots in $shots"
