// The page's memory on each game: the bytes of the WebGL textures alive (every texImage2D and
// deleteTexture the page's WebGL context is asked for, counted from outside the program) and the size
// of the program's WebAssembly memory, while the walk of all three games (bench/three-games.txt) plays
// through runner commands. Several builds are measured run by run, each run in a fresh browser.
//   node tests/web/MemoryBench.js --url URL [--url URL...] [--runs N]
// Prints, for each build, the most texture bytes on each game's screens (counted after each wait of a
// second or more, once the page has drawn for a second) and those as the game is left (after its last
// such wait) with the program's WebAssembly memory then (it only grows: the heap's peak so far), and the
// memory at the end, as min / median / max over the runs.
'use strict';

const fs = require('fs');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');

const PHONE = { name: '480x800@1', width: 480, height: 800, ratio: 1 };
const WALK = path.join(__dirname, '..', '..', 'bench', 'three-games.txt');
// Real time for the page's animation frames after a wait: more than the 30 drawn frames after which a
// picture's texture follows the size it is drawn at.
const SETTLE_MS = 1000;

// Counts the bytes of every texture the page's WebGL contexts hold, and finds the program's memory.
const COUNTING = `(() => {
  const held = new Map();
  let bytes = 0;
  const bound = new WeakMap();
  for (const Context of [WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {
    const P = Context.prototype;
    const bind = P.bindTexture, upload = P.texImage2D, remove = P.deleteTexture;
    P.bindTexture = function (target, texture) {
      if (target === this.TEXTURE_2D) bound.set(this, texture);
      return bind.apply(this, arguments);
    };
    P.texImage2D = function (target, level, format, width, height) {
      const texture = bound.get(this);
      if (texture && level === 0 && arguments.length >= 9) {
        const size = width * height * 4;
        bytes += size - (held.get(texture) || 0);
        held.set(texture, size);
      }
      return upload.apply(this, arguments);
    };
    P.deleteTexture = function (texture) {
      if (held.has(texture)) { bytes -= held.get(texture); held.delete(texture); }
      return remove.apply(this, arguments);
    };
  }
  window.glimmoMemory = { textureBytes: () => bytes, memories: [] };
  const keep = (result) => {
    const instance = result && (result.instance || result);
    if (instance && instance.exports)
      for (const value of Object.values(instance.exports))
        if (value instanceof WebAssembly.Memory) window.glimmoMemory.memories.push(value);
    return result;
  };
  const instantiate = WebAssembly.instantiate, streaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiate = function () { return instantiate.apply(this, arguments).then(keep); };
  if (streaming) WebAssembly.instantiateStreaming = function () { return streaming.apply(this, arguments).then(keep); };
})();`;

function options(name) {
  const values = [];
  process.argv.forEach((arg, at) => {
    if (arg === name && at + 1 < process.argv.length) values.push(process.argv[at + 1]);
  });
  return values;
}
const urls = options('--url');
const runs = Number(options('--runs')[0] || '5');
if (urls.length === 0) {
  console.error('usage: node tests/web/MemoryBench.js --url URL [--url URL...] [--runs N]');
  process.exit(2);
}

// The game a screen's layer belongs to.
function gameOf(layer) {
  if (/^G2/.test(layer)) return 'number-path';
  if (/^G3/.test(layer)) return '2048';
  if (/^Game(Main|Menu)Layer$/.test(layer)) return 'star';
  return '';
}

async function measure(url) {
  const cdp = await Cdp.launch();
  try {
    const page = await PhonePage.open(cdp, PHONE);
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: COUNTING });
    await page.load(url + '?seed=1&epoch=1750000000&size=480x800&clock=script');
    const most = {};
    for (const line of fs.readFileSync(WALK, 'utf8').split('\n')) {
      if (!line.trim() || line.startsWith('#')) continue;
      await page.command(line);
      // Counted once a screen has settled: after each wait of a second or more, with the real time the
      // page needs to draw the frames its textures follow (the script's own frames are not drawn).
      if (!line.startsWith('wait') || Number(line.split(' ')[1]) < 1) continue;
      await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
      const dump = await page.dump();
      const layer = dump.scene && dump.scene.children.length ? dump.scene.children[0].class : '';
      const game = gameOf(layer);
      if (!game) continue;
      const bytes = await page.evaluate('glimmoMemory.textureBytes()');
      most[game] = Math.max(most[game] || 0, bytes);
      most[game + ' at its end'] = bytes;
      most[game + ' memory'] = await page.evaluate(
        'Math.max(0, ...glimmoMemory.memories.map((m) => m.buffer.byteLength))'
      );
    }
    most.memory = await page.evaluate(
      'Math.max(0, ...glimmoMemory.memories.map((m) => m.buffer.byteLength))'
    );
    if (page.errors.length) throw new Error('the page threw: ' + page.errors.join('; '));
    return most;
  } finally {
    await cdp.close();
  }
}

(async () => {
  const results = urls.map(() => []);
  for (let run = 0; run < runs; ++run) {
    for (let i = 0; i < urls.length; ++i) {
      const figures = await measure(urls[i]);
      results[i].push(figures);
      console.error('run ' + (run + 1) + ' ' + urls[i] + ' ' + JSON.stringify(figures));
    }
  }
  const mb = (bytes) => (bytes / 1e6).toFixed(2);
  const spread = (values) => {
    const sorted = values.slice().sort((a, b) => a - b);
    return (
      'min ' +
      mb(sorted[0]) +
      ' median ' +
      mb(sorted[Math.floor((sorted.length - 1) / 2)]) +
      ' max ' +
      mb(sorted[sorted.length - 1]) +
      ' MB'
    );
  };
  urls.forEach((url, i) => {
    console.log('page memory ' + url + ' (' + runs + ' runs, ' + PHONE.name + '):');
    for (const key of ['star', '2048', 'number-path']) {
      console.log(
        '  textures on the ' +
          key +
          ' game: most ' +
          spread(results[i].map((r) => r[key] || 0)) +
          '; as it is left ' +
          spread(results[i].map((r) => r[key + ' at its end'] || 0)) +
          '; WebAssembly memory then ' +
          spread(results[i].map((r) => r[key + ' memory'] || 0))
      );
    }
    console.log('  WebAssembly memory at the end: ' + spread(results[i].map((r) => r.memory)));
  });
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
