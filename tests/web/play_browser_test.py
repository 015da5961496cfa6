#!/usr/bin/python3
"""The app itself in a phone's browser: the browser build served by codeswap-service at /play/,
in headless Chromium emulating a phone (390x844 CSS pixels, touch, device scale 3).

Starts the service on a free loopback port with a catalogue of 1,000 games and the build's
folder, then plays as a phone user: the catalogue draws as the native headless build draws it,
a touch tap opens a game and a flick scrolls the list, a tap on a code puts it on the clipboard
and in the code log, registering by mail works with the link confirmed in a second tab, a paste
posts a code and its cool-down runs, SHARE hands the game and the code to the browser's share
sheet (or a mail where it has none), the click of a copy reaches Web Audio once a tap woke it, a
reload keeps the log and the code, a #game= link opens its game at load and inside the open page,
the CJK face is fetched only once a Japanese name is drawn (and then draws its glyphs, not boxes),
and so is the colour emoji face for an emoji name, and the console shows no error. Writes
screenshots and prints the figures it measured (download size, first catalogue frame, frame times
while flinging, memory); none is asserted.

Usage: play_browser_test.py SERVICE_BINARY NATIVE_APP PLAY_DIR SCREENSHOT_FOLDER
"""

import base64
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from browser_support import (ServiceProcess, check, chromium, fail,  # noqa: E402
                             newest_validation_link)

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# Safety nets against a service, app or browser that hangs, not measurements.
WAIT_S = 30

PHONE = {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True}
SCREEN = (768, 1280)  # the app's screen, letterboxed inside the canvas
GAMES = 1000
TITLE_BAND = 60  # the rows of the game screen that hold the game's name
# At the end of the catalogue, so that no page shows them before the test opens them: the same
# characters in another order, which the font's boxes would draw alike.
JAPANESE = [(5001, "\u661f\u7a7a\u306e\u65c5\u4eba"), (5002, "\u4eba\u65c5\u306e\u7a7a\u661f")]
# Last of all, for the colour emoji face that the page fetches when a name needs it.
EMOJI = (5003, "Party \U0001F3AE\U0001F389 Time")
VIVID = "Math.max(r, g, b) > 150 && Math.max(r, g, b) - Math.min(r, g, b) > 100"
# Fallback faces of the manifest that come with the page: Thai and Devanagari.
PAGE_FALLBACK_FACES = ["Loma.ttf", "NotoSansDevanagari-Regular.ttf"]
PLAYER = "phone@example.com"
PASTED_CODE = "WEB-4242-7777"
# How far the browser's canvas may be from the native screenshot, on average per channel (0-255):
# the canvas is scaled to the phone's pixels and back, and the sparkles move.
MAX_MEAN_DIFFERENCE = 10.0


def catalogue():
    kinds = ["Friend", "Invite", "Referral", "Gift"]
    entries = [{"id": 0, "name": "Weekly Spotlight", "kind": "Promo",
                "url": "https://spotlight.example.com/"}]
    for n in range(1, GAMES):
        entry = {"id": 100 + n, "name": "Game %04d" % n, "kind": kinds[n % 4],
                 "url": "https://game%d.example.com/" % n}
        if n <= 3:
            entry["demo_codes"] = [{"code": "G%d-%04d-CODE" % (n, k), "player": "demo-%d" % k}
                                   for k in range(1, 4)]
        entries.append(entry)
    for game_id, name in JAPANESE + [EMOJI]:
        entries.append({"id": game_id, "name": name, "kind": "Friend",
                        "url": "https://late%d.example.com/" % game_id})
    return {"entries": entries}


class CodeswapService(ServiceProcess):
    """codeswap-service on a loopback port serving the build, its store and outbox in `folder`."""

    def __init__(self, binary, play_dir, folder):
        self.catalogue = os.path.join(folder, "catalogue.json")
        with open(self.catalogue, "w", encoding="utf-8") as out:
            json.dump(catalogue(), out)
        super().__init__(binary, folder, lambda port, base: [
            "--public-url", base, "--data-dir", os.path.join(folder, "data"), "--catalogue",
            self.catalogue, "--play-dir", play_dir, "--quiet"])

    def newest_link(self):
        return newest_validation_link(os.path.join(self.folder, "data", "outbox"))


def native_screenshot(app, service, folder):
    """The catalogue as the desktop build draws it headless, against the same service."""
    path = os.path.join(folder, "native-catalogue.png")
    script = "wait 1\nsettle\nwait 60\nscreenshot %s\nquit\n" % path
    done = subprocess.run([app, "--headless", "--script", "-",
                           "--endpoint", service.base + "/work.php",
                           "--data-dir", os.path.join(folder, "native-data")],
                          input=script, text=True, capture_output=True, timeout=120)
    check(done.returncode == 0 and os.path.exists(path),
          "the native app wrote no screenshot: " + done.stderr[-2000:])
    return path


class Phone:
    """Headless Chromium emulating a phone, driven through chromedriver and DevTools."""

    def __init__(self, folder):
        self.driver = chromium(folder, [
            "--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
            "--autoplay-policy=user-gesture-required"], mobile=PHONE)
        self.driver.set_page_load_timeout(WAIT_S)
        self.driver.set_script_timeout(WAIT_S)
        self.console_errors = []

    def quit(self):
        self.driver.quit()

    def grant_clipboard(self, origin):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def run_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def open(self, url):
        """Loads the page and waits for its first catalogue frame; the milliseconds it took."""
        self.driver.get(url)
        ready = self.run_async("const done = arguments[arguments.length - 1];"
                               "window.codeswap.ready.then(done, (e) => done({error: String(e)}));")
        check(isinstance(ready, dict) and "firstFrameMs" in ready, "the app did not start: %r" % ready)
        self.collect_console()
        return ready["firstFrameMs"]

    def collect_console(self):
        for entry in self.driver.get_log("browser"):
            if entry.get("level") in ("SEVERE", "ERROR"):
                self.console_errors.append(entry.get("message", ""))

    def dump(self):
        return self.run("return window.codeswap.dump();")

    def wait(self, condition, what):
        """The first dump for which `condition` holds."""
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            dump = self.dump()
            if condition(dump):
                return dump
            time.sleep(0.1)
        state = {k: v for k, v in dump["state"].items() if not isinstance(v, list)}
        fail("the app never showed %s; screen %s, dialogs %r, state %r"
             % (what, dump["screen"], dump["dialogs"], state))

    def settle(self, what):
        """Waits until nothing on screen moves: every instance (toasts aside, which rise for
        seconds) and every list's scroll in the same place, to the pixel, for a dozen of the
        page's frames and a fifth of a second; the dump it settled on."""
        self.run("if (!window.framesSeen) { window.framesSeen = 1;"
                 " const tick = () => { ++window.framesSeen; requestAnimationFrame(tick); };"
                 " requestAnimationFrame(tick); }")
        deadline = time.monotonic() + WAIT_S
        places = since = None
        while time.monotonic() < deadline:
            frame, dump = self.run("return [window.framesSeen, window.codeswap.dump()];")
            now = time.monotonic()
            seen = sorted((i["kind"], round(i["x"]), round(i["y"]), round(i["w"]), round(i["h"]),
                           round(i.get("drawy", 0))) for i in dump["instances"]
                          if i["kind"] != "clipboard")
            if seen != places:
                places, since = seen, (frame, now)
            elif frame - since[0] >= 12 and now - since[1] >= 0.2:
                return dump
            time.sleep(0.05)
        fail("the screen never came to rest for %s: screen %s" % (what, dump["screen"]))

    def read_file(self, path):
        return self.run("try { return FS.readFile(arguments[0], {encoding: 'utf8'}); }"
                        " catch (e) { return null; }", path)

    def to_page(self, x, y):
        """CSS pixels of a point of the app's screen, letterboxed in the canvas."""
        left, top, width, height = self.run(
            "const r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        scale = min(width / SCREEN[0], height / SCREEN[1])
        return (left + (width - SCREEN[0] * scale) / 2 + x * scale,
                top + (height - SCREEN[1] * scale) / 2 + y * scale)

    def touch(self, kind, points):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y} for x, y in points]})

    def tap(self, x, y):
        at = self.to_page(x, y)
        self.touch("touchStart", [at])
        time.sleep(0.1)  # held for a few of the app's frames, as a finger is
        self.touch("touchEnd", [])
        time.sleep(0.3)

    def tap_until(self, x, y, condition, what):
        """Taps until `condition` holds, as a player taps again when the first tap came while
        the app was still busy; the dump it held for."""
        for _ in range(3):
            self.tap(x, y)
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                dump = self.dump()
                if condition(dump):
                    return dump
                time.sleep(0.1)
        return self.wait(condition, what)

    def flick(self, x, y0, y1, steps=6):
        self.touch("touchStart", [self.to_page(x, y0)])
        for i in range(1, steps + 1):
            time.sleep(0.016)
            self.touch("touchMove", [self.to_page(x, y0 + (y1 - y0) * i / steps)])
        self.touch("touchEnd", [])

    def type_text(self, text):
        """Types as a phone's keyboard does: text as input events alone, into the field that
        holds the focus while a dialog asks for text; then Enter."""
        focused = self.run("return document.activeElement && document.activeElement.id;")
        check(focused == "typing", "the text field does not have the focus (%r has)" % focused)
        if text:
            self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        ActionChains(self.driver).send_keys(Keys.ENTER).perform()

    def screenshot(self, folder, name):
        path = os.path.join(folder, name + ".png")
        check(self.driver.save_screenshot(path), "no screenshot " + path)
        return path


def mean_difference(phone, native_png):
    """Mean per-channel difference between the canvas, brought back to the app's screen, and the
    native screenshot, computed in the page."""
    canvas = phone.driver.find_element(By.ID, "canvas").screenshot_as_base64
    with open(native_png, "rb") as native:
        reference = base64.b64encode(native.read()).decode()
    return phone.run_async("""
        const [shot, reference, width, height, done] = arguments;
        const load = (data) => new Promise((resolve) => {
          const image = new Image(); image.onload = () => resolve(image);
          image.src = 'data:image/png;base64,' + data; });
        Promise.all([load(shot), load(reference)]).then(([a, b]) => {
          const scale = Math.min(a.width / width, a.height / height);
          const w = width * scale, h = height * scale;
          const pixels = (image, sx, sy, sw, sh) => {
            const c = document.createElement('canvas'); c.width = width; c.height = height;
            const g = c.getContext('2d');
            g.drawImage(image, sx, sy, sw, sh, 0, 0, width, height);
            return g.getImageData(0, 0, width, height).data; };
          const p = pixels(a, (a.width - w) / 2, (a.height - h) / 2, w, h);
          const q = pixels(b, 0, 0, b.width, b.height);
          let sum = 0;
          for (let i = 0; i < p.length; i += 4)
            sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
          done(sum / (width * height * 3));
        });""", canvas, reference, SCREEN[0], SCREEN[1])


def title_ink(phone, lit="Math.min(r, g, b) > 180"):
    """The pixels of the game screen's title band (the top rows of the app's screen) for which
    `lit` (of r, g and b) holds, white ones unless told, as a string of 0s and 1s, row after row."""
    canvas = phone.driver.find_element(By.ID, "canvas").screenshot_as_base64
    return phone.run_async("""
        const [shot, width, height, band, lit, done] = arguments;
        const isLit = new Function('r', 'g', 'b', 'return ' + lit + ';');
        const image = new Image();
        image.onload = () => {
          const scale = Math.min(image.width / width, image.height / height);
          const c = document.createElement('canvas'); c.width = width; c.height = band;
          const g = c.getContext('2d');
          g.drawImage(image, (image.width - width * scale) / 2, (image.height - height * scale) / 2,
                      width * scale, band * scale, 0, 0, width, band);
          const p = g.getImageData(0, 0, width, band).data;
          let ink = '';
          for (let i = 0; i < p.length; i += 4)
            ink += isLit(p[i], p[i + 1], p[i + 2]) ? '1' : '0';
          done(ink);
        };
        image.src = 'data:image/png;base64,' + shot;""", canvas, SCREEN[0], SCREEN[1], TITLE_BAND, lit)


def ink_rows(ink):
    """The lit pixels of each row of a title band."""
    return [ink[y * SCREEN[0]:(y + 1) * SCREEN[0]].count("1") for y in range(TITLE_BAND)]


def face_fetches(phone, face):
    """The page's requests for a late face: [compressed bytes, finished] each."""
    return phone.run("""
        return performance.getEntriesByType('resource')
          .filter((e) => e.name.endsWith('/' + arguments[0]))
          .map((e) => [e.transferSize || e.encodedBodySize || 0, e.responseEnd > 0]);""", face)


def face_arrived(phone, face, what):
    """Waits until the page's fetch of a late face has finished; its compressed bytes."""
    deadline = time.monotonic() + WAIT_S
    while not any(done for _, done in face_fetches(phone, face)):
        check(time.monotonic() < deadline, "the %s face did not arrive" % what)
        time.sleep(0.1)
    return face_fetches(phone, face)[0][0]


def open_by_hash(phone, game_id):
    """Follows a #game= link inside the open page; the dump once its game's screen is up."""
    phone.run("location.hash = '#game=' + arguments[0];", str(game_id))
    return phone.wait(lambda d: d["screen"] == "rm_giveaway" and
                      d["state"]["ids"][d["state"]["giveaway"]] == str(game_id),
                      "game %s after its link in the open page" % game_id)


def listen_to_sound(phone):
    """Suspends the page's AudioContext, as a browser holds it until a gesture, and records the
    loudest sample SDL's output node writes from then on; the context's state."""
    return phone.run_async("""
        const done = arguments[0];
        const sdl = Module.SDL2;
        if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode)
          return done('no audio');
        const node = sdl.audio.scriptProcessorNode, play = node.onaudioprocess;
        window.loudest = 0;
        node.onaudioprocess = (e) => {
          play(e);
          const samples = e.outputBuffer.getChannelData(0);
          for (let i = 0; i < samples.length; ++i)
            window.loudest = Math.max(window.loudest, Math.abs(samples[i]));
        };
        sdl.audioContext.suspend().then(() => { window.loudest = 0; done(sdl.audioContext.state); },
                                        (e) => done(String(e)));""")


def download_bytes(phone):
    """The page's files as they came over the wire (compressed), the late faces aside."""
    return phone.run("""
        const late = Object.values(Module.codeswapLateFaces);
        const entries = [performance.getEntriesByType('navigation')[0]]
          .concat(performance.getEntriesByType('resource'));
        return entries.filter((e) => !late.some((face) => e.name.endsWith('/' + face)))
          .reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0);""")


def frame_times_while_flinging(phone):
    """requestAnimationFrame intervals while the 1,000-game list is flung again and again."""
    phone.run("""
        window.frameStamps = [];
        const tick = (t) => { window.frameStamps.push(t); if (window.recording) requestAnimationFrame(tick); };
        window.recording = true; requestAnimationFrame(tick);""")
    for _ in range(6):
        phone.flick(384, 1050, 250)
        time.sleep(0.25)
    time.sleep(0.5)
    stamps = phone.run("window.recording = false; return window.frameStamps;")
    intervals = sorted(b - a for a, b in zip(stamps, stamps[1:]))
    check(len(intervals) > 10, "too few animation frames while flinging: %d" % len(intervals))
    return intervals[len(intervals) // 2], intervals[int(len(intervals) * 0.95)]


def memory_bytes(phone):
    return phone.run("""
        const heap = performance.memory ? performance.memory.usedJSHeapSize : 0;
        return [heap, Module.HEAPU8 ? Module.HEAPU8.length : 0];""")


def check_serving(service):
    """The page and a hashed file over HTTP, as a browser gets them."""
    request = urllib.request.Request(service.base + "/play/", headers={"Accept-Encoding": "br"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        check(reply.headers.get("Content-Encoding") == "br", "the page is not sent as brotli")
        check(reply.headers.get("Cache-Control") == "no-cache", "the page is cached for good")
        policy = reply.headers.get("Content-Security-Policy", "")
        check("'wasm-unsafe-eval'" in policy and "'unsafe-inline'" not in policy,
              "the page's policy is " + policy)
    with urllib.request.urlopen(service.base + "/play/", timeout=10) as reply:
        page = reply.read().decode()
    check("<script>" not in page and "onload=" not in page, "the page has inline script")
    name = re.search(r'src="(codeswap_page\.[0-9a-f]{16}\.js)"', page)
    check(name, "the page names no hashed script")
    request = urllib.request.Request(service.base + "/play/" + name.group(1),
                                     headers={"Accept-Encoding": "gzip"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        check(reply.headers.get("Cache-Control") == "public, max-age=31536000, immutable",
              "a hashed file is not cached for good")
        check(reply.headers.get("Content-Encoding") == "gzip", "a script is not sent gzipped")


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    service_binary, native_app, play_dir, shots = sys.argv[1:]
    os.makedirs(shots, exist_ok=True)
    check(os.path.exists(os.path.join(play_dir, "index.html")), "no build in " + play_dir)
    faces = [os.path.basename(f) for f in glob.glob(os.path.join(play_dir, "*.ttc"))]
    check(len(faces) == 1 and os.path.exists(os.path.join(play_dir, faces[0] + ".br")),
          "the build has no compressed CJK face: %r" % faces)
    face = faces[0]
    folder = tempfile.mkdtemp(prefix="play_browser_test_")
    service = phone = None
    figures = {}
    try:
        service = CodeswapService(service_binary, play_dir, folder)
        check_serving(service)
        native = native_screenshot(native_app, service, folder)
        phone = Phone(folder)
        phone.grant_clipboard(service.base)
        play = service.base + "/play/"

        # The catalogue draws as on the desktop.
        figures["first catalogue frame (ms)"] = round(phone.open(play))
        figures["download, compressed, without the late faces (bytes)"] = download_bytes(phone)
        first = phone.settle("the first catalogue")
        # The scripts DejaVu lacks draw from the page's own fallback faces, as on the desktop
        # (where the shaping tests look at their glyphs).
        missing = phone.run("return arguments[0].filter((f) => !FS.analyzePath('/fonts/' + f).exists);",
                            PAGE_FALLBACK_FACES)
        check(not missing, "the page lacks the fallback faces %r" % missing)
        check(first["screen"] == "rm_list" and len(first["state"]["ids"]) == GAMES + len(JAPANESE) + 1,
              "the catalogue has %d games on %s" % (len(first["state"]["ids"]), first["screen"]))
        difference = mean_difference(phone, native)
        figures["canvas against the native screenshot (mean difference)"] = round(difference, 2)
        check(difference < MAX_MEAN_DIFFERENCE,
              "the canvas differs from the native screenshot by %.1f on average" % difference)
        shot_catalogue = phone.screenshot(shots, "play-catalogue")
        check(not face_fetches(phone, face), "a page of Latin names fetched the CJK face")
        heap, wasm = memory_bytes(phone)
        figures["JS heap + wasm memory after the catalogue (bytes)"] = "%d + %d = %d" % (
            heap, wasm, heap + wasm)

        # Turned sideways and back, the canvas follows the viewport at the device's pixels.
        for width, height in [(PHONE["height"], PHONE["width"]), (PHONE["width"], PHONE["height"])]:
            phone.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": PHONE["pixelRatio"],
                "mobile": True})
            want = [int(width * PHONE["pixelRatio"]), int(height * PHONE["pixelRatio"])]
            try:
                WebDriverWait(phone.driver, WAIT_S).until(lambda d: d.execute_script(
                    "const c = document.getElementById('canvas'); return [c.width, c.height];") == want)
            except Exception:
                fail("the canvas did not follow the viewport to %r: %r" % (want, phone.run(
                    "const c = document.getElementById('canvas'); return [c.width, c.height];")))
        time.sleep(0.5)

        # A flick scrolls the list: the same point then opens a game further down.
        median, p95 = frame_times_while_flinging(phone)
        figures["frame interval flinging %d games, median / p95 (ms)" % GAMES] = "%.1f / %.1f" % (
            median, p95)
        phone.tap(100, 1220)  # ALL GAMES: the list from its top again
        phone.settle("the list back at its top")
        phone.tap(384, 330)
        opened = phone.wait(lambda d: d["screen"] == "rm_giveaway", "a game's screen after a tap")
        top_row = opened["state"]["giveaway"]
        phone.settle("the game's buttons")
        phone.tap(100, 1220)
        phone.wait(lambda d: d["screen"] == "rm_list", "the catalogue again")
        phone.settle("the catalogue")
        phone.flick(384, 1000, 300)
        phone.settle("the flung list")
        phone.tap(384, 330)
        flung = phone.wait(lambda d: d["screen"] == "rm_giveaway", "a game's screen after a flick")
        check(flung["state"]["giveaway"] > top_row,
              "after a flick the same point opened row %d, before it row %d"
              % (flung["state"]["giveaway"], top_row))

        # The second game of the list has codes: a tap on one copies it and logs it.
        phone.settle("the game's buttons")
        phone.tap(100, 1220)
        phone.wait(lambda d: d["screen"] == "rm_list", "the catalogue again")
        phone.settle("the catalogue")
        phone.tap(384, 330)
        game = phone.wait(lambda d: d["screen"] == "rm_giveaway" and d["state"]["codes_code"],
                          "the game's codes")
        game_id = game["state"]["ids"][game["state"]["giveaway"]]
        phone.settle("the game's buttons")
        shot_game = phone.screenshot(shots, "play-game")
        state = listen_to_sound(phone)
        check(state == "suspended", "cannot hold the page's sound: %r" % state)
        phone.tap(300, 312)
        copied = phone.wait(lambda d: d["clipboard"] in d["state"]["codes_code"], "a copied code")
        code = copied["clipboard"]
        on_clipboard = phone.run_async(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, (e) => done('! ' + e));")
        check(on_clipboard == code, "the clipboard holds %r, not %r" % (on_clipboard, code))
        phone.wait(lambda d: code in (phone.read_file("/data/loog.ini") or ""), "the code in the log")
        # The tap woke the sound, and the copy's click reached the output.
        sound = phone.run("return [Module.SDL2.audioContext.state, window.loudest];")
        deadline = time.monotonic() + WAIT_S
        while sound[1] < 0.01 and time.monotonic() < deadline:
            time.sleep(0.1)
            sound = phone.run("return [Module.SDL2.audioContext.state, window.loudest];")
        check(sound[0] == "running" and sound[1] >= 0.01,
              "the copy made no sound: the context is %s, the loudest sample %r" % tuple(sound))

        # Register by mail: the link is confirmed in a second tab, and back in the app the pass
        # arrives.
        # A copy holds the buttons back for a moment, as a guard against a double tap.
        phone.wait(lambda d: d["state"]["pucclickar"] == 1, "the buttons free after the copy")
        phone.tap_until(158, 134, lambda d: d["dialogs"], "the address dialog")
        phone.type_text(PLAYER)
        phone.wait(lambda d: d["state"]["valid"] == 2, "the mail sent (valid 2)")
        link = service.newest_link()
        app_tab = phone.driver.current_window_handle
        phone.driver.switch_to.new_window("tab")
        phone.driver.get(link)
        phone.driver.find_element(By.CSS_SELECTOR, "form[action='/validate'] button").click()
        try:
            WebDriverWait(phone.driver, WAIT_S).until(
                lambda d: "Address confirmed" in d.page_source)
        except Exception:
            fail("the link's page did not confirm the address: " + phone.driver.page_source[-600:])
        phone.collect_console()
        # The app's page opened in this second tab too: it does not start, and says why.
        phone.driver.get(play)
        try:
            WebDriverWait(phone.driver, WAIT_S).until(
                lambda d: d.execute_script("return !!(window.codeswap && window.codeswap.openElsewhere);"))
        except Exception:
            fail("a second tab of the app did not refuse to start: %r" % phone.run_async(
                "const done = arguments[0]; navigator.locks.query().then((q) => done([JSON.stringify(q),"
                " Object.keys(window.codeswap || {}), location.href]));"))
        check(phone.run("return typeof Module._codeswap_dump;") == "undefined",
              "the second tab started the app")
        phone.screenshot(shots, "play-second-tab")
        time.sleep(1.5)  # the app counts a return after a second away or more, as a player takes
        phone.driver.close()
        phone.driver.switch_to.window(app_tab)
        registered = phone.wait(lambda d: d["state"]["code"] != "0",
                                "the pass after the return")
        check(registered["state"]["userid"] == PLAYER, "registered as " + registered["state"]["userid"])

        # A paste posts the code and its cool-down starts.
        phone.wait(lambda d: any(i.get("uiTextValue") == "PASTE CODE" for i in d["instances"]),
                   "the PASTE CODE button")
        phone.wait(lambda d: d["state"]["pucclickar"] == 1, "the buttons free again")
        phone.settle("the game with its PASTE CODE button")
        wrote = phone.run_async("const [text, done] = arguments; navigator.clipboard.writeText(text)"
                                ".then(() => done(true), (e) => done(String(e)));", PASTED_CODE)
        check(wrote is True, "cannot put the code on the clipboard: %r" % wrote)
        phone.tap_until(158, 134, lambda d: d["dialogs"], "the paste's confirmation")
        phone.type_text("")
        posted = phone.wait(lambda d: str(d["state"]["idkey"]) not in ("0", "") and
                            d["state"]["key"] == PASTED_CODE, "the posted code")
        later = phone.wait(lambda d: (d["state"]["timerm"], d["state"]["timers"]) !=
                           (posted["state"]["timerm"], 0) and d["state"]["timerm"] <= 600,
                           "the cool-down running")["state"]

        # SHARE hands the game and the player's code to the browser's share sheet; a browser
        # without one opens a mail to be written, as the desktop does.
        subject = "%s %s" % (later["game"][later["giveaway"]], later["keytype"][later["giveaway"]])
        phone.run("window.shared = []; Object.defineProperty(navigator, 'share', {"
                  " configurable: true,"
                  " value: (data) => { window.shared.push(data); return Promise.resolve(); }});")
        phone.tap(671, 1220)
        phone.wait(lambda d: phone.run("return window.shared.length;"), "the share sheet")
        shared = phone.run("return window.shared;")
        check(shared == [{"title": subject, "text": PASTED_CODE}], "shared %r" % shared)
        phone.run("window.opened = []; window.openBefore = window.open;"
                  " window.open = (...how) => { window.opened.push(how); return null; };"
                  " Object.defineProperty(navigator, 'share',"
                  " {configurable: true, value: undefined});")
        time.sleep(0.5)
        phone.tap(671, 1220)
        phone.wait(lambda d: phone.run("return window.opened.length;"), "the mail to share")
        opened = phone.run("window.open = window.openBefore; return window.opened;")
        check(opened[0][0] == "mailto:?subject=%s&body=%s" % (
              urllib.parse.quote(subject, safe=""), urllib.parse.quote(PASTED_CODE, safe="")),
              "without a share sheet the page opened %r" % opened)

        # The code log screen.
        phone.tap(480, 1220)
        phone.wait(lambda d: d["screen"] == "rm_config", "the code log")
        phone.settle("the code log")
        shot_log = phone.screenshot(shots, "play-code-log")

        # A reload keeps the log and the posted code.
        phone.driver.refresh()
        phone.run_async("const done = arguments[0]; window.codeswap.ready.then(done, done);")
        check(code in (phone.read_file("/data/loog.ini") or ""), "the code log is gone after a reload")
        check(PASTED_CODE in (phone.read_file("/data/mykeys.ini") or ""),
              "the posted code is gone after a reload")

        # The game's web page links into the app, opened on that game, with the posted code.
        phone.driver.get(service.base + "/games/" + str(game_id))
        link = phone.driver.find_element(By.LINK_TEXT, "Open in the app")
        check(link.get_attribute("href") == play + "#game=" + str(game_id),
              "the game page links to %s" % link.get_attribute("href"))
        link.click()
        WebDriverWait(phone.driver, WAIT_S).until(
            lambda d: "/play/" in d.current_url and d.execute_script("return !!window.codeswap;"))
        phone.run_async("const done = arguments[0]; window.codeswap.ready.then(done, done);")
        deep = phone.wait(lambda d: d["screen"] == "rm_giveaway", "the deep link's game")
        check(deep["state"]["ids"][deep["state"]["giveaway"]] == str(game_id),
              "the deep link opened game %r" % deep["state"]["ids"][deep["state"]["giveaway"]])
        phone.wait(lambda d: d["state"]["key"] == PASTED_CODE, "the posted code after the reload")

        # A link followed inside the open page opens its game too. A Japanese name asks for the
        # CJK face, which no page so far fetched. The test fails the first fetch, as a phone
        # without a network would, so the name shows as boxes; the next name asks again, and
        # the test holds that fetch back until the second name too is drawn as boxes. Once the
        # face is there both names draw in their glyphs.
        check(not face_fetches(phone, face), "a page of Latin names fetched the CJK face")
        phone.run("""
            const face = arguments[0], fetchBefore = window.fetch;
            window.faceAttempts = 0;
            window.releaseFace = null;
            window.fetch = (url, ...rest) => {
              if (!String(url).endsWith(face)) return fetchBefore(url, ...rest);
              if (++window.faceAttempts === 1) return Promise.reject(new TypeError('offline'));
              return new Promise((resolve) => {
                window.releaseFace = () => resolve(fetchBefore(url, ...rest)); });
            };""", face)
        open_by_hash(phone, JAPANESE[0][0])
        phone.wait(lambda d: phone.run("return window.faceAttempts;") == 1,
                   "the Japanese name asking for the CJK face")
        phone.settle("the Japanese name's game")
        boxes = [title_ink(phone)]
        open_by_hash(phone, JAPANESE[1][0])
        phone.wait(lambda d: phone.run("return !!window.releaseFace;"),
                   "the next Japanese name asking for the CJK face again")
        phone.settle("the next Japanese name's game")
        boxes.append(title_ink(phone))
        phone.run("window.releaseFace();")
        figures["the CJK face, fetched when needed (bytes)"] = face_arrived(phone, face, "CJK")
        time.sleep(1.5)  # the face is read and the frame drawn again
        glyphs = [None, title_ink(phone)]
        open_by_hash(phone, JAPANESE[0][0])
        phone.settle("the first Japanese name's game again")
        shot_cjk = phone.screenshot(shots, "play-cjk-name")
        heap, wasm = memory_bytes(phone)
        figures["JS heap + wasm memory with the CJK face (bytes)"] = "%d + %d = %d" % (
            heap, wasm, heap + wasm)
        glyphs[0] = title_ink(phone)
        # Boxes and glyphs have lines of ink at other heights, wherever the name is centred: the
        # name on screen when the face came is drawn again, and so is the one drawn before.
        lit = glyphs[0].count("1")
        for n, what in enumerate(["the first name, opened again", "the name on screen"]):
            redrawn = sum(abs(a - b) for a, b in zip(ink_rows(glyphs[n]), ink_rows(boxes[n])))
            check(glyphs[n].count("1") > 200 and redrawn > lit / 4,
                  "%s did not draw in the face that came (rows of ink differ by %d of %d)"
                  % (what, redrawn, lit))
        # The same characters in another order: boxes would look alike, glyphs do not.
        differing = sum(a != b for a, b in zip(glyphs[0], glyphs[1]))
        check(differing > lit / 4, "two names of the same characters look alike: boxes, not glyphs"
              " (%d of %d lit pixels differ)" % (differing, lit))
        check(len(face_fetches(phone, face)) == 1, "the CJK face was fetched more than once")

        # An emoji name asks for the colour emoji face, which no page so far fetched. The test
        # holds the fetch back until the name is drawn with boxes, then lets it through: vivid
        # colours come into the title, which the white text and the muted art around it lack.
        emoji_face = phone.run("return Module.codeswapLateFaces.emoji;")
        check(emoji_face and not face_fetches(phone, emoji_face),
              "a page without emoji fetched the emoji face %r" % emoji_face)
        phone.run("""
            const face = arguments[0], fetchBefore = window.fetch;
            window.releaseEmoji = null;
            window.fetch = (url, ...rest) => {
              if (!String(url).endsWith(face)) return fetchBefore(url, ...rest);
              return new Promise((resolve) => {
                window.releaseEmoji = () => resolve(fetchBefore(url, ...rest)); });
            };""", emoji_face)
        open_by_hash(phone, EMOJI[0])
        phone.wait(lambda d: phone.run("return !!window.releaseEmoji;"),
                   "the emoji name asking for the emoji face")
        phone.settle("the emoji name's game")
        boxes = title_ink(phone, VIVID).count("1")
        phone.run("window.releaseEmoji();")
        figures["the emoji face, fetched when needed (bytes)"] = face_arrived(phone, emoji_face,
                                                                              "emoji")
        time.sleep(1.5)  # the face is read and the frame drawn again
        glyphs = title_ink(phone, VIVID).count("1")
        shot_emoji = phone.screenshot(shots, "play-emoji-name")
        figures["vivid pixels of the emoji title, boxes / glyphs"] = "%d / %d" % (boxes, glyphs)
        check(glyphs > boxes + 100, "the emoji name did not draw in colour in the face that came"
              " (%d vivid pixels in its title, %d before)" % (glyphs, boxes))

        phone.collect_console()
        check(not phone.console_errors, "the console shows errors: %r" % phone.console_errors)
        print("figures:")
        for name, value in figures.items():
            print("  %s: %s" % (name, value))
        print("screenshots: %s %s %s %s %s" % (shot_catalogue, shot_game, shot_log, shot_cjk,
                                            shot_emoji))
        print("1 passed, 0 failed")
        return 0
    except AssertionError as error:
        print("FAIL: %s" % error)
        if figures:
            print("figures so far: %r" % figures)
        if service:
            print("--- service log (end)\n" + service.log_text()[-3000:])
        print("0 passed, 1 failed")
        return 1
    finally:
        if phone:
            phone.quit()
        if service:
            service.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
