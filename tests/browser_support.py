"""What the browser tests share: checks that fail the test, codeswap-service on a free loopback
port, and headless Chromium through chromedriver with a profile of its own."""

import glob
import os
import random
import re
import shutil
import socket
import subprocess
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

START_WAIT_S = 30
# Flags every run takes: no network of Chromium's own (this machine's network is closed) and
# nothing drawn beside the page.
QUIET_FLAGS = ["--disable-quic", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--hide-scrollbars"]


def fail(message):
    raise AssertionError(message)


def check(condition, message):
    if not condition:
        fail(message)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class ServiceProcess:
    """codeswap-service on a loopback port; `flags(port, base)` gives the rest of its command
    line. Its output goes to `folder`/service.log."""

    def __init__(self, binary, folder, flags):
        self.folder = folder
        self.log = open(os.path.join(folder, "service.log"), "w+", encoding="utf-8")
        self.process = None
        for _ in range(5):  # another program may take the free port first
            self.port = free_port()
            self.base = "http://127.0.0.1:%d" % self.port
            self.process = subprocess.Popen(
                [binary, "--listen", "127.0.0.1:%d" % self.port] + flags(self.port, self.base),
                stdout=self.log, stderr=self.log)
            if self._wait_until_healthy():
                return
            self.stop()
        fail("the service did not start:\n" + self.log_text())

    def _wait_until_healthy(self):
        deadline = time.monotonic() + START_WAIT_S
        while time.monotonic() < deadline and self.process.poll() is None:
            try:
                with urllib.request.urlopen(self.base + "/health", timeout=2) as reply:
                    if reply.status == 200:
                        return True
            except OSError:
                time.sleep(0.05)
        return False

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def log_text(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()


def newest_validation_link(outbox):
    """The validation link of the newest mail a service wrote into `outbox`."""
    mails = sorted(glob.glob(os.path.join(outbox, "*.eml")))
    check(mails, "no validation mail in the outbox")
    with open(mails[-1], encoding="utf-8") as mail:
        found = re.search(r"http://\S+/validate\?token=[0-9a-f]{64}", mail.read())
    check(found, "no validation link in the mail")
    return found.group(0)


def chromium(folder, flags, mobile=None):
    """A headless Chromium with its profile in `folder`, started with `flags` beside the quiet
    ones, emulating the device `mobile` when given; its console is kept for reading."""
    binary = shutil.which("chromium")
    chromedriver = shutil.which("chromedriver")
    check(binary, "chromium is not on PATH (Debian's chromium package)")
    check(chromedriver, "chromedriver is not on PATH (Debian's chromium-driver package)")
    options = Options()
    options.binary_location = binary
    for flag in flags + QUIET_FLAGS + ["--user-data-dir=" + os.path.join(folder, "profile")]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    if mobile:
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": mobile})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # SwiftShader, the software GPU, keeps a worker spinning on every core it may use: on a
    # machine of many cores that was a third of a phone test's CPU time, for no faster frames.
    # The browser gets four cores; which four differs from test to test.
    before = os.sched_getaffinity(0)
    cores = sorted(before)
    os.sched_setaffinity(0, random.Random(os.getpid()).sample(cores, min(4, len(cores))))
    try:
        return webdriver.Chrome(
            service=Service(chromedriver, log_path=os.path.join(folder, "chromedriver.log")),
            options=options)
    finally:
        os.sched_setaffinity(0, before)
