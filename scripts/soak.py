#!/usr/bin/env python3
"""Soak: the client plays the practice game for a long time with short turns,
started by the stand-in lobby, with no input (its own countdowns play for it).
With --table NAME it sits at a shared table with three protocol players of the
load tester (build/bin/server_load), one of whom chats every few seconds.

The client logs how late each 50 ms tick of its main loop ran
(VANTRY_TICK_LOG); the server's log, read as it is written, marks the end of
each deal. The report gives the deals played, the largest tick lateness of
each deal, the RSS of the client and the server every minute (all resident
pages, and the anonymous ones: the programs' own memory) and every sanitizer
or error line.

Goals: no tick later than 50 ms after the first deal, RSS flat after the first
five deals (within 5%), no error line. The exit status is 1 when one is missed.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "integration"))
from harness import free_port  # noqa: E402

ERROR = re.compile(r"AddressSanitizer|LeakSanitizer|runtime error:|ERROR:|message box:|"
                   r"rejected|malformed|crashed", re.I)


def rss_kb(pid, field="VmRSS"):
    """A memory figure of /proc/PID/status in kB: VmRSS (all resident pages)
    or RssAnon (the process's own memory, without the pages of its code,
    libraries and fonts)."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


# Where the address sanitizer keeps its memory on x86-64: the shadow (a byte
# for every eight of the program's) and its allocator's region for small and
# middle-sized blocks. Large blocks are mapped one by one, among the others.
SHADOW = (0x00007FFF8000, 0x10007FFF8000)
SANITIZER_HEAP = (0x600000000000, 0x640000000000)
MAPPING = re.compile(r"^([0-9a-f]+)-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def rss_by_kind(pid):
    """Resident kB of /proc/PID/smaps by kind of mapping: the sanitizer's
    shadow, the sanitizer's heap, other anonymous memory (large blocks, thread
    stacks, the sanitizer's own records, glibc's heap) and files."""
    kinds = {"shadow": 0, "heap": 0, "anon": 0, "files": 0}
    kind = None
    try:
        with open("/proc/%d/smaps" % pid) as f:
            for line in f:
                m = MAPPING.match(line)
                if m:
                    start, name = int(m.group(1), 16), m.group(2)
                    if SHADOW[0] <= start < SHADOW[1]:
                        kind = "shadow"
                    elif SANITIZER_HEAP[0] <= start < SANITIZER_HEAP[1]:
                        kind = "heap"
                    elif not name or name.startswith("["):
                        kind = "anon"
                    else:
                        kind = "files"
                elif line.startswith("Rss:") and kind:
                    kinds[kind] += int(line.split()[1])
    except OSError:
        return None
    return kinds


class Reader(threading.Thread):
    """Collects the lines of a stream with the monotonic time they arrived."""

    def __init__(self, stream, on_line):
        super().__init__(daemon=True)
        self.stream = stream
        self.on_line = on_line
        self.start()

    def run(self):
        for line in self.stream:
            self.on_line(time.monotonic(), line.rstrip("\n"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(here, "..", "build-sanitize", "bin"))
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--turn-time", default="2")
    parser.add_argument("--out", default=None, help="folder for the logs (default: a new one)")
    parser.add_argument("--table", default=None,
                        help="sit at this shared table with three protocol players")
    parser.add_argument("--chat-every", type=float, default=3,
                        help="with --table: seconds between the players' chat lines")
    parser.add_argument("--quarantine-mb", type=int, default=0,
                        help="the sanitizer's quarantine of freed blocks (0: none; 256 is its "
                             "own default)")
    parser.add_argument("--malloc-context", type=int, default=0,
                        help="frames of each allocation's and release's stack the sanitizer "
                             "records (0: none; 30 is its own default)")
    args = parser.parse_args()

    out = args.out or tempfile.mkdtemp(prefix="vantry-soak-")
    os.makedirs(out, exist_ok=True)
    tick_log = os.path.join(out, "ticks.log")
    heap_log = os.path.join(out, "heap.log")
    for log in (tick_log, heap_log):
        if os.path.exists(log):
            os.remove(log)
    info_file = os.path.join(args.bin, "info.qv")
    if os.path.exists(info_file):
        os.remove(info_file)

    deal_ends = []   # monotonic seconds at which the fourth settlement record went out
    errors = []
    settlements = [0]
    watched = [None]  # the connection whose settlement records are counted
    server_log = open(os.path.join(out, "server.log"), "w")
    client_log = open(os.path.join(out, "client.log"), "w")

    def on_server(t, line):
        server_log.write(line + "\n")
        m = re.match(r"connection (\d+): out type 9 ", line)
        if m:
            # Every person gets the four records; one connection's count them.
            if watched[0] is None:
                watched[0] = m.group(1)
            if m.group(1) == watched[0]:
                settlements[0] += 1
                if settlements[0] % 4 == 0:
                    deal_ends.append(t)
        elif re.search(r"rejected|malformed", line):
            errors.append("server: " + line)

    client_pid = [None]

    def on_client(t, line):
        client_log.write(line + "\n")
        if line.startswith("client pid "):
            client_pid[0] = int(line.split()[2])
        elif ERROR.search(line):
            errors.append("client: " + line)

    port = free_port()
    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "VANTRY_TICK_LOG": tick_log,
        "VANTRY_HEAP_LOG": heap_log,
        # Leaks are reported when a process ends; the client is killed at the end.
        # The sanitizer's own memory would hide the client's in the RSS figures:
        # by default it keeps up to 256 MB of freed blocks in quarantine (RSS
        # climbs for a quarter of an hour whatever the client does), never gives
        # freed pages back to the system on Linux, and records the stack of every
        # allocation and release. Walking the stack by frame pointers through
        # libraries built without them picks up stray return addresses, so the
        # records of new stacks never stop growing (about 70 kB a minute here);
        # the exact walk keeps them bounded but makes ticks 40-80 ms late. So the
        # soak runs with no quarantine, a release every second and no stack
        # records. A report still shows the stack of the bad access; run again
        # with --malloc-context 30 (and a quarantine) to see where the block was
        # allocated and freed.
        "ASAN_OPTIONS": "detect_leaks=0:abort_on_error=1:quarantine_size_mb=%d:"
                        "allocator_release_to_os_interval_ms=1000:malloc_context_size=%d"
                        % (args.quarantine_mb, args.malloc_context),
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    })
    env.setdefault("XDG_RUNTIME_DIR", "/tmp")
    # The client's clock acts for the player a second after it shows 0, that
    # is turn time + 1 s after it handled the turn, and it handles frames one
    # every two ticks, a little after the server sent them. With a grace of
    # 1 s the server acted first now and then, and the client's play arrived
    # out of turn or against the next trick ("rejected frame"); the server's
    # own default grace is 5 s.
    server = subprocess.Popen(
        [os.path.join(args.bin, "vantry-server"), "--port", str(port), "--turn-time",
         args.turn_time, "--grace", "3", "--bot-delay", "150", "--ready-time", "3",
         "--unattended-limit", "0", "--seed", "5", "--gather-time", "120", "--verbose"],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace", env=env)
    Reader(server.stdout, on_server)
    players = None
    players_log = open(os.path.join(out, "players.log"), "w")
    if args.table:
        players = subprocess.Popen(
            [os.path.join(args.bin, "server_load"), "--connect", str(port), "--players", "3",
             "--table", args.table, "--deals", "1000000",
             "--seconds", str(int(args.minutes * 60 + 60)),
             "--chat-every", str(int(args.chat_every * 1000))],
            stdout=players_log, stderr=subprocess.STDOUT, env=env)
        time.sleep(2)  # the players open the table; the client sits down with them
    title = "soak lobby %d" % os.getpid()
    lobby = subprocess.Popen(
        [os.path.join(args.bin, "vantry-lobby"), "--headless", "--title", title, "--caption",
         title + " table", "--server", "127.0.0.1", "--port", str(port), "--account", "soak",
         "--client", os.path.join(args.bin, "vantry")]
        + (["--table", args.table] if args.table else []),
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        errors="replace", env=env)
    Reader(lobby.stdout, on_client)

    start = time.monotonic()
    end = start + args.minutes * 60
    rss = []  # (seconds since start, client kB, server kB, client anon kB, server anon kB)
    kinds = []  # (seconds since start, the client's resident kB by kind of mapping)
    next_sample = start
    try:
        while time.monotonic() < end:
            ended = [p for p in (lobby, server, players) if p is not None and p.poll() is not None]
            if ended:
                errors.append("a process ended early (lobby %s, server %s, players %s)"
                              % (lobby.poll(), server.poll(), players and players.poll()))
                break
            now = time.monotonic()
            if now >= next_sample and client_pid[0]:
                kb = rss_kb(client_pid[0])
                if kb is not None:
                    rss.append((now - start, kb, rss_kb(server.pid),
                                rss_kb(client_pid[0], "RssAnon"), rss_kb(server.pid, "RssAnon")))
                by_kind = rss_by_kind(client_pid[0])
                if by_kind:
                    kinds.append((now - start, by_kind))
                next_sample = now + 60
            time.sleep(0.5)
    finally:
        if client_pid[0]:
            try:
                os.kill(client_pid[0], 9)
            except ProcessLookupError:
                pass
        for p in (lobby, server, players):
            if p is not None:
                p.kill()
                p.wait()
        time.sleep(0.2)
        server_log.close()
        client_log.close()
        players_log.close()
    with open(players_log.name, errors="replace") as f:
        errors.extend("players: " + line.rstrip() for line in f
                      if ERROR.search(line) or "connection lost" in line)

    ticks = []
    with open(tick_log) if os.path.exists(tick_log) else open(os.devnull) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                ticks.append((int(parts[0]) / 1000.0, int(parts[1])))

    # Ticks between the end of deal k-1 and the end of deal k belong to deal k.
    bounds = [start] + deal_ends
    per_deal = []
    for k in range(1, len(bounds)):
        late = [ms for t, ms in ticks if bounds[k - 1] <= t < bounds[k]]
        per_deal.append(max(late) if late else None)
    after_first = [ms for t, ms in ticks if deal_ends and t >= deal_ends[0]]

    print("soak report (%s)" % out)
    print("  minutes: %.1f, deals played: %d, ticks logged: %d"
          % ((time.monotonic() - start) / 60, len(deal_ends), len(ticks)))
    for k, ms in enumerate(per_deal, 1):
        print("  deal %d: largest tick lateness %s ms" % (k, ms))
    print("  largest lateness after the first deal: %s ms"
          % (max(after_first) if after_first else "-"))
    print("  RSS every minute, client (kB): "
          + " ".join("%d:%d" % (int(row[0]), row[1]) for row in rss))
    print("  RSS every minute, server (kB): "
          + " ".join("%d:%s" % (int(row[0]), row[2]) for row in rss))
    print("  anonymous RSS every minute, client (kB): "
          + " ".join("%d:%s" % (int(row[0]), row[3]) for row in rss))
    print("  anonymous RSS every minute, server (kB): "
          + " ".join("%d:%s" % (int(row[0]), row[4]) for row in rss))
    for kind in ("shadow", "heap", "anon", "files"):
        print("  client's %s RSS every minute (kB): " % kind
              + " ".join("%d:%d" % (int(t), k[kind]) for t, k in kinds))
    # The allocator's own figures, from inside the client (see VANTRY_HEAP_LOG).
    heap = []
    with open(heap_log) if os.path.exists(heap_log) else open(os.devnull) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3:
                heap.append((int(parts[0]) / 1000.0 - start, *(int(p) // 1024 for p in parts[1:])))
    for column, what in ((1, "live blocks"), (2, "allocator's heap")):
        print("  client's %s every minute (kB): " % what
              + " ".join("%d:%d" % (int(row[0]), row[column]) for row in heap))
    for line in errors:
        print("  error: " + line)
    if not errors:
        print("  no sanitizer or error line")

    failed = bool(errors)
    if after_first and max(after_first) > 50:
        print("  GOAL MISSED: a tick ran more than 50 ms late after the first deal")
        failed = True
    if len(deal_ends) >= 6:
        fifth = deal_ends[4] - start
        print("  the fifth deal ended at %d s" % fifth)
        for who, column in (("client", 1), ("server", 2)):
            base = [row[column] for row in rss if row[0] >= fifth and row[column]]
            if base:
                print("  %s RSS after the fifth deal: %d kB, the largest after it %d kB (%+.1f%%)"
                      % (who, base[0], max(base), (max(base) - base[0]) * 100.0 / base[0]))
            if base and max(base) > base[0] * 1.05:
                print("  GOAL MISSED: the %s's RSS grew from %d kB to %d kB after the fifth deal"
                      % (who, base[0], max(base)))
                failed = True
    else:
        print("  (fewer than six deals: RSS flatness after the fifth deal not judged)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
