// The browser build's figures, measured on this machine (scripts/measure-web runs it):
//
//   node web/driver/measure.mjs SITE_DIR DESKTOP_RINGRIDER [--runs N]
//
//   transfer    bytes that go over the wire, gzipped as a web host sends them: each file of
//               the site, and everything a first visit to the main menu asks for
//   start       from the navigation to the first frame the game drew, and to the main
//               menu, on loopback: a first visit and a return (medians and ranges of N)
//   fps         frames per second at 1280x720 of the autopilot's rides of level 1 and 20,
//               from the page's --fps-log (mean, slowest whole second)
//   same ride   the autopilot's ride headless in the browser and on the desktop with the
//               same seed: the completion time each reports, and the wall time each took
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { launch, open, serve } from "./browser.mjs";

const argv = process.argv.slice(2);
let runs = 5;
const positional = [];
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === "--runs") runs = Number(argv[++i]);
  else positional.push(argv[i]);
}
const [siteArg, desktop] = positional;
if (!siteArg || !desktop || !(runs > 0)) {
  console.error("usage: node measure.mjs SITE_DIR DESKTOP_RINGRIDER [--runs N]");
  process.exit(2);
}
const site = resolve(siteArg);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const range = (xs) => `${Math.min(...xs).toFixed(0)}–${Math.max(...xs).toFixed(0)}`;
const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;

function files(dir, prefix = "") {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path, `${prefix}${name}/`) : [[`${prefix}${name}`, path]];
  });
}

// ---- transfer -------------------------------------------------------------------------
let total = 0, raw = 0;
console.log("transfer (gzip -9 as served):");
for (const [name, path] of files(site)) {
  const body = readFileSync(path);
  const zipped = gzipSync(body, { level: 9 }).length;
  total += zipped;
  raw += body.length;
  if (!name.startsWith("remote/")) console.log(`  ${name}: ${mb(body.length)} -> ${mb(zipped)}`);
}
console.log(`  whole site: ${mb(raw)} -> ${mb(total)}`);

const work = mkdtempSync(join(tmpdir(), "ringrider-measure-"));
writeFileSync(join(work, "index.html"), "<!doctype html><title>blank</title>");
writeFileSync(join(work, "menu.rrscript"), "until scene F_Menu 10\n");
const server = await serve({ "/": site, "/work/": work });
const load = () => loadavg().map((l) => l.toFixed(1)).join(" ");
console.log(`load average at the start: ${load()}`);
const browser = await launch();
try {
  // ---- start --------------------------------------------------------------------------
  // A first visit (nothing stored: the launch screen offers the welcome gift first), then
  // a player's return to it. Nothing is cached by the browser (no-store) either way.
  const times = { first: { frame: [], menu: [] }, again: { frame: [], menu: [] } };
  let visit = 0;
  const visitOnce = async (kind) => {
    const page = await browser.context.newPage();
    // Every console line stamped on the page's own timeline, which starts at navigation.
    await page.addInitScript(() => {
      window.linesAt = [];
      const log = console.log;
      console.log = (...a) => {
        window.linesAt.push([performance.now(), a.join(" ")]);
        log.apply(console, a);
      };
    });
    const sentAtStart = server.stats.sent;
    await page.goto(`${server.origin}/index.html?script=work/menu.rrscript`);
    await page.waitForFunction(() => /exit/.test(document.title), null, { timeout: 60000 });
    const t = await page.evaluate(() => ({
      frame: performance.getEntriesByName("ringrider-first-frame")[0]?.startTime,
      menu: (window.linesAt.find(([, l]) => /until scene F_Menu \d+: ok/.test(l)) ?? [])[0],
    }));
    if (kind === "first" && !visit) visit = server.stats.sent - sentAtStart;
    await page.close();
    times[kind].frame.push(t.frame);
    times[kind].menu.push(t.menu);
  };
  for (let i = 0; i < runs; ++i) {
    const blank = await browser.context.newPage();
    await blank.goto(`${server.origin}/work/`);
    await blank.evaluate(() => new Promise((ok) => {
      const r = indexedDB.deleteDatabase("/ringrider");
      r.onsuccess = r.onerror = r.onblocked = () => ok();
    }));
    await blank.close();
    await visitOnce("first");
    await visitOnce("again");
  }
  console.log(`  a first visit to the main menu: ${mb(visit)} over the wire`);
  console.log(`start (navigation to ..., ms, median and range of ${runs} visits of each kind):`);
  for (const [kind, t] of Object.entries(times))
    console.log(`  ${kind === "first" ? "first visit" : "return visit"}: first drawn frame ` +
                `${median(t.frame).toFixed(0)} (${range(t.frame)}), main menu ` +
                `${median(t.menu).toFixed(0)} (${range(t.menu)})`);

  // ---- fps ----------------------------------------------------------------------------
  console.log(`fps at 1280x720 (autopilot ride, --fps-log, ${runs} rides each):`);
  for (const level of [1, 20]) {
    const mean = [], slowest = [], low = [];
    for (let i = 0; i < runs; ++i) {
      const g = await open(browser.context, `${server.origin}/index.html?autopilot&level=${level}&fps-log&seed=7`,
                           { echo: false });
      await g.exit(300);
      const value = (key) => Number((g.lines.find((l) => l.startsWith(key + " ")) ?? "").split(" ")[1]);
      mean.push(value("mean_fps"));
      slowest.push(value("slowest_second_fps"));
      low.push(value("low_1pct_fps"));
      await g.page.close();
    }
    console.log(`  level ${level}: slowest second ${median(slowest)} (${range(slowest)}), ` +
                `mean ${median(mean).toFixed(1)} (${range(mean)}), 1 % low ${median(low).toFixed(1)}`);
  }

  // ---- the same ride --------------------------------------------------------------------
  console.log("the same ride headless (seed 7): completion time browser / desktop, wall time browser / desktop");
  const completion = (line) => Number(/completed in ([\d.]+) s/.exec(line)?.[1]);
  for (const level of [1, 10, 20]) {
    const started = Date.now();
    const g = await open(browser.context, `${server.origin}/index.html?headless&autopilot&level=${level}&seed=7`,
                         { echo: false });
    await g.exit(300);
    const browserWall = Date.now() - started;
    const web = completion(g.lines.find((l) => /completed in/.test(l)) ?? "");
    await g.page.close();
    const t0 = Date.now();
    const out = execFileSync(desktop, ["--headless", "--autopilot", "--level", String(level), "--seed", "7",
                                       "--data-dir", join(work, `desktop-${level}`)],
                             { encoding: "utf8" });
    const desktopWall = Date.now() - t0;
    const native = completion(out);
    const diff = (100 * Math.abs(web - native)) / native;
    console.log(`  level ${level}: ${web} s / ${native} s (${diff.toFixed(1)} % apart), ` +
                `${browserWall} ms / ${desktopWall} ms`);
  }
  console.log(`load average at the end: ${load()}`);
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
