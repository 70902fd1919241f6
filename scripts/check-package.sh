#!/usr/bin/env bash
# Checks the Debian packages cpack made in the given build folder: the files
# they hold, their dependencies, the menu entries and metainfo, lintian, and
# the client unpacked into a scratch root (dpkg -x) logging in to the
# practice server of the same root, offscreen, with a scratch home.
#   bash scripts/check-package.sh build-package
set -euo pipefail
build="${1:?usage: check-package.sh BUILD_DIR}"
deb=$(ls "$build"/vantry_*.deb)
web=$(ls "$build"/vantry-web_*.deb 2>/dev/null || true)
scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$scratch/files"
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in /usr/games/vantry /usr/games/vantry-lobby /usr/games/vantry-server \
  "/usr/lib/$arch/vantry/PropDll.so" \
  /usr/share/vantry/rules.html /usr/share/vantry/sounds/music/majiang.wav \
  /usr/share/applications/org.vantry.Vantry.desktop \
  /usr/share/applications/org.vantry.Vantry.Host.desktop \
  /usr/share/applications/org.vantry.Vantry.Client.desktop \
  /usr/share/metainfo/org.vantry.Vantry.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/org.vantry.Vantry.svg \
  /usr/share/icons/hicolor/48x48/apps/org.vantry.Vantry.png \
  /usr/share/icons/hicolor/256x256/apps/org.vantry.Vantry.png \
  /usr/share/man/man6/vantry.6.gz /usr/share/man/man6/vantry-lobby.6.gz \
  /usr/share/man/man6/vantry-server.6.gz \
  /usr/lib/systemd/user/vantry-server.service /usr/share/doc/vantry/copyright; do
  grep -qxF "$f" "$scratch/files" || fail "$deb lacks $f"
done
if [ -n "$web" ]; then
  # The listing is read whole first: grep -q would stop reading early, and
  # under pipefail the broken pipe of dpkg-deb would count as a failure.
  web_files=$(dpkg-deb -c "$web")
  grep -q " \./usr/games/vantry-web$" <<<"$web_files" || fail "$web lacks the web helper"
  grep -qxF /usr/games/vantry-web "$scratch/files" && fail "the web helper is in $deb"
  dpkg-deb -f "$deb" Recommends | grep -q vantry-web || fail "$deb does not recommend vantry-web"
fi
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "no computed Qt dependency"
dpkg-deb -f "$deb" Depends | grep -q "webengine" && fail "$deb depends on the web engine"
echo "package $(basename "$deb"): $(wc -l <"$scratch/files") entries"
echo "  Depends: $(dpkg-deb -f "$deb" Depends)"
echo "  Recommends: $(dpkg-deb -f "$deb" Recommends)"

root="$scratch/root"
dpkg -x "$deb" "$root"
for desktop in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$desktop" || fail "$(basename "$desktop") does not validate"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vantry.Vantry.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.vantry.Vantry.metainfo.xml" ||
  fail "the metainfo does not validate"
echo "  menu entries and metainfo validate"

if command -v lintian >/dev/null; then
  # Errors fail the check; warnings are shown.
  lintian --fail-on error "$deb" $web || fail "lintian reports errors"
  echo "  lintian: no errors"
fi

# The unpacked client logs in to the unpacked practice server.
home="$scratch/home"
mkdir -p "$home"
source "$(dirname "$0")/lib/free-port.sh"
port=$(free_port)
"$root/usr/games/vantry-server" --verbose --port "$port" >"$scratch/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -q listening "$scratch/server.log" && break; sleep 0.1; done
HOME="$home" XDG_CONFIG_HOME="" XDG_DATA_HOME="" QT_QPA_PLATFORM=offscreen \
  "$root/usr/games/vantry-lobby" --headless --title "package check $$" --server 127.0.0.1 \
  --port "$port" --account pkgcheck </dev/null >"$scratch/lobby.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q "out type 18 " "$scratch/server.log" && break; sleep 0.1; done
grep -q "in  type 18 " "$scratch/server.log" || {
  cat "$scratch/lobby.log"
  fail "the unpacked client did not log in"
}
grep -q "out type 18 " "$scratch/server.log" || fail "the server did not answer the login"
[ -f "$home/.config/vantry/options.ini" ] || fail "the client did not write ~/.config/vantry/options.ini"
[ -z "$(ls -A "$root/usr/games" | grep -vxE 'vantry|vantry-lobby|vantry-server')" ] ||
  fail "the client wrote beside its executable"
echo "  the unpacked client logged in; it wrote: $(cd "$home" && find . -type f | sort | tr '\n' ' ')"
