#!/usr/bin/env bash
# Starts the game in a window under its own Xvfb, presses Space with xdotool,
# and checks that (1) the key reached the game: its --trace file has an
# {"type":"input", ...} line for "<Keyboard>/space", (2) the window shows
# a scene: the game's own --screenshot of the frame is not blank, and (3) a
# run played with real key presses (the castle map, the tutorial's stops)
# reaches the results screen.
# Exit 0 pass, 1 fail, 77 skip (no Xvfb/xdotool, or a game binary without
# the flags this test needs). See docs/frontend.md, "End-to-end test".
#   window_test.sh GAME PNG_CHECK WORKDIR
set -uo pipefail
game="$1" png_check="$2" work="$3"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$work/game.log" ] && { echo "--- game output"; tail -n 30 "$work/game.log"; }; exit 1; }

for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"; done
help="$(timeout 5 "$game" --help 2>&1 || true)"
for flag in --trace --screenshot --screenshot-at --data-dir; do
  grep -q -- "$flag" <<<"$help" || skip "the game binary has no $flag flag yet ($game --help does not list it)"
done

rm -rf "$work" && mkdir -p "$work"
# shellcheck source=SCRIPTDIR/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --fresh-data --trace "$work/trace.jsonl" \
  --screenshot "$work/shot.png" --screenshot-at 2 >"$work/game.log" 2>&1 &
game_pid=$!

wid="$(timeout 10 xdotool search --sync --onlyvisible --name "Iron Rampart" 2>/dev/null | head -n 1)"
[ -n "$wid" ] || fail "no window named 'Iron Rampart' appeared within 10 s"
sleep 0.5  # let the game reach its loop
xdotool key --window "$wid" space || fail "xdotool could not send the key"

for _ in $(seq 100); do
  [ -s "$work/shot.png" ] && grep -q '"type":"input"' "$work/trace.jsonl" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/shot.png" ] || fail "the game wrote no screenshot to $work/shot.png"
grep '"type":"input"' "$work/trace.jsonl" 2>/dev/null | grep -q '<Keyboard>/space' ||
  fail "no {\"type\":\"input\"} line for <Keyboard>/space in $work/trace.jsonl"

# One run with real key presses. Return on the castle map starts the
# highlighted castle (selected when the map opened after a key, else taken by
# the first Enter); the castle's first run is its tutorial, which stops
# at each new kind of attack until the matching key is pressed (the trace's
# tutorial_freeze line names the control: 0 left arrow, 1 right arrow, 2
# space). After the tutorial the hero is left to fall; the run must end on
# the results screen.
trace="$work/trace.jsonl"
wait_for() {  # PATTERN SECONDS
  for _ in $(seq $(($2 * 10))); do
    grep -q -- "$1" "$trace" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
wait_for '"to":"LevelSelectionState"' 30 || fail "the castle map did not open"
sleep 2.5  # the map takes clicks once its opening has played
xdotool key --window "$wid" Return || fail "xdotool could not send the key"
wait_for '"to":"InGameMenuState"' 10 || fail "Return on the castle map did not start a run"
answered=0
for _ in $(seq 900); do
  grep -q '"to":"DeathMenuState"' "$trace" && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the run"
  freezes=$(grep -c '"type":"tutorial_freeze"' "$trace" || true)
  if [ "$freezes" -gt "$answered" ]; then
    control=$(grep '"type":"tutorial_freeze"' "$trace" | sed -n "$((answered + 1))p" | sed -E 's/.*"control":([0-9]+).*/\1/')
    case "$control" in 0) key=Left ;; 1) key=Right ;; *) key=space ;; esac
    sleep 0.2
    xdotool key --window "$wid" "$key" || fail "xdotool could not send $key"
    answered=$((answered + 1))
  fi
  sleep 0.1
done
grep -q '"to":"DeathMenuState"' "$trace" ||
  fail "the run did not reach the results screen within 90 s ($answered tutorial stops answered)"
[ "$answered" -gt 0 ] || fail "the first run showed no tutorial stop"
grep -q '"type":"tutorial_resume"' "$trace" || fail "no tutorial stop was answered by its key"
grep -q '"type":"death"' "$trace" || fail "no death line before the results screen"

# SIGTERM reaches the game as a quit; it must end by itself.
kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within 5 s of SIGTERM"
wait "$game_pid"; status=$?
game_pid=""
# A sanitizer build checks for leaks as the game ends: a report fails the test.
grep -q "ERROR: LeakSanitizer" "$work/game.log" && fail "the leak check at the game's end reported leaks"
[ "$status" -eq 0 ] || fail "the game ended with status $status after SIGTERM"

"$png_check" "$work/shot.png" ${E2E_EXPECT_COLOURS:-} || fail "the screenshot does not show a scene"
echo "PASS: keys reached the game, the window shows a scene, and a run played with keys reached the results screen"
