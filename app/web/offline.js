// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page as an app: the service worker that keeps the release for starts without a network
// (service-worker.js), the release taken whole at the start, and the browser asked to keep the
// data folder for good.
//
// `brvReady` settles when the page may load the program: at once where the browser has no
// service workers (a page served over plain HTTP from another computer); at the first visit
// once the whole release is in the browser's cache, so that it is downloaded only once; at a
// later start at once, with the release in the cache, whether there is a network or not. A
// newer release on the server is downloaded whole in the background while the game plays, and
// taken at the next start (the page then loads again, from that release, before the game
// starts).
"use strict";

(function () {
  function show(text, received, total) {
    const status = document.getElementById("status");
    const progress = document.getElementById("progress");
    if (status)
      status.textContent = text + (total ? " : " + (received / 1e6).toLocaleString("fr-FR",
        { maximumFractionDigits: 1 }) + " Mo sur " + (total / 1e6).toLocaleString("fr-FR",
        { maximumFractionDigits: 1 }) + " Mo" : "");
    if (progress && total) {
      progress.max = total;
      progress.value = received;
    }
  }

  // ---- Storage kept for good ----

  let asked = false;
  // Asks the browser, once a visit, to keep the site's storage under storage pressure. Chromium
  // grants it without asking (an installed app, a site much used); Firefox asks the user; the
  // game works the same either way.
  window.brvKeepStorage = function () {
    if (asked || !navigator.storage || !navigator.storage.persist)
      return;
    asked = true;
    navigator.storage.persisted()
      .then((persisted) => persisted || navigator.storage.persist())
      .catch(() => {});
  };
  const installed = () => navigator.standalone === true ||
    matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
  if (installed())
    window.brvKeepStorage();
  window.addEventListener("appinstalled", () => {
    asked = false;
    window.brvKeepStorage();
  });

  // ---- The release ----

  function stateReached(worker, states) {
    return new Promise((resolve) => {
      const check = () => {
        if (states.includes(worker.state)) {
          worker.removeEventListener("statechange", check);
          resolve(worker.state);
        }
      };
      worker.addEventListener("statechange", check);
      check();
    });
  }

  function followDownload(text) {
    navigator.serviceWorker.addEventListener("message", (event) => {
      const data = event.data || {};
      if (data.brvRelease && data.total)
        show(text, data.received, data.total);
    });
  }

  // Says once, on a bar above the game until the first touch, that this browser cannot keep the
  // game for a start without a network (a private window, a managed profile, an older browser,
  // a page served over plain HTTP from another computer).
  function sayNoOffline() {
    const said = "brv-said-no-offline";
    try {
      if (localStorage.getItem(said))
        return;
      localStorage.setItem(said, "1");
    } catch (error) {
      // no local storage either: said at each start
    }
    const notice = document.getElementById("notice");
    if (!notice)
      return;
    notice.textContent = "Ce navigateur ne garde pas le jeu : il faudra le réseau à chaque " +
        "démarrage.";
    notice.hidden = false;
    const hide = () => {
      notice.hidden = true;
      window.removeEventListener("pointerdown", hide, true);
      window.removeEventListener("keydown", hide, true);
    };
    window.addEventListener("pointerdown", hide, true);
    window.addEventListener("keydown", hide, true);
  }

  async function prepare() {
    const workers = navigator.serviceWorker;
    if (!workers) {
      sayNoOffline();
      return;
    }
    let registration;
    try {
      registration = await workers.register("service-worker.js", { scope: "./" });
    } catch (error) {
      console.warn("brv: no service worker, the game needs the network at each start: " + error);
      sayNoOffline();
      return;
    }
    if (!workers.controller) {
      // The first visit: the release is downloaded once, into the cache, then served from it.
      const worker = registration.installing || registration.waiting;
      if (!worker)
        return; // a reload that bypassed the worker: the network serves this one
      followDownload("Installation du jeu");
      if (await stateReached(worker, ["activated", "redundant"]) === "redundant")
        console.warn("brv: the release could not be kept for starts without a network");
      return;
    }
    // A later start: a newer release, downloaded in full while an earlier start played, is
    // taken now, before the game starts. (The browser looks for a newer release on the server
    // at each start that has a network, and downloads it in the background: asked here too.)
    const newer = registration.waiting;
    if (!newer) {
      registration.update().catch(() => {}); // no network, or no server: nothing to do
      return;
    }
    show("Mise à jour du jeu");
    if (workers.controller !== newer) {
      const switched = new Promise((resolve) =>
        workers.addEventListener("controllerchange", resolve));
      newer.postMessage("brv-take-release");
      await switched;
    }
    // Loaded again once the newer release is activated, not as soon as it controls the page:
    // WebKit leaves a worker activating for good when the page it claims loads again before
    // its activation has ended, and the game would wait for it until the browser restarts.
    await stateReached(newer, ["activated", "redundant"]);
    location.reload();
    await new Promise(() => {}); // the page goes
  }

  if (window.brvMissing && window.brvMissing.length) {
    window.brvReady = new Promise(() => {}); // the browser is too old: nothing is loaded
    return;
  }
  window.brvReady = prepare().catch((error) => {
    console.warn("brv: " + error);
  });
})();
