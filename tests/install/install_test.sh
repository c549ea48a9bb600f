#!/usr/bin/env bash
# Installs the game from a build folder into a fresh prefix, moves the prefix
# elsewhere (the game must find its data from its own location, not from the
# prefix it was installed to or the source tree), checks what a desktop
# needs, and runs the installed game headless for a few seconds.
#   install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
app_id=com.ironrampart.game
fail() { echo "install test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install failed (see $work/install.log)"
mv "$work/prefix" "$work/moved"
root=$work/moved

for f in bin/iron-rampart share/iron-rampart/assets/balance_sheet.json share/iron-rampart/assets/liveops \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"; do
  [ -e "$root/$f" ] || fail "$f was not installed"
done

# Every icon size is there and is a PNG of that size (width and height are
# the big-endian words at bytes 16 and 20 of the IHDR chunk).
for size in 16 24 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$icon is ${w}x${h}, not ${size}x${size}"
done

desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop-file-validate refused the entry"
grep -qx "Icon=$app_id" "$root/share/applications/$app_id.desktop" || fail "the entry names another icon"
appstreamcli validate --no-net --explain "$root/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate refused the metadata"

# The installed game, started from outside the source tree, plays a few
# seconds headless on the data beside it.
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/iron-rampart" --headless --bot --seconds 5 --seed 1 \
  --data-dir "$work/data" --fresh-data >"$work/run.out" 2>"$work/run.err" ||
  fail "the installed game failed (exit $?; see $work/run.err)"
grep -qF "data files: $root/share/iron-rampart/assets" "$work/run.err" ||
  fail "the installed game did not read the data beside it (see $work/run.err)"
# A picture needs the frontend module, which the installed game finds from
# its own place too.
env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/iron-rampart" --headless --seconds 1 --seed 1 --screenshot-at 0.5 \
  --screenshot "$work/picture.png" --data-dir "$work/data" --fresh-data >"$work/picture.out" 2>"$work/picture.err" ||
  fail "the installed game could not draw a picture (exit $?; see $work/picture.err)"
[ "$(head -c 8 "$work/picture.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the installed game's picture is not a PNG"
"$root/bin/iron-rampart" --version | grep -q '^iron-rampart ' || fail "--version printed nothing"
echo "install test: installed, moved and played from $root"
