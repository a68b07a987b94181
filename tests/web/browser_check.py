#!/usr/bin/python3
"""The browser build played in headless Chromium, as a phone's browser would.

    tests/web/browser_check.py SITE_DIR OUT_DIR

Serves SITE_DIR (the page packaged by `scripts/web`, build-web/site/) with
scripts/web-serve.py on 127.0.0.1, opens it in Debian's chromium with touch emulation at
phone sizes, and for each size: taps New Game and Relax, drags the ship with one finger
(a second finger must not steer it), checks that the ship stands 7 units above the first
finger, pauses with Escape, and hides the page (the game must save and pause). Then, as
an installed app on a phone is used:
  - installable (no installability errors, a manifest for fullscreen, a favicon), every
    file sent brotli-compressed, an offline reload that plays, a repeat visit that
    downloads no code or data;
  - a reload at once after a setting changes keeps it; a reload in the middle of a game
    leaves it saved for Continue;
  - a finger in the letterbox bands (a tall phone, a tablet) keeps the ship on the field;
  - a phone turned sideways shows the turn card over the paused game;
  - the browser's back is the game's back key;
  - a phone's controls hint names touch only; with a notch, the controls stay clear of it;
  - the name on the online page is typed through the page's hidden input (the phone's
    keyboard), non-Latin text and a composition included, and kept after a reload.
Figures (not checks): the first frame of a first visit on slow 4G with the CPU 4x slower,
and frames a second, p99 frame interval and main-thread busy share in play, the menu and
the pause at 6x. Screenshots and figures.json go to OUT_DIR.

The state comes from the game's own hooks (velkaro_dump, velkaro_control,
velkaro_page_point). Exits 0 when every check held; prints one line per check.
Uses python3-websocket (Debian) for the DevTools protocol.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

import websocket

SIZES = [(360, 640), (412, 915)]
SCALE = 2  # device pixels per page pixel, as on a phone
STEER_OFFSET = 7.0  # the ship flies this many units above the finger
WAIT = 30.0  # longest wait for any one state, in seconds (a failure, not a figure)

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


class Page:
    """A DevTools-protocol connection to one page."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.console = []  # the page's console lines and uncaught errors, for failures
        self.listeners = []  # called with every event the page sends

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in message["params"]["args"]))
            elif message.get("method") == "Runtime.exceptionThrown":
                self.console.append(str(message["params"]["exceptionDetails"]))
            for listener in self.listeners:
                listener(message)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def hook(self, name, *args):
        """Calls one of the game's exported functions; its JSON answer, decoded."""
        types = json.dumps(["number" if isinstance(a, (int, float)) else "string" for a in args])
        text = self.eval(f"typeof Module !== 'undefined' && Module.calledRun ? "
                         f"Module.ccall('{name}', 'string', {types}, {json.dumps(list(args))}) : 'null'")
        return json.loads(text)

    def wait(self, what, predicate, longest=WAIT):
        deadline = time.monotonic() + longest
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(0.05)
        check(False, f"waited {longest:.0f} s for {what}")
        print("the page's console:\n  " + "\n  ".join(self.console[-40:]), flush=True)
        raise SystemExit(finish())

    def dump(self):
        return self.hook("velkaro_dump") or {}

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, x, y in points])

    def tap(self, control):
        rect = self.wait(f"the control {control}", lambda: self.hook("velkaro_control", control))
        x, y = rect[0] + rect[2] / 2, rect[1] + rect[3] / 2
        self.touch("touchStart", [(0, x, y)])
        time.sleep(0.1)
        self.touch("touchEnd", [])
        time.sleep(0.1)

    def key(self, key, code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                      windowsVirtualKeyCode=code_numbers[key])

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def busy_share(self, seconds):
        """Main-thread busy share and frames per second over `seconds`."""
        self.call("Performance.enable")

        def metrics():
            m = {x["name"]: x["value"] for x in self.call("Performance.getMetrics")["metrics"]}
            return m["TaskDuration"], m["Timestamp"]

        self.eval("window.velkaroFrames = 0; (function f() { velkaroFrames++; "
                  "requestAnimationFrame(f); })()")
        busy0, t0 = metrics()
        frames0 = self.eval("velkaroFrames")
        time.sleep(seconds)
        busy1, t1 = metrics()
        frames1 = self.eval("velkaroFrames")
        return (busy1 - busy0) / (t1 - t0), (frames1 - frames0) / (t1 - t0)


    def frames(self, seconds, poke=None):
        """Over `seconds`: the game's frames a second, the page's animation frames a second
        and their 99th percentile interval (ms), and the main thread's busy share."""
        self.call("Performance.enable")

        def busy():
            m = {x["name"]: x["value"] for x in self.call("Performance.getMetrics")["metrics"]}
            return m["TaskDuration"], m["Timestamp"]

        self.eval("window.velkaroTimes = []; (function f(t) { velkaroTimes.push(t); "
                  "if (velkaroTimes.length < 100000) requestAnimationFrame(f); })(performance.now())")
        frame0 = self.dump().get("frame", 0)
        busy0, t0 = busy()
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            if poke:
                poke(time.monotonic() - start)
            time.sleep(0.05)
        busy1, t1 = busy()
        frame1 = self.dump().get("frame", 0)
        times = self.eval("velkaroTimes.splice(0)")
        gaps = sorted(b - a for a, b in zip(times, times[1:]))
        p99 = gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))] if gaps else None
        return {"game_fps": round((frame1 - frame0) / (t1 - t0), 1),
                "page_fps": round(len(gaps) / (t1 - t0), 1),
                "p99_ms": round(p99, 1) if p99 else None,
                "busy": round((busy1 - busy0) / (t1 - t0), 3)}


code_numbers = {"Escape": 27, "Enter": 13}


class Browser:
    """Debian's chromium, headless, with a profile of its own (an empty cache, no service
    worker); the page it opens, with the first-frame probe installed."""

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="velkaro-chromium-")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
             f"--user-data-dir={self.profile}", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
             "--mute-audio", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if os.path.exists(port_file) and open(port_file).read().count("\n") >= 1:
                break
            time.sleep(0.05)
        self.port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        target = next(t for t in targets if t["type"] == "page")
        self.page = self.prepare(Page(target["webSocketDebuggerUrl"]), target["id"])
        return self.page

    def prepare(self, page, target_id):
        page.target_id = target_id
        page.call("Page.enable")
        page.call("Runtime.enable")
        # The moment of the first frame: the first animation frame after the game
        # answers its dump hook.
        page.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "(function poll() { if (typeof Module !== 'undefined' && Module.calledRun && "
            "Module.ccall('velkaro_dump', 'string', [], []) !== 'null') { "
            "window.velkaroFirstFrame = performance.now(); return; } "
            "requestAnimationFrame(poll); })();"))
        return page

    def open_page(self, close=None):
        """A new tab (with the first-frame probe); `close`'s tab is closed first."""
        if close is not None:
            urllib.request.urlopen(
                f"http://127.0.0.1:{self.port}/json/close/{close.target_id}").read()
            time.sleep(0.5)
        target = json.loads(urllib.request.urlopen(urllib.request.Request(
            f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")).read())
        self.page = self.prepare(Page(target["webSocketDebuggerUrl"]), target["id"])
        return self.page

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
        return False


def hide(page):
    """The page as hidden, as when the phone shows another app."""
    page.eval("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
              "Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
              "document.dispatchEvent(new Event('visibilitychange'))")


def visible(page, panel):
    return panel in (page.dump().get("ui") or {}).get("visible", [])


def world_to_page(page):
    """The linear map from world units to page pixels, and its inverse."""
    p0 = page.hook("velkaro_page_point", 0, 0)
    p1 = page.hook("velkaro_page_point", 1, 1)
    sx, sy = p1[0] - p0[0], p1[1] - p0[1]
    return (lambda wx, wy: (p0[0] + wx * sx, p0[1] + wy * sy),
            lambda px, py: ((px - p0[0]) / sx, (py - p0[1]) / sy))


def ship(page):
    player = page.dump().get("player") or {}
    return player.get("position")


def play_at(page, url, width, height, out, figures):
    name = f"{width}x{height}"
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
              deviceScaleFactor=SCALE, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.call("Page.navigate", url=url)
    first_frame = page.wait("the first frame", lambda: page.eval(
        "window.velkaroFirstFrame || null"))
    figures[name] = {"first_frame_ms": round(first_frame)}
    page.wait("the menu", lambda: visible(page, "PanelMenu") or None)
    time.sleep(0.5)
    page.screenshot(os.path.join(out, f"menu-{name}.png"))

    # The canvas covers the viewport, in device pixels.
    canvas = page.eval("[canvas.clientWidth, canvas.clientHeight, canvas.width, canvas.height]")
    check(canvas == [width, height, width * SCALE, height * SCALE],
          f"{name}: the canvas fills the viewport at the device's pixels ({canvas})")

    # Sound waits for the first touch, as browsers require; the touch starts it.
    audio = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
    before = page.eval(audio)
    page.tap("btnNewGame")
    page.wait("the sound to start", lambda: page.eval(audio) == "running" or None)
    check(True, f"{name}: the sound starts with the first touch ({before} before it)")
    page.wait("the mode selection", lambda: visible(page, "PanelSelectGameMode") or None)
    page.tap("ButtonStartRelax")
    page.wait("a game in Relax", lambda: (page.dump().get("game") or {}).get("IsInGame") or None)
    time.sleep(1.0)
    game = page.dump()["game"]
    to_page, to_world = world_to_page(page)

    # One finger low in the field; it moves up and to the left. The ship must end 7
    # units above it.
    fx, fy = width * 0.5, height * 0.9
    page.touch("touchStart", [(0, fx, fy)])
    target_world = None
    for step in range(1, 31):
        x, y = width * (0.5 - 0.1 * step / 30), height * (0.9 - 0.1 * step / 30)
        page.touch("touchMove", [(0, x, y)])
        time.sleep(0.02)
        if step == 15:
            page.screenshot(os.path.join(out, f"drag-{name}.png"))
    finger = to_world(x, y)
    target_world = (min(max(finger[0], game["GameMinX"]), game["GameMaxX"]),
                    min(max(finger[1] + STEER_OFFSET, game["GameMinY"]), game["GameMaxY"]))

    def near(target, tolerance=0.25):
        p = ship(page)
        return p and abs(p[0] - target[0]) < tolerance and abs(p[1] - target[1]) < tolerance

    reached = page.wait("the ship to reach the finger",
                        lambda: near(target_world) or None) if True else None
    check(bool(reached), f"{name}: the ship stands {STEER_OFFSET:g} units above the finger "
          f"(ship {ship(page)}, finger {finger})")

    # A second finger, moved around, steers nothing.
    page.touch("touchStart", [(0, x, y), (1, width * 0.8, height * 0.3)])
    for step in range(1, 11):
        page.touch("touchMove", [(0, x, y), (1, width * 0.8, height * (0.3 + 0.04 * step))])
        time.sleep(0.02)
    time.sleep(0.3)
    check(bool(near(target_world)), f"{name}: a second finger does not steer ({ship(page)})")
    page.screenshot(os.path.join(out, f"play-{name}.png"))

    busy, fps = page.busy_share(3.0)
    figures[name].update({"playing_fps": round(fps, 1), "playing_busy": round(busy, 3)})
    page.touch("touchEnd", [])

    # The back key is Escape: the game pauses behind the menu.
    page.key("Escape", "Escape")
    paused = page.wait("the pause", lambda: (page.dump().get("game") or {}).get("IsPaused") or None)
    check(bool(paused), f"{name}: Escape pauses the game")
    time.sleep(0.5)
    page.screenshot(os.path.join(out, f"paused-{name}.png"))
    busy, _ = page.busy_share(3.0)
    figures[name]["paused_busy"] = round(busy, 3)

    # Hidden: the page says so as a phone's browser does when another app comes up.
    page.tap("btnGameContinue")
    page.wait("the game to go on", lambda: not (page.dump().get("game") or {}).get("IsPaused"))
    hide(page)
    paused = page.wait("the pause on hiding",
                       lambda: (page.dump().get("game") or {}).get("IsPaused") or None)
    check(bool(paused), f"{name}: hiding the page pauses the game")
    busy, _ = page.busy_share(3.0)
    figures[name]["hidden_busy"] = round(busy, 3)


def menu_visible(page):
    return visible(page, "PanelMenu") or None


def start_relax(page):
    page.tap("btnNewGame")
    page.wait("the mode selection", lambda: visible(page, "PanelSelectGameMode") or None)
    page.tap("ButtonStartRelax")
    page.wait("a game in Relax", lambda: (page.dump().get("game") or {}).get("IsInGame") or None)


def change_language(page):
    """Picks another language in the settings; the language it picked."""
    before = page.dump()["ui"]["language"]
    wanted, toggle = ("German", "ChkGerman") if before != "German" else ("Spanish", "ChkSpanish")
    page.tap("btnSettings")
    page.tap("ButtonLang")
    page.tap(toggle)
    page.wait("the new language", lambda: page.dump()["ui"]["language"] == wanted or None)
    return before, wanted


def reloads_keep_the_progress(page, url):
    """A reload at once after a setting changes keeps it; a reload in the middle of a game
    leaves it saved, and Continue goes on with it (no hiding first: a reload is a pagehide)."""
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: menu_visible(page))
    before, wanted = change_language(page)
    page.call("Page.reload")
    time.sleep(0.3)
    page.wait("the menu after the reload", lambda: menu_visible(page))
    after = page.dump()["ui"]["language"]
    check(after == wanted, f"a reload at once after a setting changes keeps it ({before} -> "
          f"{wanted}, after the reload {after})")

    start_relax(page)
    time.sleep(1.0)
    level = page.dump()["game"]["Level"]
    page.call("Page.reload")
    time.sleep(0.3)
    page.wait("the menu after the reload", lambda: menu_visible(page))
    prefs = page.dump()["prefs"]
    check(prefs.get("LastGameMode", 0) != 0 and prefs.get("LastLevel") == level,
          f"a reload in the middle of a game leaves it saved (LastGameMode "
          f"{prefs.get('LastGameMode')}, LastLevel {prefs.get('LastLevel')}, level {level})")
    page.tap("btnGameContinue")
    game = page.wait("the continued game", lambda: (
        (page.dump().get("game") or {}).get("IsInGame") and page.dump()["game"]) or None)
    check(game.get("Level") == level, f"Continue goes on with the saved game (level "
          f"{game.get('Level')})")


def installable_and_offline(page, url, out, figures):
    """No installability errors, a favicon, every file sent compressed, then an offline
    reload that plays, and a repeat visit that downloads nothing."""
    page.call("Network.enable")
    page.call("Network.clearBrowserCache")
    # Every response the page got: its address, whether the service worker gave it, its
    # coding and the bytes that travelled.
    seen = {}

    def note(m):
        if m.get("method") == "Network.responseReceived":
            r = m["params"]["response"]
            headers = {k.lower(): v for k, v in r["headers"].items()}
            seen[m["params"]["requestId"]] = {
                "name": r["url"].rsplit("/", 1)[-1] or "index.html",
                "worker": bool(r.get("fromServiceWorker")),
                "encoding": headers.get("content-encoding", ""), "sent": 0}
        elif m.get("method") == "Network.loadingFinished" and m["params"]["requestId"] in seen:
            seen[m["params"]["requestId"]]["sent"] = m["params"]["encodedDataLength"]

    page.listeners.append(note)
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
              mobile=True)
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: menu_visible(page))
    errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors")
    check(errors == [], f"installable: no installability errors ({errors})")
    manifest = page.call("Page.getAppManifest")
    check(not manifest.get("errors") and '"fullscreen"' in manifest.get("data", ""),
          f"the manifest parses and asks for fullscreen ({manifest.get('errors')})")
    try:
        icon = urllib.request.urlopen(url + "favicon.ico").status
    except urllib.error.HTTPError as e:
        icon = e.code
    check(icon == 200, f"favicon.ico is there ({icon})")
    page.wait("the service worker",
              lambda: page.eval("navigator.serviceWorker.controller !== null") or None)
    page.screenshot(os.path.join(out, "installed-menu.png"))

    first = [v for v in seen.values() if v["name"].endswith((".wasm", ".data", ".js")) or
             v["name"] == "index.html"]
    check(len(first) >= 4 and all(v["encoding"] == "br" for v in first),
          f"the page, its program, code and data arrive brotli-compressed ({first})")
    figures["transfer"] = {"to_first_frame_bytes": sum(v["sent"] for v in first),
                           "files": {v["name"]: v["sent"] for v in seen.values()}}
    print(f"sent to the first frame: {figures['transfer']['to_first_frame_bytes']} bytes",
          flush=True)

    # Offline: the page comes from the service worker and plays.
    page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    page.call("Page.reload")
    time.sleep(0.3)
    page.wait("the menu offline", lambda: menu_visible(page))
    start_relax(page)
    time.sleep(1.0)
    page.screenshot(os.path.join(out, "offline-play.png"))
    check(bool((page.dump().get("game") or {}).get("IsInGame")), "an offline reload plays")
    page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    # A repeat visit starts from the kept copy: its code and data come from the worker.
    seen.clear()
    page.call("Page.reload")
    time.sleep(0.3)
    page.wait("the menu", lambda: menu_visible(page))
    fetched = [v["name"] for v in seen.values() if not v["worker"]]
    check(not [n for n in fetched if n.endswith((".wasm", ".data", ".js"))],
          f"a repeat visit downloads no code or data (from the network: {fetched})")
    page.call("Network.disable")


def version(page):
    return page.eval("document.querySelector('meta[name=description]').content")


def new_version_at_the_next_start(browser, site, out):
    """A new version published while a game runs does not touch that game; the next start
    takes it. Served from a copy of the site that is changed in the middle."""
    page = browser.page
    copy = tempfile.mkdtemp(prefix="velkaro-site-")
    shutil.copytree(site, copy, dirs_exist_ok=True)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    server = subprocess.Popen([sys.executable, os.path.join(root, "scripts", "web-serve.py"),
                               copy, "0", "-q"], stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().split()[-1]
        page.call("Page.navigate", url=url)
        page.wait("the menu", lambda: menu_visible(page))
        page.wait("the service worker",
                  lambda: page.eval("navigator.serviceWorker.controller !== null") or None)
        page.call("Page.reload")
        time.sleep(0.3)
        page.wait("the menu", lambda: menu_visible(page))
        start_relax(page)
        # The new version: another page description, another worker version. (Not the
        # title: the game sets that itself.)
        for name in ("index.html", "sw.js"):
            path = os.path.join(copy, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            text = (text.replace('<meta name="description" content="', '<meta name="description" content="2 ')
                    if name == "index.html" else text.replace('const VERSION = "',
                                                                'const VERSION = "2-'))
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            for suffix in (".br", ".gz"):
                if os.path.exists(path + suffix):
                    os.remove(path + suffix)
        page.eval("navigator.serviceWorker.getRegistration().then(r => r.update())")
        page.wait("the new version to wait", lambda: page.eval(
            "navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))") or None)
        time.sleep(1.0)
        game = page.dump().get("game") or {}
        check(bool(game.get("IsInGame")) and not game.get("IsPaused") and
              not version(page).startswith("2 "),
              "a new version waits while a game runs (the game goes on, the page is the old one)")
        # A reload is no new start: the game there is the old version's still.
        page.call("Page.reload")
        time.sleep(0.3)
        page.wait("the menu after the reload", lambda: menu_visible(page))
        check(not version(page).startswith("2 "), "a reload keeps the running version")
        # The game closed (its tab gone) and started again in a new one: the new version.
        again = browser.open_page(close=page)
        again.call("Page.navigate", url=url)
        again.wait("the menu of the next start", lambda: menu_visible(again))
        check(version(again).startswith("2 "), f"the next start takes the new version "
              f"({version(again)[:12]!r})")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(copy, ignore_errors=True)


def bands_keep_the_ship(page, url, out, name, width, height, scale, finger):
    """A finger in the letterbox band keeps the ship on the field."""
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
              deviceScaleFactor=scale, mobile=True)
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: menu_visible(page))
    start_relax(page)
    time.sleep(0.5)
    game = page.dump()["game"]
    page.touch("touchStart", [(0, width / 2, height / 2)])
    steps = 30
    for step in range(1, steps + 1):
        x = width / 2 + (finger[0] - width / 2) * step / steps
        y = height / 2 + (finger[1] - height / 2) * step / steps
        page.touch("touchMove", [(0, x, y)])
        time.sleep(0.03)
    time.sleep(1.5)
    page.screenshot(os.path.join(out, f"band-{name}.png"))
    p = ship(page)
    page.touch("touchEnd", [])
    ok = (p and game["GameMinX"] - 1e-3 <= p[0] <= game["GameMaxX"] + 1e-3 and
          p[1] >= game["GameMinY"] + STEER_OFFSET - 1e-3)
    check(bool(ok), f"{name}: a finger in the band at {finger} keeps the ship on the field "
          f"(ship {p}, field x {game['GameMinX']}..{game['GameMaxX']}, y from "
          f"{game['GameMinY'] + STEER_OFFSET})")


def landscape_card(page, url, out):
    """A phone held sideways: the card, and a game paused behind it."""
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
              mobile=True, screenWidth=390, screenHeight=844)
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: menu_visible(page))
    start_relax(page)
    time.sleep(0.5)
    page.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3,
              mobile=True, screenWidth=844, screenHeight=390,
              screenOrientation={"type": "landscapePrimary", "angle": 90})
    card = page.wait("the turn card", lambda: page.hook("velkaro_control", "PanelTurnPhone"))
    time.sleep(0.5)
    page.screenshot(os.path.join(out, "landscape-card.png"))
    game = page.dump()["game"]
    check(bool(card) and game["IsPaused"], f"landscape: the turn card shows and the game is "
          f"paused ({card}, paused {game['IsPaused']})")
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
              mobile=True, screenWidth=390, screenHeight=844,
              screenOrientation={"type": "portraitPrimary", "angle": 0})
    page.wait("the card to go", lambda: page.hook("velkaro_control", "PanelTurnPhone") is None)
    check(page.dump()["game"]["IsPaused"], "upright again: the card goes, the game waits paused")


def back_gesture(page, url):
    """The browser's back is the game's back key; from the main menu it leaves the page."""
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
              mobile=True)
    page.call("Page.navigate", url="about:blank")
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: menu_visible(page))
    start_relax(page)
    time.sleep(0.5)
    page.eval("history.back()")
    paused = page.wait("the pause", lambda: (page.dump().get("game") or {}).get("IsPaused") or None)
    check(bool(paused) and page.eval("location.href") == url,
          "back in a game pauses it, and the page stays")
    page.tap("btnSettings")
    page.eval("history.back()")
    page.wait("the settings to close", lambda: not visible(page, "PanelSettings") or None)
    check(page.eval("location.href") == url, "back closes the topmost panel, and the page stays")
    page.eval("history.back()")  # goes on with the game
    page.wait("the game to go on", lambda: not (page.dump().get("game") or {}).get("IsPaused"))
    check(True, "back on the paused menu goes on with the game")
    # From the main menu with nothing open, back leaves the page as an app's back does.
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: menu_visible(page))
    time.sleep(0.3)
    page.eval("window.velkaroStays = 1; history.back()")
    left = page.wait("the page to be left",
                     lambda: page.eval("typeof velkaroStays === 'undefined'") or None)
    check(bool(left), "back on the main menu leaves the page")


def hint_names_touch(page, url):
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
              mobile=True)
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: menu_visible(page))
    start_relax(page)
    hint = page.wait("the hint", lambda: (page.dump()["ui"]["labels"].get("TextControlsHint")))
    check("WASD" not in hint and "\n" not in hint, f"a phone's controls hint names touch only "
          f"({hint!r})")
    # The touch that started the game asked for fullscreen; the screen is kept on.
    fullscreen = page.wait("fullscreen", lambda: page.eval("!!document.fullscreenElement") or None)
    check(bool(fullscreen), "a game started on a phone goes fullscreen")
    check(page.eval("!!(Module.screenOn && Module.screenOn.wanted)"),
          "the screen is asked to stay on while the game runs")
    page.key("Escape", "Escape")
    page.wait("the pause", lambda: (page.dump().get("game") or {}).get("IsPaused") or None)
    time.sleep(0.3)
    check(page.eval("!(Module.screenOn && Module.screenOn.wanted)"),
          "paused, the screen may dim again")
    page.eval("document.fullscreenElement && document.exitFullscreen()")


def safe_area(page, url, out):
    """With a notch and a home bar, every control and text stays inside the safe area."""
    insets = {"top": 47, "bottom": 34, "left": 0, "right": 0}
    try:
        page.call("Emulation.setSafeAreaInsetsOverride", insets=insets)
    except RuntimeError as e:
        print(f"skip the safe area: this Chromium cannot emulate one ({e})", flush=True)
        return
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=700, deviceScaleFactor=3,
              mobile=True)
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: menu_visible(page))
    start_relax(page)
    time.sleep(0.5)
    page.screenshot(os.path.join(out, "safe-area.png"))
    rects = {n: page.hook("velkaro_control", n) for n in ("TextScore", "ButtonMenu")}
    top, bottom = insets["top"], 700 - insets["bottom"]
    inside = all(r and r[1] >= top - 0.5 and r[1] + r[3] <= bottom + 0.5 for r in rects.values())
    check(inside, f"the score and the pause button keep clear of the cut-out ({rects})")
    page.call("Emulation.setSafeAreaInsetsOverride", insets={})


def first_frame_on_slow_4g(out, figures, url):
    """The first frame of a first visit on slow 4G (1.44 Mb/s, 150 ms round trip) with the
    CPU 4x slower: a figure, not a check."""
    with Browser() as page:
        page.call("Network.enable")
        page.call("Network.emulateNetworkConditions", offline=False, latency=150,
                  downloadThroughput=1.44e6 / 8, uploadThroughput=0.675e6 / 8)
        page.call("Emulation.setCPUThrottlingRate", rate=4)
        page.call("Emulation.setDeviceMetricsOverride", width=390, height=844,
                  deviceScaleFactor=3, mobile=True)
        start = time.monotonic()
        page.call("Page.navigate", url=url)
        first = page.wait("the first frame", lambda: page.eval("window.velkaroFirstFrame || null"),
                          120)
        figures["slow_4g_first_frame_ms"] = round(first)
        print(f"first frame on slow 4G with 4x CPU: {first / 1000:.1f} s "
              f"({time.monotonic() - start:.1f} s wall)", flush=True)
        page.screenshot(os.path.join(out, "slow-4g-first-frame.png"))


def frame_budget(figures, url):
    """Play and the menu at 6x CPU: frames a second, the 99th percentile frame interval,
    main-thread busy share (figures)."""
    with Browser() as page:
        page.call("Emulation.setDeviceMetricsOverride", width=390, height=844,
                  deviceScaleFactor=3, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.call("Page.navigate", url=url)
        page.wait("the menu", lambda: menu_visible(page))
        figures["backing_store"] = page.eval("[canvas.width, canvas.height]")
        page.call("Emulation.setCPUThrottlingRate", rate=6)
        time.sleep(1)
        figures["menu_6x"] = page.frames(4.0)
        start_relax(page)
        page.touch("touchStart", [(0, 195, 700)])
        time.sleep(1)
        figures["play_6x"] = page.frames(5.0, lambda t: page.touch(
            "touchMove", [(0, 195 + 120 * ((t * 0.7) % 1 - 0.5), 700)]))
        page.touch("touchEnd", [])
        page.key("Escape", "Escape")
        time.sleep(1)
        figures["paused_6x"] = page.frames(4.0)
        page.call("Emulation.setCPUThrottlingRate", rate=1)
        print(f"frame budget at 6x: {json.dumps({k: figures[k] for k in ('menu_6x', 'play_6x', 'paused_6x', 'backing_store')})}",
              flush=True)


# How many copies of online.json the browser's storage (IndexedDB, as the data folder is
# kept there) holds: 0 or 1.
STORED_ONLINE_JSON = """new Promise(function (done) {
  var open = indexedDB.open("/velkaro");
  open.onerror = function () { done(0); };
  open.onsuccess = function () {
    var db = open.result;
    try {
      var count = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA")
        .count("/velkaro/online.json");
      count.onsuccess = function () { db.close(); done(count.result); };
      count.onerror = function () { db.close(); done(0); };
    } catch (e) { db.close(); done(0); }
  };
})"""


def name_is_typed_and_kept(page, url, out):
    """The name on the online page typed as a phone types it: a touch on the field focuses
    the page's hidden input (the phone's keyboard) without scrolling or zooming the page;
    typed text, an input method's composition and Enter reach the field; the name, with
    non-Latin letters, shows on the page and is still there after a reload."""
    def open_field():
        page.wait("the menu", lambda: menu_visible(page))
        page.tap("btnSettings")
        rect = page.wait("the online button", lambda: page.hook("velkaro_control", "ButtonOnline"))
        # On a phone the vibration row covers all but the button's bottom edge.
        page.touch("touchStart", [(0, rect[0] + rect[2] / 2, rect[1] + rect[3] - 1.5)])
        time.sleep(0.1)
        page.touch("touchEnd", [])
        page.wait("the online page", lambda: visible(page, "PanelOnline") or None)
        page.tap("FieldOnlineName")

    def field_text():
        return page.dump()["ui"]["labels"].get("TextFieldOnlineName")

    page.call("Emulation.setDeviceMetricsOverride", width=412, height=915,
              deviceScaleFactor=SCALE, mobile=True)
    page.call("Page.navigate", url=url)
    open_field()
    focused = page.wait("the hidden input's focus", lambda: page.eval(
        "document.activeElement && document.activeElement.id === 'velkaro-text'") or None)
    check(bool(focused), "a touch on the name field focuses the page's input (the keyboard)")
    page.call("Input.insertText", text="Ян ")
    page.call("Input.imeSetComposition", text="星", selectionStart=1, selectionEnd=1)
    composed = page.wait("the composition on the page", lambda: (
        (field_text() or "").endswith("星") and field_text()) or None)
    check(composed == "Ян 星", f"the composition shows in the field ({composed!r})")
    page.call("Input.insertText", text="星际")
    page.wait("the typed name", lambda: field_text() == "Ян 星际" or None)
    page.key("Enter", "Enter")
    page.wait("the name saved", lambda: not page.eval(
        "document.activeElement && document.activeElement.id === 'velkaro-text'") or None)
    view = page.eval("JSON.stringify([window.scrollX, window.scrollY, "
                     "window.visualViewport ? visualViewport.scale : 1])")
    check(json.loads(view) == [0, 0, 1], f"the page neither scrolled nor zoomed ({view})")
    page.screenshot(os.path.join(out, "name-field.png"))
    check(field_text() == "Ян 星际", f"the typed name shows on the page ({field_text()!r})")
    # Put away, the game stores its data folder, name and all, in the browser's storage.
    hide(page)
    page.wait("online.json in the browser's storage", lambda: page.eval(STORED_ONLINE_JSON) or None)
    page.call("Page.reload")
    time.sleep(0.3)
    open_field()
    kept = page.wait("the field after the reload", lambda: field_text() is not None and field_text())
    check(kept == "Ян 星际", f"the name is kept after a reload ({kept!r})")


def finish():
    print(f"{'no' if not failures else len(failures)} failed check(s)", flush=True)
    return 1 if failures else 0


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    server = subprocess.Popen([sys.executable, os.path.join(root, "scripts", "web-serve.py"),
                               site, "0", "-q"], stdout=subprocess.PIPE, text=True)
    figures = {}
    try:
        url = server.stdout.readline().split()[-1]
        with Browser() as page:
            for width, height in SIZES:
                play_at(page, url, width, height, out, figures)
        with Browser() as page:
            installable_and_offline(page, url, out, figures)
        with Browser() as page:
            reloads_keep_the_progress(page, url)
        with Browser() as page:
            page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            name_is_typed_and_kept(page, url, out)
        browser = Browser()
        with browser:
            new_version_at_the_next_start(browser, site, out)
        with Browser() as page:
            page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            hint_names_touch(page, url)
            bands_keep_the_ship(page, url, out, "390x844-below", 390, 844, 3, (195, 843))
            bands_keep_the_ship(page, url, out, "800x1280-left", 800, 1280, 2, (2, 640))
            landscape_card(page, url, out)
            back_gesture(page, url)
            safe_area(page, url, out)
        first_frame_on_slow_4g(out, figures, url)
        frame_budget(figures, url)
        with open(os.path.join(out, "figures.json"), "w") as f:
            json.dump(figures, f, indent=2)
        print(json.dumps(figures, indent=2))
    finally:
        server.terminate()
        server.wait()
    return finish()


if __name__ == "__main__":
    sys.exit(main())
