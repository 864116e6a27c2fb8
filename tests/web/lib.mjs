// What the web tests share: a static server for the packaged folder, the
// browser, and the page's lines as the game prints them.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";
import puppeteer from "puppeteer-core";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".txt": "text/plain",
};

// Serves `folder` on a free loopback port; `overrides` maps a path ("/data/tiger.x")
// to a Buffer to serve instead, or to null for a 404.
export function serve(folder, overrides = {}) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    const name = decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname);
    const type = types[path.extname(name)] || "application/octet-stream";
    if (name in overrides) {
      if (overrides[name] === null) {
        response.writeHead(404).end();
      } else {
        response.writeHead(200, { "Content-Type": type }).end(overrides[name]);
      }
      return;
    }
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
      } else {
        response.writeHead(200, { "Content-Type": type }).end(data);
      }
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

// Debian's chromium, or the one VALDRUNE_CHROMIUM names.
export function chromiumPath() {
  if (process.env.VALDRUNE_CHROMIUM)
    return process.env.VALDRUNE_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    const candidate = path.join(dir, "chromium");
    if (fs.existsSync(candidate))
      return candidate;
  }
  return null;
}

export async function launch(extraArgs = []) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "valdrune-chromium-"));
  const args = [
    "--headless=new",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    // WebGL 2 on SwiftShader where there is no GPU.
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--window-size=800,624",
    ...extraArgs,
  ];
  // Chromium will not start as root with its sandbox.
  if (process.getuid?.() === 0)
    args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, userDataDir, headless: true });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// Opens `url` in a new page whose console lines collect in page.lines.
export async function open(browser, url, { beforeLoad } = {}) {
  const page = await browser.newPage();
  page.lines = [];
  page.waiters = [];
  page.on("console", (message) => {
    const text = message.text();
    page.lines.push(text);
    if (process.env.VALDRUNE_WEB_VERBOSE)
      console.log("  page: " + text);
    for (const waiter of page.waiters.slice()) waiter();
  });
  page.on("pageerror", (error) => page.lines.push("pageerror: " + error.message));
  // The picture at its own size, 800 x 600, above the page's bar.
  await page.setViewport({ width: 800, height: 624 });
  if (beforeLoad)
    await beforeLoad(page);
  await page.goto(url);
  return page;
}

// Waits until a console line matches `pattern` (a RegExp); the line.
export function waitForLine(page, pattern, what) {
  return new Promise((resolve, reject) => {
    const check = () => {
      const line = page.lines.find((l) => pattern.test(l));
      if (line !== undefined) {
        page.waiters = page.waiters.filter((w) => w !== check);
        resolve(line);
        return true;
      }
      return false;
    };
    if (!check())
      page.waiters.push(check);
    void what;
    void reject;
  });
}
