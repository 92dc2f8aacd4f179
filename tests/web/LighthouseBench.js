// Lighthouse (npm, web/node_modules) on the page with its mobile preset, in Debian's Chromium: the four
// category scores of RUNS runs (min, median, max) and, for each category under 90, its failing audits.
//   node tests/web/LighthouseBench.js --url http://127.0.0.1:PORT/ [--runs 3]
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const CLI = path.join(__dirname, '..', '..', 'web', 'node_modules', 'lighthouse', 'cli', 'index.js');
const CHROMIUM = '/usr/bin/chromium';
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const GOAL = 90;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const url = option('--url', 'http://127.0.0.1:8080/');
const runs = Number(option('--runs', '3'));

const flags = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

const median = (values) => {
  const s = values.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const scores = Object.fromEntries(CATEGORIES.map((c) => [c, []]));
const failing = new Map();
for (let i = 0; i < runs; ++i) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-lighthouse-'));
  const report = path.join(folder, 'report.json');
  try {
    // Each run in a new empty profile (chrome-launcher makes one), the browser this machine has.
    execFileSync(
      process.execPath,
      [
        CLI,
        url,
        '--chrome-path=' + CHROMIUM,
        '--chrome-flags=' + flags.join(' '),
        '--only-categories=' + CATEGORIES.join(','),
        '--output=json',
        '--output-path=' + report,
        '--quiet',
      ],
      {
        stdio: ['ignore', 'ignore', 'inherit'],
        env: Object.assign({}, process.env, { CHROME_PATH: CHROMIUM, TMPDIR: folder }),
      }
    );
    const result = JSON.parse(fs.readFileSync(report, 'utf8'));
    for (const c of CATEGORIES) {
      const category = result.categories[c];
      scores[c].push(Math.round(category.score * 100));
      for (const ref of category.auditRefs) {
        const audit = result.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 0.9) {
          failing.set(c + ': ' + ref.id, audit.displayValue || audit.title);
        }
      }
    }
    const a = result.audits;
    console.log(
      '  run ' +
        (i + 1) +
        ': ' +
        CATEGORIES.map((c) => c + ' ' + scores[c][i]).join(', ') +
        ' (largest paint ' +
        a['largest-contentful-paint'].displayValue +
        ', blocking ' +
        a['total-blocking-time'].displayValue +
        ')'
    );
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}
console.log(
  'lighthouse ' +
    require(path.join(path.dirname(CLI), '..', 'package.json')).version +
    ', mobile preset, ' +
    runs +
    ' runs (min / median / max):'
);
for (const c of CATEGORIES) {
  const s = scores[c];
  console.log(
    '  ' + c + ': ' + Math.min(...s) + ' / ' + median(s) + ' / ' + Math.max(...s) + ' (goal ' + GOAL + ')'
  );
}
for (const [audit, value] of failing) console.log('    below 0.9 in some run: ' + audit + ' (' + value + ')');
