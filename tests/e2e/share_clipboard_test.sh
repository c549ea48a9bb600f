#!/usr/bin/env bash
# The results screen's share in the real window under its own Xvfb: a script
# plays the first run (its tutorial answered) to the results and clicks the
# share button; the share text must then be on the display's clipboard (read
# by another program while the game runs) and the trace must show the toast
# that says so.
# Exit 0 pass, 1 fail, 77 skip (no Xvfb).
#   share_clipboard_test.sh GAME CLIPBOARD_READ SCRIPT_DIR WORKDIR
set -uo pipefail
game="$1" reader="$2" scenarios="$3" work="$4"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$work/game.log" ] && { echo "--- game output"; tail -n 30 "$work/game.log"; }; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup installs it)"
rm -rf "$work" && mkdir -p "$work"
# shellcheck source=SCRIPTDIR/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

# The share scenario, then time to read the clipboard while the game runs.
{ grep -v '^# args' "$scenarios/share_results.script"; echo "wait 30"; } >"$work/share.script"
SDL_AUDIODRIVER=dummy "$game" --seed 1 --data-dir "$work/data" --fresh-data \
  --ad-network "$scenarios/ads_without_interstitials.json" --script "$work/share.script" \
  --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
game_pid=$!

for _ in $(seq 900); do
  grep -q '"type":"toast","text":"Copied to the clipboard' "$work/trace.jsonl" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the share's toast"
  sleep 0.1
done
grep -q '"type":"toast","text":"Copied to the clipboard' "$work/trace.jsonl" ||
  fail "no toast telling of the clipboard within 90 s"

want="$(printf 'I just scored 4 in Iron Rampart and my high score is 4. Can you beat it?\nhttps://play.example.com/store/apps/details?id=com.ironrampart.game')"
# The reader is a test tool: a sanitizer build does not check it for leaks.
got="$(ASAN_OPTIONS=detect_leaks=0 timeout 10 "$reader")" || fail "the display's clipboard holds no text (reader status $?)"
[ "$got" = "$want" ] || fail "the clipboard holds \"$got\", not the share text"

kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within 5 s of SIGTERM"
game_pid=""
echo "PASS: the share put its text on the display's clipboard and said so in a toast"
