#!/bin/bash
# The card in a real window: it opens as "Season's Greetings", sways and
# snows by itself (two pictures a second apart differ), and dragging with a
# button held shakes the snow up into the glass.  The pictures are kept in
# $CARD_SHOTS (default: a scratch folder) to be looked at.
# Usage: window.sh path/to/card   (run from the folder holding card.iv;
# starts its own Xvfb;
# needs Xvfb, xdotool and ImageMagick)
set -u
# A display of its own: other tests' windows must not cover or be taken
# for this one.
if [[ -z ${CARD_OWN_DISPLAY:-} ]]; then
    CARD_OWN_DISPLAY=1 exec "$(dirname "$0")/../../tools/with-xvfb" bash "$0" "$@"
fi
card=$1
shots=${CARD_SHOTS:-$(mktemp -d)}
mkdir -p "$shots"
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    xdotool mouseup 1 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# start [args...]: start the card, wait for its window; sets pid, wid, X, Y
start() {
    "$card" "$@" 2>"$work/err" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name "Season's Greetings" | head -1)
    if [[ -z $wid ]]; then
        fail "no window titled \"Season's Greetings\""; cat "$work/err"; exit 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [[ $(xdotool getwindowname "$wid") == "Season's Greetings" ]] || fail "window title"
}

stop() { kill "$pid"; wait "$pid" 2>/dev/null; pid=; }

# shot NAME: the window's picture as $shots/NAME.png
shot() {
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"
}

# differing PICTURE PICTURE: number of pixels that differ
differing() { compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 | cut -d' ' -f1; }

# light PICTURE: light pixels in the glass above the little scene, where
# only flakes in the air are light
light() {
    convert "$shots/$1.png" -crop 110x35+195+240 +repage -colorspace gray \
        -threshold 75% -format '%[fx:round(mean*w*h)]' info:
}

# reddish PICTURE: share of the card's red in the picture
reddish() {
    convert "$shots/$1.png" -fx '(r > 0.3 && g < 0.2 && b < 0.2) ? 1 : 0' \
        -format '%[fx:mean]' info:
}

# Without an argument: ./card.iv.
start
sleep 3
shot idle-1
sleep 1
shot idle-2
changed=$(differing idle-1 idle-2)
echo "idle: $changed pixels changed in a second"
(( changed > 500 )) || fail "the idle globe does not move ($changed pixels changed)"
red=$(reddish idle-1)
echo "idle: share of red card $red"
awk -v r="$red" 'BEGIN { exit !(r > 0.3) }' || fail "no red card behind the globe ($red)"

# Shake: press in the middle of the globe and rub back and forth.
cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT * 55 / 100))
xdotool mousemove "$cx" "$cy"
sleep 0.3
xdotool mousedown 1
for i in $(seq 1 30); do
    xdotool mousemove $((cx + (i % 2 ? 60 : -60))) $((cy + (i % 3) * 12 - 12))
    sleep 0.06
done
xdotool mousemove "$cx" "$cy"
sleep 0.3
shot shaken
xdotool mouseup 1
still=$(light idle-2) shaken=$(light shaken)
echo "light pixels in the glass: $still idle, $shaken shaken"
(( shaken > still + 40 )) || fail "no snow in the air after shaking ($still -> $shaken)"

# Released, the snow swirls on and settles.
sleep 2
shot swirling
sleep 12
shot settled
settled=$(light settled)
echo "light pixels in the glass after settling: $settled"
(( settled < shaken )) || fail "the snow does not settle ($shaken -> $settled)"
stop

# With an argument, from anywhere: that file.
cp card.iv "$work/other.iv"
(cd / && exec "$card" "$work/other.iv" 2>"$work/err") &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Season's Greetings" | head -1)
[[ -n $wid ]] || { fail "no window with an argument"; cat "$work/err"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
sleep 2
shot argument
red=$(reddish argument)
awk -v r="$red" 'BEGIN { exit !(r > 0.3) }' || fail "the scene named as argument is not shown ($red)"
stop
[[ -s $work/err ]] && { echo "stderr:"; cat "$work/err"; }

echo "pictures in $shots"
[[ $failures -eq 0 ]] || { echo "$failures failures"; exit 1; }
