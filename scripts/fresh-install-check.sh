#!/usr/bin/env bash
# What a new player does, on a Debian 12 machine: installs the package with
# apt, starts "Vantry 练习场" from its menu entry's Exec line on a virtual X
# server with an empty home folder, sits down and plays a deal (hint and play
# by keys, the client's own clocks for the rest). Writes screenshots of the
# deal in play and settled and prints every file the game wrote in the home
# folder.
# Needs root (apt) and its own network namespace for the client's sockets:
#   unshare -n bash -c 'ip link set lo up; bash scripts/fresh-install-check.sh build-package/vantry_0.1_amd64.deb out'
set -euo pipefail
deb="$(realpath "${1:?usage: fresh-install-check.sh VANTRY_DEB OUT_DIR}")"
out="$(realpath -m "${2:?usage: fresh-install-check.sh VANTRY_DEB OUT_DIR}")"
mkdir -p "$out"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
entry=/usr/share/applications/org.vantry.Vantry.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
echo "menu entry \"$(sed -n 's/^Name=//p' "$entry")\": $exec_line"

home="$(mktemp -d)"
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DATA_HOME
touch "$home/.started"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
  set -u
  $exec_line >'$out/lobby.log' 2>&1 &
  lobby=\$!
  for i in \$(seq 50); do
    w=\$(xdotool search --name 'Morvex山庄' 2>/dev/null | head -n 1) && [ -n \"\$w\" ] && break
    sleep 0.2
  done
  sleep 2
  # 入座, under the room list (there is no window manager to focus with).
  xdotool mousemove --window \"\$w\" 250 157 click 1
  info='$home/.config/vantry/info.qv'
  table=''
  for i in \$(seq 240); do
    grep -qs 'juNum:1' \"\$info\" && break
    if [ -z \"\$table\" ]; then
      table=\$(xdotool search --onlyvisible --name '^Vantry\$' 2>/dev/null | head -n 1 || true)
      if [ -n \"\$table\" ]; then
        # The first click on the felt activates the window, the second gives
        # the keyboard to the table rather than the chat box.
        sleep 1
        xdotool mousemove --window \"\$table\" 300 420 click 1
        sleep 0.5
        xdotool click 1
      fi
    else
      xdotool key h Return 2>/dev/null || true
      seated=\$((\${seated:-0} + 1))
      [ \"\$seated\" = 25 ] && import -window root '$out/fresh-install-table.png'
    fi
    sleep 1
  done
  sleep 3
  import -window root '$out/fresh-install-deal.png'
  grep -qs 'juNum:1' \"\$info\" && echo 'the deal was settled' || echo 'NO DEAL SETTLED'
  kill \$lobby
  wait \$lobby 2>/dev/null || true
"
echo "screenshots: $out/fresh-install-table.png (in play), $out/fresh-install-deal.png (settled)"
echo "files written in the home folder:"
(cd "$home" && find . -newer .started \( -type f -o -type l \) ! -name .started | sort)
rm -rf "$home"
