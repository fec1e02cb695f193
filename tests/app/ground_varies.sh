#!/bin/sh
# Rides a forest level, a valley level and one over the frozen lake in a real window
# with the autopilot, takes a screenshot after the second ring, and has each judged by
# ground_variety. Skips (77) without xvfb-run.
# Usage: ground_varies.sh RINGRIDER GROUND_VARIETY
command -v xvfb-run >/dev/null 2>&1 || exit 77
bin=$1
judge=$2
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
status=0
for level in 3 10 4; do
  printf '%s\n' 'until state GamePlay 20' 'ride until rings 2 60' 'wait 0.3' \
    "screenshot $t/level$level.png" > "$t/ride$level"
  xvfb-run -a -s '-screen 0 1280x720x24' "$bin" --level "$level" --script "$t/ride$level" \
    --data-dir "$t/data$level" > "$t/out$level" 2>&1 || {
    cat "$t/out$level"
    echo "FAILED: level $level did not ride"
    status=1
    continue
  }
  "$judge" "$t/level$level.png" || status=1
done
exit $status
