// Plays a browser build in Debian's headless Chromium: the site served on 127.0.0.1 (and
// any other folders a test serves beside it, site_server.mjs), the browser with a profile
// of its own, and the page played until its title says how the game ended.
//
// The browser is RR_CHROMIUM, else chromium on PATH. WebGL 2 comes from SwiftShader, as
// there is no GPU.
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

export { serve } from "./site_server.mjs";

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
