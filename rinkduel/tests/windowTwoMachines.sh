#!/bin/bash
# Two players, as on two machines: the first program starts its own
# server; the second runs in a network namespace of its own, joined to the
# first by a virtual cable, and names the first one's address.  Both join
# from their start-up scenes and play a two-player game until a goal has
# been scored each way (each program's crowd cheers once for its own
# team); then the second asks for a new game and leaves, and the first
# goes on alone and leaves too, ending the server.  Skipped (status 77)
# where network namespaces cannot be made, as for a user who is not root.
# Usage: windowTwoMachines.sh RINKDUEL WIREPEER CLOSEWINDOW LOOK
set -u
source "$(dirname "$0")/lib/rinkwindow.sh"

skip() {
    echo "windowTwoMachines: skipped: $*"
    exit 77
}
[[ $(id -u) == 0 ]] || skip "making a network namespace needs root"
command -v ip >/dev/null || skip "no ip command (iproute2)"
rink_own_server "$@"
rink_begin two-machines "$@"

# The second machine: namespace ns, cable here-there, addresses a and b.
ns=rinkduel$$
here=rdA$$ there=rdB$$
net=10.$((RANDOM % 200 + 20)).$((RANDOM % 250))
a=$net.1 b=$net.2
rink_extra_cleanup='ip netns del "$ns" 2>/dev/null; ip link del "$here" 2>/dev/null'
ip netns add "$ns" 2>"$work/ip" || skip "no network namespace: $(cat "$work/ip")"
{
    ip link add "$here" type veth peer name "$there" &&
    ip link set "$there" netns "$ns" &&
    ip addr add "$a/24" dev "$here" && ip link set "$here" up &&
    ip netns exec "$ns" ip addr add "$b/24" dev "$there" &&
    ip netns exec "$ns" ip link set "$there" up &&
    ip netns exec "$ns" ip link set lo up
} 2>"$work/ip" || skip "no virtual cable between namespaces: $(cat "$work/ip")"

port=$((20000 + RANDOM % 20000))
mkdir "$work/soundsA" "$work/soundsB"
PUCK_SOCKET_PORT=$port SOUND_DEVICE="file:FILE=$work/soundsA/{port}.raw,FORMAT=raw" \
    "$prog" >"$work/outA" 2>"$work/errA" &
pidA=$!
rink_pids+=("$pidA")
rink_players+=("$pidA")
rink_window "$pidA"
winA=$win XA=$X YA=$Y
rink_wait_for "$work/outA" "server is ready." 5 || fail "no server: $(cat "$work/outA" "$work/errA")"

ip netns exec "$ns" env PUCK_SOCKET_PORT=$port \
    SOUND_DEVICE="file:FILE=$work/soundsB/{port}.raw,FORMAT=raw" "$prog" "$a" \
    >"$work/outB" 2>"$work/errB" &
pidB=$!
rink_pids+=("$pidB")
rink_players+=("$pidB")
rink_window "$pidB"
winB=$win
xdotool windowmove "$winB" 640 0
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$winB")"
XB=$X YB=$Y
grep -qF "connecting to game on machine $a..." "$work/outB" || fail "no connecting line: $(cat "$work/outB")"

X=$XA Y=$YA win=$winA
rink_click 320 330
rink_wait_for "$work/outA" "start the game!" 5 || fail "the first player did not start: $(cat "$work/outA" "$work/errA")"
X=$XB Y=$YB win=$winB
rink_click 320 330
rink_wait_for "$work/outB" "start the game!" 5 || fail "the second player did not start: $(cat "$work/outB" "$work/errB")"
grep -qF "we can play! player id is 0" "$work/outA" || fail "the first player is not player 0"
grep -qF "we can play! player id is 1" "$work/outB" || fail "the second player is not player 1"
rink_wait_count "$work/outA" "start the game!" 2 5 || fail "the first player's game did not start again for two"
sleep 1
X=$XA Y=$YA win=$winA rink_shot two-A
X=$XB Y=$YB win=$winB rink_shot two-B

# Each plays until its own crowd has cheered: a goal for each team.
for side in A B; do
    if [[ $side == A ]]; then X=$XA Y=$YA win=$winA; else X=$XB Y=$YB win=$winB; fi
    # Nobody has touched the new puck yet.
    rink_lane_cycle 7
    rink_play "[[ -e $work/sounds$side/cheer.raw ]]" 45
    [[ -e $work/sounds$side/cheer.raw ]] || fail "player $side scored no goal in 45 s ($fired shots)"
    sleep 0.4
    rink_shot "goal-$side"
    echo "player $side scored after $fired shots"
done
rink_wait_file "$work/soundsA/boo.raw" 3 && rink_wait_file "$work/soundsB/boo.raw" 3 ||
    fail "a goal was not booed by the other side"

# A new game, asked for by the second player; then it leaves.  (The
# server hears of it when the pause after the last goal is over.)
X=$XB Y=$YB win=$winB
xdotool mousemove $((X + 320)) $((Y + 200))
rink_key g
rink_wait_for "$work/outB" "you requested a new game" 3 || fail "no line for g"
rink_wait_for "$work/outA" "other player requested a new game" 8 || fail "the first player did not hear of the new game"
rink_close "$winB"
wait "$pidB"
status=$?
((status == 0)) || fail "closing the second window ended with status $status: $(cat "$work/errB")"
rink_players=("$pidA")
rink_wait_for "$work/outA" "other player left the game!" 8 || fail "the first player did not hear that the other left"
sleep 1
X=$XA Y=$YA win=$winA rink_shot alone-A
rink_alive "$pidA" "the game alone"
rink_close "$winA"
wait "$pidA"
status=$?
((status == 0)) || fail "closing the first window ended with status $status: $(cat "$work/errA")"
said=
for _ in $(seq 20); do
    said=$("$peer" "$port" </dev/null)
    [[ $said == ready ]] && break
    sleep 0.25
done
[[ $said == ready ]] || fail "the server still holds the game port after both players left"
echo "both left with status 0; the server has ended"
echo "screenshots in $shots"
