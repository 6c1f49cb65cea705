#!/usr/bin/env bash
# Another process sends the program's window its creation or destruction message, or writes
# a forged address into the tab strip's own data: afterwards a tab click still shows its
# page, a link click still makes its one request, and Alt+F4 still ends the program with 0.
# The sender is the second argument.
source "$(dirname "$0")/lib.sh"
sender=$2

for sent in create-null create-forged destroy userdata; do
  start_program
  wine "$sender" "$sent" </dev/null >/dev/null 2>&1 || fail "$sent: the sender found no window"
  : >"$requests"
  # The Betting Tips tab, then its first picture.
  click_client $((32 + 1033 / 8)) 156
  click_client 214 301
  wait_for_requests 1
  expect_requests "http://www.tarnwell.example/fishing-bets/"
  close_program
done
echo "passed"
