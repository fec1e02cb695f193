#!/bin/sh
# Plays the real build on data files a player or a game maker has broken: the game runs
# from a folder holding its own copy of the assets (it reads ./assets when there is
# one), with its cache, config and data folders beside them.
# Usage: bad_data_files.sh RINGRIDER SOURCE_DIR CASE
exe=$1
src=$2
case=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$src/assets" "$work/assets"
cd "$work" || exit 1
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/share"

fail() {
  echo "FAILED: $*"
  exit 1
}
# A read that waits for ever shows as a run that times out.
run() {
  timeout 120 "$exe" "$@"
}
# Each broken file is named in exactly one line of what the run printed.
named_once() {
  for f in "$@"; do
    n=$(grep -c "$f" out)
    [ "$n" -eq 1 ] || fail "$f named in $n lines"
  done
}

case $case in
in_place_of_files)
  # A first ride fills the sound cache.
  run --headless --autopilot --level 1 --data-dir data >out 2>&1 || { cat out; fail "first ride"; }
  cache=$(ls -d cache/ringrider/sounds-*) || fail "no sound cache"
  rm "$cache/checkpoint.pcm" && mkfifo "$cache/checkpoint.pcm"
  rm "$cache/music_ride.pcm" && mkdir "$cache/music_ride.pcm"
  # Level 20 rides in the same scene as level 1, level 4 in the other.
  rm assets/levels/level_20.json && mkdir assets/levels/level_20.json
  rm assets/levels/level_04.json && mkfifo assets/levels/level_04.json
  rm assets/bikes.json && mkfifo assets/bikes.json
  mkdir -p data/ghosts && mkfifo data/ghosts/level_01_bike_0.ghost
  run --headless --autopilot --level 1 --data-dir data >out 2>&1
  s=$?
  cat out
  [ $s -eq 0 ] || fail "exit $s"
  grep -q 'level 1 bike 0: completed' out || fail "level 1 did not play"
  named_once level_20.json level_04.json bikes.json level_01_bike_0.ghost checkpoint.pcm \
    music_ride.pcm
  ;;
pad_mappings)
  # The pad mappings are read once a window is up.
  command -v xvfb-run >/dev/null 2>&1 || exit 77
  mkdir -p config/ringrider && mkfifo config/ringrider/gamecontrollerdb.txt
  xvfb-run -a -s '-screen 0 1280x720x24' timeout 120 "$exe" --seconds 2 --data-dir data >out 2>&1
  s=$?
  cat out
  [ $s -eq 0 ] || fail "exit $s"
  named_once gamecontrollerdb.txt
  ;;
broken_level)
  # Level 2's only ring a billion metres out: the file is refused, not laid out, and
  # no other level is ridden, paid or kept in its place.
  cat >assets/levels/level_02.json <<'EOF'
{"level": 2, "time": 60, "reward": 150, "start": {"position": [0, 0.3, 0], "yaw": 0},
 "rings": [{"position": [1000000000, 3.9, 20]}]}
EOF
  why='level_02.json: rings\[0\].position: x and z must lie within'
  run --headless --level 2 --data-dir data >out 2>&1
  s=$?
  cat out
  [ $s -eq 1 ] || fail "--level 2: exit $s"
  grep -q "$why" out || fail "--level 2 does not name the file and the field"
  run --headless --autopilot --level 2 --data-dir data >out 2>&1
  s=$?
  cat out
  [ $s -eq 1 ] || fail "--autopilot --level 2: exit $s"
  grep -q "level 2 bike 0: failed.*$why" out || fail "the autopilot does not say why"
  # Its card says so and does not open the garage; chosen after the garage, the ride
  # sends the player back to the list.
  cat >cards.rrscript <<'EOF'
prefs set int UnlockedLevelsA 2
press Btn_WelcomeClaim 5
until scene F_Menu 10
press Btn_Play
until active MenuCanvas/Page_LevelSelection/ListFrame/Viewport/Content/Btn_Level2/Broken 5
expect active MenuCanvas/Page_LevelSelection/ListFrame/Viewport/Content/Btn_Level1/Broken false
press Btn_Level2
wait 3
expect scene F_Menu
expect prefs get SelectedLevelA 1
press Btn_Home
prefs set int UnlockedLevelsA 1
press Btn_Play
press Btn_Level1
until scene Upgrade 15
prefs set int UnlockedLevelsA 2
prefs set int SelectedLevelA 2
press Btn_Play
until scene F_Menu 20
until active MenuCanvas/Page_LevelSelection 5
expect active MenuCanvas/Page_LevelSelection/ListFrame/Viewport/Content/Btn_Level2/Broken true
expect prefs get BestTimeA_2 (absent)
expect prefs get TotalCoinsA 500
expect prefs get UnlockedLevelsA 2
EOF
  run --headless --script cards.rrscript --data-dir cards >out 2>&1
  s=$?
  cat out
  [ $s -eq 0 ] || fail "cards: exit $s"
  [ ! -e cards/ghosts/level_02_bike_0.ghost ] || fail "a ghost was kept under level 2"
  ;;
*)
  fail "unknown case $case"
  ;;
esac
exit 0
