// Plays a browser build in Debian's headless Chromium: a static server on 127.0.0.1 for the
// site (and any other folders a test serves beside it), the browser with a profile of its
// own, and the page played until its title says how the game ended.
//
// The browser is RR_CHROMIUM, else chromium on PATH. WebGL 2 comes from SwiftShader, as
// there is no GPU.
import { createServer } from "node:http";
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".txt": "text/plain; charset=utf-8", ".rrscript": "text/plain; charset=utf-8",
  ".xml": "application/xml", ".png": "image/png", ".jpg": "image/jpeg",
};

export function findChromium() {
  if (process.env.RR_CHROMIUM) return process.env.RR_CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {}
    }
  }
  return null;
}

// Serves each mount ("/" and any "/name/" prefix) from its folder: files under the folder
// only, anything else 404. Bodies go gzipped to a client that asks, as a web host does;
// `sent` counts the bytes that went out.
export async function serve(mounts) {
  const roots = Object.entries(mounts)
    .map(([prefix, dir]) => [prefix, resolve(dir)])
    .sort((a, b) => b[0].length - a[0].length);
  const stats = { sent: 0, requests: [] };
  const zipped = new Map();  // file -> [mtime, gzipped body]
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    let body = null, file = null, mtime = 0;
    for (const [prefix, root] of roots) {
      if (!path.startsWith(prefix)) continue;
      const rest = path.slice(prefix.length);
      file = normalize(join(root, rest === "" || rest.endsWith("/") ? rest + "index.html" : rest));
      if (file === root || file.startsWith(root + sep)) {
        try {
          const st = statSync(file);
          if (st.isFile()) {
            body = readFileSync(file);
            mtime = st.mtimeMs;
          }
        } catch {}
      }
      break;
    }
    stats.requests.push(path);
    if (!body) {
      res.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
                      "Cache-Control": "no-store" };
    if (/\bgzip\b/.test(req.headers["accept-encoding"] ?? "")) {
      const cached = zipped.get(file);
      if (cached && cached[0] === mtime) {
        body = cached[1];
      } else {
        body = gzipSync(body, { level: 9 });
        zipped.set(file, [mtime, body]);
      }
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    stats.sent += body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    stats,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

// A browser with a profile of its own (IndexedDB and all), kept until close(). `phone`
// gives it a touch screen; `viewport` its window's size.
export async function launch({ phone = false, viewport = { width: 1280, height: 720 } } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("no chromium on PATH (scripts/bootstrap installs it)");
  const profile = mkdtempSync(join(tmpdir(), "ringrider-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                // WebGL 2 from the software rasteriser, as there is no GPU.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args, viewport, hasTouch: phone, isMobile: false,
  });
  return {
    context,
    async close() {
      await context.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

const EXIT = /^Ring Rider: exit (-?\d+)$/;

// Opens `url` in a new page of `context` and records the console; returns the page with
// `lines` (every console line so far), `waitFor(pattern)` (the first line matching,
// waiting as long as it takes) and `exit()` (the exit code, once the title gives it).
export async function open(context, url, { echo = true, page = null } = {}) {
  page = page ?? (await context.newPage());
  const lines = [];
  const waiters = [];
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    if (echo) console.log(text);
    for (const w of waiters.slice())
      if (w.pattern.test(text)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(text);
      }
  });
  // The runtime ends a run by throwing its exit status; that is no error of the page.
  page.on("pageerror", (e) => {
    if (e.name !== "ExitStatus") console.error(`page error: ${e.message}`);
  });
  await page.goto(url);
  return {
    page,
    lines,
    waitFor(pattern, seconds = 120) {
      const found = lines.find((l) => pattern.test(l));
      if (found) return Promise.resolve(found);
      return new Promise((resolve, reject) => {
        const w = { pattern, resolve };
        waiters.push(w);
        setTimeout(() => {
          if (waiters.includes(w)) reject(new Error(`no console line like ${pattern} in ${seconds} s`));
        }, seconds * 1000);
      });
    },
    async exit(seconds = 120) {
      await page.waitForFunction((re) => new RegExp(re).test(document.title), EXIT.source,
                                 { timeout: seconds * 1000, polling: 100 });
      return Number(EXIT.exec(await page.title())[1]);
    },
    // Until the page has written what the game left to IndexedDB.
    async saved(seconds = 30) {
      await page.waitForFunction(() => window.Module && Module.ringrider &&
                                         !Module.ringrider.pendingSaves(), null,
                                 { timeout: seconds * 1000, polling: 50 });
    },
  };
}
