#!/usr/bin/env bash
# Screenshots of several practice deals in a row under Xvfb: the settlement
# board after each deal and the table of the deal after it. Usage:
#   bash scripts/screenshot-sitting.sh [WIDTHxHEIGHT] [DEALS]
# Writes out/sitting-<size>-board-<n>.png and out/sitting-<size>-deal-<n>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
size="${1:-1280x1024}"
deals="${2:-3}"
bin="${VANTRY_BIN:-build/bin}"
mkdir -p out
port=$((20000 + RANDOM % 10000))
rm -f "$bin/info.qv"
"$bin/vantry-server" --port "$port" --turn-time 3 --grace 0 --bot-delay 200 --ready-time 30 \
  --unattended-limit 0 --wealth-multiplier 10 --seed 11 >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
  log=\$(mktemp)
  '$bin/vantry-lobby' --headless --port $port --title 'Screenshot Lobby' --caption 'Vantry' >\"\$log\" 2>&1 &
  for n in \$(seq $deals); do
    for i in \$(seq 120); do grep -qs \"juNum:\$n\]\" '$bin/info.qv' && break; sleep 1; done
    # Saving the board may still hold the window for a few seconds.
    sleep 5
    import -window root out/sitting-$size-board-\$n.png
    # Nobody presses continue: the countdown does, and the next deal starts.
    sleep 14
    import -window root out/sitting-$size-deal-\$((n + 1)).png
  done
  client=\$(sed -n 's/^client pid //p' \"\$log\")
  [ -n \"\$client\" ] && kill \"\$client\" || true
  rm -f \"\$log\"
"
echo "wrote out/sitting-$size-*.png"
