#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest on a virtual display.
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"

build_program
trap stop_session EXIT
start_virtual_display
prepare_wine_prefix
cd "$build_dir"
ctest --output-on-failure --timeout 300 "$@"
