# Shared steps of the real-window checks (tests/window*.sh): sourced, not run.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
#   window_own_server NAME "$@"        # first: re-runs the script on an Xvfb of its own
#   window_begin NAME                  # cd to zembrel/, $shots, fail(), tools present
#   window_open ERRFILE ARG...         # starts "$prog" ARG..., waits for its window:
#                                      # $pid, $win and its X Y WIDTH HEIGHT
#   window_picking_mode                # the arrow at the top of the viewer's column
#   window_shot NAME                   # screenshot of the whole screen, $shots/NAME.png
#   window_alive WHAT                  # fails when the program has ended
#   window_press_drag X0 Y0 X1 Y1 [STEPS]  /  window_release
#   window_drag X0 Y0 X1 Y1 [STEPS]    # press, move in steps, release, settle
#   window_pixels PNG X0 Y0 W H COLOUR FUZZ   # "x y" of each pixel of COLOUR
#   window_mean                        # stdin "x y" lines to "n x y"
#   window_count PNG X0 Y0 W H COLOUR FUZZ    # number of pixels of COLOUR
# Coordinates are window pixels: the box X0 Y0 W H lies inside the window.

# The mouse and the screen are the X server's: windows of checks that ctest
# runs at the same time would lie over this one and move its pointer.  So
# the calling script runs again on an Xvfb server of its own, once.
window_own_server() {
    local name=$1; shift
    if [[ ${ZEMBREL_WINDOW_OWN_SERVER:-} != "$name" ]] && command -v Xvfb >/dev/null; then
        export ZEMBREL_WINDOW_OWN_SERVER=$name
        exec "$(dirname "${BASH_SOURCE[0]}")/../../../tools/with-xvfb" bash "$0" "$@"
    fi
}

window_begin() {
    window_name=$1
    cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
    shots=${ZEMBREL_SHOT_DIR:-$(mktemp -d)}
    mkdir -p "$shots"
    command -v xdotool >/dev/null || fail "xdotool is missing"
    command -v import >/dev/null || fail "ImageMagick is missing"
}

fail() { echo "${window_name:-window}: $*" >&2; exit 1; }

# The program's messages so far.
window_messages() { cat "$window_errors"; }

window_open() {
    window_errors=$1; shift
    "$prog" "$@" 2>"$window_errors" &
    pid=$!
    trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT
    win=
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
        [[ -n $win ]] && break
        kill -0 $pid 2>/dev/null || fail "zembrel ended at start-up: $(window_messages)"
        sleep 0.1
    done
    [[ -n $win ]] || fail "no window"
    sleep 2
    # A slow start (a sanitizer build, a busy machine) may still be laying
    # the window out: wait until its place and size hold still.
    local was= now
    for _ in $(seq 20); do
        now=$(xdotool getwindowgeometry --shell "$win")
        [[ $now == "$was" ]] && break
        was=$now
        sleep 0.5
    done
    eval "$now"   # X Y WIDTH HEIGHT
}

window_alive() {
    kill -0 $pid 2>/dev/null || fail "zembrel ended during $1: $(window_messages)"
}

window_picking_mode() {
    xdotool mousemove $((X + WIDTH - 15)) $((Y + HEIGHT / 5 + 15)) click 1
    sleep 0.5
}

window_shot() { import -window root "$shots/$1.png"; }

window_press_drag() {
    local steps=${5:-12}
    xdotool mousemove $((X + $1)) $((Y + $2))
    sleep 0.3
    xdotool mousedown 1
    for i in $(seq 1 $steps); do
        xdotool mousemove $((X + $1 + ($3 - $1) * i / steps)) $((Y + $2 + ($4 - $2) * i / steps))
        sleep 0.08
    done
    sleep 0.3
}

window_release() {
    xdotool mouseup 1
    sleep 1.5
}

window_drag() {
    window_press_drag "$@"
    window_release
}

# Pixels already white are made black first, so that only the colour
# looked for comes out white.
window_pixels() {
    convert "$1" -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage \
        -fill black -opaque white -fuzz "$7" \
        -fill white -opaque "$6" -fill black +opaque white txt:- |
    awk -F'[,: ]+' -v dx=$2 -v dy=$3 '/#FFFFFF/ { print $1 + dx, $2 + dy }'
}

window_mean() {
    awk '{ x += $1; y += $2; n++ } END { printf "%d %d %d\n", n, n ? x / n : -1, n ? y / n : -1 }'
}

window_count() { window_pixels "$@" | grep -c .; }
