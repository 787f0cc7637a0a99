#!/bin/bash
# Real-window check of a new user's whole way through the program: zembrel
# starts with nothing and sleeps (no CPU while idle); a rotor motor, a
# wheel and a double strut come from the palette; the wheel's hub is
# dropped onto the motor's axle and the double strut's end onto the
# wheel's crank pin; the motor's switch starts it and the crank turns
# (screenshots differ); Save As writes the mechanism, Quit asks and ends
# the program with status 0 without writing; opened again, the crank runs
# by itself; New asks (Cancel keeps the pieces, OK clears them), the idle
# program sleeps again, and Quit of an empty scene ends it without a
# question.
#
#   windowCrankFlow.sh PROGRAM
# Runs on an Xvfb server of its own.  Screenshots go to $ZEMBREL_SHOT_DIR
# when set, else to a temporary folder.
set -u
prog=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
window_own_server windowCrankFlow "$@"
window_begin windowCrankFlow
work=$(mktemp -d)
saved=$work/crank.iv

# The viewer's picture, inside its decorations, below the palette (which
# ends at a fifth of the window's height).
view() { echo 30 $vtop $((WIDTH - 60)) $((HEIGHT - vtop - 30)); }

# CPU clock ticks and voluntary context switches of the program's main
# thread over 3 seconds: "ticks switches".
idle_use() {
    local a b ca cb
    read -r -a a < /proc/$pid/stat
    ca=$(awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/$pid/status)
    sleep 3
    read -r -a b < /proc/$pid/stat
    cb=$(awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/$pid/status)
    echo $((b[13] + b[14] - a[13] - a[14])) $((cb - ca))
}
expect_idle() {
    local ticks switches
    read -r ticks switches < <(idle_use)
    echo "idle ($1): $ticks CPU ticks, $switches wake-ups in 3 s"
    # A clock ticking at 33 Hz wakes the program about 100 times here.
    [[ $ticks -le 3 && $switches -le 15 ]] || fail "the program does not sleep while idle ($1)"
}

# Palette button i (0 to 6, left to right), on its plate below the icon.
# The palette runs from below the menu bar (about 22 pixels) to a fifth of
# the height; a unit of the strip is half its height.
palette() {
    local unit=$(((vtop - 22) / 2))
    xdotool mousemove $((X + WIDTH / 2 + (2 * $1 - 6) * unit)) $((Y + vtop - unit / 4)) click 1
    sleep 1
}
# Shaft-face pixels in after.png that are not in before.png: "count x y".
new_shaft() {
    comm -13 <(window_pixels "$1" $(view) "#4069A7" 3% | sort) \
             <(window_pixels "$2" $(view) "#4069A7" 3% | sort) | window_mean
}
# The viewer's picture of two screenshots differs in this many pixels.
picture_change() {
    local box="$((WIDTH - 60))x$((HEIGHT - vtop - 30))+$((X + 30))+$((Y + vtop))"
    compare -metric AE -fuzz 2% "$1[$box]" "$2[$box]" null: 2>&1 | cut -d' ' -f1
}
# Keys for the main window.  No window manager runs here to give it the
# keyboard (nor to give it back when a dialog closes): the check does.
keys() {
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key "$@"
}
# Waits for a window of that title.
dialog() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && { sleep 0.3; return; }
        sleep 0.1
    done
    fail "no \"$1\" window"
}
# Waits for the program to end; its status is the function's.
ended() {
    for _ in $(seq 50); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    kill -0 $pid 2>/dev/null && fail "the program did not end"
    wait $pid
}

window_open "$shots/stderr1.txt" -q
vtop=$((HEIGHT / 5))
expect_idle "nothing built"

# --- build the crank from the palette -----------------------------------
window_shot empty
palette 6
window_shot motor
read -r n mx my < <(new_shaft "$shots/empty.png" "$shots/motor.png")
echo "motor axle: $n px at ($mx, $my)"
[[ $n -gt 30 ]] || fail "the palette's motor button made no motor"
palette 2
window_shot wheel
read -r n hx hy < <(new_shaft "$shots/motor.png" "$shots/wheel.png")
echo "wheel hub: $n px at ($hx, $hy)"
[[ $n -gt 20 ]] || fail "the palette's wheel button made no wheel"
# The motor's axle is at (0, 1) of the table, the new wheel's hub at
# (-1, 1.5): pixels per unit across and up, from the two.
ux=$((mx - hx)); uy=$(((my - hy) * 2))
echo "one unit: $ux px across, $uy px up"
[[ $ux -gt 20 && $uy -gt 20 ]] || fail "the pieces are not where new pieces go"
at_x() { echo $((mx + $1 * ux / 100)); }   # hundredths of units from the motor axle
at_y() { echo $((my - $1 * uy / 100)); }

# The hub onto the motor's axle.
window_drag $hx $hy $mx $my
palette 1
window_shot built0
# The double strut's first end, at (-1.5, 1), onto the crank pin, which
# the wheel now carries at (1, 1).
window_drag $(at_x -150) $(at_y 0) $(at_x 100) $(at_y 0)
window_alive "building"
window_shot built
read -r n _ _ < <(new_shaft "$shots/built.png" "$shots/built0.png")
echo "dropped end: $n shaft px gone"

# --- run it ----------------------------------------------------------------
# The switch, left of the motor's axle.
sx=$(at_x -170); sy=$(at_y 0)
window_shot standing1
sleep 1
window_shot standing2
[[ $(picture_change "$shots/standing1.png" "$shots/standing2.png") -lt 50 ]] ||
    fail "the mechanism moves before its motor is switched on"
xdotool mousemove $((X + sx)) $((Y + sy)) click 1
sleep 1
window_shot running1
sleep 1
window_shot running2
changed=$(picture_change "$shots/running1.png" "$shots/running2.png")
echo "running: $changed pixels changed in a second"
[[ $changed -gt 500 ]] || fail "the crank does not turn when its motor is on"

# --- save as, quit -----------------------------------------------------------
keys alt+a
dialog "File Dialog"
xdotool type --delay 20 "$saved"
xdotool key Return
for _ in $(seq 30); do [[ -s $saved ]] && break; sleep 0.1; done
[[ -s $saved ]] || fail "Save As wrote nothing"
grep -q RotorMotor "$saved" && grep -q leadingAxle "$saved" ||
    fail "the saved file lacks the motor or the joins"
sum=$(md5sum < "$saved")
window_alive "saving"

keys alt+q
dialog "Quit Error Dialog"
xdotool key Return
ended
status=$?
[[ $status -eq 0 ]] || fail "Quit ended with status $status"
[[ $(md5sum < "$saved") == "$sum" ]] || fail "Quit wrote the file"
messages=$(window_messages)
[[ -z $messages ]] || fail "unexpected messages: $messages"

# --- open again: it runs -----------------------------------------------------
window_open "$shots/stderr2.txt" -q "$saved"
window_shot again1
sleep 1
window_shot again2
changed=$(picture_change "$shots/again1.png" "$shots/again2.png")
echo "opened again: $changed pixels changed in a second"
[[ $changed -gt 500 ]] || fail "the crank saved running does not run when opened again"

# --- new, quit ---------------------------------------------------------------
keys alt+n
dialog "New Scene Error Dialog"
xdotool key Escape
sleep 0.5
window_shot kept
[[ $(picture_change "$shots/again2.png" "$shots/kept.png") -gt 500 ]] ||
    fail "Cancel of New stopped the mechanism"
keys alt+n
dialog "New Scene Error Dialog"
xdotool key Return
sleep 1
window_shot cleared
read -r n _ _ < <(window_pixels "$shots/cleared.png" $(view) "#4069A7" 3% | window_mean)
[[ $n -lt 10 ]] || fail "New left pieces"
expect_idle "after New"
keys alt+q
ended
status=$?
[[ $status -eq 0 ]] || fail "Quit of an empty scene ended with status $status"
[[ $(window_messages) == "Reading file(s)..." ]] || fail "unexpected messages: $(window_messages)"
rm -rf "$work"
echo "screenshots in $shots"
