#!/usr/bin/env bash
# What the game does with its data folder when it is not its alone or not all there:
# each case plays the real build from outside (scripts, second processes) on one data
# folder and checks what the game said and what it left on disk.
# Usage: data_folder.sh CASE RINGRIDER
set -u
name=$1
game=$2
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
# Nothing of the user's own: settings, sound cache and default data folder stay in here.
mkdir -p "$work/config" "$work/cache"
chmod 777 "$work/config" "$work/cache"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/share"
data="$work/data"
mkdir -p "$data"

fail() {
  echo "FAIL: $*"
  exit 1
}

# play TEXT [WRAPPER...]: plays the script TEXT on the data folder; its output is in
# $work/out (and echoed), its exit code in $rc. A wrapper runs the game (as a player, on
# a full disk). The output goes through a pipe: a full disk must not stop the log.
play() {
  local text=$1
  shift
  printf '%s\n' "$text" >"$work/script"
  chmod 644 "$work/script"
  "$@" "$game" --headless --script "$work/script" --data-dir "$data" 2>&1 | cat >"$work/out"
  rc=${PIPESTATUS[0]}
  sed 's/^/  | /' "$work/out"
}

# Permissions stop only an unprivileged user: as root the game runs as "nobody".
as_player() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
  else
    "$@"
  fi
}
give_to_player() {
  if [ "$(id -u)" = 0 ]; then chown -R 65534:65534 "$@"; fi
}

# Every write that would grow a file fails, as on a full disk (SIGXFSZ ignored, so
# the write reports the failure instead of killing the game).
on_full_disk() {
  sh -c 'ulimit -f 0 && trap "" XFSZ && exec "$0" "$@"' "$@"
}

count() {
  grep -c -- "$1" "$work/out"
}

case $name in
  two_copies)
    # The first copy reads its script from a pipe and holds the folder while it waits.
    mkfifo "$work/lines"
    "$game" --headless --script - --data-dir "$data" <"$work/lines" >"$work/first.out" 2>&1 &
    first=$!
    exec 3>"$work/lines"
    echo "prefs set int TotalCoinsA 700" >&3
    for _ in $(seq 100); do
      grep -q 'prefs set int TotalCoinsA 700: ok' "$work/first.out" && break
      sleep 0.1
    done
    grep -q 'prefs set int TotalCoinsA 700: ok' "$work/first.out" || fail "the first copy did not start"

    play "prefs set int TotalCoinsA 5"
    [ "$rc" -ne 0 ] || fail "the second copy ran on a folder in use"
    grep -q "another copy of the game is using the data folder '$data'" "$work/out" ||
      fail "the second copy did not name the folder"

    printf 'expect prefs get TotalCoinsA 700\nexpect prefs get SessionCount 1\n' >&3
    exec 3>&-
    wait $first
    status=$?
    sed 's/^/  first | /' "$work/first.out"
    [ $status -eq 0 ] || fail "the first copy lost its progress (exit $status)"
    # Once the first copy is gone the folder is free again, with one launch counted each.
    play "expect prefs get TotalCoinsA 700
expect prefs get SessionCount 2"
    [ "$rc" -eq 0 ] || fail "the next launch does not find the first copy's progress"
    ;;

  foreign_temporary_file)
    # A reminder schedule half written by someone else under the name the game used to
    # write through: the game writes under a name of its own and leaves that one alone.
    echo "half a schedule" >"$data/reminders.json.part"
    play "wait 1"
    [ "$rc" -eq 0 ] || fail "exit $rc"
    [ "$(cat "$data/reminders.json.part")" = "half a schedule" ] ||
      fail "the game wrote through another writer's temporary file"
    "$game" --list-reminders --data-dir "$data" | grep -q '^14 reminders pending' ||
      fail "the launch's reminders are not in the schedule"
    leftovers=$(find "$data" -name '*.tmp' | wc -l)
    [ "$leftovers" -eq 0 ] || fail "temporary files left behind: $(find "$data" -name '*.tmp')"
    ;;

  welcome_gift_once)
    # What a later launch may find removed: the offline-earnings moment; the first-launch
    # mark, as in a store from before there was one; both.
    for removed in OfflineEarningsLastTime FirstLaunchDone "FirstLaunchDone OfflineEarningsLastTime"; do
      echo "removed: $removed"
      rm -rf "$data"
      deletions=""
      for key in $removed; do deletions="${deletions}
prefs delete $key"; done
      play "press Btn_WelcomeClaim 5
until scene F_Menu 10
wait 2
expect prefs get TotalCoinsA 500${deletions}"
      [ "$rc" -eq 0 ] || fail "the first launch did not pay the welcome gift"
      play "wait 2
expect active RewardCanvas/WelcomeGiftPage false
until scene F_Menu 10
wait 2
expect prefs get TotalCoinsA 500"
      [ "$rc" -eq 0 ] || fail "the welcome gift came again after removing $removed"
    done
    ;;

  welcome_gift_owed)
    # A first launch closed while the welcome gift is up has paid nothing: the next
    # launch offers the gift again, and once claimed it comes no more.
    play "until active RewardCanvas/WelcomeGiftPage 5
wait 1"
    [ "$rc" -eq 0 ] || fail "the first launch did not offer the welcome gift"
    play "until active RewardCanvas/WelcomeGiftPage 5
press Btn_WelcomeClaim 5
until scene F_Menu 10
wait 2
expect prefs get TotalCoinsA 500"
    [ "$rc" -eq 0 ] || fail "the welcome gift left unclaimed was not offered again"
    play "wait 2
expect active RewardCanvas/WelcomeGiftPage false
until scene F_Menu 10
wait 2
expect active RewardCanvas/WelcomeGiftPage false
expect prefs get TotalCoinsA 500"
    [ "$rc" -eq 0 ] || fail "the welcome gift came again after its claim"
    ;;

  unreadable_store)
    give_to_player "$data"
    play "prefs set int TotalCoinsA 700" as_player
    [ "$rc" -eq 0 ] || fail "exit $rc"
    chmod 000 "$data/prefs.sqlite"
    before=$(md5sum <"$data/prefs.sqlite")
    play "expect prefs get TotalCoinsA (absent)
prefs set int TotalCoinsA 5
expect prefs get TotalCoinsA 5" as_player
    [ "$rc" -eq 0 ] || fail "the game did not play on in memory (exit $rc)"
    [ "$(count 'kept in memory')" -eq 1 ] || fail "not said exactly once that the store is in memory"
    grep 'kept in memory' "$work/out" | grep -q "$data/prefs.sqlite" || fail "the message names no file"
    [ -z "$(find "$data" -name 'prefs.sqlite.corrupt-*')" ] || fail "the store was moved aside"
    [ "$(md5sum <"$data/prefs.sqlite")" = "$before" ] || fail "the store was changed"
    # Readable again: everything is still there.
    chmod 644 "$data/prefs.sqlite"
    play "expect prefs get TotalCoinsA 700" as_player
    [ "$rc" -eq 0 ] || fail "the progress is gone"
    ;;

  read_only_folder | full_disk)
    give_to_player "$data"
    play "wait 1" as_player
    [ "$rc" -eq 0 ] || fail "exit $rc"
    wrapper=as_player
    # Read-only as a disk mounted so: the folder and everything in it.
    if [ "$name" = read_only_folder ]; then chmod -R a-w "$data"; else wrapper=on_full_disk; fi
    play "until scene F_Menu 10
wait 5
expect event Admob_RWD_Request" "$wrapper"
    [ "$rc" -eq 0 ] || fail "analytics did not record the run's events (exit $rc)"
    [ "$(count 'cannot write the reminder schedule')" -eq 1 ] ||
      fail "the reminder schedule's failure is not said exactly once"
    [ "$(count 'cannot write the event log')" -eq 1 ] ||
      fail "the event log's failure is not said exactly once"
    [ "$(count 'analytics: dependencies')" -eq 0 ] || fail "analytics did not come up"
    ;;

  *)
    fail "no case $name"
    ;;
esac
echo "ok: $name"
