#!/usr/bin/env bash
# Builds the client, the stand-in lobby and the practice server under
# AddressSanitizer and UndefinedBehaviorSanitizer, then lets the client play
# the practice game (default 30 minutes; options go to scripts/soak.py, e.g.
# --minutes 5, or --table soak for a shared table with three protocol
# players). Run it where no other client runs (the client holds a machine-wide
# lock), e.g. in a network namespace of its own:
#   unshare -n bash -c 'ip link set lo up; bash scripts/soak.sh --minutes 5'
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target vantry vantry-lobby vantry-server server_load
exec python3 scripts/soak.py --bin build-sanitize/bin "$@"
