"""The same seat after a crash: the real client, seated by the stand-in lobby
at a table of the practice server, is killed in the middle of a deal after it
has played a card. The player sits down again from the lobby; the new client
logs in, and the server gives it the seat it held, with the coins, and the
deal so far: the client plays on from the hand the seat holds (a card it had
already played would be refused) to the deal's settlement."""

import os
import re
import signal
import time
import unittest

import harness

ACCOUNT = "player1"
DEAL_START = r"out type 1 token .*: deal start"


class SitAgain(unittest.TestCase):
    def setUp(self):
        # Seed 3 seats the client at seat bit 2, the leader of the first deal:
        # with no input it passes when it may and plays its lowest card when
        # it must lead.
        self.server = harness.PracticeServer(
            "sit-again", "--turn-time", "3", "--grace", "4", "--bot-delay", "100",
            "--ready-time", "2", "--unattended-limit", "0", "--seed", "3")
        self.addCleanup(self.server.stop)

    def wait(self, predicate, timeout, what):
        self.assertTrue(harness.wait_until(predicate, timeout, step=0.1), "timed out: " + what)

    def test_a_client_killed_mid_deal_gets_its_seat_and_hand_back_from_the_lobby(self):
        lobby = harness.lobby_at_server(self, self.server, ACCOUNT, "sit again lobby")
        lobby.command("sit")
        log = self.server.log

        def joins():
            return re.findall(r'out type 20 .*join seat (\d+) "%s" account \S+ coins (\d+)'
                              % ACCOUNT, log())

        self.wait(lambda: joins(), 20, "the client to sit down")
        seat, coins = joins()[0]

        def own_plays():
            return re.findall(r"out type 6 .*play by seat %s \[" % seat, log())

        # Until the client has played a card of a deal that is still going.
        self.wait(lambda: own_plays(), 90, "the client to play a card")
        deals = len(re.findall(DEAL_START, log()))
        settled_before = len(re.findall(r"out type 9 ", log()))
        first_pid = lobby.client_pid
        os.kill(first_pid, signal.SIGKILL)
        self.wait(lobby.exited.is_set, 10, "the lobby to see the client end")
        self.assertEqual(len(re.findall(r"out type 9 ", log())), settled_before,
                         "the deal was still going when the client ended")

        lobby.exited.clear()
        lobby.command("sit")
        self.wait(lambda: lobby.client_pid not in (None, first_pid), 10, "a new client")
        self.wait(lambda: log().count('login account "%s"' % ACCOUNT) >= 2, 20,
                  "the new client to log in")
        self.wait(lambda: len(joins()) >= 2, 10, "the seat to be given back")
        self.assertEqual(joins()[-1], (seat, coins), "the same seat with the same coins")
        text = log()
        resit = text[text.rindex('login account "%s"' % ACCOUNT):]
        self.assertRegex(resit, r"out type 18 .*login result 1 ")
        self.assertEqual(len(re.findall(DEAL_START, resit)), 1,
                         "the deal start of the running deal")

        # The deal goes on with the client's plays accepted, to its settlement.
        self.wait(lambda: len(re.findall(r"out type 9 ", log())) >= settled_before + 4, 120,
                  "the settlement of the deal")
        self.assertEqual(len(re.findall(DEAL_START, log())) - deals, 1,
                         "the same deal, not a new one")
        after = log()[log().rindex('login account "%s"' % ACCOUNT):]
        self.assertIsNone(re.search(r"rejected|malformed|unexpected|leave %s" % ACCOUNT, after),
                          after[-3000:])
        self.assertFalse(lobby.exited.is_set(), "the new client ended")


if __name__ == "__main__":
    unittest.main()
