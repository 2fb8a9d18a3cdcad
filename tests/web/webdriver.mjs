// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// WebKit for the browser tests: Debian's WebKitGTK MiniBrowser on its own Xvfb, driven by
// WebKitWebDriver (classic WebDriver, over HTTP), behind the few calls of puppeteer's Browser and
// Page that the tests make. Differences from puppeteer: scripts given to evaluateOnNewDocument
// run once the page has loaded (WebDriver has no earlier hook), page errors are not reported,
// the automation mode keeps no storage from one session to the next, and there is no finger
// (WebKitGTK's WebDriver turns a touch pointer's actions into a mouse's events).
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import net from "node:net";

const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Waits until `check` holds, looking again every 50 ms of the driver's progress; gives up after
// `ms` (only a hung driver reaches it).
async function until(what, check, ms = 60000) {
  const deadline = Date.now() + ms;
  for (;;) {
    if (await check())
      return;
    if (Date.now() > deadline)
      throw new Error(`WebKit: waited in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A free X display, and Xvfb on it.
async function startXvfb() {
  let display = 140;
  while (existsSync(`/tmp/.X11-unix/X${display}`) || existsSync(`/tmp/.X${display}-lock`))
    display++;
  const xvfb = spawn("Xvfb", [`:${display}`, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
    { stdio: "ignore" });
  await until("Xvfb", () => existsSync(`/tmp/.X11-unix/X${display}`));
  return { display: `:${display}`, stop: () => xvfb.kill() };
}

const keys = {
  Enter: "\uE007", Tab: "\uE004", End: "\uE010", Home: "\uE011", Backspace: "\uE003",
  Escape: "\uE00C", Delete: "\uE017",
};

class Driver {
  constructor(base) { this.base = base; }

  async send(method, path, body) {
    const response = await fetch(this.base + path, {
      method, headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok)
      throw new Error(`WebDriver ${method} ${path}: ${reply.value.error}: ${reply.value.message}`);
    return reply.value;
  }
}

class Mouse {
  constructor(page) { this.page = page; }

  async click(x, y, { button = "left" } = {}) {
    const code = { left: 0, middle: 1, right: 2 }[button];
    await this.page.actions([{
      type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
      actions: [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
        { type: "pointerDown", button: code }, { type: "pointerUp", button: code }],
    }]);
  }
}

class Keyboard {
  constructor(page) { this.page = page; }

  async press(key) {
    const value = keys[key] || key;
    await this.page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await this.page.actions([{ type: "key", id: "keys",
      actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }]);
  }

  async type(text) {
    for (const character of text)
      await this.press(character);
  }
}

// The file input that a page's click opens (Qt makes one, clicks it and takes it out of the
// page at once), put back in the page so that WebDriver can reach it; the picker itself never
// shows in automation mode.
function keepFileInputs() {
  const click = HTMLInputElement.prototype.click;
  HTMLInputElement.prototype.click = function () {
    if (this.type !== "file")
      return click.call(this);
    this.setAttribute("data-brv-picker", String(Date.now()));
    queueMicrotask(() => {
      if (!this.isConnected)
        document.body.appendChild(this);
    });
    return undefined;
  };
}

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.scripts = [keepFileInputs];
    this.mouse = new Mouse(this);
    this.keyboard = new Keyboard(this);
  }

  get driver() { return this.browser.driver; }

  // Each call speaks to this page's window.
  async focus() {
    if (this.browser.current !== this.handle) {
      await this.driver.send("POST", "/window", { handle: this.handle });
      this.browser.current = this.handle;
    }
  }

  on() {}

  async evaluateOnNewDocument(script) { this.scripts.push(script); }

  async goto(url) {
    await this.focus();
    await this.driver.send("POST", "/url", { url });
    for (const script of this.scripts)
      await this.evaluate(script);
  }

  async evaluate(fn, ...args) {
    await this.focus();
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()})(...${JSON.stringify(args)}))
        .then((value) => done({ value }), (error) => done({ error: String(error) }));`;
    const result = await this.driver.send("POST", "/execute/async", { script, args: [] });
    if (result && result.error !== undefined)
      throw new Error(result.error);
    return result ? result.value : undefined;
  }

  async actions(actions) {
    await this.focus();
    await this.driver.send("POST", "/actions", { actions });
    await this.driver.send("DELETE", "/actions");
  }

  async screenshot() {
    await this.focus();
    return Buffer.from(await this.driver.send("GET", "/screenshot"), "base64");
  }

  viewport() { return this.browser.viewport; }

  // The file picker that the next click opens: accept(files) chooses them.
  async waitForFileChooser({ timeout = 60000 } = {}) {
    const since = Date.now();
    return {
      accept: async (files) => {
        await until("a file picker", async () => (await this.evaluate((from) => {
          const input = document.querySelector("input[data-brv-picker]");
          return input && Number(input.getAttribute("data-brv-picker")) >= from;
        }, since)), timeout);
        const element = await this.driver.send("POST", "/element",
          { using: "css selector", value: "input[data-brv-picker]" });
        const id = Object.values(element)[0];
        await this.driver.send("POST", `/element/${id}/value`, { text: files.join("\n") });
        await this.evaluate(() => document.querySelector("input[data-brv-picker]").remove());
      },
    };
  }

  async createCDPSession() {
    throw new Error("WebKit has no DevTools protocol");
  }

  async close() {
    await this.focus();
    await this.driver.send("DELETE", "/window");
    this.browser.current = null;
  }
}

class Browser {
  constructor(driver, stop) {
    this.driver = driver;
    this.stop = stop;
    this.spare = null;
  }

  // The session's first window, then new windows of the same size (a tab behind another one
  // would draw nothing, as browsers leave hidden tabs without animation frames).
  async newPage() {
    if (this.spare) {
      const page = this.spare;
      this.spare = null;
      return page;
    }
    const { handle } = await this.driver.send("POST", "/window/new", { type: "window" });
    const page = new Page(this, handle);
    await page.focus();
    await this.driver.send("POST", "/window/rect", this.rect);
    return page;
  }

  async close() {
    try {
      await this.driver.send("DELETE", "");
    } finally {
      this.stop();
    }
  }
}

// A new WebKit session, its page's content `viewport` wide and high.
export async function openWebKit(viewport) {
  const xvfb = await startXvfb();
  const port = await freePort();
  const server = spawn("WebKitWebDriver", [`--port=${port}`],
    { stdio: "ignore", env: { ...process.env, DISPLAY: xvfb.display } });
  const stop = () => { server.kill(); xvfb.stop(); };
  try {
    const base = `http://127.0.0.1:${port}`;
    await until("WebKitWebDriver", () => fetch(`${base}/status`).then((r) => r.ok, () => false));
    const session = await new Driver(base).send("POST", "/session", { capabilities: {
      alwaysMatch: { "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] } },
    } });
    const driver = new Driver(`${base}/session/${session.sessionId}`);
    await driver.send("POST", "/timeouts", { script: 600000 });
    const browser = new Browser(driver, stop);
    // The window sized so that its page is as wide and high as asked.
    const probe = () => [window.innerWidth, window.innerHeight];
    const page = new Page(browser, await driver.send("GET", "/window"));
    browser.current = page.handle;
    let [width, height] = await page.evaluate(probe);
    const rect = await driver.send("GET", "/window/rect");
    browser.rect = {
      width: rect.width + viewport.width - width, height: rect.height + viewport.height - height,
    };
    await driver.send("POST", "/window/rect", browser.rect);
    [width, height] = await page.evaluate(probe);
    browser.viewport = { width, height };
    browser.spare = page;
    return browser;
  } catch (error) {
    stop();
    throw error;
  }
}
