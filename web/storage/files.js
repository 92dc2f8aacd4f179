// The store's files on IndexedDB: reads the records of the data folder into the game's file system and
// writes its files back whole, one transaction each. The database has the layout the Emscripten IDBFS
// file system gave it (database "/data", version 21, object store FILE_DATA keyed by path, {timestamp,
// mode, contents}), so what earlier builds stored is read as it is. Records that cannot be read, and the
// records of an earlier session this page has not read, are kept aside, never written over.
(function () {
  'use strict';

  const DB_VERSION = 21;
  const STORE = 'FILE_DATA';
  const FILE_MODE = 0o100666;
  // IndexedDB can leave an open request unanswered (a tab holding an old version, a browser bug): past
  // this, the page plays on without it and keeps trying.
  const OPEN_TIMEOUT_MS = 5000;
  // The tab that has the store writes its token here (outside the data folder's keys); a write finding
  // another tab's token there is given up: the lock went elsewhere while this tab was frozen.
  const OWNER_KEY = 'glimmospecial-owner';
  const DAMAGED_FILE = /\.damaged-\d+$/;
  const KEPT_ASIDE = /\.kept-\d+-\d+$/;

  function errorName(error) {
    return (error && error.name) || String(error);
  }

  function isFileRecord(value) {
    return (
      value !== null &&
      typeof value === 'object' &&
      (value.contents instanceof Uint8Array || value.contents instanceof ArrayBuffer) &&
      (value.mode === undefined || (value.mode & 0o170000) === 0o100000)
    );
  }
  function isDirectoryRecord(value) {
    return (
      value !== null &&
      typeof value === 'object' &&
      typeof value.mode === 'number' &&
      (value.mode & 0o170000) === 0o040000
    );
  }

  // options: dir (the data folder), dbName (the database, dir unless named), fs (a function giving
  // Emscripten's FS once it exists), token (this tab's {id, at}: a token of another tab at or after at
  // in the database means the store went there), notify(kind, detail), and reopen() when the database
  // was closed or taken away under the page and everything is to be written again.
  function create(options) {
    const dir = options.dir;
    const dbName = options.dbName || dir;
    const token = options.token;
    let db = null;
    // The database has been opened once in this page: a later open that has to create it means it was
    // deleted in between.
    let opened = false;
    // What the database holds is what this page read or wrote; otherwise an earlier session's records
    // may be there, unread, and are kept aside before being written over.
    let owned = false;
    // Keys of records that could not be read; never written over.
    const unreadable = new Set();
    // Files in the data folder that came from the database or were already reported.
    const known = new Set();
    // The last write found another tab's token.
    let takenFrom = false;

    function notify(kind, detail) {
      if (options.notify) options.notify(kind, detail);
    }

    function fs() {
      return options.fs();
    }

    function path(name) {
      return dir + '/' + name;
    }

    function localFiles() {
      const FS = fs();
      const out = [];
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const stat = FS.stat(path(name));
        if (FS.isFile(stat.mode)) out.push(name);
      }
      return out;
    }

    // --- Opening. ---
    function openDb(callback) {
      let answered = false;
      const answer = function (error, database, created) {
        if (answered) {
          if (database) database.close();
          return;
        }
        answered = true;
        clearTimeout(timer);
        callback(error, database, created);
      };
      const timer = setTimeout(function () {
        answer(new Error('IndexedDB did not answer'));
      }, OPEN_TIMEOUT_MS);
      let factory;
      try {
        factory = window.indexedDB;
      } catch (e) {
        answer(e);
        return;
      }
      if (!factory) {
        answer(new Error('this browser has no IndexedDB'));
        return;
      }
      const request = function (version) {
        let req;
        try {
          req = version === undefined ? factory.open(dbName) : factory.open(dbName, version);
        } catch (e) {
          answer(e);
          return;
        }
        let created = false;
        req.onupgradeneeded = function (event) {
          created = event.oldVersion === 0;
          const database = req.result;
          if (!database.objectStoreNames.contains(STORE)) {
            database.createObjectStore(STORE).createIndex('timestamp', 'timestamp', { unique: false });
          }
        };
        req.onsuccess = function () {
          const database = req.result;
          if (database.objectStoreNames.contains(STORE)) {
            answer(null, database, created);
          } else {
            // A database of that name without our object store: add it in a version of its own.
            const next = database.version + 1;
            database.close();
            request(next);
          }
        };
        req.onerror = function (event) {
          event.preventDefault();
          // Another build left the database at a later version: take it as it is.
          if (req.error && req.error.name === 'VersionError' && version !== undefined) request(undefined);
          else answer(req.error || new Error('IndexedDB refused to open'));
        };
      };
      request(DB_VERSION);
    }

    function adopt(database) {
      db = database;
      opened = true;
      // Another page wants the database gone or upgraded: let it, and write everything again after.
      database.onversionchange = function () {
        database.close();
        if (db === database) db = null;
        setTimeout(function () {
          options.reopen();
        }, 0);
      };
      // The browser closed it (site data cleared, storage evicted): write it again whole at once.
      database.onclose = function () {
        if (db === database) db = null;
        options.reopen();
      };
    }

    // Calls back with the open database, opening it when needed.
    function withDb(callback) {
      if (db) {
        callback(null, db);
        return;
      }
      openDb(function (error, database, created) {
        if (error) {
          callback(error);
          return;
        }
        if (created && opened && owned) notify('deleted');
        adopt(database);
        callback(null, database);
      });
    }

    // --- Reading, before the game starts. ---
    // Calls back with nothing once the files are in the data folder, or with what failed and why; the
    // game then starts on an empty store in memory, and nothing is written before it writes.
    function load(done) {
      openDb(function (error, database) {
        if (error) {
          done('IndexedDB cannot be opened', error);
          return;
        }
        adopt(database);
        const files = [];
        let tx;
        try {
          tx = database.transaction(STORE, 'readonly');
        } catch (e) {
          finishLoad(e);
          return;
        }
        const cursor = tx.objectStore(STORE).openCursor();
        cursor.onsuccess = function () {
          const at = cursor.result;
          if (!at) return;
          const key = String(at.key);
          if (key.indexOf(dir + '/') === 0 && isFileRecord(at.value)) {
            files.push({ name: key.slice(dir.length + 1), contents: at.value.contents });
          } else if (key.indexOf(dir + '/') === 0 && !isDirectoryRecord(at.value) && !KEPT_ASIDE.test(key)) {
            unreadable.add(key);
          }
          at.continue();
        };
        tx.oncomplete = function () {
          finishLoad(null, files);
        };
        tx.onabort = function () {
          finishLoad(tx.error || new Error('reading IndexedDB was aborted'));
        };
        tx.onerror = function (event) {
          event.preventDefault();
        };

        function finishLoad(readError, read) {
          if (readError) {
            done('reading IndexedDB failed', readError);
            return;
          }
          const FS = fs();
          for (const file of read) {
            if (file.name.indexOf('/') >= 0) {
              unreadable.add(path(file.name));
              continue;
            }
            const bytes = file.contents instanceof Uint8Array ? file.contents : new Uint8Array(file.contents);
            FS.writeFile(path(file.name), bytes);
            known.add(file.name);
          }
          owned = true;
          claim(database);
          if (unreadable.size > 0) notify('reset', Array.from(unreadable));
          done();
        }
      });
    }

    // This tab's token, so that a tab that lost the store without knowing writes no more.
    function claim(database) {
      try {
        const tx = database.transaction(STORE, 'readwrite');
        tx.objectStore(STORE).put(token, OWNER_KEY);
        tx.onerror = function (event) {
          event.preventDefault();
        };
      } catch (e) {
        // The first write puts it.
      }
    }

    // A store the game found damaged is moved aside by it as "<name>.damaged-<n>": the player is told.
    function checkDamaged() {
      let found = [];
      try {
        found = localFiles().filter(function (name) {
          return DAMAGED_FILE.test(name) && !known.has(name);
        });
      } catch (e) {
        return;
      }
      for (const name of found) known.add(name);
      if (found.length > 0) notify('reset', found);
    }

    // --- Writing. ---
    // Puts each file of the data folder, after keeping aside what must not be written over.
    function writeFiles(tx, existingKeys) {
      const FS = fs();
      const store = tx.objectStore(STORE);
      const names = localFiles();
      const stamp = Date.now();
      const keepAside = function (key, value) {
        let n = 1;
        while (existingKeys.has(key + '.kept-' + stamp + '-' + n)) ++n;
        store.put(value, key + '.kept-' + stamp + '-' + n);
      };
      const puts = function () {
        for (const name of names) {
          store.put(
            { timestamp: new Date(stamp), mode: FILE_MODE, contents: FS.readFile(path(name)) },
            path(name)
          );
        }
      };
      const collide = names.map(path).filter(function (key) {
        return existingKeys.has(key) && (!owned || unreadable.has(key));
      });
      if (collide.length === 0) {
        puts();
        return;
      }
      // Each record about to be written over is copied aside first, in the same transaction.
      let left = collide.length;
      for (const key of collide) {
        const get = store.get(key);
        get.onsuccess = function () {
          keepAside(key, get.result);
          if (--left === 0) puts();
        };
      }
    }

    // Writes the data folder whole in one transaction; calls finish(error, opening) once it went
    // through (error null) or failed (opening: the database could not be opened).
    function write(finish, reopened) {
      withDb(function (error, database) {
        if (error) {
          finish(error, true);
          return;
        }
        let tx;
        try {
          tx = database.transaction(STORE, 'readwrite');
        } catch (e) {
          if (db === database) db = null;
          // The connection was closed under the page: open it again once before calling it a failure.
          if (!reopened && errorName(e) === 'InvalidStateError') {
            write(finish, true);
            return;
          }
          finish(e, false);
          return;
        }
        tx.oncomplete = function () {
          finish(null);
        };
        tx.onabort = function () {
          finish(tx.error || new Error('writing IndexedDB was aborted'), false);
        };
        tx.onerror = function (event) {
          event.preventDefault();
        };
        try {
          const owner = tx.objectStore(STORE).get(OWNER_KEY);
          owner.onsuccess = function () {
            const other = owner.result;
            if (other && typeof other === 'object' && other.id !== token.id && other.at >= token.at) {
              takenFrom = true;
              tx.abort();
              return;
            }
            tx.objectStore(STORE).put(token, OWNER_KEY);
            if (owned && unreadable.size === 0) {
              writeFiles(tx, new Set());
            } else {
              const keys = tx.objectStore(STORE).getAllKeys();
              keys.onsuccess = function () {
                writeFiles(tx, new Set(keys.result.map(String)));
              };
            }
          };
        } catch (e) {
          try {
            tx.abort();
          } catch (ignored) {
            /* already finished */
          }
          finish(e, false);
        }
      });
    }

    return {
      load: load,
      write: write,
      checkDamaged: checkDamaged,
      // A write went through: what the database holds is this page's now.
      written: function () {
        owned = true;
        unreadable.clear();
      },
      // Whether what the database holds is what this page read or wrote.
      owned: function () {
        return owned;
      },
      // Whether a write found that another tab has the store.
      taken: function () {
        return takenFrom;
      },
      open: function () {
        return db !== null;
      },
    };
  }

  window.GlimmoStore = window.GlimmoStore || {};
  window.GlimmoStore.files = {
    create: create,
    errorName: errorName,
    DB_VERSION: DB_VERSION,
    STORE: STORE,
    OWNER_KEY: OWNER_KEY,
  };
})();
