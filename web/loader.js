// The page's loader: fetches the program and the first menu's pack of assets with one progress bar in the
// page's language, writes each pack into the game's file system, fetches a game's pack when that game is
// first opened, and registers the service worker that keeps every file for the next launch.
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
      packFailed: 'The game\'s files could not be downloaded. Please reload the page.',
      offline: 'No network: the game opens as soon as it is back.',
    },
  };

  // The page's language: ?lang=zh or ?lang=en, otherwise the browser's first language.
  function pickLanguage() {
    const asked = new URLSearchParams(location.search).get('lang');
    if (asked === 'zh' || asked === 'en') return asked;
    const first = ((navigator.languages && navigator.languages[0]) || navigator.language || '').toLowerCase();
    return first.startsWith('zh') ? 'zh' : 'en';
  }
  const language = pickLanguage();
  const texts = TEXTS[language];
  document.documentElement.lang = language;

  const build = window.glimmoBuild || null;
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
  Progress.prototype.total = function () { return this.parts.reduce((sum, p) => sum + p.wire, 0); };

  function megabytes(bytes) { return (bytes / 1e6).toFixed(bytes >= 1e7 ? 0 : 1); }
  function describe(progress, since) {
    const left = progress.left(), total = progress.total();
    let text = texts.left(megabytes(left));
    const elapsed = performance.now() - since;
    const done = total - left;
    if (elapsed > ESTIMATE_AFTER_MS && done > 0 && left > 0) {
      text += ' · ' + texts.seconds(Math.max(1, Math.ceil(left / (done / elapsed) / 1000)));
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
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      part.got = length;
      onBytes();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }
  async function fetchOk(name) {
    const response = await fetch(name);
    if (!response.ok) {
      const error = new Error(name + ': HTTP ' + response.status);
      error.refused = true;
      throw error;
    }
    return response;
  }
  async function fetchBytes(name, part, onBytes) { return readAll(await fetchOk(name), part, onBytes); }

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
  function dirname(path) { return path.slice(0, path.lastIndexOf('/')); }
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
  function packOf(name) { return build && build.packs[name] ? build.packs[name][language] : null; }
  // onOffline(true) when a try failed for want of a network, onOffline(false) when one goes through.
  async function fetchPack(name, progress, onBytes, untilOnline = false, onOffline = () => {}) {
    const pack = packOf(name);
    const part = progress.add(pack.file);
    let delay = RETRY_MS;
    for (let attempt = 1; ; ++attempt) {
      try {
        part.got = 0;
        const bytes = await fetchBytes(pack.file, part, onBytes);
        onOffline(false);
        return bytes;
      } catch (error) {
        const waitForNetwork = untilOnline && !error.refused;
        if (!waitForNetwork && attempt >= PACK_TRIES) throw error;
        if (waitForNetwork) onOffline(true);
        await new Promise((resolve) => setTimeout(resolve, delay));
        delay = Math.min(RETRY_MAX_MS, delay * 2);
      }
    }
  }

  // --- A game's pack, fetched when the game asks for it; the game waits meanwhile. ---
  let wait = null;  // the element over the canvas while a game's pack loads
  function waitElement() {
    if (!wait) {
      wait = document.createElement('div');
      wait.id = 'pack-wait';
      wait.innerHTML = '<div class="pack-bar"><div class="pack-bar-fill"></div></div><div class="pack-status"></div>';
      wait.hidden = true;
      document.body.appendChild(wait);
    }
    return wait;
  }
  function notice(text) {
    const element = waitElement();
    element.hidden = false;
    element.querySelector('.pack-bar').hidden = true;
    element.querySelector('.pack-status').textContent = text;
    setTimeout(() => { if (!inFlight.size) element.hidden = true; }, NOTICE_MS);
  }
  function loadGroup(name) {
    if (loaded.has(name)) return Promise.resolve();
    if (inFlight.has(name)) return inFlight.get(name);
    const progress = new Progress();
    const since = performance.now();
    const element = waitElement();
    const show = () => {
      element.hidden = false;
      element.querySelector('.pack-bar').hidden = false;
      const now = describe(progress, since);
      element.querySelector('.pack-bar-fill').style.width = (100 * now.share).toFixed(1) + '%';
      element.querySelector('.pack-status').textContent = texts.game + ' · ' + now.text;
    };
    const timer = setTimeout(show, SHOW_WAIT_MS);
    let offline = false;
    const onOffline = (now) => {
      offline = now;
      if (now) {
        element.hidden = false;
        element.querySelector('.pack-bar').hidden = true;
        element.querySelector('.pack-status').textContent = texts.offline;
      }
    };
    const onBytes = () => { if (!element.hidden && !offline) show(); };
    const promise = fetchPack(name, progress, onBytes, true, onOffline).then((bytes) => {
      writePack(packOf(name), bytes);
      loaded.add(name);
    }).finally(() => {
      clearTimeout(timer);
      inFlight.delete(name);
      if (!inFlight.size) element.hidden = true;
    });
    inFlight.set(name, promise);
    return promise;
  }
  // The game's question: are this group's files there? If not, they are fetched and the game told.
  function filesForGame(name) {
    if (!packOf(name) || loaded.has(name)) return true;
    if (!inFlight.has(name)) {
      loadGroup(name).then(() => {
        Module.ccall('glimmoFilesArrived', null, ['string'], [name]);
      }, (error) => {
        console.warn('pack ' + name + ': ' + error.message);
        Module.ccall('glimmoFilesFailed', null, ['string'], [name]);
        notice(texts.packFailed);
      });
    }
    return false;
  }

  // --- The service worker: every file of this build kept for the next launch, offline too. ---
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !build) return;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('service worker: ' + error.message));
  }

  // --- Start: the program's files and the first pack are fetched at once, in parallel. ---
  const downloads = {};
  const firstProgress = build ? new Progress() : null;
  let screenShown = false;
  let gameStarted = false;
  function firstBytes() {
    if (screenShown) showProgress(texts.loading, firstProgress, startedAt);
  }
  if (build) {
    buildScreen();
    screenShown = true;
    const wasmName = build.files['glimmospecial.wasm'];
    const wasmPart = firstProgress.add(wasmName);
    // The program compiles while it downloads; one copy of the stream is only counted.
    downloads.wasm = fetchOk(wasmName).then((response) => {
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
      return WebAssembly.compileStreaming(new Response(compiled, { headers: { 'Content-Type': 'application/wasm' } }));
    });
    const jsName = build.files['glimmospecial.js'];
    downloads.js = fetchBytes(jsName, firstProgress.add(jsName), firstBytes);
    downloads.firstPack = fetchPack(build.firstPack, firstProgress, firstBytes);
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
      downloads.wasm.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance), failed);
      return {};
    };
    Module.preRun = (Module.preRun || []).concat([function () {
      Module.addRunDependency('first-pack');
      downloads.firstPack.then((bytes) => {
        writePack(packOf(build.firstPack), bytes);
        loaded.add(build.firstPack);
        if (status) status.textContent = texts.starting;
        Module.removeRunDependency('first-pack');
      }, failed);
    }]);
    Module.glimmoFetchFiles = filesForGame;
    const started = Module.glimmoStarted;
    Module.glimmoStarted = function (ok, reason) {
      gameStarted = ok;
      if (started) started(ok, reason);
      if (ok) registerWorker();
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
    build: build ? build.id : '',
    start,
    // Resolves once a game's pack is in the file system (and the game knows); tests load ahead with it.
    load: (name) => loadGroup(name).then(() => {
      if (gameStarted) Module.ccall('glimmoFilesArrived', null, ['string'], [name]);
    }),
    loaded: () => Array.from(loaded),
    packs: () => (build ? Object.keys(build.packs) : []),
  };
})();
