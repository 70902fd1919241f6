#!/usr/bin/env bash
# Screenshots of the props show with the demo plugin under Xvfb: the chests
# while the countdown runs, the tally and the settlement board with the plugin's lines,
# for the first deals. Usage:
#   bash scripts/screenshot-props.sh [WIDTHxHEIGHT] [DEALS]
# Writes out/props-<size>-chests-<n>.png, out/props-<size>-tally-<n>.png (the
# bonuses counting up) and out/props-<size>-board-<n>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/practice-table.sh
size="${1:-1280x1024}"
deals="${2:-2}"
bin="${VANTRY_BIN:-build/bin}"
mkdir -p out
# The demo plugin logs every call to the client's standard error: the show
# starts when it hands over the deal's results and ends when the board is out.
LOBBY_OPTIONS="--prop-switch 1" practice_table "$size" "
  for n in \$(seq $deals); do
    for i in \$(seq 240); do
      [ \$(grep -c 'GetScoreInfo -> 1' \"\$log\") -ge \$n ] && break; sleep 0.5
    done
    sleep 1.5
    import -window root out/props-$size-chests-\$n.png
    for i in \$(seq 40); do
      [ \$(grep -c 'chests open' \"\$log\") -ge \$n ] && break; sleep 0.25
    done
    sleep 0.5
    import -window root out/props-$size-tally-\$n.png
    for i in \$(seq 60); do
      [ \$(grep -c 'InitShowNext(board shown)' \"\$log\") -ge \$n ] && break; sleep 0.5
    done
    sleep 2
    import -window root out/props-$size-board-\$n.png
  done
  grep -v 'CheckSendBuff' \"\$log\" > out/props-$size.log || true" \
  --props --turn-time 3 --grace 0 --bot-delay 200 --ready-time 30 --unattended-limit 0 --seed 11
echo "wrote out/props-$size-*.png"
