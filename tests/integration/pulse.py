"""A private PulseAudio server with one null sink, for the sound tests: its own
runtime folder and socket, so nothing else on the machine is touched.

Only when PulseAudio itself cannot be started are the tests skipped; the skip
message contains "PULSEAUDIO UNAVAILABLE" (ctest's skip pattern)."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SINK = "vantry_test_sink"
RATE = 44100


class PulseServer:
    """Starts the server; `env` is the environment that reaches it."""

    def __init__(self):
        for tool in ("pulseaudio", "pactl", "parec"):
            if shutil.which(tool) is None:
                raise unittest.SkipTest("PULSEAUDIO UNAVAILABLE: %s is not installed" % tool)
        self.dir = tempfile.mkdtemp(prefix="vantry-sound-")
        runtime = os.path.join(self.dir, "run")
        os.makedirs(runtime, mode=0o700)
        socket_path = os.path.join(self.dir, "native")
        self.env = dict(os.environ)
        self.env.update(
            HOME=self.dir,
            XDG_RUNTIME_DIR=runtime,
            PULSE_RUNTIME_PATH=os.path.join(runtime, "pulse"),
            PULSE_SERVER="unix:" + socket_path,
        )
        self.env.pop("DISPLAY", None)
        self.socket_path = socket_path
        self.log = open(os.path.join(self.dir, "pulseaudio.log"), "w+")
        if not self._start():
            self.log.seek(0)
            reason = self.log.read()[-2000:]
            self.stop()
            raise unittest.SkipTest("PULSEAUDIO UNAVAILABLE: the server did not start:\n" + reason)

    def _start(self):
        self.server = subprocess.Popen(
            [
                "pulseaudio",
                "-n",
                "--daemonize=no",
                "--system=false",
                "--exit-idle-time=-1",
                "--use-pid-file=no",
                "--disable-shm=yes",
                "--load=module-null-sink sink_name=%s rate=%d channels=1" % (SINK, RATE),
                "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket_path,
            ],
            env=self.env,
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if self.server.poll() is not None:
                return False
            info = subprocess.run(["pactl", "info"], env=self.env, capture_output=True, text=True)
            if info.returncode == 0 and SINK in info.stdout:
                return True
            time.sleep(0.2)
        return False

    def _end(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()

    def restart(self, away):
        """The server goes away for `away` seconds and comes back."""
        self._end()
        time.sleep(away)
        if not self._start():
            raise AssertionError("PulseAudio did not start again")

    def stop(self):
        self._end()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def streams(self):
        """The number of playback streams the server has."""
        inputs = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=self.env,
                                capture_output=True, text=True)
        return len(inputs.stdout.splitlines())

    def wait_for_recorder(self):
        """Waits until parec is connected to the monitor. Until then the null
        sink runs with a latency of a second or more, which would hold back
        the start of a sound."""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            outputs = subprocess.run(
                ["pactl", "list", "short", "source-outputs"],
                env=self.env,
                capture_output=True,
                text=True,
            )
            if outputs.stdout.strip():
                time.sleep(0.2)
                return True
            time.sleep(0.1)
        return False


class Recorder:
    """parec on the sink's monitor, into a file, while a `with` block runs."""

    def __init__(self, pulse, path):
        self.pulse = pulse
        self.path = path

    def __enter__(self):
        self.file = open(self.path, "wb")
        self.process = subprocess.Popen(
            [
                "parec",
                "--device=%s.monitor" % SINK,
                "--format=s16le",
                "--rate=%d" % RATE,
                "--channels=1",
                "--raw",
                "--latency-msec=200",
            ],
            env=self.pulse.env,
            stdout=self.file,
        )
        if not self.pulse.wait_for_recorder():
            self.__exit__(None, None, None)
            raise AssertionError("parec did not connect to the sink's monitor")
        return self

    def __exit__(self, *exc):
        self.process.send_signal(signal.SIGINT)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.file.close()

    def samples(self):
        with open(self.path, "rb") as raw:
            data = raw.read()
        return data[: len(data) // 2 * 2]
