// Plays a browser build in Debian's headless Chromium and reports how it ended.
//
//   node web/driver/run.mjs SITE_DIR [--query "level=3&bike=2"] [--timeout SECONDS]
//
// Serves SITE_DIR on 127.0.0.1 (a free port), opens index.html with the query, prints
// every console line of the page, waits for the title "Ring Rider: exit N" and exits
// with N (124 when the time runs out, 125 when the browser cannot be started).
// The browser is RR_CHROMIUM, else chromium on PATH.
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, statSync, accessSync, constants } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, extname, join, normalize, resolve, sep } from "node:path";
import { chromium } from "playwright-core";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".txt": "text/plain; charset=utf-8", ".xml": "application/xml", ".png": "image/png",
};

function usage(why) {
  console.error(`run.mjs: ${why}\nusage: node run.mjs SITE_DIR [--query Q] [--timeout S]`);
  process.exit(2);
}

const argv = process.argv.slice(2);
let site = null, query = "", timeout = 120;
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === "--query") query = argv[++i] ?? usage("--query needs a value");
  else if (argv[i] === "--timeout") timeout = Number(argv[++i] ?? usage("--timeout needs a value"));
  else if (site === null) site = resolve(argv[i]);
  else usage(`unexpected "${argv[i]}"`);
}
if (site === null) usage("no site folder");
if (!(timeout > 0)) usage("--timeout needs a positive number of seconds");

function findChromium() {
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

// Files under the site folder only; anything else is 404.
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
  const file = normalize(join(site, path.endsWith("/") ? path + "index.html" : path));
  let body = null;
  if (file === site || file.startsWith(site + sep)) {
    try {
      if (statSync(file).isFile()) body = readFileSync(file);
    } catch {}
  }
  if (!body) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
                       "Cache-Control": "no-store" });
  res.end(body);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const address = `http://127.0.0.1:${server.address().port}/index.html${query ? "?" + query : ""}`;
console.log(`run.mjs: ${address}`);

const executablePath = findChromium();
const profile = mkdtempSync(join(tmpdir(), "ringrider-chromium-"));
let status = 125, context = null;
try {
  if (!executablePath) throw new Error("no chromium on PATH (scripts/bootstrap installs it)");
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                // WebGL 2 from the software rasteriser, as there is no GPU.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  context = await chromium.launchPersistentContext(profile, { executablePath, headless: true, args });
  const page = context.pages()[0] ?? (await context.newPage());
  page.on("console", (m) => console.log(m.text()));
  page.on("pageerror", (e) => console.error(`page error: ${e.message}`));
  status = 124;
  await page.goto(address);
  await page.waitForFunction(() => /^Ring Rider: exit -?\d+$/.test(document.title), null,
                             { timeout: timeout * 1000, polling: 100 });
  status = Number((await page.title()).replace("Ring Rider: exit ", ""));
  console.log(`run.mjs: ${await page.title()}`);
} catch (e) {
  console.error(`run.mjs: ${status === 124 ? "no exit within " + timeout + " s" : e.message}`);
  if (status !== 124) console.error(e.message);
} finally {
  if (context) await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
