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
# The mouse and the screen are the X server's: windows of checks that ctest
# runs at the same time would lie over this one and move its pointer.
if [[ -z ${WINDOW_DRAG_AXLE_OWN_SERVER:-} ]] && command -v xvfb-run >/dev/null; then
    export WINDOW_DRAG_AXLE_OWN_SERVER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
shots=${ZEMBREL_SHOT_DIR:-$(mktemp -d)}
mkdir -p "$shots"

fail() { echo "windowDragAxle: $*" >&2; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is missing"
command -v import >/dev/null || fail "ImageMagick is missing"

"$prog" -q tests/data/twoAxles.iv 2>"$shots/stderr.txt" &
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
eval "$(xdotool getwindowgeometry --shell "$win")"   # X Y WIDTH HEIGHT

# The window: 520 x 510, the palette to 20 % of the height, the viewer below.
[[ $WIDTH -eq 520 && $HEIGHT -eq 510 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 520x510"

# Centres of the axles' shaft discs, left and right of the window's middle,
# with their sizes: "xl yl nl xr yr nr" in window pixels, from the colour
# of the shaft's face, looked for in the viewer's picture only (inside its
# decorations: 30 pixels at the left, right and bottom).  White there
# already (the logo) is not counted.
discs() {
    local top=$((HEIGHT / 5)) w=$((WIDTH - 60)) h=$((HEIGHT - HEIGHT / 5 - 30))
    convert "$1" -crop "${w}x${h}+$((X + 30))+$((Y + top))" +repage \
        -fill black -opaque white -fuzz 3% \
        -fill white -opaque "#4069A7" -fill black +opaque white txt:- |
    awk -F'[,: ]+' -v mid=$((WIDTH / 2 - 30)) -v dx=30 -v dy=$top '
        /#FFFFFF/ { x = $1 + dx; y = $2 + dy
                    if ($1 < mid) { lx += x; ly += y; ln++ } else { rx += x; ry += y; rn++ } }
        END { printf "%d %d %d %d %d %d\n",
              ln ? lx / ln : -1, ln ? ly / ln : -1, ln, rn ? rx / rn : -1, ry / (rn ? rn : 1), rn }'
}

# The first frames may take a while on a busy machine.
for _ in $(seq 30); do
    sleep 0.5
    import -window root "$shots/before.png"
    read -r lx ly ln rx ry rn < <(discs "$shots/before.png")
    [[ $ln -gt 50 && $rn -gt 50 ]] && break
done
echo "before: left disc ($lx, $ly) $ln px, right disc ($rx, $ry) $rn px"
[[ $ln -gt 50 && $rn -gt 50 ]] || fail "two axles are not both shown"

# Into picking mode (the arrow at the top of the viewer's right-hand
# column), then drag the left shaft onto the right one in small steps.
xdotool mousemove $((X + WIDTH - 15)) $((Y + HEIGHT / 5 + 15)) click 1
sleep 1
xdotool mousemove $((X + lx)) $((Y + ly))
sleep 0.5
xdotool mousedown 1
sleep 0.3
steps=12
for i in $(seq 1 $steps); do
    xdotool mousemove $((X + lx + (rx - lx) * i / steps)) $((Y + ly + (ry - ly) * i / steps))
    sleep 0.1
done
sleep 0.5
xdotool mouseup 1

for _ in $(seq 20); do
    sleep 0.5
    import -window root "$shots/after.png"
    kill -0 $pid 2>/dev/null || fail "zembrel ended during the drag: $(cat "$shots/stderr.txt")"
    read -r lx2 ly2 ln2 rx2 ry2 rn2 < <(discs "$shots/after.png")
    [[ $ln2 -lt 20 ]] && break
done
echo "after: left disc ($lx2, $ly2) $ln2 px, right disc ($rx2, $ry2) $rn2 px"
# The dragged axle follows now: no shaft of its own where it was, and the
# leader's shaft still where it stood.
[[ $ln2 -lt 20 ]] || fail "the left axle still shows its shaft: it did not join"
[[ $rn2 -gt 50 ]] || fail "the right axle's shaft is gone"
[[ $(cat "$shots/stderr.txt") == "Reading file(s)..." ]] || fail "unexpected messages: $(cat "$shots/stderr.txt")"
echo "screenshots in $shots"
