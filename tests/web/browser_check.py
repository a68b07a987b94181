#!/usr/bin/python3
"""The browser build played in headless Chromium, as a phone's browser would.

    tests/web/browser_check.py BUILD_DIR OUT_DIR

Serves BUILD_DIR (the page from `scripts/web`) on 127.0.0.1, opens it in Debian's
chromium with touch emulation at phone sizes, and for each size: taps New Game and
Relax, drags the ship with one finger (a second finger must not steer it), checks that
the ship stands 7 units above the first finger, pauses with Escape, and hides the page
(the game must save and pause). Then it changes the language in the settings, reloads,
and checks that the language stayed. Screenshots go to OUT_DIR, with figures.json: time
to the first frame, frames per second and main-thread busy share while playing, and the
busy share while paused and while hidden.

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
        self.ws = websocket.create_connection(url, timeout=WAIT, suppress_origin=True)
        self.next_id = 0
        self.console = []  # the page's console lines and uncaught errors, for failures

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

    def wait(self, what, predicate):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(0.05)
        check(False, f"waited {WAIT:.0f} s for {what}")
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


code_numbers = {"Escape": 27}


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


def setting_survives_reload(page, url):
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: visible(page, "PanelMenu") or None)
    before = page.dump()["ui"]["language"]
    wanted, toggle = ("German", "ChkGerman") if before != "German" else ("Spanish", "ChkSpanish")
    page.tap("btnSettings")
    page.tap("ButtonLang")
    page.tap(toggle)
    page.wait("the new language", lambda: page.dump()["ui"]["language"] == wanted or None)
    # The settings are saved when the game goes to the background, as on a phone: the
    # page is hidden, then reloaded (a browser that dropped the page and opened it
    # again). The store writes its file and the file goes on to IndexedDB.
    hide(page)
    page.wait("the preferences in IndexedDB", lambda: page.eval(
        "Module.appStorage && !Module.appStorage.syncing && "
        "FS.analyzePath('/velkaro/preferences.json').exists"))
    page.call("Page.reload")
    time.sleep(0.5)
    page.wait("the menu after the reload", lambda: visible(page, "PanelMenu") or None)
    after = page.dump()["ui"]["language"]
    check(after == wanted, f"a reload keeps the language ({before} -> {wanted}, after reload {after})")


def finish():
    print(f"{'no' if not failures else len(failures)} failed check(s)", flush=True)
    return 1 if failures else 0


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    server = subprocess.Popen([sys.executable, os.path.join(root, "scripts", "web-serve.py"),
                               build, "0", "-q"], stdout=subprocess.PIPE, text=True)
    profile = tempfile.mkdtemp(prefix="velkaro-chromium-")
    browser = None
    try:
        line = server.stdout.readline()
        url = line.split()[-1]
        browser = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
             f"--user-data-dir={profile}", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check",
             "--mute-audio", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + WAIT
        while not os.path.exists(port_file) and time.monotonic() < deadline:
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Page.enable")
        page.call("Runtime.enable")
        # The moment of the first frame: the first animation frame after the game
        # answers its dump hook.
        page.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "(function poll() { if (typeof Module !== 'undefined' && Module.calledRun && "
            "Module.ccall('velkaro_dump', 'string', [], []) !== 'null') { "
            "window.velkaroFirstFrame = performance.now(); return; } "
            "requestAnimationFrame(poll); })();"))
        figures = {}
        for width, height in SIZES:
            play_at(page, url, width, height, out, figures)
        setting_survives_reload(page, url)
        figures["download_bytes"] = {f: os.path.getsize(os.path.join(build, f))
                                     for f in sorted(os.listdir(build))
                                     if f.startswith("index.")}
        with open(os.path.join(out, "figures.json"), "w") as f:
            json.dump(figures, f, indent=2)
        print(json.dumps(figures, indent=2))
    finally:
        if browser:
            browser.terminate()
            browser.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
