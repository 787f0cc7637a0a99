#!/bin/bash
# The player's program in a real window against a scripted server (the
# wire peer): the start-up scene joins on a click on its rink and not on
# the grey round it; the arena shows the shots and a raised pillar of the
# records; the space bar fires at the pointer; a goal is celebrated and
# counted on the scoreboard; the winner's dance and the loser's fall run;
# closing the window leaves the game.  Screenshots in $RINKDUEL_SHOT_DIR.
# Usage: windowScriptedServer.sh RINKDUEL WIREPEER CLOSEWINDOW LOOK
set -u
source "$(dirname "$0")/lib/rinkwindow.sh"
rink_own_server "$@"
rink_begin scripted-server "$@"

port=$((20000 + RANDOM % 20000))
coproc PEER { exec "$peer" "$port"; }
rink_pids+=("$PEER_PID")
read -r -t 5 said <&"${PEER[0]}" || fail "no wire peer"
[[ $said == ready ]] || fail "wire peer: $said"

# tell COMMAND: one line to the peer; ask COMMAND: and its answer in $reply.
tell() { echo "$*" >&"${PEER[1]}"; }
ask() {
    tell "$*"
    reply=
    read -r -t 20 reply <&"${PEER[0]}" || fail "no answer from the wire peer to: $*"
}

PUCK_SOCKET_PORT=$port "$prog" -q 127.0.0.1 >"$work/out" 2>"$work/err" &
pid=$!
rink_pids+=("$pid")
rink_window "$pid"
sleep 0.5
rink_shot startup
grey=$(rink_count "$shots/startup.png" 0 0 640 512 '#E6E6E6' 3%)
red=$(rink_count "$shots/startup.png" 0 0 640 200 '#D01414' 20%)
echo "start-up: $grey grey pixels, $red red title pixels"
((grey > 100000)) || fail "the start-up scene has no grey background ($grey)"
((red > 2000)) || fail "the start-up scene has no red title ($red)"

rink_click 8 8
ask quiet 1 0.8
[[ $reply == none ]] || fail "a click on the grey joined: $reply"
rink_click 320 330
ask wait 1 5
[[ $reply == join\ * ]] || fail "a click on the rink did not join: $reply"
echo "start-up click: $reply"

tell id 0
tell start 1 alice the-puck
tell drop 2 3
rink_wait_for "$work/out" "start the game!" 5 || fail "no start: $(cat "$work/out")"
grep -qF "we can play! player id is 0" "$work/out" || fail "no id line: $(cat "$work/out")"
tell pillar 10 3
tell pillar 4 3
tell sleep 0.3
tell render 2 3 3 4  -20 -40 0 360  0 -20 40 350  25 -60 -90 340  -30 60 20 -350  10 40 0 -360  40 20 -60 -340  -5 70 0 -360
sleep 1.2
rink_shot play
orange=$(rink_count "$shots/play.png" 0 80 640 400 '#FF6600' 18%)
echo "play: $orange orange pixels (shots and pillars)"
((orange > 600)) || fail "no shots or pillars in the arena ($orange)"
ice=$(rink_count "$shots/play.png" 100 150 440 200 '#EAF2FA' 10%)
((ice > 30000)) || fail "the arena shows no bright ice ($ice)"

# Aim to the right and fire.
xdotool mousemove $((X + 480)) $((Y + 200))
sleep 0.3
rink_key space
ask wait 4 3
read -r kind sx sy dx dy id t <<<"$reply"
[[ $kind == shot && $id == 0 ]] || fail "the space bar sent no shot: $reply"
awk -v dx="$dx" -v dy="$dy" 'BEGIN { s = sqrt(dx * dx + dy * dy); exit !(s > 359 && s < 361 && dx > 0 && dy > 0) }' ||
    fail "the shot does not fly at 360 toward the pointer: $reply"
echo "fired: $reply"

tell collision 2 30 90 0 -1
tell goal 0 1
sleep 0.6
rink_shot goal
goalRed=$(rink_count "$shots/goal.png" 150 20 340 160 '#FF3010' 15%)
echo "goal: $goalRed red pixels of the celebration"
((goalRed > 1500)) || fail "no celebration of the goal ($goalRed)"

# The winning goal: the puck was last seen at the mouth of the far goal.
tell drop 0 0
tell render 3 86 0 0
tell goal 0 5
tell over 0
sleep 10.6
rink_shot victory
gold=$(rink_count "$shots/victory.png" 0 80 640 430 '#F2B226' 14%)
echo "victory: $gold gold pixels of the champion puck"
((gold > 1500)) || fail "no victory dance ($gold)"

# A new game, lost this time.
rink_key g
ask wait 12 3
[[ $reply == "newgame 0" ]] || fail "g sent no new game request: $reply"
rink_wait_for "$work/out" "you requested a new game" 3 || fail "no line for g"
tell start 1 alice the-puck
tell drop 1 1
sleep 0.5
rink_shot restart
tell goal 1 5
tell over 1
sleep 3.2
rink_shot loser
differ=$(compare -metric AE -fuzz 8% "$shots/restart.png" "$shots/loser.png" null: 2>&1 | cut -d' ' -f1)
echo "loser: $differ pixels changed by the fall"
((differ > 3000)) || fail "no loser animation ($differ pixels changed)"
rink_alive "$pid" "the game"

rink_close "$win"
ask wait 7 5
[[ $reply == "leave 0" ]] || fail "closing the window sent no LeaveGame: $reply"
wait "$pid"
status=$?
((status == 0)) || fail "closing the window ended the program with status $status: $(cat "$work/err")"
echo "closed: $reply, status $status"
echo "screenshots in $shots"
