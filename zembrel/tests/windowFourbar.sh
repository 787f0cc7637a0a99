#!/bin/bash
# Real-window check of the four-bar example: zembrel opens
# examples/fourbar.iv; the rocker pivot (the double strut's far end) is
# dragged by its shaft out of reach of the two bars, and the bars turn to
# the error colour; dragged back, they take their own colour again.
#
#   windowFourbar.sh PROGRAM
# Runs on an Xvfb server of its own.  Screenshots go to
# $ZEMBREL_SHOT_DIR when set, else to a temporary folder.
set -u
prog=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
window_own_server windowFourbar "$@"
window_begin windowFourbar
window_open "$shots/stderr.txt" -q examples/fourbar.iv

# The viewer's picture: below the palette (20 % of the height), inside its
# decorations (30 pixels at the left, right and bottom).
vtop=$((HEIGHT / 5)); vw=$((WIDTH - 60)); vh=$((HEIGHT - HEIGHT / 5 - 30))

# Pixels of a colour in the viewer's picture, counted and averaged, for
# viewer x between $3 and $4 (fractions of its width in percent):
# "count x y" in window pixels.
colour() {
    local lo=$(($3 * vw / 100)) hi=$(($4 * vw / 100))
    window_pixels "$1" $((30 + lo)) $vtop $((hi - lo)) $vh "$2" "$5" | window_mean
}
# The error colour and the double strut's green, right of the logo in the
# viewer's lower left corner (whose colour changes).
red() { colour "$1" "#FF3257" 20 100 10%; }
green() { colour "$1" "#399657" 20 100 8%; }

window_shot before
read -r rn _ _ < <(red "$shots/before.png")
read -r gn0 _ _ < <(green "$shots/before.png")
echo "before: red $rn px, green $gn0 px"
[[ $gn0 -gt 600 ]] || fail "the double strut is not shown in its colour"
[[ $rn -lt 20 ]] || fail "the four-bar shows the error colour at start"

# The rocker pivot is the only shaft in the right third of the picture.
read -r pn px py < <(colour "$shots/before.png" "#4069A7" 67 100 3%)
echo "pivot shaft: $pn px at ($px, $py)"
[[ $pn -gt 30 ]] || fail "the rocker pivot is not found"

# Shaft-face pixels within 12 pixels of a window point: "count".
discAt() { window_count "$1" $(($2 - 12)) $(($3 - 12)) 25 25 "#4069A7" 3%; }

window_picking_mode

# The joint is the only shaft in the upper two fifths of the picture, in
# its third quarter from the left.  Dragged up and to the left, it stays
# where it is dropped: the two bars take the lengths the drag gave them.
read -r jn jx jy < <(window_pixels "$shots/before.png" $((30 + vw / 2)) $vtop \
    $((vw / 4)) $((vh * 2 / 5)) "#4069A7" 3% | window_mean)
echo "joint shaft: $jn px at ($jx, $jy)"
[[ $jn -gt 30 && $jy -lt $py ]] || fail "the joint is not found above the pivot"
window_drag $jx $jy $((jx - 25)) $((jy - 25))
window_shot jointDragged
window_alive "the drag"
moved=$(discAt "$shots/jointDragged.png" $((jx - 25)) $((jy - 25)))
left=$(discAt "$shots/jointDragged.png" $jx $jy)
read -r rn _ _ < <(red "$shots/jointDragged.png")
echo "joint dragged: $moved px where dropped, $left px where it was, red $rn px"
[[ $moved -gt 30 && $left -lt 10 ]] || fail "the joint did not stay where it was dropped"
[[ $rn -lt 20 ]] || fail "the bars show the error colour after a drag of their joint"
stillThere=$(discAt "$shots/jointDragged.png" $px $py)
[[ $stillThere -gt 30 ]] || fail "the pivot moved when the joint was dragged"

# Then the pivot up to the top right corner: out of reach.
farx=$((30 + vw - 15)); fary=$((vtop + 15))
window_drag $px $py $farx $fary
window_shot outOfReach
window_alive "the drag"
read -r rn _ _ < <(red "$shots/outOfReach.png")
read -r gn _ _ < <(green "$shots/outOfReach.png")
echo "out of reach: red $rn px, green $gn px"
[[ $rn -gt 200 ]] || fail "the bars out of reach do not show the error colour"
# The wheel's sizing ring and the table's edge keep their green; the bars'
# green goes.
[[ $gn -lt $((gn0 - 600)) ]] || fail "the bars out of reach still show their own colour"

# And back where it was: in reach, in its own colour again.
window_drag $farx $fary $px $py
window_shot back
read -r rn _ _ < <(red "$shots/back.png")
read -r gn _ _ < <(green "$shots/back.png")
echo "back: red $rn px, green $gn px"
[[ $gn -gt $((gn0 - 300)) && $rn -lt 20 ]] || fail "the bars back in reach do not take their colour again"
[[ $(window_messages) == "Reading file(s)..." ]] || fail "unexpected messages: $(window_messages)"
echo "screenshots in $shots"
