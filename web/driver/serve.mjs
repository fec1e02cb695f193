// Serves a browser build on this machine until stopped:
//
//   node web/driver/serve.mjs SITE_DIR [--port N]
//
// prints the address to open (http://127.0.0.1:PORT/), then the requests as they come.
import { resolve } from "node:path";
import { serve } from "./site_server.mjs";

const argv = process.argv.slice(2);
let site = null, port = 8000;
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === "--port") port = Number(argv[++i]);
  else site = resolve(argv[i]);
}
if (!site || !(port >= 0 && port < 65536)) {
  console.error("usage: node serve.mjs SITE_DIR [--port N]");
  process.exit(2);
}
const server = await serve({ "/": site }, { port }).catch((e) => {
  console.error(`serve.mjs: cannot serve on 127.0.0.1:${port}: ${e.message}`);
  process.exit(1);
});
console.log(`Ring Rider is served at ${server.origin}/ (Ctrl-C stops it)`);
process.on("SIGINT", () => server.close().then(() => process.exit(0)));
