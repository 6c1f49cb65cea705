#!/usr/bin/env bash
# The banner opens the site's home page in the default browser, once per click.
source "$(dirname "$0")/lib.sh"

start_program
click_client 538 58
wait_for_requests 1
# winebrowser adds the slash that a bare host's address implies.
expect_requests "http://www.tarnwell.example/"
close_program
echo "passed"
