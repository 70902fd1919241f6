"""A sitting through a faulty link: the real client, started by the stand-in
lobby, plays deals at a lone table of the practice server through the relay
of tests/support/faulty_link.py, which breaks the link on a seeded schedule
(stalls, bytes in odd pieces, cuts, half-open connections, refused
connections). Judged from the server's log:

- every deal dealt is settled, and the client's seat is never given to a bot;
- no play or declaration of the client is refused (a frame sent twice, sent
  out of turn, or a card played again after the server played it in the
  client's name would be);
- the client never ends and shows no message box;
- after each fault the server hears from the client again (a reconnection,
  or its next frame) within the client's reconnection time.

By default a short run (3 deals, the seed drawn and printed). The long run:

  VANTRY_FAULTY_DEALS=20 VANTRY_FAULTY_KINDS=stall,trickle,cut,halfopen,deafserver,refuse \\
    python3 -m unittest -v faulty_link_test     # in tests/integration, VANTRY_BIN set

VANTRY_FAULTY_SEED repeats a schedule; VANTRY_FAULTY_GAP=MIN,MAX sets the
seconds between faults (default 20,60) and VANTRY_FAULTY_COUNT how many there
are in all (default: no end).
"""

import os
import random
import re
import sys
import threading
import time
import unittest

import harness
from harness import Lobby

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import faulty_link  # noqa: E402

ACCOUNT = "player1"
# The client's reconnection cycle: a retry every 3 s, 21 attempts.
RECONNECT_LIMIT_S = 3 * 21
# A half-open link is only noticed by the receive watchdog (500 s in a deal)
# and then the lobby seats the client again.
WATCHDOG_LIMIT_S = 500 + 30
TURN_S = 2
# The client acts about a second after its turn time; a stalled play must
# still come in before the server acts in its place, on a busy machine too.
GRACE_S = 6
LINK_FAULTS = ("cut", "halfopen", "deafserver", "refuse")


class ServerLog:
    """The server's log, each line stamped with the monotonic time it was read."""

    def __init__(self, path):
        self.path = path
        self.lines = []  # (time, line)
        self.stopping = False
        self.thread = threading.Thread(target=self._follow, daemon=True)
        self.thread.start()

    def _follow(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            pending = ""
            while not self.stopping:
                chunk = f.read()
                if not chunk:
                    time.sleep(0.05)
                    continue
                pending += chunk
                *whole, pending = pending.split("\n")
                now = time.monotonic()
                self.lines.extend((now, line) for line in whole)

    def stop(self):
        self.stopping = True
        self.thread.join(2)

    def count(self, pattern):
        r = re.compile(pattern)
        return sum(1 for _, line in list(self.lines) if r.search(line))

    def first_after(self, t, pattern):
        r = re.compile(pattern)
        for when, line in list(self.lines):
            if when >= t and r.search(line):
                return when
        return None


class FaultyLinkSitting(unittest.TestCase):
    def setUp(self):
        self.deals = int(os.environ.get("VANTRY_FAULTY_DEALS", "3"))
        self.seed = int(os.environ.get("VANTRY_FAULTY_SEED", random.randint(1, 1 << 20)))
        kinds = os.environ.get("VANTRY_FAULTY_KINDS", "stall,trickle,cut,deafserver,refuse")
        gap = tuple(float(x) for x in os.environ.get("VANTRY_FAULTY_GAP", "20,60").split(","))
        print("faulty link seed %d, kinds %s, a fault every %g-%g s, %d deals"
              % (self.seed, kinds, gap[0], gap[1], self.deals), file=sys.stderr)
        # Stalls shorter than the grace, so that a stalled play still comes in time.
        count = os.environ.get("VANTRY_FAULTY_COUNT")
        schedule = faulty_link.Schedule(self.seed, kinds.split(","), gap, stall=(0.5, 2.5),
                                        count=int(count) if count else None)
        # The seat is kept longer than the watchdog takes to notice a half-open link.
        self.server = harness.PracticeServer(
            "faulty", "--turn-time", str(TURN_S), "--grace", str(GRACE_S), "--bot-delay", "100",
            "--ready-time", "3", "--unattended-limit", "0", "--reconnect-wait", "900",
            "--seed", str(self.seed))
        self.addCleanup(self.server.stop)
        self.log = ServerLog(self.server.log_path)
        self.addCleanup(self.log.stop)
        # The launch argument carries ports up to 32767.
        self.link, loop = faulty_link.run_in_thread(
            self.server.port, schedule, harness.free_port(),
            log=lambda line: print(line, file=sys.stderr, flush=True))
        self.addCleanup(faulty_link.stop_in_thread, self.link, loop)

    def test_a_sitting_through_a_faulty_link_completes_its_deals_in_the_same_seat(self):
        title = harness.unique_title("faulty lobby")
        lobby = Lobby("--headless", "--title", title, "--caption", title + " table", "--server",
                      "127.0.0.1", "--port", str(self.link.port), "--account", ACCOUNT)
        self.addCleanup(lobby.stop)
        log = self.log
        started = time.monotonic()
        deadline = started + 90 + self.deals * 75
        def restores():
            return sum(1 for m in list(lobby.messages) if m[0] == 0x112 and m[1] == 0xF120)

        sat_again = 0
        restores_before = restores()
        while log.count(r"out type 9 .*settlement seat") < 4 * self.deals:
            halfopen = sum(1 for f in list(self.link.faults) if f[1] == "halfopen")
            self.assertLess(time.monotonic(), deadline + halfopen * WATCHDOG_LIMIT_S,
                            "the deals did not finish in time")
            self.assertFalse(lobby.exited.is_set(),
                             "the client ended: " + "\n".join(lobby.all_lines[-20:]))
            # After its watchdog gave a half-open table up, the client restores
            # the lobby, and the player sits down again from there.
            if halfopen <= sat_again:
                restores_before = restores()
            elif restores() > restores_before:
                lobby.command("connect")
                sat_again += 1
            time.sleep(0.2)
        elapsed = time.monotonic() - started
        time.sleep(1)
        lines = [line for _, line in list(log.lines)]
        text = "\n".join(lines)

        # A deal start may go out again to a client that lost track of the deal.
        deals_dealt = set(re.findall(r"out type 1 .*: deal start seat .* key (\d+)", text))
        settled = log.count(r"out type 9 .*settlement seat") // 4
        self.assertGreaterEqual(settled, len(deals_dealt) - 1, "a deal dealt was not settled")
        self.assertIsNone(re.search(r"leave %s|reconnection refused|login refused" % ACCOUNT, text),
                          "the client's seat was given up")
        complaints = [line for line in lines if re.search(r"rejected|malformed|unexpected", line)]
        self.assertEqual(complaints, [], "the server refused frames of the client")
        self.assertFalse(lobby.exited.is_set(), "the client ended")
        boxes = [line for line in list(lobby.all_lines) if "message box:" in line]
        self.assertEqual(boxes, [], "the client showed a message box")

        resumes = self.resume_times()
        reconnections = log.count(r"out type 29 .*reconnect result 1")
        logins = log.count(r'in  type 18 .*login account "%s"' % ACCOUNT)
        counts = self.link.counts()
        print("faulty link report: seed %d, %d deals in %.0f s, faults %s, %d reconnections, "
              "%d logins, %d connections refused, longest time to resume %.1f s"
              % (self.seed, settled, elapsed,
                 ", ".join("%s %d" % kv for kv in sorted(counts.items())) or "none",
                 reconnections, logins, self.link.refused,
                 max((t for _, t in resumes), default=0.0)), file=sys.stderr)
        for kind, t in resumes:
            limit = WATCHDOG_LIMIT_S if kind == "halfopen" else RECONNECT_LIMIT_S
            self.assertLess(t, limit, "play resumed %.1f s after a %s" % (t, kind))
        self.assertEqual(len(resumes), len(self.link.faults), "play never resumed after a fault")

    def resume_times(self):
        """(kind, seconds) for each fault: until the server accepted the client
        back (link faults) or heard a frame from it after the fault's end."""
        out = []
        for when, kind, _, length in self.link.faults:
            if kind in LINK_FAULTS:
                back = self.log.first_after(
                    when, r"out type 29 .*reconnect result 1|in  type 18 ")
            else:
                back = self.log.first_after(when + length, r"connection \d+: (in |out)")
            if back is not None:
                out.append((kind, back - when))
        return out


if __name__ == "__main__":
    unittest.main()
