#!/usr/bin/env bash
# Screenshots of a practice deal with the turn and side marks and the keyboard
# focus, under Xvfb: the declarations, then the play after a click on the
# table and the keys Right, Right, Space. Usage:
#   bash scripts/screenshot-marks.sh [WIDTHxHEIGHT] [SEED]
# Writes out/marks-<size>-s<seed>-<n>.png, one every two seconds over the first deal.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/practice-table.sh
size="${1:-1280x1024}"
seed="${2:-5}"
bin="${VANTRY_BIN:-build/bin}"
mkdir -p out
rm -f "$bin/info.qv"
practice_table "$size" "
  sleep 4
  for n in \$(seq 1 14); do
    if [ \"\$n\" = 10 ]; then
      # The table takes the keyboard from the chat box with a click on the
      # felt (the first click only activates the window, which gives the
      # keyboard to the chat box).
      w=\$(xdotool search --name '^Vantry\$' | head -1)
      xdotool mousemove --window \"\$w\" 300 420 click 1
      sleep 0.5
      xdotool click 1
      sleep 0.3
      xdotool key Right Right space
      sleep 0.3
    fi
    import -window root out/marks-$size-s$seed-\$n.png
    sleep 2
  done" \
  --turn-time 10 --bot-delay 900 --ready-time 2 --unattended-limit 0 --seed "$seed"
echo "wrote out/marks-$size-s$seed-*.png"
