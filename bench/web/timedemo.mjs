// One measured play of the packaged web build in a fresh headless Chromium
// (a new profile, the cache off), for bench/web/run.sh. The game runs
// unchanged: what is timed is seen from the page, through hooks put in
// before the page's own script runs.
//   node timedemo.mjs PACKAGE_DIR demo NAME
//       plays demos/NAME.demo uncapped with the frame statistics on, waits
//       until the game has ended, and prints the game's "demo:" and
//       "frames:" lines as they came, then "load: ..." as below.
//   node timedemo.mjs PACKAGE_DIR load
//       opens the page as a player does (no settings in the address), waits
//       for the first presented frame, and prints
//       "load: wasm_ms W first_frame_ms F": the milliseconds from the start
//       of the navigation to the WebAssembly instance being ready and to the
//       first frame presented.
// Exits 1, with the reason and the page's lines on standard error, when the
// page fails or the wait runs out (VALDRUNE_WEB_TIMEOUT seconds, default 600).
import fs from "node:fs";
import { serve, launch, open } from "../../tests/web/lib.mjs";

const [folderArg, mode, name] = process.argv.slice(2);
if (!folderArg || (mode !== "load" && !(mode === "demo" && name))) {
  process.stderr.write("usage: node timedemo.mjs PACKAGE_DIR demo NAME | load\n");
  process.exit(2);
}
const folder = fs.realpathSync(folderArg);
const timeoutMs = Number(process.env.VALDRUNE_WEB_TIMEOUT || 600) * 1000;

// Runs in the page before its scripts. The renderer presents each frame with
// one blitFramebuffer into the canvas's own framebuffer (the draw binding
// null), so the first such call is the first frame presented. performance.now()
// counts from the start of the navigation.
function hooks() {
  const marks = (window.__valdruneBench = { wasmMs: null, firstFrameMs: null });
  const settle = (promise) => {
    promise.then(() => {
      if (marks.wasmMs === null)
        marks.wasmMs = performance.now();
    }, () => {});
    return promise;
  };
  for (const fn of ["instantiate", "instantiateStreaming"]) {
    const original = WebAssembly[fn];
    if (typeof original == "function")
      WebAssembly[fn] = function (...args) {
        return settle(original.apply(this, args));
      };
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  const wrapped = new WeakSet();
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const context = getContext.call(this, kind, ...rest);
    if (kind === "webgl2" && context && !wrapped.has(context)) {
      wrapped.add(context);
      const blit = context.blitFramebuffer;
      context.blitFramebuffer = function (...args) {
        if (marks.firstFrameMs === null && this.getParameter(this.DRAW_FRAMEBUFFER_BINDING) === null)
          marks.firstFrameMs = performance.now();
        return blit.apply(this, args);
      };
    }
    return context;
  };
}

const { server, url } = await serve(folder);
let browser = null;
let page = null;

async function finish(code, message) {
  if (message) {
    process.stderr.write(message + "\n");
    if (page)
      process.stderr.write(page.lines.map((l) => "page: " + l).join("\n") + "\n");
  }
  try {
    if (browser)
      await browser.close();
  } finally {
    server.close();
    process.exit(code);
  }
}

process.on("SIGTERM", () => finish(143, "ended by SIGTERM"));
process.on("SIGINT", () => finish(130, "ended by SIGINT"));

try {
  browser = await launch();
  const query = mode === "demo" ? `?max_fps=0&frame_stats=1&demo_play=${encodeURIComponent(name)}.demo` : "";
  page = await open(browser, url + query, {
    beforeLoad: async (p) => {
      await p.setCacheEnabled(false);
      await p.evaluateOnNewDocument(hooks);
    },
  });
  const marks = () => page.evaluate(() => window.__valdruneBench);
  if (mode === "load") {
    // Either the first frame, or the page showing a failure in its status.
    await page.waitForFunction(
      () => window.__valdruneBench.firstFrameMs !== null ||
        !["Loading…", ""].includes(document.getElementById("status").textContent),
      { timeout: timeoutMs, polling: 50 });
    const m = await marks();
    if (m.firstFrameMs === null)
      await finish(1, "no frame: " + (await page.$eval("#status", (e) => e.textContent)));
    process.stdout.write(`load: wasm_ms ${m.wasmMs === null ? "-" : m.wasmMs.toFixed(0)} first_frame_ms ${m.firstFrameMs.toFixed(0)}\n`);
  } else {
    // The status is "Loading…", then empty while the game runs, then the end
    // or the failure.
    await page.waitForFunction(
      () => !["Loading…", ""].includes(document.getElementById("status").textContent),
      { timeout: timeoutMs, polling: 200 });
    const status = await page.$eval("#status", (e) => e.textContent);
    if (!/^The game has ended/.test(status))
      await finish(1, `demo ${name}: the page says "${status}"`);
    const lines = page.lines.filter((l) => /^(demo|frames): /.test(l));
    if (!lines.some((l) => /^frames: /.test(l)))
      await finish(1, `demo ${name}: no frames: line`);
    const m = await marks();
    process.stdout.write(lines.join("\n") + "\n");
    process.stdout.write(`load: wasm_ms ${m.wasmMs === null ? "-" : m.wasmMs.toFixed(0)} first_frame_ms ${m.firstFrameMs === null ? "-" : m.firstFrameMs.toFixed(0)}\n`);
  }
} catch (error) {
  await finish(1, `${mode}${name ? " " + name : ""}: ${error.message}`);
}
await finish(0);
