// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The data folder in a web browser: <home>/brv, where the program keeps its parameters and the
// word lists chosen for it, lives in the browser's persistent storage (IndexedDB, one per
// browser profile and site: one record a file, keyed by its path).
//
// Several tabs or windows of the game may be open on one profile, as several copies of the
// program on one computer: each one keeps the folder in memory (the program reads its files
// synchronously) and that copy follows the storage, file by file:
// - each file the program writes, creates, renames or removes is written back alone, as soon as
//   the program's step is over; nothing else of the folder is touched, so a tab never removes a
//   file that another one stored, nor puts back its own older copy of it;
// - once a tab has written files back, the others are told (on a BroadcastChannel, or through
//   the local storage's events) and read those files again from the storage (the storage
//   decides which of two writes came last);
// - a tab that comes back into view (woken up, brought forward) reads the whole folder again,
//   for a message it may have missed while the browser kept it asleep.
// So every reading of the parameters or of a list (each new game, each opening of the dialog)
// sees what was last saved by any tab.
//
// A class's set-up: a folder brv/ beside the page on the school's server, holding `params` and
// the word lists it names by their file names alone. At each start with a network the class's
// `params` is fetched; its copy and the lists it names are kept in <home>/brv/classe/, the
// folder the program starts in, so that a list named by its file name alone is read there. A
// device that has no parameters of its own takes the class's; a device takes a changed class
// set-up too, unless the teacher has saved parameters on it since it took the last one (the
// mark classe/.propres, written when the dialog saves).
(function () {
  var folder = "/home/web_user/brv";
  var classFolder = folder + "/classe";
  var ownMark = classFolder + "/.propres";
  var store = "FILE_DATA";
  // The parameters that a new game writes when it finds none: not a teacher's choice.
  var defaultParams = "1000\r\n150\r\n3\r\n50\r\nListe par d\xe9faut\r\n";
  var builtInList = "Liste par d\xe9faut";
  // How long a start waits for the school's server before it goes on with what it has.
  var classWaitMs = 5000;

  // ---- The storage ----

  var database = null;
  function openStore() {
    if (!database)
      database = new Promise(function (resolve, reject) {
        // The database of Emscripten's IDBFS, as earlier versions of the game kept it.
        var request = indexedDB.open(folder, 21);
        request.onupgradeneeded = function () {
          var files = request.result.objectStoreNames.contains(store)
            ? request.transaction.objectStore(store) : request.result.createObjectStore(store);
          if (!files.indexNames.contains("timestamp"))
            files.createIndex("timestamp", "timestamp", {unique: false});
        };
        request.onsuccess = function () { resolve(request.result); };
        request.onerror = function () { reject(request.error); };
      });
    return database;
  }

  // Runs `work(files)` in one transaction; resolves with what `work` returned, once it is done.
  function transaction(mode, work) {
    return openStore().then(function (db) {
      return new Promise(function (resolve, reject) {
        var t = db.transaction(store, mode);
        var result = work(t.objectStore(store));
        t.oncomplete = function () { resolve(result); };
        t.onerror = t.onabort = function () { reject(t.error); };
      });
    });
  }

  // The records of `paths` (all of them when null): an object from path to record.
  function readRecords(paths) {
    return transaction("readonly", function (files) {
      var records = {};
      if (paths)
        paths.forEach(function (path) {
          files.get(path).onsuccess = function (event) {
            records[path] = event.target.result || null;
          };
        });
      else
        files.openCursor().onsuccess = function (event) {
          var cursor = event.target.result;
          if (!cursor)
            return;
          records[cursor.primaryKey] = cursor.value;
          cursor.continue();
        };
      return records;
    });
  }

  // ---- The copy in memory, and what the program changes in it ----

  var applying = false; // the storage's records being put in memory: no write-back
  var pending = new Set(); // changed in memory, not yet written back
  var inFlight = new Set(); // being written back
  var flushTimer = null;

  function inFolder(path) {
    return path.startsWith(folder + "/");
  }

  function changed(path) {
    if (applying || !inFolder(path))
      return;
    pending.add(path);
    // Programs write a file in several calls (a temporary file, then a rename): written back
    // once the program's step is over.
    if (flushTimer === null)
      flushTimer = setTimeout(flush, 0);
  }

  function subtree(node) {
    var paths = [FS.getPath(node)];
    if (FS.isDir(node.mode))
      Object.keys(node.contents || {}).forEach(function (name) {
        paths = paths.concat(subtree(node.contents[name]));
      });
    return paths;
  }

  function childPath(parent, name) {
    return FS.getPath(parent) + "/" + name;
  }

  // A file system that is the browser's memory file system, with each change noted.
  var trackingFS = {
    mount: function (mount) {
      var root = MEMFS.mount(mount);
      var memfs = root.node_ops;
      var ops = Object.assign({}, memfs);
      function track(node) {
        node.node_ops = ops;
        if (FS.isFile(node.mode)) {
          var streams = node.stream_ops;
          node.stream_ops = Object.assign({}, streams, {
            write: function (stream) {
              changed(FS.getPath(stream.node));
              return streams.write.apply(null, arguments);
            },
          });
        }
        return node;
      }
      ops.mknod = function (parent, name) {
        var node = track(memfs.mknod.apply(null, arguments));
        changed(childPath(parent, name));
        return node;
      };
      ops.setattr = function (node, attr) {
        memfs.setattr(node, attr);
        if (attr.size !== undefined)
          changed(FS.getPath(node));
      };
      ops.rename = function (node, newDir, newName) {
        var before = subtree(node);
        var to = childPath(newDir, newName);
        memfs.rename(node, newDir, newName);
        before.forEach(function (path) {
          changed(path);
          changed(to + path.slice(before[0].length));
        });
      };
      ops.unlink = function (parent, name) {
        memfs.unlink(parent, name);
        changed(childPath(parent, name));
      };
      ops.rmdir = function (parent, name) {
        memfs.rmdir(parent, name);
        changed(childPath(parent, name));
      };
      root.node_ops = ops;
      return root;
    },
  };

  // The record of a path as the storage keeps it; null when memory has no such file or folder.
  function recordOf(path) {
    var stat;
    try {
      stat = FS.lstat(path);
    } catch (error) {
      return null;
    }
    var record = {timestamp: new Date(+stat.mtime), mode: stat.mode};
    if (FS.isFile(stat.mode))
      record.contents = FS.readFile(path);
    else if (!FS.isDir(stat.mode))
      return null; // links and devices are not kept
    return record;
  }

  // Puts the storage's record of `path` in memory (removes the path when there is none).
  function apply(path, record) {
    if (pending.has(path) || inFlight.has(path))
      return; // what this tab wrote since is the newer
    applying = true;
    try {
      var here = recordOf(path);
      if (!record) {
        if (here && FS.isDir(here.mode))
          FS.rmdir(path);
        else if (here)
          FS.unlink(path);
      } else if (FS.isDir(record.mode)) {
        if (!here)
          FS.mkdirTree(path);
      } else if (!here || here.timestamp.getTime() !== record.timestamp.getTime() ||
                 here.contents.length !== record.contents.length ||
                 here.contents.some(function (byte, i) { return byte !== record.contents[i]; })) {
        FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
        FS.writeFile(path, record.contents);
        FS.utime(path, record.timestamp.getTime(), record.timestamp.getTime());
      }
    } catch (error) {
      console.warn("brv: " + path + " could not be read again: " + error);
    } finally {
      applying = false;
    }
  }

  // The other tabs of the game on this profile, told of the files written back: on a
  // BroadcastChannel, or where the browser has none (Safari before 15.4) through a key of the
  // site's local storage, whose every change the other tabs get as a `storage` event.
  var heard = null; // what a message of another tab does, once the folder is read
  var tellOthers = typeof BroadcastChannel === "function" ? (function () {
    var channel = new BroadcastChannel(folder);
    channel.onmessage = function (event) {
      if (heard)
        heard(event.data);
    };
    return function (message) { channel.postMessage(message); };
  })() : (function () {
    var key = "brv-written " + folder;
    window.addEventListener("storage", function (event) {
      if (event.key !== key || !event.newValue || !heard)
        return;
      try {
        heard(JSON.parse(event.newValue));
      } catch (error) {
      }
    });
    return function (message) {
      try {
        // A new value each time (a same value would make no event).
        message.sent = Date.now() + "/" + Math.random();
        localStorage.setItem(key, JSON.stringify(message));
      } catch (error) {
      }
    };
  })();
  var flushing = Promise.resolve();

  // Writes back the files changed in memory, each one alone, then tells the other tabs.
  function flush() {
    flushTimer = null;
    var paths = Array.from(pending);
    pending.clear();
    paths.forEach(function (path) { inFlight.add(path); });
    var records = paths.map(recordOf);
    flushing = flushing.then(function () {
      return transaction("readwrite", function (files) {
        paths.forEach(function (path, i) {
          if (records[i])
            files.put(records[i], path);
          else
            files.delete(path);
        });
      });
    }).then(function () {
      tellOthers({written: paths});
    }, function (error) {
      console.warn("brv: the data folder could not be saved: " + error);
    }).then(function () {
      paths.forEach(function (path) { inFlight.delete(path); });
    });
    return flushing;
  }

  // Reads `paths` again from the storage (null: the whole folder).
  function refresh(paths) {
    return readRecords(paths).then(function (records) {
      var all = Object.keys(records);
      if (!paths) {
        // What memory has and the storage no longer does, deepest first.
        var here = [];
        (function walk(path) {
          FS.readdir(path).forEach(function (name) {
            if (name === "." || name === "..")
              return;
            var child = path + "/" + name;
            if (FS.isDir(FS.lstat(child).mode))
              walk(child);
            here.push(child);
          });
        })(folder);
        here.forEach(function (path) {
          if (!(path in records))
            apply(path, null);
        });
      }
      all.sort().forEach(function (path) {
        if (inFolder(path))
          apply(path, records[path]);
      });
    }).catch(function (error) {
      console.warn("brv: the data folder could not be read again: " + error);
    });
  }

  // ---- The class's set-up ----

  function bytesOf(text) {
    return Uint8Array.from(text, function (c) { return c.charCodeAt(0); });
  }
  function fileBytes(path) {
    try {
      return FS.readFile(path);
    } catch (error) {
      return null;
    }
  }
  function same(a, b) {
    return a !== null && b !== null && a.length === b.length &&
      a.every(function (byte, i) { return byte === b[i]; });
  }

  // The fifth line of a parameters file, as the program reads it (up to the first NUL; CR LF,
  // CR and LF end a line), decoded from Windows-1252.
  function listName(bytes) {
    var end = bytes.indexOf(0);
    var text = new TextDecoder("windows-1252").decode(end < 0 ? bytes : bytes.subarray(0, end));
    var line = text.split(/\r\n|\r|\n/)[4];
    return line === undefined ? "" : line;
  }

  // A list named by its file name alone, which the class's folder may hold.
  function classListName(name) {
    return name !== "" && name !== "." && name !== ".." && name !== builtInList &&
      !/[\/\\:\x00-\x1f]/.test(name);
  }

  // A file of the school's folder: its bytes; null when the server has no such file;
  // undefined when the server cannot be reached or answers with something else.
  function fetchClassFile(name) {
    var url = new URL("brv/" + encodeURIComponent(name), document.baseURI);
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, classWaitMs);
    return fetch(url, {cache: "no-cache", signal: abort.signal}).then(function (response) {
      if (response.status === 404 || response.status === 410)
        return null;
      // A redirection or a page (a Wi-Fi's log-in page) is not the school's file.
      if (!response.ok || response.redirected ||
          /^text\/html/i.test(response.headers.get("Content-Type") || ""))
        return undefined;
      return response.arrayBuffer().then(function (buffer) { return new Uint8Array(buffer); });
    }).catch(function () {
      return undefined;
    }).finally(function () {
      clearTimeout(timer);
    });
  }

  function writeFile(path, bytes) {
    FS.writeFile(path, bytes);
  }

  function takeClassSetUp() {
    if (navigator.onLine === false)
      return Promise.resolve();
    return fetchClassFile("params").then(function (served) {
      if (!served)
        return; // no class set-up, or no network: what the device has
      var paramsPath = folder + "/params";
      var takenPath = classFolder + "/params";
      var own = fileBytes(paramsPath);
      var taken = fileBytes(takenPath);
      var marked = fileBytes(ownMark) !== null;
      // Parameters saved before the device ever took a class set-up are the teacher's own.
      if (!marked && taken === null && own !== null && !same(own, bytesOf(defaultParams))) {
        writeFile(ownMark, bytesOf(new Date().toISOString() + "\n"));
        marked = true;
      }
      if (own === null || (!same(served, taken) && !marked))
        writeFile(paramsPath, served);
      if (!same(served, taken))
        writeFile(takenPath, served);
      // The lists of the class's folder that the parameters in force may name.
      var names = [listName(served), listName(fileBytes(paramsPath))].filter(classListName);
      return Promise.all(names.filter(function (name, i) { return names.indexOf(name) === i; })
        .map(function (name) {
          return fetchClassFile(name).then(function (bytes) {
            var path = classFolder + "/" + name;
            if (bytes && !same(bytes, fileBytes(path)))
              writeFile(path, bytes);
            else if (bytes === null && fileBytes(path) !== null)
              FS.unlink(path); // gone from the school's folder: gone here too
          });
        }));
    });
  }

  // The dialog has saved the teacher's parameters (told by the program).
  Module["brvParametersSaved"] = function () {
    try {
      FS.mkdirTree(classFolder);
      writeFile(ownMark, bytesOf(new Date().toISOString() + "\n"));
    } catch (error) {
      console.warn("brv: " + error);
    }
    // The moment a browser most likely keeps the storage for good (offline.js).
    if (typeof brvKeepStorage === "function")
      brvKeepStorage();
  };

  // ---- Start ----

  Module["preRun"] = [].concat(Module["preRun"] || [], function mountDataFolder() {
    FS.mkdirTree(folder);
    FS.mount(trackingFS, {}, folder);
    addRunDependency("brv-data-folder");
    readRecords(null).then(function (records) {
      Object.keys(records).sort().forEach(function (path) {
        if (inFolder(path))
          apply(path, records[path]);
      });
    }).catch(function (error) {
      console.warn("brv: the saved data folder could not be read: " + error);
    }).then(function () {
      FS.mkdirTree(classFolder);
      return takeClassSetUp();
    }).catch(function (error) {
      console.warn("brv: the class's set-up could not be taken: " + error);
    }).then(function () {
      FS.chdir(classFolder);
      heard = function (message) {
        if (message && Array.isArray(message.written))
          refresh(message.written);
      };
      document.addEventListener("visibilitychange", function () {
        if (document.visibilityState === "visible")
          refresh(null);
      });
      window.addEventListener("pageshow", function (event) {
        if (event.persisted)
          refresh(null);
      });
      removeRunDependency("brv-data-folder");
    });
  });
})();
