#!/usr/bin/env bash
# The table with its first advertisement pane showing a test page served on
# loopback (the integration test of the real web view keeps its screenshot).
#   scripts/screenshot-web-pane.sh [OUTPUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-out}")"
mkdir -p "$out"
VANTRY_SCREENSHOT_DIR="$out" unshare -n bash -c \
  'ip link set lo up; ctest --preset debug -R web_pane_integration --output-on-failure'
