#!/bin/bash
# Real-window check: zembrel shows two free axles; the left one is dragged
# by its shaft onto the right one with the X server's own mouse, and joins
# it (its shaft and leg give way to a pin at the right axle's pivot).
#
#   windowDragAxle.sh PROGRAM
# Runs on an Xvfb server of its own.  Screenshots go to $ZEMBREL_SHOT_DIR
# when set, else to a temporary folder.
set -u
prog=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
window_own_server windowDragAxle "$@"
window_begin windowDragAxle
window_open "$shots/stderr.txt" -q tests/data/twoAxles.iv

# The window: 520 x 510, the palette to 20 % of the height, the viewer below.
[[ $WIDTH -eq 520 && $HEIGHT -eq 510 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 520x510"

# The shaft discs' face colour, in the viewer's picture only (inside its
# decorations: 30 pixels at the left, right and bottom), split at the
# window's middle: "nl xl yl nr xr yr", sizes and centres in window pixels.
discs() {
    local top=$((HEIGHT / 5)) w=$((WIDTH - 60)) h=$((HEIGHT - HEIGHT / 5 - 30))
    local pts
    pts=$(window_pixels "$1" 30 $top $w $h "#4069A7" 3%)
    printf '%s\n' "$pts" | awk -v mid=$((WIDTH / 2)) 'NF == 2 && $1 < mid' | window_mean | tr '\n' ' '
    printf '%s\n' "$pts" | awk -v mid=$((WIDTH / 2)) 'NF == 2 && $1 >= mid' | window_mean
}

# The first frames may take a while on a busy machine.
for _ in $(seq 30); do
    window_shot before
    read -r ln lx ly rn rx ry < <(discs "$shots/before.png")
    [[ $ln -gt 50 && $rn -gt 50 ]] && break
    sleep 0.5
done
echo "before: left disc ($lx, $ly) $ln px, right disc ($rx, $ry) $rn px"
[[ $ln -gt 50 && $rn -gt 50 ]] || fail "two axles are not both shown"

window_picking_mode
sleep 0.5
window_drag $lx $ly $rx $ry 12

for _ in $(seq 20); do
    window_shot after
    window_alive "the drag"
    read -r ln2 lx2 ly2 rn2 rx2 ry2 < <(discs "$shots/after.png")
    [[ $ln2 -lt 20 ]] && break
    sleep 0.5
done
echo "after: left disc ($lx2, $ly2) $ln2 px, right disc ($rx2, $ry2) $rn2 px"
# The dragged axle follows now: no shaft of its own where it was, and the
# leader's shaft still where it stood.
[[ $ln2 -lt 20 ]] || fail "the left axle still shows its shaft: it did not join"
[[ $rn2 -gt 50 ]] || fail "the right axle's shaft is gone"
[[ $(window_messages) == "Reading file(s)..." ]] || fail "unexpected messages: $(window_messages)"
echo "screenshots in $shots"
