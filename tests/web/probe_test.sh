#!/usr/bin/env bash
# probe_test.sh NODE RUNNER SITE: plays the toolchain probe through the page in headless
# Chromium, once per case, and checks the exit status and the lines each must print.
set -uo pipefail
node=$1 runner=$2 site=$3
failed=0

# query | exit status | lines that must be on the console (one per |-separated field)
cases=(
  "level=3&bike=2&autopilot&offline&fps-log&seed=9&bogus=1|0|probe: arguments [--level] [3] [--bike] [2] [--autopilot] [--offline] [--fps-log] [/dev/stdout] [--seed] [9]|probe: data Ring Rider probe data|probe: 6 of 6 shader programs built|probe: cleared to 51 153 102 after 5 frames|unknown page parameter \"bogus\" left out"
  "autopilot=journey&platform=phone|0|probe: arguments [--autopilot] [journey] [--platform] [phone]"
  "script=exit7.txt|7|probe: arguments [--script] [-]|probe: standard input 14 bytes, first line \"exit 7\""
  "script=missing.txt|2|script \"missing.txt\" could not be read"
  "script=http://example.invalid/x.txt|2|could not be read: not from this site"
)
for c in "${cases[@]}"; do
  IFS='|' read -r -a f <<<"$c"
  query=${f[0]} want=${f[1]}
  out=$("$node" "$runner" "$site" --query "$query" --timeout 60 2>&1)
  status=$?
  if [ "$status" != "$want" ]; then
    echo "FAIL ?$query: exit $status, expected $want"
    failed=1
  fi
  for line in "${f[@]:2}"; do
    if ! grep -qF -- "$line" <<<"$out"; then
      echo "FAIL ?$query: no line with: $line"
      failed=1
    fi
  done
  if [ $failed -ne 0 ]; then
    echo "--- console of ?$query"
    echo "$out"
    exit 1
  fi
  echo "ok ?$query (exit $status)"
done
