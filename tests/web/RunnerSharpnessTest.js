// The headless runner draws text at the pixels of its --size: at 720x1280 every visible label of the
// star menu, a star game, the number-path board and 2048 is as sharp in the shot as text rasterised at
// that size (EdgeSharpness.js), and drawing it changes nothing in the dump (the same script without
// the shot dumps the same).
//   node tests/web/RunnerSharpnessTest.js --program build-ci/glimmospecial --screens tools/assets/screens
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const E = require('./EdgeSharpness');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const program = option('--program', 'build-ci/glimmospecial');
const screensDir = option('--screens', path.join(__dirname, '..', '..', 'tools', 'assets', 'screens'));
const SIZE = [720, 1280];
const SCREENS = ['star-menu', 'star-select', 'g2-board', 'g3-game'];
// Text drawn at its own pixels measures 0.85 and more; the same text enlarged 1.5 times about 0.65.
const BOUND = 0.85;

// The contact sheet's 480x800 script at this size: every touch scaled.
function scaledScript(file) {
  const factor = SIZE[0] / 480;
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .map((line) => {
      const words = line.trim().split(/\s+/);
      if (['tap', 'down', 'move', 'up', 'swipe'].includes(words[0])) {
        const last = words[0] === 'swipe' ? 5 : 3;
        return words
          .map((w, i) => (i >= 1 && i < last ? String(Math.trunc(Number(w) * factor)) : w))
          .join(' ');
      }
      return line;
    });
}

function run(lines, workDir, shot) {
  const dataDir = fs.mkdtempSync(path.join(workDir, 'data-'));
  const tail = shot ? ['dump', 'shot ' + shot, 'dump', 'quit'] : ['dump', 'dump', 'quit'];
  const out = execFileSync(
    program,
    [
      '--headless',
      '--size',
      SIZE.join('x'),
      '--data-dir',
      dataDir,
      '--seed',
      '1',
      '--epoch',
      '1750000000',
      '--lang',
      'en',
    ],
    { input: lines.concat(tail).join('\n') + '\n', stdio: ['pipe', 'pipe', 'ignore'] }
  );
  return out
    .toString()
    .split('\n')
    .filter((l) => l.startsWith('{'));
}

let passed = 0,
  failed = 0;
const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-runner-sharpness-'));
try {
  for (const name of SCREENS) {
    const lines = scaledScript(path.join(screensDir, name + '.txt'));
    const shot = path.join(workDir, name + '.png');
    const drawn = run(lines, workDir, shot);
    const undrawn = run(lines, workDir, null);
    const image = E.decodePng(fs.readFileSync(shot));
    const dump = JSON.parse(drawn[0]);
    const entries = E.labelSharpness(image, dump, image.width / dump.scene.width);
    const low = E.lowest(entries);
    const ok =
      image.width === SIZE[0] &&
      image.height === SIZE[1] &&
      low !== null &&
      low.sharpness >= BOUND &&
      drawn.length === 2 &&
      drawn[1] === drawn[0] &&
      undrawn[0] === drawn[0];
    console.log(
      (ok ? 'ok' : 'not ok') +
        ' - ' +
        name +
        ' at ' +
        SIZE.join('x') +
        ' (' +
        entries.length +
        ' labels, the least sharp ' +
        (low ? low.sharpness.toFixed(3) + ' ' + JSON.stringify(low.text) : 'none') +
        (undrawn[0] === drawn[0] && drawn[1] === drawn[0]
          ? '; the dump is the same drawn or not'
          : '; the dump changed with drawing') +
        ')'
    );
    if (ok) ++passed;
    else ++failed;
  }
  // The measure itself tells text enlarged from a smaller picture: the shot of the 2048 screen at 480x800,
  // doubled pixel for pixel and smoothed, measures below the bound.
  {
    const shot = path.join(workDir, 'small.png');
    const dataDir = fs.mkdtempSync(path.join(workDir, 'data-'));
    const lines = fs.readFileSync(path.join(screensDir, 'g3-game.txt'), 'utf8').split('\n');
    const out = execFileSync(
      program,
      ['--headless', '--data-dir', dataDir, '--seed', '1', '--epoch', '1750000000', '--lang', 'en'],
      {
        input: lines.concat(['dump', 'shot ' + shot, 'quit']).join('\n') + '\n',
        stdio: ['pipe', 'pipe', 'ignore'],
      }
    );
    const dump = JSON.parse(
      out
        .toString()
        .split('\n')
        .filter((l) => l.startsWith('{'))[0]
    );
    const enlarged = E.enlarge(E.decodePng(fs.readFileSync(shot)), 2);
    const low = E.lowest(E.labelSharpness(enlarged, dump, 2));
    const ok = low !== null && low.sharpness < BOUND;
    console.log(
      (ok ? 'ok' : 'not ok') +
        ' - the measure finds text enlarged twice soft (the least sharp ' +
        (low ? low.sharpness.toFixed(3) : 'none') +
        ')'
    );
    if (ok) ++passed;
    else ++failed;
  }
} finally {
  fs.rmSync(workDir, { recursive: true, force: true });
}
console.log(passed + ' passed, ' + failed + ' failed');
process.exit(failed === 0 && passed > 0 ? 0 : 1);
