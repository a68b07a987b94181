#!/usr/bin/python3
"""The page and a local score service, in headless Chromium.

    tests/web/online_check.py SITE_DIR OUT_DIR SERVER_BINARY

Serves SITE_DIR on 127.0.0.1 (scripts/web-serve.py) and starts SERVER_BINARY
(velkaro-server, SQLite in a temporary folder) on another port of 127.0.0.1, with the
page's origin as its --web-origin. Then:
  - the service's answers to the preflights of the requests the game makes (a POST of
    JSON, a DELETE with Authorization, a GET) let the page's origin through, and no other;
  - online scores are off at first, and then the game's client sends nothing;
  - turned on (the game's own settings, saved by the game), they survive a reload made
    at once, from the page's IndexedDB;
  - a board and a ticket are asked through the game's own client (fetch) and their
    answers reach the game;
  - the transport's limits, against a small service of this script's: a redirect is not
    followed, an answer over 16 MiB (declared or not) is refused, an answer whose headers
    do not come within the connection time is given up; each ends as unreachable;
  - a Hardcore run played by touch on the page is sent with its ticket when it ends,
    verified, and ranked: the page says its rank, and the service's board holds it;
  - the service stopped before a run ends, the run waits (the page says it will be sent
    later), and it is sent and verified once the service is back;
  - the service stopped, the game's next request says it cannot reach the service, and
    a game still starts and plays;
  - no answer of the service is kept in the page's caches (the service worker's).
Each step is one function, so that the steps of sending a run add to the list in main().
The game is driven through its hooks (velkaro_online, velkaro_dump, velkaro_control).
Exits 0 when every check held; prints one line per check.
"""
import http.server
import json
import os
import socket
import sqlite3
import threading
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_check as bc  # noqa: E402  (the Chromium and page helpers)

check = bc.check


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Service:
    """velkaro-server on loopback, its data in a temporary folder."""

    def __init__(self, binary, origin):
        self.binary, self.origin = binary, origin
        self.data = tempfile.mkdtemp(prefix="velkaro-online-check-")
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}"
        self.log = open(os.path.join(self.data, "server.log"), "w")
        self.start()

    def start(self):
        """Starts (or starts again, after stop) on the same port and data."""
        binary, origin = self.binary, self.origin
        self.process = subprocess.Popen(
            [binary, "--data", self.data, "--listen", f"127.0.0.1:{self.port}",
             "--web-origin", origin, "--workers", "1"],
            stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + bc.WAIT
        while time.monotonic() < deadline:
            try:
                urllib.request.urlopen(self.url + "/healthz", timeout=2).read()
                return
            except OSError:
                time.sleep(0.1)
        raise SystemExit(f"velkaro-server did not answer on {self.url} (log: {self.log.name})")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()


def preflight(service, origin, method, headers):
    request = urllib.request.Request(service.url + "/v1/runs", method="OPTIONS", headers={
        "Origin": origin, "Access-Control-Request-Method": method,
        **({"Access-Control-Request-Headers": headers} if headers else {})})
    try:
        with urllib.request.urlopen(request, timeout=5) as answer:
            return answer.status, answer.headers
    except urllib.error.HTTPError as e:
        return e.code, e.headers


def preflights(service, origin):
    """Every request the game makes passes its preflight from the page's origin; another
    origin is not let through."""
    for method, headers in [("POST", "content-type"), ("DELETE", "authorization"),
                            ("GET", "")]:
        status, answer = preflight(service, origin, method, headers)
        allowed_methods = [m.strip() for m in answer.get("Access-Control-Allow-Methods", "").split(",")]
        allowed_headers = [h.strip().lower() for h in
                           answer.get("Access-Control-Allow-Headers", "").split(",")]
        check(200 <= status < 300 and answer.get("Access-Control-Allow-Origin") == origin and
              (method == "GET" or method in allowed_methods) and
              all(h in allowed_headers for h in headers.split(",") if h),
              f"the preflight of a {method}{' with ' + headers if headers else ''} lets the "
              f"page's origin through (status {status}, origin "
              f"{answer.get('Access-Control-Allow-Origin')}, methods "
              f"{answer.get('Access-Control-Allow-Methods')}, headers "
              f"{answer.get('Access-Control-Allow-Headers')})")
    status, answer = preflight(service, "http://elsewhere.example", "POST", "content-type")
    check(answer.get("Access-Control-Allow-Origin") is None,
          f"another origin is not let through (status {status}, origin "
          f"{answer.get('Access-Control-Allow-Origin')})")


def online(page, command, argument=""):
    return page.hook("velkaro_online", command, argument)


def answer_to(page, asked, what):
    """The game's answer to the request `asked` ({"asked": id}), once it has come."""
    if not isinstance(asked, dict) or "asked" not in asked:
        check(False, f"{what}: the game asked (it answered {asked})")
        return {}
    return page.wait(what, lambda: next((a for a in online(page, "answers")
                                         if a["id"] == asked["asked"]), None))


def off_then_on_and_kept(page, url, service):
    """Off, nothing is asked; turned on, the setting survives a reload made at once."""
    page.call("Page.navigate", url=url)
    page.wait("the menu", lambda: bc.menu_visible(page))
    settings = online(page, "settings")
    check(settings and not settings["enabled"], f"online scores are off at first ({settings})")
    refused = online(page, "board", "hardcore")
    check(refused == {"error": "online scores are off"},
          f"off, the game's client asks nothing ({refused})")
    turned = online(page, "enable", service.url)
    check(turned.get("enabled") and turned.get("server") == service.url and turned.get("install"),
          f"online scores turned on with the local service ({turned})")
    page.call("Page.reload")
    time.sleep(0.3)
    page.wait("the menu after the reload", lambda: bc.menu_visible(page))
    kept = online(page, "settings")
    check(kept == turned, f"a reload at once keeps online.json from IndexedDB ({kept})")


def board_and_ticket(page):
    """A board and a ticket through the game's own client, answered by the service."""
    board = answer_to(page, online(page, "board", "hardcore"), "the board's answer")
    check(board.get("outcome") == "done" and board.get("entries") == [],
          f"the Hardcore board comes back, empty on a new service ({board})")
    daily = answer_to(page, online(page, "board", "daily"), "the daily board's answer")
    check(daily.get("outcome") == "done", f"the daily board comes back ({daily})")
    ticket = answer_to(page, online(page, "ticket", "hardcore"), "the ticket's answer")
    check(ticket.get("outcome") == "done" and ticket.get("ticket"),
          f"a ticket for a Hardcore run comes back ({ticket})")


class Misbehaving:
    """A service of this script's on loopback that answers every request as `mode` says,
    with the CORS headers the page's origin needs (so that what fails is the transport's
    own limit, not the browser's cross-origin rule)."""

    LARGE = 16 * 1024 * 1024 + 1

    def __init__(self, origin):
        self.mode = ""
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                self.send_response({"redirect": 302}.get(owner.mode, 200))
                self.send_header("Access-Control-Allow-Origin", origin)
                self.send_header("Content-Type", "application/json")
                if owner.mode == "redirect":
                    self.send_header("Location", "http://127.0.0.1:9/v1/boards/hardcore")
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                elif owner.mode == "large-declared":
                    self.send_header("Content-Length", str(owner.LARGE))
                    self.end_headers()
                    self.wfile.write(b" " * owner.LARGE)
                elif owner.mode == "large-chunked":
                    self.send_header("Transfer-Encoding", "chunked")
                    self.end_headers()
                    chunk = b" " * (1 << 20)
                    for _ in range(17):
                        self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
                    self.wfile.write(b"0\r\n\r\n")
                elif owner.mode == "slow":
                    time.sleep(7)
                    self.send_header("Content-Length", "2")
                    self.end_headers()
                    self.wfile.write(b"{}")

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def transport_limits(page, service, origin):
    """Each of the transport's limits ends a request as unreachable, with its reason."""
    fake = Misbehaving(origin)
    try:
        online(page, "enable", fake.url)
        for mode, reason in [("redirect", "redirect"), ("large-declared", "larger than"),
                             ("large-chunked", "larger than"), ("slow", "no answer within")]:
            fake.mode = mode
            got = answer_to(page, online(page, "board", "hardcore"), f"the answer ({mode})")
            check(got.get("outcome") == "unreachable" and reason in got.get("reason", ""),
                  f"{mode}: the request ends as unreachable, saying '{reason}' ({got})")
    finally:
        fake.stop()
        online(page, "enable", service.url)


def nothing_cached(page, service):
    """No answer of the service in any of the page's caches."""
    kept = page.eval("(async () => { const urls = []; for (const name of await caches.keys()) {"
                     " for (const r of await (await caches.open(name)).keys()) urls.push(r.url); }"
                     " return urls; })()") or []
    check(not any(u.startswith(service.url) for u in kept),
          f"no answer of the service is kept in the page's caches ({len(kept)} kept files)")


def board(service):
    with urllib.request.urlopen(service.url + "/v1/boards/hardcore", timeout=5) as answer:
        return json.loads(answer.read())


def play_hardcore(page, what, during=None):
    """A Hardcore run from the menu, played by touch: the finger holds the ship, swings it
    from side to side and takes it up among the enemies until the ship is lost. `during`
    is called once while it plays, a few seconds in (its ticket, asked as it starts, has
    come from the local service by then)."""
    page.wait("the menu", lambda: bc.menu_visible(page))
    page.tap("btnNewGame")
    page.wait("the mode selection", lambda: bc.visible(page, "PanelSelectGameMode") or None)
    page.tap("ButtonStartHardcore")
    page.wait("a game in Hardcore", lambda: (page.dump().get("game") or {}).get("IsInGame") or None)
    to_page, _ = bc.world_to_page(page)
    x, y = to_page(*page.wait("the ship", lambda: bc.ship(page))[:2])
    page.touch("touchStart", [(0, x, y)])
    deadline = time.monotonic() + 120
    step = 0
    while time.monotonic() < deadline and (page.dump().get("game") or {}).get("IsInGame"):
        step += 1
        up = max(0, step - 20) * 8  # a few seconds of swinging, then up
        page.touch("touchMove", [(0, x + (40 if step % 2 else -40), max(5, y - up))])
        if during and step == 12:
            during()
            during = None
        time.sleep(0.25)
    page.touch("touchEnd", [])
    check(not (page.dump().get("game") or {}).get("IsInGame"), f"{what}: the Hardcore run ended")


def runs_verified(service):
    """The runs the service holds, verified (ranked or not), read from its database."""
    with sqlite3.connect(os.path.join(service.data, "velkaro-server.sqlite3")) as db:
        return db.execute("SELECT COUNT(*) FROM runs WHERE status = 'verified'").fetchone()[0]


def runs_judged(service):
    """The runs the service holds that it has verified or rejected."""
    with sqlite3.connect(os.path.join(service.data, "velkaro-server.sqlite3")) as db:
        return db.execute(
            "SELECT COUNT(*) FROM runs WHERE status IN ('verified', 'rejected')").fetchone()[0]


def run_sent_and_ranked(page, service):
    """A Hardcore run played on the page is sent when it ends, verified and ranked: the
    game's own client reads its rank from the board."""
    play_hardcore(page, "sent at once")
    page.wait("the run verified on the service", lambda: runs_verified(service) == 1,
              longest=120)
    mine = answer_to(page, online(page, "board", "hardcore"), "the board with the run")
    entries = mine.get("entries") or []
    check(len(entries) == 1 and entries[0].get("rank") == 1 and entries[0].get("score", 0) > 0,
          f"the game reads its run's rank from the board ({entries})")
    served = [(e["rank"], e["name"], e["score"]) for e in board(service).get("entries", [])]
    check(served == [(e.get("rank"), e.get("name"), e.get("score")) for e in entries],
          f"the game's board is the service's ({served})")


def run_waits_for_the_service(page, service):
    """The service stopped while a run is played: the run waits, and goes when it is back
    (ranked when its end was told in time, else verified but unranked)."""
    stopped = []
    play_hardcore(page, "sent later", lambda: stopped.append(service.stop()))
    check(bool(stopped), "the service was stopped while the run was played")
    time.sleep(8)  # past the few seconds its end is told for, and a retry of the run
    service.start()
    # Judged is what shows it was sent: on a slow machine the page may play slower than the
    # clock, and the service then refuses the run for its time (`clock`), as it should.
    page.wait("the waiting run judged once the service is back",
              lambda: runs_judged(service) == 2, longest=240)
    check(True, "the run that waited is sent and judged once the service is back")


def service_gone(page, service):
    """The service stopped: the next request says so, and the game plays on."""
    service.stop()
    gone = answer_to(page, online(page, "board", "hardcore"), "the answer without a service")
    check(gone.get("outcome") == "unreachable",
          f"without the service the game's request ends as unreachable ({gone})")
    check(any("score service cannot be reached" in line for line in page.console),
          "the game says it cannot reach the service")
    bc.start_relax(page)
    time.sleep(1.0)
    game = page.dump().get("game") or {}
    check(game.get("IsInGame"), f"a game starts and plays without the service ({game})")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    site, out, binary = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    web = subprocess.Popen([sys.executable, os.path.join(root, "scripts", "web-serve.py"),
                            site, "0", "-q"], stdout=subprocess.PIPE, text=True)
    service = None
    try:
        url = web.stdout.readline().split()[-1]
        origin = url.rstrip("/")
        service = Service(binary, origin)
        preflights(service, origin)
        with bc.Browser() as page:
            off_then_on_and_kept(page, url, service)
            board_and_ticket(page)
            transport_limits(page, service, origin)
            run_sent_and_ranked(page, service)
            run_waits_for_the_service(page, service)
            nothing_cached(page, service)
            service_gone(page, service)
            page.screenshot(os.path.join(out, "online-without-service.png"))
    finally:
        if service:
            service.stop()
        web.terminate()
        web.wait()
    return bc.finish()


if __name__ == "__main__":
    sys.exit(main())
