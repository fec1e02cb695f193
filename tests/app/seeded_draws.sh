#!/bin/sh
# The gift amounts the configuration draws at launch differ from one launch to the next,
# and the seed a launch logs, given back with --seed or the "seed" setting, draws them again.
# Usage: seeded_draws.sh RINGRIDER WORK_DIR
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# Sets $seed (the logged one) and $amounts (the configuration's gift amounts).
launch() {
  rm -rf "$work/data"
  printf 'until scene F_Menu 10\nconfig GiftBoxCoinsList\n' |
    "$bin" --headless --script - --data-dir "$work/data" "$@" >"$work/out" 2>&1
  s=$?
  seed=$(sed -n 's/^random seed \([0-9][0-9]*\) .*/\1/p' "$work/out")
  amounts=$(sed -n 's/.*config GiftBoxCoinsList: = //p' "$work/out")
  if [ $s -ne 0 ] || [ -z "$seed" ] || [ -z "$amounts" ]; then
    cat "$work/out"
    echo "launch $* gave no seed or amounts"
    exit 1
  fi
  echo "seed $seed: $amounts"
}
status=0
launch
first_seed=$seed first=$amounts
launch
second_seed=$seed second=$amounts
if [ "$first_seed" = "$second_seed" ] || [ "$first" = "$second" ]; then
  echo "two launches drew the same"
  status=1
fi
launch --seed "$first_seed"
if [ "$seed" != "$first_seed" ] || [ "$amounts" != "$first" ]; then
  echo "--seed $first_seed did not draw the first launch's amounts again"
  status=1
fi
printf '{"seed": %s}' "$second_seed" >"$work/settings.json"
launch --settings "$work/settings.json"
if [ "$seed" != "$second_seed" ] || [ "$amounts" != "$second" ]; then
  echo "the seed setting $second_seed did not draw the second launch's amounts again"
  status=1
fi
rm -rf "$work"
exit $status
