#!/bin/bash
# One player against the robot in a real window: the program starts its
# own server, a click on the start-up scene joins, and the player, firing
# at the puck with the space bar the way the robot does, plays until a
# goal: the scoreboard counts it for the side that scored, and the crowd
# cheers (the player's goal) or boos (the robot's), never both.  Then the
# window is closed: the program ends with status 0 and takes the server
# with it.  The sound effects are written to files, one per effect.
# Usage: windowAgainstTheRobot.sh RINKDUEL WIREPEER CLOSEWINDOW LOOK
set -u
source "$(dirname "$0")/lib/rinkwindow.sh"
rink_own_server "$@"
rink_begin against-the-robot "$@"

port=$((20000 + RANDOM % 20000))
sounds=$work/sounds
mkdir "$sounds"
PUCK_SOCKET_PORT=$port SOUND_DEVICE="file:FILE=$sounds/{port}.raw,FORMAT=raw" \
    "$prog" >"$work/out" 2>"$work/err" &
pid=$!
rink_pids+=("$pid")
rink_players+=("$pid")
rink_window "$pid"
rink_wait_for "$work/out" "server is ready." 5 || fail "no server: $(cat "$work/out" "$work/err")"

rink_click 320 330
rink_wait_for "$work/out" "start the game!" 5 || fail "no game: $(cat "$work/out" "$work/err")"
grep -qF "we can play! player id is 0" "$work/out" || fail "not player 0: $(cat "$work/out")"
# A fast robot: a goal comes soon, for one side or the other.
xdotool mousemove $((X + 320)) $((Y + 200))
rink_key 2
rink_wait_for "$work/out" "game level set to: Advanced (fast)" 3 || fail "no level line"
rink_wait_file "$sounds/chant.raw" 5 || fail "the crowd did not chant at the start"
# The arena with its scoreboard at nil to nil.
for _ in $(seq 30); do
    rink_shot start
    (($(rink_count "$shots/start.png" 20 6 100 40 '#080D1F' 6%) > 1500)) && break
    sleep 0.1
done

rink_play '[[ -e $sounds/cheer.raw || -e $sounds/boo.raw ]]' 50
[[ -e $sounds/cheer.raw || -e $sounds/boo.raw ]] || fail "no goal in 50 s ($fired shots fired)"
sleep 0.5
rink_shot goal
# The scores: team 0's in the scoreboard's first row, team 1's below.
scoreChanged() {
    convert "$shots/start.png" -crop "30x20+145+$1" +repage "$work/before.png"
    convert "$shots/goal.png" -crop "30x20+145+$1" +repage "$work/after.png"
    compare -metric AE -fuzz 10% "$work/before.png" "$work/after.png" null: 2>&1 | cut -d' ' -f1
}
mine=$(scoreChanged 11)
robots=$(scoreChanged 37)
if [[ -e $sounds/cheer.raw ]]; then
    scorer="the player"
    [[ ! -e $sounds/boo.raw ]] || fail "the player's goal was booed too"
    ((mine > 10 && robots == 0)) || fail "the scoreboard does not count the player's goal ($mine, $robots)"
else
    scorer="the robot"
    ((robots > 10 && mine == 0)) || fail "the scoreboard does not count the robot's goal ($mine, $robots)"
fi
echo "a goal by $scorer after $fired shots; sounds played: $(cd "$sounds" && ls | sed 's/\.raw//' | tr '\n' ' ')"
[[ -e $sounds/bell.raw && -e $sounds/shotPuck.raw ]] || fail "no bell at the drop or no sound of a shot hitting the puck"

rink_close "$win"
wait "$pid"
status=$?
((status == 0)) || fail "closing the window ended the program with status $status: $(cat "$work/err")"
# The server has gone with its only player: the game port is free again.
said=
for _ in $(seq 20); do
    said=$("$peer" "$port" </dev/null)
    [[ $said == ready ]] && break
    sleep 0.25
done
[[ $said == ready ]] || fail "the server still holds the game port after the player left"
echo "closed with status $status; the server has ended"
echo "screenshots in $shots"
