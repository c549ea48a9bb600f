#!/usr/bin/env bash
# Crashes the game on purpose in each way --crash-test knows, on the main
# thread and on a worker, and checks the whole path of a crash report: the
# process dies of the expected signal (exit status 128 + signal), one report
# appears in the data folder's crashes/ with its fields (version, build id,
# seed, the command line with the home folder shortened, reason, thread,
# screen, scene, the stack with names, the trace ring) and nothing secret,
# the saved game is intact, and the next start tells the player once.
# Exit 0 pass, 1 fail.  crash_test.sh GAME WORKDIR
set -uo pipefail
game="$1" work="$2"

fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work/home"
export HOME="$work/home"
data="$HOME/data"
crashes="$data/crashes"
store="$data/preferences.db"

# A normal first run makes the saved game and the messaging token.
"$game" --headless --seed 7 --data-dir "$data" --seconds 3 >"$work/first.log" 2>&1 || fail "the first run failed"
[ -f "$store" ] || fail "the first run made no saved game at $store"
before="$(sqlite3 "$store" "SELECT count(*) FROM preferences" 2>/dev/null || echo none)"

# The build settings' secrets (texts and the scramble mask), none of which a report may hold.
settings="$(dirname "$0")/../../assets/build_settings.json"
mapfile -t secrets < <(python3 -c 'import json,sys
d = json.load(open(sys.argv[1]))
for k in ("sealingPassword", "sealingSalt", "sealingVector", "scrambleMask", "analyticsKey"):
    if k in d: print(d[k])
m = d.get("scrambleMask")
if isinstance(m, int): print(m ^ 1)  # the stored form of the session count 1' "$settings")
[ ${#secrets[@]} -ge 4 ] || fail "cannot read the build settings' secrets from $settings"

run=0
# kind, expected signal number, expected reason
while read -r kind sig reason; do
  for where in main worker; do
    run=$((run + 1))
    arg="--crash-test=$kind,at=2.5"
    [ "$where" = worker ] && arg="--crash-test=$kind,worker,at=2.5"
    rm -f "$crashes"/crash-*.txt
    "$game" --headless --seed 4242 --data-dir "$data" --seconds 6 "$arg" >"$work/run$run.log" 2>&1
    status=$?
    [ "$status" -eq $((128 + sig)) ] || fail "$arg: exit status $status, expected $((128 + sig)) (signal $sig)"
    reports=("$crashes"/crash-*.txt)
    [ ${#reports[@]} -eq 1 ] && [ -f "${reports[0]}" ] || fail "$arg: expected one report in $crashes"
    r="${reports[0]}"
    for field in "version: " "build id: [0-9a-f]\{8,\}" "seed: 4242" "thread: $where" "reason: $reason" \
                 "screen: " "scene: LandscapeScene" "trace (the last [0-9]* events" '"type":"scene"' \
                 "stack with names:" "CrashNow" "end of report"; do
      grep -q -- "$field" "$r" || fail "$arg: the report lacks \"$field\" ($r)"
    done
    grep -q "command line: .* --data-dir ~/data " "$r" || fail "$arg: the command line is not shortened ($r)"
    grep -q -- "$HOME" "$r" && fail "$arg: the report names the home folder ($r)"
    token="$(cat "$data/messaging_token" 2>/dev/null)"
    [ -n "$token" ] && grep -qF -- "$token" "$r" && fail "$arg: the report holds the messaging token"
    grep '"type":"pref"' "$r" | grep -q '"value"' && fail "$arg: the report holds a stored value"
    for secret in "${secrets[@]}"; do
      grep -qF -- "$secret" "$r" && fail "$arg: the report holds a secret of the build settings ($secret)"
    done
    [ "$(sqlite3 "$store" "PRAGMA integrity_check")" = ok ] || fail "$arg: the saved game is damaged"
    after="$(sqlite3 "$store" "SELECT count(*) FROM preferences" 2>/dev/null || echo none)"
    [ "$after" = "$before" ] || [ "$after" -ge "$before" ] 2>/dev/null || fail "$arg: the saved game lost keys"
  done
done <<'CASES'
segv 11 fatal signal
fpe 8 fatal signal
ill 4 fatal signal
abort 6 the program aborted
exception 6 uncaught exception (std::runtime_error): --crash-test
CASES

# The next start tells of the newest report once, and only once.
"$game" --headless --seed 1 --data-dir "$data" --seconds 4 --trace "$work/notice.jsonl" >"$work/notice.log" 2>&1 ||
  fail "the start after the crash failed"
grep '"type":"toast"' "$work/notice.jsonl" | grep -q "closed unexpectedly" ||
  fail "the start after the crash showed no notice (no toast in $work/notice.jsonl)"
grep -q "~/data/crashes" "$work/notice.jsonl" || fail "the notice does not say where the report is"
"$game" --headless --seed 1 --data-dir "$data" --seconds 4 --trace "$work/again.jsonl" >"$work/again.log" 2>&1 ||
  fail "the second start after the crash failed"
grep '"type":"toast"' "$work/again.jsonl" | grep -q "closed unexpectedly" && fail "the notice was shown twice"

# Only the ten newest reports are kept.
for i in $(seq 10 24); do echo old >"$crashes/crash-20000101-0000$i-1.txt"; done
"$game" --headless --seed 1 --data-dir "$data" --seconds 1 >/dev/null 2>&1 || fail "the pruning start failed"
kept="$(ls "$crashes"/crash-*.txt | wc -l)"
[ "$kept" -eq 10 ] || fail "$kept reports kept, expected 10"
echo "PASS: $run crashes reported"
