#!/bin/sh
# `cpack -G DEB`: the package declares what the game needs at run time, the linked
# libraries and those it opens itself, and holds the desktop install; dpkg installs it
# into a root of its own (no change to this machine), the game plays from there from
# another working folder, and removing it leaves nothing behind.
# Usage: deb_package.sh BUILD_DIR SCRIPT
build=$1
script=$2
t=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$t"' EXIT
export XDG_CONFIG_HOME="$t/config" XDG_CACHE_HOME="$t/cache"
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$t/pkg" >"$t/cpack.log" 2>&1 || {
  cat "$t/cpack.log"
  echo "FAILED: cpack -G DEB"
  exit 1
}
deb=$(ls "$t"/pkg/ringrider_*.deb)
[ "$(dpkg-deb --field "$deb" Package)" = ringrider ] || fail "package name"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# Opened at run time (SDL2, libepoxy, libcurl, GL), read (the font), and found by
# dpkg-shlibdeps.
for p in libsdl2-2.0-0 libcurl4 libgl1 fonts-dejavu-core libbullet3.24 libsqlite3-0 \
  libepoxy0 libstdc++6 libc6; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$p" || fail "Depends lacks $p"
done
id=com.harborlane.ringrider
for f in ./usr/bin/ringrider ./usr/share/ringrider/bikes.json \
  ./usr/share/ringrider/levels/level_20.json ./usr/share/applications/$id.desktop \
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/$id.png; do
  dpkg-deb -c "$deb" | grep -q " $f\$" || fail "the package lacks $f"
done

# A root of dpkg's own; the machine's packages are not in its database, hence
# --force-depends.
root=$t/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$t/dpkg.log" 2>&1 ||
  fail "dpkg -i: $(cat "$t/dpkg.log")"
[ "$(dpkg-query --root="$root" -W -f='${Status}' ringrider)" = "install ok installed" ] ||
  fail "dpkg does not list ringrider as installed"
mkdir "$t/elsewhere"
(cd "$t/elsewhere" && "$root/usr/bin/ringrider" --headless --script "$script" --data-dir "$t/data") ||
  fail "the packaged game did not play its script"
dpkg --root="$root" --force-not-root -r ringrider >"$t/dpkg.log" 2>&1 ||
  fail "dpkg -r: $(cat "$t/dpkg.log")"
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o ! -path . ! -path ./var ! -path ./var/lib -print)
[ -z "$left" ] || fail "removing the package left: $left"
exit $status
