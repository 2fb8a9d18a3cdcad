// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The guides' pictures of the game on a tablet, from the web build in chromium's device
// emulation (an iPad in landscape): a game under way with a finger held on a word, its ring
// half closed, and the parameters dialog made for a finger. Run by scripts/screenshots --web.
// Environment: BRV_NODE_MODULES (puppeteer-core), BRV_SITE (the site), BRV_DOCS (where the
// pictures go).
import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, symlinkSync, writeFileSync } from "node:fs";
import path from "node:path";

import {
  colours, devices, gameAreas, inkParts, inView, onPage, onScreen, openBrowser, openGameOn,
  pageTimePasses, removeFolder, screen, serve, tapAt, temporaryFolder, touch, waitFor,
  waitForGameOn, waitForWindow, windowFrames,
} from "../../tests/web/support.mjs";

const docs = process.env.BRV_DOCS;
const tablet = devices.iPadLandscape;

// The screen as the tablet shows it, at the size of its CSS pixels.
async function picture(page, name) {
  const png = await page.screenshot({ type: "png" });
  const file = path.join(docs, name);
  execFileSync("/usr/bin/convert", ["png:-", "-resize", `${tablet.viewport.width}x`,
    "-strip", file], { input: png });
  console.log(`  ${name}`);
}

// The site with a class's set-up beside it, so that a first start plays at once.
const served = temporaryFolder("brv-site-");
const profile = temporaryFolder("brv-profile-");
let browser, server;
try {
  for (const entry of readdirSync(process.env.BRV_SITE))
    symlinkSync(path.join(process.env.BRV_SITE, entry), path.join(served, entry));
  mkdirSync(path.join(served, "brv"));
  writeFileSync(path.join(served, "brv", "params"), "800\r\n150\r\n3\r\n50\r\nListe par d\xe9faut\r\n",
    "latin1");
  server = await serve(served);
  browser = await openBrowser(profile);
  const page = await openGameOn(browser, server.url, tablet);

  const rules = (await windowFrames(page)).at(-1);
  await tapAt(page, { x: rules.contents.x + 616 + 37, y: rules.contents.y + 488 + 24 });
  const game = await waitForGameOn(page);
  // A few words, then a finger held on one of them: the ring closes as the hold goes on.
  const play = gameAreas(game).play;
  const inner = { x: play.x + 4, y: play.y + 4, width: play.width - 8, height: play.height - 8 };
  const words = await waitFor(page, "words in the play area", async () => {
    const view = await inView(page);
    const parts = inkParts(await screen(page), onScreen(inner, view), colours.yellow);
    return parts.length >= 5 ? parts.map((p) => onPage(p.ink, view)) : null;
  });
  const view = await inView(page);
  const finger = { x: words[0].x - view.x, y: words[0].y - view.y };
  await touch(page, "touchStart", finger);
  await pageTimePasses(page, 450);
  await picture(page, "tablette-jeu.png");
  await touch(page, "touchEnd", finger);

  await tapAt(page, gameAreas(game).parameters);
  await waitForWindow(page, "Brivane n°1 - Paramètres");
  await pageTimePasses(page, 500);
  await picture(page, "tablette-parametres.png");
} finally {
  await browser?.close();
  server?.stop();
  removeFolder(profile);
  removeFolder(served);
}
