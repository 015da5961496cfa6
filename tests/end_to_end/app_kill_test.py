#!/usr/bin/env python3
"""Kills the headless app with SIGKILL at 30 random moments while a script opens games and
copies codes against the real service, and starts it again each time on what it left: its files
("tot.bin", "loog.ini", and "mykeys.ini" when there) are always whole, never cut or empty, the
app starts on them without setting any aside as damaged, and the code log only grows."""

import os
import random
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

APP, SERVICE, CATALOGUE = sys.argv[1], sys.argv[2], sys.argv[3]
KILLS = 30
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
           SDL_RENDER_DRIVER="software", ASAN_OPTIONS="detect_leaks=0")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def script():
    lines = ["wait 1", "settle", "wait 40"]
    for _ in range(60):
        # Open a game, copy its first two codes, go back to all games.
        lines += ["tap 384 330", "wait 5", "settle", "wait 30", "tap 280 320", "wait 30",
                  "tap 280 435", "wait 30", "tap 97 1220", "wait 5", "settle", "wait 30"]
    return "\n".join(lines + ["quit"]) + "\n"


def log_entries(path):
    if not os.path.exists(path):
        return 0
    with open(path, "rb") as f:
        data = f.read()
    if not data or not data.endswith(b"\n"):
        raise SystemExit(f"FAIL: loog.ini is cut ({len(data)} bytes)")
    for line in data.decode("utf-8").splitlines():
        if line and not re.fullmatch(r"\[[^\]]+\]|[^=]+ = .*|;.*", line):
            raise SystemExit(f"FAIL: loog.ini has a torn line: {line!r}")
    return data.count(b"\nCode = ") + data.startswith(b"Code = ")


def main():
    with tempfile.TemporaryDirectory() as folder:
        port = free_port()
        service = subprocess.Popen([SERVICE, "--listen", f"127.0.0.1:{port}", "--data-dir",
                                    os.path.join(folder, "service"), "--catalogue", CATALOGUE,
                                    "--quiet"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(0.5)
            data = os.path.join(folder, "app")
            script_file = os.path.join(folder, "tour.txt")
            with open(script_file, "w") as f:
                f.write(script())
            app = [APP, "--headless", "--endpoint", f"http://127.0.0.1:{port}/work.php",
                   "--data-dir", data]
            entries = 0
            for kill in range(KILLS):
                run = subprocess.Popen(app + ["--script", script_file], env=ENV,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(random.uniform(0.2, 2.5))
                run.send_signal(signal.SIGKILL)
                run.wait()
                for name in ("tot.bin", "mykeys.ini"):
                    path = os.path.join(data, name)
                    if os.path.exists(path) and os.path.getsize(path) == 0:
                        raise SystemExit(f"FAIL: {name} is empty after kill {kill}")
                now = log_entries(os.path.join(data, "loog.ini"))
                if now < entries:
                    raise SystemExit(f"FAIL: the code log shrank from {entries} to {now}")
                entries = now
                # The app starts on what was left, and finds nothing to set aside.
                started = subprocess.run(app + ["--frames", "3"], env=ENV, capture_output=True,
                                         text=True, timeout=60)
                if started.returncode != 0:
                    raise SystemExit(f"FAIL: the app did not start after kill {kill}: {started.stderr}")
                damaged = [n for n in os.listdir(data) if ".corrupt" in n]
                log = open(os.path.join(data, "debug.log"), errors="replace").read()
                torn = ("failed its check", "is truncated", "unknown format", "malformed entries")
                if damaged or any(words in log for words in torn):
                    raise SystemExit(f"FAIL: a file was torn by kill {kill}: {damaged}")
            if entries == 0:
                raise SystemExit("FAIL: no copy was ever logged")
            print(f"{KILLS} kills: {entries} copies logged, every file whole, the app started each time")
        finally:
            service.send_signal(signal.SIGKILL)
            service.wait()


if __name__ == "__main__":
    main()
