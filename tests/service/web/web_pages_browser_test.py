#!/usr/bin/python3
"""The service's web pages in a real browser: headless Chromium through chromedriver.

Starts codeswap-service on a free loopback port with a catalogue of its own, then checks what a
player sees: the catalogue lists its games, typing in the search filters them with accents and
case folded (and the page still searches without scripts), a code posted through the protocol a
moment before is on top of its game's page, its copy button puts it on the clipboard, a hostile
game name shows as text and runs nothing, the validation link's page confirms an address, no
page logs an error to the console, and every page fits 360 px with no sideways scroll. Writes a
screenshot of each page at 360 px and at desktop width.

Usage: web_pages_browser_test.py SERVICE_BINARY SCREENSHOT_FOLDER
"""

import glob
import hashlib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# Safety nets against a service or browser that hangs, not measurements.
START_WAIT_S = 30
BROWSER_WAIT_S = 20

# Salts of the test's own, so digests need nothing from the build.
SALTS = {
    "action-prefix": "webAct-p",
    "action-suffix": "webAct-s1",
    "read-prefix": "webRed-p",
    "read-suffix": "webRed-s1",
    "write-prefix": "webWrt-p",
    "write-suffix": "webWrt-s1",
}

HOSTILE = '<script>window.hacked = 1</script><img src="x" onerror="window.hacked = 2">'
CAFE = "Caf\u00e9 \u00c9t\u00e9"
CATALOGUE = {"entries": [
    {"id": 0, "name": "Weekly Spotlight", "kind": "Promo", "url": "https://spotlight.example.com/"},
    {"id": 101, "name": CAFE, "kind": "Friend", "url": "https://cafe.example.com/",
     "demo_codes": [{"code": "CE-1111-2222", "player": "demo-a"},
                    {"code": "ce.3333.4444.5555.6666.7777.8888.9999", "player": "demo-b"}]},
    {"id": 102, "name": "Starfall Tactics", "kind": "Invite", "url": ""},
    {"id": 103, "name": HOSTILE, "kind": "Gift", "url": "https://hostile.example.com/"},
    {"id": 104, "name": "Thunderbloom Arena: The Extremely Long Subtitle Edition", "kind": "Referral"},
]}
POSTED_CODE = "WEB-4242-7777"
PLAYER = "browser@example.com"

MOBILE = (360, 780)
DESKTOP = (1280, 900)


def fail(message):
    raise AssertionError(message)


def check(condition, message):
    if not condition:
        fail(message)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def digest(kind, text):
    return hashlib.sha1((SALTS[kind + "-prefix"] + text + SALTS[kind + "-suffix"]).encode()).hexdigest()


class CodeswapService:
    """codeswap-service on a loopback port, with its store and outbox in `folder`."""

    def __init__(self, binary, folder):
        self.folder = folder
        catalogue = os.path.join(folder, "catalogue.json")
        with open(catalogue, "w", encoding="utf-8") as out:
            json.dump(CATALOGUE, out)
        self.log = open(os.path.join(folder, "service.log"), "w+", encoding="utf-8")
        self.process = None
        for _ in range(5):  # another program may take the free port first
            self.port = free_port()
            self.base = "http://127.0.0.1:%d" % self.port
            args = [binary, "--listen", "127.0.0.1:%d" % self.port,
                    "--data-dir", os.path.join(folder, "data"), "--catalogue", catalogue]
            for name, value in SALTS.items():
                args += ["--salt-" + name, value]
            self.process = subprocess.Popen(args, stdout=self.log, stderr=self.log)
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

    def post(self, path, pairs):
        body = urllib.parse.urlencode(pairs).encode()
        with urllib.request.urlopen(self.base + path, body, timeout=10) as reply:
            return reply.read().decode()

    def action(self, name, pairs):
        head = [("Action", name), ("s", digest("action", name)),
                ("android", "0"), ("ios", "0"), ("winphone", "0")]
        return json.loads(self.post("/work.php", head + pairs))

    def newest_link(self):
        mails = sorted(glob.glob(os.path.join(self.folder, "data", "outbox", "*.eml")))
        check(mails, "no validation mail in the outbox")
        with open(mails[-1], encoding="utf-8") as mail:
            found = re.search(r"http://\S+/validate\?token=[0-9a-f]{64}", mail.read())
        check(found, "no validation link in the mail")
        return found.group(0)


class Browser:
    """Headless Chromium with a profile of its own, driven through chromedriver."""

    def __init__(self, folder):
        chromium = shutil.which("chromium")
        chromedriver = shutil.which("chromedriver")
        check(chromium, "chromium is not on PATH (Debian's chromium package)")
        check(chromedriver, "chromedriver is not on PATH (Debian's chromium-driver package)")
        options = Options()
        options.binary_location = chromium
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--hide-scrollbars",
                     "--user-data-dir=" + os.path.join(folder, "profile")]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(
            service=Service(chromedriver, log_path=os.path.join(folder, "chromedriver.log")),
            options=options)
        self.driver.set_page_load_timeout(BROWSER_WAIT_S)
        self.console_errors = []

    def quit(self):
        self.driver.quit()

    def size(self, width, height):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})

    def scripts(self, enabled):
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": not enabled})

    def open(self, url):
        self.driver.get(url)
        self.collect_console()

    def collect_console(self):
        for entry in self.driver.get_log("browser"):
            if entry.get("level") in ("SEVERE", "ERROR"):
                self.console_errors.append(entry.get("message", ""))

    def wait(self, condition, what):
        try:
            return WebDriverWait(self.driver, BROWSER_WAIT_S).until(lambda _: condition())
        except Exception:
            fail("the browser never showed " + what + " at " + self.driver.current_url)

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def shown_names(self):
        return [row.text for row in self.driver.find_elements(By.CSS_SELECTOR, "#games .name")
                if row.is_displayed()]

    def fits_width(self, what):
        scroll, view = self.run(
            "return [document.documentElement.scrollWidth, window.innerWidth];")
        check(scroll <= view, "%s is %d px wide in a %d px window" % (what, scroll, view))

    def screenshot(self, folder, name):
        path = os.path.join(folder, name + ".png")
        check(self.driver.save_screenshot(path), "no screenshot " + path)
        return path


def check_catalogue(browser, service, shots):
    browser.size(*MOBILE)
    browser.open(service.base + "/")
    names = browser.shown_names()
    check(names == [entry["name"] for entry in CATALOGUE["entries"]],
          "the catalogue lists %r" % names)
    check(browser.run("return window.hacked === undefined;"), "the hostile name ran script")
    browser.fits_width("the catalogue")
    shots.append(browser.screenshot(shots.folder, "web-catalogue-360"))

    # Typing filters at once, folding accents and case, without a reload.
    field = browser.driver.find_element(By.ID, "search")
    field.send_keys("\u00c9T\u00c9")
    browser.wait(lambda: browser.shown_names() == [CAFE], "only %r for \u00c9T\u00c9" % CAFE)
    shots.append(browser.screenshot(shots.folder, "web-search-360"))
    field.clear()
    field.send_keys("cafe ete")
    browser.wait(lambda: browser.shown_names() == [CAFE], "only %r for cafe ete" % CAFE)
    # Enter needs no trip to the service: the list is filtered already.
    browser.run("window.stillHere = true;")
    field.send_keys(Keys.ENTER)
    field.clear()
    field.send_keys("tactics")
    browser.wait(lambda: browser.shown_names() == ["Starfall Tactics"], "Starfall Tactics alone")
    check(browser.run("return window.stillHere === true;") and
          browser.driver.current_url == service.base + "/", "Enter reloaded the page")
    field.send_keys("zzz")
    browser.wait(lambda: browser.shown_names() == [], "no game for a query that matches none")
    check(browser.driver.find_element(By.ID, "no-match").is_displayed(),
          "nothing says that no game matches")

    # Without scripts the same search goes to the service.
    browser.scripts(False)
    browser.open(service.base + "/")
    field = browser.driver.find_element(By.ID, "search")
    field.send_keys("\u00c9T\u00c9" + Keys.ENTER)
    browser.wait(lambda: "?q=" in browser.driver.current_url, "a submitted search")
    check(browser.shown_names() == [CAFE],
          "without scripts \u00c9T\u00c9 lists %r" % browser.shown_names())
    browser.scripts(True)

    browser.size(*DESKTOP)
    browser.open(service.base + "/")
    browser.fits_width("the catalogue at desktop width")
    shots.append(browser.screenshot(shots.folder, "web-catalogue-desktop"))


def post_code_through_the_protocol(browser, service, shots):
    """Registers, confirms the link in the browser as the player would, and posts a code."""
    read = digest("read", PLAYER)
    check(service.action("CheckEmail", [("email", PLAYER), ("a", read)]).get("valid") == 2,
          "CheckEmail did not mail a link")
    browser.size(*MOBILE)
    link = service.newest_link()
    # Another site's form that posts the link's token opens nothing.
    browser.driver.get(
        "data:text/html,<form method=post action='%s'><input name=token value=%s>"
        "<button>Win a prize</button></form>" % (link.split("?")[0], link.split("token=")[1]))
    browser.driver.find_element(By.CSS_SELECTOR, "button").click()
    browser.wait(lambda: "Not confirmed" in browser.driver.page_source,
                 "the refusal of another site's form")
    browser.driver.get_log("browser")  # the refusal's 403 is the point here
    browser.open(link)
    check("Confirm your address" in browser.driver.page_source,
          "another site's form opened the link")
    browser.fits_width("the validation page")
    shots.append(browser.screenshot(shots.folder, "web-validate-360"))
    browser.driver.find_element(By.CSS_SELECTOR, "form button").click()
    browser.wait(lambda: "Address confirmed" in browser.driver.page_source, "the confirmation")
    browser.collect_console()
    shots.append(browser.screenshot(shots.folder, "web-validated-360"))
    # A reload or Back asks the link's page again, which still says so; nothing is sent twice.
    for move, what in ((browser.driver.refresh, "a reload"), (browser.driver.back, "Back")):
        move()
        browser.wait(lambda: "Address confirmed" in browser.driver.page_source,
                     "the confirmation after " + what)
    browser.collect_console()
    validated = service.action("CheckEmail", [("email", PLAYER), ("a", read)])
    check(validated.get("valid") == 1, "no pass after confirming: %r" % validated)
    posted = service.action("PostYourKey", [
        ("email", PLAYER), ("pass", validated["codi"]), ("regal", "101"), ("key", POSTED_CODE),
        ("repost", "0"), ("a", digest("write", PLAYER))])
    check(posted.get("error") == 3, "PostYourKey answered %r" % posted)


def check_game_page(browser, service, shots):
    browser.size(*MOBILE)
    browser.open(service.base + "/")
    browser.driver.find_element(By.CSS_SELECTOR, 'a[href="/games/101"]').click()
    browser.wait(lambda: browser.driver.current_url == service.base + "/games/101", "game 101")
    browser.collect_console()
    codes = [code.text for code in browser.driver.find_elements(By.CSS_SELECTOR, ".codes .code")]
    check(codes and codes[0] == POSTED_CODE, "the posted code is not on top: %r" % codes)
    check(len(codes) == 3, "game 101 lists %r" % codes)
    play = browser.driver.find_element(By.LINK_TEXT, "PLAY NOW")
    check(play.get_attribute("href") == "https://cafe.example.com/", "PLAY NOW leads elsewhere")
    browser.fits_width("the game page")
    shots.append(browser.screenshot(shots.folder, "web-game-360"))

    # The copy button puts the code on the clipboard.
    browser.driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": service.base, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    button = browser.driver.find_element(By.CSS_SELECTOR, ".codes li:nth-child(2) button.copy")
    check(button.is_displayed(), "no copy button where the Clipboard API is there")
    button.click()
    browser.wait(lambda: button.text == "Copied", "the button saying Copied")
    clipboard = browser.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.clipboard.readText().then(done, (error) => done('error: ' + error));")
    check(clipboard == codes[1], "the clipboard holds %r, not %r" % (clipboard, codes[1]))
    shots.append(browser.screenshot(shots.folder, "web-game-copied-360"))

    browser.size(*DESKTOP)
    browser.open(service.base + "/games/101")
    browser.fits_width("the game page at desktop width")
    shots.append(browser.screenshot(shots.folder, "web-game-desktop"))

    # A hostile name is shown as its text on its own page too, and runs nothing.
    browser.size(*MOBILE)
    browser.open(service.base + "/games/103")
    heading = browser.driver.find_element(By.TAG_NAME, "h1").text
    check(heading == HOSTILE, "the hostile name shows as %r" % heading)
    check(browser.run("return window.hacked === undefined;"), "the hostile name ran script")
    check(not browser.driver.find_elements(By.CSS_SELECTOR, "main img"), "the name made an image")
    browser.fits_width("the hostile game's page")
    shots.append(browser.screenshot(shots.folder, "web-hostile-360"))

    browser.open(service.base + "/games/999")
    check(browser.driver.find_element(By.TAG_NAME, "h1").text == "Game not found",
          "an unknown game has no page of its own")
    # The 404 itself is the page's answer, not an error of the page.
    browser.console_errors = [e for e in browser.console_errors if "/games/999" not in e]
    shots.append(browser.screenshot(shots.folder, "web-missing-360"))


class Shots(list):
    def __init__(self, folder):
        super().__init__()
        self.folder = folder


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    binary, shot_folder = sys.argv[1], sys.argv[2]
    os.makedirs(shot_folder, exist_ok=True)
    shots = Shots(shot_folder)
    work = tempfile.mkdtemp(prefix="codeswap-web-")
    service = browser = None
    try:
        service = CodeswapService(binary, work)
        browser = Browser(work)
        check_catalogue(browser, service, shots)
        post_code_through_the_protocol(browser, service, shots)
        check_game_page(browser, service, shots)
        browser.collect_console()
        check(not browser.console_errors,
              "the browser's console has errors:\n  " + "\n  ".join(browser.console_errors))
        print("pages checked in Chromium; screenshots:")
        for path in shots:
            print("  " + path)
        return 0
    except Exception as failure:  # a check, or a browser that went wrong
        print("FAILED: %s: %s" % (type(failure).__name__, failure))
        if service:
            print("service log:\n" + service.log_text()[-4000:])
        return 1
    finally:
        if browser:
            browser.quit()
        if service:
            service.stop()
            service.log.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
