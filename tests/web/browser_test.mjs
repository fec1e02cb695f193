// The browser build played in headless Chromium, one case per run:
//
//   node tests/web/browser_test.mjs SITE CASE [ARG]
//
// The site is served on 127.0.0.1 with the repository's tests/ beside it (scripts come
// from there, as a player's scripts come from beside the page) and a folder of the case's
// own files as work/. Every case plays the real
// page from its address, with real keys, touches and tabs where it says so, and reads
// what the game did from its own result lines, its title and its pixels. Exit 0 when the
// case held.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, open, serve } from "../../web/driver/browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, "../..");
const [siteArg, name, arg] = process.argv.slice(2);
if (!siteArg || !name) {
  console.error("usage: node browser_test.mjs SITE CASE [ARG]");
  process.exit(2);
}
const site = resolve(siteArg);

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// The page's query for a script of the repository: its "# options:" line as parameters.
function scriptQuery(path, extra = "") {
  const first = readFileSync(join(repo, path), "utf8").split("\n")[0];
  const params = new URLSearchParams(extra);
  const m = /^# options: (.*)$/.exec(first);
  if (m) {
    const words = m[1].trim().split(/\s+/);
    for (let i = 0; i < words.length; ++i) {
      const option = words[i].replace(/^--/, "");
      const value = words[i + 1] && !words[i + 1].startsWith("--") ? words[++i] : "";
      params.append(option, value);
    }
  }
  params.append("script", path);
  return params.toString().replace(/=(&|$)/g, "$1");
}

// The line the script driver prints once the script's line `command` held.
const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
const held = (command) => new RegExp(`:\\d+: ${escape(command)}: (ok|= .*)$`);

// Canvas pixels (origin bottom-left, as the game reports positions) to the page's CSS
// pixels.
async function toPage(page, x, y) {
  return page.evaluate(([x, y]) => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { x: r.left + (x / c.width) * r.width, y: r.top + (1 - y / c.height) * r.height };
  }, [x, y]);
}
// The canvas as a screenshot shows it, saved to `file` when given, and its colours at
// `points` (fractions of its width and height from the top left).
async function pixels(page, points, file) {
  const png = await page.locator("#canvas").screenshot();
  if (file) writeFileSync(file, png);
  return page.evaluate(async ([bytes, points]) => {
    const img = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
    const g = new OffscreenCanvas(img.width, img.height).getContext("2d", { willReadFrequently: true });
    g.drawImage(img, 0, 0);
    return points.map(([u, v]) =>
      Array.from(g.getImageData(Math.round(u * (img.width - 1)), Math.round(v * (img.height - 1)), 1, 1).data));
  }, [Array.from(png), points]);
}

const position = (line) => line.match(/= (-?[\d.]+) (-?[\d.]+)/).slice(1, 3).map(Number);

// A ride of level 1 steered from outside, as a player's eyes and hands would: a script
// (written into work/) opens the level from the main menu, then asks again and again which
// way the bike heads, which way its arrow points (at the ring due next) and the ride's
// state; the test holds the gas and steers the way the arrow points.
const handRide = ["press Btn_WelcomeClaim 5", "until scene F_Menu 10", "press Btn_Play",
                  "press Btn_Level1", "until scene Upgrade 15", "press Btn_Play",
                  "until scene Forest 15", "position HUD/PlayArea/Pedals/Btn_Accel",
                  "position HUD/PlayArea/Pedals/Btn_Left", "position HUD/PlayArea/Pedals/Btn_Right",
                  "wait 1"];
const heading = 'rotation "Rookie 125" y', arrow = 'rotation "Rookie 125/NavigateArrow" y';

async function openHandRide(context, origin, work, name, options) {
  const lines = [...handRide];
  // Room for a minute of game time; the level's clock runs out after 27 s.
  for (let i = 0; i < 1800; ++i) lines.push(heading, arrow, "state", "frames 2");
  writeFileSync(join(work, `${name}.rrscript`), lines.join("\n") + "\n");
  return open(context, `${origin}/index.html?${options ? options + "&" : ""}script=work/${name}.rrscript`,
              { echo: false });
}

async function rideByHand(game, hands) {
  const value = (line) => line.replace(/^.*: = /, "");
  await game.waitFor(held("wait 1"), 120);
  await hands.gas(true);
  let steering = 0, bike = null, state = "GamePlay", seen = game.lines.length;
  const deadline = Date.now() + 90000;
  while (state === "GamePlay") {
    check(Date.now() < deadline, `the ride did not end in 90 s: ${game.lines.slice(-4).join(" | ")}`);
    await game.page.waitForTimeout(5);
    const fresh = game.lines.slice(seen);
    seen += fresh.length;
    let err = null;
    for (const line of fresh) {
      if (/FAILED/.test(line)) throw new Error(line);
      if (held(heading).test(line)) bike = Number(value(line));
      else if (held(arrow).test(line) && bike !== null)
        err = ((Number(value(line)) - bike + 540) % 360) - 180;
      else if (held("state").test(line)) state = value(line);
    }
    if (err === null) continue;
    const want = err > 2 ? 1 : err < -2 ? -1 : 0;
    if (want !== steering) {
      await hands.steer(steering, want);
      steering = want;
    }
  }
  await hands.steer(steering, 0);
  await hands.gas(false);
  check(state === "LC", `the ride ended in ${state}, not a win`);
  await game.page.close();
}

const cases = {
  // Launch, menus, garage and three rides, with the adverts of the journey, headless; with
  // an analytics endpoint set in a settings file beside the page, its events go out there.
  async journey({ origin, context, work, posts }) {
    writeFileSync(join(work, "settings.json"),
                  JSON.stringify({ analytics: { endpoint: `${origin}/collect` } }));
    const game = await open(context,
                            `${origin}/index.html?headless&autopilot=journey&levels=3&settings=work/settings.json`);
    const status = await game.exit(300);
    check(status === 0, `the journey ended with exit ${status}`);
    check(game.lines.some((l) => /level 3/.test(l)), "no ride of level 3");
    const batches = posts.filter((p) => p.path === "/collect");
    check(batches.length >= 1, "no batch of analytics events reached the endpoint");
    const events = JSON.parse(batches[0].body);
    check(Array.isArray(events) && events.length === 20 && events.every((e) => e.name && e.time),
          `the batch is not 20 events: ${batches[0].body.slice(0, 200)}`);
    check(/^application\/json/.test(batches[0].type), `the batch went as ${batches[0].type}`);
  },

  // A script of the repository, headless, from a fresh profile.
  async script({ origin, context }) {
    const path = `tests/scripts/${arg}.rrscript`;
    const game = await open(context, `${origin}/index.html?${scriptQuery(path, "headless")}`);
    const status = await game.exit(300);
    check(status === 0, `${path} ended with exit ${status}`);
  },

  // The sample remote documents and pictures come from the page's own site, and the
  // framework applies them as it does on the desktop (remote_samples.rrscript).
  async remote({ origin, context, requests }) {
    const path = "tests/scripts/remote_samples.rrscript";
    const game = await open(context, `${origin}/index.html?${scriptQuery(path, "headless")}`);
    const status = await game.exit(300);
    check(status === 0, `${path} ended with exit ${status}`);
    for (const file of ["/remote/ads2018/allcomman.xml", "/remote/PromotionXmls/Racing.xml"])
      check(requests.includes(file), `${file} was not asked of the page's site`);
    check(requests.some((r) => /^\/remote\/pictures\/.+\.png$/.test(r)),
          "no promotion picture was asked of the page's site");
  },

  // What a visit stored (coins, the opened level, the best time, the ghost, the reminders)
  // is there when the page is loaded again after the tab was closed.
  async reload({ origin, context }) {
    const first = await open(context, `${origin}/index.html?${scriptQuery("tests/scripts/win_level.rrscript", "headless")}`);
    check((await first.exit(300)) === 0, "the first visit did not win level 1");
    await first.saved();
    await first.page.close();
    const reminders = await open(context, `${origin}/index.html?list-reminders`);
    check((await reminders.exit(60)) === 0, "the reminders could not be listed");
    const listed = reminders.lines.find((l) => /reminders? pending in \/ringrider\/data/.test(l));
    check(listed && !/^0 /.test(listed), `no reminder kept: ${listed}`);
    await reminders.page.close();
    const second = await open(context, `${origin}/index.html?${scriptQuery("tests/web/stored.rrscript", "headless")}`);
    check((await second.exit(120)) === 0, "the second visit did not find what the first stored");
  },

  // The phone's pedals under two fingers at once, through the browser's touch events.
  async touch({ origin, context }) {
    const game = await open(context, `${origin}/index.html?${scriptQuery("tests/web/touch_ride.rrscript")}`);
    const accel = position(await game.waitFor(held("position HUD/PlayArea/Pedals/Btn_Accel"), 120));
    const right = position(await game.waitFor(held("position HUD/PlayArea/Pedals/Btn_Right"), 30));
    const cdp = await context.newCDPSession(game.page);
    const points = [await toPage(game.page, ...accel), await toPage(game.page, ...right)].map(
      (p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 8, radiusY: 8, force: 1 }));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
    await game.waitFor(held('expect rotation "Rookie 125" y > 50'), 60);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    const status = await game.exit(60);
    check(status === 0, `the touch ride ended with exit ${status}`);
  },

  // Level 1 ridden from the main menu to its win by the browser's arrow keys alone.
  async keys_level({ origin, context, work }) {
    const game = await openHandRide(context, origin, work, "keys_level", "");
    const keyboard = game.page.keyboard;
    await rideByHand(game, {
      gas: (on) => (on ? keyboard.down("ArrowUp") : keyboard.up("ArrowUp")),
      steer: async (from, to) => {
        if (from) await keyboard.up(from > 0 ? "ArrowRight" : "ArrowLeft");
        if (to) await keyboard.down(to > 0 ? "ArrowRight" : "ArrowLeft");
      },
    });
  },

  // Level 1 ridden from the main menu to its win on the phone's pedals: a finger held on
  // the gas while another moves between the steering pedals, as the browser's touches.
  async touch_level({ origin, context, work }) {
    const game = await openHandRide(context, origin, work, "touch_level", "platform=phone");
    const at = {};
    for (const pedal of ["Btn_Accel", "Btn_Left", "Btn_Right"])
      at[pedal] = await toPage(game.page, ...position(await game.waitFor(held(`position HUD/PlayArea/Pedals/${pedal}`), 120)));
    const cdp = await context.newCDPSession(game.page);
    const fingers = new Map();  // id -> pedal
    // The browser compares each event's fingers with the last one's: a finger missing is
    // lifted, a new one put down. An end must name none, so it lifts every finger.
    const touch = async () => {
      const points = [...fingers].map(([id, pedal]) =>
        ({ x: at[pedal].x, y: at[pedal].y, id, radiusX: 8, radiusY: 8, force: 1 }));
      await cdp.send("Input.dispatchTouchEvent",
                     { type: points.length ? "touchStart" : "touchEnd", touchPoints: points });
    };
    let next = 1;
    await rideByHand(game, {
      gas: async (on) => {
        if (on) fingers.set(0, "Btn_Accel"); else fingers.delete(0);
        await touch();
      },
      steer: async (from, to) => {
        for (const [id, pedal] of fingers) if (pedal !== "Btn_Accel") fingers.delete(id);
        if (to) fingers.set(next++, to > 0 ? "Btn_Right" : "Btn_Left");
        await touch();
      },
    });
  },

  // The ride on the keyboard's arrows, and Escape pausing it, as the browser delivers keys.
  async keys({ origin, context }) {
    const game = await open(context, `${origin}/index.html?${scriptQuery("tests/web/keys_ride.rrscript")}`);
    await game.waitFor(held('expect speed "Rookie 125" < 1'), 120);
    await game.page.keyboard.down("ArrowUp");
    await game.page.keyboard.down("ArrowRight");
    await game.waitFor(held('expect rotation "Rookie 125" y > 50'), 60);
    await game.page.keyboard.up("ArrowRight");
    await game.page.keyboard.up("ArrowUp");
    await game.page.keyboard.press("Escape");
    const status = await game.exit(60);
    check(status === 0, `the keyboard ride ended with exit ${status}`);
  },

  // A tab that goes to the background pauses the ride, as focus loss does on the desktop.
  // Headless tabs are never hidden, so the page is told what a browser tells a tab that
  // goes behind another: its visibility turns hidden, then visible again.
  async hidden({ origin, context }) {
    const game = await open(context, `${origin}/index.html?${scriptQuery("tests/web/hidden_pauses.rrscript")}`);
    await game.waitFor(held("until state GamePlay 20"), 120);
    const show = (hidden) => game.page.evaluate((hidden) => {
      for (const [key, value] of [["hidden", hidden], ["visibilityState", hidden ? "hidden" : "visible"]])
        Object.defineProperty(document, key, { value, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await show(true);
    await game.page.waitForTimeout(500);
    await show(false);
    const status = await game.exit(60);
    check(status === 0, `the ride did not pause (exit ${status})`);
  },

  // A phone held upright: the canvas takes the whole screen and the menu comes as a column.
  async upright({ origin, context }) {
    const game = await open(context, `${origin}/index.html?${scriptQuery("tests/web/upright.rrscript")}`);
    const play = position(await game.waitFor(held("position MenuCanvas/Page_Menu/PlayHolder/Btn_Play"), 120));
    const garage = position(await game.waitFor(held("position MenuCanvas/Page_Menu/Btn_Upgrade"), 30));
    const status = await game.exit(60);
    check(status === 0, `the upright menu ended with exit ${status}`);
    const size = await game.page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight]);
    check(size[0] === size[2] && size[1] === size[3], `the canvas is ${size[0]}x${size[1]} in a ${size[2]}x${size[3]} window`);
    check(garage[0] === play[0] && garage[1] < play[1], `the garage (${garage}) is not under Play (${play})`);
  },

  // The main menu as the canvas shows it: the 3D backdrop and the UI drawn by WebGL 2.
  async screenshot({ origin, context }) {
    const game = await open(context, `${origin}/index.html?${scriptQuery("tests/web/menu.rrscript")}`);
    const play = position(await game.waitFor(held("position MenuCanvas/Page_Menu/PlayHolder/Btn_Play"), 120));
    const png = await game.page.locator("#canvas").screenshot();
    if (arg) {
      const { writeFileSync } = await import("node:fs");
      writeFileSync(arg, png);
    }
    const at = await toPage(game.page, play[0] - 130, play[1]);
    const r = await game.page.locator("#canvas").boundingBox();
    const seen = await game.page.evaluate(async ([bytes, x, y]) => {
      const img = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, img.width, img.height).data;
      const colours = new Set();
      for (let i = 0; i < d.length; i += 4) colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      const px = (u, v) => Array.from(g.getImageData(Math.round(u), Math.round(v), 1, 1).data);
      return { colours: colours.size, button: px(x, y), sky: px(img.width / 2, 4), size: [img.width, img.height] };
    }, [Array.from(png), at.x - r.x, at.y - r.y]);
    console.log(`screenshot: ${seen.size.join("x")}, ${seen.colours} colours, Play ${seen.button}, sky ${seen.sky}`);
    check(seen.colours > 2000, `only ${seen.colours} colours: nothing real was drawn`);
    const [br, bg, bb] = seen.button;
    check(bg > br + 40 && bg > bb + 40, `the Play button is not green: ${seen.button}`);
    const [sr, sg, sb] = seen.sky;
    check(sb > sr + 20, `the sky is not blue: ${seen.sky}`);
    await game.page.close();
  },

  // The desktop ad network's rewarded video, drawn in the canvas over the garage: its dark
  // ground and its blue card, then watched to its end.
  async advert({ origin, context }) {
    const game = await open(context, `${origin}/index.html?${scriptQuery("tests/web/advert.rrscript")}`);
    await game.waitFor(held("ad seconds"), 120);
    const seen = await pixels(game.page, [[0.02, 0.5], [0.5, 0.5]], arg);
    console.log(`advert: ground ${seen[0]}, card ${seen[1]}`);
    const [gr, gg, gb] = seen[0], [cr, cg, cb] = seen[1];
    check(gr < 40 && gg < 50 && gb > gr + 15 && gb < 80, `no advert's dark ground: ${seen[0]}`);
    check(cb > 150 && cb > cr + 100, `no advert's blue card: ${seen[1]}`);
    const status = await game.exit(60);
    check(status === 0, `the advert ended with exit ${status}`);
  },

  // One tab of the site plays at a time: a second one says so and ends; once the first
  // tab is closed a new one plays.
  async lock({ origin, context }) {
    const first = await open(context, `${origin}/index.html`);
    await first.waitFor(/^Canvas \d+x\d+ with WebGL 2$/, 120);
    const second = await open(context, `${origin}/index.html?headless&seconds=1`);
    check((await second.exit(60)) === 1, "a second tab played on the same data");
    check(second.lines.some((l) => /another copy of the game is using the data folder/.test(l)),
          "the second tab did not say why it stopped");
    const told = await second.page.locator("#stopped").textContent();
    check(/another copy of the game/.test(told), `the page did not tell the player: "${told}"`);
    await first.page.close();
    await second.page.close();
    const third = await open(context, `${origin}/index.html?headless&seconds=1`);
    check((await third.exit(60)) === 0, "the lock was not let go with its tab");
  },

  // Where IndexedDB is refused (private browsing in some browsers) the game plays from
  // memory, tells the player once, and a reload starts afresh.
  async private({ origin, context }) {
    await context.addInitScript(() => {
      indexedDB.open = () => {
        const req = { error: new DOMException("The operation is insecure.", "SecurityError") };
        setTimeout(() => req.onerror && req.onerror({ preventDefault() {} }), 0);
        return req;
      };
    });
    const first = await open(context, `${origin}/index.html?${scriptQuery("tests/web/private_store.rrscript", "headless")}`);
    check((await first.exit(120)) === 0, "the game did not keep its store in memory");
    const notices = first.lines.filter((l) => /cannot keep your progress/.test(l));
    check(notices.length === 1, `the player was told ${notices.length} times`);
    const shown = await first.page.locator("#notice").textContent();
    check(/cannot keep your progress/.test(shown), `the page shows no notice: "${shown}"`);
    await first.page.close();
    const second = await open(context, `${origin}/index.html?${scriptQuery("tests/web/private_gone.rrscript", "headless")}`);
    check((await second.exit(120)) === 0, "a store in memory outlived its visit");
  },

  // An uncaught error ends the run as a crash; the next visit reports it.
  async crash({ origin, context }) {
    const first = await open(context, `${origin}/index.html`);
    await first.page.waitForFunction(() => window.Module && Module.ringrider &&
                                           Module.ringrider.catchingCrashes(), null,
                                     { timeout: 120000, polling: 100 });
    // The page's animation frames break: the game's next frame meets an error it cannot catch.
    await first.page.evaluate(() => {
      window.requestAnimationFrame = () => {
        throw new Error("animation frames are gone");
      };
    });
    check((await first.exit(30)) === 134, "the crash did not end the run");
    await first.saved();
    await first.page.close();
    const second = await open(context, `${origin}/index.html?${scriptQuery("tests/web/crash_reported.rrscript", "headless")}`);
    check((await second.exit(120)) === 0, "the next visit did not report the crash");
  },

  // Page parameters: what a link may not set is left out, and a script that cannot be read,
  // or one from another site, is a script error.
  async page({ origin, context }) {
    const bogus = await open(context, `${origin}/index.html?headless&seconds=1&bogus=1`);
    check((await bogus.exit(60)) === 0, "an unknown parameter stopped the game");
    check(bogus.lines.some((l) => /unknown page parameter "bogus" left out/.test(l)), "no word on the unknown parameter");
    for (const [script, why] of [["missing.rrscript", /could not be read: HTTP 404/],
                                 ["http://example.invalid/x.rrscript", /not from this site/]]) {
      const g = await open(context, `${origin}/index.html?script=${encodeURIComponent(script)}`);
      check((await g.exit(60)) === 2, `script ${script} was not a script error`);
      check(g.lines.some((l) => why.test(l)), `no word on why ${script} was not read`);
    }
  },
};

const run = cases[name];
if (!run) {
  console.error(`no case "${name}"; cases: ${Object.keys(cases).join(", ")}`);
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), "ringrider-web-"));
const server = await serve({ "/": site, "/tests/": join(repo, "tests"), "/work/": work });
let browser = null, status = 0;
try {
  browser = await launch(name === "upright" ? { phone: true, viewport: { width: 412, height: 915 } }
                                             : { phone: name === "touch" });
  await run({ origin: server.origin, context: browser.context, work,
              requests: server.stats.requests, posts: server.stats.posts });
  console.log(`browser_test ${name}${arg ? " " + arg : ""}: ok`);
} catch (e) {
  console.error(`browser_test ${name}${arg ? " " + arg : ""}: FAILED: ${e.message}`);
  status = 1;
} finally {
  if (browser) await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(status);
