#!/usr/bin/env python3
"""Kills codeswap-service with SIGKILL while players post codes, starts it again, and checks the
store: the integrity check says "ok" and every post the service answered with an id is there
(the code it answered, or one the same player sent later and never heard back about)."""

import hashlib
import http.client
import json
import os
import random
import re
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SERVICE, CATALOGUE = sys.argv[1], sys.argv[2]
ROUNDS, PLAYERS = 6, 8
# Salts of this test's own, handed to the service like any operator's.
SALTS = {"ACTION_PREFIX": "killtest", "ACTION_SUFFIX": "suffix123", "READ_PREFIX": "readpref",
         "READ_SUFFIX": "readsuf12", "WRITE_PREFIX": "writepre", "WRITE_SUFFIX": "writesuf1"}


def digest(prefix, value, suffix):
    return hashlib.sha1((SALTS[prefix] + value + SALTS[suffix]).encode()).hexdigest()


def head(action):
    return [("Action", action), ("s", digest("ACTION_PREFIX", action, "ACTION_SUFFIX")),
            ("android", "1"), ("ios", "0"), ("winphone", "0")]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Service:
    def __init__(self, folder):
        self.folder, self.port, self.process = folder, free_port(), None

    def start(self):
        env = dict(os.environ, **{"CODESWAP_SALT_" + k: v for k, v in SALTS.items()})
        limits = [f"--{name}=0" for name in ("mail-limit-client", "mail-limit-network",
                                              "mail-limit-address", "post-limit-client",
                                              "post-limit-network", "post-limit-address")]
        self.process = subprocess.Popen(
            [SERVICE, "--listen", f"127.0.0.1:{self.port}", "--data-dir", self.folder,
             "--catalogue", CATALOGUE, "--quiet", *limits], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            try:
                if self.request("GET", "/health")[0] == 200:
                    return
            except OSError:
                pass
            time.sleep(0.05)
        raise SystemExit("FAIL: the service did not start")

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def request(self, method, path, body=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            headers = {"Content-Type": "application/x-www-form-urlencoded"} if body else {}
            connection.request(method, path, body, headers)
            reply = connection.getresponse()
            return reply.status, reply.read().decode()
        finally:
            connection.close()

    def action(self, pairs):
        status, text = self.request("POST", "/work.php", urllib.parse.urlencode(pairs))
        return status, (json.loads(text) if text.startswith("{") else {})


def validated_pass(service, email):
    pairs = head("CheckEmail") + [("email", email), ("a", digest("READ_PREFIX", email, "READ_SUFFIX"))]
    service.action(pairs)
    outbox = os.path.join(service.folder, "outbox")
    for name in os.listdir(outbox):
        with open(os.path.join(outbox, name), newline="") as mail:
            text = mail.read()
        if f"To: {email}\r\n" in text:
            token = re.search(r"token=([0-9a-f]{64})", text).group(1)
            service.request("POST", "/validate", urllib.parse.urlencode({"token": token}))
            os.remove(os.path.join(outbox, name))
            return service.action(pairs)[1]["codi"]
    raise SystemExit(f"FAIL: no mail for {email}")


def main():
    with tempfile.TemporaryDirectory() as folder:
        service = Service(folder)
        service.start()
        try:
            games = [row["idd"] for row in service.action(head("GetList"))[1]["data"] if row["idd"] != "0"]
            players = [f"killed{i}@example.com" for i in range(PLAYERS)]
            passes = {p: validated_pass(service, p) for p in players}
            # Per player and game: the codes sent in order, and the last one answered with an id.
            sent, answered, ids = {}, {}, {}
            lock = threading.Lock()
            kills = 0
            for round_number in range(ROUNDS):
                stop = threading.Event()

                def post_loop(player, index):
                    n = 0
                    while not stop.is_set():
                        game = games[(index + n) % 4]
                        code = f"K{index}-{round_number}-{n}"
                        n += 1
                        key = (player, game)
                        with lock:
                            sent.setdefault(key, []).append(code)
                        pairs = head("PostYourKey") + [
                            ("email", player), ("pass", passes[player]), ("regal", game),
                            ("key", code), ("repost", "0"),
                            ("a", digest("WRITE_PREFIX", player, "WRITE_SUFFIX"))]
                        try:
                            status, reply = service.action(pairs)
                        except OSError:
                            return  # killed under us
                        if status == 200 and reply.get("error") in (3, 4):
                            with lock:
                                answered[key] = code
                                ids.setdefault(key, set()).add(reply["id_codeadded"])

                threads = [threading.Thread(target=post_loop, args=(p, i)) for i, p in enumerate(players)]
                for thread in threads:
                    thread.start()
                time.sleep(random.uniform(0.3, 1.2))
                service.kill()
                kills += 1
                stop.set()
                for thread in threads:
                    thread.join()
                service.start()

            store = sqlite3.connect(os.path.join(folder, "codeswap.db"))
            integrity = store.execute("PRAGMA integrity_check").fetchone()[0]
            if integrity != "ok":
                raise SystemExit(f"FAIL: integrity check: {integrity}")
            for key, code in answered.items():
                player, game = key
                rows = store.execute(
                    "SELECT c.id, c.code FROM codes c JOIN users u ON u.id = c.user_id "
                    "WHERE u.email = ? AND c.game_id = ?", (player, int(game))).fetchall()
                if len(rows) != 1:
                    raise SystemExit(f"FAIL: {player} has {len(rows)} codes for game {game}")
                row_id, row_code = rows[0]
                if row_id not in ids[key]:
                    raise SystemExit(f"FAIL: {player}'s code for {game} has id {row_id}, answered {ids[key]}")
                later = sent[key][sent[key].index(code):]
                if row_code not in later:
                    raise SystemExit(f"FAIL: {player}'s code for {game} is {row_code}, answered {code}")
            total = store.execute("SELECT COUNT(*) FROM codes").fetchone()[0]
            if not answered:
                raise SystemExit("FAIL: no post was ever answered")
            # The service goes on answering after the last restart.
            if service.action(head("GetList"))[0] != 200:
                raise SystemExit("FAIL: no catalogue after the last restart")
            print(f"{kills} kills under load: {sum(len(s) for s in sent.values())} posts sent, "
                  f"{len(answered)} player codes answered and found, {total} codes, integrity ok")
        finally:
            if service.process and service.process.poll() is None:
                service.kill()


if __name__ == "__main__":
    main()
