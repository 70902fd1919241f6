# Sourced by the scripts that start a practice server: free_port prints a
# free loopback port a launch argument can carry (a 16-bit signed number).
free_port() {
  python3 -c '
import random, socket
for _ in range(200):
    p = random.randint(20000, 32000)
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", p)); print(p); break
        except OSError:
            pass'
}
