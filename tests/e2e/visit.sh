#!/usr/bin/env bash
# The Visit page is on screen at start, with no dialog; its button opens the home page.
source "$(dirname "$0")/lib.sh"

start_program
# The only titled window is the program's: no message box, no installer, no browser dialog.
others=$(xdotool search --name '.' 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done |
  grep -v -e '^Tarnwell Software - Betting Tips, Sites, Live Scores & More \.\.\.$' -e '^$' \
    -e '^Default IME$' -e '^MSCTFIME UI$' || true)
[ -z "$others" ] || fail "other windows are open: $others"

# Command1: 697 x 89 at (168, 312) on the strip, which stands at (32, 144).
click_client $((32 + 168 + 348)) $((144 + 312 + 44))
wait_for_requests 1
expect_requests "http://www.tarnwell.example/"
close_program
echo "passed"
