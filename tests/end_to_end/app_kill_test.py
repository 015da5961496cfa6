#!/usr/bin/env python3
"""Kills the headless app with SIGKILL at 30 random moments while a script opens a game,
resubmits the player's code for it, copies codes and goes back, against the real service, and
starts it again each time on what it left. Before the loop the player registers, validates
through the mailed link and posts a code, so that "mykeys.ini" is written in the loop too (each
run finds the cool-down over: the test moves the code's time back, and the service has none).
After every kill, "tot.bin", "mykeys.ini" and "loog.ini" are each the version the run started
on or a whole new one, never cut or empty; the app starts on them without setting any aside as
damaged; and the code log only grows."""

import glob
import os
import random
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

APP, SERVICE, CATALOGUE = sys.argv[1], sys.argv[2], sys.argv[3]
# The kill times come from this seed; a failing run is replayed by passing its seed again.
SEED = int(sys.argv[4]) if len(sys.argv) > 4 else random.SystemRandom().randrange(2**32)
KILLS = 30
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
           SDL_RENDER_DRIVER="software", ASAN_OPTIONS="detect_leaks=0")
FILES = ("tot.bin", "mykeys.ini", "loog.ini")
OPEN_GAME = ["tap 384 330", "wait 5", "settle", "wait 40"]
INI_LINE = re.compile(r"\[[^\]]+\]|[^=]+ = .*|;.*")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def loop_script():
    lines = ["wait 1", "settle", "wait 40"]
    for _ in range(60):
        # Open a game, resubmit the player's code (its button is there once the cool-down is
        # over), copy the game's first two codes, go back to all games.
        lines += OPEN_GAME + ["tap 385 150", "wait 2", "settle", "wait 2", "settle", "wait 20",
                              "tap 280 320", "wait 30", "tap 280 435", "wait 30", "tap 97 1220",
                              "wait 5", "settle", "wait 30"]
    return lines + ["quit"]


def fail(why):
    raise SystemExit(f"FAIL (seed {SEED}): {why}")


def read(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def ini_lines(name, data):
    """The lines of an INI file written whole: never empty, ending with a newline."""
    if not data or not data.endswith(b"\n"):
        fail(f"{name} is cut ({len(data)} bytes)")
    lines = data.decode("utf-8").splitlines()
    for line in lines:
        if line and not INI_LINE.fullmatch(line):
            fail(f"{name} has a torn line: {line!r}")
    return lines


def log_entries(data):
    if data is None:
        return 0
    ini_lines("loog.ini", data)
    return data.count(b"\nCode = ") + data.startswith(b"Code = ")


def check_my_keys(data):
    """A whole record of the player's code: its section with key, idkey and temps."""
    names = {line.split(" = ")[0] for line in ini_lines("mykeys.ini", data) if " = " in line}
    if not {"key", "idkey", "temps"} <= names:
        fail(f"mykeys.ini lacks part of its record: {sorted(names)}")


def age_my_keys(path):
    """Moves the recorded code's time 700 minutes back, so that its cool-down is over."""
    data = read(path).decode("utf-8")
    aged = re.sub(r"^(temps = )(.*)$", lambda m: m.group(1) + str(float(m.group(2)) - 700), data,
                  flags=re.M)
    with open(path + ".aging", "w") as f:
        f.write(aged)
    os.replace(path + ".aging", path)


def run_script(app, folder, lines):
    path = os.path.join(folder, "steps.txt")
    with open(path, "w") as f:
        f.write("\n".join(lines + ["quit"]) + "\n")
    done = subprocess.run(app + ["--script", path], env=ENV, capture_output=True, text=True,
                          timeout=120)
    if done.returncode != 0:
        fail(f"a setup script failed: {done.stderr}")


def register_and_post(app, folder, port):
    """The player registers on the game, validates through the mail's link and posts a code."""
    run_script(app, folder, ["wait 1", "settle", "wait 40"] + OPEN_GAME +
               ["tap 158 134", "wait 2", "answer ann@example.com", "wait 2", "settle", "wait 2"])
    links = [m for p in glob.glob(os.path.join(folder, "service", "outbox", "*"))
             for m in re.findall(r"validate\?token=([A-Za-z0-9_-]+)", open(p).read())]
    if not links:
        fail("no validation link in the outbox")
    body = urllib.parse.urlencode({"token": links[0]}).encode()
    urllib.request.urlopen(f"http://127.0.0.1:{port}/validate", body, timeout=10).read()
    run_script(app, folder, ["wait 1", "settle", "wait 40"] + OPEN_GAME +
               ["background", "wait 2", "settle", "wait 80", "clipboard KILL-CODE-1",
                "tap 158 134", "wait 2", "answer KILL-CODE-1", "wait 2", "settle", "wait 2",
                "settle", "wait 2"])


def seconds_to_first_copy(app, script_file, data):
    """How long the loop takes to log its first copy on this machine (a sanitizer build under
    load is several times slower than a release build), so that the kills fall all over it."""
    before = log_entries(read(os.path.join(data, "loog.ini")))
    started = time.monotonic()
    run = subprocess.Popen(app + ["--script", script_file], env=ENV, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        while log_entries(read(os.path.join(data, "loog.ini"))) == before:
            if run.poll() is not None or time.monotonic() - started > 120:
                fail("the loop logged no copy")
            time.sleep(0.05)
        return time.monotonic() - started
    finally:
        run.kill()
        run.wait()


def main():
    print(f"kill times from seed {SEED} (replay: {sys.argv[0]} APP SERVICE CATALOGUE {SEED})",
          flush=True)
    random.seed(SEED)
    with tempfile.TemporaryDirectory() as folder:
        port = free_port()
        service = subprocess.Popen([SERVICE, "--listen", f"127.0.0.1:{port}", "--data-dir",
                                    os.path.join(folder, "service"), "--catalogue", CATALOGUE,
                                    "--public-url", f"http://127.0.0.1:{port}", "--cooldown", "0",
                                    "--quiet"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(0.5)
            data = os.path.join(folder, "app")
            app = [APP, "--headless", "--endpoint", f"http://127.0.0.1:{port}/work.php",
                   "--data-dir", data]
            register_and_post(app, folder, port)
            my_keys = os.path.join(data, "mykeys.ini")
            if read(my_keys) is None or b"KILL-CODE-1" not in read(my_keys):
                fail("the posted code is not in mykeys.ini")
            script_file = os.path.join(folder, "tour.txt")
            with open(script_file, "w") as f:
                f.write("\n".join(loop_script()) + "\n")
            age_my_keys(my_keys)
            window = 2 * seconds_to_first_copy(app, script_file, data)
            entries = 0
            rewrites = 0
            for kill in range(KILLS):
                age_my_keys(my_keys)
                old = {name: read(os.path.join(data, name)) for name in FILES}
                run = subprocess.Popen(app + ["--script", script_file], env=ENV,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(random.uniform(0.2, window))
                run.send_signal(signal.SIGKILL)
                run.wait()
                now = {name: read(os.path.join(data, name)) for name in FILES}
                for name in FILES:
                    if now[name] is not None and len(now[name]) == 0:
                        fail(f"{name} is empty after kill {kill}")
                    if old[name] is not None and now[name] is None:
                        fail(f"{name} is gone after kill {kill}")
                # The old version, or a whole new one.
                if now["mykeys.ini"] != old["mykeys.ini"]:
                    check_my_keys(now["mykeys.ini"])
                    rewrites += 1
                logged = log_entries(now["loog.ini"])
                if logged < entries:
                    fail(f"the code log shrank from {entries} to {logged}")
                entries = logged
                # The app starts on what was left, and finds nothing to set aside: a settings
                # file that is neither version fails its check.
                started = subprocess.run(app + ["--frames", "3"], env=ENV, capture_output=True,
                                         text=True, timeout=60)
                if started.returncode != 0:
                    fail(f"the app did not start after kill {kill}: {started.stderr}")
                damaged = [n for n in os.listdir(data) if ".corrupt" in n]
                log = open(os.path.join(data, "debug.log"), errors="replace").read()
                torn = ("failed its check", "is truncated", "unknown format", "malformed entries")
                if damaged or any(words in log for words in torn):
                    fail(f"a file was torn by kill {kill}: {damaged}")
            if entries == 0:
                fail("no copy was ever logged")
            if rewrites == 0:
                fail("mykeys.ini was never written in the loop")
            print(f"{KILLS} kills: {entries} copies logged, mykeys.ini rewritten {rewrites} times, "
                  "every file whole, the app started each time")
        finally:
            service.send_signal(signal.SIGKILL)
            service.wait()


if __name__ == "__main__":
    main()
