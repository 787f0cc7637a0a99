#!/bin/bash
# Real-window check: an axle that follows another shows only its red pin;
# pulling the pin out along its own axis with the X server's mouse unlocks
# the axle, so the pin goes away.
#
#   windowUnlockPin.sh PROGRAM
# Runs on an Xvfb server of its own.  Screenshots go to $ZEMBREL_SHOT_DIR
# when set, else to a temporary folder.
set -u
prog=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
window_own_server windowUnlockPin "$@"
window_begin windowUnlockPin
window_open "$shots/pin-stderr.txt" -q tests/data/followingAxle.iv
echo "window at ($X, $Y), ${WIDTH}x${HEIGHT}"

# "x y" of every pixel of the crop GEOMETRY of picture $1 that is the pin's
# red (strong red, little green and blue: the orange table handles have
# about half as much green as red), shifted by ($3, $4).
redPixels() {
    convert "$1" -crop "$2" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' -v dx=$3 -v dy=$4 \
        'NR > 1 && $3 > 120 && $4 < 0.33 * $3 && $5 < 0.33 * $3 { print $1 + dx, $2 + dy }'
}

# "x y n": middle and size of the pin's red in window pixels, looked for
# in the viewer's picture only (below the palette, inside the decorations
# and clear of the red icons in the right-hand column).  The middle is the
# median, so a few reddish pixels at the edges of other handles do not
# move it.
pin() {
    local top=$((HEIGHT / 5)) w=$((WIDTH - 100)) h=$((HEIGHT - HEIGHT / 5 - 30))
    local pts
    pts=$(redPixels "$1" "${w}x${h}+$((X + 30))+$((Y + top))" 30 $top)
    local n
    n=$(printf '%s\n' "$pts" | grep -c .)
    if [[ $n -eq 0 ]]; then echo "-1 -1 0"; return; fi
    local mx my
    mx=$(printf '%s\n' "$pts" | awk '{ print $1 }' | sort -n | sed -n "$(( (n + 1) / 2 ))p")
    my=$(printf '%s\n' "$pts" | awk '{ print $2 }' | sort -n | sed -n "$(( (n + 1) / 2 ))p")
    echo "$mx $my $n"
}

# Number of the pin's red pixels within 40 pixels of (x, y).
redNear() {
    redPixels "$1" "80x80+$((X + $2 - 40))+$((Y + $3 - 40))" 0 0 | grep -c .
}

window_shot pin-before
read -r px py pn < <(pin "$shots/pin-before.png")
echo "before: pin at ($px, $py), $pn px"
[[ $pn -gt 20 ]] || fail "the follower's pin is not shown"

# Picking mode, then pull the pin along its axis, which stands at 0.7
# radians from x: right and up on the screen, far past the unlocking
# distance.
window_picking_mode
window_press_drag $px $py $((px + 38)) $((py - 32)) 10
window_shot pin-pulled
window_release

window_shot pin-after
window_alive "the pull"
pulled=$(redNear "$shots/pin-pulled.png" $px $py)
left=$(redNear "$shots/pin-after.png" $px $py)
echo "red near the pin: $pn px before, $pulled px while pulled, $left px after"
[[ $left -lt 5 ]] || fail "the pin is still shown: the axle did not unlock"
[[ $(window_messages) == "Reading file(s)..." ]] || fail "unexpected messages: $(window_messages)"
echo "screenshots in $shots"
