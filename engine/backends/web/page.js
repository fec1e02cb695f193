// The browser backend's side of the page, run inside the game's module before the runtime
// starts (emcc --pre-js). The C++ side reaches it through Module.ringrider:
//
//   storage  the player's folders under /ringrider live in IndexedDB: read back before the
//            game starts, written back soon after every change (and when the page goes);
//            where IndexedDB cannot be used (private browsing) they stay in memory and the
//            player is told once
//   lock     one tab of the site plays at a time (the Web Locks API): "held", "elsewhere"
//            or "unavailable: why"
//   crash    where a crash report goes; a trap or an uncaught error writes it there
//   tilt     device motion, with the permission request some browsers ask for made from
//            a button the player presses
//   awake    the screen wake lock while the game asks for it
//   frames   the browser's next animation frame, or just the page's turn, as a promise
//   fetch    the web transport's transfers, streamed so the caps hold
//   and the small things: the canvas's place, the clipboard, a new tab, the pad's motors
(() => {
  "use strict";
  const ROOT = "/ringrider";
  const FOLDERS = ["data", "config"];
  const rr = (Module.ringrider = Module.ringrider || {});
  const say = (text) => (Module.printErr || console.warn)(`Ring Rider: ${text}`);
  // Told to the player on the page (the shell shows it), once per message.
  const told = new Set();
  const tell = (text) => {
    if (told.has(text)) return;
    told.add(text);
    say(text);
    if (typeof Module.notice === "function") Module.notice(text);
  };
  Module.preRun = [].concat(Module.preRun || []);

  // ---- storage ------------------------------------------------------------------------
  rr.storage = "starting";
  let scheduled = false, syncing = false, again = false;
  function saveSoon() {
    if (rr.storage !== "indexeddb" || scheduled) return;
    scheduled = true;
    setTimeout(save, 0);
  }
  function save() {
    scheduled = false;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) tell("your progress could not be saved in this browser (" + err + ")");
      if (again) {
        again = false;
        saveSoon();
      }
    });
  }
  rr.pendingSaves = () => scheduled || syncing || again;
  const under = (path) => typeof path === "string" && (path === ROOT || path.startsWith(ROOT + "/"));
  // Every change under the folders asks for a save; the files themselves stay in memory.
  function watchChanges() {
    const watch = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (args.some((a, i) => under(pathOf(a, i)))) saveSoon();
        return result;
      };
    };
    const asPath = (a) => a;
    const streamPath = (a, i) => (i === 0 && a && a.path) || null;
    for (const name of ["rename", "unlink", "rmdir", "mkdir", "truncate", "symlink", "utime"])
      watch(name, asPath);
    for (const name of ["write", "ftruncate"]) watch(name, streamPath);
  }
  // IndexedDB is tried first on its own: a browser that refuses it (private browsing in some)
  // would otherwise leave the runtime's own store half mounted.
  function probeIndexedDB(done) {
    let req;
    try {
      req = indexedDB.open("ringrider-probe", 1);
    } catch (e) {
      return done(String((e && e.message) || e));
    }
    if (!req) return done("no IndexedDB");
    req.onsuccess = () => {
      try {
        req.result.close();
      } catch (e) {}
      done(null);
    };
    req.onerror = (e) => {
      if (e && e.preventDefault) e.preventDefault();
      done(String((req.error && req.error.message) || "IndexedDB refused"));
    };
    req.onblocked = () => done("IndexedDB blocked");
  }
  function inMemory(why) {
    rr.storage = "memory";
    for (const d of FOLDERS) {
      try {
        FS.mkdir(`${ROOT}/${d}`);
      } catch (e) {}
    }
    tell(
      "this browser window cannot keep your progress (" + why + "); " +
        "you can play, but what you win lasts only until the tab is closed"
    );
  }
  Module.preRun.push(() => {
    FS.mkdir(ROOT);
    addRunDependency("ringrider-storage");
    let settled = false;
    const ready = () => {
      if (settled) return;
      settled = true;
      watchChanges();
      removeRunDependency("ringrider-storage");
    };
    if (typeof indexedDB === "undefined" || !indexedDB) {
      inMemory("no IndexedDB");
      return ready();
    }
    probeIndexedDB((why) => {
      if (settled) return;
      if (why) {
        inMemory(why);
        return ready();
      }
      FS.mount(IDBFS, {}, ROOT);
      FS.syncfs(true, (err) => {
        if (err) {
          try {
            FS.unmount(ROOT);
          } catch (e) {}
          inMemory(String(err));
          return ready();
        }
        rr.storage = "indexeddb";
        for (const d of FOLDERS) {
          try {
            FS.mkdir(`${ROOT}/${d}`);
          } catch (e) {}
        }
        ready();
      });
    });
  });
  const flush = () => {
    if (rr.storage === "indexeddb" && (scheduled || again)) save();
  };
  addEventListener("pagehide", flush);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") flush();
  });

  // ---- one tab at a time --------------------------------------------------------------
  rr.lock = "unavailable: this browser has no Web Locks";
  Module.preRun.push(() => {
    if (!navigator.locks || !navigator.locks.request) return;
    addRunDependency("ringrider-lock");
    let answered = false;
    const answer = (state) => {
      if (answered) return;
      answered = true;
      rr.lock = state;
      removeRunDependency("ringrider-lock");
    };
    navigator.locks
      .request("ringrider-data-folder", { ifAvailable: true }, (lock) => {
        answer(lock ? "held" : "elsewhere");
        // Held for as long as the page lives.
        if (lock) return new Promise(() => {});
      })
      .catch((e) => answer(`unavailable: ${(e && e.message) || e}`));
  });

  // ---- crash reports ------------------------------------------------------------------
  let crash = null;
  rr.installCrash = (report, temp, version) => {
    crash = { report, temp, version };
  };
  rr.uninstallCrash = () => {
    crash = null;
  };
  rr.catchingCrashes = () => crash !== null;
  const oneLine = (s) => String(s).replace(/[\r\n]+/g, " ").slice(0, 500);
  function writeCrash(kind, message, stack) {
    if (!crash) return;
    const c = crash;
    crash = null;  // one report, the first fault's
    const now = new Date();
    const secs = Math.floor(now.getTime() / 1000);
    const when = now.toISOString().replace("T", " ").replace(/\.\d+Z$/, " UTC");
    let text = `crash report\ntime: ${secs} (${when})\nversion: ${c.version}\nsignal: ${kind}\n`;
    if (message) text += `exception: ${oneLine(message)}\n`;
    text += `backtrace:\n${stack || "(none)"}\n`;
    try {
      FS.writeFile(c.temp, text);
      FS.rename(c.temp, c.report);
    } catch (e) {
      say(`the crash report could not be written: ${e}`);
    }
    flush();
  }
  // The runtime ends a run by throwing its exit status: that is no crash.
  const isExit = (error) => !!error && error.name === "ExitStatus";
  const kindOf = (error) =>
    typeof WebAssembly !== "undefined" && error instanceof WebAssembly.RuntimeError ? "trap" : "error";
  addEventListener("error", (e) => {
    if (!isExit(e.error)) writeCrash(kindOf(e.error), e.message, e.error && e.error.stack);
  });
  addEventListener("unhandledrejection", (e) => {
    const r = e.reason;
    if (!isExit(r)) writeCrash(kindOf(r), (r && r.message) || String(r), r && r.stack);
  });
  const pageAbort = Module.onAbort;
  Module.onAbort = (what) => {
    writeCrash("abort", String(what), new Error().stack);
    if (pageAbort) pageAbort(what);
  };

  // ---- tilt ---------------------------------------------------------------------------
  // The device's reaction to gravity in m/s^2 along its natural axes, and the screen's
  // angle, as the last devicemotion event said.
  rr.motion = null;
  rr.tiltRead = (at) => {
    if (!rr.motion) return false;
    for (let i = 0; i < 4; ++i) HEAPF64[at + i] = rr.motion[i];
    return true;
  };
  const onMotion = (e) => {
    const g = e.accelerationIncludingGravity;
    if (!g || g.x === null) return;
    const angle = screen.orientation ? screen.orientation.angle : window.orientation || 0;
    rr.motion = [g.x, g.y, g.z, angle];
  };
  let listening = false;
  const listen = () => {
    if (listening) return;
    listening = true;
    addEventListener("devicemotion", onMotion);
  };
  // Whether the browser has device motion at all; asks for it from a button where the
  // browser wants the player's word first.
  rr.tiltOpen = () => {
    if (typeof DeviceMotionEvent === "undefined") return false;
    if (typeof DeviceMotionEvent.requestPermission !== "function") {
      listen();
      return true;
    }
    if (typeof Module.askTilt === "function") {
      Module.askTilt(() =>
        DeviceMotionEvent.requestPermission()
          .then((state) => {
            if (state === "granted") listen();
            else say("tilt steering was not allowed; the pedals and keys steer");
          })
          .catch((e) => say(`tilt steering: ${e}`))
      );
    }
    return true;
  };
  rr.tiltClose = () => {
    removeEventListener("devicemotion", onMotion);
    listening = false;
    rr.motion = null;
  };

  // ---- full screen ------------------------------------------------------------------
  // Asked for by the game outside an event handler, it waits for the player's next touch,
  // click or key, the first moment the browser allows it.
  let wantFull = null;
  const applyFull = () => {
    if (wantFull === null) return;
    const on = wantFull;
    wantFull = null;
    const root = document.documentElement;
    if (on && !document.fullscreenElement && root.requestFullscreen)
      root.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
    else if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  };
  rr.fullScreen = (on) => {
    wantFull = on;
    if (!on || (navigator.userActivation && navigator.userActivation.isActive)) applyFull();
  };
  for (const type of ["pointerup", "keyup", "touchend"]) addEventListener(type, applyFull, true);

  // ---- the screen stays on ------------------------------------------------------------
  let wantAwake = false, wakeLock = null;
  const requestWake = () => {
    if (!wantAwake || wakeLock || !navigator.wakeLock || document.visibilityState !== "visible") return;
    navigator.wakeLock
      .request("screen")
      .then((l) => {
        wakeLock = l;
        l.addEventListener("release", () => (wakeLock = null));
        if (!wantAwake) l.release();
      })
      .catch(() => {});
  };
  rr.keepAwake = (on) => {
    wantAwake = !!on;
    if (wantAwake) requestWake();
    else if (wakeLock) wakeLock.release();
  };
  rr.awake = () => wantAwake;
  document.addEventListener("visibilitychange", requestWake);

  // ---- frames -------------------------------------------------------------------------
  // The first frame the game drew is marked on the page's timeline, which starts with the
  // navigation, and the page may stop showing its loading bar.
  let shown = false;
  rr.nextFrame = () => {
    if (!shown) {
      shown = true;
      performance.mark("ringrider-first-frame");
      if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
    }
    return new Promise((resolve) => requestAnimationFrame(resolve));
  };
  // A message to the page itself runs after whatever it has queued, without a timer's
  // clamping.
  rr.yieldToPage = () =>
    new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
    });

  // ---- the web ------------------------------------------------------------------------
  // How a transfer ended, as PageFetchTransport reads it.
  const ANSWERED = 0, NO_CONNECTION = 1, TOO_LARGE = 2, TIMED_OUT = 3, ABORTED = 4;
  const fetches = new Map();
  const heapText = (s) => {
    if (!s) return 0;
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  };
  // Job `id`: its end goes to rr_web_fetch_done with a body on the module's heap, which
  // the game frees.
  rr.fetch = (id, url, body, contentType, cap, connectMs, totalMs) => {
    const controller = new AbortController();
    const job = { controller, why: null, timers: [] };
    fetches.set(id, job);
    const finish = (outcome, status, bytes, error) => {
      if (!fetches.has(id)) return;
      fetches.delete(id);
      for (const t of job.timers) clearTimeout(t);
      if (ABORT) return;  // the runtime is gone
      let ptr = 0;
      const length = bytes ? bytes.length : 0;
      if (length) {
        ptr = _malloc(length);
        HEAPU8.set(bytes, ptr);
      }
      _rr_web_fetch_done(id, outcome, status, ptr, length, heapText(error));
    };
    const stop = (why) => {
      job.why = why;
      controller.abort();
    };
    job.timers.push(setTimeout(() => stop(TIMED_OUT), totalMs));
    const connect = setTimeout(() => stop(TIMED_OUT), connectMs);
    job.timers.push(connect);
    const init = { signal: controller.signal, credentials: "omit", redirect: "follow" };
    if (body) {
      init.method = "POST";
      init.body = body;
      init.headers = { "Content-Type": contentType };
    }
    fetch(url, init)
      .then(async (response) => {
        clearTimeout(connect);
        if (Number(response.headers.get("Content-Length")) > cap) {
          stop(TOO_LARGE);
          return finish(TOO_LARGE, response.status, null, "");
        }
        // Streamed, so a body past its cap is cut off as soon as it is.
        const parts = [];
        let size = 0;
        const take = (value) => {
          size += value.length;
          parts.push(value);
          return size <= cap;
        };
        let within = true;
        if (response.body && response.body.getReader) {
          const reader = response.body.getReader();
          for (;;) {
            const { done, value } = await reader.read();
            if (done || !(within = take(value))) break;
          }
        } else {
          within = take(new Uint8Array(await response.arrayBuffer()));
        }
        if (!within) {
          stop(TOO_LARGE);
          return finish(TOO_LARGE, response.status, null, "");
        }
        const bytes = new Uint8Array(size);
        let at = 0;
        for (const p of parts) {
          bytes.set(p, at);
          at += p.length;
        }
        finish(ANSWERED, response.status, bytes, "");
      })
      .catch((e) => finish(job.why || NO_CONNECTION, 0, null, String((e && e.message) || e)));
  };
  rr.abortFetch = (id) => {
    const job = fetches.get(id);
    if (!job) return;
    job.why = ABORTED;
    job.controller.abort();
  };
  rr.online = () => navigator.onLine !== false;
  rr.siteUrl = (out, size) => stringToUTF8(new URL(".", location.href).href, out, size);

  // ---- the rest -----------------------------------------------------------------------
  rr.lockCode = (why, size) => {
    if (rr.lock === "held") return 0;
    if (rr.lock === "elsewhere") return 1;
    stringToUTF8(String(rr.lock).replace(/^unavailable: /, ""), why, size);
    return 2;
  };
  rr.soundRunning = () =>
    typeof AL !== "undefined" && !!AL.currentCtx && !!AL.currentCtx.audioCtx &&
    AL.currentCtx.audioCtx.state === "running";
  // Where the canvas is on the page, in CSS pixels, into four doubles from HEAPF64[at].
  rr.placement = (at) => {
    const c = document.getElementById("canvas");
    const r = c ? c.getBoundingClientRect() : { left: 0, top: 0, width: 1, height: 1 };
    HEAPF64[at] = r.left;
    HEAPF64[at + 1] = r.top;
    HEAPF64[at + 2] = r.width || 1;
    HEAPF64[at + 3] = r.height || 1;
  };
  rr.copy = (text) => {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
    navigator.clipboard.writeText(text).catch((e) => say(`the clipboard refused the text: ${e}`));
    return true;
  };
  // noopener: the new tab gets no hold on the game's page. A blocked pop-up and an opened
  // one look alike then, so only a thrown refusal counts.
  rr.openTab = (address) => {
    try {
      window.open(address, "_blank", "noopener,noreferrer");
      return true;
    } catch (e) {
      return false;
    }
  };
  rr.rumble = (index, low, high, ms) => {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const pad = pads[index];
    if (pad && pad.vibrationActuator && pad.vibrationActuator.playEffect)
      pad.vibrationActuator
        .playEffect("dual-rumble", { duration: ms, strongMagnitude: low, weakMagnitude: high })
        .catch(() => {});
  };
})();
