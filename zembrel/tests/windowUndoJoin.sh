#!/bin/bash
# Real-window check of Undo and Redo from the keyboard: zembrel shows two
# free axles (a copy of tests/data/twoAxles.iv); the left one is dragged
# onto the right one with the X server's own mouse and joins it, a wrong
# join; Ctrl+Z takes it back (its shaft shows where it stood, and Save
# writes the file as before the drag), Ctrl+Shift+Z makes it again (and
# Save writes the file as after the drag).
#
#   windowUndoJoin.sh PROGRAM
# Runs on an Xvfb server of its own.  Screenshots go to $ZEMBREL_SHOT_DIR
# when set, else to a temporary folder.
set -u
prog=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
window_own_server windowUndoJoin "$@"
window_begin windowUndoJoin
scene=$shots/twoAxles.iv
cp tests/data/twoAxles.iv "$scene"
window_open "$shots/stderr.txt" -q "$scene"

# The shaft discs' face colour in the viewer's picture, split at the
# window's middle: "nl xl yl nr xr yr" (see windowDragAxle.sh).
discs() {
    local top=$((HEIGHT / 5)) w=$((WIDTH - 60)) h=$((HEIGHT - HEIGHT / 5 - 30))
    local pts
    pts=$(window_pixels "$1" 30 $top $w $h "#4069A7" 3%)
    printf '%s\n' "$pts" | awk -v mid=$((WIDTH / 2)) 'NF == 2 && $1 < mid' | window_mean | tr '\n' ' '
    printf '%s\n' "$pts" | awk -v mid=$((WIDTH / 2)) 'NF == 2 && $1 >= mid' | window_mean
}

# Keys go to the window that has the focus: a click on an empty spot of
# the viewer gives it.
keys() {
    xdotool mousemove $((X + 45)) $((Y + HEIGHT - 45)) click 1
    sleep 0.3
    xdotool key "$@"
}

# Saves with Alt+s, waits until the file has been written, and keeps a
# copy of it as $shots/$1.iv.
saved() {
    local was now
    was=$(stat -c %y "$scene")
    keys alt+s
    for _ in $(seq 100); do
        now=$(stat -c %y "$scene")
        [[ $now != "$was" ]] && break
        sleep 0.1
    done
    [[ $now != "$was" ]] || fail "Alt+s wrote nothing"
    sleep 0.3
    cp "$scene" "$shots/$1.iv"
}

# Takes screenshots until the left disc shows ($1 = shown) or is gone
# ($1 = gone): "nl xl yl nr xr yr" of the last one, named $2.
discsUntil() {
    local d
    for _ in $(seq 30); do
        window_shot "$2"
        window_alive "$2"
        d=$(discs "$shots/$2.png")
        read -r n _ <<<"$d"
        if [[ $1 == shown && $n -gt 50 ]] || [[ $1 == gone && $n -lt 20 ]]; then
            break
        fi
        sleep 0.3
    done
    echo "$d"
}

for _ in $(seq 30); do
    window_shot before
    read -r ln lx ly rn rx ry < <(discs "$shots/before.png")
    [[ $ln -gt 50 && $rn -gt 50 ]] && break
    sleep 0.5
done
echo "before: left disc ($lx, $ly) $ln px, right disc ($rx, $ry) $rn px"
[[ $ln -gt 50 && $rn -gt 50 ]] || fail "two axles are not both shown"
saved before

window_drag $lx $ly $rx $ry 12
read -r ln _ _ _ _ _ < <(discsUntil gone joined)
[[ $ln -lt 20 ]] || fail "the left axle did not join the right one"
saved joined
cmp -s "$shots/before.iv" "$shots/joined.iv" && fail "Save wrote the same file before and after the join"

keys ctrl+z
read -r ln ux uy rn _ _ < <(discsUntil shown undone)
echo "undone: left disc ($ux, $uy) $ln px, right $rn px"
[[ $ln -gt 50 && $rn -gt 50 ]] || fail "Ctrl+Z did not take the join back"
((ux - lx < 5 && lx - ux < 5 && uy - ly < 5 && ly - uy < 5)) || fail "the left axle is not back where it stood"
saved afterUndo
cmp "$shots/before.iv" "$shots/afterUndo.iv" || fail "after Undo, Save does not write the file as before the join"

keys ctrl+shift+z
read -r ln _ _ _ _ _ < <(discsUntil gone redone)
[[ $ln -lt 20 ]] || fail "Ctrl+Shift+Z did not make the join again"
saved afterRedo
cmp "$shots/joined.iv" "$shots/afterRedo.iv" || fail "after Redo, Save does not write the file as after the join"
[[ $(window_messages) == "Reading file(s)..." ]] || fail "unexpected messages: $(window_messages)"
echo "screenshots in $shots"
