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
# The mouse and the screen are the X server's: windows of checks that ctest
# runs at the same time would lie over this one and move its pointer.
if [[ -z ${WINDOW_UNLOCK_PIN_OWN_SERVER:-} ]] && command -v xvfb-run >/dev/null; then
    export WINDOW_UNLOCK_PIN_OWN_SERVER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
shots=${ZEMBREL_SHOT_DIR:-$(mktemp -d)}
mkdir -p "$shots"

fail() { echo "windowUnlockPin: $*" >&2; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is missing"
command -v import >/dev/null || fail "ImageMagick is missing"

"$prog" -q tests/data/followingAxle.iv 2>"$shots/pin-stderr.txt" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

win=
for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
    [[ -n $win ]] && break
    kill -0 $pid 2>/dev/null || fail "zembrel ended at start-up: $(cat "$shots/pin-stderr.txt")"
    sleep 0.1
done
[[ -n $win ]] || fail "no window"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"   # X Y WIDTH HEIGHT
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

import -window root "$shots/pin-before.png"
read -r px py pn < <(pin "$shots/pin-before.png")
echo "before: pin at ($px, $py), $pn px"
[[ $pn -gt 20 ]] || fail "the follower's pin is not shown"

# Picking mode, then pull the pin along its axis, which stands at 0.7
# radians from x: right and up on the screen, far past the unlocking
# distance.
xdotool mousemove $((X + WIDTH - 15)) $((Y + HEIGHT / 5 + 15)) click 1
sleep 0.5
xdotool mousemove $((X + px)) $((Y + py))
sleep 0.3
xdotool mousedown 1
steps=10
for i in $(seq 1 $steps); do
    xdotool mousemove $((X + px + 38 * i / steps)) $((Y + py - 32 * i / steps))
    sleep 0.08
done
sleep 0.3
import -window root "$shots/pin-pulled.png"
xdotool mouseup 1
sleep 1.5

import -window root "$shots/pin-after.png"
kill -0 $pid 2>/dev/null || fail "zembrel ended during the pull: $(cat "$shots/pin-stderr.txt")"
pulled=$(redNear "$shots/pin-pulled.png" $px $py)
left=$(redNear "$shots/pin-after.png" $px $py)
echo "red near the pin: $pn px before, $pulled px while pulled, $left px after"
[[ $left -lt 5 ]] || fail "the pin is still shown: the axle did not unlock"
[[ $(cat "$shots/pin-stderr.txt") == "Reading file(s)..." ]] || fail "unexpected messages: $(cat "$shots/pin-stderr.txt")"
echo "screenshots in $shots"
