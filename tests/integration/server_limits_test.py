"""The practice server's limits on what one connection may cost: queued output,
time before the login, the number of connections, and what one address may
open. Each closes the connection with a line in the server's log, and the
server goes on serving others."""

import os
import re
import resource
import socket
import subprocess
import time
import unittest

import harness
from harness import FRAME, PracticeServer


def chat_frame(text):
    frame = bytearray(FRAME)
    frame[3] = 19
    data = text.encode("ascii")
    frame[16:16 + len(data)] = data
    return bytes(frame)


def vm(pid, field):
    """A field of /proc/PID/status in kB."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def connect(port, receive_buffer=None):
    s = socket.socket()
    if receive_buffer:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    s.connect(("127.0.0.1", port))
    return s


def closed_by_server(s, timeout):
    """True when the server ends the connection within the time (reads what it sent)."""
    s.settimeout(timeout)
    deadline = time.monotonic() + timeout
    try:
        while time.monotonic() < deadline:
            if not s.recv(65536):
                return True
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False
    return False


def logs_in(port):
    """True when a fresh player logs in and gets a frame back."""
    with connect(port) as s:
        s.sendall(harness.login_frame("bob", "k3y"))
        s.settimeout(10)
        got = b""
        while len(got) < FRAME:
            chunk = s.recv(FRAME - len(got))
            if not chunk:
                return False
            got += chunk
        return True


class ServerLimits(unittest.TestCase):
    def server(self, *options):
        server = PracticeServer("limits", "--bot-delay", "50", *options)
        self.addCleanup(server.stop)
        deadline = time.monotonic() + 10
        while "listening" not in server.log() and time.monotonic() < deadline:
            time.sleep(0.05)
        return server

    def wait_log(self, server, text, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if text in server.log():
                return True
            time.sleep(0.1)
        return False

    def test_a_client_that_never_reads_is_closed_and_the_server_does_not_grow(self):
        server = self.server("--max-output", "262144")
        pid = server._process.pid
        flooder = connect(server.port, receive_buffer=4096)
        self.addCleanup(flooder.close)
        flooder.sendall(harness.login_frame("alice", "k3y"))
        time.sleep(0.5)
        before = vm(pid, "VmRSS")
        # Up to 51 MB of chat, relayed back to a client that reads none of it.
        chat = chat_frame("flood " * 30) * 64
        sent = 0
        try:
            flooder.settimeout(20)
            while sent < 51 << 20:
                flooder.sendall(chat)
                sent += len(chat)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.assertTrue(self.wait_log(server, "closed: the client does not read"),
                        server.log()[-2000:])
        self.assertLess(sent, 51 << 20, "the server closed the connection before the flood ended")
        grown = vm(pid, "VmHWM") - before
        self.assertLess(grown, 16 * 1024, "peak RSS grew by %d kB" % grown)
        self.assertTrue(logs_in(server.port))

    def test_a_connection_without_a_login_is_closed_after_the_time_out(self):
        server = self.server("--login-timeout", "1")
        silent = connect(server.port)
        self.addCleanup(silent.close)
        self.assertTrue(closed_by_server(silent, 5))
        self.assertTrue(self.wait_log(server, "closed: no login in time"))
        # A player who logs in at once stays past the time-out.
        with connect(server.port) as player:
            player.sendall(harness.login_frame("alice", "k3y"))
            self.assertFalse(closed_by_server(player, 2))

    def test_connections_beyond_the_cap_are_closed_at_once(self):
        server = self.server("--max-connections", "2")
        first, second = connect(server.port), connect(server.port)
        self.addCleanup(first.close)
        self.addCleanup(second.close)
        third = connect(server.port)
        self.addCleanup(third.close)
        self.assertTrue(closed_by_server(third, 5))
        self.assertTrue(self.wait_log(server, "closed: already 2 connections"))
        first.close()
        time.sleep(0.3)
        self.assertTrue(logs_in(server.port))

    def test_one_address_opening_a_thousand_connections_does_not_lock_another_out(self):
        server = self.server("--ready-time", "2")
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4096), hard))
        self.addCleanup(resource.setrlimit, resource.RLIMIT_NOFILE, (soft, hard))
        # One device (127.0.0.2) opens 1,000 connections and logs in on each.
        flood = []
        self.addCleanup(lambda: [s.close() for s in flood])
        for i in range(1000):
            s = socket.socket()
            s.bind(("127.0.0.2", 0))
            try:
                s.connect(("127.0.0.1", server.port))
                s.sendall(harness.login_frame("dev%d" % i, "k3y"))
            except OSError:
                pass  # closed by the server before the login went out
            flood.append(s)
        self.assertTrue(self.wait_log(server, "closed: too many connections"))
        self.assertTrue(self.wait_log(server, "closed: too many logins"))
        # One line for each limit, not one per connection closed.
        closings = re.findall(r"closed: too many .* from 127.0.0.2", server.log())
        self.assertLessEqual(len(closings), 3)

        # Another device still sits down and is dealt a hand.
        with socket.socket() as player:
            player.connect(("127.0.0.1", server.port))
            player.sendall(harness.login_frame("bob", "k3y"))
            player.settimeout(10)
            got = b""
            dealt = False
            while not dealt:
                chunk = player.recv(65536)
                self.assertTrue(chunk, "the server closed the other device's connection")
                got += chunk
                frames = [got[i:i + FRAME] for i in range(0, len(got) - FRAME + 1, FRAME)]
                dealt = any(f[3] == 1 and f[11] == 0 for f in frames)

    def test_limits_out_of_range_are_refused(self):
        for option, value in [("--max-output", "100"), ("--login-timeout", "0"),
                              ("--max-connections", "0"), ("--max-per-address", "0"),
                              ("--logins-per-minute", "0")]:
            result = subprocess.run([os.path.join(harness.BIN, "vantry-server"), "--port", "0",
                                     option, value], capture_output=True, timeout=10)
            self.assertEqual(result.returncode, 2, option)
            self.assertIn(option.encode(), result.stderr)


if __name__ == "__main__":
    unittest.main()
