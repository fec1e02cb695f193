#!/bin/sh
# Each bike keeps its own best ride on a level as its ghost: its first finished ride even
# when another bike holds the level's best time, then a faster ride of its own, never a
# slower one. Which ride a ghost is shows in when it sets off: each ride below stands
# still for a different time first.
# Usage: ghost_per_bike.sh RINGRIDER
bin=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
status=0
ride() {
  bike=$1
  shift
  printf '%s\n' 'until scene Forest 10' "$@" |
    "$bin" --headless --level 1 --bike "$bike" --script - --data-dir "$t/data" ||
    {
      echo "FAILED: ride on bike $bike"
      status=1
    }
}
ride 0 ride
ride 1 'wait 10' ride
ride 1 'until active GhostBike 1' 'wait 5' ride
ride 1 'wait 15' ride
# Only the ghost of the ride that stood still for 5 s has left the start (x = -140) by now.
ride 1 'wait 8' 'expect position GhostBike x > -137' 'expect active GhostBike true'
exit $status
