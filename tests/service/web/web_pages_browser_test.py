#!/usr/bin/python3
"""The service's web pages in a real browser: headless Chromium through chromedriver.

Starts codeswap-service on a free loopback port with a catalogue of its own, then checks what a
player sees: the catalogue lists its games, typing in the search finds exactly what ?q= finds
(accents, ß, final sigma, kana with and without voiced marks, Turkish İ), also when typing on a
?q= page, and the page still searches without scripts; a code posted through the protocol a
moment before is on top of its game's page, its copy button puts it on the clipboard, the codes
sort by most copied, three client networks' "does not work" reports move a code to the end, a
hostile game name shows as text and runs nothing, the validation link's page confirms an
address, no page logs an error to the console, a 32-character kind leaves the name its room at
320 px, every page fits 320, 360, 768 and 1440 px with no sideways scroll, and axe-core finds no
violation on any page. Writes screenshots of the pages at 320 px, 360 px and desktop width.

axe-core comes from the npm registry into NPM_FOLDER on first use (npm install).

Usage: web_pages_browser_test.py SERVICE_BINARY SCREENSHOT_FOLDER NPM_FOLDER
"""

import hashlib
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from browser_support import (ServiceProcess, check, chromium, fail,  # noqa: E402
                             newest_validation_link)

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# Safety nets against a service or browser that hangs, not measurements.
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
STRASSE = "Stra\u00dfe der K\u00f6nige"
HEROES = "\u0389\u03c1\u03c9\u03b5\u03c2 \u03c4\u03b7\u03c2 \u03a0\u03cc\u03bb\u03b7\u03c2"  # final sigmas
GUNDAM = "\u30ac\u30f3\u30c0\u30e0 \u30a6\u30a9\u30fc\u30ba"  # ガンダム ウォーズ
KANTAMU = "\u30ab\u30f3\u30bf\u30e0 \u30d1\u30fc\u30af"  # カンタム パーク: no voiced marks
ISTANBUL = "\u0130stanbul Express"
NIGHTMARKET = "Nightmarket"
LONG_KIND = "SeasonalReferralBonusCodeKit2027"  # 32 characters
CATALOGUE = {"entries": [
    {"id": 0, "name": "Weekly Spotlight", "kind": "Promo", "url": "https://spotlight.example.com/"},
    {"id": 101, "name": CAFE, "kind": "Friend", "url": "https://cafe.example.com/",
     "demo_codes": [{"code": "CE-1111-2222", "player": "demo-a"},
                    {"code": "ce.3333.4444.5555.6666.7777.8888.9999", "player": "demo-b"}]},
    {"id": 102, "name": "Starfall Tactics", "kind": "Invite", "url": ""},
    {"id": 103, "name": HOSTILE, "kind": "Gift", "url": "https://hostile.example.com/"},
    {"id": 104, "name": "Thunderbloom Arena: The Extremely Long Subtitle Edition", "kind": "Referral"},
    {"id": 105, "name": STRASSE, "kind": "Friend"},
    {"id": 106, "name": HEROES, "kind": "Invite"},
    {"id": 107, "name": GUNDAM, "kind": "Gift"},
    {"id": 108, "name": KANTAMU, "kind": "Gift"},
    {"id": 109, "name": ISTANBUL, "kind": "Friend"},
    {"id": 110, "name": NIGHTMARKET, "kind": LONG_KIND,
     "demo_codes": [{"code": "NM-1000-2000", "player": "demo-a"}]},
]}
# Each query and what it finds, live and through ?q= alike.
SEARCHES = [
    ("strasse", [STRASSE]),
    ("STRASSE", [STRASSE]),
    ("stra\u00dfe", [STRASSE]),
    ("\u03a0\u039f\u039b\u0397\u03a3", [HEROES]),  # ΠΟΛΗΣ: a capital sigma finds the final one
    ("\u03c0\u03bf\u03bb\u03b7\u03c2", [HEROES]),  # πολης
    ("\u30ac\u30f3\u30c0\u30e0", [GUNDAM]),  # ガンダム
    ("\u30ab\u30f3\u30bf\u30e0", [KANTAMU]),  # カンタム: not ガンダム
    ("\uff76\uff9e\uff9d\uff80\uff9e\uff91", [GUNDAM]),  # half-width ｶﾞﾝﾀﾞﾑ
    ("\u30d1\u30fc\u30af", [KANTAMU]),  # パーク
    ("\u30cf\u30fc\u30af", []),  # ハーク: a handakuten is no accent either
    ("istanbul", [ISTANBUL]),
    ("\u0130STANBUL", [ISTANBUL]),
    ("\u00c9T\u00c9", [CAFE]),
    ("\u3000cafe ete\u00a0", [CAFE]),  # spaces of other kinds around
    ("zzz", []),
]
WIDTHS = [320, 360, 768, 1440]
POSTED_CODE = "WEB-4242-7777"
PLAYER = "browser@example.com"

NARROW = (320, 700)
MOBILE = (360, 780)
DESKTOP = (1280, 900)


def digest(kind, text):
    return hashlib.sha1((SALTS[kind + "-prefix"] + text + SALTS[kind + "-suffix"]).encode()).hexdigest()


class CodeswapService(ServiceProcess):
    """codeswap-service on a loopback port, with its store and outbox in `folder`."""

    def __init__(self, binary, folder):
        catalogue = os.path.join(folder, "catalogue.json")
        with open(catalogue, "w", encoding="utf-8") as out:
            json.dump(CATALOGUE, out)

        def flags(port, base):
            args = ["--data-dir", os.path.join(folder, "data"), "--catalogue", catalogue]
            for name, value in SALTS.items():
                args += ["--salt-" + name, value]
            return args

        super().__init__(binary, folder, flags)

    def post(self, path, pairs):
        body = urllib.parse.urlencode(pairs).encode()
        with urllib.request.urlopen(self.base + path, body, timeout=10) as reply:
            return reply.read().decode()

    def action(self, name, pairs):
        head = [("Action", name), ("s", digest("action", name)),
                ("android", "0"), ("ios", "0"), ("winphone", "0")]
        return json.loads(self.post("/work.php", head + pairs))

    def report_from(self, source, game, code_id):
        """POSTs a "does not work" report as the game's page would, from another loopback address."""
        body = "code=%s" % code_id
        with socket.create_connection(("127.0.0.1", self.port), timeout=10,
                                      source_address=(source, 0)) as sock:
            sock.sendall(("POST /games/%s/report HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\n"
                          "Sec-Fetch-Site: same-origin\r\nConnection: close\r\n"
                          "Content-Length: %d\r\n\r\n%s" % (game, self.port, len(body), body)).encode())
            reply = b""
            while b"\r\n" not in reply:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                reply += chunk
        return int(reply.split(b" ", 2)[1]) if reply.startswith(b"HTTP/1.1 ") else 0

    def public_codes(self, game):
        head = [("email", "Email"), ("pass", "0"), ("regal", str(game)), ("noreciprocal", "0"),
                ("nouniversal", "0"), ("a", digest("read", "Email"))]
        return self.action("ListFriendCodes", head).get("data", [])

    def newest_link(self):
        return newest_validation_link(os.path.join(self.folder, "data", "outbox"))


class Browser:
    """Headless Chromium with a profile of its own, driven through chromedriver."""

    def __init__(self, folder):
        self.driver = chromium(folder, ["--headless", "--disable-gpu"])
        self.driver.set_page_load_timeout(BROWSER_WAIT_S)
        # Pages may be kept a minute; the test reads each one afresh.
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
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

    def type_query(self, text):
        """Types `text` in place of the field's text and waits for the list to show its rows."""
        field = self.driver.find_element(By.ID, "search")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.BACKSPACE)
        if text:
            field.send_keys(text)
        self.wait(lambda: self.run(
            "return document.getElementById('games').dataset.shownFor === arguments[0];", text),
            "the rows for %r" % text)
        return self.shown_names()

    def axe(self, axe_source, what):
        """Runs axe-core in the page; the page's own policy does not apply to the driver."""
        self.run(axe_source)
        violations = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document).then((r) => done(r.violations.map((v) => v.id + ': ' + v.help + ' ' +"
            " v.nodes.map((n) => n.target.join(' ')).join(', '))),"
            " (e) => done(['axe failed: ' + e]));")
        check(not violations, "axe-core finds on %s:\n  %s" % (what, "\n  ".join(violations)))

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
    check(browser.run("return window.stillHere === true;"), "Enter reloaded the page")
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


def check_search_table(browser, service):
    """Live search and ?q= give the same rows for every query of the table."""
    browser.size(*MOBILE)
    browser.open(service.base + "/")
    for query, expected in SEARCHES:
        live = browser.type_query(query)
        check(live == expected, "typing %r shows %r, not %r" % (query, live, expected))
        count = browser.driver.find_element(By.ID, "shown-count").text
        total = len(CATALOGUE["entries"])
        check(count == "%d of %d games" % (len(expected), total), "the count says %r" % count)
    for query, expected in SEARCHES:
        browser.open(service.base + "/?q=" + urllib.parse.quote(query))
        served = browser.shown_names()
        check(served == expected, "?q=%r lists %r, not %r" % (query, served, expected))

    # On a page the service searched, typing searches the whole catalogue again.
    browser.open(service.base + "/?q=stra")
    check(browser.shown_names() == [STRASSE], "?q=stra lists %r" % browser.shown_names())
    check(browser.type_query("cafe") == [CAFE], "typing cafe on a ?q= page misses %r" % CAFE)
    everything = [entry["name"] for entry in CATALOGUE["entries"]]
    check(browser.type_query("") == everything, "clearing the field shows only %r"
          % browser.shown_names())
    count = browser.driver.find_element(By.ID, "shown-count").text
    check(count == "%d games" % len(everything), "with nothing typed the count says %r" % count)
    check(browser.driver.current_url == service.base + "/", "the address still holds a query")


def check_narrow_layout(browser, service, shots):
    """At 320 px a 32-character kind wraps under the name instead of squeezing it."""
    browser.size(*NARROW)
    browser.open(service.base + "/")
    name, kind, row = browser.run(
        "const link = document.querySelector('a[href=\"/games/110\"]');"
        "const box = (e) => { const r = e.getBoundingClientRect();"
        " return {left: r.left, right: r.right, top: r.top, width: r.width, height: r.height,"
        " line: parseFloat(getComputedStyle(e).lineHeight)}; };"
        "return [box(link.querySelector('.name')), box(link.querySelector('.kind')), box(link)];")
    check(name["height"] < 1.5 * name["line"], "%s breaks over lines at 320 px: %r"
          % (NIGHTMARKET, name))
    check(kind["top"] >= name["top"] + name["height"] - 1, "the kind pill does not wrap under the name")
    check(kind["right"] <= row["right"] and kind["left"] >= row["left"], "the kind pill leaves its row")
    shots.append(browser.screenshot(shots.folder, "web-catalogue-320"))
    browser.run("document.querySelector('a[href=\"/games/110\"]').scrollIntoView();")
    shots.append(browser.screenshot(shots.folder, "web-long-kind-320"))
    browser.open(service.base + "/games/110")
    shots.append(browser.screenshot(shots.folder, "web-game-320"))


def check_every_width(browser, service, pages):
    for width in WIDTHS:
        browser.size(width, 900)
        for path in pages:
            browser.open(service.base + path)
            browser.fits_width("%s at %d px" % (path, width))
    # A reader who sets a larger font gets it everywhere, and still no sideways scroll.
    browser.size(*NARROW)
    for path in pages:
        browser.open(service.base + path)
        sizes = browser.run(
            "const size = () => parseFloat(getComputedStyle(document.querySelector('main h1'))"
            ".fontSize);"
            "const before = size(); document.documentElement.style.fontSize = '150%';"
            "return [before, size()];")
        check(abs(sizes[1] - 1.5 * sizes[0]) < 0.5, "%s keeps its font size: %r" % (path, sizes))
        browser.fits_width("%s at 320 px with a 150 %% font" % path)


def check_accessibility(browser, service, pages, axe_source):
    browser.size(*MOBILE)
    for path in pages:
        browser.open(service.base + path)
        browser.axe(axe_source, path)
    # The game page after a report and with its buttons shown too.
    browser.open(service.base + "/games/101?sort=copied")
    browser.axe(axe_source, "/games/101?sort=copied")


def check_order_and_reports(browser, service, shots):
    """Most copied first; three networks' reports send a code to the end, marked."""
    codes = {row["code"]: row["idd"] for row in service.public_codes(101)}
    copied = "ce.3333.4444.5555.6666.7777.8888.9999"
    check(copied in codes, "no code %s to copy: %r" % (copied, codes))
    pass_ = service.player_pass
    reply = service.action("AddFriendCode", [
        ("email", PLAYER), ("pass", pass_), ("regal", "101"), ("keyadd", str(codes[copied])),
        ("keyadded", "1"), ("added", str(codes[copied])), ("reciprocal", "0"),
        ("a", digest("write", PLAYER))])
    check(reply.get("ok") == 1, "AddFriendCode answered %r" % reply)

    browser.size(*MOBILE)
    browser.open(service.base + "/games/101")
    shown = lambda: [e.text for e in browser.driver.find_elements(By.CSS_SELECTOR, ".codes .code")]
    newest = shown()
    check(newest == [POSTED_CODE, copied, "CE-1111-2222"], "newest first lists %r" % newest)
    browser.driver.find_element(By.LINK_TEXT, "most copied").click()
    browser.wait(lambda: "sort=copied" in browser.driver.current_url, "the most copied order")
    check(shown() == [copied, POSTED_CODE, "CE-1111-2222"], "most copied first lists %r" % shown())

    # One report from the browser (127.0.0.1), two from other networks.
    browser.open(service.base + "/games/101")
    button = browser.driver.find_element(
        By.CSS_SELECTOR, "#code-%s form.report button" % codes[POSTED_CODE])
    button.click()
    browser.wait(lambda: button.text == "reported, thanks", "the report's thanks")
    for source in ["127.0.1.7", "127.0.2.7"]:
        status = service.report_from(source, 101, codes[POSTED_CODE])
        check(status == 303, "the report from %s got %d" % (source, status))
    browser.open(service.base + "/games/101")
    check(shown() == [copied, "CE-1111-2222", POSTED_CODE], "after three reports: %r" % shown())
    last = browser.driver.find_element(By.CSS_SELECTOR, ".codes li:last-child")
    check("reported as not working" in last.text, "the reported code is not marked: %r" % last.text)
    shots.append(browser.screenshot(shots.folder, "web-game-reported-360"))
    listed = [row["code"] for row in service.public_codes(101)]
    check(listed[0] == POSTED_CODE, "the protocol's list changed: %r" % listed)


def post_code_through_the_protocol(browser, service, shots):
    """Registers, confirms the link in the browser as the player would, and posts a code."""
    read = digest("read", PLAYER)
    check(service.action("CheckEmail", [("email", PLAYER), ("a", read)]).get("valid") == 2,
          "CheckEmail did not mail a link")
    browser.size(*MOBILE)
    link = service.link = service.newest_link()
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
    service.player_pass = validated["codi"]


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
    announce = browser.driver.find_element(By.ID, "announce")
    check(announce.get_attribute("role") == "status", "Copied is not in a live region")
    browser.wait(lambda: announce.get_attribute("textContent") == "Copied",
                 "Copied said to screen readers")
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


AXE_VERSION = "4.14.1"


def axe_core(folder):
    """axe-core's browser build, installed from the npm registry into `folder` once."""
    path = os.path.join(folder, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(path):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["npm", "install", "--prefix", folder, "--no-audit", "--no-fund",
                        "--loglevel=error", "axe-core@" + AXE_VERSION], check=True,
                       stdout=subprocess.DEVNULL)
    with open(path, encoding="utf-8") as source:
        return source.read()


class Shots(list):
    def __init__(self, folder):
        super().__init__()
        self.folder = folder


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    binary, shot_folder, npm_folder = sys.argv[1], sys.argv[2], sys.argv[3]
    axe_source = axe_core(npm_folder)
    os.makedirs(shot_folder, exist_ok=True)
    shots = Shots(shot_folder)
    work = tempfile.mkdtemp(prefix="codeswap-web-")
    service = browser = None
    try:
        service = CodeswapService(binary, work)
        browser = Browser(work)
        check_catalogue(browser, service, shots)
        check_search_table(browser, service)
        check_narrow_layout(browser, service, shots)
        post_code_through_the_protocol(browser, service, shots)
        check_game_page(browser, service, shots)
        check_order_and_reports(browser, service, shots)
        pages = ["/", "/?q=cafe", "/games/101", "/games/110", "/games/103", "/games/999",
                 "/nothing-here", service.link[len(service.base):]]
        check_every_width(browser, service, pages)
        check_accessibility(browser, service, pages, axe_source)
        # Their 404s are the pages' answers, not errors of the pages.
        missing = ["/games/999", "/nothing-here", service.link]
        browser.console_errors = [e for e in browser.console_errors
                                  if not any(path + " " in e for path in missing)]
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
