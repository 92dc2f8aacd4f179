// The page around the game: checks the browser, loads the program with a progress bar, fits the canvas
// to the screen, turns touches, mouse, keys and visibility into the game's input, plays sounds through
// Web Audio, keeps the store on IndexedDB, and answers the game's host requests.
(function () {
  'use strict';

  const params = new URLSearchParams(location.search);
  const DATA_DIR = '/data';
  const ASSETS_DIR = '/assets';
  // The game's own text font: the page's notes and views are set in it too, so they read the same on
  // every device (the subset holds the page's characters).
  const GAME_FONT = ASSETS_DIR + '/fonts/minijz.ttf';
  const TOUCH_DOWN = 0,
    TOUCH_MOVE = 1,
    TOUCH_UP = 2;
  const KEYS = { Escape: 6, Backspace: 7, ArrowLeft: 26, ArrowRight: 27, ArrowUp: 28, ArrowDown: 29 };
  // The keys the layer of elements over the canvas (a11y.js) sends the program.
  const LAYER_KEYS = { enter: 35, space: 59 };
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

  // Letterboxing: the largest rectangle of the game's aspect inside the room the notch, the rounded
  // corners and the home bar leave (the safe area), drawn at the device's pixel ratio so it stays sharp:
  // its size and place are whole multiples of the CSS step that covers whole device pixels, so that the
  // canvas's pixels lie one on each device pixel (a canvas stretched over a fraction of a pixel more is
  // resampled on its way to the screen, and the game's text, drawn at the canvas's pixels, blurs).
  // The room outside it shows the game's edges carried on (edges below). A resize clears the canvas: the
  // scene is drawn again at once, so a paused game (which draws no frames) stays in sight behind the
  // note to turn the phone.
  function cssStep(ratio) {
    for (let step = 1; step <= 8; ++step) {
      if (Math.abs(ratio * step - Math.round(ratio * step)) < 1e-4) return step;
    }
    return 1;
  }
  // The first multiple of step at or after value, and the last at or before it.
  function stepUp(value, step) {
    return Math.ceil(value / step - 1e-9) * step;
  }
  function stepDown(value, step) {
    return Math.floor(value / step + 1e-9) * step;
  }
  let shell = null,
    gameStarted = false;
  function fitCanvas() {
    const area = GlimmoShell.safeArea();
    const scale = Math.min(area.width / GAME_WIDTH, area.height / GAME_HEIGHT);
    const ratio = window.devicePixelRatio || 1;
    const step = cssStep(ratio);
    const right = area.left + area.width,
      bottom = area.top + area.height;
    const cssWidth = Math.max(
      step,
      stepDown(Math.min(GAME_WIDTH * scale, right - stepUp(area.left, step)), step)
    );
    const cssHeight = Math.max(
      step,
      stepDown(Math.min(GAME_HEIGHT * scale, bottom - stepUp(area.top, step)), step)
    );
    const left = Math.max(stepUp(area.left, step), stepDown(area.left + (area.width - cssWidth) / 2, step));
    const top = Math.max(stepUp(area.top, step), stepDown(area.top + (area.height - cssHeight) / 2, step));
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    const bufferWidth = Math.max(1, Math.round(cssWidth * ratio)),
      bufferHeight = Math.max(1, Math.round(cssHeight * ratio));
    edges.place({ left: left, top: top, width: cssWidth, height: cssHeight });
    if (canvas.width === bufferWidth && canvas.height === bufferHeight) return;
    canvas.width = bufferWidth;
    canvas.height = bufferHeight;
    if (gameStarted) {
      Module._glimmoRedraw();
      edges.sample(true);
    }
  }

  // --- The room beside the game: each side outside the canvas shows that edge of the canvas carried
  // on (its colours along the edge, smoothed, fading to their average away from it), read back from
  // the drawing buffer after a drawn frame, at most every EDGE_SAMPLE_MS and after every resize. ---
  const EDGE_SAMPLE_MS = 200;
  // The milliseconds each read-back took, for the figures (glimmoEdgeStats).
  const edgeStats = [];
  // Device pixels of an edge averaged into one of its samples, and the steps of the fade outwards.
  const EDGE_STEP = 4;
  const EDGE_FADE_STEPS = 8;
  // Samples on either side that soften each one (a triangle's weights).
  const EDGE_SOFTEN = 2;
  const edges = (function () {
    const sides = {};
    let gl = null,
      drawn = false,
      sampledAt = -Infinity,
      box = null;
    for (const side of ['top', 'bottom', 'left', 'right']) {
      const bar = document.createElement('canvas');
      bar.className = 'edge-fill';
      bar.dataset.side = side;
      bar.setAttribute('aria-hidden', 'true');
      bar.hidden = true;
      document.body.insertBefore(bar, canvas);
      sides[side] = { bar: bar, context: null, shown: false };
    }
    function layout(side, b) {
      const W = window.innerWidth,
        H = window.innerHeight;
      if (side === 'top') return { left: b.left, top: 0, width: b.width, height: b.top };
      if (side === 'bottom')
        return { left: b.left, top: b.top + b.height, width: b.width, height: H - b.top - b.height };
      if (side === 'left') return { left: 0, top: b.top, width: b.left, height: b.height };
      return { left: b.left + b.width, top: b.top, width: W - b.left - b.width, height: b.height };
    }
    function room(side) {
      const r = layout(side, box);
      return r.width >= 0.5 && r.height >= 0.5 ? r : null;
    }
    // The edge's pixels, from the top left along the edge: RGBA bytes and their count.
    function readEdge(side) {
      const w = gl.drawingBufferWidth,
        h = gl.drawingBufferHeight;
      const across = side === 'top' || side === 'bottom';
      const count = across ? w : h;
      const pixels = new Uint8Array(count * 4);
      if (side === 'top') gl.readPixels(0, h - 1, w, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      else if (side === 'bottom') gl.readPixels(0, 0, w, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      else gl.readPixels(side === 'left' ? 0 : w - 1, 0, 1, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      // Columns are read from the bottom up.
      if (!across) {
        for (let i = 0, j = count - 1; i < j; ++i, --j) {
          for (let c = 0; c < 4; ++c) {
            const t = pixels[i * 4 + c];
            pixels[i * 4 + c] = pixels[j * 4 + c];
            pixels[j * 4 + c] = t;
          }
        }
      }
      return { pixels: pixels, count: count };
    }
    function paint(side, edge) {
      const entry = sides[side];
      const across = side === 'top' || side === 'bottom';
      const samples = Math.max(1, Math.ceil(edge.count / EDGE_STEP));
      const boxes = new Float32Array(samples * 3),
        line = new Float32Array(samples * 3),
        mean = [0, 0, 0];
      for (let s = 0; s < samples; ++s) {
        const from = s * EDGE_STEP,
          to = Math.min(edge.count, from + EDGE_STEP);
        for (let c = 0; c < 3; ++c) {
          let sum = 0;
          for (let i = from; i < to; ++i) sum += edge.pixels[i * 4 + c];
          boxes[s * 3 + c] = sum / (to - from);
          mean[c] += boxes[s * 3 + c] / samples;
        }
      }
      // Softened along the edge, so a lone bright pixel there (a star) is not drawn out as a streak.
      for (let s = 0; s < samples; ++s) {
        for (let c = 0; c < 3; ++c) {
          let sum = 0,
            weights = 0;
          for (let k = -EDGE_SOFTEN; k <= EDGE_SOFTEN; ++k) {
            const at = s + k;
            if (at < 0 || at >= samples) continue;
            const weight = EDGE_SOFTEN + 1 - Math.abs(k);
            sum += boxes[at * 3 + c] * weight;
            weights += weight;
          }
          line[s * 3 + c] = sum / weights;
        }
      }
      const bar = entry.bar;
      const width = across ? samples : EDGE_FADE_STEPS,
        height = across ? EDGE_FADE_STEPS : samples;
      if (bar.width !== width || bar.height !== height || !entry.context) {
        bar.width = width;
        bar.height = height;
        entry.context = bar.getContext('2d');
      }
      if (!entry.context) return;
      const image = entry.context.createImageData(width, height);
      for (let s = 0; s < samples; ++s) {
        for (let step = 0; step < EDGE_FADE_STEPS; ++step) {
          // step 0 is beside the game; the last step is the edge's average.
          const keep = 1 - step / (EDGE_FADE_STEPS - 1);
          const outward = side === 'top' || side === 'left' ? EDGE_FADE_STEPS - 1 - step : step;
          const x = across ? s : outward,
            y = across ? outward : s;
          const at = (y * width + x) * 4;
          for (let c = 0; c < 3; ++c)
            image.data[at + c] = Math.round(line[s * 3 + c] * keep + mean[c] * (1 - keep));
          image.data[at + 3] = 255;
        }
      }
      entry.context.putImageData(image, 0, 0);
      return mean;
    }
    return {
      // The canvas's box in CSS pixels: the bars go around it.
      place: function (b) {
        box = b;
        for (const side in sides) {
          const r = room(side),
            bar = sides[side].bar;
          bar.hidden = !r || !sides[side].shown;
          if (!r) continue;
          bar.style.left = r.left + 'px';
          bar.style.top = r.top + 'px';
          bar.style.width = r.width + 'px';
          bar.style.height = r.height + 'px';
        }
      },
      // The game's context once the program made it: draw calls mark the frame as drawn.
      watch: function (context) {
        if (!context || gl) return;
        gl = context;
        for (const name of ['drawArrays', 'drawElements']) {
          const real = gl[name];
          gl[name] = function () {
            drawn = true;
            return real.apply(gl, arguments);
          };
        }
      },
      // After the game's frame, in the same task (the drawing buffer is not kept past it).
      sample: function (force) {
        if (!gl || !box || !drawn) return;
        drawn = false;
        const now = performance.now();
        if (!force && now - sampledAt < EDGE_SAMPLE_MS) return;
        sampledAt = now;
        const started = performance.now();
        const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
        if (bound) gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        const means = [];
        for (const side in sides) {
          if (!room(side)) continue;
          const mean = paint(side, readEdge(side));
          if (!mean) continue;
          means.push(mean);
          sides[side].shown = true;
          sides[side].bar.hidden = false;
        }
        if (bound) gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
        keep(edgeStats, performance.now() - started);
        // The corners beside both a bar above or below and one at a side show the edges' average.
        if (means.length > 0) {
          const average = [0, 1, 2].map((c) =>
            Math.round(means.reduce((sum, m) => sum + m[c], 0) / means.length)
          );
          document.body.style.backgroundColor = 'rgb(' + average.join(',') + ')';
        }
      },
    };
  })();

  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  GlimmoShell.onSafeAreaChange(fitCanvas);

  // --- The page around the game (app-shell.js) and the store on IndexedDB, one tab at a time
  // (storage.js). ---
  let framesStopped = false;
  shell = GlimmoShell.create({
    canvas: canvas,
    params: params,
    sendKey: function (code) {
      Module._glimmoKey(code);
    },
    setBackground: function (hidden) {
      Module._glimmoVisibility(hidden ? 1 : 0);
    },
    stopFrames: function () {
      framesStopped = true;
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
          promise = audio.context.decodeAudioData(
            bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)
          );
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
      audio.buffer(path).then(
        function (decoded) {
          const source = audio.context.createBufferSource();
          const gain = audio.context.createGain();
          source.buffer = decoded;
          source.loop = loop;
          gain.gain.value = Math.max(0, Math.min(1, volume));
          source.connect(gain).connect(audio.context.destination);
          source.start();
        },
        function () {
          /* a sound that cannot be decoded is not played, as on the desktop */
        }
      );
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
  let finger = null; // the identifier of the finger down, or 'mouse'
  function gamePoint(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return {
      x: ((clientX - box.left) / box.width) * GAME_WIDTH,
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
    document.addEventListener(
      'touchstart',
      function (event) {
        if (onPage(event)) return;
        event.preventDefault();
        if (finger !== null || shell.inputBlocked()) return;
        const touch = event.changedTouches[0];
        finger = touch.identifier;
        sendTouch(TOUCH_DOWN, touch.clientX, touch.clientY);
      },
      options
    );
    document.addEventListener(
      'touchmove',
      function (event) {
        event.preventDefault();
        const touch = findTouch(event.changedTouches, finger);
        if (touch) sendTouch(TOUCH_MOVE, touch.clientX, touch.clientY);
      },
      options
    );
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
    document.addEventListener('click', function () {
      audio.unlock();
    });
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
    document.addEventListener('dblclick', function (event) {
      event.preventDefault();
    });
    document.addEventListener('gesturestart', function (event) {
      event.preventDefault();
    });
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

  // --- The layer of real elements over the canvas for screen readers and the keyboard (a11y.js), when
  // the program lists its semantics; ?a11y=0 leaves it out (the page's benchmarks compare the two). ---
  let layer = null;
  function startLayer() {
    if (!window.GlimmoA11y || typeof Module._glimmoSemantics !== 'function' || params.get('a11y') === '0')
      return;
    const call = function (name, id) {
      if (typeof Module[name] === 'function') Module[name](id);
    };
    layer = GlimmoA11y.create({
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
      keyCodes: LAYER_KEYS,
      blocked: function () {
        return shell.inputBlocked();
      },
    });
    window.glimmoLayer = layer;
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
    edges.sample(false);
    if (layer) layer.afterFrame();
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
      listenInput();
      startLayer();
      requestAnimationFrame(frame);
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
  window.glimmoFrameStats = frameStats;
  window.glimmoEdgeStats = edgeStats;

  window.glimmoLoader.start(window.Module, showMessage);
})();
