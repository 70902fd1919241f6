#!/usr/bin/env bash
# A practice deal in play under Xvfb at a chosen screen size, with the table
# scaled to fill its window (or, with --fixed, the design's fixed window with
# every option of ours off).
# The table opens maximised on a screen larger than the design. Usage:
#   bash scripts/screenshot-scaled.sh WIDTHxHEIGHT OUTPUT.png [--ratio N] [--fixed] [--board]
# --ratio N runs the client with a device pixel ratio of N (QT_SCALE_FACTOR),
# for the screen of a 4K display: 3840x2160 --ratio 2. --board waits for the
# end of the deal and takes the settlement board over the table instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/practice-table.sh
size="$1"
shot="$2"
shift 2
ratio=1
fill=1
board=0
turn=20
while [ $# -gt 0 ]; do
  case "$1" in
    --ratio) ratio="$2"; shift 2 ;;
    --fixed) fill=0; shift ;;
    --board) board=1; turn=2; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
bin="${VANTRY_BIN:-build/bin}"
mkdir -p "$(dirname "$shot")"
rm -f "$bin/info.qv"
# Our options file beside info.qv; the player's own is put back afterwards.
options="$bin/options.ini"
saved=""
if [ -f "$options" ]; then saved="$(mktemp)"; cp "$options" "$saved"; fi
# --fixed is the design's table: every option of ours off.
if [ "$fill" = 0 ]; then
  printf '[table]\nfill_window=0\nturn_marks=0\nkeyboard=0\ndeal_log=0\n' >"$options"
else
  printf '[table]\nfill_window=1\n' >"$options"
fi
cleanup() {
  if [ -n "$saved" ]; then mv "$saved" "$options"; else rm -f "$options"; fi
}
trap cleanup EXIT
SCENE_ENV="QT_SCALE_FACTOR=$ratio" practice_table "$size" "
  sleep 8
  if [ $board = 1 ]; then
    for i in \$(seq 90); do grep -qs 'juNum:1' '$bin/info.qv' && break; sleep 1; done
    sleep 3
  fi
  import -window root '$shot'" \
  --turn-time "$turn" --grace 0 --bot-delay 300 --ready-time 2 --max-deals 1 --seed 11
echo "wrote $shot"
