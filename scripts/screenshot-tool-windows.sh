#!/usr/bin/env bash
# A screenshot of the table with the player card and the illegal-play notice
# open, taken from a virtual X server so that the tool windows are real
# windows placed where the core puts them.
#   scripts/screenshot-tool-windows.sh [OUTPUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-out}"
mkdir -p "$out"
demo="${VANTRY_BIN:-build/bin}/tool_windows_demo"
xvfb-run -a -s "-screen 0 1280x1024x24" "$demo" "$out/tool-windows.png"
# The skinned frame of a 1280 x 1024 screen, and the two exit windows over it.
xvfb-run -a -s "-screen 0 1280x1024x24" "$demo" "$out/shell-exit.png" exit
xvfb-run -a -s "-screen 0 1280x1024x24" "$demo" "$out/shell-other-exit.png" other-exit
# The chat: Chinese text committed into the chat box as an input method does,
# then the box with text, the chat history and the voiced quick phrases.
for m in box talk huifu; do
  xvfb-run -a -s "-screen 0 1280x1024x24" "$demo" "$out/chat-$m.png" "chat-$m"
done
# The sound settings with the music switched off over the blue table, and the
# rules of the practice game that come with the client.
xvfb-run -a -s "-screen 0 1280x1024x24" "$demo" "$out/sound-settings.png" sound-settings
xvfb-run -a -s "-screen 0 1280x1024x24" "$demo" "$out/rules.png" rules
