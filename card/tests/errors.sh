#!/bin/bash
# The card on scenes it cannot use: each ends with its message and status 1
# before a frame is drawn.  Scenes it can use with complaints keep running.
# Usage: errors.sh path/to/card   (needs an X display)
set -u
card=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

scene() {   # scene FILE BODY
    printf '#Inventor V2.1 ascii\n%s\n' "$2" > "$1"
}

# expect_exit WHAT STATUS MESSAGE [args...]: run card, compare status and stderr
expect_exit() {
    local what=$1 want=$2 message=$3; shift 3
    local got
    timeout 20 "$card" "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [[ $got -ne $want ]] || ! grep -qF -- "$message" "$work/err"; then
        echo "FAIL $what: status $got (want $want), stderr:"; sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

# expect_running WHAT MESSAGE [args...]: card shows its window and still
# runs a moment later
expect_running() {
    local what=$1 message=$2; shift 2
    "$card" "$@" >"$work/out" 2>"$work/err" &
    local pid=$!
    # However slowly it starts (a sanitizer build on a busy machine), the
    # scene has been read once the window is up.
    for _ in $(seq 300); do
        kill -0 $pid 2>/dev/null || break
        [[ -n $(xdotool search --onlyvisible --pid $pid 2>/dev/null) ]] && break
        sleep 0.1
    done
    sleep 1
    if ! kill -0 $pid 2>/dev/null; then
        wait $pid
        echo "FAIL $what: ended with status $?, stderr:"; sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
        return
    fi
    kill $pid; wait $pid 2>/dev/null
    if [[ -n $message ]] && ! grep -qF -- "$message" "$work/err"; then
        echo "FAIL $what: no \"$message\" on stderr:"; sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

good='Separator { DEF dome Group { } Cube { } DEF silhouette Group { } DEF flakes Callback { } }'

DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= expect_exit "no display" 1 "no display to open a window on"
DISPLAY=:59999 WAYLAND_DISPLAY= QT_QPA_PLATFORM= expect_exit "no X server" 1 "no display to open a window on (cannot connect to :59999)"
expect_exit "missing file" 1 "Can't open scene file $work/none.iv" "$work/none.iv"
(cd "$work" && expect_exit "no argument, no ./card.iv" 1 "Can't open scene file ./card.iv")

printf 'this is not a scene\n' > "$work/junk.iv"
expect_exit "not a scene file" 1 "Error reading scene file $work/junk.iv" "$work/junk.iv"
scene "$work/broken.iv" 'Separator { DEF dome Group { '
expect_exit "scene cut short" 1 "Error reading scene file $work/broken.iv" "$work/broken.iv"
: > "$work/empty.iv"
expect_exit "empty file" 1 "Error reading scene file $work/empty.iv" "$work/empty.iv"
# A binary scene whose colour list claims 2^31 - 1 values in 88 bytes.
printf '#Inventor V2.1 binary  \n\x00\x00\x00\x09BaseColor\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x03rgb\x00\x7f\xff\xff\xff' \
    > "$work/count.iv"
head -c 28 /dev/zero >> "$work/count.iv"
expect_exit "colour count beyond the file" 1 "Error reading scene file $work/count.iv" "$work/count.iv"
scene "$work/header.iv" ''
expect_exit "header only" 1 'has no node named "dome"' "$work/header.iv"

scene "$work/itself.iv" 'Separator { DEF dome Group { } DEF silhouette Group { } DEF a Separator { Cube { } USE a } }'
expect_exit "a node inside itself" 1 "Error reading scene file $work/itself.iv" "$work/itself.iv"
scene "$work/nodome.iv" 'Separator { DEF silhouette Group { } }'
expect_exit "no dome" 1 "scene file $work/nodome.iv has no node named \"dome\"" "$work/nodome.iv"
scene "$work/nosil.iv" 'Separator { DEF dome Group { } }'
expect_exit "no silhouette" 1 'has no node named "silhouette"' "$work/nosil.iv"
scene "$work/cubedome.iv" 'Separator { DEF dome Cube { } DEF silhouette Group { } }'
expect_exit "dome not a group" 1 'node "dome" in scene file' "$work/cubedome.iv"

# A path far longer than any fixed buffer: reported whole, and read when it exists.
deep=$work
for i in $(seq 1 12); do deep=$deep/folder-with-a-long-name-$i; done
mkdir -p "$deep"
expect_exit "long missing path" 1 "Can't open scene file $deep/none.iv" "$deep/none.iv"
scene "$deep/card.iv" "$good"
expect_running "long path that exists" "" "$deep/card.iv"
(cd "$deep" && expect_running "no argument reads ./card.iv" "")
(cd "$work" && INVENTORIUM_DATA_DIR=$deep expect_running "no argument, card.iv among the data files" "")

many='Separator { DEF dome Group { } DEF silhouette Group { } DEF flakes Callback { }'
for i in $(seq 1 13); do many="$many Info { string \"swirl 0 0.5 0\" }"; done
scene "$work/many.iv" "$many }"
expect_running "13 swirls" "there are 12 swirls already" "$work/many.iv"
word=$(printf 'w%.0s' $(seq 1 70))
scene "$work/word.iv" "Separator { DEF dome Group { } DEF silhouette Group { } Info { string \"$word 1\" } }"
expect_running "long first word" "longer than 63 characters" "$work/word.iv"
scene "$work/axis.iv" "Separator { DEF dome Group { } DEF silhouette Group { } Info { string \"swirl 0 0 0\" } Info { string \"arm 9 1 1 1 1 1 1\" } DEF flakes Callback { } }"
expect_running "arm about no axis" "axis must be 0, 1 or 2" "$work/axis.iv"
scene "$work/huge.iv" "Separator { DEF dome Group { } DEF silhouette Group { } Info { string \"coefs 3e38\" } DEF flakes Callback { } }"
expect_running "a number the snow cannot use" "shaking strength must be between 0 and 10" "$work/huge.iv"
scene "$work/noflakes.iv" 'Separator { DEF dome Group { } DEF silhouette Group { } }'
expect_running "no flakes node" "" "$work/noflakes.iv"

[[ $failures -eq 0 ]] || { echo "$failures failures"; exit 1; }
