#!/usr/bin/env bash
# When the window can't be built (here the web-browser control is missing: wine's
# ieframe switched off), the user sees the load error in a message box, and the program
# ends with exit code 1 once the box is dismissed. The first browser of the stored layout,
# WebBrowser2 on the Free Live Scores page, is the one that fails.
# startup-error.sh <tarnwell.exe> <ReadMessageBox.exe>
source "$(dirname "$0")/lib.sh"
read_message_box=$2

WINEDLLOVERRIDES="mscoree,mshtml=;ieframe=" wine "$program" </dev/null >/dev/null 2>"$program_log" &
program_pid=$!
timeout 60 wine "$read_message_box" "$(basename "$program")" 30 </dev/null >"$work/box" 2>/dev/null ||
  fail "the program showed no message box"
caption=$(sed -n 1p "$work/box")
read -r button_x button_y < <(sed -n 2p "$work/box")
text=$(sed -n '3,$p' "$work/box")
[ "$caption" = Tarnwell ] || fail "the box's caption is \"$caption\""
expected=$'Error loading Form1:\n\nComponent not correctly registered: SHDocVwCtl.WebBrowser (WebBrowser2)'
[ "$text" = "$expected" ] || fail "the box says \"$text\""

# A click on its OK button ends the program.
xdotool mousemove "$button_x" "$button_y" click 1
for _ in $(seq 1 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its message box was dismissed"
code=0
wait "$program_pid" || code=$?
program_pid=""
[ "$code" -eq 1 ] || fail "the program ended with exit code $code, not 1"
echo "passed"
