// The page around the game: checks the browser, loads the program with a progress bar, fits the canvas
// to the screen, turns touches, mouse, keys and visibility into the game's input, plays sounds through
// Web Audio, keeps the store on IndexedDB, and answers the game's host requests.
(function () {
  'use strict';

  const params = new URLSearchParams(location.search);
  const DATA_DIR = '/data';
  const ASSETS_DIR = '/assets';
  const TOUCH_DOWN = 0, TOUCH_MOVE = 1, TOUCH_UP = 2;
  const KEYS = { Escape: 6, Backspace: 7, ArrowLeft: 26, ArrowRight: 27, ArrowUp: 28, ArrowDown: 29 };
  const CAN_SHOW_OTHER_GAME_CODE = 10000;
  const WALL_POINTS_CODE = 12000;
  // Frames kept for the frame-time figures (about a minute at 60 frames a second).
  const FRAME_HISTORY = 4000;

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progressBar = document.getElementById('progress-bar');
  const statusLine = document.getElementById('status');
  const message = document.getElementById('message');
  const startedAt = performance.now();
  // The game's size in device pixels (app-shell.js); the canvas shows it letterboxed at this aspect.
  const GAME_SIZE = GlimmoShell.designSize(params, window.innerWidth, window.innerHeight);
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
    showMessage('This browser cannot run the game: it has no WebAssembly. Please open this page in a current browser.');
    return;
  }
  if (!webGlAvailable()) {
    showMessage('This browser cannot draw the game: WebGL is turned off or missing. Please turn it on or use another browser.');
    return;
  }

  // Letterboxing: the largest rectangle of the game's aspect inside the window, drawn at the device's
  // pixel ratio so it stays sharp: its size and place are whole multiples of the CSS step that covers whole
  // device pixels, so that the canvas's pixels lie one on each device pixel (a canvas stretched over a
  // fraction of a pixel more is resampled on its way to the screen, and the game's text, drawn at the
  // canvas's pixels, blurs).
  function cssStep(ratio) {
    for (let step = 1; step <= 8; ++step) {
      if (Math.abs(ratio * step - Math.round(ratio * step)) < 1e-4) return step;
    }
    return 1;
  }
  function fitCanvas() {
    const width = window.innerWidth, height = window.innerHeight;
    const scale = Math.min(width / GAME_WIDTH, height / GAME_HEIGHT);
    const ratio = window.devicePixelRatio || 1;
    const step = cssStep(ratio);
    const cssWidth = Math.floor(GAME_WIDTH * scale / step) * step;
    const cssHeight = Math.floor(GAME_HEIGHT * scale / step) * step;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.left = Math.floor((width - cssWidth) / 2 / step) * step + 'px';
    canvas.style.top = Math.floor((height - cssHeight) / 2 / step) * step + 'px';
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(cssHeight * ratio);
  }
  fitCanvas();
  window.addEventListener('resize', fitCanvas);

  // --- The page around the game (app-shell.js) and the store on IndexedDB, one tab at a time
  // (storage.js). ---
  let framesStopped = false;
  const shell = GlimmoShell.create({
    canvas: canvas,
    params: params,
    sendKey: function (code) { Module._glimmoKey(code); },
    setBackground: function (hidden) { Module._glimmoVisibility(hidden ? 1 : 0); },
    stopFrames: function () { framesStopped = true; },
  });
  const storage = GlimmoStorage.create({
    dir: DATA_DIR,
    fs: function () { return FS; },
    notify: shell.notify,
    busy: shell.busy,
    stopping: shell.stopping,
    stopped: shell.stopped,
  });
  function syncStore() { storage.sync(); }

  // --- Sound: Web Audio, unlocked by the first touch's end, click or key (a touch's start is not a
  // gesture that may start sound). ---
  const audio = {
    context: null,
    buffers: new Map(),
    pendingLoop: null,
    unlock: function () {
      if (audio.context) {
        if (audio.context.state === 'suspended') audio.context.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio.context = new Context();
      audio.context.resume();
      // Music asked for before the player touched the page starts now.
      if (audio.pendingLoop) {
        const loop = audio.pendingLoop;
        audio.pendingLoop = null;
        audio.play(loop.path, true, loop.volume);
      }
    },
    buffer: function (path) {
      if (!audio.buffers.has(path)) {
        let promise;
        try {
          const bytes = FS.readFile(path);
          promise = audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
        } catch (e) {
          promise = Promise.reject(e);
        }
        audio.buffers.set(path, promise);
      }
      return audio.buffers.get(path);
    },
    play: function (path, loop, volume) {
      if (!audio.context) {
        if (loop) audio.pendingLoop = { path: path, volume: volume };
        return;
      }
      audio.buffer(path).then(function (decoded) {
        const source = audio.context.createBufferSource();
        const gain = audio.context.createGain();
        source.buffer = decoded;
        source.loop = loop;
        gain.gain.value = Math.max(0, Math.min(1, volume));
        source.connect(gain).connect(audio.context.destination);
        source.start();
      }, function () { /* a sound that cannot be decoded is not played, as on the desktop */ });
    },
  };

  // --- The host, answering as the desktop's in-process host does: the unlock unless ?host=silent, the
  // wall's points when ?points=N names them. ---
  const hostMode = params.get('host') === 'silent' ? 'silent' : 'unlocked';
  const hostPoints = /^-?\d+$/.test(params.get('points') || '') ? parseInt(params.get('points'), 10) : null;
  window.glimmoHostAnswer = function (code, text) {
    Module.ccall('glimmoHostAnswer', null, ['number', 'string'], [code, String(text)]);
  };
  window.glimmoHost = window.glimmoHost || {
    requests: [],
    request: function (request) {
      this.requests.push(request);
      if (request.type === 'can_show_other_game' && hostMode === 'unlocked') {
        window.glimmoHostAnswer(CAN_SHOW_OTHER_GAME_CODE, '');
      } else if (request.type === 'get_wall_points' && hostPoints !== null) {
        window.glimmoHostAnswer(WALL_POINTS_CODE, String(hostPoints));
      }
    },
  };

  // --- Input: the first finger is the touch, the mouse stands for it on a desktop. ---
  let finger = null;  // the identifier of the finger down, or 'mouse'
  function gamePoint(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return {
      x: (clientX - box.left) / box.width * GAME_WIDTH,
      y: (1 - (clientY - box.top) / box.height) * GAME_HEIGHT,
    };
  }
  function sendTouch(kind, clientX, clientY) {
    const point = gamePoint(clientX, clientY);
    Module._glimmoTouch(kind, point.x, point.y);
  }
  function findTouch(list, id) {
    for (let i = 0; i < list.length; ++i) if (list[i].identifier === id) return list[i];
    return null;
  }
  // Touches on the page's own views and notes are theirs, not the game's.
  function onPage(event) {
    return !!(event.target && event.target.closest && event.target.closest('.page-ui'));
  }
  function listenInput() {
    const options = { passive: false };
    document.addEventListener('touchstart', function (event) {
      if (onPage(event)) return;
      event.preventDefault();
      if (finger !== null || shell.inputBlocked()) return;
      const touch = event.changedTouches[0];
      finger = touch.identifier;
      sendTouch(TOUCH_DOWN, touch.clientX, touch.clientY);
    }, options);
    document.addEventListener('touchmove', function (event) {
      event.preventDefault();
      const touch = findTouch(event.changedTouches, finger);
      if (touch) sendTouch(TOUCH_MOVE, touch.clientX, touch.clientY);
    }, options);
    const touchEnd = function (event) {
      if (event.type === 'touchend') audio.unlock();
      if (finger === null) return;
      event.preventDefault();
      const touch = findTouch(event.changedTouches, finger);
      if (!touch) return;
      finger = null;
      sendTouch(TOUCH_UP, touch.clientX, touch.clientY);
    };
    document.addEventListener('touchend', touchEnd, options);
    document.addEventListener('touchcancel', touchEnd, options);
    document.addEventListener('click', function () { audio.unlock(); });
    document.addEventListener('mousedown', function (event) {
      if (onPage(event) || finger !== null || event.button !== 0 || shell.inputBlocked()) return;
      finger = 'mouse';
      sendTouch(TOUCH_DOWN, event.clientX, event.clientY);
    });
    document.addEventListener('mousemove', function (event) {
      if (finger === 'mouse') sendTouch(TOUCH_MOVE, event.clientX, event.clientY);
    });
    document.addEventListener('mouseup', function (event) {
      if (finger !== 'mouse' || event.button !== 0) return;
      finger = null;
      sendTouch(TOUCH_UP, event.clientX, event.clientY);
    });
    document.addEventListener('dblclick', function (event) { event.preventDefault(); });
    document.addEventListener('gesturestart', function (event) { event.preventDefault(); });
    document.addEventListener('keydown', function (event) {
      audio.unlock();
      const code = KEYS[event.key];
      if (code === undefined || shell.inputBlocked()) return;
      event.preventDefault();
      if (!event.repeat) Module._glimmoKey(code);
    });
    document.addEventListener('visibilitychange', function () {
      shell.pause('hidden', document.hidden);
      if (document.hidden) syncStore();
    });
  }

  // --- Frames: the browser's animation frames drive the game; their timing is kept for the figures. ---
  const frameStats = { intervals: [], work: [] };
  function keep(list, value) {
    list.push(value);
    if (list.length > FRAME_HISTORY) list.shift();
  }
  let lastFrame = null;
  function frame(now) {
    if (framesStopped) return;
    if (lastFrame !== null) keep(frameStats.intervals, now - lastFrame);
    lastFrame = now;
    const before = performance.now();
    const running = Module._glimmoFrame(now);
    keep(frameStats.work, performance.now() - before);
    if (!running) {
      shell.ended();
      return;
    }
    requestAnimationFrame(frame);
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
    preRun: [function () {
      FS.mkdir(DATA_DIR);
      Module.addRunDependency('store');
      storage.start(function () {
        shell.waitingDone();
        Module.removeRunDependency('store');
      }, shell.takeOverAtOnce());
    }],
    setStatus: function (text) {
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (parts) progressBar.style.width = (100 * Number(parts[1]) / Number(parts[2])).toFixed(1) + '%';
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, '…');
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { showMessage('The game stopped with an error: ' + what); },
    glimmoStarted: function (ok, reason) {
      if (!ok) {
        showMessage('The game could not start: ' + reason);
        return;
      }
      progressBar.style.width = '100%';
      loading.hidden = true;
      window.glimmoLoadMilliseconds = performance.now() - startedAt;
      storage.checkDamaged();
      shell.started();
      listenInput();
      requestAnimationFrame(frame);
    },
    glimmoHostRequest: function (request) { window.glimmoHost.request(request); },
    glimmoSyncStore: syncStore,
    // ?clock=script: only runner commands (glimmoCommand) move the game on, as in the headless runner.
    glimmoScriptClock: params.get('clock') === 'script',
    glimmoAudio: audio,
  };

  // The runner's dump and commands, so one test language drives the page and the headless runner.
  window.glimmoDump = function () { return Module.UTF8ToString(Module._glimmoDumpLine()); };
  window.glimmoCommand = function (line) {
    return Module.ccall('glimmoRunCommand', 'string', ['string'], [String(line)]);
  };
  // Resolves once every durable write so far is on IndexedDB; rejects when they could not be written.
  window.glimmoStoreSynced = storage.synced;
  window.glimmoStorage = storage;
  window.glimmoFrameStats = frameStats;

  window.glimmoLoader.start(window.Module, showMessage);
})();
