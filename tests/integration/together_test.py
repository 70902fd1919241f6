"""Playing together: three protocol players sit at a shared table of the
practice server, the stand-in lobby lists it from the status query and seats
the real client there, and a deal is played. The client's records name the
other people."""

import json
import os
import re
import socket
import subprocess
import unittest

import harness


def status(port):
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        s.sendall(b"tables\n")
        answer = b""
        while chunk := s.recv(65536):
            answer += chunk
    return json.loads(answer)


def shared_table(port, name):
    for table in status(port)["tables"]:
        if table["name"] == name:
            return table
    return None


class PlayTogether(unittest.TestCase):
    def setUp(self):
        self.info_file = os.path.join(harness.BIN, "info.qv")
        if os.path.exists(self.info_file):
            os.remove(self.info_file)
        self.status_port = harness.free_port()
        # Short turns; the friends wait up to a minute for the client to come, and
        # once the table is full the deal starts within five seconds.
        self.server = harness.PracticeServer(
            "together", "--turn-time", "2", "--grace", "2", "--bot-delay", "20",
            "--ready-time", "5", "--seed", "5", "--gather-time", "60",
            "--status-port", str(self.status_port))
        self.addCleanup(self.server.stop)
        self.assertTrue(self.wait(lambda: self.query() is not None, 10), "the status answers")

    def query(self):
        try:
            return status(self.status_port)
        except OSError:
            return None

    @staticmethod
    def wait(predicate, timeout):
        return harness.wait_until(predicate, timeout, step=0.2)

    def test_the_client_and_three_protocol_players_play_a_deal_at_one_table(self):
        friends = subprocess.Popen(
            [os.path.join(harness.BIN, "server_load"), "--connect", str(self.server.port),
             "--players", "3", "--table", "friends", "--deals", "1", "--seconds", "240"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.addCleanup(lambda: friends.poll() is None and friends.kill())

        def people():
            table = shared_table(self.status_port, "friends")
            return [] if table is None else [
                s["name"] for s in table["seats"] if s["occupant"] == "person"]
        self.assertTrue(self.wait(lambda: len(people()) == 3, 20), people())
        table = shared_table(self.status_port, "friends")
        self.assertEqual(table["state"], "gathering")
        self.assertTrue(table["open"])

        lobby = harness.lobby_at_server(self, self.server, "player1", "together lobby",
                                        "--status-port", str(self.status_port))
        lobby.command("tables")
        self.assertTrue(lobby.wait_for(lambda: "tables end" in lobby.all_lines))
        listed = [line for line in lobby.all_lines if line.startswith("table friends ")]
        self.assertEqual(len(listed), 1, lobby.all_lines)
        self.assertRegex(listed[0], r"^table friends gathering open ")
        for name in ("friend1", "friend2", "friend3"):
            self.assertIn(name, listed[0])

        lobby.command("sit friends")
        self.assertTrue(self.wait(lambda: len(people()) == 4, 30), "the client sits down")
        try:
            out, _ = friends.communicate(timeout=240)
        except subprocess.TimeoutExpired:
            friends.kill()
            out, _ = friends.communicate()
        self.assertEqual(friends.returncode, 0, out)
        log = self.server.log()
        self.assertIsNone(re.search(r"rejected|malformed", log, re.I), log[-3000:])

        # The deal was settled on the client, and its records board names
        # the other people at the table.
        def settled():
            if not os.path.exists(self.info_file):
                return False
            with open(self.info_file, "rb") as f:
                return b"[juNum:1]" in f.read()
        self.assertTrue(self.wait(settled, 30))
        with open(self.info_file, "rb") as f:
            info = f.read()
        section = info[info.index(b"[juNum:1]"):]
        names = re.findall(rb"name\( \d \)=([^\r\n]*)", section)[:4]
        self.assertEqual(sorted(names), [b"friend1", b"friend2", b"friend3", b"player1"])


if __name__ == "__main__":
    unittest.main()
