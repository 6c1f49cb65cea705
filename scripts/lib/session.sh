# Shared by the run and test commands: the build, a virtual display and a wine prefix
# of the build's own. Source it; call stop_session on exit.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build_dir="$root/build/mingw-i686"

build_program() {
  "$root/scripts/install-deps.sh"
  cmake --preset mingw-i686 -S "$root" >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}

xvfb_pid=""
# Starts Xvfb on a free display and exports DISPLAY.
start_virtual_display() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# A prefix inside the build tree; its services are started here with their output on
# /dev/null, so that no later captured pipe is held open by them.
prepare_wine_prefix() {
  export WINEPREFIX="$build_dir/wineprefix"
  export WINEARCH=win32
  # Wine takes the system's code page from the locale: the Western one, as the tests expect.
  export LC_ALL=C.UTF-8
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
  mkdir -p "$WINEPREFIX"
  local fresh=0
  [ -e "$WINEPREFIX/system.reg" ] || fresh=1
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot -i </dev/null >/dev/null 2>&1 || true
  # With no window manager on the virtual display, wine would wait two seconds for one
  # each time a window closes; windows of its own need none.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  if [ "$fresh" = 1 ]; then
    # In the session that makes a prefix, wine's service manager never finishes starting,
    # so every start of RpcSs (the embedded browser's Navigate needs it) waits seconds and
    # fails. A new session of the same prefix is clear of it.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot </dev/null >/dev/null 2>&1 || true
  fi
}

stop_session() {
  if [ -n "${WINEPREFIX:-}" ]; then WINEPREFIX="$WINEPREFIX" wineserver -k </dev/null >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
