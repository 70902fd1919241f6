#!/usr/bin/env python3
"""Memory of the client seated at a practice table, without and with the
advertisement panes, beside an empty Qt window, in one run on one virtual X
server. Each figure is the sum over the process and its children (the web
engine runs its pages in helper processes): steady RSS after the page has
settled, and peak RSS (each process's high-water mark).

    unshare -n bash -c 'ip link set lo up; python3 bench/pane_memory.py build/bin'
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "integration"))
os.environ.setdefault("VANTRY_BIN", os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                                                    else "build/bin"))
import harness  # noqa: E402
from table_turns_test import Xvfb, instance_lock_free  # noqa: E402
from web_pane_test import AdServer  # noqa: E402

SETTLE_SECONDS = 20


def tree(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    pids, todo = [], [pid]
    while todo:
        p = todo.pop()
        pids.append(p)
        todo += children.get(p, [])
    return pids


def memory(pid):
    """(steady, peak) in MiB over the process tree."""
    rss = hwm = 0
    for p in tree(pid):
        try:
            with open("/proc/%d/status" % p) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        rss += int(line.split()[1])
                    elif line.startswith("VmHWM:"):
                        hwm += int(line.split()[1])
        except OSError:
            pass
    return rss / 1024, hwm / 1024


def seated_client(xvfb, tmp, ad_address):
    options = ["--ready-time", "600"] + (["--ad-address", ad_address] if ad_address else [])
    server = harness.PracticeServer("memory", *options)
    while not instance_lock_free():
        time.sleep(0.2)
    env = harness.client_env()
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    title = harness.unique_title("memory lobby")
    lobby = harness.Lobby("--headless", "--title", title, "--caption", title + " table",
                          "--server", "127.0.0.1", "--port", str(server.port), "--account", "mem",
                          "--client", harness.client_on_x(tmp, xvfb.display), env=env)
    lobby.wait_for(lambda: lobby.client_pid is not None, 20)
    time.sleep(SETTLE_SECONDS)
    figures = memory(lobby.client_pid)
    lobby.stop()
    server.stop()
    return figures


def main():
    xvfb = Xvfb((1024, 768))
    ads = AdServer(fail_after_ms=10 ** 9)
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        empty = subprocess.Popen([os.path.join(harness.BIN, "empty_window")],
                                 env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                          DISPLAY=xvfb.display))
        time.sleep(SETTLE_SECONDS)
        rows.append(("empty Qt window", memory(empty.pid)))
        empty.kill()
        empty.wait()
        rows.append(("client seated, no address (no web view)", seated_client(xvfb, tmp, "")))
        rows.append(("client seated, first pane showing a page",
                     seated_client(xvfb, tmp, "http://127.0.0.1:%d/ad" % ads.port)))
    ads.shutdown()
    xvfb.stop()
    print("| | steady RSS | peak RSS |\n|---|---|---|")
    for name, (rss, hwm) in rows:
        print("| %s | %.0f MiB | %.0f MiB |" % (name, rss, hwm))


if __name__ == "__main__":
    main()
