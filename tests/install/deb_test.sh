#!/usr/bin/env bash
# Makes the .deb with CPack and checks it: the Debian control fields, that
# every dependency is a Debian runtime package (no -dev package), that it
# holds the desktop files, and that the game unpacked from it starts.
#   deb_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
fail() { echo "deb test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
(cd "$build" && cpack --config CPackConfig.cmake -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
  fail "cpack failed (see $work/cpack.log)"
deb=$(find "$work/out" -maxdepth 1 -name 'iron-rampart_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no iron-rampart_*.deb (see $work/cpack.log)"

[ "$(dpkg-deb -f "$deb" Package)" = iron-rampart ] || fail "the package is not named iron-rampart"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libssl3 libpng16-16 fonts-dejavu-core; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Each dependency names a package Debian has (it is installed here, since
# the game was linked against it) and none is a development package.
while read -r name; do
  [ -n "$name" ] || continue
  case $name in *-dev) fail "Depends names the development package $name" ;; esac
  dpkg-query -W "$name" >/dev/null 2>&1 || fail "Depends names $name, which is no installed Debian package"
done < <(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//; s/ //g')

listing=$(dpkg-deb -c "$deb")
for f in ./usr/bin/iron-rampart ./usr/share/applications/com.ironrampart.game.desktop \
  ./usr/share/metainfo/com.ironrampart.game.metainfo.xml ./usr/share/iron-rampart/assets/balance_sheet.json \
  ./usr/share/icons/hicolor/256x256/apps/com.ironrampart.game.png; do
  grep -qF " $f" <<<"$listing" || fail "the package lacks $f"
done

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/iron-rampart" --version | grep -q '^iron-rampart ' || fail "the packaged game does not start"
echo "deb test: $(basename "$deb") depends on $depends"
