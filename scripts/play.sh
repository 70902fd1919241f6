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

source scripts/lib/free-port.sh
port="${VANTRY_PORT:-$(free_port)}"

build-play/bin/vantry-server --port "$port" "${server_options[@]}" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
build-play/bin/vantry-lobby --rooms "练习室=127.0.0.1:$port" --server 127.0.0.1 --port "$port" "${lobby_options[@]}" "$@"
