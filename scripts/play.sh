#!/usr/bin/env bash
# Installs, builds the optimised player's tree (build-play; the tests keep the
# debug tree in build), starts the practice server on a free loopback port and
# opens the stand-in lobby; sit down in the lobby to start the table client.
# Sounds are generated into build-play/common the first time, when the tools exist.
# With --props first, the game runs with the demo props plugin: the server sends
# props results and coin changes, and the lobby turns the client's plugin switch on.
set -euo pipefail
server_options=()
lobby_options=()
if [ "${1:-}" = "--props" ]; then
  shift
  server_options=(--props)
  lobby_options=(--prop-switch 1)
fi
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset play >/dev/null
cmake --build --preset play
# The sound pack lies beside the client's folder (build-play/common for build-play/bin).
[ -f build-play/common/music/majiang.wav ] || cmake --build --preset play --target sounds

# The launch argument carries the port as a 16-bit signed number.
port="${VANTRY_PORT:-}"
if [ -z "$port" ]; then
  port=$(python3 -c '
import random, socket
for _ in range(200):
    p = random.randint(20000, 32000)
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", p)); print(p); break
        except OSError:
            pass')
fi

build-play/bin/vantry-server --port "$port" "${server_options[@]}" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
build-play/bin/vantry-lobby --rooms "练习室=127.0.0.1:$port" --server 127.0.0.1 --port "$port" "${lobby_options[@]}" "$@"
