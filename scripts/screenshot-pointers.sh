#!/usr/bin/env bash
# Screenshots of the settlement's revealed hands and of the mouse pointers
# (a hand over the storage button and the chat history's closing strip, the
# four-way arrow while the title strip drags the window), on a virtual X
# server under openbox, with the pointer drawn in.
#   scripts/screenshot-pointers.sh [OUTPUT_DIR]
# Writes OUTPUT_DIR/pointers-reveal.png and pointers-pointer-{bank,talk,drag}.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-out}"
mkdir -p "$out"
demo="${VANTRY_BIN:-build/bin}/boards_demo"
grab="$PWD/scripts/lib/grab-with-pointer.py"
xvfb-run -a -s "-screen 0 1280x1024x24" env VANTRY_GRAB="$grab" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 1
  "$0" "$1"; status=$?
  kill "$wm"
  exit "$status"' "$demo" "$out/pointers"
