#!/bin/sh
# The script driver's ride line for a ride picked up mid-level tells the level's whole
# ride, as its complete page does: every ring, and the time the page shows.
# Usage: ride_line.sh RINGRIDER
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script" <<'END'
press Btn_WelcomeClaim 5
until scene F_Menu 10
press Btn_Play
press Btn_Level1
until scene Upgrade 15
press Btn_Play
until scene Forest 15
ride until rings 2
ride
wait 3
text HUD/LevelCompletePage/Card/TimeRow/Value
END
"$exe" --headless --offline --script "$work/script" --data-dir "$work/data" >"$work/out" 2>&1
s=$?
cat "$work/out"
[ $s -eq 0 ] || { echo "FAILED: exit $s"; exit 1; }
line=$(grep ':9: ride: ' "$work/out")
echo "$line" | grep -q 'completed in .*, rings 5/5, ' || { echo "FAILED: not the whole level's rings"; exit 1; }
ride=$(echo "$line" | sed -n 's/.* completed in \([0-9.]*\) s of .*/\1/p')
page=$(sed -n 's/.*TimeRow\/Value: = 0:\([0-9.]*\)$/\1/p' "$work/out")
[ -n "$ride" ] && [ "$ride" = "$page" ] || { echo "FAILED: the line says $ride s, the page $page"; exit 1; }
