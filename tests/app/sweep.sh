#!/bin/sh
# A small sweep the way a game maker runs one: two levels on the first and the last bike
# at two frame rates over three workers. Every ride completes, so it exits 0; the table of
# each rate has a row per level with both bikes' time left and coins, the last bike the
# faster one; the report is one self-contained page with a heat map per rate. A worker
# killed mid-ride is replaced and its ride ridden again.
# Usage: sweep.sh RINGRIDER
bin=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
"$bin" --sweep --sweep-levels 1,2 --sweep-bikes 0,9 --frame-rates 30,144 --jobs 3 \
  --report "$t/report.html" >"$t/out" 2>"$t/err"
rc=$?
cat "$t/out" "$t/err"
[ $rc -eq 0 ] || fail "exit code $rc, not 0"
for fps in 30 144; do
  grep -q "^At $fps fps: 4 rides, 4 completed" "$t/out" || fail "no table at $fps fps"
done
[ "$(grep -c '^| level | time | 0 | 9 | slowest | fastest |$' "$t/out")" -eq 2 ] ||
  fail "not one table header per rate"
for level in 1 2; do
  rows=$(grep -cE "^\| $level \| [0-9]+ s \| [0-9]+ % [0-9]+c \| [0-9]+ % [0-9]+c \| 0 \([0-9.]+ s\) \| 9 \([0-9.]+ s\) \|$" "$t/out")
  [ "$rows" -eq 2 ] || fail "level $level: $rows rows of time left, coins, slowest bike 0, fastest 9"
done
grep -q '^8 rides on 3 workers in [0-9.]* s of wall time: 8 completed$' "$t/out" ||
  fail "no summary line"
[ "$(head -c 15 "$t/report.html")" = '<!doctype html>' ] || fail "the report is no HTML page"
for fps in 30 144; do
  grep -q "<h2>$fps fps</h2>" "$t/report.html" || fail "the report has no heat map at $fps fps"
done
[ "$(grep -o 'title="level [12] on [^"]* fps: level [12] bike [09]: completed' "$t/report.html" | wc -l)" -eq 8 ] ||
  fail "the report has not 8 completed rides"
grep -q 'every ride completed' "$t/report.html" || fail "the report does not say every ride completed"
grep -Eqi '(src|href)=|https?://|@import' "$t/report.html" && fail "the report loads something"
"$bin" --sweep --sweep-bikes 0 --frame-rates 300 --jobs 2 >"$t/out2" 2>&1 &
sweep=$!
worker=
while [ -z "$worker" ] && kill -0 $sweep 2>/dev/null; do
  worker=$(ps -o pid= --ppid $sweep | head -n 1)
done
[ -n "$worker" ] && sleep 0.2 && kill -9 $worker
wait $sweep
rc=$?
cat "$t/out2"
[ $rc -eq 0 ] || fail "exit code $rc after a worker was killed"
grep -q '^20 rides on 2 workers in [0-9.]* s of wall time: 20 completed$' "$t/out2" ||
  fail "not every ride completed after a worker was killed"
exit $status
