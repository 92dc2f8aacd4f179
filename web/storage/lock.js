// The store, one tab at a time (the Web Locks API): the tab that holds the lock writes; a tab that opens
// while another plays asks the player, and one that is to play here asks the other (a broadcast) to save
// and let go, and takes the lock anyway when the other does not answer in time.
(function () {
  'use strict';

  const LOCK_NAME = 'glimmospecial-store';
  const CHANNEL_NAME = 'glimmospecial-tabs';
  // A tab that asked to play here waits this long for the other tab to save and let go before it takes
  // the store anyway (the other tab may be frozen in the background).
  const STEAL_AFTER_MS = 4000;

  // options: token (this tab's {id, at}: at is set when this tab gets the lock), flush(done) saves what
  // is left before the lock goes to another tab (retries.js), busy(playHere) when another tab plays,
  // stopping() and stopped(why) when this tab must stop ('taken' or 'elsewhere').
  function create(options) {
    const token = options.token;
    let stopped = false,
      holding = false;
    let releaseLock = null;
    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL_NAME) : null;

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
      options.flush(function () {
        stopped = true;
        holding = false;
        if (releaseLock) releaseLock();
        if (options.stopped) options.stopped('elsewhere');
      });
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
          if (GlimmoStore.files.errorName(error) !== 'AbortError' || got) lost();
        });
      if (!waiting) return;
      setTimeout(function () {
        if (got) return;
        waiting.abort();
        navigator.locks.request(LOCK_NAME, { steal: true }, onGranted).catch(lost);
      }, STEAL_AFTER_MS);
    }

    // Calls granted() once this tab has the store. takeOverAtOnce skips asking (the player already
    // chose to play here).
    function start(granted, takeOverAtOnce) {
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
      lost: lost,
      // Whether this tab may write: it holds the store and was not stopped.
      mayWrite: function () {
        return !stopped && holding;
      },
      holding: function () {
        return holding;
      },
      stopped: function () {
        return stopped;
      },
    };
  }

  window.GlimmoStore = window.GlimmoStore || {};
  window.GlimmoStore.lock = {
    create: create,
    LOCK_NAME: LOCK_NAME,
    CHANNEL_NAME: CHANNEL_NAME,
    STEAL_AFTER_MS: STEAL_AFTER_MS,
  };
})();
