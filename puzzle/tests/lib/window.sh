# Shared steps of the puzzle programs' real-window checks: sourced, not run.
#
#   source "$root/puzzle/tests/lib/window.sh"
#   puzzle_own_server NAME "$@"     # first: re-runs the script on an Xvfb of its own
#   puzzle_open ERRFILE PROG ARG... # starts PROG ARG..., waits for its window:
#                                   # $pid, $win and its X Y WIDTH HEIGHT
#   puzzle_square R C               # "x y" of square (r, c) on the screen
#   puzzle_colours PNG "x y"...     # the colour at each point, one per line
#   puzzle_stroke BUTTON R C R C... # press on the first square, move through
#                                   # the others, release
#   puzzle_wait_exit                # waits for the program; its status in $status
#
# The grid's geometry comes from the caller: $bar (menu bar height), $left
# and $top (clue margin in squares), $rows $cols, and the render area's
# $areaWidth $areaHeight.

fail() { echo "${puzzle_name:-window}: $*" >&2; exit 1; }

# The pointer and the screen are the X server's: checks run by ctest at the
# same time would move this one's pointer.  So each runs on a server of its
# own.
puzzle_own_server() {
    local name=$1; shift
    puzzle_name=$name
    if [[ ${PUZZLE_OWN_SERVER:-} != "$name" ]]; then
        command -v Xvfb >/dev/null || fail "Xvfb is missing"
        export PUZZLE_OWN_SERVER=$name
        exec "$(dirname "${BASH_SOURCE[0]}")/../../../tools/with-xvfb" bash "$0" "$@"
    fi
    command -v xdotool >/dev/null || fail "xdotool is missing"
    command -v import >/dev/null || fail "ImageMagick is missing"
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
}

puzzle_open() {
    local errors=$1; shift
    "$@" 2>"$errors" &
    pid=$!
    win=
    for _ in $(seq 200); do
        win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
        [[ -n $win ]] && break
        kill -0 $pid 2>/dev/null || fail "$1 ended at start-up: $(cat "$errors")"
        sleep 0.05
    done
    [[ -n $win ]] || fail "no window"
    # Wait until the window's place and size hold still.
    local was= now
    for _ in $(seq 40); do
        now=$(xdotool getwindowgeometry --shell "$win")
        [[ $now == "$was" ]] && break
        was=$now
        sleep 0.25
    done
    eval "$now"
}

puzzle_square() {
    awk -v r="$1" -v c="$2" -v X="$X" -v Y="$Y" -v bar="$bar" -v left="$left" -v top="$top" \
        -v rows="$rows" -v cols="$cols" -v w="$areaWidth" -v h="$areaHeight" 'BEGIN {
        printf "%d %d\n", X + (c + 0.5 + left) / (cols + left) * w,
                          Y + bar + (r + 0.5 + top) / (rows + top) * h }'
}

puzzle_colours() {
    local png=$1; shift
    local format= p
    for p in "$@"; do
        set -- $p
        format+="%[pixel:p{$1,$2}]\n"
    done
    convert "$png" -format "$format" info:
}

puzzle_stroke() {
    local button=$1; shift
    local first=1 x y
    while (($# >= 2)); do
        read -r x y < <(puzzle_square "$1" "$2")
        shift 2
        xdotool mousemove "$x" "$y"
        if ((first)); then
            xdotool mousedown "$button"
            first=0
        fi
        sleep 0.05
    done
    xdotool mouseup "$button"
    sleep 0.2
}

puzzle_wait_exit() {
    for _ in $(seq 100); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.05
    done
    kill -0 $pid 2>/dev/null && fail "the program did not end"
    wait $pid
    status=$?
}
