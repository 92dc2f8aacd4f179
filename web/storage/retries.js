// The store's writes and their retries: one write at a time, a durable write made while one is under
// way starts one more after it, and a write that fails (no room, the database deleted or closed under the
// page) is tried again on the next write and on a timer until it goes through. The player is told once
// of each kind of failure, and that the game is saved again once it is.
(function () {
  'use strict';

  // A write that failed is tried again after this long, as long as it keeps failing.
  const RETRY_MS = 3000;

  // What a failure means for the player: 'quota' (no room), 'unavailable' (no IndexedDB, or refused),
  // 'failed' (anything else).
  function failureKind(error, opening) {
    const name = GlimmoStore.files.errorName(error);
    if (name === 'QuotaExceededError' || /quota/i.test(String(error && error.message))) return 'quota';
    return opening ? 'unavailable' : 'failed';
  }

  // options: write(finish) writes the store once and calls finish(error, opening) (files.js);
  // written() after a write went through; owned() whether the database holds what this page read or
  // wrote; taken() whether a write found another tab has the store, then lost() is called;
  // mayWrite() and stopped() (lock.js); checkDamaged() before each write; notify(kind).
  function create(options) {
    let dirty = false,
      syncing = false,
      again = false;
    let failure = null,
      retryTimer = null;
    let waiters = [];
    let finished = null;

    function notify(kind, detail) {
      if (options.notify) options.notify(kind, detail);
    }

    function scheduleRetry() {
      clearTimeout(retryTimer);
      retryTimer = setTimeout(function () {
        retryTimer = null;
        // Nothing is written before the game has written something: a store that could not be read at
        // the start is not replaced by an empty one.
        if (!options.stopped() && !syncing && dirty) run();
      }, RETRY_MS);
    }

    function run() {
      if (!options.mayWrite()) return;
      syncing = true;
      again = false;
      options.write(finish);
    }

    function finish(error, opening) {
      if (!syncing) return;
      syncing = false;
      if (options.taken()) {
        const left = waiters;
        waiters = [];
        left.forEach(function (waiter) {
          waiter.reject(new Error('another tab has the store'));
        });
        options.lost();
        return;
      }
      if (!error) {
        options.written();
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
        waiter.reject(new Error('the store is not on IndexedDB: ' + GlimmoStore.files.errorName(error)));
      });
      scheduleRetry();
      if (finished) finished();
    }

    // The store could not be opened or read at the start: the player is told, and it is tried again.
    function openFailed(what, why) {
      console.warn('store: ' + what, why);
      failure = failureKind(why, true);
      notify(failure);
      scheduleRetry();
    }

    // After each durable write (and when the page goes to the background).
    function sync() {
      options.checkDamaged();
      if (options.stopped()) return;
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
      if (options.stopped()) return Promise.reject(new Error('this tab no longer keeps the store'));
      if (!dirty && !syncing) {
        return options.owned()
          ? Promise.resolve()
          : Promise.reject(new Error('the store could not be read from IndexedDB'));
      }
      return new Promise(function (resolve, reject) {
        waiters.push({ resolve: resolve, reject: reject });
        if (!syncing) run();
      });
    }

    // Writes what is left, then calls done: at once when nothing is, otherwise once the writes went
    // through or failed.
    function flush(done) {
      const letGo = function () {
        finished = null;
        done();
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

    return {
      sync: sync,
      synced: synced,
      flush: flush,
      openFailed: openFailed,
      state: function () {
        return { dirty: dirty, syncing: syncing, failure: failure };
      },
    };
  }

  window.GlimmoStore = window.GlimmoStore || {};
  window.GlimmoStore.retries = { create: create, failureKind: failureKind, RETRY_MS: RETRY_MS };
})();
