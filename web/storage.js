// The game's store on IndexedDB: the files of the data folder are read from it before the game starts and
// written to it whole after every durable write, one tab at a time (the Web Locks API). Nothing here fails
// in silence: without IndexedDB, or when it is refused, the game plays on what it has in memory; a write
// that fails (no room, the database deleted or closed under the page) is tried again on the next write and
// on a timer until it goes through; records that cannot be read, and the files of a store the game found
// damaged, are kept aside, never written over. Each of these is reported through options.notify.
//
// The database has the layout the Emscripten IDBFS file system gave it (database "/data", version 21,
// object store FILE_DATA keyed by path, {timestamp, mode, contents}), so what earlier builds stored is
// read as it is.
(function () {
  'use strict';

  const DB_VERSION = 21;
  const STORE = 'FILE_DATA';
  const FILE_MODE = 0o100666;
  const LOCK_NAME = 'glimmospecial-store';
  const CHANNEL_NAME = 'glimmospecial-tabs';
  // A write that failed is tried again after this long, as long as it keeps failing.
  const RETRY_MS = 3000;
  // IndexedDB can leave an open request unanswered (a tab holding an old version, a browser bug): past
  // this, the page plays on without it and keeps trying.
  const OPEN_TIMEOUT_MS = 5000;
  // A tab that asked to play here waits this long for the other tab to save and let go before it takes
  // the store anyway (the other tab may be frozen in the background).
  const STEAL_AFTER_MS = 4000;
  // The tab that has the store writes its token here (outside the data folder's keys); a write finding
  // another tab's token there is given up: the lock went elsewhere while this tab was frozen.
  const OWNER_KEY = 'glimmospecial-owner';
  const DAMAGED_FILE = /\.damaged-\d+$/;
  const KEPT_ASIDE = /\.kept-\d+-\d+$/;

  function errorName(error) {
    return (error && error.name) || String(error);
  }

  // What a failure means for the player: 'quota' (no room), 'unavailable' (no IndexedDB, or refused),
  // 'failed' (anything else).
  function failureKind(error, opening) {
    const name = errorName(error);
    if (name === 'QuotaExceededError' || /quota/i.test(String(error && error.message))) return 'quota';
    return opening ? 'unavailable' : 'failed';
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

  // options: dir (the data folder), fs (a function giving Emscripten's FS once it exists), notify(kind),
  // busy(playHere) when another tab plays, stopping() and stopped(why) when this tab must stop.
  function create(options) {
    const dir = options.dir;
    const dbName = options.dbName || dir;
    let db = null;
    // at: when this tab got the store; a token older than that is a closed tab's.
    const token = { id: Math.random().toString(36).slice(2), at: Date.now() };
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
    let dirty = false,
      syncing = false,
      again = false,
      stopped = false,
      holding = false;
    let failure = null,
      retryTimer = null,
      releaseLock = null;
    let waiters = [];
    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL_NAME) : null;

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
          if (!stopped) sync();
        }, 0);
      };
      // The browser closed it (site data cleared, storage evicted): write it again whole at once.
      database.onclose = function () {
        if (db === database) db = null;
        if (!stopped) sync();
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
    function load(done) {
      openDb(function (error, database) {
        // The game starts on an empty store in memory; nothing is written before it writes.
        const failed = function (what, why) {
          console.warn('store: ' + what, why);
          failure = failureKind(why, true);
          notify(failure);
          scheduleRetry();
          done();
        };
        if (error) {
          failed('IndexedDB cannot be opened', error);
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
            failed('reading IndexedDB failed', readError);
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
    function scheduleRetry() {
      clearTimeout(retryTimer);
      retryTimer = setTimeout(function () {
        retryTimer = null;
        // Nothing is written before the game has written something: a store that could not be read at
        // the start is not replaced by an empty one.
        if (!stopped && !syncing && dirty) run();
      }, RETRY_MS);
    }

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

    function run(reopened) {
      if (stopped || !holding) return;
      syncing = true;
      again = false;
      write(reopened);
    }

    function write(reopened) {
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
            write(true);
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

    let finished = null;
    // The last write found another tab's token.
    let takenFrom = false;
    function finish(error, opening) {
      if (!syncing) return;
      syncing = false;
      if (takenFrom) {
        const left = waiters;
        waiters = [];
        left.forEach(function (waiter) {
          waiter.reject(new Error('another tab has the store'));
        });
        lost();
        return;
      }
      if (!error) {
        owned = true;
        unreadable.clear();
        clearTimeout(retryTimer);
        if (failure) {
          failure = null;
          notify('saved');
        }
        if (again) {
          run();
          return;
        }
        dirty = false;
        const done = waiters;
        waiters = [];
        done.forEach(function (waiter) {
          waiter.resolve();
        });
        if (finished) finished();
        return;
      }
      console.warn('store: writing IndexedDB failed', error);
      const kind = failureKind(error, opening);
      if (kind !== failure) {
        failure = kind;
        notify(kind);
      }
      const failedWaiters = waiters;
      waiters = [];
      failedWaiters.forEach(function (waiter) {
        waiter.reject(new Error('the store is not on IndexedDB: ' + errorName(error)));
      });
      scheduleRetry();
      if (finished) finished();
    }

    // After each durable write (and when the page goes to the background).
    function sync() {
      checkDamaged();
      if (stopped) return;
      dirty = true;
      if (syncing) {
        again = true;
        return;
      }
      run();
    }

    // Resolves once every durable write so far is on IndexedDB; rejects when the write that carries
    // them fails (they stay in memory, and are written when the store takes writes again).
    function synced() {
      if (stopped) return Promise.reject(new Error('this tab no longer keeps the store'));
      if (!dirty && !syncing) {
        return owned
          ? Promise.resolve()
          : Promise.reject(new Error('the store could not be read from IndexedDB'));
      }
      return new Promise(function (resolve, reject) {
        waiters.push({ resolve: resolve, reject: reject });
        if (!syncing) run();
      });
    }

    // --- One tab at a time. ---
    function hold(granted) {
      holding = true;
      token.at = Date.now();
      granted();
      return new Promise(function (resolve) {
        releaseLock = resolve;
      });
    }

    function lost() {
      // The lock went to another tab without this one letting go: it must not write any more.
      if (!holding) return;
      holding = false;
      stopped = true;
      if (options.stopping) options.stopping();
      if (options.stopped) options.stopped('taken');
    }

    // Saves what is left, stops writing and lets the other tab have the store.
    function handOver() {
      if (!holding || stopped) return;
      if (options.stopping) options.stopping();
      const letGo = function () {
        finished = null;
        stopped = true;
        holding = false;
        if (releaseLock) releaseLock();
        if (options.stopped) options.stopped('elsewhere');
      };
      if (!syncing && !dirty) {
        letGo();
        return;
      }
      finished = function () {
        if (syncing) return;
        if (dirty && !failure) {
          run();
          return;
        }
        letGo();
      };
      if (!syncing) run();
    }

    if (channel) {
      channel.onmessage = function (event) {
        if (event.data && event.data.type === 'take-over') handOver();
      };
    }

    function takeOver(granted) {
      if (channel) channel.postMessage({ type: 'take-over' });
      const waiting = typeof AbortController === 'function' ? new AbortController() : null;
      let got = false;
      const onGranted = function () {
        got = true;
        return hold(granted);
      };
      navigator.locks
        .request(LOCK_NAME, waiting ? { signal: waiting.signal } : {}, onGranted)
        .catch(function (error) {
          if (errorName(error) !== 'AbortError' || got) lost();
        });
      if (!waiting) return;
      setTimeout(function () {
        if (got) return;
        waiting.abort();
        navigator.locks.request(LOCK_NAME, { steal: true }, onGranted).catch(lost);
      }, STEAL_AFTER_MS);
    }

    // Before the game starts: the lock, then the files. takeOverAtOnce skips asking (the player already
    // chose to play here).
    function start(done, takeOverAtOnce) {
      const granted = function () {
        load(done);
      };
      if (!navigator.locks || typeof navigator.locks.request !== 'function') {
        holding = true;
        granted();
        return;
      }
      if (takeOverAtOnce) {
        takeOver(granted);
        return;
      }
      navigator.locks
        .request(LOCK_NAME, { ifAvailable: true }, function (lock) {
          if (lock) return hold(granted);
          if (options.busy)
            options.busy(function () {
              takeOver(granted);
            });
          return undefined;
        })
        .catch(lost);
    }

    return {
      start: start,
      sync: sync,
      synced: synced,
      checkDamaged: checkDamaged,
      // For tests and the curious: where the store stands.
      state: function () {
        return {
          dirty: dirty,
          syncing: syncing,
          failure: failure,
          owned: owned,
          open: db !== null,
          holding: holding,
          stopped: stopped,
        };
      },
    };
  }

  window.GlimmoStorage = { create: create, DB_VERSION: DB_VERSION, STORE: STORE };
})();
