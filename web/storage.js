// The game's store on IndexedDB: the files of the data folder are read from it before the game starts and
// written to it whole after every durable write, one tab at a time. Nothing here fails in silence:
// without IndexedDB, or when it is refused, the game plays on what it has in memory; a write that fails
// is tried again until it goes through; records that cannot be read, and the files of a store the game
// found damaged, are kept aside, never written over. Each of these is reported through options.notify.
// Its parts are in storage/: the files on IndexedDB (files.js), the tab lock (lock.js), and the writes
// and their retries (retries.js); this joins them.
(function () {
  'use strict';

  // options: dir (the data folder), fs (a function giving Emscripten's FS once it exists), notify(kind),
  // busy(playHere) when another tab plays, stopping() and stopped(why) when this tab must stop.
  function create(options) {
    // at: when this tab got the store; a token older than that is a closed tab's.
    const token = { id: Math.random().toString(36).slice(2), at: Date.now() };
    const files = GlimmoStore.files.create({
      dir: options.dir,
      dbName: options.dbName,
      fs: options.fs,
      token: token,
      notify: options.notify,
      reopen: function () {
        if (!lock.stopped()) writes.sync();
      },
    });
    const writes = GlimmoStore.retries.create({
      write: function (finish) {
        files.write(finish);
      },
      written: files.written,
      owned: files.owned,
      taken: files.taken,
      lost: function () {
        lock.lost();
      },
      mayWrite: function () {
        return lock.mayWrite();
      },
      stopped: function () {
        return lock.stopped();
      },
      checkDamaged: files.checkDamaged,
      notify: options.notify,
    });
    const lock = GlimmoStore.lock.create({
      token: token,
      flush: writes.flush,
      busy: options.busy,
      stopping: options.stopping,
      stopped: options.stopped,
    });

    // Before the game starts: the lock, then the files. takeOverAtOnce skips asking (the player already
    // chose to play here).
    function start(done, takeOverAtOnce) {
      lock.start(function () {
        files.load(function (what, why) {
          if (what) writes.openFailed(what, why);
          done();
        });
      }, takeOverAtOnce);
    }

    return {
      start: start,
      sync: writes.sync,
      synced: writes.synced,
      checkDamaged: files.checkDamaged,
      // For tests and the curious: where the store stands.
      state: function () {
        const at = writes.state();
        return {
          dirty: at.dirty,
          syncing: at.syncing,
          failure: at.failure,
          owned: files.owned(),
          open: files.open(),
          holding: lock.holding(),
          stopped: lock.stopped(),
        };
      },
    };
  }

  window.GlimmoStorage = {
    create: create,
    DB_VERSION: GlimmoStore.files.DB_VERSION,
    STORE: GlimmoStore.files.STORE,
  };
})();
