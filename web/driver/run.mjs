// Plays a browser build in Debian's headless Chromium and reports how it ended.
//
//   node web/driver/run.mjs SITE_DIR [--query "level=3&bike=2"] [--timeout SECONDS]
//                           [--serve /prefix/=DIR]... [--phone]
//
// Serves SITE_DIR on 127.0.0.1 (a free port; each --serve another folder under its prefix),
// opens index.html with the query, prints every console line of the page, waits for the
// title "Ring Rider: exit N" and exits with N (124 when the time runs out, 125 when the
// browser cannot be started). --phone gives the browser a touch screen.
import { resolve } from "node:path";
import { launch, open, serve } from "./browser.mjs";

function usage(why) {
  console.error(`run.mjs: ${why}\nusage: node run.mjs SITE_DIR [--query Q] [--timeout S] ` +
                `[--serve /prefix/=DIR]... [--phone]`);
  process.exit(2);
}

const argv = process.argv.slice(2);
let site = null, query = "", timeout = 120, phone = false;
const mounts = {};
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === "--query") query = argv[++i] ?? usage("--query needs a value");
  else if (argv[i] === "--timeout") timeout = Number(argv[++i] ?? usage("--timeout needs a value"));
  else if (argv[i] === "--phone") phone = true;
  else if (argv[i] === "--serve") {
    const m = /^(\/(?:.*\/)?)=(.+)$/.exec(argv[++i] ?? "");
    if (!m) usage("--serve needs /prefix/=DIR");
    mounts[m[1]] = resolve(m[2]);
  } else if (site === null) site = resolve(argv[i]);
  else usage(`unexpected "${argv[i]}"`);
}
if (site === null) usage("no site folder");
if (!(timeout > 0)) usage("--timeout needs a positive number of seconds");

const server = await serve({ "/": site, ...mounts });
const address = `${server.origin}/index.html${query ? "?" + query : ""}`;
console.log(`run.mjs: ${address}`);
let status = 125, browser = null;
try {
  browser = await launch({ phone });
  status = 124;
  const game = await open(browser.context, address);
  status = await game.exit(timeout);
  console.log(`run.mjs: Ring Rider: exit ${status}`);
} catch (e) {
  console.error(`run.mjs: ${status === 124 ? "no exit within " + timeout + " s" : e.message}`);
} finally {
  if (browser) await browser.close();
  await server.close();
}
process.exit(status);
