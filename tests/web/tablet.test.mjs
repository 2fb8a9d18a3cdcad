// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game on a class's tablets and phones, in chromium's device emulation: every window whole
// on the screen of each device, in either orientation, at the largest zoom that shows it, drawn
// at the screen's resolution on a tablet; a game turned mid-play keeps its target words and its
// unanswered words in view, sharp and answerable by a tap; the parameters dialog typed into
// with a tablet's keyboards and tapped with a finger.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  colours, deferrer, devices, focusedInput, gameAreas, inkParts, inView, latin1, onPage, onScreen,
  openBrowser, openGameOn, pageTimePasses, pixelsAround, read, removeFolder, screen, serve,
  sharpness, site, storedFile, tapAt, temporaryFolder, touch, turnTo, typeOnScreenKeyboard,
  waitFor, waitForGameOn, waitForWindow, wholeInView, windowFrames, windows, zerosRead,
} from "./support.mjs";

const rulesTitle = "Brivane n°1 - Règles";
const parametersTitle = "Brivane n°1 - Paramètres";

// The views are chromium's device emulation, the touches and the on-screen keyboard its DevTools
// protocol's: in chromium only. (WebKitGTK is a desktop's browser: it lays a page out at the
// window's size whatever its viewport tag asks, so that its zoom stays 1, and it has no finger
// here; a tablet's window size alone would test none of these cases.)
const lacking = {
  firefox: "device emulation needs chromium's DevTools protocol, which firefox lacks",
  webkit: "a tablet's zoom and a finger: WebKitGTK lays a page out at its window's size " +
    "whatever its viewport tag asks (its zoom stays 1) and takes no touch on Xvfb",
};
function needsChromium(t) {
  const engine = process.env.BRV_BROWSER || "chromium";
  if (engine === "chromium")
    return false;
  t.skip(lacking[engine]);
  return true;
}

// How far apart a part of the screen may be seen at two zooms, in the page's pixels: its edges
// drawn again at the other zoom, smoothed and rounded to the screen's pixels.
const slack = 6;

let server;
before(async () => { server = await serve(site); });
after(() => server.stop());

// The window `title` once it is on top, with its frame.
async function waitForFrame(page, title) {
  await waitForWindow(page, title);
  const frames = await windowFrames(page);
  return frames[frames.length - 1];
}

// The window is wholly on the screen, its title bar included.
async function assertWhole(page, win, where) {
  const view = await inView(page);
  assert.ok(wholeInView(win.frame, view),
    `${where}: "${win.title}" ${JSON.stringify(win.frame)} on the screen ${JSON.stringify(view)}`);
}

// On a mobile browser the game is as large as the screen shows it whole: it fills the screen's
// width or its height.
async function assertLargest(page, dev, game, where) {
  if (!dev.viewport.isMobile)
    return;
  const view = await inView(page);
  const filled = Math.max(game.width * view.zoom / dev.viewport.width,
    game.height * view.zoom / dev.viewport.height);
  assert.ok(Math.abs(filled - 1) < 0.01, `${where}: the game fills ${filled} of the screen`);
}

// The windows drawn at the screen's own resolution (at least 98 of a hundred of its pixels, as
// a page's zoom rounds): on a tablet, whatever the zoom its orientation sets, letters as sharp
// as the screen makes them.
const tablets = [devices.iPadPortrait, devices.iPadLandscape, devices.androidPortrait,
  devices.androidLandscape];
async function assertSharp(t, page, where) {
  const ratio = await sharpness(page);
  t.diagnostic(`${where}: ${ratio?.toFixed(3)} of the canvas's pixels for a screen's pixel`);
  assert.ok(ratio >= 0.98, `${where}: the windows drawn at ${ratio} of the screen's pixels`);
}

// The rules window of a start, closed by a tap on its OK button.
async function passRules(page, where) {
  const rules = await waitForFrame(page, rulesTitle);
  await assertWhole(page, rules, where);
  await tapAt(page, { x: rules.contents.x + 616 + 37, y: rules.contents.y + 488 + 24 });
}

// A browser on a profile of its own, closed and its profile removed when the test ends.
async function newBrowser(t) {
  const profile = temporaryFolder("brv-profile-");
  const defer = deferrer(t);
  defer(() => removeFolder(profile));
  const browser = await openBrowser(profile);
  defer(() => browser.close());
  return browser;
}

// The game on `dev`'s screen at a first visit: the rules passed, and the box that says there are
// no parameters yet.
async function firstGameOn(browser, dev) {
  const page = await openGameOn(browser, server.url, dev);
  await passRules(page, dev.name);
  await waitForFrame(page, "Erreur");
  await page.keyboard.press("Enter");
  return { page, game: await waitForGameOn(page) };
}

// The place of a control of the parameters dialog drawn at `left`, `top`.
const inDialog = (dialog, left, top) =>
  ({ x: dialog.contents.x + left, y: dialog.contents.y + top });

test("every window whole on the screen of each device, at the largest zoom that shows it",
  async (t) => {
    if (needsChromium(t))
      return;
    const browser = await newBrowser(t);

    let first = true;
    for (const dev of Object.values(devices)) {
      const page = await openGameOn(browser, server.url, dev);
      await passRules(page, dev.name);
      if (first) { // no parameters yet: the box that says so
        await assertWhole(page, await waitForFrame(page, "Erreur"), dev.name);
        await page.keyboard.press("Enter");
        first = false;
      }
      const game = await waitForGameOn(page);
      assert.ok(wholeInView(game, await inView(page)), `${dev.name}: the game window`);
      await assertLargest(page, dev, game, dev.name);
      if (tablets.includes(dev))
        await assertSharp(t, page, dev.name);

      // "Paramètres": the dialog, its buttons and its close box on the screen; then Annuler
      // and the box that asks whether to go on, answered "Retenter".
      await tapAt(page, gameAreas(game).parameters);
      const dialog = await waitForFrame(page, parametersTitle);
      await assertWhole(page, dialog, dev.name);
      if (dev === devices.iPadLandscape) {
        const zoom = (await inView(page)).zoom;
        const [close] = dialog.titleButtons;
        assert.ok(close.width * zoom >= 44 && close.height * zoom >= 44,
          `the close box ${close.width * zoom}×${close.height * zoom} on the screen`);
      }
      await tapAt(page, inDialog(dialog, 624 + 37, 232 + 12)); // "Annuler"
      await assertWhole(page, await waitForFrame(page, "Confirmation"), dev.name);
      await page.keyboard.press("r");
      // "Rappel des règles"
      await waitForGameOn(page);
      await tapAt(page, { x: game.x + 536 + 100, y: game.y + 16 + 20 });
      await passRules(page, dev.name);
      await waitForGameOn(page);
      await page.close();
    }
  });

// The page's rectangle `rect`, as the screen shows it now.
async function shown(page, rect) {
  const view = await inView(page);
  return { view, shot: await screen(page), at: onScreen(rect, view) };
}

// The words showing in the play area: their boxes in the game window, and an inked point of
// each on the page. A word's letters stand up to a few of the game's pixels apart, whatever the
// zoom: its ink is grouped across 8 of them (two words that close are taken as one, which taps
// answer one after the other), never across a number of the screen's pixels, which would cut a
// word in two at one zoom and not at another, and count it as two.
async function wordsShown(page, game) {
  const play = gameAreas(game).play;
  const inner = { x: play.x + 4, y: play.y + 4, width: play.width - 8, height: play.height - 8 };
  const { view, shot, at } = await shown(page, inner);
  return inkParts(shot, at, colours.yellow, Math.round(8 * view.zoom)).map((p) => {
    const corner = onPage(p, view);
    return { x: corner.x - game.x, y: corner.y - game.y, width: p.width / view.zoom,
      height: p.height / view.zoom, ink: onPage(p.ink, view) };
  });
}

// The lines of the target column that show a word, as top and bottom in the game window.
async function targetLines(page, game) {
  const column = gameAreas(game).targets;
  const inner = { x: column.x + 4, y: column.y + 4, width: column.width - 8,
    height: column.height - 8 };
  const { view, shot, at } = await shown(page, inner);
  const lines = [];
  for (const part of inkParts(shot, at, colours.cyan).sort((a, b) => a.y - b.y)) {
    const top = view.y + part.y / view.zoom - game.y, bottom = top + part.height / view.zoom;
    const last = lines[lines.length - 1];
    if (last && top <= last.bottom)
      last.bottom = Math.max(last.bottom, bottom);
    else
      lines.push({ top, bottom });
  }
  return lines;
}

// Every word shown before still shows where it was: the ink seen now over its box covers it
// (words close together may be seen as one at a zoom and apart at another).
async function assertStillShown(page, game, words, where) {
  const now = await wordsShown(page, game);
  for (const word of words) {
    const over = now.filter((w) => w.x < word.x + word.width && word.x < w.x + w.width &&
      w.y < word.y + word.height && word.y < w.y + w.height);
    const side = (pick, f) => pick(...over.map(f));
    assert.ok(over.length && side(Math.min, (w) => w.x) <= word.x + slack &&
      side(Math.min, (w) => w.y) <= word.y + slack &&
      side(Math.max, (w) => w.x + w.width) >= word.x + word.width - slack &&
      side(Math.max, (w) => w.y + w.height) >= word.y + word.height - slack,
    `${where}: the word at ${JSON.stringify(word)} among ${JSON.stringify(now)}`);
  }
}

// The score line as the screen shows it, as a digest.
async function scoreLine(page, game) {
  const { shot, at } = await shown(page, gameAreas(game).score);
  return pixelsAround(shot, at, { x: 0, y: 0, width: 0, height: 0 });
}

// Counts from now on the touches that the browser takes away from the page (pointercancel), as a
// busy one may do with a touch that the page is slow to take.
async function countCancelledTouches(page) {
  await page.evaluate(() => {
    window.brvCancelled = 0;
    addEventListener("pointercancel", () => window.brvCancelled++, { capture: true });
  });
}

// Taps each word of the play area, one after the other, until none shows; returns the taps that
// answered. Each tap answers one word: the score line changes; a tap that the browser took away
// answers nothing, and the word is tapped again.
async function tapEveryWord(page, game) {
  const cancelled = () => page.evaluate(() => window.brvCancelled);
  let taps = 0;
  for (;;) {
    const [word] = await wordsShown(page, game);
    if (!word)
      return taps;
    const [before, cancelledBefore] = [await scoreLine(page, game), await cancelled()];
    await tapAt(page, word.ink);
    const outcome = await waitFor(page, "the answer on the score line", async () => {
      if ((await scoreLine(page, game)) !== before)
        return "answered";
      return (await cancelled()) !== cancelledBefore ? "taken away" : null;
    });
    if (outcome === "answered")
      taps++;
  }
}

test("a game begun on a tablet in portrait, turned to landscape and back, keeps its words in " +
  "view and answerable", async (t) => {
  if (needsChromium(t))
    return;
  const browser = await newBrowser(t);
  const portrait = devices.iPadPortrait, landscape = devices.iPadLandscape;
  const first = await firstGameOn(browser, portrait);
  const page = first.page;
  let game = first.game;
  await countCancelledTouches(page);

  // A word every 4 s, a long game, three target words, only target words: each tap is right.
  await tapAt(page, gameAreas(game).parameters);
  const dialog = await waitForFrame(page, parametersTitle);
  const fields = [[296, 40, 4000], [320, 80, 100], [344, 120, 3], [568, 160, 100]];
  for (const [left, top, value] of fields) {
    await tapAt(page, inDialog(dialog, left + 30, top + 11));
    await page.keyboard.press("End");
    for (let k = 0; k < 8; k++)
      await page.keyboard.press("Backspace");
    await typeOnScreenKeyboard(page, String(value));
  }
  await tapAt(page, inDialog(dialog, 496 + 37, 232 + 12)); // "OK"
  await waitForFrame(page, "Confirmation");
  await page.keyboard.press("a"); // "&Abandonner": a new game with these parameters
  game = await waitForGameOn(page);

  let answered = 0;
  for (const [from, to] of [[portrait, landscape], [landscape, portrait]]) {
    const words = await waitFor(page, `words in the play area (${from.name})`, async () => {
      const shownNow = await wordsShown(page, game);
      return shownNow.length >= 2 ? shownNow : null;
    });
    const targets = await targetLines(page, game);
    assert.equal(targets.length, 3, `${from.name}: three target words`);

    await turnTo(page, to);
    await waitFor(page, `the game's zoom for ${to.name}`, async () => {
      await assertLargest(page, to, game, to.name);
      return true;
    });
    game = await waitForGameOn(page);
    assert.ok(wholeInView(game, await inView(page)), `${to.name}: the game window`);
    await assertSharp(t, page, `turned to ${to.name}`);
    const turned = await targetLines(page, game);
    assert.equal(turned.length, 3, `${to.name}: three target words`);
    turned.forEach((line, i) => assert.ok(Math.abs(line.top - targets[i].top) <= slack,
      `${to.name}: target word ${i + 1} at ${line.top}, was ${targets[i].top}`));
    await assertStillShown(page, game, words, to.name);
    const taps = await tapEveryWord(page, game);
    assert.ok(taps >= words.length, `${to.name}: ${taps} taps for ${words.length} words`);
    answered += taps;
  }
  const line = zerosRead(read((await screen(page)),
    onScreen(gameAreas(game).score, await inView(page)),
    { line: true }));
  assert.match(line, new RegExp(`justes\\s*:\\s*${answered}\\b.*fausses\\s*:\\s*0\\b`),
    `score line: ${line}`);
});

test("the parameters dialog on a tablet: the digits keyboard for the numbers, nothing refused " +
  "left in it, arrows for a finger", async (t) => {
  if (needsChromium(t))
    return;
  const browser = await newBrowser(t);
  const { page, game } = await firstGameOn(browser, devices.iPadLandscape);
  const openDialog = async () => {
    await tapAt(page, gameAreas(game).parameters);
    return waitForFrame(page, parametersTitle);
  };
  let dialog = await openDialog();

  // The interval: the digits keyboard; letters refused leave nothing behind; digits typed.
  await tapAt(page, inDialog(dialog, 296 + 30, 40 + 11));
  assert.equal((await focusedInput(page))?.inputMode, "numeric", "a number field's keyboard");
  await page.keyboard.press("End");
  for (let k = 0; k < 8; k++)
    await page.keyboard.press("Backspace");
  await typeOnScreenKeyboard(page, "ab");
  assert.equal((await focusedInput(page)).value, "", "the refused letters gone from the input");
  await typeOnScreenKeyboard(page, "2500");
  assert.equal((await focusedInput(page)).value, "2500");
  // The words per game: 20 typed, then its up arrow tapped 9 px below where a mouse's small
  // arrow would end.
  await tapAt(page, inDialog(dialog, 320 + 30, 80 + 11));
  await page.keyboard.press("End");
  for (let k = 0; k < 8; k++)
    await page.keyboard.press("Backspace");
  await typeOnScreenKeyboard(page, "20");
  await tapAt(page, inDialog(dialog, 320 + 121 - 18, 80 + 20));
  // The list name: the letters keyboard.
  await tapAt(page, inDialog(dialog, 152 + 150, 200 + 10));
  assert.equal((await focusedInput(page))?.inputMode, "text", "the list name field's keyboard");
  await tapAt(page, inDialog(dialog, 496 + 37, 232 + 12)); // "OK"
  await waitForFrame(page, "Confirmation");
  assert.equal((await focusedInput(page))?.inputMode ?? "none", "none", "a button's keyboard");
  await waitFor(page, "the parameters in the browser's storage", async () => {
    const lines = latin1(await storedFile(page, "params"))?.split("\r\n");
    assert.deepEqual(lines?.slice(0, 2), ["2500", "21"]);
    return true;
  });

  // Read back: the dialog opened again shows them, as the keyboard's input holds them.
  await page.keyboard.press("r");
  await waitForGameOn(page);
  dialog = await openDialog();
  await tapAt(page, inDialog(dialog, 296 + 30, 40 + 11));
  assert.equal((await focusedInput(page))?.value, "2500");
  await tapAt(page, inDialog(dialog, 320 + 30, 80 + 11));
  assert.equal((await focusedInput(page))?.value, "21");
});

// The dialog's frame in the game window, where the page shows it now.
async function dialogInGame(page) {
  const dialog = await waitForFrame(page, parametersTitle);
  const game = (await windows(page)).find((w) => w.width >= 700 && w.height >= 500);
  const { x, y, width, height } = dialog.frame;
  return { dialog, placed: { x: x - game.x, y: y - game.y, width, height } };
}

// The on-screen keyboard of a tablet opens over the lower part of the screen as a number field
// takes the focus, as chromium's emulation shows it: the screen's view as high as the part
// above the keyboard, as wide as before (as Android makes it; an iPad shrinks the view the
// same way, leaving the page's layout alone). Its height in the screen's pixels.
const keyboards = [[devices.iPadPortrait, 360], [devices.iPadLandscape, 400],
  [devices.androidPortrait, 390], [devices.androidLandscape, 350]];

test("the on-screen keyboard over a number field keeps the game's zoom, the dialog where it " +
  "was and the field typed into", async (t) => {
  if (needsChromium(t))
    return;
  const browser = await newBrowser(t);

  let first = true;
  for (const [dev, keyboard] of keyboards) {
    const page = await openGameOn(browser, server.url, dev);
    await passRules(page, dev.name);
    if (first) { // no parameters yet: the box that says so
      await waitForFrame(page, "Erreur");
      await page.keyboard.press("Enter");
      first = false;
    }
    const game = await waitForGameOn(page);
    await tapAt(page, gameAreas(game).parameters);
    const before = await dialogInGame(page);
    await tapAt(page, inDialog(before.dialog, 296 + 30, 40 + 11)); // the interval
    assert.equal((await focusedInput(page))?.inputMode, "numeric", `${dev.name}: the field`);
    const zoom = (await inView(page)).zoom;
    const sameZoom = async (when) => {
      const now = (await inView(page)).zoom;
      assert.ok(Math.abs(now - zoom) < 1e-3,
        `${dev.name}: the zoom ${now} ${when}, ${zoom} before`);
    };

    // The keyboard opens: the view is the part of the screen above it.
    const above = dev.viewport.height - keyboard;
    await page.setViewport({ ...dev.viewport, height: above });
    await waitFor(page, `${dev.name}: the view above the keyboard`, () => page.evaluate(
      (height) => Math.abs(visualViewport.height * visualViewport.scale - height) < 1, above));
    // The field cleared and typed into, as the teacher does.
    await page.keyboard.press("End");
    for (let k = 0; k < 8; k++)
      await page.keyboard.press("Backspace");
    await typeOnScreenKeyboard(page, "2500");
    await sameZoom("with the keyboard open");
    const now = await dialogInGame(page);
    assert.deepEqual(now.placed, before.placed, `${dev.name}: the dialog in the game window`);
    // The field's text box, inside its frame (a finger high, beside its two arrows), above the
    // keyboard; the next field tapped there: the digits stay in the first, without its cursor.
    const field = { x: now.dialog.contents.x + 298, y: now.dialog.contents.y + 37, width: 44,
      height: 29 };
    const view = await inView(page);
    assert.ok(wholeInView(field, view),
      `${dev.name}: the field ${JSON.stringify(field)} on the screen ${JSON.stringify(view)}`);
    await tapAt(page, inDialog(now.dialog, 320 + 30, 80 + 11));
    await waitFor(page, `${dev.name}: the digits typed in the field`, async () => {
      // (Its digits are thin and grey at a zoom near 1: read dark from 70 of a hundred.)
      const shown = read(await screen(page), onScreen(field, view), { line: true, threshold: 70 });
      assert.equal(shown, "2500", `${dev.name}: the field shows "${shown}"`);
      return true;
    });
    await sameZoom("with the keyboard open");

    // The keyboard closed: the same zoom.
    await page.setViewport(dev.viewport);
    await waitFor(page, `${dev.name}: the whole screen's view`, () => page.evaluate(
      (height) => Math.abs(visualViewport.height * visualViewport.scale - height) < 1,
      dev.viewport.height));
    await sameZoom("once the keyboard is closed");
    await page.close();
  }
});

// A touch that the browser takes away from the page (a system gesture, a palm, a page too busy to
// take it in time) while a finger is on a word: no answer, not even once the time a held finger
// answers has passed, and the next taps answer as before.
test("a touch on a word that the browser takes away answers nothing, and the next taps answer",
  async (t) => {
    if (needsChromium(t))
      return;
    const browser = await newBrowser(t);
    const { page, game } = await firstGameOn(browser, devices.iPadLandscape);
    const [word] = await waitFor(page, "a word in the play area", () => wordsShown(page, game)
      .then((words) => (words.length ? words : null)));

    const before = await scoreLine(page, game);
    const view = await inView(page);
    const at = { x: word.ink.x - view.x, y: word.ink.y - view.y };
    await touch(page, "touchStart", at);
    await touch(page, "touchCancel", at);
    // (A finger held on a word answers within a second of the page's clock.)
    await pageTimePasses(page, 3000);
    assert.equal(await scoreLine(page, game), before, "the score line after the touch taken away");

    for (const n of [1, 2]) {
      const [next] = await waitFor(page, "a word in the play area", () => wordsShown(page, game)
        .then((words) => (words.length ? words : null)));
      const line = await scoreLine(page, game);
      await tapAt(page, next.ink);
      await waitFor(page, `the answer of tap ${n} on the score line`,
        async () => (await scoreLine(page, game)) !== line);
    }
  });
