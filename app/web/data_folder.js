// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The data folder in a web browser: <home>/brv, where the program keeps its parameters and the
// word lists chosen for it, lives in the browser's persistent storage (IndexedDB, one per
// browser profile and site). It is read back before the program starts, and each change made
// in it (a save, a chosen list) is written back by itself.
Module["preRun"] = [].concat(Module["preRun"] || [], function mountDataFolder() {
  var folder = "/home/web_user/brv";
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {autoPersist: true}, folder);
  addRunDependency("brv-data-folder");
  FS.syncfs(true, function(error) {
    if (error)
      console.warn("brv: the saved data folder could not be read: " + error);
    removeRunDependency("brv-data-folder");
  });
});
