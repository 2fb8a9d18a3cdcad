// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// node bench/web.mjs ROUNDS LABEL=FOLDER/PAGE...: for each page, what a first visit downloads
// (the folder's files as a server that compresses nothing sends them, what such a server sent
// on the wire to the page and its worker at a first visit, headers included, and the files as
// gzip -9 and brotli -q 11 would send them), and the time from navigation to its first window
// in headless chromium, served from 127.0.0.1 by Python's web server: on a first visit (a new
// profile) and on a later one (the same profile, the browser started again), at full speed and
// with the CPU slowed 4×, and on a first visit over a 10 Mbit/s link with 40 ms of latency. Rounds interleave the pages;
// medians and minimums are printed side by side. Nothing is checked.
import { readdirSync, readFileSync, statSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import { openBrowser, removeFolder, serve, temporaryFolder } from "../tests/web/support.mjs";

const rounds = Number(process.argv[2]);
const pages = process.argv.slice(3).map((spec) => {
  const [label, where] = spec.split("=");
  return { label, folder: path.dirname(where), page: path.basename(where) };
});

// The first window's moment on the page's clock (from navigation), seen at each frame.
function firstWindowProbe() {
  const look = () => {
    const all = [];
    const visit = (root) => {
      root.querySelectorAll(".qt-window").forEach((w) => all.push(w));
      root.querySelectorAll("*").forEach((e) => e.shadowRoot && visit(e.shadowRoot));
    };
    visit(document);
    if (all.some((w) => w.getBoundingClientRect().width > 0))
      window.brvFirstWindow = performance.now();
    else
      requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

function bytes(folder) {
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of readdirSync(folder, { recursive: true })) {
    const file = path.join(folder, name);
    if (!statSync(file).isFile())
      continue;
    const data = readFileSync(file);
    raw += data.length;
    gzip += gzipSync(data, { level: 9 }).length;
    brotli += brotliCompressSync(data, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: data.length },
    }).length;
  }
  return { raw, gzip, brotli };
}

// A server behind a relay on 127.0.0.1 that counts what the server sends on the wire, headers
// included, to the page and its worker.
async function countedServer(folder) {
  const server = await serve(folder);
  const upstream = new URL(server.url);
  let sent = 0;
  const relay = net.createServer((client) => {
    const origin = net.connect(Number(upstream.port), upstream.hostname);
    origin.on("data", (chunk) => { sent += chunk.length; });
    client.pipe(origin);
    origin.pipe(client);
    client.on("error", () => origin.destroy());
    origin.on("error", () => client.destroy());
  });
  await new Promise((resolve) => relay.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${relay.address().port}/`,
    sent: () => sent,
    stop: () => { relay.close(); server.stop(); },
  };
}

const link = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };

// One visit: the time to the first window, in ms. `after` runs once it shows.
async function visit(profile, url, { cpu = 1, network = null, after = null } = {}) {
  const browser = await openBrowser(profile);
  try {
    // The page's service worker (which downloads the release at a first visit) slowed as the
    // page is, before it runs.
    const workers = await browser.target().createCDPSession();
    if (cpu !== 1 || network) {
      workers.on("Target.attachedToTarget", async ({ sessionId, targetInfo, waitingForDebugger }) => {
        const worker = workers.connection().session(sessionId);
        if (targetInfo.type === "service_worker" && worker) {
          if (network) {
            await worker.send("Network.enable");
            await worker.send("Network.emulateNetworkConditions", network);
          }
          if (cpu !== 1)
            await worker.send("Emulation.setCPUThrottlingRate", { rate: cpu }).catch(() => {});
        }
        if (waitingForDebugger && worker)
          await worker.send("Runtime.runIfWaitingForDebugger").catch(() => {});
      });
      await workers.send("Target.setAutoAttach", { autoAttach: true, waitForDebuggerOnStart: true,
        flatten: true, filter: [{ type: "service_worker" }] });
    }
    const page = await browser.newPage();
    const session = await page.createCDPSession();
    if (cpu !== 1)
      await session.send("Emulation.setCPUThrottlingRate", { rate: cpu });
    if (network) {
      await session.send("Network.enable");
      await session.send("Network.emulateNetworkConditions", network);
    }
    await page.evaluateOnNewDocument(firstWindowProbe);
    await page.goto(url);
    await page.waitForFunction(() => window.brvFirstWindow, { timeout: 600000, polling: 100 });
    const ms = await page.evaluate(() => window.brvFirstWindow);
    if (after)
      await after(page);
    return ms;
  } finally {
    await browser.close();
  }
}

// What a first visit leaves for the next one: everything fetched, and the program's code in the
// browser's cache storage where the page keeps it.
async function settle(page) {
  await page.waitForNetworkIdle({ idleTime: 500, timeout: 600000 });
  await page.waitForFunction(async () => {
    if (!self.caches || !(await caches.has("brv-program")))
      return true;
    return (await (await caches.open("brv-program")).keys()).length > 0;
  }, { timeout: 600000, polling: 100 });
}

const cases = ["first visit", "later visit", "first visit, CPU 4x", "later visit, CPU 4x",
  "first visit, 10 Mbit/s 40 ms"];

const servers = await Promise.all(pages.map((p) => countedServer(p.folder)));
const times = pages.map(() => Object.fromEntries(cases.map((name) => [name, []])));
const wire = pages.map(() => []);
try {
  for (let round = 0; round < rounds; round++) {
    for (const [i, p] of pages.entries()) {
      const url = servers[i].url + p.page;
      const t = times[i];
      for (const cpu of [1, 4]) {
        const profile = temporaryFolder("brv-bench-");
        try {
          const suffix = cpu === 1 ? "" : ", CPU 4x";
          const sent = servers[i].sent();
          t[`first visit${suffix}`].push(await visit(profile, url, { cpu, after: settle }));
          if (cpu === 1)
            wire[i].push(servers[i].sent() - sent);
          t[`later visit${suffix}`].push(await visit(profile, url, { cpu }));
        } finally {
          removeFolder(profile);
        }
      }
      const profile = temporaryFolder("brv-bench-");
      try {
        t["first visit, 10 Mbit/s 40 ms"].push(await visit(profile, url, { network: link }));
      } finally {
        removeFolder(profile);
      }
    }
  }
} finally {
  servers.forEach((s) => s.stop());
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const width = 18;
const row = (name, cells) => console.log(name.padEnd(34) + cells.map((c) => String(c).padStart(width)).join(""));
row("", pages.map((p) => p.label));
const sizes = pages.map((p) => bytes(p.folder));
console.log("download of a first visit (bytes)");
row("  server compressing nothing", sizes.map((s) => s.raw));
row("    on the wire, headers included", wire.map((w) => median(w)));
row("  server sending gzip -9", sizes.map((s) => s.gzip));
row("  server sending brotli -q 11", sizes.map((s) => s.brotli));
console.log(`first window after navigation (ms, median / min of ${rounds})`);
for (const name of cases)
  row(`  ${name}`, times.map((t) => `${Math.round(median(t[name]))} / ${Math.round(Math.min(...t[name]))}`));
