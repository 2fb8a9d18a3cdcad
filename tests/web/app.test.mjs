// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game as a class's tablets use it: an app that starts again with the server gone, two tabs
// that never undo each other's saves, and a class's set-up served beside the page.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import {
  appendFileSync, cpSync, mkdirSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync,
} from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import {
  changeServed, deferrer, engine, evaluateHere, gameAreas, latin1, openBrowser, openGame,
  pickFiles, read, readDrawn, removeFolder, screen, serve, site, storedFile, temporaryFolder,
  typeParameters, waitFor, waitForGameWindow, waitForWindow, waitForWord, windows,
} from "./support.mjs";

const rulesTitle = "Brivane n°1 - Règles";
const parametersTitle = "Brivane n°1 - Paramètres";
const defaults = "1000\r\n150\r\n3\r\n50\r\nListe par d\xe9faut\r\n";

// Windows-1252, as teachers' files are.
const cp1252 = (text) => Buffer.from(text, "latin1");

// A class's parameters naming `list`: a word every 10 s, in a game long enough (150 words) that
// it does not end while a test looks at it, however slow the machine.
const classParams = (list) => cp1252(`10000\r\n150\r\n1\r\n100\r\n${list}\r\n`);

async function passRules(page) {
  const rules = await waitForWindow(page, rulesTitle);
  await page.mouse.click(rules.x + 616 + 37, rules.y + 488 + 24);
}

// The box on top: its text as the screen shows it.
async function boxText(page, title) {
  const box = await waitForWindow(page, title);
  return readDrawn(page, box, `the text of "${title}"`);
}

async function waitForStored(page, name, text) {
  await waitFor(page, `${name} in the browser's storage`, async () => {
    assert.equal(latin1(await storedFile(page, name)), text);
    return true;
  });
}

// Writes the data folder's file `name` straight into the browser's storage, from `page`, as a
// tab does whose message the others missed.
function storeUnannounced(page, name, text) {
  return page.evaluate((file, bytes) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/home/web_user/brv");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const t = open.result.transaction("FILE_DATA", "readwrite");
      const files = t.objectStore("FILE_DATA");
      files.get(file).onsuccess = (event) => files.put({ ...event.target.result,
        timestamp: new Date(), contents: Uint8Array.from(bytes) }, file);
      t.oncomplete = () => {
        open.result.close();
        resolve();
      };
      t.onerror = t.onabort = () => reject(t.error);
    };
  }), `/home/web_user/brv/${name}`, Array.from(cp1252(text)));
}

// When the browser's storage last changed the data folder's file `name` (ms).
function storedTime(page, name) {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/home/web_user/brv");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(file);
      get.onsuccess = () => {
        open.result.close();
        resolve(get.result ? get.result.timestamp.getTime() : null);
      };
    };
  }), `/home/web_user/brv/${name}`);
}

// Whether the browser keeps the page's storage when it frees some ("no StorageManager" where it
// has none to ask: WebKitGTK).
function persisted(page) {
  return page.evaluate(async () =>
    navigator.storage ? navigator.storage.persisted() : "no StorageManager");
}

// The text of the target column, as the screen shows it.
async function targetWords(page, game) {
  await waitForWord(page, game); // the game has started: its target words are laid out
  return read(await screen(page), gameAreas(game).targets);
}

// Through the rules window to the game window, with no box on the way.
async function straightToGame(page) {
  await passRules(page);
  const game = await waitForGameWindow(page);
  assert.deepEqual((await windows(page)).map((w) => w.title).filter((t) => t), [],
    "no box on the way to the game");
  return game;
}

async function openParameters(page, game) {
  await page.mouse.click(gameAreas(game).parameters.x, gameAreas(game).parameters.y);
  return waitForWindow(page, parametersTitle);
}

// The folder that a school serves: the release, and beside it a class's folder brv/ holding
// `files` (name to bytes), which `change` replaces.
function schoolFolder() {
  const folder = temporaryFolder("brv-school-");
  for (const name of readdirSync(site))
    symlinkSync(path.join(site, name), path.join(folder, name));
  const brv = path.join(folder, "brv");
  mkdirSync(brv);
  return {
    folder,
    change(files) {
      const names = [...new Set([...readdirSync(brv), ...Object.keys(files)])];
      changeServed(names.map((name) => path.join(brv, name)), () => {
        for (const name of readdirSync(brv))
          rmSync(path.join(brv, name));
        for (const [name, bytes] of Object.entries(files))
          writeFileSync(path.join(brv, name), bytes);
      });
    },
  };
}

// A new release in the served folder `folder`: its page marked `mark`, its program changed
// (`program`: "longer" by a byte, or "changed": one byte of its gzip header's time, a program
// of the same size that still plays), then the list of its files made again, as a release's
// build makes it.
function newRelease(folder, { mark, program }) {
  const page = path.join(folder, "index.html");
  const packed = path.join(folder, "brv.wasm.gz");
  changeServed([page, packed, path.join(folder, "service-worker.js")], () => {
    if (mark)
      writeFileSync(page, readFileSync(page, "utf8").replace(/<html lang="fr"[^>]*>/,
        `<html lang="fr" data-release="${mark}">`));
    if (program === "longer")
      appendFileSync(packed, Buffer.from([0]));
    if (program === "changed") {
      const bytes = readFileSync(packed);
      bytes[4] ^= 1;
      writeFileSync(packed, bytes);
    }
    const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
    execFileSync(path.join(root, "scripts/web/service-worker"),
      [folder, "test", path.join(root, "app/web/service-worker.js")], { stdio: "ignore" });
  });
}

// The release a page runs (its mark) and the releases its browser keeps, once the worker that
// serves the page is activated.
function releases(page) {
  return waitFor(page, "the page's worker activated", async () => {
    const now = await evaluateHere(page, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return {
        activated: Boolean(registration && registration.active &&
          registration.active.state === "activated" && navigator.serviceWorker.controller),
        mark: document.documentElement.dataset.release || "",
        kept: (await caches.keys()).filter((name) => name.startsWith("brivane ")),
      };
    });
    return now.activated && { mark: now.mark, kept: now.kept };
  });
}

// The same, once the browser keeps that release alone: the worker removes the older ones as it
// is activated, or at the start after (a browser closed meanwhile may cut that short).
function releaseAlone(page) {
  return waitFor(page, "one release kept", async () => {
    const now = await releases(page);
    assert.equal(now.kept.length, 1, `the releases kept: ${now.kept.join(", ")}`);
    return now;
  });
}

{
  test(`${engine}: installed at the first visit, the game starts again with the server stopped`,
    async (t) => {
      const defer = deferrer(t);
      const profile = temporaryFolder("brv-profile-");
      defer(() => removeFolder(profile));
      const server = await serve(site);
      defer(() => server.stop());

      let browser = await openBrowser(profile);
      defer(() => browser.close());
      let { page } = await openGame(browser, server.url);
      await waitForWindow(page, rulesTitle);
      if (engine === "chromium") {
        const session = await page.createCDPSession();
        const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, [], "an app the browser can install");
      }
      const manifest = await page.evaluate(async () =>
        (await fetch(document.querySelector("link[rel=manifest]").href)).json());
      assert.equal(manifest.lang, "fr");
      assert.equal(manifest.display, "fullscreen");
      // The whole release, in the cache of the worker that serves the page.
      const kept = await page.evaluate(async () => ({
        controlled: Boolean(navigator.serviceWorker.controller),
        caches: await Promise.all((await caches.keys()).filter((name) =>
          name.startsWith("brivane ")).map(async (name) =>
          (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort())),
      }));
      assert.ok(kept.controlled, "a service worker serves the page");
      assert.equal(kept.caches.length, 1, "one release kept");
      for (const file of ["/index.html", "/brv.js.gz", "/brv.wasm.gz", "/qtloader.js.gz",
        "/offline.js", "/manifest.webmanifest"])
        assert.ok(kept.caches[0].includes(file), `${file} kept: ${kept.caches[0]}`);
      t.diagnostic(`storage persisted at the first visit: ${await persisted(page)}`);
      await passRules(page);
      await boxText(page, "Erreur"); // no parameters yet
      await page.keyboard.press("Enter");
      await waitForGameWindow(page);
      await browser.close();
      server.stop();

      // The server gone, the browser opened again: the rules window, then a game.
      browser = await openBrowser(profile);
      let firstWindowMs;
      ({ page, firstWindowMs } = await openGame(browser, server.url));
      t.diagnostic(`first window with the server stopped after ${firstWindowMs} ms`);
      const game = await straightToGame(page);
      await waitForWord(page, game);
    });

  test(`${engine}: a new release on the server is taken whole at the next start, the old one ` +
    "removed; a release half copied to the server is not taken", async (t) => {
    const defer = deferrer(t);
    const profile = temporaryFolder("brv-profile-");
    const served = temporaryFolder("brv-server-");
    defer(() => { removeFolder(profile); removeFolder(served); });
    cpSync(site, served, { recursive: true });
    newRelease(served, { mark: "1" });
    const server = await serve(served);
    defer(() => server.stop());
    let browser;
    defer(() => browser && browser.close());
    const start = async () => {
      if (browser)
        await browser.close();
      browser = await openBrowser(profile);
      const { page } = await openGame(browser, server.url);
      return page;
    };
    // The browser's worker, once it has looked at the server's: "waiting" when it holds a newer
    // release in full, "none" when its download of the newer one failed. (The download that
    // the page's own start began, or the one that this update begins, followed to its end.)
    const newerRelease = async (page) => {
      await evaluateHere(page, async () => {
        window.brvDownload = null;
        const registration = await navigator.serviceWorker.getRegistration();
        const follow = (worker) => {
          const check = () => {
            if (worker.state === "redundant")
              window.brvDownload = "none";
            else if (worker.state !== "installing")
              window.brvDownload = "waiting";
          };
          worker.addEventListener("statechange", check);
          check();
        };
        registration.addEventListener("updatefound", () => {
          window.brvDownload = null; // the one begun last
          follow(registration.installing);
        });
        const worker = registration.installing || registration.waiting;
        if (worker)
          follow(worker);
        registration.update().catch(() => {});
      });
      return waitFor(page, "the worker's download of the server's release", () =>
        evaluateHere(page, () => window.brvDownload));
    };

    let page = await start();
    const first = await releaseAlone(page);
    assert.equal(first.mark, "1");

    // Release 2 on the server: downloaded while release 1 plays, taken at the next start.
    newRelease(served, { mark: "2" });
    page = await start();
    assert.equal((await releases(page)).mark, "1");
    assert.equal(await newerRelease(page), "waiting");
    page = await start();
    const second = await releaseAlone(page); // the old release removed
    assert.equal(second.mark, "2");
    assert.notEqual(second.kept[0], first.kept[0]);

    // A release half copied: its list names a program that the server does not have yet, a
    // byte longer, or of the same size with a byte changed (the server's is refused by its
    // digest alone).
    // The release is made aside, then copied to the server without its program, so that the
    // server never has it whole meanwhile.
    const program = path.join(served, "brv.wasm.gz");
    for (const [mark, change] of [["3", "longer"], ["4", "changed"]]) {
      const aside = temporaryFolder("brv-release-");
      defer(() => removeFolder(aside));
      cpSync(served, aside, { recursive: true });
      newRelease(aside, { mark, program: change });
      const whole = readFileSync(path.join(aside, "brv.wasm.gz"));
      const copied = ["index.html", "service-worker.js"];
      changeServed(copied.map((name) => path.join(served, name)), () => {
        for (const name of copied)
          cpSync(path.join(aside, name), path.join(served, name));
      });
      assert.equal(await newerRelease(page), "none", `release ${mark}, ${change}`);
      page = await start();
      // Its download tried again, and refused.
      assert.equal(await newerRelease(page), "none", `release ${mark}, ${change}, again`);
      // (Once the download tried last has ended and removed what it had kept.)
      assert.deepEqual(await releaseAlone(page), second, `release ${mark}, ${change}`);
      if (change === "changed") {
        // Its copy ended: downloaded while this start plays, then taken at the next start,
        // in the same browser (the page loaded again).
        changeServed([program], () => writeFileSync(program, whole));
        // (A refused download still ending meanwhile is followed by one of the whole release.)
        await waitFor(page, "release 4 downloaded whole", async () =>
          await newerRelease(page) === "waiting");
        await page.reload();
        await waitFor(page, "a first window", async () => (await windows(page)).length > 0);
        assert.equal((await releases(page)).mark, "4", "release 4 taken at a reload");
        await releaseAlone(page);
      }
    }
    await passRules(page);
    await boxText(page, "Erreur"); // this profile has never had parameters
    await page.keyboard.press("Enter");
    await waitForGameWindow(page);
  });

  test(`${engine}: two tabs, a list and parameters saved in one are seen and kept by the other`,
    async (t) => {
      const defer = deferrer(t);
      const profile = temporaryFolder("brv-profile-");
      const lists = temporaryFolder("brv-lists-");
      defer(() => { removeFolder(profile); removeFolder(lists); });
      const list = path.join(lists, "animaux.txt");
      writeFileSync(list, cp1252("hippopotame\r\n"));
      const server = await serve(site);
      defer(() => server.stop());
      const browser = await openBrowser(profile);
      defer(() => browser.close());

      // Tab B at the game window, with the defaults of a first visit.
      const { page: b } = await openGame(browser, server.url);
      await passRules(b);
      await boxText(b, "Erreur");
      await b.keyboard.press("Enter");
      const gameB = await waitForGameWindow(b);
      await waitForStored(b, "params", defaults);

      // In tab A the teacher picks a list and saves 10000/150/1/100.
      const { page: a } = await openGame(browser, server.url);
      const gameA = await straightToGame(a);
      const dialogA = await openParameters(a, gameA);
      await pickFiles(a, { x: dialogA.x + 48 + 37, y: dialogA.y + 232 + 12 }, [list]);
      await waitForStored(a, "animaux.txt", "hippopotame\r\n");
      await typeParameters(a, dialogA, [10000, 150, 1, 100]);
      const saved = "10000\r\n150\r\n1\r\n100\r\n/home/web_user/brv/animaux.txt\r\n";
      await waitForStored(a, "params", saved);
      const savedAt = await storedTime(a, "params");
      t.diagnostic(`storage persisted after a save: ${await persisted(a)}`);

      // In tab B, "Paramètres" shows what A saved; OK saves what it shows.
      await b.bringToFront();
      const dialogB = await openParameters(b, gameB);
      // The field's text, left of its arrows (side by side on a touch screen, where it fills
      // the field: its thin strokes kept by a higher threshold).
      assert.match(await readDrawn(b, { x: dialogB.x + 296, y: dialogB.y + 40, width: 49,
        height: 22 }, "B's interval", { line: true, threshold: 60 }), /10000/,
      "B's dialog shows A's interval");
      await b.mouse.click(dialogB.x + 496 + 37, dialogB.y + 232 + 12); // "OK"
      await waitFor(b, "B's save in the browser's storage", async () =>
        (await storedTime(b, "params")) > savedAt);
      assert.equal(latin1(await storedFile(b, "params")), saved, "B saved what A had saved");

      // A loaded again: its list and values are there, and the next game uses them.
      await a.bringToFront();
      await a.reload();
      const again = await straightToGame(a);
      assert.match(await targetWords(a, again), /hippopotame/);
      assert.equal(latin1(await storedFile(a, "params")), saved);
      assert.equal(latin1(await storedFile(a, "animaux.txt")), "hippopotame\r\n");

      // A save whose message B missed while it was out of view (a browser puts such a tab to
      // sleep): B reads the folder again as it comes back into view; its next game shows it.
      await storeUnannounced(a, "animaux.txt", "rhinoceros\r\n");
      await b.bringToFront();
      await waitFor(b, "B's game with the list it missed", async () => {
        if ((await windows(b)).some((w) => w.title)) {
          await b.keyboard.press("Enter"); // the box left by B's save: a new game
          return false;
        }
        if (/rhinoc/.test(read(await screen(b), gameAreas(gameB).targets)))
          return true;
        await b.mouse.click(gameAreas(gameB).newGame.x, gameAreas(gameB).newGame.y);
        return false;
      });
    });

  test(`${engine}: a class's set-up served beside the page, taken at each start, bad files ` +
    "treated as on a desktop", async (t) => {
    const defer = deferrer(t);
    const school = schoolFolder();
    const profiles = [];
    defer(() => { removeFolder(school.folder); profiles.forEach(removeFolder); });
    const server = await serve(school.folder);
    defer(() => server.stop());
    let browser;
    defer(() => browser && browser.close());
    // A start of the game on `profile` (a new one when none is given).
    const start = async (profile) => {
      if (!profile)
        profiles.push(profile = temporaryFolder("brv-profile-"));
      if (browser)
        await browser.close();
      browser = await openBrowser(profile);
      return { profile, page: (await openGame(browser, server.url)).page };
    };

    // A new tablet goes straight to the game, with the class's list.
    school.change({ "params": classParams("animaux.txt"),
      "animaux.txt": cp1252("hippopotame\r\n") });
    let { profile, page } = await start();
    assert.match(await targetWords(page, await straightToGame(page)), /hippopotame/);

    // A log-in page in place of the class's file (a filtering proxy, a Wi-Fi's portal), with
    // status 200: not the class's parameters; the tablet starts with what it has.
    const taken = latin1(await storedFile(page, "classe/params"));
    school.change({ "params": "<!DOCTYPE html>\n<html><body>Identifiez-vous</body></html>\n",
      "animaux.txt": cp1252("hippopotame\r\n") });
    ({ page } = await start(profile));
    assert.match(await targetWords(page, await straightToGame(page)), /hippopotame/);
    assert.equal(latin1(await storedFile(page, "classe/params")), taken);

    // The school changes its set-up: the next start takes it.
    school.change({ "params": classParams("fruits.txt"),
      "fruits.txt": cp1252("ananas\r\n") });
    ({ page } = await start(profile));
    const game = await straightToGame(page);
    assert.match(await targetWords(page, game), /ananas/);

    // Parameters saved on the tablet stay, whatever the school changes after.
    const own = "9000\r\n150\r\n1\r\n100\r\nfruits.txt\r\n";
    await typeParameters(page, await openParameters(page, game), [9000, 150, 1, 100]);
    await waitForStored(page, "params", own);
    school.change({ "params": classParams("animaux.txt"),
      "animaux.txt": cp1252("hippopotame\r\n"), "fruits.txt": cp1252("ananas\r\n") });
    ({ page } = await start(profile));
    assert.match(await targetWords(page, await straightToGame(page)), /ananas/);
    assert.equal(latin1(await storedFile(page, "params")), own);

    // The list that they name removed from the school's folder: gone from the tablet too, and
    // the invalid-list box says so.
    school.change({ "params": classParams("animaux.txt"),
      "animaux.txt": cp1252("hippopotame\r\n") });
    ({ page } = await start(profile));
    await passRules(page);
    assert.match(await boxText(page, "Erreur"), /liste/i);
    assert.equal(await storedFile(page, "classe/fruits.txt"), null, "the list removed");

    // A damaged class file: the damaged-parameters box, then the defaults.
    school.change({ "params": cp1252("dix mille\r\n1\r\n1\r\n100\r\nanimaux.txt\r\n"),
      "animaux.txt": cp1252("hippopotame\r\n") });
    ({ page } = await start());
    await passRules(page);
    assert.match(await boxText(page, "Erreur"), /endommag/);
    await page.keyboard.press("Enter");
    await waitForGameWindow(page);
    await waitForStored(page, "params", defaults);

    // A list that the school's folder lacks: the invalid-list box, then the dialog.
    school.change({ "params": classParams("absent.txt") });
    ({ page } = await start());
    await passRules(page);
    assert.match(await boxText(page, "Erreur"), /liste/i);
    await page.keyboard.press("Enter");
    await waitForWindow(page, parametersTitle);

    // A site served from a sub-folder of the server: the class's folder beside the page there,
    // not the one at the server's root.
    school.change({ "params": classParams("animaux.txt"),
      "animaux.txt": cp1252("hippopotame\r\n") });
    const above = temporaryFolder("brv-server-");
    defer(() => removeFolder(above));
    symlinkSync(school.folder, path.join(above, "jeu"));
    mkdirSync(path.join(above, "brv"));
    writeFileSync(path.join(above, "brv", "params"),
      cp1252("dix mille\r\n1\r\n1\r\n100\r\nfruits.txt\r\n"));
    const outer = await serve(above);
    defer(() => outer.stop());
    await browser.close();
    profiles.push(profile = temporaryFolder("brv-profile-"));
    browser = await openBrowser(profile);
    ({ page } = await openGame(browser, `${outer.url}jeu/`));
    assert.match(await targetWords(page, await straightToGame(page)), /hippopotame/);
  });
}
