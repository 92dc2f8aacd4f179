// The page shows what the headless runner shows, on every contact-sheet screen in both languages: each
// screen's script is played in the page on the runner's clock (?clock=script, the same seed, epoch and
// size) from an empty store, and the page's dump must equal the runner's and its picture match the
// runner's within the tolerance below, which still catches a node that is missing or moved (checked on
// pictures made so).
//   node tests/web/ScreenTest.js --url http://127.0.0.1:PORT/ --program build-ci/glimmospecial
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');
const D = require('./GameDump');

const SCREENS_DIR = path.join(__dirname, '..', '..', 'tools', 'assets', 'screens');
const LANGUAGES = ['zh', 'en'];
const SIZE = { width: 480, height: 800 };
// The contact sheet's clock and seed.
const SEED = 1;
const EPOCH = 1750000000;
// The picture is compared in blocks of this many pixels a side: glyph edges that the two text engines
// anti-alias differently stay inside a block's mean, a node of the size of a block or more does not.
const BLOCK = 16;
// A block whose mean colour differs from the runner's by more than this (0..255, the largest channel)
// is a block that differs; no block may.
const BLOCK_TOLERANCE = 40;
// How far the pictures made to fail move a node, and the screens (one a game) where they are made.
const MOVED_BY_PX = 6;
const MOVED_NODE_SCREENS = ['star-menu.txt', 'g2-board.txt', 'g3-game.txt'];
// Packs each screen's game needs, loaded before its script runs: a command runs its frames at once, so
// a scene change may not wait for a fetch in the middle of one. (A missing file shows in the dump.)
const PACKS_BY_PREFIX = { 'star-': ['glimmo'], 'g2-': ['game2'], 'g3-': ['game2', 'game3'] };

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const baseUrl = option('--url', 'http://127.0.0.1:8080/');
const program = option('--program', 'build-ci/glimmospecial');
const only = option('--only', '');

function scriptLines(file) {
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l && !l.startsWith('#'));
}

// The runner's dump and picture at the end of the script.
function headless(lines, language, workDir) {
  const dataDir = fs.mkdtempSync(path.join(workDir, 'data-'));
  const shot = path.join(workDir, 'headless.png');
  const options = [
    '--headless',
    '--data-dir',
    dataDir,
    '--seed',
    String(SEED),
    '--epoch',
    String(EPOCH),
    '--size',
    SIZE.width + 'x' + SIZE.height,
  ];
  if (language === 'en') options.push('--lang', 'en');
  const out = execFileSync(program, options, {
    input: lines.concat(['dump', 'shot ' + shot, 'quit']).join('\n') + '\n',
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const dump = JSON.parse(
    out
      .toString()
      .trim()
      .split('\n')
      .filter((l) => l.startsWith('{'))
      .pop()
  );
  fs.rmSync(dataDir, { recursive: true, force: true });
  return { dump, png: fs.readFileSync(shot) };
}

// The two text engines (stb_truetype in the page, FreeType's hinted metrics in the runner) measure some
// Latin text a little apart (up to about a pixel every eight characters): a label's own size and place
// may differ by that much, and each such difference is listed; everything else in the dump must be equal.
const textMeasurePx = (text) => Math.max(2, Math.ceil(String(text || '').length / 8));
const TEXT_KEYS = new Set(['width', 'height', 'x', 'y', 'bounds']);

// The first difference between two JSON values, as a path and the two values; null when equal.
function firstDifference(a, b, where = '', notes = [], label = null, key = '') {
  const say = () => where + ': ' + JSON.stringify(a) + ' against ' + JSON.stringify(b);
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null))
    return say();
  if (
    typeof a === 'number' &&
    a !== b &&
    label &&
    TEXT_KEYS.has(key) &&
    Math.abs(a - b) <= textMeasurePx(label.text)
  ) {
    notes.push(say());
    return null;
  }
  if (a === null || typeof a !== 'object') return a === b ? null : say();
  const keys = new Set(Object.keys(a).concat(Object.keys(b)));
  for (const k of keys) {
    const child = a[k];
    const name =
      where +
      (Array.isArray(a) ? '[' + k + ']' : '.' + k) +
      (child && child.class ? '(' + child.class + (child.picture ? ' ' + child.picture : '') + ')' : '');
    const isNode = child && typeof child === 'object' && !Array.isArray(child) && child.class !== undefined;
    const labelHere = isNode ? (child.class === 'Label' ? child : null) : label;
    const difference = firstDifference(child, b[k], name, notes, labelHere, Array.isArray(a) ? key : k);
    if (difference) return difference;
  }
  return null;
}

// Compares the page's own shot (a file in its file system) with the runner's PNG; with moveBox, the
// runner's picture first has that box [x, y, w, h] (y up) moved right and up by MOVED_BY_PX.
async function comparePictures(page, pagePng, headlessPng, moveBox = null) {
  return page.evaluate(`(async () => {
    const decode = async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const c = document.createElement('canvas'); c.width = bitmap.width; c.height = bitmap.height;
      const g = c.getContext('2d'); g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const fromBase64 = (b64) => Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
    const a = await decode(FS.readFile(${JSON.stringify(pagePng)}));
    const b = await decode(fromBase64('${headlessPng.toString('base64')}'));
    if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
    const move = ${JSON.stringify(moveBox)};
    if (move) {
      const [x, y, w, h] = move.map(Math.round);
      const top = b.height - y - h, d = ${MOVED_BY_PX};
      const copy = new Uint8ClampedArray(b.data);
      for (let row = Math.max(0, top); row < Math.min(b.height, top + h); ++row) {
        for (let col = Math.max(0, x); col < Math.min(b.width, x + w); ++col) {
          const to = row - d, toCol = col + d;
          if (to < 0 || toCol >= b.width) continue;
          for (let k = 0; k < 4; ++k) b.data[(to * b.width + toCol) * 4 + k] = copy[(row * b.width + col) * 4 + k];
        }
      }
    }
    const n = ${BLOCK};
    let worst = 0, worstAt = null, blocks = 0, different = 0;
    for (let by = 0; by < a.height; by += n) {
      for (let bx = 0; bx < a.width; bx += n) {
        const sums = [0, 0, 0, 0, 0, 0];
        let count = 0;
        for (let y = by; y < Math.min(a.height, by + n); ++y) {
          for (let x = bx; x < Math.min(a.width, bx + n); ++x) {
            const i = (y * a.width + x) * 4;
            for (let k = 0; k < 3; ++k) { sums[k] += a.data[i + k]; sums[3 + k] += b.data[i + k]; }
            ++count;
          }
        }
        let d = 0;
        for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(sums[k] - sums[3 + k]) / count);
        ++blocks;
        if (d > ${BLOCK_TOLERANCE}) ++different;
        if (d > worst) { worst = d; worstAt = [bx, by]; }
      }
    }
    return { worst, worstAt, different, blocks };
  })()`);
}

// The largest picture of the screen that is not a full-screen background: the node the pictures made
// to fail move.
function movableNode(dump) {
  const sprites = D.allNodes(dump.scene).filter(
    (n) =>
      n.picture &&
      n.visible !== false &&
      n.opacity > 0 &&
      n.bounds[2] > 2 * BLOCK &&
      n.bounds[3] > 2 * BLOCK &&
      n.bounds[2] < SIZE.width * 0.8
  );
  sprites.sort((p, q) => q.bounds[2] * q.bounds[3] - p.bounds[2] * p.bounds[3]);
  return sprites[0] || null;
}

async function freshPage(page, cdp, url) {
  await page.send('Page.navigate', { url: 'about:blank' });
  const origin = new URL(url).origin;
  await page.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb,local_storage' });
  await page.load(url, undefined, { preload: false });
}

(async () => {
  const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-screens-'));
  const screens = fs
    .readdirSync(SCREENS_DIR)
    .filter((f) => f.endsWith('.txt') && f.includes(only))
    .sort();
  let passed = 0,
    failed = 0;
  const report = (ok, name, detail) => {
    console.log((ok ? 'ok' : 'not ok') + ' - ' + name + (detail ? ' (' + detail + ')' : ''));
    if (ok) ++passed;
    else ++failed;
  };
  const cdp = await Cdp.launch();
  try {
    const page = await PhonePage.open(cdp, {
      name: '480x800@1',
      width: SIZE.width,
      height: SIZE.height,
      ratio: 1,
    });
    for (const language of LANGUAGES) {
      for (const file of screens) {
        const name = path.basename(file, '.txt') + ' (' + language + ')';
        try {
          const lines = scriptLines(path.join(SCREENS_DIR, file));
          const url =
            baseUrl +
            '?clock=script&seed=' +
            SEED +
            '&epoch=' +
            EPOCH +
            '&size=' +
            SIZE.width +
            'x' +
            SIZE.height +
            '&lang=' +
            language +
            '&host=unlocked';
          await freshPage(page, cdp, url);
          const prefix = Object.keys(PACKS_BY_PREFIX).find((p) => file.startsWith(p));
          for (const pack of PACKS_BY_PREFIX[prefix] || [])
            await page.evaluate('glimmoLoader.load(' + JSON.stringify(pack) + ')');
          for (const line of lines) {
            const said = await page.command(line);
            if (said.startsWith('error')) throw new Error('the page refused "' + line + '": ' + said.trim());
          }
          const webDump = await page.dump();
          await page.command('shot /tmp/screen.png');
          const runner = headless(lines, language, workDir);
          const notes = [];
          const difference = firstDifference(webDump, runner.dump, 'dump', notes);
          if (difference) throw new Error('the dumps differ at ' + difference);
          for (const note of notes) console.log('# ' + name + ': text measured apart at ' + note);
          const match = await comparePictures(page, '/tmp/screen.png', runner.png);
          if (match.size) throw new Error('pictures of different sizes: ' + match.size);
          if (match.different > 0) {
            fs.writeFileSync(path.join(workDir, file + '-' + language + '-headless.png'), runner.png);
            throw new Error(
              match.different +
                ' of ' +
                match.blocks +
                ' blocks differ, the worst by ' +
                match.worst.toFixed(1) +
                ' at ' +
                match.worstAt +
                '; pictures in ' +
                workDir
            );
          }
          report(
            page.errors.length === 0,
            name,
            page.errors.length
              ? 'the page threw: ' + page.errors.join('; ')
              : 'worst block ' + match.worst.toFixed(1)
          );
          // The same comparison must fail on the runner's picture with one node moved.
          const node = MOVED_NODE_SCREENS.includes(file) ? movableNode(runner.dump) : null;
          if (node) {
            const moved = await comparePictures(page, '/tmp/screen.png', runner.png, node.bounds);
            report(
              moved.different > 0,
              'the comparison catches ' +
                (node.picture || node.class) +
                ' moved by ' +
                MOVED_BY_PX +
                ' px on ' +
                name,
              moved.different + ' blocks differ, worst ' + moved.worst.toFixed(1)
            );
          }
        } catch (error) {
          report(false, name, error.message);
        }
      }
    }
    // A screen with a node missing: the star menu with a saved game against the one without.
    if (!only) {
      await freshPage(
        page,
        cdp,
        baseUrl + '?clock=script&seed=' + SEED + '&epoch=' + EPOCH + '&size=480x800&lang=zh'
      );
      for (const line of scriptLines(path.join(SCREENS_DIR, 'star-menu.txt'))) await page.command(line);
      await page.command('shot /tmp/screen.png');
      const other = headless(scriptLines(path.join(SCREENS_DIR, 'star-menu-no-save.txt')), 'zh', workDir);
      const missing = await comparePictures(page, '/tmp/screen.png', other.png);
      report(
        missing.different > 0,
        'the comparison catches the star menu without its continue button',
        missing.different + ' blocks differ, worst ' + missing.worst.toFixed(1)
      );
    }
  } finally {
    await cdp.close();
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
