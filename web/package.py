#!/usr/bin/python3
"""Makes the page that a web server serves from the browser build.

    web/package.py BUILD_DIR SITE_DIR ICON_DIR

From BUILD_DIR (index.html, index.js, index.wasm, index.data from emscripten) and the
game's web icons in ICON_DIR (velkaro --export-web-icons), writes SITE_DIR afresh:

  index.html, sw.js, manifest.webmanifest, favicon.ico   under fixed names, revalidated
                                                           on every visit (no-cache)
  velkaro.<hash>.js/.wasm/.data, <icon>.<hash>.png       content-hashed names, cached for
                                                           a year and never revalidated
  <file>.br, <file>.gz                                     precompressed copies of every
                                                           file that compresses

The page learns the hashed names and the raw sizes (for its progress bar) from a table
written into it; the service worker gets the list of files and a version made of their
hashes. The wasm goes through binaryen's wasm-opt once more (-Oz, debug and producer
sections stripped) when wasm-opt is there. Prints what it wrote, with the sizes that
travel (brotli) beside the raw ones.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys

import brotli

# The build's files and the stem of their hashed names.
PROGRAM = {"index.js": "velkaro", "index.wasm": "velkaro", "index.data": "velkaro"}
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".ico", ".json")
# Too small to be worth a compressed copy (a server sends them as they are).
LEAST_TO_COMPRESS = 256


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(file, data):
    stem, ext = os.path.splitext(file)
    return f"{PROGRAM.get(file, stem)}.{digest(data)}{ext}"


def favicon(pngs):
    """An .ico holding PNG images (every browser reads those), smallest first."""
    entries, images = [], []
    offset = 6 + 16 * len(pngs)
    for data in pngs:
        width, height = struct.unpack(">II", data[16:24])
        entries.append(struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                                   len(data), offset))
        images.append(data)
        offset += len(data)
    return struct.pack("<HHH", 0, 1, len(pngs)) + b"".join(entries) + b"".join(images)


def shrink_wasm(path):
    """binaryen's size passes over the linked wasm, when wasm-opt is installed."""
    tool = shutil.which("wasm-opt")
    if not tool:
        print("package: no wasm-opt (Debian's binaryen); the wasm stays as linked")
        return
    before = os.path.getsize(path)
    subprocess.run([tool, "-Oz", "--strip-debug", "--strip-producers", "--enable-simd", "--enable-exception-handling",
                    "--enable-bulk-memory", "--enable-nontrapping-float-to-int",
                    "--enable-sign-ext", "--enable-mutable-globals", path, "-o", path + ".opt"],
                   check=True)
    os.replace(path + ".opt", path)
    print(f"package: wasm-opt -Oz: {before} -> {os.path.getsize(path)} bytes")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    build, site, icons = sys.argv[1:]
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)

    names, sizes, files = {}, {}, {}

    def add(name, data):
        files[name] = data

    wasm = os.path.join(site, "build.wasm")
    shutil.copyfile(os.path.join(build, "index.wasm"), wasm)
    shrink_wasm(wasm)
    for file in PROGRAM:
        with open(wasm if file == "index.wasm" else os.path.join(build, file), "rb") as f:
            data = f.read()
        names[file] = hashed_name(file, data)
        sizes[file] = len(data)
        add(names[file], data)
    os.remove(wasm)

    icon_files = sorted(f for f in os.listdir(icons) if f.endswith(".png"))
    icon_data = {}
    for file in icon_files:
        with open(os.path.join(icons, file), "rb") as f:
            icon_data[file] = f.read()
        if not file.startswith("favicon-"):
            names[file] = hashed_name(file, icon_data[file])
            add(names[file], icon_data[file])
    add("favicon.ico", favicon([icon_data[f] for f in ("favicon-16.png", "favicon-32.png")]))

    with open(os.path.join(here, "manifest.webmanifest")) as f:
        manifest = json.load(f)
    for icon in manifest["icons"]:
        icon["src"] = names[icon["src"]]
    add("manifest.webmanifest", json.dumps(manifest, indent=1).encode())

    with open(os.path.join(build, "index.html"), encoding="utf-8") as f:
        page = f.read()
    table = 'var velkaroAssets = {"names": {}, "sizes": {}};'
    if table not in page:
        raise SystemExit("package: the page has no table of its files (web/shell.html)")
    page = page.replace(table, "var velkaroAssets = " + json.dumps(
        {"names": names, "sizes": sizes}, sort_keys=True) + ";")
    # The icons the page names itself, under their hashed names (no request for a name
    # that is not served).
    for file, name in names.items():
        if file.endswith(".png"):
            page = page.replace(f'="{file}" data-asset="{file}"', f'="{name}" data-asset="{file}"')
    # Emscripten's own tag for the program stays commented out: the page loads it.
    page = re.sub(r"<!-- <script[^>]*></script> -->\n?", "", page)
    add("index.html", page.encode())

    precached = ["./"] + sorted(n for n in files if n not in ("index.html",))
    version = digest("".join(digest(files[n]) for n in sorted(files)).encode())
    with open(os.path.join(here, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace('const VERSION = "development";', f'const VERSION = "{version}";')
    worker = worker.replace('const FILES = ["./"];', "const FILES = " + json.dumps(precached) + ";")
    add("sw.js", worker.encode())

    raw = travelled = 0
    for name, data in sorted(files.items()):
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
        sent = len(data)
        if name.endswith(COMPRESSIBLE) and len(data) >= LEAST_TO_COMPRESS:
            br = brotli.compress(data, quality=11, lgwin=24)
            with open(os.path.join(site, name + ".br"), "wb") as f:
                f.write(br)
            with open(os.path.join(site, name + ".gz"), "wb") as f:
                f.write(gzip.compress(data, 9, mtime=0))
            sent = len(br)
        raw += len(data)
        travelled += sent
        print(f"package: {name:40} {len(data):9} bytes, {sent:9} sent")
    print(f"package: {len(files)} files, {raw} bytes, {travelled} sent with brotli; "
          f"version {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
