# shellcheck shell=bash disable=SC2154  # work and skip come from the caller
# Sourced by the window tests: starts a private Xvfb (it picks a free display
# itself and writes its number to fd 3), exports DISPLAY for it, and on exit
# stops the game the test started (its pid in game_pid) and then the Xvfb.
# Needs from the caller: work (an empty folder for the display file and
# Xvfb's log) and skip (exits 77). Sets xvfb_pid and game_pid="".
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
