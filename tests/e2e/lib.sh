# End-to-end checks of the built program under wine on the test run's display, driven
# with xdotool as a person would. A stub xdg-open first on PATH stands in for the
# default browser (wine hands http addresses to it) and writes down what it receives.
# Source it with the program's path as $1.

set -euo pipefail
program=$1
work=$(mktemp -d)
requests="$work/requests"
: >"$requests"
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$1" >>"$requests"
STUB
chmod +x "$work/bin/xdg-open"
if [ "${DEFAULT_BROWSER:-stub}" = none ]; then
  # No handler for http addresses at all: only wine itself is on the program's PATH.
  rm "$work/bin/xdg-open"
  ln -s "$(command -v wine)" "$work/bin/wine"
  program_path="$work/bin"
else
  program_path="$work/bin:$PATH"
fi
program_log="$work/program.log"

program_pid=""
window=""
origin_x=0
origin_y=0
client_dx=0
client_dy=0

finish() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then kill "$program_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Starts the program and waits for its window. Wine draws the frame itself on a display
# with no window manager: the client area of 1079 x 679 pixels sits inside the borders,
# below the caption.
start_program() {
  PATH="$program_path" wine "$program" </dev/null >/dev/null 2>"$program_log" &
  program_pid=$!
  for _ in $(seq 1 200); do
    window=$(xdotool search --name '^Tarnwell Software - Betting Tips' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "the window did not open"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local border=$(((WIDTH - 1079) / 2))
  origin_x=$((X + border))
  origin_y=$((Y + HEIGHT - 679 - border))
  # Where the client area begins inside a screenshot of the window.
  client_dx=$((origin_x - X))
  client_dy=$((origin_y - Y))
  sleep 0.5
}

# A left click at a point of the window's client area.
click_client() {
  xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1
  sleep 0.3
}

# Waits until the stub browser has received $1 requests (and a moment for any more).
wait_for_requests() {
  for _ in $(seq 1 100); do
    [ "$(wc -l <"$requests")" -ge "$1" ] && break
    sleep 0.1
  done
  sleep 0.5
}

expect_requests() {
  local expected
  expected=$(printf '%s\n' "$@")
  if [ "$(cat "$requests")" != "$expected" ]; then
    echo "expected:" >&2
    printf '  %s\n' "$@" >&2
    echo "received:" >&2
    sed 's/^/  /' "$requests" >&2
    fail "the default browser received other requests"
  fi
}

screenshot() { import -window "$window" "$1"; }

# Closes the window with Alt+F4 and expects the process to end at once with exit code 0.
close_program() {
  click_client 1070 20
  xdotool key alt+F4
  local code=0
  for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its window closed"
  wait "$program_pid" || code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "the program ended with exit code $code"
}
