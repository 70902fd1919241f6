"""A path that dies without a word: the real client, seated by the stand-in
lobby at a table of the practice server, loses every packet of its connection
right after a deal's settlement, as when a router forgets the connection.
Nothing closes: the server sends nothing until the next deal and the client's
keep-alives go unanswered. The client must notice by itself, well before its
in-deal watchdog (500 s) would give the table up, and reconnect on a new
connection; the sitting goes on in the same seat.

The packets are dropped with nftables in a network namespace of the test's
own, so the test needs root; without it, it is skipped."""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest

import harness

ACCOUNT = "player1"
SETTLEMENT = r"out type 9 "
DEAD_PATH_LIMIT = 30  # seconds: the client's limit for a connection that stays dead


def in_own_namespace():
    return os.environ.get("VANTRY_DEAD_PATH_NETNS") == "1"


def nft(*words):
    subprocess.run(["nft", *words], check=True)


def client_port(server_port, pid):
    """The client's own port of its connection to the server."""
    lines = subprocess.run(["ss", "-tnpH", "state", "established", "( dport = :%d )" % server_port],
                           capture_output=True, text=True, check=True).stdout.splitlines()
    for line in lines:
        if "pid=%d," % pid in line:
            return int(line.split()[2].rsplit(":", 1)[1])
    return None


class DeadPath(unittest.TestCase):
    def setUp(self):
        self.server = harness.PracticeServer(
            "dead-path", "--turn-time", "3", "--grace", "4", "--bot-delay", "100",
            "--ready-time", "3", "--unattended-limit", "0", "--seed", "3",
            "--reconnect-wait", "240")
        self.addCleanup(self.server.stop)

    def wait(self, predicate, timeout, what):
        self.assertTrue(harness.wait_until(predicate, timeout, step=0.1), "timed out: " + what)

    def test_a_path_that_dies_between_deals_is_noticed_and_the_client_reconnects(self):
        lobby = harness.lobby_at_server(self, self.server, ACCOUNT, "dead path lobby")
        lobby.command("sit")
        log = self.server.log

        def joins():
            return re.findall(r'out type 20 .*join seat (\d+) "%s"' % ACCOUNT, log())

        def settlements():
            return len(re.findall(SETTLEMENT, log()))

        self.wait(lambda: joins(), 20, "the client to sit down")
        seat = joins()[0]
        self.wait(lambda: settlements() >= 4, 150, "the first deal's settlement")

        # The connection dies: every packet of it is lost from now on; a new
        # connection goes through.
        port = client_port(self.server.port, lobby.client_pid)
        self.assertIsNotNone(port, "the client's connection")
        nft("add", "table", "inet", "deadpath")
        self.addCleanup(subprocess.run, ["nft", "delete", "table", "inet", "deadpath"],
                        stderr=subprocess.DEVNULL)
        for hook in ("input", "output"):
            nft("add", "chain", "inet", "deadpath", hook,
                "{ type filter hook %s priority 0; }" % hook)
            for way in ("sport", "dport"):
                nft("add", "rule", "inet", "deadpath", hook, "tcp", way, str(port), "drop")
        dead_at = time.monotonic()

        # The client gives the dead connection up by itself and reconnects.
        self.wait(lambda: re.search(r"out type 29 .*reconnect result 1", log()),
                  DEAD_PATH_LIMIT + 30, "the server to accept the client's reconnection")
        resumed = time.monotonic() - dead_at
        text = log()
        self.assertNotRegex(text, r"reconnection refused|leave %s|rejected|malformed" % ACCOUNT)
        self.assertFalse(lobby.exited.is_set(), "the client ended")
        self.assertEqual(joins()[-1], seat, "the same seat")

        # The sitting goes on: another deal is settled with the client there.
        settled = settlements()
        self.wait(lambda: settlements() >= settled + 4, 150, "a settlement after the reconnection")
        after = log()[log().rindex("reconnect result 1"):]
        self.assertIsNone(re.search(r"rejected|malformed|unexpected|leave %s" % ACCOUNT, after),
                          after[-3000:])
        self.assertFalse(lobby.exited.is_set(), "the client ended")
        print("the connection died; the client was back at its seat %.1f s later" % resumed)


def main():
    if in_own_namespace():
        unittest.main()
        return
    if os.geteuid() != 0 or not shutil.which("nft") or not shutil.which("unshare"):
        print("DEAD PATH TEST SKIPPED: it needs root, nftables and unshare")
        return
    # The same test again, in a network namespace of its own: its rules drop
    # no one else's packets, and its client's lock is its own.
    env = dict(os.environ, VANTRY_DEAD_PATH_NETNS="1")
    command = "ip link set lo up && exec %s %s %s" % (sys.executable, os.path.abspath(__file__),
                                                     " ".join(sys.argv[1:]))
    sys.exit(subprocess.run(["unshare", "-n", "sh", "-c", command], env=env).returncode)


if __name__ == "__main__":
    main()
