#!/usr/bin/env bash
# The long runs of the sound path, against a private PulseAudio server with a
# null sink (tests/integration/sound_stress_test.py, with long sizes):
# - the stress executable for --stress-seconds (900): sounds started, stopped
#   and replaced at random intervals while its window, on a virtual X server
#   under openbox when openbox is installed, is resized and dialogs open;
# - --cycles (200) start-play-exit cycles of the real client at a practice
#   table, each ended at a random moment of up to --play-seconds (4) into a
#   deal, every tenth right after a settlement; each must end cleanly and
#   leave the info file whole.
# Each prints its figures. Run it in a network namespace of its own:
#   unshare -n bash -c 'ip link set lo up; bash scripts/sound-soak.sh'
set -euo pipefail
cd "$(dirname "$0")/.."

stress_seconds=900
cycles=200
play_seconds=4
while (($#)); do
  case "$1" in
    --stress-seconds) stress_seconds="$2"; shift 2 ;;
    --cycles) cycles="$2"; shift 2 ;;
    --play-seconds) play_seconds="$2"; shift 2 ;;
    *) echo "usage: $0 [--stress-seconds N] [--cycles N] [--play-seconds S]" >&2; exit 2 ;;
  esac
done

cmake --preset debug >/dev/null
cmake --build --preset debug --target vantry vantry-lobby vantry-server vantry-sound-stress

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A virtual X server on a free display, and its window manager.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(tr -d '\n' <"$work/display")"
if command -v openbox >/dev/null; then
  DISPLAY="$display" openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  echo "stress window on $display under openbox"
else
  echo "stress window on $display (openbox is not installed: no window manager)"
fi

cd tests/integration
VANTRY_BIN=../../build/bin \
  VANTRY_STRESS_SECONDS="$stress_seconds" VANTRY_STRESS_DISPLAY="$display" \
  VANTRY_EXIT_CYCLES="$cycles" VANTRY_EXIT_PLAY_SECONDS="$play_seconds" \
  python3 -m unittest -v sound_stress_test
