#!/bin/sh
# The autopilot rides levels 1, 10 and 20 at 50, 30, 75, 144 and 300 simulated frames per
# second; every ride completes, and every other display takes within 3 % of the 50 fps time.
# Usage: autopilot_frame_rates.sh RINGRIDER DATA_DIR
bin=$1
data=$2
status=0
for level in 1 10 20; do
  reference=
  for fps in 50 30 75 144 300; do
    rm -rf "$data"
    line=$("$bin" --headless --autopilot --level "$level" --frame-rate "$fps" --data-dir "$data" |
      grep "^level $level ")
    echo "$fps fps: $line"
    used=$(echo "$line" | sed -n 's/.* completed in \([0-9.]*\) s .*/\1/p')
    if [ -z "$used" ]; then
      echo "  not completed"
      status=1
      continue
    fi
    if [ -z "$reference" ]; then
      reference=$used
    elif ! awk -v a="$used" -v r="$reference" 'BEGIN { d = a - r; if (d < 0) d = -d; exit !(d <= 0.03 * r) }'; then
      echo "  $used s is more than 3 % away from $reference s at 50 fps"
      status=1
    fi
  done
done
rm -rf "$data"
exit $status
