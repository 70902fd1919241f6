"""The sound path under load, against a real PulseAudio server (pulse.py).

- The stress executable starts, stops and replaces sounds for a while (music
  looping on and off, effects over each other, volumes, missing files) while
  its window is resized and dialogs open; it must end by itself, cleanly, and
  its sounds must have reached the sink. The same with the sound server
  going away for a second and coming back: heard again afterwards.
- The real client sits down at a practice table, plays (music, the deal, the
  bots' plays, its own countdown) and is ended at a random moment of the deal,
  cycle after cycle; every cycle must end cleanly and leave the info file
  whole. Now and then a cycle ends right after a settlement wrote the file.

The sizes come from the environment, so that the long runs are this test:
  VANTRY_STRESS_SECONDS (20)  VANTRY_STRESS_SOUNDS (100000)
  VANTRY_EXIT_CYCLES (20)     VANTRY_EXIT_PLAY_SECONDS (1.5)
and VANTRY_STRESS_DISPLAY puts the stress window on that X server instead of
the offscreen platform.
Each test prints its figures.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import harness
from harness import Lobby
from pulse import PulseServer, Recorder
from test_sound import Recording, write_tone

STRESS = os.environ.get("VANTRY_SOUND_STRESS", os.path.join(harness.BIN, "vantry-sound-stress"))
STRESS_SECONDS = int(os.environ.get("VANTRY_STRESS_SECONDS", "20"))
STRESS_SOUNDS = int(os.environ.get("VANTRY_STRESS_SOUNDS", "100000"))
STRESS_DISPLAY = os.environ.get("VANTRY_STRESS_DISPLAY", "")
EXIT_CYCLES = int(os.environ.get("VANTRY_EXIT_CYCLES", "20"))
EXIT_PLAY_SECONDS = float(os.environ.get("VANTRY_EXIT_PLAY_SECONDS", "1.5"))
# Every tenth cycle (the first included) plays on until a deal is settled.
SETTLE_EVERY = 10

DEAL_START = 0x467
# What PulseAudio or our own exit guard print when the sound path fails.
SOUND_FAULTS = re.compile(r"Assertion .* failed|Aborting|did not let go|Segmentation")

# The practice sound pack's files that the table plays (missing voices stay
# silent, as for a player without them).
PACK = {
    "music/majiang.wav": 2.0,
    "music/tishi.wav": 0.1,
    "voices/sys010.wav": 0.5,
    "pk/sys020.wav": 0.05,
    "pk/sys030.wav": 0.05,
    "pk/sys070.wav": 0.15,
    "pk/sys080.wav": 0.2,
    "pk/sys110.wav": 0.2,
    "pk/sys150.wav": 0.8,
}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def info_sections(data):
    """The sections of an info file as {name: {key: value}}; raises
    ValueError for any line that is neither a section nor a key."""
    sections = {}
    current = None
    for line in data.decode("gbk").splitlines():
        if not line.strip():
            continue
        m = re.fullmatch(r"\[(.+)\]", line)
        if m:
            current = sections.setdefault(m.group(1), {})
        elif current is not None and "=" in line:
            key, _, value = line.partition("=")
            current[key] = value
        else:
            raise ValueError("not an info file line: %r" % line)
    return sections


def missing_keys(section):
    """The keys a whole settlement board has and this section lacks."""
    wanted = []
    for p in range(4):
        wanted += ["name( %d )" % p, "PicIndex( %d )" % p, "count( %d ) ForeColor" % p]
    for i in range(8):
        wanted.append("count( %d )" % i)
        count = int(section.get("count( %d )" % i, "0") or "0")
        wanted += ["count( %d )( %d )" % (i, j) for j in range(count)]
    return [k for k in wanted if k not in section]


def write_info_fixture(path):
    """Two whole deals, as an earlier sitting left them."""
    lines = []
    for deal in (1, 2):
        lines.append("[juNum:%d]" % deal)
        for p in range(4):
            lines += ["name( %d )=玩家%d" % (p, p), "PicIndex( %d )=%d" % (p, p)]
        for i in range(8):
            lines.append("count( %d )=2" % i)
            lines += ["count( %d )( %d )=第%d行" % (i, j, j) for j in range(2)]
        lines += ["count( %d ) ForeColor=255" % p for p in range(4)]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


class SoundUnderLoad(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pulse = PulseServer()

    @classmethod
    def tearDownClass(cls):
        cls.pulse.stop()

    def test_sounds_replaced_while_the_window_resizes_and_dialogs_open(self):
        recorder = Recorder(self.pulse, os.path.join(self.pulse.dir, "stress.raw"))
        with recorder:
            done = subprocess.run(
                [STRESS, "--seconds", str(STRESS_SECONDS), "--sounds", str(STRESS_SOUNDS)],
                env=self.stress_env(), capture_output=True, text=True,
                timeout=STRESS_SECONDS * 3 + 60)
        figures = self.stress_report(done.returncode, done.stdout, done.stderr)
        self.assertGreater(figures["sounds"], 10 * STRESS_SECONDS)
        self.assertGreater(figures["modal"], 0)
        self.assertEqual(figures["device-failures"], 0)
        # The sounds reached the sink all along: the tones are at 0.3 of full
        # scale, loud blocks in every stretch of the run.
        recording = Recording(recorder.samples())
        self.assertGreater(recording.seconds_of_signal(), STRESS_SECONDS / 4)

    def stress_env(self):
        if not os.path.exists(STRESS):
            self.fail("no stress executable at %s" % STRESS)
        env = dict(self.pulse.env, QT_QPA_PLATFORM="offscreen")
        if STRESS_DISPLAY:  # a real X server, with a window manager when one runs there
            env.update(QT_QPA_PLATFORM="xcb", DISPLAY=STRESS_DISPLAY)
        return env

    def stress_report(self, returncode, stdout, stderr):
        """Checks that the stress run ended cleanly; its figures."""
        output = stdout + stderr
        self.assertEqual(returncode, 0, output[-3000:])
        self.assertIsNone(SOUND_FAULTS.search(output), output[-3000:])
        report = [line for line in stdout.splitlines() if line.startswith("sounds ")]
        self.assertEqual(len(report), 1, output[-3000:])
        print("\nstress:", stdout.splitlines()[0], report[0], file=sys.stderr)
        words = report[0].split()
        return {words[i]: float(words[i + 1]) for i in range(0, len(words) - 1, 2)}

    def test_a_sound_server_that_restarts_is_heard_again(self):
        stress = subprocess.Popen([STRESS, "--seconds", "16"], env=self.stress_env(),
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            self.assertTrue(harness.wait_until(lambda: self.pulse.streams() > 0, 8),
                            "the sounds reach the server")
            time.sleep(1)
            self.pulse.restart(away=1.0)
            # Qt's backend reconnects three seconds after the loss; the next
            # sound then opens the stream again.
            self.assertTrue(harness.wait_until(lambda: self.pulse.streams() > 0, 8),
                            "the sounds reach the server that came back")
        finally:
            stdout, stderr = stress.communicate(timeout=60)
        figures = self.stress_report(stress.returncode, stdout, stderr)
        self.assertGreater(figures["device-failures"], 0, "sounds while it was away failed")
        self.assertLess(figures["device-failures"], figures["sounds"] / 2)

    def test_the_client_ends_cleanly_cycle_after_cycle(self):
        folder = tempfile.mkdtemp(prefix="vantry-exit-cycles-")
        self.addCleanup(shutil.rmtree, folder, True)
        # The client, its sound pack beside it and its own info file.
        bin_dir = os.path.join(folder, "bin")
        os.makedirs(bin_dir)
        client = os.path.join(bin_dir, "vantry")
        shutil.copy2(os.path.join(harness.BIN, "vantry"), client)
        for name, seconds in PACK.items():
            path = os.path.join(folder, "common", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            write_tone(path, seconds)
        info = os.path.join(bin_dir, "info.qv")
        write_info_fixture(info)

        server = harness.PracticeServer("exit-cycles", "--turn-time", "2", "--grace", "1",
                                        "--bot-delay", "20", "--ready-time", "1")
        self.addCleanup(server.stop)
        env = dict(harness.client_env(), **{k: v for k, v in self.pulse.env.items()
                                            if k.startswith(("PULSE", "XDG", "HOME"))})
        started = time.monotonic()
        settled_cycles = 0
        exit_seconds = []
        for cycle in range(EXIT_CYCLES):
            settle = cycle % SETTLE_EVERY == 0
            before = read(info)
            title = harness.unique_title("exit lobby")
            lobby = Lobby("--headless", "--title", title, "--caption", title + " table",
                          "--server", "127.0.0.1", "--port", str(server.port),
                          "--account", "cycle%d" % cycle, "--client", client, env=env)
            self.addCleanup(lobby.stop)
            what = "cycle %d: " % cycle
            self.assertTrue(lobby.wait_for(lambda: lobby.count(DEAL_START) >= 1, 30),
                            what + "the deal starts\n" + "\n".join(lobby.all_lines[-20:]))
            self.assertTrue(harness.wait_until(lambda: self.pulse.streams() > 0, 5, 0.1),
                            what + "the client's sound reaches the server")
            if settle:
                settlements = server.log().count("out type 9 ")
                self.assertTrue(
                    harness.wait_until(
                        lambda: server.log().count("out type 9 ") >= settlements + 4, 120, 0.2),
                    what + "the deal is settled")
                # Right after the end sound started and the info file was written.
                harness.wait_until(lambda: read(info) != before, 2)
                time.sleep(random.uniform(0, 0.3))
                settled_cycles += 1
            else:
                time.sleep(random.uniform(0, EXIT_PLAY_SECONDS))
            # The lobby goes away; the client, restored, finds no lobby and ends.
            asked = time.monotonic()
            lobby.command("close-window", "minimize", "restore")
            self.assertTrue(lobby.wait_client_exit(10), what + "the client ends")
            exit_seconds.append(time.monotonic() - asked)
            lobby.stop()
            output = "\n".join(lobby.all_lines)
            self.assertIn("client exited 0\n", output + "\n", what + output[-3000:])
            self.assertIsNone(SOUND_FAULTS.search(output), what + output[-3000:])

            after = read(info)
            sections = info_sections(after)
            self.assertIn("juNum:2", sections, what + "the earlier deals are kept")
            for name, section in sections.items():
                self.assertEqual(missing_keys(section), [], what + name)
            if settle:
                self.assertNotEqual(after, before, what + "the settled deal is in the file")
        print("\nexit cycles: %d in %.0f s, %d right after a settlement, longest exit %.2f s"
              % (EXIT_CYCLES, time.monotonic() - started, settled_cycles, max(exit_seconds)),
              file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
