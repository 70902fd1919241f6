"""One sitting of the real client under a real window manager (openbox on its
own Xvfb, with a private PulseAudio server when one can be started), against
a game server scripted here. A window manager raises, focuses and resizes
windows on its own, which a bare X server never does: the table must open
maximised, take the sizes the window manager gives it, keep its tool windows
above it, and hear the keyboard without a click on the felt.

Set VANTRY_SHOTS to a folder to keep screenshots of the sitting there."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import harness
from harness import GameListener, Lobby
from shell_test import close_window
from table_turns_test import (OWN_SEAT, ClientFrames, Xvfb, deal_start, frame, instance_lock_free,
                              join, login_accepted, play)

SCREEN = (1280, 1024)
NAVY = (0x1B, 0x2A, 0x3A)  # the table window's own background
# Screen points of the maximised table (the 1024 x 768 design scaled by 1.25
# inside the frame): the players' bar under the left avatar, and the felt.
PLAYERS_BAR = ("157", "146")
FELT = ("200", "500")
# The deal log's close button (design 156, 298, 68 x 24) in the scaled window.
DEAL_LOG_CLOSE = ("237", "387")


def settlement(seat, won):
    """A type-9 settlement of one seat: a stake of 100, the coins won or lost."""
    amount = (300 if won else 100).to_bytes(8, "little")
    return frame(9, {6: seat, 8: (100).to_bytes(4, "big"), 15: 1, 44: 1 if won else 4,
                     45: 1 if won else 0, 46: amount, 54: 1 if won else 0, 55: amount, 63: 1})


class PulseAudio:
    """A private PulseAudio server with a null sink, or nothing when it cannot start."""

    def __init__(self, folder):
        self.env = {}
        self.proc = None
        if not shutil.which("pulseaudio") or not shutil.which("pactl"):
            return
        runtime = os.path.join(folder, "pulse-run")
        os.makedirs(runtime, mode=0o700)
        socket_path = os.path.join(folder, "pulse-native")
        env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=runtime,
                   PULSE_RUNTIME_PATH=os.path.join(runtime, "pulse"),
                   PULSE_SERVER="unix:" + socket_path)
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
             "--use-pid-file=no", "--disable-shm=yes", "--load=module-null-sink",
             "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % socket_path],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if harness.wait_until(lambda: subprocess.run(["pactl", "info"], env=env,
                                                     capture_output=True).returncode == 0, 10):
            self.env = {"PULSE_SERVER": env["PULSE_SERVER"]}
        else:
            self.stop()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


class UnderAWindowManager(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("openbox", "wmctrl", "xprop", "xdotool", "import"):
            if shutil.which(tool) is None:
                raise RuntimeError("%s is not installed (scripts/install-deps.sh)" % tool)
        cls.tmp = tempfile.TemporaryDirectory()
        cls.xvfb = Xvfb(SCREEN)
        cls.env = dict(os.environ, DISPLAY=cls.xvfb.display)
        cls.env.setdefault("XDG_RUNTIME_DIR", "/tmp")
        cls.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=cls.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # openbox owns the screen once it announces itself on the root window.
        if not harness.wait_until(lambda: "window id" in cls.root("_NET_SUPPORTING_WM_CHECK"), 10):
            cls.tearDownClass()
            raise RuntimeError("openbox did not start")
        cls.pulse = PulseAudio(cls.tmp.name)
        path = os.path.join(cls.tmp.name, "vantry-on-x")
        extra = "".join("%s=%s " % item for item in cls.pulse.env.items())
        with open(path, "w") as f:
            f.write('#!/bin/sh\n%sQT_QPA_PLATFORM=xcb DISPLAY=%s exec "%s" "$@"\n'
                    % (extra, cls.xvfb.display, os.path.abspath(os.path.join(harness.BIN,
                                                                             "vantry"))))
        os.chmod(path, 0o755)
        cls.client_script = path

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "pulse", None):
            cls.pulse.stop()
        cls.openbox.terminate()
        cls.openbox.wait(10)
        cls.xvfb.stop()
        cls.tmp.cleanup()

    # --- the X server as the window manager has it --------------------------

    @classmethod
    def root(cls, prop):
        return subprocess.run(["xprop", "-root", prop], env=cls.env, capture_output=True,
                              text=True, timeout=10).stdout

    def stacking(self):
        """The managed windows, bottom to top."""
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+",
                                               self.root("_NET_CLIENT_LIST_STACKING"))]

    def geometry(self, window):
        """(x, y, width, height) as wmctrl lists it."""
        out = subprocess.run(["wmctrl", "-l", "-G"], env=self.env, capture_output=True,
                             text=True, timeout=10).stdout
        for line in out.splitlines():
            fields = line.split()
            if int(fields[0], 16) == window:
                return tuple(int(v) for v in fields[2:6])
        return None

    def maximised(self, window):
        state = subprocess.run(["xprop", "-id", str(window), "_NET_WM_STATE"], env=self.env,
                               capture_output=True, text=True, timeout=10).stdout
        return "MAXIMIZED_VERT" in state and "MAXIMIZED_HORZ" in state

    def find(self, name, timeout=20):
        """The id of the mapped window of this exact title, or None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ids = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(name)],
                env=self.env, capture_output=True, text=True, timeout=10).stdout.split()
            if ids:
                return int(ids[0])
            time.sleep(0.2)
        return None

    def run_tool(self, *args):
        subprocess.run(args, env=self.env, check=True, timeout=10)

    def screenshot(self, name):
        """The screen as a PNG; kept in VANTRY_SHOTS when that is set."""
        folder = os.environ.get("VANTRY_SHOTS") or self.tmp.name
        path = os.path.join(folder, name)
        self.run_tool("import", "-window", "root", path)
        return path

    @staticmethod
    def pixel(path, x, y):
        """(r, g, b) of one pixel of a screenshot."""
        out = subprocess.run(["convert", path, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                              "txt:-"], capture_output=True, text=True, timeout=20).stdout
        rgb = re.search(r"#([0-9A-Fa-f]{6})", out).group(1)
        return tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))

    # --- the sitting ---------------------------------------------------------

    def sit_down(self):
        self.caption = harness.unique_title("wm table")
        self.listener = GameListener()
        self.addCleanup(self.listener.close)
        while not instance_lock_free():  # another test's client is still ending
            time.sleep(0.2)
        self.lobby = Lobby("--headless", "--title", harness.unique_title("wm lobby"),
                           "--caption", self.caption, "--port", str(self.listener.port),
                           "--account", "alice", "--key", "k3y", "--client", self.client_script,
                           env=harness.client_env())
        self.addCleanup(self.lobby.stop)
        self.listener.accept(timeout=20)
        self.assertEqual(self.listener.read_frames(1), [harness.login_frame("alice", "k3y")])
        self.frames = ClientFrames(self.listener.conn)
        for f in [login_accepted(), join(1, "alice", "爱丽丝"), join(2, "bot1", "左家"),
                  join(4, "bot2", "对家"), join(8, "bot3", "右家"), deal_start()]:
            self.listener.send(f)
        self.assertTrue(self.lobby.wait_for(lambda: self.lobby.count(0x467) >= 1, 15),
                        "the deal starts")
        self.table = self.find(self.caption)
        self.assertIsNotNone(self.table, "the table window is mapped")

    def next_frame(self, seconds):
        got = self.frames.next(seconds)
        return got[1] if got else None

    def test_one_sitting_under_openbox(self):
        self.sit_down()
        table = self.table

        # The table opens maximised: the window manager knows it as such.
        self.assertTrue(harness.wait_until(
            lambda: self.maximised(table) and self.geometry(table) == (0, 0) + SCREEN, 10),
            "the table fills the screen: %r" % (self.geometry(table),))

        # Keyboard play right after sitting down, with no click anywhere: the
        # player's turn with 20 s on the clock, then H (hint) and Enter (play).
        self.listener.send(play(8, OWN_SEAT, 2, [(1, 4, 80)], seconds=20))
        time.sleep(1.0)  # the turn reaches the table (frames go out every two ticks)
        self.run_tool("xdotool", "key", "h")
        self.run_tool("xdotool", "key", "Return")
        played = self.next_frame(4.0)
        self.assertIsNotNone(played, "H and Enter play long before the clock runs out")
        self.assertEqual((played[3], played[15]), (7, 2), "a play of cards")

        # The deal log, opened by its key and closed by its button, hands the
        # keyboard back to the table: P passes the next turn.
        self.run_tool("xdotool", "key", "l")
        deal_log = self.find("牌局记录", timeout=5)
        self.assertIsNotNone(deal_log, "L opens the deal log")
        self.run_tool("xdotool", "mousemove", "--window", str(deal_log), *DEAL_LOG_CLOSE,
                      "click", "1")
        self.assertTrue(harness.wait_until(lambda: self.find("牌局记录", 0.5) is None, 5))
        self.listener.send(play(8, OWN_SEAT, 2, [(1, 7, 81)], seconds=20))
        time.sleep(1.0)
        self.run_tool("xdotool", "key", "p")
        passed = self.next_frame(4.0)
        self.assertIsNotNone(passed, "P passes with the deal log closed")
        self.assertEqual((passed[3], passed[15]), (7, 1), "a pass")

        # The window manager's close during the deal asks, as 退出 does.
        close_window(self.xvfb.display, table)
        exit_window = self.find("退出", timeout=5)
        self.assertIsNotNone(exit_window, "the exit confirmation opens")
        self.assertGreater(self.stacking().index(exit_window), self.stacking().index(table))
        self.assertIsNone(self.lobby.proc.poll())
        self.assertFalse(self.lobby.exited.is_set(), "the client is still there")
        self.run_tool("xdotool", "key", "Escape")  # the table's Escape closes it again
        self.assertTrue(harness.wait_until(lambda: self.find("退出", timeout=0.5) is None, 5))

        # The settlement: the board stands above the maximised table, and
        # stays there after a click on the table (on the players' bar: a
        # click on the felt itself puts the boards away).
        for seat, won in ((1, True), (2, False), (4, True), (8, False)):
            self.listener.send(settlement(seat, won))
        board = self.find("战绩板")
        self.assertIsNotNone(board, "the settlement board opens")
        self.assertTrue(harness.wait_until(
            lambda: self.stacking().index(board) > self.stacking().index(table), 5),
            "the board is above the table: %r" % self.stacking())
        self.run_tool("xdotool", "mousemove", *PLAYERS_BAR, "click", "1")
        time.sleep(1.0)
        self.assertIn(board, self.stacking())
        self.assertGreater(self.stacking().index(board), self.stacking().index(table),
                           "a click on the table does not bury the board")
        self.screenshot("wm-1280x1024-board.png")

        # Escape on the maximised table (which the click made active) asks to
        # leave, above the table, and a click on the felt does not bury that.
        self.run_tool("xdotool", "key", "Escape")
        exit_window = self.find("退出", timeout=5)
        self.assertIsNotNone(exit_window, "Escape on the maximised table asks to leave")
        self.run_tool("xdotool", "mousemove", *FELT, "click", "1")
        time.sleep(1.0)
        self.assertGreater(self.stacking().index(exit_window), self.stacking().index(table))
        self.screenshot("wm-1280x1024-exit.png")
        self.run_tool("xdotool", "key", "Escape")
        self.assertTrue(harness.wait_until(lambda: self.find("退出", timeout=0.5) is None, 5))

        # Sized by the window manager: the table keeps the size it is given,
        # and its frame is painted whole at that size.
        self.run_tool("wmctrl", "-i", "-r", str(table), "-b",
                      "remove,maximized_vert,maximized_horz")
        self.run_tool("wmctrl", "-i", "-r", str(table), "-e", "0,40,30,900,700")
        self.assertTrue(harness.wait_until(lambda: self.geometry(table) == (40, 30, 900, 700), 5),
                        "resized: %r" % (self.geometry(table),))
        time.sleep(1.5)
        self.assertEqual(self.geometry(table), (40, 30, 900, 700), "and it stays so")
        self.assertFalse(self.maximised(table))
        shot = self.screenshot("wm-1280x1024-resized.png")
        for x, y in ((40 + 900 - 3, 30 + 350), (40 + 450, 30 + 700 - 3)):
            self.assertNotEqual(self.pixel(shot, x, y), NAVY, "the frame's edge at %d,%d" % (x, y))
        self.run_tool("wmctrl", "-i", "-r", str(table), "-b", "add,maximized_vert,maximized_horz")
        self.assertTrue(harness.wait_until(
            lambda: self.maximised(table) and self.geometry(table) == (0, 0) + SCREEN, 5),
            "maximised again: %r" % (self.geometry(table),))

        # A double click on the title strip brings it back to that size, a
        # drag of its right edge widens it, and a double click maximises it.
        self.run_tool("xdotool", "mousemove", "490", "10", "click", "--repeat", "2", "--delay",
                      "80", "1")
        self.assertTrue(harness.wait_until(lambda: self.geometry(table) == (40, 30, 900, 700), 5),
                        "restored: %r" % (self.geometry(table),))
        self.assertFalse(self.maximised(table))
        self.run_tool("xdotool", "mousemove", "937", "380", "mousedown", "1")
        for x in (980, 1040, 1100):
            time.sleep(0.2)
            self.run_tool("xdotool", "mousemove", str(x), "380")
        time.sleep(0.3)
        self.run_tool("xdotool", "mouseup", "1")
        self.assertTrue(harness.wait_until(lambda: self.geometry(table)[2] > 1000, 5),
                        "widened by its edge: %r" % (self.geometry(table),))
        self.run_tool("xdotool", "mousemove", "490", "40", "click", "--repeat", "2", "--delay",
                      "80", "1")
        self.assertTrue(harness.wait_until(
            lambda: self.maximised(table) and self.geometry(table) == (0, 0) + SCREEN, 5),
            "maximised from its strip: %r" % (self.geometry(table),))
        self.assertIsNone(self.lobby.proc.poll())


if __name__ == "__main__":
    unittest.main()
