// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the browser tests share: the page served from 127.0.0.1, a browser engine driven from here
// (puppeteer-core, or WebKitGTK's own API), the windows read from the screen as a player sees
// them, and the player's mouse, fingers and keys.
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { once } from "node:events";
import {
  existsSync, mkdtempSync, readFileSync, rmSync, statSync, utimesSync,
} from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.env.BRV_NODE_MODULES, "/"));
const puppeteer = require("puppeteer-core");

export const site = process.env.BRV_SITE;

// How long a wait may last before the test gives up: only a hung page reaches it, a slow
// machine does not (the waits end on what they wait for).
export const patience = Number(process.env.BRV_PATIENCE_MS || 120000);

// A tablet's screen in landscape, with touch.
export const viewport = { width: 1024, height: 768, hasTouch: true, isMobile: false };

// What a test gives `defer` is done when it ends, the last given first (a browser is closed
// before its profile is removed; node's own t.after runs its steps in the order given).
export function deferrer(t) {
  const steps = [];
  t.after(async () => {
    const failed = [];
    for (const step of steps.reverse())
      await Promise.resolve().then(step).catch((error) => failed.push(error));
    if (failed.length)
      throw failed[0];
  });
  return (step) => steps.push(step);
}

// Tesseract reads some zeros of the score line as "O", or as "O0": a number there has no
// leading zero, so a word of zeros and O's alone is the number 0.
export function zerosRead(text) {
  return text.replace(/\b[O0o]+\b/g, "0");
}

export function temporaryFolder(prefix) {
  return mkdtempSync(path.join(tmpdir(), prefix));
}

export function removeFolder(folder) {
  rmSync(folder, { recursive: true, force: true });
}

// Python's web server, where a file that starts as an HTML page is served as one whatever its
// name, as the log-in page that a school's filtering proxy or a Wi-Fi's portal sends with
// status 200 in place of the file asked for.
const webServer = `
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        try:
            with open(path, "rb") as f:
                if f.read(15).lower() == b"<!doctype html>":
                    return "text/html"
        except OSError:
            pass
        return super().guess_type(path)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
    functools.partial(Handler, directory=sys.argv[1]))
print(f"port {server.server_address[1]}", flush=True)
server.serve_forever()
`;

// Runs `change`, which changes some of the served files `files`, then gives each file changed a
// modification time at least a second past the one it had: the server says that a file is
// unchanged (304) while its time, to the second, has not moved since the browser fetched it,
// and a test changes files faster than anyone copies them to a server.
export function changeServed(files, change) {
  const before = new Map(files.filter((file) => existsSync(file))
    .map((file) => [file, { bytes: readFileSync(file), time: statSync(file).mtimeMs }]));
  change();
  for (const [file, { bytes, time }] of before)
    if (existsSync(file) && !readFileSync(file).equals(bytes)) {
      const after = Math.max(statSync(file).mtimeMs, (Math.floor(time / 1000) + 1) * 1000);
      utimesSync(file, after / 1000, after / 1000);
    }
}

// The page's folder served on 127.0.0.1, on a free port.
export async function serve(folder) {
  const server = spawn("python3", ["-u", "-c", webServer, folder],
    { stdio: ["ignore", "pipe", "ignore"] });
  const port = await new Promise((resolve, reject) => {
    let seen = "";
    server.stdout.on("data", (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match)
        resolve(Number(match[1]));
    });
    server.on("exit", (code) => reject(new Error(`the web server ended (${code}): ${seen}`)));
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

// The engine the tests run in, as BRV_BROWSER names it: "chromium" (Debian's, headless, through
// the DevTools protocol), "firefox" (firefox-esr, headless, through WebDriver BiDi) or "webkit"
// (WebKitGTK through its GObject API, on its own Xvfb: webkit.mjs).
export const engine = process.env.BRV_BROWSER || "chromium";
export const engines = ["chromium", "firefox", "webkit"];
if (!engines.includes(engine))
  throw new Error(`BRV_BROWSER: ${engine} is none of ${engines.join(", ")}`);

// The browser, on the browser profile `profile` (a folder). `options.args`: more command-line
// arguments for chromium.
export async function openBrowser(profile, options = {}) {
  if (engine === "firefox") {
    const browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: "/usr/bin/firefox-esr",
      headless: true,
      userDataDir: profile,
      defaultViewport: { width: viewport.width, height: viewport.height },
      // Its own autoplay rule, as a class's browser has it: no sound before a gesture.
      extraPrefsFirefox: {
        "browser.shell.checkDefaultBrowser": false,
        "datareporting.policy.dataSubmissionEnabled": false,
      },
    });
    // Closed once firefox has ended and puppeteer has put the profile's own settings files back
    // (which it does only after the end where firefox's own close failed): the browser opened
    // next on the profile, or its removal, finds it whole.
    const close = browser.close.bind(browser);
    const child = browser.process();
    browser.close = async () => {
      await close();
      if (child.exitCode === null && child.signalCode === null)
        await once(child, "exit");
      const kept = ["user.js", "prefs.js"].map((name) => path.join(profile, `${name}.puppeteer`));
      const deadline = Date.now() + patience;
      while (kept.some((file) => existsSync(file))) {
        if (Date.now() > deadline)
          assert.fail(`puppeteer never put back ${kept.join(", ")}`);
        await new Promise((resolve) => setImmediate(resolve));
      }
    };
    return browser;
  }
  if (engine === "webkit") {
    const { openWebKit } = await import("./webkit.mjs");
    return openWebKit(profile, viewport, patience);
  }
  return puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    defaultViewport: viewport,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      ...(options.args || [])], // its own autoplay rule: no sound before a gesture

  });
}

// The sounds the page plays, as Web Audio makes them: each note started, with its frequency,
// its start on its audio context's clock, and whether it was stopped before its end.
function listenToSounds() {
  window.brvHeard = [];
  const start = AudioScheduledSourceNode.prototype.start;
  const stop = AudioScheduledSourceNode.prototype.stop;
  AudioScheduledSourceNode.prototype.start = function (when, ...rest) {
    const note = { frequency: this.frequency ? this.frequency.value : 0, cut: false,
      at: when || 0 };
    Object.defineProperty(note, "context", { value: this.context });
    this.brvNote = note;
    if (!this.brvStopAt) {
      window.brvHeard.push(note);
    }
    return start.call(this, when, ...rest);
  };
  AudioScheduledSourceNode.prototype.stop = function (when, ...rest) {
    // The first stop is the note's own end; a later one cuts it.
    if (this.brvStopAt !== undefined && this.brvNote)
      this.brvNote.cut = true;
    this.brvStopAt = when ?? 0;
    return stop.call(this, when, ...rest);
  };
}

// The picker as tablets' browsers (Safari, Firefox) open it: through a file input, without
// Chromium's own file-access picker, whose choice the DevTools protocol cannot make.
function fileInputPicker() {
  delete Window.prototype.showOpenFilePicker;
  delete window.showOpenFilePicker;
}

// Opens the game's page; returns the page and the time to its first window, in ms.
export async function openGame(browser, url) {
  const page = await browser.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.evaluateOnNewDocument(listenToSounds);
  await page.evaluateOnNewDocument(fileInputPicker);
  const started = Date.now();
  await page.goto(url);
  await waitFor(page, "a first window", async () => (await windows(page)).length > 0);
  return { page, firstWindowMs: Date.now() - started };
}

// The windows on the page, the topmost last: title as shown in its title bar (none for the
// window that fills the tab) and the place of its contents on the screen.
export async function windows(page) {
  return page.evaluate(() => {
    // Qt keeps its windows in the screen element's shadow tree.
    const all = [];
    const visit = (root) => {
      root.querySelectorAll(".qt-window").forEach((w) => all.push(w));
      root.querySelectorAll("*").forEach((e) => e.shadowRoot && visit(e.shadowRoot));
    };
    visit(document);
    return all
      .filter((w) => getComputedStyle(w).display !== "none" &&
        getComputedStyle(w).visibility !== "hidden")
      .map((w) => {
        const contents = w.querySelector(".qt-window-contents") || w;
        const r = contents.getBoundingClientRect();
        const name = w.querySelector(".title-bar .window-name");
        const hasTitle = name && getComputedStyle(w.querySelector(".title-bar")).display !== "none";
        return {
          title: hasTitle ? name.textContent : "",
          x: Math.round(r.left), y: Math.round(r.top), width: Math.round(r.width),
          height: Math.round(r.height), z: Number(getComputedStyle(w).zIndex) || 0,
        };
      })
      .filter((w) => w.width > 0 && w.height > 0)
      .sort((a, b) => a.z - b.z);
  });
}

// page.evaluate(...args), or an error once the page loads another document: an evaluation
// in flight then would wait for an answer that never comes (firefox's WebDriver BiDi), until
// the protocol's timeout.
export async function evaluateHere(page, ...args) {
  let navigated;
  const gone = new Promise((resolve, reject) => {
    navigated = (frame) => frame === page.mainFrame() &&
      reject(new Error("the page loaded another document"));
    page.on("framenavigated", navigated);
  });
  const evaluated = page.evaluate(...args);
  evaluated.catch(() => {});
  try {
    return await Promise.race([evaluated, gone]);
  } finally {
    page.off("framenavigated", navigated);
  }
}

// Waits until `check` holds, looking again after each animation frame of the page. `what`: what
// is waited for, or a function that says it when the wait is in vain.
export async function waitFor(page, what, check) {
  const deadline = Date.now() + patience;
  let last;
  for (;;) {
    try {
      last = await check();
      if (last)
        return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline)
      assert.fail(`waited in vain for ${typeof what === "function" ? what() : what} ` +
        `(last: ${last})`);
    // (A page that loads again meanwhile ends this wait: the check is made again in the new one.)
    await evaluateHere(page, () => new Promise((resolve) => requestAnimationFrame(() => resolve())))
      .catch(() => {});
  }
}

// What the page shows, for a wait in vain: its windows (title and place, the top one last),
// or while it has none the loading screen's lines.
async function shownOn(page, shown) {
  if (shown.length)
    return `shown: ${JSON.stringify(shown.map((w) => [w.title, w.x, w.y, w.width, w.height]))}`;
  const loading = await page.evaluate(() => [document.getElementById("status"),
    document.getElementById("failure")].filter((e) => e && !e.hidden).map((e) => e.textContent));
  return `no window; the page says ${JSON.stringify(loading)}`;
}

// Waits for the window whose title matches, shown on top; returns it.
export async function waitForWindow(page, title) {
  let seen = "";
  return waitFor(page, () => `the window "${title}" (${seen})`, async () => {
    const shown = await windows(page);
    const top = shown[shown.length - 1];
    if (top && (title instanceof RegExp ? title.test(top.title) : top.title === title))
      return top;
    seen = await shownOn(page, shown);
    return null;
  });
}

// ---- The screen ----

// The page as the player sees it now: width, height and the colour of each pixel.
export async function screen(page) {
  const png = await page.screenshot({ type: "png" });
  const rgb = execFileSync("/usr/bin/convert", ["png:-", "-depth", "8", "rgb:-"],
    { input: png, maxBuffer: 64 << 20 });
  const { width, height } = page.viewport();
  return {
    png, width, height,
    at(x, y) {
      const i = 3 * (y * width + x);
      return [rgb[i], rgb[i + 1], rgb[i + 2]];
    },
  };
}

export const colours = {
  yellow: [255, 255, 0], green: [0, 255, 0], cyan: [0, 255, 255],
};

function near(a, b, tolerance = 24) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

// The share of the pixels of a rectangle that have the colour `colour`.
export function share(shot, rect, colour) {
  let hits = 0, all = 0;
  for (let y = rect.y; y < rect.y + rect.height; y += 2)
    for (let x = rect.x; x < rect.x + rect.width; x += 2) {
      all++;
      if (near(shot.at(x, y), colour))
        hits++;
    }
  return all ? hits / all : 0;
}

// The box around the pixels of a rectangle that differ from its background colour; null when
// there are none.
export function inkBox(shot, rect, background) {
  let left = Infinity, top = Infinity, right = -1, bottom = -1;
  for (let y = rect.y; y < rect.y + rect.height; y++)
    for (let x = rect.x; x < rect.x + rect.width; x++)
      if (!near(shot.at(x, y), background, 60)) {
        left = Math.min(left, x); right = Math.max(right, x);
        top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
  return right < 0 ? null : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
}

// The pixels of a rectangle that lie outside `hole` (a window over it), as one digest.
export function pixelsAround(shot, rect, hole) {
  const hash = createHash("sha256");
  for (let y = rect.y; y < rect.y + rect.height; y++)
    for (let x = rect.x; x < rect.x + rect.width; x++)
      if (x < hole.x || x >= hole.x + hole.width || y < hole.y || y >= hole.y + hole.height)
        hash.update(Uint8Array.from(shot.at(x, y)));
  return hash.digest("hex");
}

// Waits until the page's own clock has gone `ms` further.
export async function pageTimePasses(page, ms) {
  const until = await page.evaluate((wait) => performance.now() + wait, ms);
  await waitFor(page, `${ms} ms of the page's time`,
    () => page.evaluate((end) => performance.now() >= end, until));
}

// The text of a rectangle of the screen, read by tesseract (French) once it is black on white.
export function read(shot, rect, { line = false, threshold = 50 } = {}) {
  const image = execFileSync("/usr/bin/convert", ["png:-", "-crop",
    `${rect.width}x${rect.height}+${rect.x}+${rect.y}`, "+repage", "-resize", "300%",
    "-colorspace", "gray", "-threshold", `${threshold}%`, "png:-"], { input: shot.png });
  return execFileSync("tesseract", ["-", "-", "-l", "fra", "--psm", line ? "7" : "6"],
    { input: image, stdio: ["pipe", "pipe", "ignore"] }).toString().replace(/\s+/g, " ").trim();
}

// The text read in `rect` once there is some: a window's contents are drawn a frame or more
// after the window shows, later still on a busy machine.
export async function readDrawn(page, rect, what, options = {}) {
  return waitFor(page, what, async () => read(await screen(page), rect, options));
}

// Types `values` into the parameters dialog's four number fields, from the first (clicked
// into), then OK.
export async function typeParameters(page, dialog, values) {
  await page.mouse.click(dialog.x + 296 + 60, dialog.y + 40 + 11);
  for (const [i, value] of values.entries()) {
    if (i)
      await page.keyboard.press("Tab");
    // The field's text cleared from its end, then the value typed.
    await page.keyboard.press("End");
    for (let k = 0; k < 8; k++)
      await page.keyboard.press("Backspace");
    await page.keyboard.type(String(value));
  }
  await page.mouse.click(dialog.x + 496 + 37, dialog.y + 232 + 12); // "OK"
}

// ---- The game window (its layout: the command band, the target column, the play area) ----

export function gameAreas(win) {
  return {
    band: { x: win.x, y: win.y, width: win.width, height: 105 },
    targets: { x: win.x, y: win.y + 105, width: 161, height: win.height - 105 },
    play: { x: win.x + 161, y: win.y + 105, width: win.width - 161, height: win.height - 105 },
    // "Paramètres", "Nouvelle partie" and "Rappel des règles" in the band.
    parameters: { x: win.x + 16 + 64, y: win.y + 16 + 20 },
    newGame: { x: win.x + 328 + 88, y: win.y + 8 + 24 },
    score: { x: win.x + 100, y: win.y + 68, width: Math.min(win.width - 100, 640), height: 30 },
  };
}

// The game window: the one that shows the three coloured areas.
export async function waitForGameWindow(page) {
  let seen = "";
  return waitFor(page, () => `the game window (${seen})`, async () => {
    const shown = await windows(page);
    seen = await shownOn(page, shown);
    const top = shown[shown.length - 1];
    if (!top || top.width < 700 || top.height < 500)
      return null;
    const shot = await screen(page);
    const areas = gameAreas(top);
    return share(shot, areas.band, colours.green) > 0.5 &&
      share(shot, areas.targets, colours.cyan) > 0.5 &&
      share(shot, areas.play, colours.yellow) > 0.5 ? top : null;
  });
}

// Waits for a word in the play area (the game shows one at a time here: each is answered before
// the next comes); returns its centre.
export async function waitForWord(page, win) {
  const play = gameAreas(win).play;
  const inner = { x: play.x + 4, y: play.y + 4, width: play.width - 8, height: play.height - 8 };
  return waitFor(page, "a word in the play area", async () => {
    // (The next word may be there too, where the game's interval passed before this one was
    // answered: the larger one, a word's letters taken as one.)
    const words = inkParts(await screen(page), inner, colours.yellow, 8)
      .filter((box) => box.width > 8 && box.height > 8);
    const box = words.sort((a, b) => b.width * b.height - a.width * a.height)[0];
    return box ? { x: box.ink.x, y: box.ink.y, box } : null;
  });
}

// Waits until the word `word` (as `waitForWord` gives it) has gone from the play area.
export async function waitForWordGone(page, word) {
  await waitFor(page, "the word gone from the play area", async () =>
    inkBox(await screen(page), word.box, colours.yellow) === null);
}

// Whether the engine gives the page a finger: not WebKit here, which takes touches from a touch
// screen's X events alone, and Xvfb has no touch screen (nor has xdotool a finger; WebKitGTK has
// no call that makes a touch). When not, `t` is skipped, saying so.
const noFinger = "Xvfb has no touch screen, from which alone WebKitGTK takes touches";
export function skipWithoutTouch(t, what) {
  if (engine !== "webkit")
    return false;
  t.diagnostic(`${what}: skipped in webkit: ${noFinger}`);
  return true;
}

// A finger on the screen ("touchStart", "touchEnd"; in chromium also "touchCancel": the touch
// taken away by the browser): in chromium through the DevTools protocol's touch events (one
// DevTools session for a page's touches: a touch lives in the session that began it), in firefox
// through WebDriver BiDi's touch pointer (taken by the page's context itself: puppeteer's
// touchscreen adds a pressure and an angle that firefox-esr refuses).
const touchSessions = new WeakMap();
export async function touch(page, type, point) {
  if (engine === "webkit")
    throw new Error(`no finger in webkit: ${noFinger}`);
  if (engine === "firefox") {
    await page.mainFrame().browsingContext.performActions([{
      type: "pointer", id: "finger", parameters: { pointerType: "touch" },
      actions: type === "touchStart"
        ? [{ type: "pointerMove", x: Math.round(point.x), y: Math.round(point.y) },
          { type: "pointerDown", button: 0 }]
        : [{ type: "pointerUp", button: 0 }],
    }]);
    return;
  }
  if (!touchSessions.has(page))
    touchSessions.set(page, await page.createCDPSession());
  await touchSessions.get(page).send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" || type === "touchCancel" ? []
      : [{ x: point.x, y: point.y, id: 1 }],
  });
}

// Clicks `point`, which opens the browser's file picker, and chooses `files` in it as a player
// does. In chromium the DevTools protocol takes the picker's place from before the click (which
// gives the page the user activation a picker needs) and fills the file input that opened it;
// in firefox WebDriver fills that input; in WebKit the picker that the browser is asked to show
// is answered.
export async function pickFiles(page, point, files) {
  if (engine !== "chromium") {
    const chooser = page.waitForFileChooser({ timeout: patience });
    await page.mouse.click(point.x, point.y);
    await (await chooser).accept(files);
    return;
  }
  const session = await page.createCDPSession();
  try {
    const opened = new Promise((resolve) => session.once("Page.fileChooserOpened", resolve));
    await session.send("Page.enable");
    await session.send("Page.setInterceptFileChooserDialog", { enabled: true });
    await page.mouse.click(point.x, point.y);
    let timer;
    const picker = await Promise.race([opened, new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error("no file picker opened")), patience);
    })]).finally(() => clearTimeout(timer));
    await session.send("DOM.setFileInputFiles", { files, backendNodeId: picker.backendNodeId });
  } finally {
    await session.detach();
  }
}

// What the page has played since it was opened: each note, and whether its audio context runs
// now (`running`: the browser let it sound) and its clock has reached the note's start.
export async function heard(page) {
  return page.evaluate(() => window.brvHeard.map((n) => ({ ...n,
    running: n.context.state === "running", reached: n.context.currentTime >= n.at })));
}

// Whether the engine's audio contexts can run here: headless firefox-esr has no audio output on
// this machine, its contexts stay suspended whatever its autoplay rule (media.autoplay.default
// 0 tried): there a sound is checked made, not played.
export const audioRuns = engine !== "firefox";

// Waits until the page's notes of frequency `frequency` are `count` and the browser plays them:
// their audio context running, its clock past their start. A wait in vain says what was heard.
export async function waitForHeard(page, frequency, count = 1) {
  await waitFor(page, `${count} notes of ${frequency} Hz played`, async () => {
    const notes = (await heard(page)).filter((n) => n.frequency === frequency);
    assert.ok(notes.length >= count && notes.every((n) => !audioRuns || (n.running && n.reached)),
      `notes of ${frequency} Hz: ${JSON.stringify(notes)}`);
    return true;
  });
}

// Waits until the page's audio runs, as the player's first touch, click or key starts it (made,
// where it cannot run); a wait in vain says in what state it is.
export async function waitForSoundOn(page) {
  await waitFor(page, "the page's sound on", async () => {
    const state = await page.evaluate(() => window.brvAudioContext?.state ?? "none");
    assert.ok(audioRuns ? state === "running" : state !== "none", `the page's audio: ${state}`);
    return true;
  });
}

// The bytes of a file of the data folder as the browser's persistent storage holds them (null
// when it holds no such file), read through the page's IndexedDB.
export async function storedFile(page, name) {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/home/web_user/brv");
    open.onerror = () => reject(open.error);
    open.onupgradeneeded = () => {};
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(null); return; }
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get(file);
      get.onsuccess = () => {
        db.close();
        const value = get.result;
        resolve(value && value.contents ? Array.from(value.contents) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), `/home/web_user/brv/${name}`);
}

export function latin1(bytes) {
  return bytes === null ? null : Buffer.from(bytes).toString("latin1");
}

// ---- Tablets and phones: device views, the page's zoom, turning the screen ----

const iPad = "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15 " +
  "(KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1";
const androidTablet = "Mozilla/5.0 (Linux; Android 14; SM-X710) AppleWebKit/537.36 " +
  "(KHTML, like Gecko) Chrome/126.0.0.0 Safari/537.36";
const chromebook = "Mozilla/5.0 (X11; CrOS x86_64 15917.71.0) AppleWebKit/537.36 " +
  "(KHTML, like Gecko) Chrome/126.0.0.0 Safari/537.36";
const iPhone = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 " +
  "(KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1";

// Screens of school devices, in CSS pixels, with touch; a mobile browser's viewport (which sets
// the page's zoom) except on the Chromebook. One device pixel per CSS pixel, so that a
// screenshot's pixels are the screen's.
function device(name, userAgent, width, height, isMobile = true) {
  return { name, userAgent, viewport: { width, height, isMobile, hasTouch: true,
    isLandscape: width > height, deviceScaleFactor: 1 } };
}
export const devices = {
  iPadPortrait: device("iPad 768×1024", iPad, 768, 1024),
  iPadLandscape: device("iPad 1024×768", iPad, 1024, 768),
  androidPortrait: device("Android tablet 800×1280", androidTablet, 800, 1280),
  androidLandscape: device("Android tablet 1280×800", androidTablet, 1280, 800),
  chromebook: device("Chromebook 1366×768", chromebook, 1366, 768, false),
  phonePortrait: device("phone 390×844", iPhone, 390, 844),
  phoneLandscape: device("phone 844×390", iPhone, 844, 390),
};

// Opens the game's page on `dev`'s screen; returns the page.
export async function openGameOn(browser, url, dev) {
  const page = await browser.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.emulate(dev);
  await page.evaluateOnNewDocument(listenToSounds);
  await page.evaluateOnNewDocument(fileInputPicker);
  await page.goto(url);
  await waitFor(page, "a first window", async () => (await windows(page)).length > 0);
  return page;
}

// Turns the screen to `dev`'s view, as a tablet turned in the hands.
export async function turnTo(page, dev) {
  await page.setViewport(dev.viewport);
}

// The part of the page that the screen shows (CSS pixels) and the page's zoom.
export async function inView(page) {
  return page.evaluate(() => {
    const v = window.visualViewport;
    return { x: v.offsetLeft, y: v.offsetTop, width: v.width, height: v.height, zoom: v.scale };
  });
}

// Whether the page's rectangle `rect` (CSS pixels) is wholly on the screen.
export function wholeInView(rect, view) {
  const slack = 1;
  return rect.x >= view.x - slack && rect.y >= view.y - slack &&
    rect.x + rect.width <= view.x + view.width + slack &&
    rect.y + rect.height <= view.y + view.height + slack;
}

// Where a screenshot shows the page's rectangle `rect`.
export function onScreen(rect, view) {
  const x = Math.round((rect.x - view.x) * view.zoom);
  const y = Math.round((rect.y - view.y) * view.zoom);
  return { x, y, width: Math.round((rect.x + rect.width - view.x) * view.zoom) - x,
    height: Math.round((rect.y + rect.height - view.y) * view.zoom) - y };
}

// The page's point under a screenshot's pixel.
export function onPage(point, view) {
  return { x: view.x + point.x / view.zoom, y: view.y + point.y / view.zoom };
}

// How many of the canvas's own pixels each of the screen's pixels shows, for the least sharp
// window on the page: the canvas's width and height against its size on the screen (CSS pixels
// times the device's pixel ratio times the page's zoom). Below 1 the browser upscales the
// window: its letters blur.
export async function sharpness(page) {
  return page.evaluate(() => {
    const canvases = [];
    const visit = (root) => {
      root.querySelectorAll(".qt-window canvas").forEach((c) => canvases.push(c));
      root.querySelectorAll("*").forEach((e) => e.shadowRoot && visit(e.shadowRoot));
    };
    visit(document);
    const screenPixels = window.devicePixelRatio * (window.visualViewport?.scale ?? 1);
    const ratios = canvases.filter((c) => c.getBoundingClientRect().width > 0).map((c) => {
      const r = c.getBoundingClientRect();
      return Math.min(c.width / (r.width * screenPixels), c.height / (r.height * screenPixels));
    });
    return ratios.length ? Math.min(...ratios) : null;
  });
}

// The windows on the page with their whole frames (title bar and border), the topmost last.
export async function windowFrames(page) {
  return page.evaluate(() => {
    const all = [];
    const visit = (root) => {
      root.querySelectorAll(".qt-window").forEach((w) => all.push(w));
      root.querySelectorAll("*").forEach((e) => e.shadowRoot && visit(e.shadowRoot));
    };
    visit(document);
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    };
    return all
      .filter((w) => getComputedStyle(w).display !== "none" && w.getBoundingClientRect().width > 0)
      .map((w) => {
        const name = w.querySelector(".title-bar .window-name");
        // The title bar's buttons (the window's icon is no button).
        const buttons = [...w.querySelectorAll(".title-bar .action-button")]
          .filter((b) => getComputedStyle(b).display !== "none" && b.getBoundingClientRect().width);
        return { title: name ? name.textContent : "", frame: rect(w),
          contents: rect(w.querySelector(".qt-window-contents") || w),
          titleButtons: buttons.map(rect), z: Number(getComputedStyle(w).zIndex) || 0 };
      })
      .sort((a, b) => a.z - b.z);
  });
}

// A tap at the page's point `point` (CSS pixels).
export async function tapAt(page, point) {
  const view = await inView(page);
  const at = { x: point.x - view.x, y: point.y - view.y };
  await touch(page, "touchStart", at);
  await touch(page, "touchEnd", at);
}

// The game window, its three coloured areas seen where the screen shows them at the page's
// zoom; returns it (CSS pixels).
export async function waitForGameOn(page) {
  return waitFor(page, "the game window", async () => {
    const shown = await windows(page);
    const top = shown[shown.length - 1];
    if (!top || top.width < 700 || top.height < 500)
      return null;
    const view = await inView(page);
    const shot = await screen(page);
    const areas = gameAreas(top);
    const seen = (rect, colour) => share(shot, onScreen(rect, view), colour) > 0.5;
    return seen(areas.band, colours.green) && seen(areas.targets, colours.cyan) &&
      seen(areas.play, colours.yellow) ? top : null;
  });
}

// The separate inked parts of a screenshot's rectangle on its background colour (ink in
// neighbouring squares of `gap` pixels makes one part), as the boxes around their ink in the
// screenshot, each with one of its inked pixels near its middle.
export function inkParts(shot, rect, background, gap = 4) {
  const cols = Math.ceil(rect.width / gap), rows = Math.ceil(rect.height / gap);
  const inked = new Array(cols * rows); // a cell's first inked pixel
  const box = new Array(cols * rows); // the box around a cell's inked pixels
  for (let y = rect.y; y < rect.y + rect.height; y++)
    for (let x = rect.x; x < rect.x + rect.width; x++) {
      const cell = Math.floor((y - rect.y) / gap) * cols + Math.floor((x - rect.x) / gap);
      if (near(shot.at(x, y), background, 60))
        continue;
      inked[cell] ??= { x, y };
      const b = box[cell] ??= { left: x, top: y, right: x, bottom: y };
      b.left = Math.min(b.left, x); b.right = Math.max(b.right, x); b.bottom = y;
    }
  const parts = [];
  const seen = new Uint8Array(cols * rows);
  for (let start = 0; start < cols * rows; start++) {
    if (!inked[start] || seen[start])
      continue;
    const cells = [start];
    seen[start] = 1;
    for (let i = 0; i < cells.length; i++) {
      const cx = cells[i] % cols, cy = Math.floor(cells[i] / cols);
      for (let dy = -1; dy <= 1; dy++)
        for (let dx = -1; dx <= 1; dx++) {
          const nx = cx + dx, ny = cy + dy, next = ny * cols + nx;
          if (nx >= 0 && ny >= 0 && nx < cols && ny < rows && inked[next] && !seen[next]) {
            seen[next] = 1;
            cells.push(next);
          }
        }
    }
    const xs = cells.map((c) => c % cols), ys = cells.map((c) => Math.floor(c / cols));
    const left = Math.min(...xs), right = Math.max(...xs);
    const top = Math.min(...ys), bottom = Math.max(...ys);
    const off = (c) => Math.hypot(c % cols - (left + right) / 2,
      Math.floor(c / cols) - (top + bottom) / 2);
    const middle = cells.reduce((a, b) => (off(b) < off(a) ? b : a));
    const ink = (side, pick) => pick(...cells.map((c) => box[c][side]));
    const x = ink("left", Math.min), y = ink("top", Math.min);
    parts.push({ x, y, width: ink("right", Math.max) - x + 1,
      height: ink("bottom", Math.max) - y + 1, ink: inked[middle] });
  }
  return parts;
}

// Text typed as an on-screen keyboard types it, into the page's focused element.
export async function typeOnScreenKeyboard(page, text) {
  const session = await page.createCDPSession();
  try {
    await session.send("Input.insertText", { text });
  } finally {
    await session.detach();
  }
}

// The page's focused text input: the keyboard it asks for and the text it holds; null when
// the focus is elsewhere.
export async function focusedInput(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return e instanceof HTMLInputElement ? { inputMode: e.inputMode, value: e.value } : null;
  });
}
