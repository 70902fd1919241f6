#!/usr/bin/env bash
# Screenshot of the stand-in lobby's list of shared tables under Xvfb
# (1280x1024): a practice server with its status port, two protocol players
# at the table "weekend" playing with bots, three more at "friends" waiting
# for a fourth, and the lobby listing them. Writes out/lobby-tables.png.
# Run it in a network namespace of its own:
#   unshare -n bash -c 'ip link set lo up; bash scripts/screenshot-lobby-tables.sh'
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${VANTRY_BIN:-build/bin}"
mkdir -p out
port=23456
status=23457
"$bin/vantry-server" --port $port --status-port $status --gather-time 6 --bot-delay 800 \
  --seed 3 >/dev/null &
server=$!
trap 'kill $server $friends $weekend 2>/dev/null || true' EXIT
sleep 0.5
"$bin/server_load" --connect $port --players 2 --table weekend --deals 50 --seconds 120 \
  >/dev/null &
weekend=$!
sleep 8
"$bin/server_load" --connect $port --players 3 --table friends --seconds 120 >/dev/null &
friends=$!
sleep 1
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
  '$bin/vantry-lobby' --rooms '练习房=127.0.0.1:$port' --status-port $status --account guest &
  lobby=\$!
  sleep 3
  import -window root out/lobby-tables.png
  kill \$lobby
"
echo "wrote out/lobby-tables.png"
