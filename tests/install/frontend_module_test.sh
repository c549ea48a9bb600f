#!/usr/bin/env bash
# The desktop game without its frontend module beside it: a headless run
# needs none (it starts without SDL), and a run that wants a picture says
# which file is missing and where it looked, and fails.
#   frontend_module_test.sh GAME WORK_DIR
set -euo pipefail
game=$1
work=$2
fail() { echo "frontend module test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/alone"
cp "$game" "$work/alone/iron-rampart"
alone=$work/alone/iron-rampart

env -u DISPLAY -u WAYLAND_DISPLAY "$alone" --headless --bot --seconds 2 --seed 1 --data-dir "$work/data" \
  --fresh-data >"$work/headless.out" 2>"$work/headless.err" ||
  fail "a headless run without the module failed (exit $?; see $work/headless.err)"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$alone" --headless --seconds 1 --seed 1 --screenshot-at 0.5 \
  --screenshot "$work/picture.png" --data-dir "$work/data" --fresh-data >"$work/picture.out" 2>"$work/picture.err"
code=$?
set -e
[ "$code" = 3 ] || fail "a picture without the module exited $code, not 3 (see $work/picture.err)"
grep -qF "the module iron-rampart-frontend.so is missing (looked at $work/alone/iron-rampart-frontend.so" \
  "$work/picture.err" || fail "the error does not name the missing module and where it looked (see $work/picture.err)"
[ ! -e "$work/picture.png" ] || fail "a picture was written without the module"
echo "frontend module test: headless without the module, and a clear error for a picture"
