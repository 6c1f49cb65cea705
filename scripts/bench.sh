#!/usr/bin/env bash
# Installs what is missing, builds, and times the start-up of tarnwell.exe against the
# baseline program under wine, in turns: scripts/bench.sh [runs] (20 unless told).
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"

runs=${1:-20}
if ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/bench.sh [runs]" >&2
  exit 2
fi

build_program
trap stop_session EXIT
[ -n "${DISPLAY:-}" ] || start_virtual_display
prepare_wine_prefix

# The launcher starts the programs itself, so it is handed their Windows paths.
windows_path() { winepath -w "$1" </dev/null 2>/dev/null; }
wine "$build_dir/bench/launcher.exe" "$runs" \
  "$(windows_path "$build_dir/Project1/tarnwell.exe")" \
  "$(windows_path "$build_dir/bench/baseline.exe")" </dev/null
