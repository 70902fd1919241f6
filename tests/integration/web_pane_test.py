"""The advertisement pane with the real web view: the login result's address
is loaded from a page served here on loopback, a right click on it opens no
menu, and a navigation error hides it. The client runs on an X server of its
own; what the pane shows is read from screenshots (the test page is magenta,
a colour nothing else on the table uses). The web engine runs in the helper
(vantry-web): a client without an address maps neither it nor an OpenGL
driver, and with an address the engine is in the helper only."""

import http.server
import os
import re
import signal
import subprocess
import threading
import time
import unittest

import harness
from harness import Lobby
from table_turns_test import OnXServer, instance_lock_free

SCREEN = (1024, 768)
MAGENTA = "#FF00FF"
PAGE = ("<html><body style='margin:0;overflow:hidden;background:#ff00ff'>"
        "<a href='file:///etc/passwd' style='display:block;height:100vh;box-sizing:border-box;color:#fff;"
        "font:bold 13px sans-serif;text-decoration:none;padding:6px'>"
        "测试广告</a>%s</body></html>").encode()
FAIL_LATER = b"<script>setTimeout(function(){location.href='/missing';}, %d);</script>"


class AdServer(http.server.ThreadingHTTPServer):
    """Serves the test page; /ad-then-fail goes on to a missing page after a while."""

    def __init__(self, fail_after_ms):
        self.requests = []
        self.fail_after_ms = fail_after_ms
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.requests.append(self.path)
                if self.path.startswith("/ad"):
                    extra = FAIL_LATER % server.fail_after_ms if "fail" in self.path else b""
                    body = PAGE % extra
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                else:
                    self.send_error(404)

            def log_message(self, *args):
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        self.port = self.server_address[1]
        threading.Thread(target=self.serve_forever, daemon=True).start()


class WebPane(OnXServer):
    screen = SCREEN

    def start(self, path, fail_after_ms=6000):
        self.ads = AdServer(fail_after_ms)
        self.addCleanup(self.ads.shutdown)
        address = "http://127.0.0.1:%d%s" % (self.ads.port, path) if path else None
        options = ("--ad-address", address) if address else ()
        server = harness.PracticeServer("web", *options, "--ready-time", "600")
        self.addCleanup(server.stop)
        while not instance_lock_free():
            time.sleep(0.2)
        title = harness.unique_title("web lobby")
        env = harness.client_env()
        # The web engine refuses to start its sandbox as root; only the tests
        # (root in CI containers) run it without.
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        self.caption = title + " table"
        lobby = Lobby("--headless", "--title", title, "--caption", self.caption,
                      "--server", "127.0.0.1", "--port", str(server.port), "--account", "web1",
                      "--client", self.client_script, env=env)
        self.addCleanup(lobby.stop)
        self.lobby = lobby
        return address

    def state(self):
        """What the failure message tells: the pages asked for and the client's last lines."""
        return "requests %r\n%s" % (self.ads.requests, "\n".join(self.lobby.all_lines[-20:]))

    def magenta_box(self):
        """The bounding box (x, y, w, h) of the magenta pixels on the screen, or None."""
        shot = os.path.join(self.tmp.name, "shot.png")
        subprocess.run(["import", "-window", "root", shot], env=self.env, check=True, timeout=20)
        out = subprocess.run(["convert", shot, "-fill", "black", "+opaque", MAGENTA,
                              "-format", "%@", "info:"], capture_output=True, text=True,
                             timeout=20).stdout
        m = re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", out)
        if not m:
            return None
        w, h, x, y = map(int, m.groups())
        # An all-black picture trims to one pixel.
        return (x, y, w, h) if w > 4 and h > 4 else None

    def wait_for(self, predicate, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(0.5)
        return predicate()

    def visible_windows(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=self.env,
                             capture_output=True, text=True, timeout=10).stdout
        return set(out.split())

    def heavy_libraries(self, pid):
        """The web engine and OpenGL driver files mapped into process `pid`."""
        with open("/proc/%d/maps" % pid) as f:
            files = {line.split()[-1] for line in f if "/" in line}
        return sorted(f for f in files if "WebEngine" in f or "/dri/" in f or "_dri.so" in f
                      or "libLLVM" in f or "libgallium" in f)

    def helpers(self, pid):
        """The pids of the client's vantry-web helpers."""
        found = []
        for entry in os.listdir("/proc"):
            try:
                with open("/proc/%s/stat" % entry) as f:
                    stat = f.read()
            except (OSError, ValueError):
                continue
            name, rest = stat.split("(", 1)[1].rsplit(")", 1)
            if name == "vantry-web" and int(rest.split()[1]) == pid:
                found.append(int(entry))
        return found

    def test_a_client_without_an_address_maps_no_web_engine_and_no_opengl_driver(self):
        self.start(None)
        window = self.wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--name", self.caption], env=self.env, capture_output=True,
            text=True, timeout=10).stdout.split(), 60)
        self.assertTrue(window, "the table shows\n" + self.state())
        pid = self.lobby.client_pid
        # Seated for a while: the panes would have had their address by now.
        time.sleep(4)
        self.assertEqual(self.heavy_libraries(pid), [])
        self.assertEqual(self.helpers(pid), [], "no web helper runs")
        self.assertEqual(self.ads.requests, [])

    def test_the_login_address_shows_in_the_first_pane_without_a_context_menu(self):
        self.start("/ad")
        box = self.wait_for(self.magenta_box, 60)
        self.assertIsNotNone(box, "the test page shows on the table\n" + self.state())
        # The engine is the helper's: the client itself stays light.
        client = self.lobby.client_pid
        self.assertEqual(self.heavy_libraries(client), [])
        helpers = self.helpers(client)
        self.assertEqual(len(helpers), 1, "one web helper")
        self.assertTrue(any("WebEngine" in f for f in self.heavy_libraries(helpers[0])))
        keep = os.environ.get("VANTRY_SCREENSHOT_DIR")
        if keep:  # scripts/screenshot-web-pane.sh
            subprocess.run(["cp", os.path.join(self.tmp.name, "shot.png"),
                            os.path.join(keep, "web-pane.png")], check=True)
        self.assertIn("/ad", self.ads.requests)
        x, y, w, h = box
        # The pane's size on the full-size table: 82 x 80 pixels.
        self.assertLessEqual(abs(w - 82), 2, box)
        self.assertLessEqual(abs(h - 80), 2, box)

        before = self.visible_windows()
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "3"],
                       env=self.env, check=True, timeout=10)
        time.sleep(1.5)
        self.assertEqual(self.visible_windows(), before, "a right click opens no menu")
        # A click on a link to a local file loads nothing.
        subprocess.run(["xdotool", "click", "1"], env=self.env, check=True, timeout=10)
        time.sleep(1.5)
        self.assertIsNotNone(self.magenta_box(), "the page is still shown")
        self.assertEqual(self.ads.requests.count("/ad"), 1)

    def test_the_table_plays_on_when_the_helper_ends(self):
        self.start("/ad")
        self.assertIsNotNone(self.wait_for(self.magenta_box, 60),
                             "the test page shows first\n" + self.state())
        client = self.lobby.client_pid
        for helper in self.helpers(client):
            os.kill(helper, signal.SIGKILL)
        self.assertTrue(self.wait_for(lambda: self.magenta_box() is None, 10),
                        "the pane is hidden")
        self.assertTrue(os.path.exists("/proc/%d" % client), "the client runs on")
        self.assertFalse(self.lobby.exited.is_set())

    def test_a_navigation_error_hides_the_pane(self):
        self.start("/ad-then-fail")
        self.assertIsNotNone(self.wait_for(self.magenta_box, 60),
                             "the test page shows first\n" + self.state())
        self.assertTrue(self.wait_for(lambda: "/missing" in self.ads.requests, 20))
        self.assertTrue(self.wait_for(lambda: self.magenta_box() is None, 10),
                        "the pane is hidden")


if __name__ == "__main__":
    unittest.main()
