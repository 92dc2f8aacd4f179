// The page around the game: checks the browser, loads the program with a progress bar, and starts
// the page's parts (page/*.js): the canvas fitted to the screen, the edges beside it, the input, the
// sounds, the host's answers, the frames, and the store on IndexedDB (storage.js).
(function () {
  'use strict';

  const params = new URLSearchParams(location.search);
  const DATA_DIR = '/data';
  const ASSETS_DIR = '/assets';
  // The game's own text font: the page's notes and views are set in it too, so they read the same on
  // every device (the subset holds the page's characters).
  const GAME_FONT = ASSETS_DIR + '/fonts/minijz.ttf';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progressBar = document.getElementById('progress-bar');
  const statusLine = document.getElementById('status');
  const message = document.getElementById('message');
  const startedAt = performance.now();
  // The game's size in device pixels (app-shell.js); the canvas shows it letterboxed at this aspect.
  // The screen's shape is that of the room inside the notch and the home bar.
  const SAFE_AREA = GlimmoShell.safeArea();
  const GAME_SIZE = GlimmoShell.designSize(params, SAFE_AREA.width, SAFE_AREA.height);
  const GAME_WIDTH = GAME_SIZE.width;
  const GAME_HEIGHT = GAME_SIZE.height;
  window.glimmoDesignSize = GAME_SIZE;

  function showMessage(text) {
    loading.hidden = true;
    canvas.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  function webGlAvailable() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showMessage(
      'This browser cannot run the game: it has no WebAssembly. Please open this page in a current browser.'
    );
    return;
  }
  if (!webGlAvailable()) {
    showMessage(
      'This browser cannot draw the game: WebGL is turned off or missing. Please turn it on or use another browser.'
    );
    return;
  }

  const edges = GlimmoPage.edges.create({ canvas: canvas, keep: GlimmoPage.frames.keep });
  let gameStarted = false;
  const fitCanvas = GlimmoPage.fit.create({
    canvas: canvas,
    width: GAME_WIDTH,
    height: GAME_HEIGHT,
    edges: edges,
    resized: function () {
      if (gameStarted) {
        Module._glimmoRedraw();
        edges.sample(true);
      }
    },
  });

  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  GlimmoShell.onSafeAreaChange(fitCanvas);

  // The game's frames, from its start to its end or until the page stops them.
  let layer = null;
  const frames = GlimmoPage.frames.create({
    edges: edges,
    afterFrame: function () {
      if (layer) layer.afterFrame();
    },
    ended: function () {
      shell.ended();
    },
  });

  // --- The page around the game (app-shell.js) and the store on IndexedDB, one tab at a time
  // (storage.js). ---
  const shell = GlimmoShell.create({
    canvas: canvas,
    params: params,
    sendKey: function (code) {
      Module._glimmoKey(code);
    },
    setBackground: function (hidden) {
      Module._glimmoVisibility(hidden ? 1 : 0);
    },
    stopFrames: function () {
      frames.stop();
    },
  });
  const storage = GlimmoStorage.create({
    dir: DATA_DIR,
    fs: function () {
      return FS;
    },
    notify: shell.notify,
    busy: shell.busy,
    stopping: shell.stopping,
    stopped: shell.stopped,
  });
  function syncStore() {
    storage.sync();
  }

  const audio = GlimmoPage.sound.create();
  GlimmoPage.host.install(params);

  // --- The layer of real elements over the canvas for screen readers and the keyboard (a11y.js), when
  // the program lists its semantics; ?a11y=0 leaves it out (the page's benchmark compares the two). ---
  // The program's codes of the keys the layer sends it; Tab and Shift+Tab only to a program that keeps
  // a focus of its own (otherwise they stay the browser's).
  const LAYER_KEYS = {
    enter: GlimmoCodes.KEY.KEY_ENTER,
    space: GlimmoCodes.KEY.KEY_SPACE,
    tab: GlimmoCodes.KEY.KEY_TAB,
    shiftTab: GlimmoCodes.KEY.KEY_SHIFT_TAB,
  };
  function startLayer() {
    if (!window.GlimmoA11y || typeof Module._glimmoSemantics !== 'function' || params.get('a11y') === '0')
      return null;
    const call = function (name, id) {
      if (typeof Module[name] === 'function') Module[name](id);
    };
    const started = GlimmoA11y.create({
      canvas: canvas,
      size: GAME_SIZE,
      semantics: function (version) {
        return Module.UTF8ToString(Module._glimmoSemantics(version));
      },
      focus: function (id) {
        call('_glimmoFocus', id);
      },
      activate: function (id) {
        call('_glimmoActivate', id);
      },
      key: function (code) {
        Module._glimmoKey(code);
      },
      keyCodes:
        typeof Module._glimmoFocus === 'function'
          ? LAYER_KEYS
          : { enter: LAYER_KEYS.enter, space: LAYER_KEYS.space },
      blocked: function () {
        return shell.inputBlocked();
      },
    });
    window.glimmoLayer = started;
    return started;
  }

  // --- The program. ---
  const args = ['--data-dir', DATA_DIR, '--assets', ASSETS_DIR, '--size', GAME_WIDTH + 'x' + GAME_HEIGHT];
  const seed = params.get('seed');
  args.push('--seed', /^\d+$/.test(seed || '') ? seed : String(Math.floor(Math.random() * 4294967295)));
  if (window.glimmoLoader.language === 'en') args.push('--lang', 'en');
  // ?epoch=SECONDS starts the game's clock there, as --epoch does.
  if (/^\d{1,13}$/.test(params.get('epoch') || '')) args.push('--epoch', params.get('epoch'));

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [
      function () {
        FS.mkdir(DATA_DIR);
        Module.addRunDependency('store');
        storage.start(function () {
          shell.waitingDone();
          Module.removeRunDependency('store');
        }, shell.takeOverAtOnce());
      },
    ],
    setStatus: function (text) {
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (parts) progressBar.style.width = ((100 * Number(parts[1])) / Number(parts[2])).toFixed(1) + '%';
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, '…');
    },
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    onAbort: function (what) {
      showMessage('The game stopped with an error: ' + what);
    },
    glimmoStarted: function (ok, reason) {
      if (!ok) {
        showMessage('The game could not start: ' + reason);
        return;
      }
      progressBar.style.width = '100%';
      loading.hidden = true;
      window.glimmoLoadMilliseconds = performance.now() - startedAt;
      storage.checkDamaged();
      edges.watch(canvas.getContext('webgl'));
      shell.useGameFont(function () {
        return FS.readFile(GAME_FONT);
      });
      shell.started();
      gameStarted = true;
      // A game that starts paused (a phone held sideways) shows its first screen behind the note.
      if (shell.paused()) {
        Module._glimmoRedraw();
        edges.sample(true);
      }
      GlimmoPage.input.listen({
        canvas: canvas,
        width: GAME_WIDTH,
        height: GAME_HEIGHT,
        shell: shell,
        audio: audio,
        syncStore: syncStore,
      });
      layer = startLayer();
      frames.start();
    },
    glimmoHostRequest: function (request) {
      window.glimmoHost.request(request);
    },
    glimmoSyncStore: syncStore,
    // ?clock=script: only runner commands (glimmoCommand) move the game on, as in the headless runner.
    glimmoScriptClock: params.get('clock') === 'script',
    glimmoAudio: audio,
  };

  // The runner's dump and commands, so one test language drives the page and the headless runner.
  window.glimmoDump = function () {
    return Module.UTF8ToString(Module._glimmoDumpLine());
  };
  window.glimmoCommand = function (line) {
    return Module.ccall('glimmoRunCommand', 'string', ['string'], [String(line)]);
  };
  // Resolves once every durable write so far is on IndexedDB; rejects when they could not be written.
  window.glimmoStoreSynced = storage.synced;
  window.glimmoStorage = storage;
  window.glimmoFrameStats = frames.stats;
  window.glimmoEdgeStats = edges.stats;

  window.glimmoLoader.start(window.Module, showMessage);
})();
