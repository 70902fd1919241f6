#!/usr/bin/env bash
# Screenshots of the deal log: beside the third practice deal in play, and
# replaying the second deal from the records board, at 1280x1024 and 800x600,
# taken from a virtual X server. Writes OUTPUT_DIR/deal-log-WxH-live.png and
# -replay.png.
#   scripts/screenshot-deal-log.sh [OUTPUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-out}"
mkdir -p "$out"
demo="${VANTRY_BIN:-build/bin}/deal_log_demo"
for size in 1280x1024 800x600; do
  xvfb-run -a -s "-screen 0 ${size}x24" "$demo" "$out/deal-log-$size"
done
