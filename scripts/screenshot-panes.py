#!/usr/bin/env python3
"""The table with both advertisement panes showing pages, on a virtual X
server under openbox, as a player would have it: as it opens, resized,
minimised and restored. A game server scripted here logs the client in with
an address and sends the table status that shows the second pane; the pages
(magenta) are served on loopback. The screenshots go to OUTPUT_DIR.

    unshare -n bash -c 'ip link set lo up; python3 scripts/screenshot-panes.py build/bin out'
"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "integration"))
os.environ["VANTRY_BIN"] = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")
import harness  # noqa: E402
from harness import GameListener, Lobby  # noqa: E402
from table_turns_test import Xvfb, frame, join, login_accepted  # noqa: E402
from web_pane_test import AdServer  # noqa: E402

SCREEN = (1280, 1024)


def main():
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "out")
    os.makedirs(out, exist_ok=True)
    tmp = tempfile.TemporaryDirectory()
    xvfb = Xvfb(SCREEN)
    env = dict(os.environ, DISPLAY=xvfb.display)
    env.setdefault("XDG_RUNTIME_DIR", "/tmp")
    openbox = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    ads = AdServer(10 ** 9)
    listener = GameListener()
    lobby = None
    try:
        time.sleep(1)
        client_env = harness.client_env()
        if os.geteuid() == 0:
            client_env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        caption = harness.unique_title("panes table")
        lobby = Lobby("--headless", "--title", harness.unique_title("panes lobby"), "--caption",
                      caption, "--port", str(listener.port), "--account", "alice", "--key",
                      "k3y", "--client", harness.client_on_x(tmp.name, xvfb.display),
                      env=client_env)
        listener.accept(timeout=20)
        listener.read_frames(1)
        address = ("http://127.0.0.1:%d/ad" % ads.port).encode()
        accepted = bytearray(login_accepted())
        accepted[16:16 + len(address)] = address
        # The table status between deals: random seating, with the shuffle
        # notice, which brings up the second pane.
        status = frame(16, {11: 1, 13: 1, 15: 0})
        listener.send(bytes(accepted) + join(1, "alice", "爱丽丝") + join(2, "bot1", "左家") +
                      join(4, "bot2", "对家") + join(8, "bot3", "右家") + status)

        def shot(name, wait):
            time.sleep(wait)
            path = os.path.join(out, name)
            subprocess.run(["import", "-window", "root", path], env=env, check=True, timeout=30)
            print(path, "pages asked for:", ads.requests)

        def windows():
            return subprocess.run(["xdotool", "search", "--name", caption], env=env,
                                  capture_output=True, text=True, timeout=10).stdout.split()

        harness.wait_until(windows, 30)
        window = windows()[0]
        shot("panes-open.png", 12)
        # The table opens maximised: the window manager lets go of it first.
        subprocess.run(["wmctrl", "-i", "-r", window, "-b", "remove,maximized_vert,maximized_horz"],
                       env=env, check=True)
        time.sleep(1)
        subprocess.run(["xdotool", "windowsize", window, "900", "680"], env=env, check=True)
        shot("panes-resized.png", 4)
        subprocess.run(["xdotool", "windowminimize", window], env=env, check=True)
        shot("panes-minimised.png", 3)
        subprocess.run(["wmctrl", "-i", "-a", window], env=env, check=True)
        shot("panes-restored.png", 4)
    finally:
        if lobby:
            lobby.stop()
        listener.close()
        ads.shutdown()
        openbox.terminate()
        xvfb.stop()
        tmp.cleanup()


if __name__ == "__main__":
    main()
