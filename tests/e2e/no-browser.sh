#!/usr/bin/env bash
# With no default browser the window stays as it was, shows nothing of its own, and
# every click hands its address to the shell again.
DEFAULT_BROWSER=none
export WINEDEBUG=trace+exec
source "$(dirname "$0")/lib.sh"

start_program
screenshot "$work/before.png"
click_client 538 58
sleep 1
click_client 538 58
sleep 1
screenshot "$work/after.png"

difference=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 | cut -d' ' -f1 || true)
[ "$difference" = 0 ] || fail "the window changed ($difference pixels)"
others=$(xdotool search --name '.' 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done |
  grep -e '^Tarnwell' | grep -v -e '^Tarnwell Software - Betting Tips, Sites, Live Scores & More \.\.\.$' || true)
[ -z "$others" ] || fail "the program showed a window of its own: $others"
sent=$(grep -c 'ShellExecuteA 00000000,"open","http://www.tarnwell.example","","",4' "$program_log" || true)
[ "$sent" -eq 2 ] || fail "the shell received $sent requests, not 2"
close_program
echo "passed"
