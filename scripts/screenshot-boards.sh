#!/usr/bin/env bash
# Screenshots of the settlement board and the records board after twenty
# deals, each list scrolled to its end, at 1280x1024 and 800x600, taken from a
# virtual X server. Writes OUTPUT_DIR/boards-WxH-score.png and -hero.png.
#   scripts/screenshot-boards.sh [OUTPUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-out}"
mkdir -p "$out"
demo="${VANTRY_BIN:-build/bin}/boards_demo"
for size in 1280x1024 800x600; do
  xvfb-run -a -s "-screen 0 ${size}x24" "$demo" "$out/boards-$size"
done
