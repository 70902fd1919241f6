"""The window shell of the real client: the stand-in lobby's messages (status
query, close request in its three states, leave, connect again), a burst of
posts to a lobby that reads only once a second, and the ways out of the table
tried on an X server: the exit button, Escape and the window manager's close
(which asks first during a deal)."""

import ctypes
import os
import re
import socket
import subprocess
import time
import unittest

import harness
from harness import FRAME, GameListener, Lobby
from table_turns_test import (ClientFrames, OnXServer, deal_start, instance_lock_free, join,
                              login_accepted)

SIT_AT_TABLE = [join(1, "alice", "爱丽丝"), join(2, "bot1", "左家"), join(4, "bot2", "对家"),
                join(8, "bot3", "右家")]
SCREEN = (1024, 768)
# The exit button AnNiu(8): the 60 x 30 button at (858, 731) of the 1024 x 768 table.
EXIT_BUTTON = (888, 746)
# frmExit's confirm button pbCloseMe: 65 x 30 at (70, 106) of the window.
CONFIRM = (102, 121)


def is_leave(f):
    return f[3] == 16 and f[15] == 0


class Seated:
    """A client started by the headless lobby against a game server scripted
    here, logged in at a full table."""

    def __init__(self, test, env=None, client=None, deal=False):
        self.title = harness.unique_title("shell lobby")
        self.caption = harness.unique_title("shell table")
        self.listener = GameListener()
        test.addCleanup(self.listener.close)
        while not instance_lock_free():  # another test's client is still ending
            time.sleep(0.2)
        args = ["--headless", "--title", self.title, "--caption", self.caption,
                "--port", str(self.listener.port), "--account", "alice", "--key", "k3y"]
        if client:
            args += ["--client", client]
        self.lobby = Lobby(*args, env=env)
        test.addCleanup(self.lobby.stop)
        self.listener.accept(timeout=15)
        test.assertEqual(self.listener.read_frames(1), [harness.login_frame("alice", "k3y")])
        self.frames = ClientFrames(self.listener.conn)
        self.test = test
        self.deal = deal

    def seat(self):
        logins = self.lobby.count(0x303)
        for f in [login_accepted()] + SIT_AT_TABLE + ([deal_start()] if self.deal else []):
            self.listener.send(f)
        # The client tells the lobby of the accepted login, and of the deal start.
        self.expect(lambda: self.lobby.count(0x303) > logins, "the login is accepted")
        if self.deal:
            self.expect(lambda: self.lobby.count(0x467) >= 1, "the deal starts")
        else:
            time.sleep(0.6)  # the joins are dispatched one frame per two 50 ms ticks

    def expect(self, predicate, what, timeout=10):
        self.test.assertTrue(self.lobby.wait_for(predicate, timeout), what + "\n" +
                             "\n".join(self.lobby.all_lines[-20:]))

    def replies(self):
        return [m for m in self.lobby.messages if m[0] in (0x400, 0x465, 0x466)]

    def ask(self, command, reply):
        before = len(self.replies())
        self.lobby.command(command)
        self.expect(lambda: len(self.replies()) > before, "an answer to " + command)
        self.test.assertEqual(self.replies()[before:], [(reply, 0, 0)], command)

    def leave_frames(self, seconds):
        """The leave frames that arrive within `seconds`."""
        leaves = []
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            got = self.frames.next(max(0.05, deadline - time.monotonic()))
            if got and is_leave(got[1]):
                leaves.append(got[1])
        return leaves


class LobbyMessages(unittest.TestCase):
    def test_status_close_leave_and_connect_again(self):
        t = Seated(self, env=harness.client_env(), deal=True)
        # The login frame has gone out and no result has come back yet.
        t.ask("close", 0x466)
        t.seat()
        t.ask("status", 0x465)
        t.ask("close", 0x465)
        self.assertEqual(t.leave_frames(0.5), [], "a running deal is not left on a close request")

        t.lobby.command("leave")
        self.assertEqual(len(t.leave_frames(2)), 1, "the lobby's leave sends one leave frame")
        self.assertEqual(len(t.replies()), 3, "leave has no answer")

        # Connect again: a new connection and a new login, announced to the lobby.
        logins = t.lobby.count(0x303)
        t.lobby.command("connect")
        t.listener.accept(timeout=10)
        self.assertEqual(t.listener.read_frames(1)[0][3], 18)
        t.expect(lambda: t.lobby.count(0x303) > logins, "the new login is announced")
        t.ask("close", 0x466)
        t.frames = ClientFrames(t.listener.conn)
        t.deal = False
        t.seat()
        t.ask("status", 0x400)
        t.ask("close", 0x400)
        self.assertEqual(len(t.leave_frames(1.5)), 1, "a close request between deals leaves")
        self.assertIsNone(t.lobby.proc.poll())
        self.assertFalse(t.lobby.exited.is_set(), "the client waits for the lobby")

    def test_a_burst_to_a_lobby_that_reads_once_a_second_arrives_whole_and_in_order(self):
        t = Seated(self, env=harness.client_env())
        t.seat()
        t.ask("status", 0x400)
        t.lobby.command("read-every 1000")
        # Each round: minimised, restored (the client minimises the lobby in
        # return) and asked for its state: 15 rounds, 30 posts to the lobby.
        before = len(t.lobby.messages)
        t.lobby.command(*["minimize", "restore", "status"] * 15)
        expected = [(0x112, 0xF020, 0), (0x400, 0, 0)] * 15
        t.expect(lambda: len(t.lobby.messages) >= before + 30, "every post arrives", timeout=15)
        self.assertEqual(t.lobby.messages[before:], expected)
        self.assertFalse(t.lobby.exited.is_set(), "the client keeps running")


def close_window(display, window):
    """Asks the window to close as a window manager does: WM_DELETE_WINDOW."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]

    d = x11.XOpenDisplay(display.encode())
    try:
        e = ClientMessage()
        e.type = 33  # ClientMessage
        e.window = window
        e.message_type = x11.XInternAtom(d, b"WM_PROTOCOLS", 0)
        e.format = 32
        e.data[0] = x11.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
        e.data[1] = 0  # CurrentTime
        x11.XSendEvent(d, window, 0, 0, ctypes.byref(e))
        x11.XFlush(d)
    finally:
        x11.XCloseDisplay(d)


class ExitPaths(OnXServer):
    screen = SCREEN

    def setUp(self):
        self.t = Seated(self, env=harness.client_env(), client=self.client_script, deal=True)
        self.t.seat()
        self.window = self.find(self.t.caption)

    def find(self, name):
        result = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % re.escape(name)],
            env=self.env, capture_output=True, text=True, timeout=20)
        ids = result.stdout.split()
        self.assertTrue(ids, "the window %r is mapped: %s" % (name, result.stderr))
        return ids[0]

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=10)

    def confirm(self):
        exit_window = self.find("退出")
        self.xdotool("mousemove", "--window", exit_window, *map(str, CONFIRM), "click", "1")

    def assert_left_and_ended(self, since):
        t = self.t
        self.assertEqual(len(t.leave_frames(1.0)), 1, "one leave frame reaches the server")
        self.assertTrue(t.lobby.wait_client_exit(max(0.1, since + 2.0 - time.monotonic())),
                        "the client ends within two seconds")
        self.assertTrue(instance_lock_free(), "a new client can start at once")
        self.assertEqual(t.leave_frames(0.3), [])

    def test_the_exit_button_and_confirm(self):
        # Without its lobby the client has nowhere to wait, so it ends.
        self.t.lobby.command("close-window")
        self.xdotool("mousemove", "--window", self.window, *map(str, EXIT_BUTTON), "click", "1")
        since = time.monotonic()
        self.confirm()
        self.assert_left_and_ended(since)

    def test_escape_and_confirm_hand_the_table_back_to_the_lobby(self):
        self.xdotool("windowfocus", "--sync", self.window)
        self.xdotool("key", "--window", self.window, "Escape")
        self.confirm()
        t = self.t
        self.assertEqual(len(t.leave_frames(1.5)), 1, "one leave frame reaches the server")
        t.expect(lambda: (0x112, 0xF120, 0) in t.lobby.messages, "the lobby is restored")
        self.assertFalse(t.lobby.exited.is_set(), "the client waits, minimised, for the lobby")
        # The lobby gone, the client's own close ends it.
        since = time.monotonic()
        close_window(self.xvfb.display, int(self.window))
        self.assertTrue(t.lobby.wait_client_exit(2.0), "the client ends within two seconds")
        self.assertLess(time.monotonic() - since, 2.0)

    def test_the_window_managers_close_during_a_deal_asks_first(self):
        close_window(self.xvfb.display, int(self.window))
        self.find("退出")
        self.assertEqual(self.t.leave_frames(1.0), [], "nothing is left before the answer")
        self.assertFalse(self.t.lobby.exited.is_set())
        # Without its lobby the client has nowhere to wait, so it ends.
        self.t.lobby.command("close-window")
        since = time.monotonic()
        self.confirm()
        self.assert_left_and_ended(since)
        # A new client starts and connects at once.
        again = Seated(self, env=harness.client_env(), client=self.client_script)
        again.seat()

if __name__ == "__main__":
    unittest.main()
