# Shared steps of rinkduel's real-window checks (tests/window*.sh): sourced.
#
#   rink_own_server "$@"        first: re-runs the script on an Xvfb of its own
#   rink_begin NAME             cd to rinkduel/, $shots and $work folders, fail()
#   rink_window PID             the visible window of a process: sets $win and
#                               its X Y WIDTH HEIGHT
#   rink_shot NAME              the window $win as $shots/NAME.png
#   rink_wait_for FILE TEXT S   waits up to S seconds until FILE holds TEXT
#   rink_wait_file FILE S       waits up to S seconds until FILE exists
#   rink_click X Y / rink_key KEY   in window $win (window pixels)
#   rink_count PNG X Y W H COLOUR FUZZ   pixels of a colour in a box of a shot
#   rink_goal_aim X1 Y1 T1 X2 Y2 T2 NOW   the pixel to point at so that a
#                               shot drives the puck seen at those pixels and
#                               times toward the far goal
#   rink_play UNTIL SECONDS     plays in window $win until the command UNTIL
#                               succeeds or the time is up; $fired shots
#   rink_lane_cycle SECONDS     waits until a pillar on the gun's line to the
#                               far goal has risen and sunk again
#   rink_close WIN              closes a window as a window manager would
#   rink_alive PID WHAT         fails when the process has ended
#
# The programs are the arguments of the check: rinkduel, the wire peer, the
# window closer and the looker (the puck and the pillars of a window), in
# $prog, $peer, $closer and $look.

rink_own_server() {
    if [[ -z ${RINK_OWN_DISPLAY:-} ]] && command -v Xvfb >/dev/null; then
        export RINK_OWN_DISPLAY=1
        exec "$(dirname "${BASH_SOURCE[0]}")/../../../tools/with-xvfb" bash "$0" "$@"
    fi
}

rink_begin() {
    rink_name=$1
    prog=$2 peer=$3 closer=$4 look=$5
    cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
    shots=${RINKDUEL_SHOT_DIR:-$(mktemp -d)}
    mkdir -p "$shots"
    work=$(mktemp -d)
    command -v xdotool >/dev/null || fail "xdotool is missing"
    command -v import >/dev/null || fail "ImageMagick is missing"
    # Qt wants a private runtime folder.
    if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
        export XDG_RUNTIME_DIR=$work/runtime
        mkdir -m 700 "$XDG_RUNTIME_DIR"
    fi
    rink_pids=()      # ended at exit
    rink_players=()   # must stay alive while playing
    trap rink_cleanup EXIT
}

rink_cleanup() {
    local p
    for p in "${rink_pids[@]}"; do
        kill "$p" 2>/dev/null
    done
    for p in "${rink_pids[@]}"; do
        wait "$p" 2>/dev/null
    done
    [[ -n ${rink_extra_cleanup:-} ]] && eval "$rink_extra_cleanup"
    rm -rf "$work"
}

fail() {
    echo "${rink_name:-window}: $*" >&2
    exit 1
}

rink_alive() {
    kill -0 "$1" 2>/dev/null || fail "the program ended during $2"
}

rink_window() {
    local pid=$1
    win=
    for _ in $(seq 150); do
        win=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Puck$' 2>/dev/null | head -1)
        [[ -n $win ]] && break
        kill -0 "$pid" 2>/dev/null || fail "rinkduel ended at start-up"
        sleep 0.1
    done
    [[ -n $win ]] || fail "no window titled Puck"
    # Until its place and size hold still.
    local was= now
    for _ in $(seq 20); do
        now=$(xdotool getwindowgeometry --shell "$win")
        [[ $now == "$was" ]] && break
        was=$now
        sleep 0.3
    done
    eval "$now"
    sleep 0.5
}

rink_shot() {
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"
}

rink_wait_for() {
    local file=$1 text=$2 seconds=$3
    local end=$((SECONDS + seconds))
    while ((SECONDS <= end)); do
        grep -qF -- "$text" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# rink_wait_count FILE TEXT COUNT SECONDS: FILE holds COUNT lines with TEXT.
rink_wait_count() {
    local file=$1 text=$2 count=$3 seconds=$4
    local end=$((SECONDS + seconds))
    while ((SECONDS <= end)); do
        (($(grep -cF -- "$text" "$file" 2>/dev/null) >= count)) && return 0
        sleep 0.1
    done
    return 1
}

rink_wait_file() {
    local end=$((SECONDS + $2))
    until [[ -e $1 ]]; do
        ((SECONDS <= end)) || return 1
        sleep 0.1
    done
}

rink_click() {
    xdotool mousemove $((X + $1)) $((Y + $2))
    sleep 0.2
    xdotool click 1
}

# Keys go to the window with the input focus: with two windows on the
# screen, the one about to be played in gets it first.
rink_key() {
    [[ ${rink_focused:-} == "$win" ]] || { xdotool windowfocus --sync "$win"; rink_focused=$win; }
    xdotool key "$1"
}

# Pixels already white are made black first, so that only the colour
# looked for comes out white.
rink_count() {
    convert "$1" -crop "$4x$5+$2+$3" +repage \
        -fill black -opaque white -fuzz "$7" \
        -fill white -opaque "$6" -fuzz 0 -fill black +opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}

# The view of a player whose gun stands where it started, in the middle of
# its goal: the game's camera looks from 50.08 up and 184.152 behind the
# goal line, tilted down by 0.314159, with a height angle of 0.349066, on
# a 640 x 512 window.  Either player sees the rink the same way from its
# own end, so both are in that player's rink coordinates: x to the right,
# y up the rink from the centre, the far goal at y = 90.
rink_view_awk='
    BEGIN {
        t = 0.314159; cy = 50.08; cz = 184.152; w = 640; h = 512
        tanv = sin(0.349066 / 2) / cos(0.349066 / 2); aspect = w / h
    }
    # the rink point at height ph under window pixel (px, py): into X, Y
    function onIce(px, py, ph,    nx, ny, rx, ry, wx, wy, wz, s) {
        nx = (px + 0.5) / w * 2 - 1; ny = 1 - (py + 0.5) / h * 2
        rx = nx * tanv * aspect; ry = ny * tanv
        wx = rx; wy = ry * cos(t) - sin(t); wz = -ry * sin(t) - cos(t)
        s = (ph - cy) / wy
        X = wx * s; Y = -(cz + wz * s)
    }
    # the window pixel of the rink point (x, y) on the ice: into PX, PY
    function pixelOf(x, y,    dy, dz, ey, ez) {
        dy = -cy; dz = -y - cz
        ey = dy * cos(t) - dz * sin(t); ez = dy * sin(t) + dz * cos(t)
        PX = int(((x / -ez) / (tanv * aspect) + 1) / 2 * w)
        PY = int((1 - (ey / -ez) / tanv) / 2 * h)
    }
'

# Where to point so that a shot meets the puck, seen at pixel (X1, Y1) at
# time T1 and at (X2, Y2) at T2 (seconds), from behind on the way to the far
# goal's centre, taking its motion into account as the robot does: the
# place the puck will be when the shot gets there, the push that turns its
# velocity toward the goal, and the point 3 behind the puck against that
# push.  Prints the pixel, or nothing for a puck behind the gun or one
# already on its way into the goal.
rink_goal_aim() {
    awk -v x1="$1" -v y1="$2" -v t1="$3" -v x2="$4" -v y2="$5" -v t2="$6" -v now="$7" \
        "$rink_view_awk"'
    BEGIN {
        onIce(x1, y1, 0.75); ax = X; ay = Y
        onIce(x2, y2, 0.75); bx = X; by = Y
        if (by < -80) exit
        dt = t2 - t1; vx = dt > 0 ? (bx - ax) / dt : 0; vy = dt > 0 ? (by - ay) / dt : 0
        if (vy > 20 && (bx + vx * (90 - by) / vy) ^ 2 < 25) exit
        lead = sqrt(bx * bx + (by + 90) * (by + 90)) / 360 + (now - t2) + 0.1
        lx = bx + vx * lead; ly = by + vy * lead
        gx = -lx; gy = 90 - ly; l = sqrt(gx * gx + gy * gy); gx = gx / l * 60; gy = gy / l * 60
        ex = gx - vx; ey = gy - vy; l = sqrt(ex * ex + ey * ey)
        if (l == 0) { ex = 0; ey = 1 } else { ex /= l; ey /= l }
        pixelOf(lx - 3 * ex, ly - 3 * ey)
        if (PX >= 0 && PX < w && PY >= 0 && PY < h) printf "%d %d\n", PX, PY
    }'
}

# Plays as the robot does: watches the puck, and whenever the line from the
# gun to the far goal is clear fires so that the shot meets the puck from
# behind on its way to the goal.  The puck's motion is taken from where it
# was a quarter of a second or more before.
rink_play() {
    local until=$1 seconds=$2
    local end=$((SECONDS + seconds)) was= seen px py lane aim ax ay p last=0
    fired=0
    while ! eval "$until" && ((SECONDS < end)); do
        for p in "${rink_players[@]}"; do
            rink_alive "$p" "play"
        done
        seen=$EPOCHREALTIME
        read -r px py lane <<<"$("$look" "$win")"
        if [[ $px == none ]]; then
            was=
            sleep 0.05
            continue
        fi
        if [[ -z $was ]] || awk -v a="${was##* }" -v b="$seen" 'BEGIN { exit !(b - a > 0.6) }'; then
            was="$px $py $seen"
        elif [[ $lane == clear ]] &&
            awk -v a="${was##* }" -v b="$seen" -v l="$last" 'BEGIN { exit !(b - a >= 0.25 && b - l > 0.5) }'; then
            aim=$(rink_goal_aim $was "$px" "$py" "$seen" "$EPOCHREALTIME")
            if [[ -n $aim ]]; then
                read -r ax ay <<<"$aim"
                xdotool mousemove $((X + ax)) $((Y + ay))
                sleep 0.03
                rink_key space
                fired=$((fired + 1))
                last=$EPOCHREALTIME
            fi
            was="$px $py $seen"
        fi
        sleep 0.03
    done
}

# A puck at rest is best shot at just after a pillar on its way has sunk:
# the next pillar rises at random, and seldom in the second the puck needs.
rink_lane_cycle() {
    local end=$((SECONDS + $1)) seen=0 px py lane
    while ((SECONDS < end)); do
        read -r px py lane <<<"$("$look" "$win")"
        [[ $lane == blocked ]] && seen=1
        [[ $lane == clear && $seen == 1 ]] && return 0
        sleep 0.05
    done
    return 1
}

rink_close() {
    "$closer" "$1"
}
