#!/bin/sh
# A won level is stored whole or not at all, its ride's ghost first: a quit two frames
# after the complete page opened keeps the whole win; a kill while the ghost is being
# written (the kernel's file size limit ends the game there) keeps none of it, no best
# time without its ghost included, and the next win is stored as usual.
# Usage: win_stored_whole.sh RINGRIDER
bin=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
# The sounds are made and cached by the first run, so the limited run writes none.
export XDG_CACHE_HOME="$t/cache"
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
play() {
  dir=$1
  shift
  printf '%s\n' "$@" | "$bin" --headless --script - --data-dir "$t/$dir"
}
ghost=ghosts/level_01_bike_0.ghost
to_the_ride='press Btn_Play
press Btn_Level1
until scene Upgrade 15
press Btn_Play
until scene Forest 15'
# Standing still for 10 s first makes the ghost (28 bytes a step) larger than 32 KiB,
# while the store stays far smaller.
win="press Btn_WelcomeClaim 5
until scene F_Menu 10
$to_the_ride
wait 10
ride until rings 5
until state LC 3
frames 2"

play quit "$win" || fail "the win did not play"
play quit 'expect prefs get UnlockedLevelsA 2' 'expect prefs get TotalCoinsA 720' \
  'expect prefs get LevelStarsA 10000000000000000000' 'expect prefs get BestTimeA_1 > 20' ||
  fail "a quit just after the complete page opened did not keep the whole win"
test -s "$t/quit/$ghost" || fail "a quit just after the complete page opened lost the ghost"

(
  ulimit -f 64
  play kill "$win"
)
rc=$?
[ $rc -eq 153 ] || fail "the file size limit did not end the game (exit $rc)"
test -e "$t/kill/$ghost" && fail "a ghost killed halfway is in place"
play kill 'until scene F_Menu 10' 'expect prefs get BestTimeA_1 (absent)' \
  'expect prefs get UnlockedLevelsA 1' 'expect prefs get TotalCoinsA 500' \
  'expect prefs get LevelStarsA 00000000000000000000' "$to_the_ride" ride \
  'expect prefs get UnlockedLevelsA 2' 'expect prefs get TotalCoinsA 720' ||
  fail "a kill while the ghost was written kept part of the win, or the next win failed"
test -s "$t/kill/$ghost" && [ -z "$(find "$t/kill/ghosts" -name '*.tmp')" ] ||
  fail "the next win's ghost is not in place"
exit $status
