#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program under wine. With no display
# it runs on a virtual one, saves a screenshot of the window and stops.
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"

build_program
program="$build_dir/Project1/tarnwell.exe"
trap stop_session EXIT

if [ -n "${DISPLAY:-}" ]; then
  # A real display may offer wine's own Gecko and Mono installers; leave them on.
  export WINEPREFIX="$build_dir/wineprefix-run"
  export WINEDEBUG=${WINEDEBUG:--all}
  wine "$program" </dev/null
  exit 0
fi

start_virtual_display
prepare_wine_prefix
screenshot="${SCREENSHOT:-$root/build/tarnwell-window.png}"
wine "$program" </dev/null >/dev/null 2>&1 &
program_pid=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name "^Tarnwell Software - " 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "The window did not open." >&2
  exit 1
fi
sleep 1
import -window "$window" "$screenshot"
echo "Screenshot of the window: $screenshot"
# Close it as a user would: a click on the white below the banner, then Alt+F4.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 20)) $((Y + 40)) click 1 key alt+F4
for _ in $(seq 1 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
