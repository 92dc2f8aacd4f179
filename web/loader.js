// The page's loader: fetches the program and the first menu's pack of assets with one progress bar in the
// page's language, writes each pack into the game's file system, and registers the service worker that
// keeps the files for the next launch. Once the game runs, the other packs of the page's language come
// one at a time in the background, in the order the current screen makes likely; a pack a screen waits
// for comes first, with nothing else on the network meanwhile (a background fetch under way is stopped
// and taken up again after). The other language's packs are fetched only by a page in that language.
// The build (tools/web/package.py) describes its files in window.glimmoBuild.
(function () {
  'use strict';

  const ASSETS_DIR = '/assets';
  // A game's pack that takes longer than this shows its progress over the canvas.
  const SHOW_WAIT_MS = 300;
  // A pack the server refuses is tried this many times in all; one that the network cannot bring is tried
  // until it can (a game's screen waits for it), each try at most RETRY_MAX_MS after the last.
  const PACK_TRIES = 3;
  const RETRY_MS = 1500;
  const RETRY_MAX_MS = 5000;
  // The time left is guessed once this much of the load has passed.
  const ESTIMATE_AFTER_MS = 1000;
  const NOTICE_MS = 4000;
  // A background pack that fails is tried again after this long (and when a screen asks for it).
  const BACKGROUND_RETRY_MS = 10000;
  // The throughput for the time left is measured over the last this many milliseconds of downloading.
  const METER_WINDOW_MS = 8000;

  const TEXTS = {
    zh: {
      title: '闪闪星光',
      subtitle: 'GlimmoSpecial',
      loading: '正在加载',
      left: (mb) => '还剩 ' + mb + ' MB',
      seconds: (s) => '约 ' + s + ' 秒',
      starting: '正在启动…',
      game: '正在加载游戏',
      failed: '无法下载游戏。请检查网络后重新加载页面。',
      packFailed: '游戏文件下载失败。请重新加载页面。',
      offline: '没有网络：网络恢复后游戏将自动打开。',
    },
    en: {
      title: 'GlimmoSpecial',
      subtitle: 'Glimmo · Pop the stars',
      loading: 'Loading',
      left: (mb) => mb + ' MB left',
      seconds: (s) => 'about ' + s + ' s',
      starting: 'Starting…',
      game: 'Loading the game',
      failed: 'The game could not be downloaded. Check the connection and reload the page.',
      packFailed: "The game's files could not be downloaded. Please reload the page.",
      offline: 'No network: the game opens as soon as it is back.',
    },
  };

  // The page's language, the one rule every script of the page asks: ?lang=zh or ?lang=en, otherwise the
  // browser's first language, Chinese for a Chinese one (zh, zh-CN, zh-TW, ...) and English for any other.
  function pickLanguage(params, browserLanguages) {
    const asked = params.get('lang');
    if (asked === 'zh' || asked === 'en') return asked;
    const first = String((browserLanguages && browserLanguages[0]) || '').toLowerCase();
    return first.startsWith('zh') ? 'zh' : 'en';
  }
  function browserLanguages() {
    return navigator.languages && navigator.languages.length
      ? navigator.languages
      : [navigator.language || ''];
  }
  const language = pickLanguage(new URLSearchParams(location.search), browserLanguages());
  const texts = TEXTS[language];
  document.documentElement.lang = language;
  // The game's canvas is named in the page's language for screen readers.
  const gameCanvas = document.getElementById('canvas');
  if (gameCanvas)
    gameCanvas.setAttribute('aria-label', language === 'zh' ? '闪闪星光游戏' : 'GlimmoSpecial game');

  const build = window.glimmoBuild || null;
  // ?prefetch=0: packs come only when a screen asks for them (the page's tests of a first open use it).
  const prefetch = new URLSearchParams(location.search).get('prefetch') !== '0';
  const startedAt = performance.now();

  // --- What is loading, for the bar: each file's share of the bytes on the wire. ---
  function Progress() {
    this.parts = [];
  }
  Progress.prototype.add = function (name) {
    const part = { wire: build.wire[name] || 0, size: build.bytes[name] || 1, got: 0 };
    this.parts.push(part);
    return part;
  };
  Progress.prototype.left = function () {
    return this.parts.reduce((sum, p) => sum + p.wire * Math.max(0, 1 - p.got / p.size), 0);
  };
  Progress.prototype.total = function () {
    return this.parts.reduce((sum, p) => sum + p.wire, 0);
  };

  // --- The network as measured so far: bytes that arrived while something was downloading, over the
  // time something was, and how long an answer takes to start. Every fetch of the page counts. ---
  const meter = {
    active: 0,
    since: 0,
    samples: [], // [milliseconds of downloading so far, bytes so far]
    busyMs: 0,
    bytes: 0,
    firstByteMs: [],
    busy() {
      return this.busyMs + (this.active ? performance.now() - this.since : 0);
    },
    begin() {
      if (this.active++ === 0) this.since = performance.now();
    },
    end() {
      if (--this.active === 0) this.busyMs += performance.now() - this.since;
    },
    got(bytes) {
      this.bytes += bytes;
      this.samples.push([this.busy(), this.bytes]);
      const from = this.busy() - METER_WINDOW_MS;
      while (this.samples.length > 2 && this.samples[1][0] < from) this.samples.shift();
    },
    answered(ms) {
      this.firstByteMs.push(ms);
      if (this.firstByteMs.length > 8) this.firstByteMs.shift();
    },
    // Bytes a millisecond, or 0 while too little is known.
    rate() {
      if (this.samples.length < 2) return 0;
      const [t0, b0] = this.samples[0],
        [t1, b1] = this.samples[this.samples.length - 1];
      return t1 - t0 >= ESTIMATE_AFTER_MS / 2 && b1 > b0 ? (b1 - b0) / (t1 - t0) : 0;
    },
    // The wait for bytes not yet asked for: a round trip, then the bytes at the measured rate.
    estimateMs(bytesLeft, started) {
      const rate = this.rate();
      if (!rate) return 0;
      const answers = this.firstByteMs.slice().sort((a, b) => a - b);
      const answer = started || !answers.length ? 0 : answers[answers.length >> 1];
      return answer + bytesLeft / rate;
    },
  };

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(bytes >= 1e7 ? 0 : 1);
  }
  function describe(progress, since) {
    const left = progress.left(),
      total = progress.total();
    let text = texts.left(megabytes(left));
    const started = progress.parts.some((p) => p.got > 0);
    const ms = meter.estimateMs(left, started);
    if (
      left > 0 &&
      ms > 0 &&
      (performance.now() - since > ESTIMATE_AFTER_MS || meter.busy() > ESTIMATE_AFTER_MS)
    ) {
      text += ' · ' + texts.seconds(Math.max(1, Math.ceil(ms / 1000)));
    }
    return { share: total > 0 ? 1 - left / total : 1, text };
  }

  // Reads a response to its end, counting the bytes as they come.
  async function readAll(response, part, onBytes) {
    if (!response.body || !response.body.getReader) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      part.got = bytes.length;
      onBytes();
      return bytes;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    meter.begin();
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        length += value.length;
        part.got = length;
        meter.got(value.length);
        onBytes();
      }
    } finally {
      meter.end();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }
  // Every fetch of a page file, for the tests: the file, when it was asked for and when it ended (page
  // clock, ms), whether nobody waited for it, how it ended, and whether the service worker saw it.
  const fetchLog = [];
  const unkept = new Set(); // files fetched before a service worker controlled the page
  async function fetchOk(name, options = {}) {
    const entry = {
      file: name,
      at: performance.now(),
      end: -1,
      background: !!options.background,
      result: '',
      worker: !!(navigator.serviceWorker && navigator.serviceWorker.controller),
    };
    fetchLog.push(entry);
    if (!entry.worker) unkept.add(name);
    let response;
    try {
      response = await fetch(name, options.signal ? { signal: options.signal } : undefined);
    } catch (error) {
      entry.end = performance.now();
      entry.result = error.name === 'AbortError' ? 'stopped' : 'failed';
      throw error;
    }
    meter.answered(performance.now() - entry.at);
    if (!response.ok) {
      entry.end = performance.now();
      entry.result = 'HTTP ' + response.status;
      const error = new Error(name + ': HTTP ' + response.status);
      error.refused = true;
      throw error;
    }
    response.logEntry = entry;
    return response;
  }
  async function fetchBytes(name, part, onBytes, options = {}) {
    const response = await fetchOk(name, options);
    const entry = response.logEntry;
    try {
      const bytes = await readAll(response, part, onBytes);
      entry.result = 'ok';
      return bytes;
    } catch (error) {
      entry.result = error.name === 'AbortError' ? 'stopped' : 'failed';
      throw error;
    } finally {
      entry.end = performance.now();
    }
  }

  // --- The loading screen. ---
  const loading = document.getElementById('loading');
  const bar = document.getElementById('progress-bar');
  const status = document.getElementById('status');
  function buildScreen() {
    if (!loading || document.getElementById('loading-title')) return;
    const title = document.createElement('div');
    title.id = 'loading-title';
    title.textContent = texts.title;
    const subtitle = document.createElement('div');
    subtitle.id = 'loading-subtitle';
    subtitle.textContent = texts.subtitle;
    loading.insertBefore(subtitle, loading.firstChild);
    loading.insertBefore(title, subtitle);
  }
  function showProgress(label, progress, since) {
    const now = describe(progress, since);
    if (bar) bar.style.width = (100 * now.share).toFixed(1) + '%';
    if (status) status.textContent = label + ' · ' + now.text;
  }

  // --- Packs: one file per pack and language, every file of it written where the game reads it. ---
  const loaded = new Set();
  const inFlight = new Map();
  function dirname(path) {
    return path.slice(0, path.lastIndexOf('/'));
  }
  function writePack(pack, bytes) {
    for (const [path, offset, length] of pack.files) {
      const full = ASSETS_DIR + '/' + path;
      FS.mkdirTree(dirname(full));
      FS.writeFile(full, bytes.subarray(offset, offset + length));
    }
    // The same bytes named at several paths (one font at three) are kept once.
    for (const [path, target] of pack.links) {
      const full = ASSETS_DIR + '/' + path;
      FS.mkdirTree(dirname(full));
      FS.symlink(ASSETS_DIR + '/' + target, full);
    }
  }
  function packOf(name) {
    return build && build.packs[name] ? build.packs[name][language] : null;
  }
  // onOffline(true) when a try failed for want of a network, onOffline(false) when one goes through.
  // A background fetch is tried once, and stops when its signal says so.
  async function fetchPack(
    name,
    progress,
    onBytes,
    untilOnline = false,
    onOffline = () => {},
    background = null
  ) {
    const pack = packOf(name);
    const part = progress.add(pack.file);
    let delay = RETRY_MS;
    for (let attempt = 1; ; ++attempt) {
      try {
        part.got = 0;
        if (untilOnline && navigator.onLine === false) onOffline(true);
        const bytes = await fetchBytes(
          pack.file,
          part,
          onBytes,
          background ? { background: true, signal: background.signal } : {}
        );
        onOffline(false);
        return bytes;
      } catch (error) {
        if (background) throw error;
        const waitForNetwork = untilOnline && !error.refused;
        if (!waitForNetwork && attempt >= PACK_TRIES) throw error;
        if (waitForNetwork) onOffline(true);
        await new Promise((resolve) => setTimeout(resolve, delay));
        delay = Math.min(RETRY_MAX_MS, delay * 2);
      }
    }
  }

  // --- A game's pack, fetched when the game asks for it; the game waits meanwhile. ---
  let wait = null; // the element over the canvas while a game's pack loads
  function waitElement() {
    if (!wait) {
      wait = document.createElement('div');
      wait.id = 'pack-wait';
      wait.setAttribute('role', 'status');
      wait.innerHTML =
        '<div class="pack-bar"><div class="pack-bar-fill"></div></div><div class="pack-status"></div>';
      wait.hidden = true;
      document.body.appendChild(wait);
    }
    return wait;
  }
  function waitedFor() {
    return Array.from(inFlight.values()).filter((e) => !e.background);
  }
  function notice(text) {
    const element = waitElement();
    element.hidden = false;
    element.querySelector('.pack-bar').hidden = true;
    element.querySelector('.pack-status').textContent = text;
    setTimeout(() => {
      if (!waitedFor().length) element.hidden = true;
    }, NOTICE_MS);
  }
  // Shows the wait over the canvas for an entry a screen waits for: the bar, what is left and the time it
  // should take at the throughput measured so far, or that the network is gone.
  function watch(entry) {
    const element = waitElement();
    const since = performance.now();
    clearTimeout(entry.timer);
    const show = () => {
      // A wait that is over shows nothing (its box may already be another wait's, or hidden).
      if (entry.done) return;
      element.hidden = false;
      if (entry.offline) {
        element.querySelector('.pack-bar').hidden = true;
        element.querySelector('.pack-status').textContent = texts.offline;
        return;
      }
      element.querySelector('.pack-bar').hidden = false;
      const parts = waitedFor().reduce((all, e) => all.concat(e.progress.parts), []);
      const progress = Object.assign(new Progress(), { parts });
      const now = describe(progress, since);
      element.querySelector('.pack-bar-fill').style.width = (100 * now.share).toFixed(1) + '%';
      element.querySelector('.pack-status').textContent = texts.game + ' · ' + now.text;
    };
    entry.show = () => {
      if (!element.hidden) show();
    };
    entry.timer = setTimeout(show, SHOW_WAIT_MS);
    if (entry.offline) show();
  }
  function startGroup(name, background) {
    const entry = {
      progress: new Progress(),
      background,
      offline: false,
      show: () => {},
      timer: 0,
      done: false,
      stop: background ? new AbortController() : null,
    };
    const onOffline = (now) => {
      entry.offline = now;
      if (now && !entry.background) {
        clearTimeout(entry.timer);
        entry.show = () => {};
        watch(entry);
      }
    };
    entry.promise = fetchPack(name, entry.progress, () => entry.show(), !background, onOffline, entry.stop)
      .then((bytes) => {
        writePack(packOf(name), bytes);
        loaded.add(name);
      })
      .finally(() => {
        entry.done = true;
        clearTimeout(entry.timer);
        inFlight.delete(name);
        if (!waitedFor().length && wait) wait.hidden = true;
        if (!entry.background || !waitedFor().length) background_.wake();
      });
    inFlight.set(name, entry);
    if (!background) {
      yieldNetwork(name);
      // (fetchPack may have shown the wait already: no network.)
      if (!entry.offline) watch(entry);
    }
    return entry;
  }
  // A screen waits for these files: nothing else stays on the network meanwhile.
  function yieldNetwork(name) {
    for (const [other, entry] of inFlight) {
      if (other !== name && entry.background) entry.stop.abort();
    }
  }
  function loadGroup(name) {
    if (loaded.has(name)) return Promise.resolve();
    if (!packOf(name)) return Promise.reject(new Error('no pack ' + name));
    background_.near(name);
    const running = inFlight.get(name);
    if (running && !running.background) return running.promise;
    if (running) {
      // Fetched in the background already: the screen now waits for it, alone on the network. Should
      // that fetch fail, the screen's own (tried again as long as it takes) follows.
      running.background = false;
      yieldNetwork(name);
      watch(running);
      return running.promise.catch(() => loadGroup(name));
    }
    return startGroup(name, false).promise;
  }
  // The game's question: are this group's files there? If not, they are fetched and the game told.
  function filesForGame(name) {
    if (!packOf(name) || loaded.has(name)) return true;
    const running = inFlight.get(name);
    if (!running || running.background) {
      loadGroup(name).then(
        () => {
          Module.ccall('glimmoFilesArrived', null, ['string'], [name]);
        },
        (error) => {
          console.warn('pack ' + name + ': ' + error.message);
          Module.ccall('glimmoFilesFailed', null, ['string'], [name]);
          notice(texts.packFailed);
        }
      );
    }
    return false;
  }

  // --- The background: the packs of the page's language nobody waits for yet, one at a time, and the
  // files fetched before the service worker controlled the page fetched again through it (from the
  // browser's cache) so that it keeps them. ---
  const background_ = {
    running: false,
    here: null, // the pack of the screen the player is on: its games come first
    failedAt: new Map(),
    wakeUp: null,
    done: false,
    near(name) {
      this.here = name;
    },
    wake() {
      if (this.wakeUp) this.wakeUp();
    },
    sleep(ms) {
      return new Promise((resolve) => {
        const timer = ms > 0 ? setTimeout(resolve, ms) : 0;
        this.wakeUp = () => {
          clearTimeout(timer);
          this.wakeUp = null;
          resolve();
        };
      });
    },
    order() {
      const names = [].concat(
        (build.next || {})[this.here] || [],
        (build.next || {})[build.firstPack] || [],
        Object.keys(build.packs)
      );
      return names.filter(
        (n, i) => names.indexOf(n) === i && packOf(n) && !loaded.has(n) && !inFlight.has(n)
      );
    },
    controlled() {
      return !!(navigator.serviceWorker && navigator.serviceWorker.controller);
    },
    async run() {
      if (this.running || !build || !prefetch) return;
      this.running = true;
      for (;;) {
        const waits = waitedFor();
        if (waits.length) {
          await Promise.allSettled(waits.map((e) => e.promise));
          continue;
        }
        const now = performance.now();
        const next = this.order().find(
          (n) => !(now - (this.failedAt.get(n) || -Infinity) < BACKGROUND_RETRY_MS)
        );
        if (next) {
          const entry = startGroup(next, true);
          await entry.promise.then(
            () => this.failedAt.delete(next),
            (error) => {
              if (error.name !== 'AbortError') this.failedAt.set(next, performance.now());
            }
          );
          continue;
        }
        if (this.controlled() && unkept.size) {
          const file = unkept.values().next().value;
          unkept.delete(file);
          try {
            const response = await fetchOk(file, { background: true });
            await response.arrayBuffer();
            response.logEntry.result = 'ok';
            response.logEntry.end = performance.now();
          } catch {
            unkept.add(file);
            await this.sleep(BACKGROUND_RETRY_MS);
          }
          continue;
        }
        const left = this.order();
        this.done = !left.length && !unkept.size && this.controlled();
        if (this.done) break;
        // A pack that failed lately, or a worker not in control yet: wait for a while or for news.
        await this.sleep(left.length ? BACKGROUND_RETRY_MS : 0);
      }
      this.running = false;
    },
  };
  if (build && navigator.serviceWorker) {
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      background_.wake();
      background_.run();
    });
  }

  // --- The service worker: the files of this build kept for the next launch, offline too. ---
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !build) return;
    // The icons are kept by the worker as they pass, last.
    for (const icon of build.icons || []) unkept.add(icon);
    navigator.serviceWorker
      .register('sw.js')
      .catch((error) => console.warn('service worker: ' + error.message));
  }

  // --- Start: the program's files and the first pack are fetched at once, in parallel, right after the
  // loading screen's first frame is on screen (a hidden page, which draws no frames, fetches at once). ---
  const downloads = {};
  const firstProgress = build ? new Progress() : null;
  let screenShown = false;
  let gameStarted = false;
  function firstBytes() {
    if (screenShown) showProgress(texts.loading, firstProgress, startedAt);
  }
  const firstFrame = new Promise((resolve) => {
    if (document.visibilityState === 'hidden' || typeof requestAnimationFrame !== 'function') resolve();
    else requestAnimationFrame(() => setTimeout(resolve, 0));
  });
  if (build) {
    buildScreen();
    screenShown = true;
    const wasmName = build.files['glimmospecial.wasm'];
    const wasmPart = firstProgress.add(wasmName);
    // The program compiles while it downloads; one copy of the stream is only counted.
    downloads.wasm = firstFrame
      .then(() => fetchOk(wasmName))
      .then((response) => {
        if (!response.body || !response.body.tee || !WebAssembly.compileStreaming) {
          return readAll(response, wasmPart, firstBytes).then((bytes) => WebAssembly.compile(bytes));
        }
        // From the service worker's cache there is nothing to wait for, and the response itself lets the
        // browser keep the compiled code for the next launch.
        if (navigator.serviceWorker && navigator.serviceWorker.controller) {
          wasmPart.got = wasmPart.size;
          return WebAssembly.compileStreaming(response);
        }
        const [compiled, counted] = response.body.tee();
        readAll(new Response(counted), wasmPart, firstBytes).catch(() => {});
        return WebAssembly.compileStreaming(
          new Response(compiled, { headers: { 'Content-Type': 'application/wasm' } })
        );
      });
    const jsName = build.files['glimmospecial.js'];
    const jsPart = firstProgress.add(jsName);
    downloads.js = firstFrame.then(() => fetchBytes(jsName, jsPart, firstBytes));
    downloads.firstPack = firstFrame.then(() => fetchPack(build.firstPack, firstProgress, firstBytes));
    firstBytes();
  }

  // page.js hands over its Module: the program is started once its files are in.
  function start(Module, fail) {
    if (!build) {
      // A page without a packaged build (the sources' folder): the program as Emscripten left it.
      const script = document.createElement('script');
      script.src = 'glimmospecial.js';
      script.onerror = () => fail(texts.failed);
      document.body.appendChild(script);
      return;
    }
    const failed = (error) => {
      console.warn('loading: ' + (error && error.message));
      fail(texts.failed);
    };
    Module.locateFile = (path) => build.files[path] || path;
    Module.setStatus = function () {};
    Module.instantiateWasm = function (imports, receive) {
      downloads.wasm
        .then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance), failed);
      return {};
    };
    Module.preRun = (Module.preRun || []).concat([
      function () {
        Module.addRunDependency('first-pack');
        downloads.firstPack.then((bytes) => {
          writePack(packOf(build.firstPack), bytes);
          loaded.add(build.firstPack);
          if (status) status.textContent = texts.starting;
          Module.removeRunDependency('first-pack');
        }, failed);
      },
    ]);
    Module.glimmoFetchFiles = filesForGame;
    const started = Module.glimmoStarted;
    Module.glimmoStarted = function (ok, reason) {
      gameStarted = ok;
      if (started) started(ok, reason);
      if (ok) {
        registerWorker();
        background_.run();
      }
    };
    downloads.js.then((bytes) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
      script.onerror = failed;
      document.body.appendChild(script);
    }, failed);
  }

  window.glimmoLoader = {
    language,
    pickLanguage,
    browserLanguages,
    build: build ? build.id : '',
    start,
    // Resolves once a game's pack is in the file system (and the game knows); tests load ahead with it.
    load: (name) =>
      loadGroup(name).then(() => {
        if (gameStarted) Module.ccall('glimmoFilesArrived', null, ['string'], [name]);
      }),
    loaded: () => Array.from(loaded),
    // The page's fetches so far, and whether everything of its language is kept for an offline launch.
    fetches: () =>
      fetchLog.map((e) => ({
        file: e.file,
        at: e.at,
        end: e.end,
        background: e.background,
        result: e.result,
        worker: e.worker,
      })),
    kept: () => background_.done,
    // The packs on their way: [name, whether nobody waits for it].
    inFlight: () => Array.from(inFlight, ([name, e]) => [name, e.background]),
    packs: () => (build ? Object.keys(build.packs) : []),
  };
})();
