#!/usr/bin/env bash
# Screenshots of a practice deal with the turn and side marks and the keyboard
# focus, under Xvfb: the declarations, then the play after a click on the
# table and the keys Right, Right, Space. Usage:
#   bash scripts/screenshot-marks.sh [WIDTHxHEIGHT] [SEED]
# Writes out/marks-<size>-s<seed>-<n>.png, one every two seconds over the first deal.
set -euo pipefail
cd "$(dirname "$0")/.."
size="${1:-1280x1024}"
seed="${2:-5}"
bin="${VANTRY_BIN:-build/bin}"
mkdir -p out
port=$((20000 + RANDOM % 10000))
rm -f "$bin/info.qv"
"$bin/vantry-server" --port "$port" --turn-time 10 --bot-delay 900 --ready-time 2 \
  --unattended-limit 0 --seed "$seed" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
  log=\$(mktemp)
  '$bin/vantry-lobby' --headless --port $port --title 'Screenshot Lobby' --caption 'Vantry' >\"\$log\" 2>&1 &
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
  done
  client=\$(sed -n 's/^client pid //p' \"\$log\")
  [ -n \"\$client\" ] && kill \"\$client\" || true
  rm -f \"\$log\"
"
echo "wrote out/marks-$size-s$seed-*.png"
