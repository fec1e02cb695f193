#!/bin/sh
# `cmake --install` into a fresh prefix: the desktop entry and the AppStream metadata pass
# their validators and name what was installed (program, icons at each size, the
# screenshots in docs/); the installed game plays from another working folder; without
# its data it stops with an error that names the folders it looked in.
# Usage: desktop_install.sh BUILD_DIR SOURCE_DIR SCRIPT
build=$1
src=$2
script=$3
id=com.harborlane.ringrider
t=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$t"' EXIT
export XDG_CONFIG_HOME="$t/config" XDG_CACHE_HOME="$t/cache"
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
prefix=$t/root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null || {
  echo "FAILED: cmake --install"
  exit 1
}
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
test -x "$prefix/bin/$exec_name" || fail "the desktop entry starts '$exec_name', not installed"
grep -q "<binary>$exec_name</binary>" "$metainfo" || fail "the metadata names another program"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for s in 16 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${s}x$s/apps/$icon.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "${s}x$s" ] || fail "icon $icon at ${s}x$s is '$size'"
done
for shot in $(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo"); do
  test -s "$src/docs/$shot" || fail "screenshot $shot is not in docs/"
done
grep -q '<screenshot type="default">' "$metainfo" || fail "no default screenshot"

# Played from an empty folder, so no ./assets can stand in for the installed data.
mkdir "$t/elsewhere"
cd "$t/elsewhere" || exit 1
"$prefix/bin/ringrider" --headless --script "$script" --data-dir "$t/data" ||
  fail "the installed game did not play its script"

rm -rf "$prefix/share/ringrider"
"$prefix/bin/ringrider" --headless --frames 5 --data-dir "$t/data2" >"$t/out" 2>&1
rc=$?
cat "$t/out"
[ $rc -eq 1 ] || fail "without its data the game exited $rc"
grep -qF "$prefix/share/ringrider, $t/elsewhere/assets." "$t/out" ||
  fail "the error does not name the folders looked in"
exit $status
