// The page's figures: load time, the sizes of the .wasm and of the packed assets, and the frame time on
// the busy star screen (a full board, popping a group a second) from the browser's own frame timing:
// the intervals between animation frames and the time the game's frame takes inside each.
// --no-layer leaves out the layer of elements over the canvas (web/a11y.js), for its cost against a run
// with it; with it, the layer's own figures are printed too.
//   node tests/web/WebBench.js --url http://127.0.0.1:PORT/ [--seconds N] [--no-layer]
'use strict';

const fs = require('fs');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');
const D = require('./GameDump');

const PHONE = { name: '412x915@2.625', width: 412, height: 915, ratio: 2.625 };
const INTO_STAR_PLAY = 6.2;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const baseUrl = option('--url', 'http://127.0.0.1:8080/');
const seconds = Number(option('--seconds', '10'));
const noLayer = process.argv.includes('--no-layer');
const buildDir = path.join(__dirname, '..', '..', 'build-web');

function percentile(values, share) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] : NaN;
}
const ms = (value) => value.toFixed(2) + ' ms';
// The build's files by the names Emscripten gives them (the build hashes them: glimmospecial.HASH.wasm).
function built(stem, ext) {
  const name = fs
    .readdirSync(buildDir)
    .find((f) => f.startsWith(stem + '.') && f.endsWith(ext) && /^[\w-]+\.[0-9a-f]{12}\.\w+$/.test(f));
  if (!name) throw new Error('no ' + stem + '.*' + ext + ' in ' + buildDir);
  return name;
}
const mib = (file) => (fs.statSync(path.join(buildDir, file)).size / 1048576).toFixed(2) + ' MiB';
const packsMib = (language) =>
  (
    fs
      .readdirSync(buildDir)
      .filter((f) => new RegExp('-' + language + '\\.[0-9a-f]{12}\\.pack$').test(f))
      .reduce((sum, f) => sum + fs.statSync(path.join(buildDir, f)).size, 0) / 1048576
  ).toFixed(2) + ' MiB';

(async () => {
  const cdp = await Cdp.launch();
  try {
    const page = await PhonePage.open(cdp, PHONE);
    const loadMs = await page.load(baseUrl + '?seed=1&size=480x800&lang=zh' + (noLayer ? '&a11y=0' : ''));
    const navigation = await page.evaluate('JSON.stringify(performance.getEntriesByType("navigation")[0])');
    const menu = await page.waitFor(
      'the star menu',
      (d) => !d.transition && D.findByPicture(d, 'glimmo/menu_start.png')
    );
    const start = D.centreOf(D.findByPicture(menu, 'glimmo/menu_start.png'));
    await page.tap(start.x, start.y);
    await page.command('wait ' + INTO_STAR_PLAY);
    await page.waitFor('a full board', (d) => D.starBoard(d).size === 100);

    await page.evaluate(
      'glimmoFrameStats.intervals.length = 0; glimmoFrameStats.work.length = 0;' +
        ' if (window.glimmoLayer) { glimmoLayer.stats.ms.length = 0; glimmoLayer.stats.polls = 0; glimmoLayer.stats.changes = 0; }'
    );
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      const group = D.largestGroup(D.starBoard(await page.dump()));
      if (group.length >= 2) {
        const star = D.starCentre(group[0][0], group[0][1]);
        await page.tap(star.x, star.y);
        await page.tap(star.x, star.y);
      }
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    const stats = await page.evaluate(
      '({ intervals: glimmoFrameStats.intervals.slice(), work: glimmoFrameStats.work.slice(),' +
        ' layer: window.glimmoLayer ? { polls: glimmoLayer.stats.polls, changes: glimmoLayer.stats.changes,' +
        ' ms: glimmoLayer.stats.ms.slice(), elements: document.querySelectorAll("#a11y-layer [data-a11y-id]").length } : null })'
    );
    const domComplete = JSON.parse(navigation).domContentLoadedEventEnd;
    console.log('web bench (' + PHONE.name + ', headless Chromium, WebGL on SwiftShader):');
    console.log(
      '  load: page to game started ' + ms(loadMs) + ' (document ready at ' + ms(domComplete) + ')'
    );
    console.log(
      '  sizes: ' +
        built('glimmospecial', '.wasm') +
        ' ' +
        mib(built('glimmospecial', '.wasm')) +
        ', ' +
        built('glimmospecial', '.js') +
        ' ' +
        mib(built('glimmospecial', '.js')) +
        ', the packs of one language ' +
        packsMib('zh') +
        ' (zh), ' +
        packsMib('en') +
        ' (en)'
    );
    console.log('  busy star screen, ' + stats.intervals.length + ' frames in ' + seconds + ' s:');
    console.log(
      '    frame interval (requestAnimationFrame): median ' +
        ms(percentile(stats.intervals, 0.5)) +
        ', 95th percentile ' +
        ms(percentile(stats.intervals, 0.95))
    );
    console.log(
      '    game frame (update + WebGL draw calls): median ' +
        ms(percentile(stats.work, 0.5)) +
        ', 95th percentile ' +
        ms(percentile(stats.work, 0.95))
    );
    if (stats.layer)
      console.log(
        '    layer over the canvas: ' +
          stats.layer.polls +
          ' polls, ' +
          stats.layer.changes +
          ' brought in step (median ' +
          ms(percentile(stats.layer.ms, 0.5)) +
          ', 95th percentile ' +
          ms(percentile(stats.layer.ms, 0.95)) +
          '), ' +
          stats.layer.elements +
          ' elements at the end'
      );
    else console.log('    layer over the canvas: left out');
  } finally {
    await cdp.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
