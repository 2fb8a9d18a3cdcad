// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// WebKit for the browser tests: Debian's WebKitGTK driven through its own GObject API
// (webkit.py, on an Xvfb of its own), behind the few calls of puppeteer's Browser and Page that
// the tests make. Like chromium and firefox it runs on a profile folder that outlives the
// browser (IndexedDB, localStorage, the service worker and its caches), shows one tab at a time,
// runs a page's added scripts before the page's own, and answers a file picker; as on an iPad,
// no media element plays before a gesture (WebKitGTK has no such rule for Web Audio). Input
// comes as X events (xdotool): a mouse and keys, no finger (Xvfb has no touch screen). A tab
// whose web process crashed is loaded again once, as Safari does, and the output says so.
import { spawn } from "node:child_process";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath } from "node:url";

const driver = path.join(path.dirname(fileURLToPath(import.meta.url)), "webkit.py");

// Until `check` holds, looked at again every 20 ms (for what gives no event here: the end of
// processes that are not this one's children); false after `ms`.
async function until(check, ms) {
  const deadline = Date.now() + ms;
  while (!check()) {
    if (Date.now() > deadline)
      return false;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return true;
}

// `child`'s end, as a promise.
function ended(child) {
  return child.exitCode !== null || child.signalCode !== null ? Promise.resolve()
    : new Promise((resolve) => child.once("exit", resolve));
}

// An Xvfb of its own, on the display that it picks free itself (and tells on its file
// descriptor 3); its X screen `width` × `height`.
async function startXvfb(width, height) {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`,
    "-nolisten", "tcp"], { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let said = "";
  xvfb.stderr.on("data", (chunk) => { said += chunk; });
  const display = await new Promise((resolve, reject) => {
    let told = "";
    xvfb.stdio[3].on("data", (chunk) => {
      told += chunk;
      if (told.includes("\n"))
        resolve(`:${told.trim()}`);
    });
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended (${code}): ${said}`)));
  });
  return {
    display, kill: () => xvfb.kill(), stop: async () => { xvfb.kill(); await ended(xvfb); },
  };
}

// xdotool's names of the keys the tests press.
const keys = {
  Enter: "Return", Tab: "Tab", End: "End", Home: "Home", Backspace: "BackSpace",
  Escape: "Escape", Delete: "Delete",
};

class Mouse {
  constructor(page) { this.page = page; }

  // The button pressed, then released once the page has taken the press (as a hand does, and
  // as puppeteer's click does in the other engines).
  async click(x, y, { button = "left" } = {}) {
    const code = String({ left: 1, middle: 2, right: 3 }[button]);
    await this.page.input("pointerdown", "mousemove", "--sync", String(Math.round(x)),
      String(Math.round(y)), "mousedown", code);
    await this.page.input("pointerup", "mouseup", code);
  }
}

class Keyboard {
  constructor(page) { this.page = page; }

  async press(key) {
    await this.page.input("keyup", ...(keys[key] ? ["key", keys[key]] : ["type", key]));
  }

  async type(text) {
    for (const character of text)
      await this.press(character);
  }
}

class Page {
  constructor(browser, id) {
    this.browser = browser;
    this.id = id;
    this.mouse = new Mouse(this);
    this.keyboard = new Keyboard(this);
  }

  send(command, args = {}) { return this.browser.send(command, { page: this.id, ...args }); }

  // No events from the page (its errors, its loads) here.
  on() {}

  off() {}

  mainFrame() { return this; }

  async evaluateOnNewDocument(script) {
    await this.send("addScript", { source: `(${script.toString()})();` });
  }

  async goto(url) { await this.send("goto", { url }); }

  async reload() { await this.send("reload"); }

  async evaluate(fn, ...args) {
    const body = `return (${fn.toString()})(...${JSON.stringify(args)});`;
    return this.send("evaluate", { body });
  }

  // X events made by xdotool `args`, to this tab (in front); done once the page has taken the
  // last of them, an event `type` (a page loaded meanwhile takes no more).
  async input(type, ...args) {
    const before = await this.evaluate((t) => window.brvInput.seen[t], type);
    await this.send("xdotool", { args });
    await this.evaluate((t, count) => window.brvInput.after(t, count), type, before)
      .catch(() => {});
  }

  async bringToFront() { await this.send("front"); }

  async screenshot() { return Buffer.from(await this.send("screenshot"), "base64"); }

  viewport() { return this.browser.viewport; }

  // The file picker that the next click opens: accept(files) chooses them.
  async waitForFileChooser() {
    return { accept: (files) => this.send("choose", { files }) };
  }

  async createCDPSession() {
    throw new Error("WebKit has no DevTools protocol");
  }

  async close() { await this.send("closePage"); }
}

class Browser {
  constructor(child, viewport, stop) {
    this.child = child;
    this.viewport = viewport;
    this.stop = stop;
    this.next = 1;
    this.waiting = new Map();
    readline.createInterface({ input: child.stdout }).on("line", (line) => {
      let reply;
      try {
        reply = JSON.parse(line);
      } catch {
        return; // something else that the browser printed
      }
      if (reply.event) {
        console.log(`WebKit: ${reply.event}`);
        return;
      }
      const waiter = this.waiting.get(reply.id);
      if (!waiter)
        return;
      this.waiting.delete(reply.id);
      if (reply.error)
        waiter.reject(new Error(`WebKit: ${reply.error}`));
      else
        waiter.resolve(reply.value);
    });
    child.once("exit", (code, signal) => {
      for (const waiter of this.waiting.values())
        waiter.reject(new Error(`WebKit ended (${code ?? signal}): ${this.said()}`));
      this.waiting.clear();
    });
  }

  // The browser's answer to `command`; an error after `patience` ms without one (only a hung
  // page or browser reaches it).
  send(command, args) {
    if (this.child.exitCode !== null || this.child.signalCode !== null)
      return Promise.reject(new Error(`WebKit has ended: ${this.said()}`));
    const id = this.next++;
    let timer;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`WebKit: no answer to ${command} in ${this.patience} ms`));
      }, this.patience);
      this.child.stdin.write(JSON.stringify({ id, command, args }) + "\n");
    }).finally(() => clearTimeout(timer));
  }

  // A new tab, in front.
  async newPage() {
    return new Page(this, await this.send("newPage"));
  }

  // The browser closed as a user closes it: its processes ended, all that it keeps written.
  async close() {
    try {
      if (this.child.exitCode === null && this.child.signalCode === null)
        await this.send("quit").catch(() => {});
    } finally {
      await this.stop();
    }
  }
}

// WebKit on the profile folder `profile`, its tabs `viewport` wide and high; a command that
// has no answer after `patience` ms fails.
export async function openWebKit(profile, viewport, patience) {
  const { width, height } = viewport;
  const xvfb = await startXvfb(width, height);
  // A process group of its own, which WebKit's own processes (its pages', its network's) join.
  const child = spawn("/usr/bin/python3", [driver, profile, String(width), String(height)], {
    stdio: ["pipe", "pipe", "pipe"], detached: true,
    env: { ...process.env, DISPLAY: xvfb.display },
  });
  let said = "";
  child.stderr.on("data", (chunk) => { said = (said + chunk).slice(-4000); });
  const group = child.pid;
  const alive = () => {
    try {
      process.kill(-group, 0);
      return true;
    } catch {
      return false;
    }
  };
  // Not left running by a test process that ends without closing it.
  const orphaned = () => {
    try {
      process.kill(-group, "SIGKILL");
    } catch {
      // ended already
    }
    xvfb.kill();
  };
  process.once("exit", orphaned);
  const stop = async () => {
    process.off("exit", orphaned);
    // Its processes end once the browser's has: given a minute, then ended.
    if (!(await until(() => child.exitCode !== null || child.signalCode !== null, 60000) &&
      await until(() => !alive(), 60000)))
      process.kill(-group, "SIGKILL");
    await ended(child);
    await xvfb.stop();
  };
  const browser = new Browser(child, { width, height }, stop);
  browser.said = () => said.trim();
  browser.patience = patience;
  return browser;
}
