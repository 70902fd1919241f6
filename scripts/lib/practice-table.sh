# Sourced by the screenshot scripts: a client seated at a practice table on a
# virtual X server.
#
#   practice_table SIZE SCENE [SERVER-OPTION...]
#
# starts the practice server from $bin on a free loopback port with the
# options given, then, on a virtual X server of SIZE (WIDTHxHEIGHT), the
# stand-in lobby without its window, which starts the client from $bin and
# seats it. The shell code SCENE then runs there (screenshots with `import`,
# keys with xdotool); `$log` names the lobby's output, which holds the
# client's standard error. The client and the server are closed after it.
# Optional: LOBBY_OPTIONS (more options for the lobby) and SCENE_ENV (variables
# for the client, e.g. QT_SCALE_FACTOR=2).
practice_table() {
  local size="$1" scene="$2"
  shift 2
  local port=$((20000 + RANDOM % 10000))
  "$bin/vantry-server" --port "$port" "$@" >/dev/null 2>&1 &
  local server=$!
  sleep 0.5
  local status=0
  # shellcheck disable=SC2086 # SCENE_ENV and LOBBY_OPTIONS are lists of words
  xvfb-run -a -s "-screen 0 ${size}x24" env ${SCENE_ENV:-} bash -c "
    log=\$(mktemp)
    '$bin/vantry-lobby' --headless --port $port ${LOBBY_OPTIONS:-} --title 'Screenshot Lobby' \
      --caption 'Vantry' >\"\$log\" 2>&1 &
    $scene
    client=\$(sed -n 's/^client pid //p' \"\$log\")
    [ -n \"\$client\" ] && kill \"\$client\" || true
    rm -f \"\$log\"
  " || status=$?
  kill "$server" 2>/dev/null || true
  return "$status"
}
