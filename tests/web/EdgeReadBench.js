// How often the page reads the canvas's edges back for the room beside the game, and the main thread's
// time that costs: RUNS fresh loads of the star menu on a 768x1024@2 tablet (room beside the game) with
// the processor 4x slower, each counted over the first SECONDS seconds; min, median and max. Several
// --url values run in turn, load by load, so a loaded machine weighs on each alike.
//   node tests/web/EdgeReadBench.js --url http://127.0.0.1:PORT/ [--url ...] [--runs 5] [--seconds 10]
'use strict';

const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');

const TABLET = { name: '768x1024@2', width: 768, height: 1024, ratio: 2 };
const CPU_SLOWDOWN = 4;

const urls = process.argv.flatMap((a, i) => (a === '--url' ? [process.argv[i + 1]] : []));
function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const runs = Number(option('--runs', '5'));
const seconds = Number(option('--seconds', '10'));

async function once(url) {
  const cdp = await Cdp.launch({});
  try {
    const page = await PhonePage.open(cdp, TABLET);
    await page.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    await page.load(url + '?lang=zh&seed=1', 60000, { preload: false });
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    return await page.evaluate(
      '({ reads: glimmoEdgeStats.length, ms: glimmoEdgeStats.reduce((a, b) => a + b, 0) })'
    );
  } finally {
    await cdp.close();
  }
}

function figures(values, digits) {
  const s = values.slice().sort((a, b) => a - b);
  const median = s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  return [s[0], median, s[s.length - 1]].map((v) => v.toFixed(digits)).join(' / ');
}

(async () => {
  if (!urls.length)
    throw new Error('usage: node tests/web/EdgeReadBench.js --url URL [--url URL] [--runs N]');
  const results = urls.map(() => []);
  for (let i = 0; i < runs; ++i) {
    for (let u = 0; u < urls.length; ++u) results[u].push(await once(urls[u]));
  }
  console.log(
    'edge read-backs in the first ' +
      seconds +
      ' s of the star menu (' +
      TABLET.name +
      ', processor ' +
      CPU_SLOWDOWN +
      'x slower, ' +
      runs +
      ' loads; min / median / max):'
  );
  urls.forEach((url, u) => {
    console.log(
      '  ' +
        url +
        ': ' +
        figures(
          results[u].map((r) => r.reads),
          0
        ) +
        ' reads, ' +
        figures(
          results[u].map((r) => r.ms),
          0
        ) +
        ' ms'
    );
  });
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
