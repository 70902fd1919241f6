#!/usr/bin/env python3
"""A faulty link between the client and the game server, for tests.

A TCP relay on loopback that forwards every connection it accepts to the
server and, on a schedule drawn from a seed, breaks the link the ways a bad
network does:

  stall       one direction holds its bytes for a while, then delivers them
  trickle     both directions deliver in odd pieces (1 to 7 bytes, sometimes
              one at a time) with short pauses, for a while
  cut         both sides of every open connection are closed at once
  halfopen    the server side is closed; the client side stays open and
              silent, and what the client sends is dropped, so the client
              only learns from its own watchdog
  deafserver  the client side is closed; the server side stays open and
              silent, as after a router dropped the client's half
  refuse      the open connections are cut and new ones are accepted and
              closed at once for a while, as while a router restarts

The same seed gives the same schedule (kinds, start times, lengths); the
times are counted from the first connection. Run as a program it relays
until interrupted and prints each fault as it starts:

  tests/support/faulty_link.py --listen 24000 --server 24680 --seed 7
"""

import argparse
import asyncio
import random
import sys
import time

KINDS = ("stall", "trickle", "cut", "halfopen", "deafserver", "refuse")


class Schedule:
    """The faults, drawn from the seed: a fault every `gap` seconds (uniform
    between the two bounds), each of a kind drawn from `kinds`."""

    def __init__(self, seed, kinds=KINDS, gap=(20.0, 60.0), stall=(1.0, 3.0),
                 trickle=(3.0, 8.0), refuse=(2.0, 6.0), count=None):
        self.rng = random.Random(seed)
        self.count = count  # faults in all; None: no end
        self.kinds = list(kinds)
        self.gap = gap
        self.lengths = {"stall": stall, "trickle": trickle, "refuse": refuse}

    def next(self):
        """(seconds until the fault, kind, direction, seconds it lasts)."""
        wait = self.rng.uniform(*self.gap)
        kind = self.rng.choice(self.kinds)
        direction = self.rng.choice(("up", "down"))
        length = self.rng.uniform(*self.lengths.get(kind, (0.0, 0.0)))
        return wait, kind, direction, length


class Pipe:
    """One direction of one relayed connection."""

    def __init__(self, link, reader, writer, name):
        self.link = link
        self.reader = reader
        self.writer = writer
        self.name = name  # "up": client to server, "down": server to client
        self.bytes = 0

    async def run(self, connection):
        try:
            while True:
                data = await self.reader.read(65536)
                if not data:
                    break
                while self.link.stalled(self.name) and not connection.dead:
                    await asyncio.sleep(0.02)
                if connection.dead or connection.silent():
                    continue  # a half-open side: the bytes go nowhere
                if self.link.trickling():
                    await self.trickle(data)
                else:
                    self.writer.write(data)
                    await self.writer.drain()
                self.bytes += len(data)
        except (ConnectionError, OSError):
            pass
        if not connection.silent():
            connection.close()

    async def trickle(self, data):
        rng = self.link.trickle_rng
        i = 0
        while i < len(data):
            n = 1 if rng.random() < 0.3 else rng.randint(2, 7)
            self.writer.write(data[i:i + n])
            await self.writer.drain()
            i += n
            await asyncio.sleep(rng.uniform(0.0, 0.01))


class Connection:
    def __init__(self, number, client, server):
        self.number = number
        self.client = client  # (reader, writer)
        self.server = server
        self.dead = False
        self.half = None  # "client" or "server": the side kept open and silent

    def silent(self):
        """A half-open connection passes nothing either way."""
        return self.half is not None

    def close(self, keep=None):
        """Closes both sides, or all but `keep` ("client"/"server"), which
        stays open and silent until the link is stopped."""
        self.half = keep
        if keep is None:
            self.dead = True
        for side, (_, writer) in (("client", self.client), ("server", self.server)):
            if side == keep:
                continue
            try:
                writer.transport.abort()
            except Exception:
                pass

    def abort_all(self):
        self.dead = True
        for _, writer in (self.client, self.server):
            try:
                writer.transport.abort()
            except Exception:
                pass


class FaultyLink:
    def __init__(self, server_port, schedule, listen_port=0, log=None):
        self.server_port = server_port
        self.schedule = schedule
        self.listen_port = listen_port
        self.log = log or (lambda line: print(line, flush=True))
        self.connections = []
        self.stall_until = {"up": 0.0, "down": 0.0}
        self.trickle_until = 0.0
        self.refuse_until = 0.0
        self.trickle_rng = random.Random(schedule.rng.random())
        self.faults = []  # (monotonic time, kind, direction, length)
        self.refused = 0
        self.started = None
        self.server = None
        self.scheduler = None

    def stalled(self, direction):
        return time.monotonic() < self.stall_until[direction]

    def trickling(self):
        return time.monotonic() < self.trickle_until

    async def start(self):
        self.server = await asyncio.start_server(self.accept, "127.0.0.1", self.listen_port)
        self.port = self.server.sockets[0].getsockname()[1]
        return self.port

    async def accept(self, reader, writer):
        if time.monotonic() < self.refuse_until:
            self.refused += 1
            writer.transport.abort()
            return
        try:
            server = await asyncio.open_connection("127.0.0.1", self.server_port)
        except OSError:
            writer.transport.abort()
            return
        c = Connection(len(self.connections) + 1, (reader, writer), server)
        self.connections.append(c)
        if self.started is None:
            self.started = time.monotonic()
            self.scheduler = asyncio.ensure_future(self.run_schedule())
        await asyncio.gather(Pipe(self, reader, server[1], "up").run(c),
                             Pipe(self, server[0], writer, "down").run(c))

    async def run_schedule(self):
        while self.schedule.count is None or len(self.faults) < self.schedule.count:
            wait, kind, direction, length = self.schedule.next()
            await asyncio.sleep(wait)
            self.inject(kind, direction, length)

    def inject(self, kind, direction="down", length=0.0):
        now = time.monotonic()
        self.faults.append((now, kind, direction, length))
        open_ = [c for c in self.connections if not c.dead and c.half is None]
        self.log("faulty link: %.1f s: %s%s%s on %d connection(s)" % (
            now - (self.started or now), kind, " " + direction if kind == "stall" else "",
            " for %.1f s" % length if length else "", len(open_)))
        if kind == "stall":
            self.stall_until[direction] = now + length
        elif kind == "trickle":
            self.trickle_until = now + length
        elif kind == "refuse":
            self.refuse_until = now + length
            for c in open_:
                c.close()
        elif kind == "cut":
            for c in open_:
                c.close()
        elif kind == "halfopen":
            for c in open_:
                c.close(keep="client")
        elif kind == "deafserver":
            for c in open_:
                c.close(keep="server")

    def stop(self):
        if self.scheduler:
            self.scheduler.cancel()
        if self.server:
            self.server.close()
        for c in self.connections:
            c.abort_all()

    def counts(self):
        out = {}
        for _, kind, _, _ in self.faults:
            out[kind] = out.get(kind, 0) + 1
        return out


def run_in_thread(server_port, schedule, listen_port=0, log=None):
    """Starts the link on an event loop of its own thread; returns (link, loop)."""
    import threading
    loop = asyncio.new_event_loop()
    link = FaultyLink(server_port, schedule, listen_port, log=log)
    ready = threading.Event()

    def main():
        asyncio.set_event_loop(loop)
        loop.run_until_complete(link.start())
        ready.set()
        loop.run_forever()

    threading.Thread(target=main, daemon=True).start()
    ready.wait(10)
    return link, loop


def stop_in_thread(link, loop):
    loop.call_soon_threadsafe(link.stop)
    # One more turn of the loop lets the cancelled schedule finish.
    loop.call_soon_threadsafe(lambda: loop.call_soon(loop.stop))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--listen", type=int, default=0, help="port to listen on (loopback)")
    parser.add_argument("--server", type=int, required=True, help="the game server's port")
    parser.add_argument("--seed", type=int, default=int(time.time()) & 0xFFFF)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--gap", default="20,60", help="seconds between faults: MIN,MAX")
    args = parser.parse_args()
    gap = tuple(float(x) for x in args.gap.split(","))
    schedule = Schedule(args.seed, args.kinds.split(","), gap)

    async def serve():
        link = FaultyLink(args.server, schedule, args.listen)
        port = await link.start()
        print("faulty link on 127.0.0.1:%d to port %d, seed %d" % (port, args.server, args.seed),
              flush=True)
        await asyncio.Event().wait()

    try:
        asyncio.run(serve())
    except KeyboardInterrupt:
        return 0


if __name__ == "__main__":
    sys.exit(main())
