// A static web host for the browser build on 127.0.0.1, as any host would serve the site:
// the right types (application/wasm for the program), gzip to a browser that asks.
// Nothing but Node's own modules, so it serves without the test driver installed.
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".txt": "text/plain; charset=utf-8", ".rrscript": "text/plain; charset=utf-8",
  ".xml": "application/xml", ".png": "image/png", ".jpg": "image/jpeg",
};

// Serves each mount ("/" and any "/name/" prefix) from its folder: files under the folder
// only, anything else 404. Bodies go gzipped to a client that asks, as a web host does;
// `sent` counts the bytes that went out. A POST is answered 204 and kept in `posts`, as a
// collector of analytics would.
export async function serve(mounts, { port = 0 } = {}) {
  const roots = Object.entries(mounts)
    .map(([prefix, dir]) => [prefix, resolve(dir)])
    .sort((a, b) => b[0].length - a[0].length);
  const stats = { sent: 0, requests: [], posts: [] };
  const zipped = new Map();  // file -> [mtime, gzipped body]
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (req.method === "POST") {
      const parts = [];
      req.on("data", (c) => parts.push(c));
      req.on("end", () => {
        stats.posts.push({ path, type: req.headers["content-type"], body: Buffer.concat(parts).toString() });
        res.writeHead(204, { "Access-Control-Allow-Origin": "*" }).end();
      });
      return;
    }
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
  await new Promise((ok, fail) => server.once("error", fail).listen(port, "127.0.0.1", ok));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    stats,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

