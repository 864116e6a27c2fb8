// Drives the packaged page in headless Chromium for tests/web/page_test.sh,
// one command a line on standard input, one answer a line on standard output
// ("ok ..." or "error ..."):
//   open QUERY              serves the package and opens index.html?QUERY
//   serve-missing PATH      before open: answers PATH ("/data/tiger.x") with 404
//   serve-text PATH TEXT    before open: answers PATH with TEXT
//   no-webgl2               before open: the page's canvases give no WebGL 2
//   shot FILE               the canvas, 800 x 600, into the PNG FILE
//   down KEY | up KEY | press KEY     keyboard, as puppeteer names keys
//   click                   a click at the canvas's centre; "ok locked" when
//                           the page then holds the pointer lock
//   move DX DY              the mouse moved by DX, DY
//   lock SECONDS yes|no     waits until the page holds the pointer lock, or not
//   line SECONDS REGEX      waits for a console line matching REGEX
//   status SECONDS REGEX    waits for the page's status line to match REGEX
//   text SELECTOR           the element's text
//   save-download FILE      the recording offered for download, into FILE
//   away | back             another tab to the front, taking the focus; the
//                           game's page to the front again
//   eval EXPRESSION         the expression's value in the page, as JSON
//   lines                   every console line so far, on standard error
//   quit
// Usage: node driver.mjs PACKAGE_DIR
import fs from "node:fs";
import readline from "node:readline";
import { serve, launch, open } from "./lib.mjs";

const folder = fs.realpathSync(process.argv[2]);
const overrides = {};
let noWebgl2 = false;
let server = null;
let browser = null;
let page = null;
let other = null;
let mouse = { x: 400, y: 300 };

function reply(text) {
  process.stdout.write(text.replace(/\n/g, " ") + "\n");
}

async function waitFor(seconds, test) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const result = await test();
    if (result)
      return result;
    if (Date.now() > deadline)
      return null;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

const commands = {
  async "serve-missing"(path) {
    overrides[path] = null;
    return "ok";
  },
  async "serve-text"(rest) {
    const [path, ...text] = rest.split(" ");
    overrides[path] = Buffer.from(text.join(" "));
    return "ok";
  },
  async "no-webgl2"() {
    noWebgl2 = true;
    return "ok";
  },
  async open(query) {
    const served = await serve(folder, overrides);
    server = served.server;
    browser = await launch();
    page = await open(browser, served.url + (query ? "?" + query : ""), {
      beforeLoad: async (p) => {
        if (noWebgl2) {
          await p.evaluateOnNewDocument(() => {
            const getContext = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
              return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
            };
          });
        }
      },
    });
    return "ok";
  },
  async shot(file) {
    const box = await page.$eval("#canvas", (c) => {
      const r = c.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    await page.screenshot({ path: file, clip: box });
    return "ok " + box.width + "x" + box.height;
  },
  async down(key) {
    await page.keyboard.down(key);
    return "ok";
  },
  async up(key) {
    await page.keyboard.up(key);
    return "ok";
  },
  async press(key) {
    await page.keyboard.press(key);
    return "ok";
  },
  async click() {
    await page.mouse.click(mouse.x, mouse.y);
    const locked = await waitFor(5, () => page.evaluate(() => document.pointerLockElement !== null));
    return locked ? "ok locked" : "ok unlocked";
  },
  async move(rest) {
    const [dx, dy] = rest.split(" ").map(Number);
    // Small steps, as a hand moves it.
    const steps = 10;
    for (let i = 0; i < steps; ++i) {
      mouse = { x: mouse.x + dx / steps, y: mouse.y + dy / steps };
      await page.mouse.move(mouse.x, mouse.y);
    }
    return "ok";
  },
  async lock(rest) {
    const [seconds, wanted] = rest.split(" ");
    const held = () => page.evaluate(() => document.pointerLockElement !== null);
    const reached = await waitFor(Number(seconds), async () => (await held()) === (wanted === "yes"));
    return reached ? "ok" : "error the pointer lock is " + ((await held()) ? "held" : "not held") + " after " + seconds + " s";
  },
  async line(rest) {
    const [seconds, ...pattern] = rest.split(" ");
    const regex = new RegExp(pattern.join(" "));
    const line = await waitFor(Number(seconds), () => page.lines.find((l) => regex.test(l)));
    return line ? "ok " + line : "error no console line matched " + regex + " in " + seconds + " s";
  },
  async status(rest) {
    const [seconds, ...pattern] = rest.split(" ");
    const regex = new RegExp(pattern.join(" "));
    let text = "";
    const found = await waitFor(Number(seconds), async () => {
      text = await page.$eval("#status", (e) => e.textContent);
      return regex.test(text);
    });
    return found ? "ok " + text : "error the page's status is \"" + text + "\", not " + regex;
  },
  async text(selector) {
    const text = await page.$eval(selector, (e) => (e.style.display == "none" ? "(hidden)" : e.textContent));
    return "ok " + text;
  },
  async "save-download"(file) {
    const bytes = await page.evaluate(async () => {
      const link = document.getElementById("recording");
      if (!link)
        return null;
      const buffer = await (await fetch(link.href)).arrayBuffer();
      return Array.from(new Uint8Array(buffer));
    });
    if (!bytes)
      return "error no recording is offered";
    fs.writeFileSync(file, Buffer.from(bytes));
    return "ok " + bytes.length + " bytes";
  },
  async away() {
    other = await browser.newPage();
    await other.bringToFront();
    const gone = await waitFor(10, () => page.evaluate(() => !document.hasFocus()));
    return gone ? "ok" : "error the game's page kept the focus with another tab in front";
  },
  async back() {
    await page.bringToFront();
    const back = await waitFor(10, () => page.evaluate(() => document.hasFocus()));
    if (other) {
      await other.close();
      other = null;
    }
    return back ? "ok" : "error the game's page did not get the focus back";
  },
  async eval(expression) {
    return "ok " + JSON.stringify(await page.evaluate(expression));
  },
  async lines() {
    process.stderr.write((page ? page.lines : []).map((l) => "page: " + l).join("\n") + "\n");
    return "ok";
  },
};

async function quit() {
  if (browser)
    await browser.close();
  if (server)
    server.close();
}

const input = readline.createInterface({ input: process.stdin });
for await (const line of input) {
  const space = line.indexOf(" ");
  const name = space < 0 ? line : line.slice(0, space);
  const rest = space < 0 ? "" : line.slice(space + 1);
  if (name === "quit")
    break;
  try {
    reply(commands[name] ? await commands[name](rest) : "error unknown command " + name);
  } catch (error) {
    reply("error " + error.message);
  }
}
await quit();
reply("ok");
// Standard input stays open in a coprocess; nothing else is left to do.
process.exit(0);
