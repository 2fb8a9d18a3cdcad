// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game in a browser tab, as a teacher and a pupil use it: the first visit's windows, the
// parameters kept by the browser from one visit to the next, a game played with the mouse and
// one with a finger, each heard under the browser's own autoplay rule, a word list chosen
// through the browser's file picker, and what a screen reader reads.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  audioRuns, colours, deferrer, engine, gameAreas, heard, latin1, openBrowser, openGame,
  pageTimePasses, pickFiles, pixelsAround, read, readDrawn, removeFolder, screen, serve, share,
  site, skipWithoutTouch, storedFile, temporaryFolder, touch, typeParameters, waitFor,
  waitForGameWindow, waitForHeard, waitForSoundOn, waitForWindow,
  waitForWord, waitForWordGone, windows, zerosRead,
} from "./support.mjs";

const rulesTitle = "Brivane n°1 - Règles";
const parametersTitle = "Brivane n°1 - Paramètres";
// Right and wrong answers, as Web Audio plays them: their first notes.
const rightNote = 988, wrongNote = 175;

let server;
before(async () => { server = await serve(site); });
after(() => server.stop());

// Waits until the browser's storage holds the data folder's file `name` with the text `text`
// (Windows-1252); a wait in vain says what it holds.
async function waitForStored(page, name, text) {
  await waitFor(page, `${name} in the browser's storage`, async () => {
    assert.equal(latin1(await storedFile(page, name)), text);
    return true;
  });
}

// The rules window of a start, closed by its OK button.
async function passRules(page) {
  const rules = await waitForWindow(page, rulesTitle);
  const shot = await screen(page);
  assert.ok(share(shot, rules, colours.yellow) > 0.6, "the rules window is yellow");
  assert.match(read(shot, { x: rules.x, y: rules.y, width: 400, height: 100 }, { line: true }),
    /R[èe]gles/);
  await page.mouse.click(rules.x + 616 + 37, rules.y + 488 + 24);
}

// The box on top: its title and its text as the screen shows them.
async function topBox(page, title) {
  const box = await waitForWindow(page, title);
  return { box, text: await readDrawn(page, box, `the text of "${title}"`) };
}

// Types `values` into the parameters dialog's four number fields, then OK.
async function setParameters(page, values) {
  await typeParameters(page, await waitForWindow(page, parametersTitle), values);
}

// Plays the words of a game in the play area as `answer` says, one word each; returns the score
// line at the end, once "Fin !" shows.
async function playGame(page, win, answers) {
  const areas = gameAreas(win);
  for (const answer of answers) {
    const word = await waitForWord(page, win);
    await answer(word);
    await waitForWordGone(page, word);
  }
  const end = await topBox(page, "Brivane 1");
  assert.match(end.text, /Fin/);
  return read(await screen(page), areas.score, { line: true });
}

const click = (page, button) => (word) => page.mouse.click(word.x, word.y, { button });
const tap = (page) => async (word) => {
  await touch(page, "touchStart", word);
  await touch(page, "touchEnd", word);
};
// A finger held on the word until the word goes (the hold answers), then lifted.
const hold = (page) => async (word) => {
  await touch(page, "touchStart", word);
  await waitForWordGone(page, word);
  await touch(page, "touchEnd", word);
};

function expectScore(shown, right, wrong, score) {
  const line = zerosRead(shown);
  assert.match(line, new RegExp(`justes\\s*:\\s*${right}\\b.*fausses\\s*:\\s*${wrong}\\b.*` +
    `Score\\s*:\\s*${score}\\s*/\\s*20`), `score line: ${line}`);
}

test("first visit, parameters kept across a closed browser, a game by mouse and one by touch",
  async (t) => {
    const defer = deferrer(t);
    const profile = temporaryFolder("brv-profile-");
    defer(() => removeFolder(profile));

    let browser = await openBrowser(profile);
    defer(() => browser.close()); // the one open when the test ends
    let { page, firstWindowMs } = await openGame(browser, server.url);
    t.diagnostic(`first window after ${firstWindowMs} ms`);
    // The rules come first, alone: no box before them.
    await waitForWindow(page, rulesTitle);
    assert.deepEqual((await windows(page)).map((w) => w.title).filter((t) => t), [rulesTitle]);
    if (!audioRuns)
      t.diagnostic(`${engine}: no audio output here, the sounds are checked made, not played`);
    await passRules(page);
    // No parameters yet: the box that says so, heard (its beep comes from a timer, after the
    // click), then the game window.
    const missing = await topBox(page, "Erreur");
    assert.match(missing.text, /param[èe]tres/i);
    await waitForHeard(page, wrongNote);
    await page.keyboard.press("Enter");
    let game = await waitForGameWindow(page);

    // The teacher's parameters: 10 s between words, 2 words, 1 target word, all words targets.
    // While the dialog is open the game waits: no word comes in the play area for several of
    // the first visit's intervals (1 s), read on the page's own clock.
    await page.mouse.click(gameAreas(game).parameters.x, gameAreas(game).parameters.y);
    const dialog = await waitForWindow(page, parametersTitle);
    const playArea = async () => pixelsAround(await screen(page), gameAreas(game).play, dialog);
    const before = await playArea();
    await pageTimePasses(page, 5 * 1000);
    assert.equal(await playArea(), before, "no word comes while the parameters dialog is open");
    await setParameters(page, [10000, 2, 1, 100]);
    const saved = "10000\r\n2\r\n1\r\n100\r\nListe par d\xe9faut\r\n";
    await waitForStored(page, "params", saved);

    // The browser opened again on the same profile: the parameters are there, no box says
    // otherwise, and the game uses them.
    await browser.close();
    browser = await openBrowser(profile);
    ({ page } = await openGame(browser, server.url));
    await passRules(page);
    // The sound is on from that first click, under the browser's own autoplay rule: a sound
    // the game makes later, even outside a gesture, is heard.
    await waitForSoundOn(page);
    game = await waitForGameWindow(page);
    assert.ok(!(await windows(page)).some((w) => w.title === "Erreur"));

    // With the mouse: the left button on a target word is right, the right button wrong; the
    // first answer is heard.
    const mouse = await playGame(page, game, [async (word) => {
      await click(page, "left")(word);
      await waitForHeard(page, rightNote);
    }, click(page, "right")]);
    expectScore(mouse, 1, 1, 0);
    const notes = (await heard(page)).map((n) => n.frequency);
    assert.deepEqual(notes.filter((f) => f === rightNote || f === wrongNote),
      [rightNote, wrongNote, rightNote], "right answer, wrong answer, end of game");
    await waitForHeard(page, rightNote, 2);
    await waitForHeard(page, wrongNote);

    // Play again, with a finger: a tap answers as the left button, a hold as the right one.
    if (skipWithoutTouch(t, "the game by touch"))
      return;
    await page.keyboard.press("Enter");
    await topBox(page, "Confirmation");
    await page.keyboard.press("Enter");
    const finger = await playGame(page, game, [tap(page), hold(page)]);
    expectScore(finger, 1, 1, 0);
  });

test("a word list chosen through the browser's file picker is used by the next game",
  async (t) => {
    const profile = temporaryFolder("brv-profile-");
    const lists = temporaryFolder("brv-lists-");
    const defer = deferrer(t);
    defer(() => { removeFolder(profile); removeFolder(lists); });
    // One word, in Windows-1252 like the lists teachers make.
    const list = path.join(lists, "animaux.txt");
    writeFileSync(list, Buffer.from("hippopotame\r\n", "latin1"));

    const browser = await openBrowser(profile);
    defer(() => browser.close());
    let { page } = await openGame(browser, server.url);
    await passRules(page);
    await topBox(page, "Erreur");
    await page.keyboard.press("Enter");
    const game = await waitForGameWindow(page);
    await page.mouse.click(gameAreas(game).parameters.x, gameAreas(game).parameters.y);
    const dialog = await waitForWindow(page, parametersTitle);
    await pickFiles(page, { x: dialog.x + 48 + 37, y: dialog.y + 232 + 12 }, [list]); // "Parcourir"
    // The copy in the browser's storage, named in the field.
    await waitForStored(page, "animaux.txt", "hippopotame\r\n");
    await setParameters(page, [10000, 150, 1, 100]);
    await waitForStored(page, "params",
      "10000\r\n150\r\n1\r\n100\r\n/home/web_user/brv/animaux.txt\r\n");

    // The next game (a new visit) draws from that list: its word in the target column and in
    // the play area.
    ({ page } = await openGame(browser, server.url));
    await passRules(page);
    const next = await waitForGameWindow(page);
    const word = await waitForWord(page, next);
    const shot = await screen(page);
    assert.match(read(shot, gameAreas(next).targets), /hippopotame/);
    // (tesseract has read the h of that word, at a random place on the yellow, as an n.)
    const play = gameAreas(next).play;
    assert.match(read(shot, { x: play.x + 4, y: word.y - 30, width: play.width - 8, height: 60 },
      { line: true }), /[hn]ippopotame/);
  });

test("a screen reader's first words are French, and nothing of them is seen", async (t) => {
  const profile = temporaryFolder("brv-profile-");
  const browser = await openBrowser(profile);
  t.after(async () => { // the browser closed before its profile is removed
    await browser.close();
    removeFolder(profile);
  });
  const { page } = await openGame(browser, server.url);
  await waitForWindow(page, rulesTitle);
  // What the page holds for a screen reader: Qt's button that turns it on (one a window), the
  // windows' icons and the field that takes the keyboard's text.
  const forReaders = () => page.evaluate(() => {
    const all = (selector) => {
      const found = [];
      const visit = (root) => {
        root.querySelectorAll(selector).forEach((e) => found.push(e));
        root.querySelectorAll("*").forEach((e) => e.shadowRoot && visit(e.shadowRoot));
      };
      visit(document);
      return found;
    };
    // Seen: neither clipped away (as Qt hides its button) nor transparent nor empty.
    const seen = (e) => {
      const r = e.getBoundingClientRect(), style = getComputedStyle(e);
      return r.width > 1 && r.height > 1 && style.opacity !== "0" &&
        style.visibility !== "hidden" && !style.clipPath.startsWith("inset(50%");
    };
    return {
      buttons: all("button.hidden-visually-read-by-screen-reader").map((b) =>
        ({ text: b.textContent, seen: seen(b) })),
      icons: all(".title-bar img").filter((i) => getComputedStyle(i).display !== "none")
        .map((i) => i.getAttribute("alt")),
      inputs: all("input[data-qinputcontext]").map((i) =>
        ({ label: i.getAttribute("aria-label"), seen: seen(i) })),
    };
  });
  const shown = await waitFor(page, "what a screen reader reads", async () => {
    const now = await forReaders();
    return now.buttons.length && now.icons.length ? now : null;
  });
  assert.deepEqual(new Set(shown.buttons.map((b) => `${b.text} (${b.seen ? "seen" : "unseen"})`)),
    new Set(["Activer le lecteur d'écran (unseen)"]));
  assert.deepEqual(new Set(shown.icons), new Set(["Icône du jeu"]));
  for (const input of shown.inputs)
    assert.deepEqual(input, { label: "Texte tapé dans le jeu", seen: false });
  t.diagnostic(`${shown.buttons.length} buttons, ${shown.icons.length} icons, ` +
    `${shown.inputs.length} text fields`);
});
