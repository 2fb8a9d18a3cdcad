// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game as an app that starts without a network: this worker keeps one whole release of the
// page (the page, its scripts, the program and the icons) in the browser's CacheStorage and
// serves it from there, whether the network or the server is there or not.
//
// A release is taken whole: each of its files is fetched and checked against the list below
// (made from the release's files when it is built) before the release is used, and a release
// whose files do not all match (a server being updated, a file cut short) is not taken: the one
// before it goes on. The page asks for a newer release at each start that has a network
// (offline.js); once a newer one is in place, the older one's cache is removed: when it is
// activated, and again at each start (a browser closed while it was activated may not have let
// that end); a newer one being downloaded meanwhile is left alone. The release in use never
// serves another's file: a file missing from its cache is fetched again, and served only when
// it is the release's.
//
// What the list does not name (the class's set-up folder brv/, anything else) is not touched:
// it comes from the network, as without this worker.
"use strict";

const release = "@BRV_RELEASE@";
// Each file of the release: its name from the page's folder, size and SHA-256 digest.
const files = @BRV_FILES@;

const scope = new URL(self.registration.scope);
// One cache for each release of each folder the game is served from.
const cachePrefix = `brivane ${scope.pathname} `;
const cacheName = cachePrefix + release;
const byName = new Map(files.map((file) => [file.name, file]));
const total = files.reduce((sum, file) => sum + file.size, 0);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// Tells the pages of this folder how far the download has come.
async function tell(message) {
  for (const client of await self.clients.matchAll({ type: "window", includeUncontrolled: true }))
    client.postMessage({ brvRelease: release, ...message });
}

// One file of the release from the server (or from the HTTP cache once the server has said it
// is unchanged), asked for at `url`, put in `cache` when its size and digest are the release's;
// `received` is told each chunk's size. Returns the response that the cache holds.
async function fetchFile(cache, file, received = () => {}, url = new URL(file.name, scope)) {
  const response = await fetch(url, { cache: "no-cache" });
  if (!response.ok)
    throw new Error(`${file.name}: ${response.status}`);
  const reader = response.body.getReader();
  const chunks = [];
  for (;;) {
    const { done, value } = await reader.read();
    if (done)
      break;
    chunks.push(value);
    await received(value.byteLength);
  }
  const bytes = new Uint8Array(await new Blob(chunks).arrayBuffer());
  const digest = hex(await crypto.subtle.digest("SHA-256", bytes));
  if (bytes.byteLength !== file.size || digest !== file.sha256)
    throw new Error(`${file.name} is not the file of release ${release}`);
  const type = response.headers.get("Content-Type") || "application/octet-stream";
  const kept = new Response(bytes, {
    headers: { "Content-Type": type, "Content-Length": String(bytes.byteLength) },
  });
  await cache.put(new URL(file.name, scope), kept.clone());
  return kept;
}

// The order in which each release's download began (one more than any other's then, whatever
// the device's clock says), noted apart from the releases' caches, before a release's cache is
// made: a cache begun after this one's is a newer release's, which the worker that downloads it
// may still be filling.
const orders = `brivane-releases ${scope.pathname}`;
const orderKey = (name) => `?${encodeURIComponent(name)}`;
async function begunAt(name) {
  const response = await (await caches.open(orders)).match(orderKey(name));
  return response ? Number(await response.text()) : 0;
}
async function releaseCaches() {
  return (await caches.keys()).filter((name) => name.startsWith(cachePrefix));
}
async function noteBegun() {
  const noted = await caches.open(orders);
  const all = await Promise.all((await noted.matchAll()).map(async (r) => Number(await r.text())));
  await noted.put(orderKey(cacheName), new Response(String(Math.max(0, ...all) + 1)));
}

// Each file of the release, fetched and checked; all at once, so that a slow link waits for its
// latency once rather than once a file.
async function fetchRelease() {
  await noteBegun();
  const cache = await caches.open(cacheName);
  let received = 0, told = 0;
  // A page opened at the folder's address (as a teacher types it) is asked for at that address
  // too: the browser has it, and the server only says it is unchanged.
  const atFolder = (await self.clients.matchAll({ type: "window", includeUncontrolled: true }))
    .some((client) => new URL(client.url).pathname === scope.pathname);
  const urlOf = (file) =>
    (file.name === "index.html" && atFolder ? scope : new URL(file.name, scope));
  const counted = async (bytes) => {
    received += bytes;
    if (received - told >= total / 100 || received === total) {
      told = received;
      await tell({ received, total });
    }
  };
  // Every file's fetch ended before a failure removes the release: none is put in after.
  const failed = (await Promise.allSettled(
    files.map((file) => fetchFile(cache, file, counted, urlOf(file)))))
    .find((outcome) => outcome.status === "rejected");
  // The cache removed meanwhile (by the release in use, which removes the others'): what was
  // put in is gone with it, and the download is made again at the next start.
  let reason = failed && failed.reason;
  if (!reason && !(await caches.has(cacheName)))
    reason = new Error(`the cache of release ${release} was removed while it was filled`);
  if (reason) {
    await caches.delete(cacheName);
    await tell({ failed: String(reason) });
    throw reason;
  }
}

// Removes the caches of this folder's older releases (and those of no noted order), and their
// orders.
async function removeOlder() {
  const own = await begunAt(cacheName);
  const noted = await caches.open(orders);
  for (const name of await releaseCaches())
    if (name !== cacheName && await begunAt(name) <= own) {
      await caches.delete(name);
      await noted.delete(orderKey(name));
    }
}

self.addEventListener("install", (event) => {
  event.waitUntil(fetchRelease());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    await removeOlder();
    // The first visit's page is served from here from now on.
    await self.clients.claim();
  })());
});

// A starting page takes a newer release at once (it reloads before the game starts).
self.addEventListener("message", (event) => {
  if (event.data === "brv-take-release")
    self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET")
    return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return;
  let name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (request.mode === "navigate" && name === "")
    name = "index.html";
  if (!byName.has(name))
    return;
  // A start: what the older releases kept is removed.
  if (request.mode === "navigate")
    event.waitUntil(removeOlder());
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(new URL(name, scope));
    if (kept)
      return kept;
    // Gone from the cache (the browser freed storage): this release's file again, or nothing.
    return fetchFile(cache, byName.get(name)).catch(() => Response.error());
  })());
});
