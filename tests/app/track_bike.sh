#!/bin/sh
# The test track rides the bike chosen in the garage, or the one --bike names: the same
# throttle for the same time takes the last bike of the garage faster than the first.
# Usage: track_bike.sh RINGRIDER
bin=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
speed() {
  dir=$1
  shift
  printf '%s\n' 'axis Vertical 1' 'wait 6' 'speed Bike' |
    "$bin" --headless --scene track --script - --data-dir "$t/$dir" "$@" |
    sed -n 's/.*speed Bike: = \([0-9.]*\).*/\1/p'
}
first=$(speed a --bike 0)
last=$(speed b --bike 9)
# Chosen in the garage (stored), with no --bike on the command line.
printf 'prefs set int SelectedBikeA 9\n' | "$bin" --headless --script - --data-dir "$t/c" >/dev/null
stored=$(speed c)
echo "bike 0: $first m/s, bike 9: $last m/s, bike 9 from the store: $stored m/s"
[ -n "$first" ] && [ -n "$last" ] && [ "$stored" = "$last" ] &&
  awk -v a="$first" -v b="$last" 'BEGIN { exit !(b > a + 1) }'
