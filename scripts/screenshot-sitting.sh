#!/usr/bin/env bash
# Screenshots of several practice deals in a row under Xvfb: the settlement
# board after each deal and the table of the deal after it. Usage:
#   bash scripts/screenshot-sitting.sh [WIDTHxHEIGHT] [DEALS]
# Writes out/sitting-<size>-board-<n>.png and out/sitting-<size>-deal-<n>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/practice-table.sh
size="${1:-1280x1024}"
deals="${2:-3}"
bin="${VANTRY_BIN:-build/bin}"
mkdir -p out
rm -f "$bin/info.qv"
practice_table "$size" "
  for n in \$(seq $deals); do
    for i in \$(seq 120); do grep -qs \"juNum:\$n\]\" '$bin/info.qv' && break; sleep 1; done
    # Saving the board may still hold the window for a few seconds.
    sleep 5
    import -window root out/sitting-$size-board-\$n.png
    # Nobody presses continue: the countdown does, and the next deal starts.
    sleep 14
    import -window root out/sitting-$size-deal-\$((n + 1)).png
  done" \
  --turn-time 3 --grace 0 --bot-delay 200 --ready-time 30 --unattended-limit 0 \
  --wealth-multiplier 10 --seed 11
echo "wrote out/sitting-$size-*.png"
