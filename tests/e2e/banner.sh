#!/usr/bin/env bash
# The banner opens the site's home page in the default browser, once per click; a double
# click is two clicks.
source "$(dirname "$0")/lib.sh"

start_program
click_client 538 58
wait_for_requests 1
# winebrowser adds the slash that a bare host's address implies.
expect_requests "http://www.tarnwell.example/"
xdotool mousemove $((origin_x + 300)) $((origin_y + 40)) click --repeat 2 --delay 80 1
wait_for_requests 3
expect_requests "http://www.tarnwell.example/" "http://www.tarnwell.example/" "http://www.tarnwell.example/"
close_program
echo "passed"
