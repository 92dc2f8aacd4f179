// The page's load on a phone's network and processor: Chromium emulating a phone (360x640@3, processor
// 4x slower) behind a throttling proxy whose one link the page and its service worker share (1.6 Mbit/s
// down, 0.75 up, 150 ms round trip), an empty cache each time. Measures the first tappable star menu
// (on screen, its fade-in over); a screen tapped 2 s after it (the number-path menu, or the star board
// after Start, whose own fade, introduction and fall take 5.4 s) from the tap to the screen settled; the
// bytes over the link by 12 s after the menu; and whether, the network then gone, a reload reaches the
// star menu and opens every game. LOADS fresh browsers for each tapped screen; prints min, median, max.
//   node tests/web/LoadBench.js --build build-web --port N [--loads 5]
'use strict';

const { spawn } = require('child_process');
const http = require('http');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');
const ThrottleProxy = require('./ThrottleProxy');
const D = require('./GameDump');

const PHONE = { name: '360x640@3', width: 360, height: 640, ratio: 3 };
const CPU_SLOWDOWN = 4;
const LINK = { down: 1.6e6, up: 0.75e6, rttMs: 150 };
const TAP_AFTER_MS = 2000;
const KEPT_BY_MS = 12000;
const GOALS = { menu: 5, game2: 4, star: 4 + 5.4, wireMB: 2.5 };
const POLL_MS = 50;
const SERVE = path.join(__dirname, '..', '..', 'tools', 'web', 'serve.py');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const buildDir = option('--build', 'build-web');
const loads = Number(option('--loads', '5'));
const port = Number(option('--port', '8790'));
const url = 'http://127.0.0.1:' + port + '/?lang=zh&seed=1';

async function serve() {
  const child = spawn('/usr/bin/python3', [SERVE, '--dir', buildDir, '--port', String(port)], {
    stdio: 'ignore',
  });
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) =>
      http
        .get('http://127.0.0.1:' + port + '/sw.js', (r) => {
          r.resume();
          resolve(r.statusCode === 200);
        })
        .on('error', () => resolve(false))
    );
    if (up) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return () =>
    new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', resolve);
      child.kill('SIGTERM');
    });
}

// The page's clock when the dump shows the screen settled, else -1.
const probe = (screen, extra = 'true') => `(() => {
  if (typeof glimmoDump !== 'function' || typeof glimmoLoadMilliseconds !== 'number') return -1;
  const d = JSON.parse(glimmoDump());
  const children = (d.scene.children || []);
  const top = (children[0] || {}).class;
  return !d.transition && top === ${JSON.stringify(screen)} && (${extra}) ? performance.now() : -1;
})()`;
// The page's clock when the star board has settled: 100 stars, each at rest in a cell of its own.
async function untilBoard(page, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const { dump, at } = await page.evaluate(
      '({ dump: typeof glimmoDump === "function" ? glimmoDump() : "", at: performance.now() })'
    );
    if (dump) {
      const d = JSON.parse(dump);
      const stars = D.findByClass(d, 'GameStarSprite');
      const settled = stars.every((s) => {
        const c = D.starCentre(Math.round((s.y - 24 - 82) / 48), Math.round((s.x - 24) / 48));
        return Math.abs(s.x - c.x) < 0.5 && Math.abs(s.y - c.y) < 0.5;
      });
      if (!d.transition && D.screenClass(d) === 'GameMainLayer' && D.starBoard(d).size === 100 && settled)
        return at;
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  throw new Error('no settled star board within ' + timeoutMs + ' ms');
}

async function until(page, expression, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const at = await page.evaluate(expression).catch(() => -1);
    if (at >= 0) return at;
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  throw new Error('gave up after ' + timeoutMs + ' ms: ' + expression.slice(0, 200));
}
async function sleepUntilPage(page, at) {
  const now = await page.evaluate('performance.now()');
  if (at > now) await new Promise((resolve) => setTimeout(resolve, at - now));
}

async function phonePage(cdp) {
  const page = await PhonePage.open(cdp, PHONE);
  await page.send('Network.enable');
  await page.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  return page;
}

// One first visit: the menu, a tap on `target` 2 s later, the bytes by 12 s, then a reload offline.
async function visit(target) {
  const proxy = await ThrottleProxy.start(LINK);
  const cdp = await Cdp.launch({ flags: proxy.chromiumFlags });
  try {
    let page = await phonePage(cdp);
    await page.send('Page.navigate', { url });
    const menuMs = await until(page, probe('GameMenuLayer'), 120000);
    await page.evaluate('0').then(async () => {
      page.box = await page.evaluate(
        '(() => { const b = document.getElementById("canvas").getBoundingClientRect();' +
          ' return { left: b.left, top: b.top, width: b.width, height: b.height }; })()'
      );
      page.size = await page.evaluate('window.glimmoDesignSize');
    });
    const menu = await page.dump();
    await sleepUntilPage(page, menuMs + TAP_AFTER_MS);
    const picture = target === 'game2' ? 'glimmo/zinq2.png' : 'glimmo/menu_start.png';
    const at = D.centreOf(D.findByPicture(menu, picture));
    const tapMs = await page.evaluate('performance.now()');
    await page.send('Input.dispatchTouchEvent', {
      type: 'touchStart',
      touchPoints: [Object.assign({ id: 1 }, page.toPage(at.x, at.y))],
    });
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const screenMs =
      target === 'game2' ? await until(page, probe('G2MenuLayer'), 60000) : await untilBoard(page, 60000);
    await sleepUntilPage(page, menuMs + KEPT_BY_MS);
    const wire = proxy.log.reduce((sum, e) => sum + e.bytes, 0);
    const kept = await page.evaluate('glimmoLoader.kept ? glimmoLoader.kept() : false');
    // The network gone: the proxy answers nothing more, and the browser says it is offline.
    proxy.offline();
    await page.send('Page.close').catch(() => {});
    page = await PhonePage.open(cdp, PHONE);
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions', {
      offline: true,
      latency: 0,
      downloadThroughput: -1,
      uploadThroughput: -1,
    });
    let offline = 'the star menu and every game';
    try {
      await page.load(url, 20000, { preload: false });
      await openEveryGame(page);
    } catch (error) {
      const said = await page
        .evaluate(
          '(() => { const w = document.getElementById("pack-wait");' +
            ' return w && !w.hidden ? w.textContent : ""; })()'
        )
        .catch(() => '');
      const fetches = await page
        .evaluate(
          'glimmoLoader.fetches().filter((f) => f.result !== "ok")' + '.map((f) => f.file + " " + f.result)'
        )
        .catch(() => []);
      offline =
        'failed: ' +
        error.message.slice(0, 120) +
        ' (' +
        D.screenClass(await page.dump().catch(() => ({ scene: {} }))) +
        (said ? ', the page says "' + said + '"' : '') +
        (fetches.length ? ', unfinished: ' + fetches.join(', ') : '') +
        ')';
    }
    return { menu: menuMs / 1000, screen: (screenMs - tapMs) / 1000, mb: wire / 1e6, kept, offline };
  } finally {
    await cdp.close();
    await proxy.close();
  }
}

async function waitScreen(page, screen) {
  for (let i = 0; i < 120; ++i) {
    await page.command('wait 0.25');
    const dump = await page.dump();
    if (!dump.transition && D.screenClass(dump) === screen) return dump;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('the screen did not become ' + screen);
}
async function openEveryGame(page) {
  await page.command('wait 1');
  const first = D.screenClass(await page.dump());
  if (first === 'G2MenuLayer') {
    const glimmo = D.centreOf(
      D.findByPicture(await waitScreen(page, 'G2MenuLayer'), 'game2/menu/glimmo.png')
    );
    await page.tap(glimmo.x, glimmo.y);
  } else if (first !== 'GameMenuLayer') {
    await page.key('back');
  }
  let menu = await waitScreen(page, 'GameMenuLayer');
  const zinq = D.centreOf(D.findByPicture(menu, 'glimmo/zinq.png'));
  await page.tap(zinq.x, zinq.y);
  await waitScreen(page, 'G3GameLayer');
  await page.key('back');
  menu = await waitScreen(page, 'GameMenuLayer');
  const zinq2 = D.centreOf(D.findByPicture(menu, 'glimmo/zinq2.png'));
  await page.tap(zinq2.x, zinq2.y);
  const g2 = await waitScreen(page, 'G2MenuLayer');
  const glimmo = D.centreOf(D.findByPicture(g2, 'game2/menu/glimmo.png'));
  await page.tap(glimmo.x, glimmo.y);
  menu = await waitScreen(page, 'GameMenuLayer');
  const start = D.centreOf(D.findByPicture(menu, 'glimmo/menu_start.png'));
  await page.tap(start.x, start.y);
  await page.command('wait 6.2');
  for (let i = 0; i < 40; ++i) {
    const dump = await page.dump();
    if (D.screenClass(dump) === 'GameMainLayer' && D.starBoard(dump).size === 100) return;
    await page.command('wait 0.5');
  }
  throw new Error('no board of 100 stars');
}

function figures(values, unit, digits) {
  const sorted = values.slice().sort((a, b) => a - b);
  const median =
    sorted.length % 2
      ? sorted[(sorted.length - 1) / 2]
      : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  const f = (v) => v.toFixed(digits) + ' ' + unit;
  return 'min ' + f(sorted[0]) + ', median ' + f(median) + ', max ' + f(sorted[sorted.length - 1]);
}

(async () => {
  console.log(
    'load bench (' +
      PHONE.name +
      ', headless Chromium, processor ' +
      CPU_SLOWDOWN +
      'x slower, behind a ' +
      'link shared by page and worker: 1.6 Mbit/s down, 0.75 up, 150 ms; ' +
      loads +
      ' first visits for each tapped screen):'
  );
  const stop = await serve();
  try {
    const runs = { game2: [], star: [] };
    for (let i = 0; i < loads; ++i) {
      for (const target of ['game2', 'star']) runs[target].push(await visit(target));
    }
    const all = runs.game2.concat(runs.star);
    console.log(
      '  first tappable star menu: ' +
        figures(
          all.map((r) => r.menu),
          's',
          2
        ) +
        ' (goal ' +
        GOALS.menu +
        ' s, ' +
        all.length +
        ' visits)'
    );
    console.log(
      '  tapped 2 s after the menu, the number-path menu after the tap: ' +
        figures(
          runs.game2.map((r) => r.screen),
          's',
          2
        ) +
        ' (goal ' +
        GOALS.game2 +
        ' s)'
    );
    console.log(
      '  tapped 2 s after the menu, the full star board after Start: ' +
        figures(
          runs.star.map((r) => r.screen),
          's',
          2
        ) +
        ' (goal ' +
        GOALS.star +
        ' s)'
    );
    console.log(
      '  bytes over the link by 12 s after the menu: ' +
        figures(
          all.map((r) => r.mb),
          'MB',
          2
        ) +
        ' (goal ' +
        GOALS.wireMB +
        ' MB); everything kept by then in ' +
        all.filter((r) => r.kept).length +
        ' of ' +
        all.length
    );
    const offline = all.map((r) => r.offline);
    console.log(
      '  then offline, a reload reached ' +
        offline.filter((o) => !o.startsWith('failed')).length +
        ' of ' +
        all.length +
        ' times ' +
        'the star menu and opened every game' +
        (offline.some((o) => o.startsWith('failed'))
          ? ' (' + offline.filter((o) => o.startsWith('failed')).join('; ') + ')'
          : '')
    );
  } finally {
    await stop();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
