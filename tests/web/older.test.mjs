// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game in an older browser, made so by removing what it lacks before the page runs: without
// what the page can make do without (DecompressionStream, BroadcastChannel, a service worker)
// the game plays; without what the program needs the page says in French, before downloading
// anything, which browser versions play.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  engine, gameAreas, latin1, openBrowser, readDrawn, removeFolder, serve, site,
  storedFile, temporaryFolder, typeParameters, waitFor, waitForGameWindow, waitForWindow, windows,
} from "./support.mjs";

const rulesTitle = "Brivane n°1 - Règles";
const parametersTitle = "Brivane n°1 - Paramètres";

let server;
before(async () => { server = await serve(site); });
after(() => server.stop());

// The browser on a new profile, closed and removed when `t` ends.
async function newBrowser(t) {
  const profile = temporaryFolder("brv-profile-");
  const browser = await openBrowser(profile);
  t.after(async () => { // the browser closed before its profile is removed
    await browser.close();
    removeFolder(profile);
  });
  return browser;
}

// The game's page opened in `browser` with `remove` run before any of the page's scripts.
async function openOlder(browser, remove) {
  const page = await browser.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.evaluateOnNewDocument(remove);
  await page.goto(server.url);
  return page;
}

// Through the rules window (and the box of a first visit) to the game window.
async function toGameWindow(page) {
  const rules = await waitForWindow(page, rulesTitle);
  await page.mouse.click(rules.x + 616 + 37, rules.y + 488 + 24);
  const next = await waitFor(page, "the window after the rules", async () => {
    const top = (await windows(page)).at(-1);
    return top && top.title !== rulesTitle ? top : null;
  });
  if (next.title === "Erreur")
    await page.keyboard.press("Enter");
  return waitForGameWindow(page);
}

// What the page shows when the browser is too old, and what it has fetched.
const loadingScreen = (page) => page.evaluate(() => ({
  status: document.getElementById("status").textContent,
  failure: document.getElementById("failure").hidden ? "" :
    document.getElementById("failure").textContent,
  fetched: performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname),
}));

// What an older browser lacks, and what it then does.
const tooOld = [
  ["WebAssembly", () => { delete window.WebAssembly; }],
  ["FinalizationRegistry (Safari before 14.1)", () => { delete window.FinalizationRegistry; }],
  ["64-bit integers as BigInt in WebAssembly (Safari before 14.1)", () => {
    const Instance = WebAssembly.Instance;
    WebAssembly.Instance = function (module, imports) {
      const instance = new Instance(module, imports);
      const f = instance.exports.f;
      return f ? { exports: { f: () => { throw new TypeError("i64"); } } } : instance;
    };
  }],
  ["TransformStream (Firefox before 102)", () => { delete window.TransformStream; }],
];

for (const [lacking, remove] of tooOld) {
  test(`${engine}: without ${lacking} the page says which browsers play, and loads nothing`,
    async (t) => {
      const browser = await newBrowser(t);
      if (!browser)
        return;
      const page = await openOlder(browser, remove);
      await waitFor(page, "the page loaded", () =>
        page.evaluate(() => document.readyState === "complete"));
      const shown = await loadingScreen(page);
      assert.equal(shown.status, "Ce navigateur est trop ancien pour ce jeu.");
      assert.match(shown.failure, /Safari 14\.5 \(iPadOS 14\.5\), Chrome 85, Firefox 102/);
      assert.deepEqual(shown.fetched.filter((name) => /\.gz$|inflate\.js$/.test(name)), [],
        "nothing of the program fetched");
      assert.deepEqual(await page.evaluate(async () => navigator.serviceWorker ?
        (await navigator.serviceWorker.getRegistrations()).length : 0), 0, "no worker installed");
    });
}

test(`${engine}: without DecompressionStream (Safari before 16.4) the page unpacks the program ` +
  "itself, and the game plays", async (t) => {
  const browser = await newBrowser(t);
  if (!browser)
    return;
  const page = await openOlder(browser, () => { delete window.DecompressionStream; });
  await toGameWindow(page);
  assert.equal(await page.evaluate(() => typeof self.brvGunzip), "function", "inflate.js loaded");
});

test(`${engine}: without a service worker (a private window) the game plays, and the page says ` +
  "once that it will need the network at each start", async (t) => {
  const browser = await newBrowser(t);
  if (!browser)
    return;
  const noWorker = () => { delete Navigator.prototype.serviceWorker; };
  const notice = (page) => page.evaluate(() => {
    const bar = document.getElementById("notice");
    return bar.hidden ? "" : bar.textContent;
  });
  let page = await openOlder(browser, noWorker);
  await waitForWindow(page, rulesTitle);
  assert.equal(await notice(page),
    "Ce navigateur ne garde pas le jeu : il faudra le réseau à chaque démarrage.");
  await toGameWindow(page); // the first click takes the bar away
  assert.equal(await notice(page), "");
  page = await openOlder(browser, noWorker);
  await waitForWindow(page, rulesTitle);
  assert.equal(await notice(page), "", "said once");
});

test(`${engine}: without BroadcastChannel (Safari before 15.4) parameters saved in one tab are ` +
  "seen by the other", async (t) => {
  const browser = await newBrowser(t);
  if (!browser)
    return;
  const noChannel = () => {
    delete window.BroadcastChannel;
    window.brvStorageEvents = 0;
    window.addEventListener("storage", () => { window.brvStorageEvents++; });
  };
  const b = await openOlder(browser, noChannel);
  const gameB = await toGameWindow(b);
  const a = await openOlder(browser, noChannel);
  const gameA = await toGameWindow(a);
  await a.mouse.click(gameAreas(gameA).parameters.x, gameAreas(gameA).parameters.y);
  await typeParameters(a, await waitForWindow(a, parametersTitle), [10000, 1, 1, 100]);
  await waitFor(a, "A's save", async () =>
    latin1(await storedFile(a, "params"))?.startsWith("10000\r\n1\r\n1\r\n100\r\n"));
  // B told through the local storage's events, then its dialog shows what A saved.
  // (Waited on A's frames: B, behind, draws none.)
  await waitFor(a, "B told of A's save", () => b.evaluate(() => window.brvStorageEvents > 0));
  await b.bringToFront();
  await b.mouse.click(gameAreas(gameB).parameters.x, gameAreas(gameB).parameters.y);
  const dialog = await waitForWindow(b, parametersTitle);
  assert.match(await readDrawn(b, { x: dialog.x + 296, y: dialog.y + 40, width: 49, height: 22 },
    "B's interval", { line: true, threshold: 60 }), /10000/);
});
