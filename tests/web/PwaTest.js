// The page as a phone app: what the first menu costs on the wire, each game's pack fetched when that
// game is first opened (and the game then plays), the manifest and Chromium's installability check,
// a launch with the server stopped and the network off, and a new build served over an old one taken
// at the next launch without interrupting a game in progress. Serves the builds itself.
//   node tests/web/PwaTest.js --build build-web --update-build DIR --port N
// DIR is the same program packaged again under another label (tools/web-build.sh --package-only
// --label ... --out DIR): a new build as far as the page can tell.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const Cdp = require('./Cdp');
const ThrottleProxy = require('./ThrottleProxy');
const PhonePage = require('./PhonePage');
const D = require('./GameDump');

const PHONE = { name: '360x640@3', width: 360, height: 640, ratio: 3 };
const SERVE = path.join(__dirname, '..', '..', 'tools', 'web', 'serve.py');
// The goal for the bytes before the first menu, on the wire.
const FIRST_MENU_MAX_BYTES = 2.5e6;
const INTO_STAR_PLAY = 6.2;
const MANIFEST_ICON_SIZES = [192, 512];
// A slow phone's link, shared by the page and its worker, for the test of what a waiting screen
// fetches: slow enough that the background is still on its first pack when the menu takes a tap.
const PHONE_LINK = { down: 0.8e6, up: 0.4e6, rttMs: 150 };
// A fast one, where the proxy only records what goes over it.
const FAST_LINK = { down: 200e6, up: 200e6, rttMs: 2 };
// A background fetch under way when a screen starts to wait is stopped within this long.
const STOP_GRACE_MS = 400;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const buildDir = option('--build', 'build-web');
const updateDir = option('--update-build', '');
const port = Number(option('--port', '8770'));
const url = 'http://127.0.0.1:' + port + '/';

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The server's folder is a link to a build, so a new build is served over the old one by moving the
// link, as a site is updated, without closing the browser's connections.
const served = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-served-')), 'site');
function publish(dir) {
  const next = served + '.next';
  fs.rmSync(next, { force: true });
  fs.symlinkSync(path.resolve(dir), next);
  fs.renameSync(next, served);
}

// One server of the published build; stop() ends it and waits until the port is closed.
async function serve(dir) {
  publish(dir);
  const child = spawn('/usr/bin/python3', [SERVE, '--dir', served, '--port', String(port)], {
    stdio: ['ignore', 'ignore', process.env.GS_SERVE_LOG ? 'inherit' : 'ignore'],
  });
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) =>
      http
        .get(url + 'sw.js', (r) => {
          r.resume();
          resolve(r.statusCode === 200);
        })
        .on('error', () => resolve(false))
    );
    if (up) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return {
    stop: () =>
      new Promise((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once('exit', resolve);
        child.kill('SIGTERM');
      }),
  };
}

// Waits until the page is controlled by an activated service worker that has kept every file.
async function untilWorkerReady(page) {
  await page.evaluate(`(async () => {
    const registration = await navigator.serviceWorker.ready;
    for (let i = 0; i < 600 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 50));
    if (!navigator.serviceWorker.controller) throw new Error('no service worker controls the page');
    return registration.active.state;
  })()`);
}

async function menuOf(page) {
  return page.waitFor(
    'the star menu',
    (d) =>
      !d.transition && D.screenClass(d) === 'GameMenuLayer' && D.findByPicture(d, 'glimmo/menu_start.png')
  );
}

async function newGameDeals100(page, menu) {
  const start = D.centreOf(D.findByPicture(menu, 'glimmo/menu_start.png'));
  await page.tap(start.x, start.y);
  await page.command('wait ' + INTO_STAR_PLAY);
  // The star game's pack may still be on its way: real time passes for it.
  for (let i = 0; i < 100; ++i) {
    const dump = await page.dump();
    if (D.screenClass(dump) === 'GameMainLayer' && D.starBoard(dump).size === 100) return dump;
    await new Promise((resolve) => setTimeout(resolve, 100));
    await page.command('wait 0.5');
  }
  throw new Error('no board of 100 stars');
}

// Every response's bytes on the wire, from the network events.
function countWire(cdp, page) {
  const seen = { bytes: 0, files: new Map() };
  cdp.on('Network.loadingFinished', (params, session) => {
    if (session === page.sessionId) seen.bytes += params.encodedDataLength;
  });
  cdp.on('Network.responseReceived', (params, session) => {
    if (session === page.sessionId) seen.files.set(params.requestId, params.response.url.split('/').pop());
  });
  return seen;
}

const tests = [
  [
    'the first menu costs at most 2.5 MB on the wire, and needs only the first pack',
    async (cdp) => {
      const page = await PhonePage.open(cdp, PHONE);
      await page.send('Network.enable');
      const wire = countWire(cdp, page);
      await page.load(url + '?lang=zh&prefetch=0', undefined, { preload: false });
      await menuOf(page);
      const loaded = await page.evaluate('glimmoLoader.loaded()');
      check(JSON.stringify(loaded) === '["menu"]', 'packs loaded for the first menu: ' + loaded);
      check(
        wire.bytes > 0 && wire.bytes <= FIRST_MENU_MAX_BYTES,
        (wire.bytes / 1e6).toFixed(2) + ' MB on the wire'
      );
      const packs = [...wire.files.values()].filter((f) => f.endsWith('.pack'));
      check(packs.length === 1 && packs[0].startsWith('menu-zh.'), 'packs fetched: ' + packs);
      return (wire.bytes / 1e6).toFixed(2) + ' MB';
    },
  ],
];

// Runs the game on, with real time for a fetch, until the screen settles on the named class.
async function waitScreen(page, screen) {
  for (let i = 0; i < 120; ++i) {
    await page.command('wait 0.25');
    const dump = await page.dump();
    if (!dump.transition && D.screenClass(dump) === screen) return dump;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('the screen did not become ' + screen);
}

// Resolves once the page says every file of its language is kept for an offline launch.
async function untilKept(page, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    if (await page.evaluate('window.glimmoLoader ? glimmoLoader.kept() : false')) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(
    'the page did not keep its files within ' +
      timeoutMs +
      ' ms: ' +
      JSON.stringify(await page.evaluate('glimmoLoader.fetches()'))
  );
}

// The packs the proxy saw asked for: [{ pack: 'game2-zh', at, end, aborted, bytes }].
function packRequests(proxy) {
  return proxy.log
    .filter((e) => /\.pack$/.test(e.url))
    .map((e) =>
      Object.assign(
        {
          pack: e.url
            .split('/')
            .pop()
            .replace(/\.[0-9a-f]{12}\.pack$/, ''),
        },
        e
      )
    );
}

// The packs in the page's cache of its build (the service worker's).
async function cachedPacks(page) {
  return page.evaluate(`(async () => {
    const cache = await caches.open('glimmo-' + glimmoLoader.build);
    return (await cache.keys()).map((r) => r.url.split('/').pop()).filter((f) => f.endsWith('.pack'))
      .map((f) => f.replace(/\\.[0-9a-f]{12}\\.pack$/, '')).sort();
  })()`);
}

// Once a screen's files are in, no wait notice is left over the game (a stale one would also be seen
// after the box's own delay, so real time passes first).
async function noNoticeLeft(page, screen) {
  await new Promise((resolve) => setTimeout(resolve, 600));
  const left = await page.evaluate(
    '(() => { const w = document.getElementById("pack-wait");' +
      ' return w && !w.hidden ? w.textContent : ""; })()'
  );
  check(!left, 'over ' + screen + ' the page still says "' + left + '"');
}

async function openEveryGame(page) {
  let menu = await menuOf(page);
  const zinq = D.centreOf(D.findByPicture(menu, 'glimmo/zinq.png'));
  await page.tap(zinq.x, zinq.y);
  await waitScreen(page, 'G3GameLayer');
  await noNoticeLeft(page, 'the 2048 game');
  await page.key('back');
  menu = await waitScreen(page, 'GameMenuLayer');
  const zinq2 = D.centreOf(D.findByPicture(menu, 'glimmo/zinq2.png'));
  await page.tap(zinq2.x, zinq2.y);
  const g2 = await waitScreen(page, 'G2MenuLayer');
  await noNoticeLeft(page, 'the number-path menu');
  const logo = D.findByPicture(g2, 'game2/menu/menu_logo.png');
  check(logo && logo.width > 0, 'the number-path menu shows no logo');
  const glimmo = D.findByPicture(g2, 'game2/menu/glimmo.png');
  await page.tap(D.centreOf(glimmo).x, D.centreOf(glimmo).y);
  const dealt = await newGameDeals100(page, await waitScreen(page, 'GameMenuLayer'));
  check(
    D.findByClass(dealt, 'GameStarSprite').every((s) => s.width > 0),
    'a star without its picture'
  );
}

(async () => {
  let passed = 0,
    failed = 0;
  const report = (ok, name, detail) => {
    console.log((ok ? 'ok' : 'not ok') + ' - ' + name + (detail ? ' (' + detail + ')' : ''));
    if (ok) ++passed;
    else ++failed;
  };
  const run = async (name, body, link = null) => {
    const proxy = link ? await ThrottleProxy.start(link) : null;
    const cdp = await Cdp.launch(proxy ? { flags: proxy.chromiumFlags } : {});
    const began = Date.now();
    try {
      const detail = await body(cdp, proxy);
      report(
        true,
        name,
        [detail, ((Date.now() - began) / 1000).toFixed(1) + ' s'].filter(Boolean).join(', ')
      );
    } catch (error) {
      report(false, name, error.message);
    } finally {
      await cdp.close();
      if (proxy) await proxy.close();
    }
  };

  let server = await serve(buildDir);
  try {
    for (const [name, body] of tests) await run(name, body);
    await run(
      'opening each game for the first time fetches its pack, and the game then plays',
      async (cdp) => {
        const page = await PhonePage.open(cdp, PHONE);
        await page.load(url + '?lang=en&seed=1&prefetch=0', undefined, { preload: false });
        let menu = await menuOf(page);
        const zinq = D.centreOf(D.findByPicture(menu, 'glimmo/zinq.png'));
        const start = D.centreOf(D.findByPicture(menu, 'glimmo/menu_start.png'));
        // A slow network: while the 2048 pack is on its way the menu takes no touch, so the start button
        // tapped meanwhile opens nothing.
        await page.send('Network.enable');
        await page.send('Network.emulateNetworkConditions', {
          offline: false,
          latency: 400,
          downloadThroughput: 20000,
          uploadThroughput: 20000,
        });
        await page.tap(zinq.x, zinq.y);
        await page.command('wait 0.2');
        check(
          await page.evaluate('document.getElementById("pack-wait") !== null'),
          'no sign of the pack loading'
        );
        await page.tap(start.x, start.y);
        const board = await waitScreen(page, 'G3GameLayer');
        await page.send('Network.emulateNetworkConditions', {
          offline: false,
          latency: 0,
          downloadThroughput: -1,
          uploadThroughput: -1,
        });
        await page.command('wait 2');
        check(
          D.screenClass(await page.dump()) === 'G3GameLayer',
          'a tap during the wait opened another screen'
        );
        check(
          !(await page.evaluate('glimmoLoader.loaded()')).includes('glimmo'),
          'the start button tapped during the wait acted'
        );
        check(
          (await page.evaluate('glimmoLoader.loaded()')).includes('game3'),
          'the 2048 pack was not fetched'
        );
        const before = D.board2048(board).board;
        const direction = ['left', 'right', 'up', 'down'].find(
          (d) => JSON.stringify(D.slideBoard(before, d)) !== JSON.stringify(before)
        );
        await page.key(direction);
        await page.command('wait 0.5');
        const after = D.board2048(await page.dump()).board;
        check(JSON.stringify(after) !== JSON.stringify(before), '2048 did not move ' + direction);
        await page.key('back');
        menu = await waitScreen(page, 'GameMenuLayer');
        const zinq2 = D.centreOf(D.findByPicture(menu, 'glimmo/zinq2.png'));
        await page.tap(zinq2.x, zinq2.y);
        const g2 = await waitScreen(page, 'G2MenuLayer');
        check(
          (await page.evaluate('glimmoLoader.loaded()')).includes('game2'),
          'the number-path pack was not fetched'
        );
        const logo = D.findByPicture(g2, 'game2/menu/menu_logo.png');
        check(logo && logo.width > 0, 'the number-path menu shows no logo');
        const glimmo = D.findByPicture(g2, 'game2/menu/glimmo.png');
        await page.tap(D.centreOf(glimmo).x, D.centreOf(glimmo).y);
        const starMenu = await waitScreen(page, 'GameMenuLayer');
        const dealt = await newGameDeals100(page, starMenu);
        check(
          (await page.evaluate('glimmoLoader.loaded()')).includes('glimmo'),
          'the star game pack was not fetched'
        );
        check(
          D.findByClass(dealt, 'GameStarSprite').every((s) => s.width > 0),
          'a star without its picture'
        );
        check(page.errors.length === 0, 'the page threw: ' + page.errors.join('; '));
      }
    );
    await run(
      "with no network a game's screen waits for its pack, says so, and opens once the network is back",
      async (cdp) => {
        const page = await PhonePage.open(cdp, PHONE);
        await page.load(url + '?lang=en&seed=1&prefetch=0', undefined, { preload: false });
        const menu = await menuOf(page);
        await page.send('Network.enable');
        // The service worker and the browser's cache would have the pack by now: the page goes past
        // both, to no network.
        await page.send('Network.setBypassServiceWorker', { bypass: true });
        await page.send('Network.setCacheDisabled', { cacheDisabled: true });
        await page.send('Network.emulateNetworkConditions', {
          offline: true,
          latency: 0,
          downloadThroughput: -1,
          uploadThroughput: -1,
        });
        const zinq = D.centreOf(D.findByPicture(menu, 'glimmo/zinq.png'));
        await page.tap(zinq.x, zinq.y);
        let said = '';
        for (let i = 0; i < 100 && !said; ++i) {
          await new Promise((resolve) => setTimeout(resolve, 100));
          said = await page.evaluate(
            '(() => { const w = document.getElementById("pack-wait");' +
              ' return w && !w.hidden ? w.textContent : ""; })()'
          );
        }
        check(said.includes('No network'), 'the page does not say it waits for the network: "' + said + '"');
        await page.command('wait 2');
        const waiting = await page.dump();
        check(
          D.screenClass(waiting) === 'GameMenuLayer' && !waiting.transition,
          'the menu left: ' + D.screenClass(waiting)
        );
        await page.send('Network.emulateNetworkConditions', {
          offline: false,
          latency: 0,
          downloadThroughput: -1,
          uploadThroughput: -1,
        });
        await waitScreen(page, 'G3GameLayer');
        check(
          await page.evaluate('document.getElementById("pack-wait").hidden'),
          'the notice stays over the game'
        );
        check(page.errors.length === 0, 'the page threw: ' + page.errors.join('; '));
      }
    );
    await run(
      "a pack a screen waits for comes alone on a phone's link shared with the worker, and the background " +
        'takes up the other packs after it',
      async (cdp, proxy) => {
        const page = await PhonePage.open(cdp, PHONE);
        await page.load(url + '?lang=zh&seed=1', 120000, { preload: false });
        const menu = await menuOf(page);
        // The number-path game's pack is the last the background would fetch from the star menu.
        const zinq2 = D.centreOf(D.findByPicture(menu, 'glimmo/zinq2.png'));
        const tapAt = proxy.clock();
        await page.tap(zinq2.x, zinq2.y);
        await waitScreen(page, 'G2MenuLayer');
        await untilKept(page);
        const packs = packRequests(proxy);
        const waited = packs.find((p) => p.pack === 'game2-zh' && !p.aborted && p.at >= tapAt - 1);
        check(waited, 'the waited-for pack was not fetched after the tap: ' + JSON.stringify(packs));
        const underWay = packs.filter(
          (p) => p !== waited && p.pack !== 'menu-zh' && p.at < waited.at && p.end > waited.at
        );
        check(
          underWay.length > 0,
          'no background fetch was under way when the screen began to wait: ' + JSON.stringify(packs)
        );
        for (const other of packs) {
          if (other === waited || other.pack === 'menu-zh') continue;
          const stoppedInTime = other.end <= waited.at + STOP_GRACE_MS;
          const after = other.at >= waited.end - 1;
          check(
            stoppedInTime || after || other.pack === 'game2-zh',
            other.pack + ' was on the link while the screen waited: ' + JSON.stringify({ other, waited })
          );
        }
        for (const pack of ['glimmo-zh', 'game3-zh']) {
          check(
            packs.some((p) => p.pack === pack && !p.aborted),
            pack + ' was not fetched after the wait'
          );
        }
        check(!packs.some((p) => p.pack.endsWith('-en')), 'the other language was fetched');
        check(page.errors.length === 0, 'the page threw: ' + page.errors.join('; '));
        return (
          'waited ' +
          ((waited.end - tapAt) / 1000).toFixed(1) +
          ' s for the number-path pack, ' +
          underWay.map((p) => p.pack).join(', ') +
          ' stopped'
        );
      },
      PHONE_LINK
    );
    await run(
      'a first visit fetches and keeps its own language only; a page in the other language fetches that one',
      async (cdp, proxy) => {
        const page = await PhonePage.open(cdp, PHONE);
        await page.load(url + '?lang=en', undefined, { preload: false });
        await untilKept(page);
        const fetched = [
          ...new Set(
            packRequests(proxy)
              .filter((p) => !p.aborted)
              .map((p) => p.pack)
          ),
        ].sort();
        check(
          JSON.stringify(fetched) === '["game2-en","game3-en","glimmo-en","menu-en"]',
          'fetched: ' + fetched
        );
        const kept = await cachedPacks(page);
        check(JSON.stringify(kept) === JSON.stringify(fetched), 'kept: ' + kept);
        const before = proxy.log.length;
        await page.load(url + '?lang=zh', undefined, { preload: false });
        await untilKept(page);
        const later = [
          ...new Set(
            packRequests(proxy)
              .filter((p) => !p.aborted && proxy.log.indexOf(p) >= 0)
              .map((p) => p.pack)
          ),
        ];
        const zh = proxy.log.slice(before).filter((e) => /-zh\.[0-9a-f]{12}\.pack$/.test(e.url));
        check(zh.length >= 4, 'the Chinese page fetched ' + zh.length + ' packs of its own: ' + later);
        check(
          JSON.stringify(await cachedPacks(page)) ===
            '["game2-en","game2-zh","game3-en","game3-zh","glimmo-en","glimmo-zh","menu-en","menu-zh"]',
          'kept after both: ' + (await cachedPacks(page))
        );
      },
      FAST_LINK
    );
    await run("a game's pack whose first download fails is tried again, and the game opens", async (cdp) => {
      const page = await PhonePage.open(cdp, PHONE);
      await page.load(url + '?lang=en&seed=1&prefetch=0', undefined, { preload: false });
      const menu = await menuOf(page);
      await page.send('Network.enable');
      await page.send('Network.setBypassServiceWorker', { bypass: true });
      await page.send('Network.setCacheDisabled', { cacheDisabled: true });
      await page.send('Fetch.enable', { patterns: [{ urlPattern: '*game3-en.*.pack' }] });
      let asked = 0;
      cdp.on('Fetch.requestPaused', (params, session) => {
        if (session !== page.sessionId) return;
        if (++asked === 1) {
          page
            .send('Fetch.fulfillRequest', { requestId: params.requestId, responseCode: 503, body: '' })
            .catch(() => {});
        } else {
          page.send('Fetch.continueRequest', { requestId: params.requestId }).catch(() => {});
        }
      });
      const zinq = D.centreOf(D.findByPicture(menu, 'glimmo/zinq.png'));
      await page.tap(zinq.x, zinq.y);
      await waitScreen(page, 'G3GameLayer');
      check(asked >= 2, 'the pack was asked for ' + asked + ' time(s)');
      check((await page.evaluate('glimmoLoader.loaded()')).includes('game3'), 'the 2048 pack is not in');
      check(page.errors.length === 0, 'the page threw: ' + page.errors.join('; '));
      return asked + ' requests';
    });
    await run("the manifest is valid and Chromium's installability check passes", async (cdp) => {
      const page = await PhonePage.open(cdp, PHONE);
      await page.load(url);
      await untilWorkerReady(page);
      const { errors, data } = await page.send('Page.getAppManifest');
      check(errors.length === 0, 'manifest errors: ' + JSON.stringify(errors));
      const manifest = JSON.parse(data);
      check(
        manifest.name === 'GlimmoSpecial' && manifest.short_name,
        'names ' + manifest.name + ', ' + manifest.short_name
      );
      check(['standalone', 'fullscreen'].includes(manifest.display), 'display ' + manifest.display);
      check(manifest.orientation === 'portrait', 'orientation ' + manifest.orientation);
      const theme = await page.evaluate('document.querySelector("meta[name=theme-color]").content');
      check(manifest.theme_color === theme, 'theme colour ' + manifest.theme_color + ', page ' + theme);
      for (const size of MANIFEST_ICON_SIZES) {
        const icon = manifest.icons.find((i) => i.sizes === size + 'x' + size);
        check(icon, 'no icon of ' + size);
        const drawn =
          await page.evaluate(`fetch(${JSON.stringify(icon.src)}).then((r) => r.blob()).then(createImageBitmap)
          .then((b) => [b.width, b.height])`);
        check(drawn[0] === size && drawn[1] === size, 'the ' + size + ' icon is ' + drawn);
      }
      const installability = await page.send('Page.getInstallabilityErrors');
      check(
        installability.installabilityErrors.length === 0,
        'installability: ' + JSON.stringify(installability.installabilityErrors)
      );
      const favicon = await page.evaluate(
        'fetch(document.querySelector("link[rel=icon]").href).then((r) => r.status)'
      );
      check(favicon === 200, "the page's icon answers " + favicon);
    });
    await run(
      'after one visit has kept its packs, with the server stopped and the network off, the star menu opens and every game opens',
      async (cdp) => {
        const page = await PhonePage.open(cdp, PHONE);
        await page.load(url + '?seed=3', undefined, { preload: false });
        await menuOf(page);
        await untilWorkerReady(page);
        await untilKept(page);
        await server.stop();
        server = null;
        await page.send('Network.enable');
        await page.send('Network.emulateNetworkConditions', {
          offline: true,
          latency: 0,
          downloadThroughput: -1,
          uploadThroughput: -1,
        });
        const ms = await page.load(url + '?seed=3', undefined, { preload: false });
        await openEveryGame(page);
        check(page.errors.length === 0, 'the page threw: ' + page.errors.join('; '));
        return 'started offline in ' + Math.round(ms) + ' ms';
      }
    );
    if (!server) server = await serve(buildDir);
    await run(
      'after a first visit on a phone link has kept its packs and left in the number-path menu, offline, a relaunch opens there and its star-game button goes to the star menu',
      async (cdp, proxy) => {
        let page = await PhonePage.open(cdp, PHONE);
        await page.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        await page.load(url + '?seed=4', undefined, { preload: false });
        const menu = await menuOf(page);
        const zinq2 = D.centreOf(D.findByPicture(menu, 'glimmo/zinq2.png'));
        await page.tap(zinq2.x, zinq2.y);
        await waitScreen(page, 'G2MenuLayer');
        await untilWorkerReady(page);
        await untilKept(page);
        await page.evaluate('glimmoStoreSynced()');
        await server.stop();
        server = null;
        proxy.offline();
        // A new launch: a tab of its own, the network gone.
        await page.send('Page.close').catch(() => {});
        page = await PhonePage.open(cdp, PHONE);
        await page.send('Network.enable');
        await page.send('Network.emulateNetworkConditions', {
          offline: true,
          latency: 0,
          downloadThroughput: -1,
          uploadThroughput: -1,
        });
        await page.load(url + '?seed=4', undefined, { preload: false });
        await page.command('wait 1');
        const g2 = await waitScreen(page, 'G2MenuLayer');
        const glimmo = D.centreOf(D.findByPicture(g2, 'game2/menu/glimmo.png'));
        await page.tap(glimmo.x, glimmo.y);
        await waitScreen(page, 'GameMenuLayer');
        check(page.errors.length === 0, 'the page threw: ' + page.errors.join('; '));
      },
      PHONE_LINK
    );
    if (updateDir) {
      if (!server) server = await serve(buildDir);
      await run(
        'a new build served over an old one is taken at the next launch, and a game in progress goes on',
        async (cdp) => {
          const page = await PhonePage.open(cdp, PHONE);
          await page.load(url + '?seed=5');
          const oldBuild = await page.evaluate('glimmoLoader.build');
          await untilWorkerReady(page);
          await newGameDeals100(page, await menuOf(page));
          await page.command('wait 2');
          const board = D.starBoard(await page.dump());
          publish(updateDir);
          // Another page of the game opened meanwhile makes the browser look for a new worker; it installs
          // beside the old one and waits, and that page too runs the old build. (One tab plays at a time, so
          // that page only offers to play there: its loader is all it runs.)
          const other = await PhonePage.open(cdp, PHONE);
          await other.send('Page.navigate', { url: url + '?seed=6' });
          let otherBuild = null;
          for (let i = 0; i < 600 && !otherBuild; ++i) {
            otherBuild = await other
              .evaluate('window.glimmoLoader ? glimmoLoader.build : null')
              .catch(() => null);
            if (!otherBuild) await new Promise((resolve) => setTimeout(resolve, 100));
          }
          check(otherBuild === oldBuild, 'a second page of the old build mixed builds: ' + otherBuild);
          const waiting = await page.evaluate(`(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          // Chromium starts the check a while after the page opened (about a minute here).
          for (let i = 0; i < 3000 && !registration.waiting; ++i) await new Promise((r) => setTimeout(r, 50));
          return !!registration.waiting;
        })()`);
          check(waiting, "the new build's worker is not waiting");
          await page.command('wait 1');
          const still = await page.dump();
          check(
            D.screenClass(still) === 'GameMainLayer',
            'the game in progress left its board: ' + D.screenClass(still)
          );
          check(
            JSON.stringify([...D.starBoard(still)].sort()) === JSON.stringify([...board].sort()),
            'the board changed'
          );
          check((await page.evaluate('glimmoLoader.build')) === oldBuild, 'the page changed build mid-game');
          // A reload is not a new launch on a phone either: the old build stays while its page is open.
          await page.load(url + '?seed=5');
          check(
            (await page.evaluate('glimmoLoader.build')) === oldBuild,
            'a reload with the old page open mixed builds'
          );
          // The next launch: every page of the old build closed, then the game opened again.
          await other.send('Page.close').catch(() => {});
          await page.send('Page.close').catch(() => {});
          await new Promise((resolve) => setTimeout(resolve, 500));
          const next = await PhonePage.open(cdp, PHONE);
          await next.load(url + '?seed=5');
          let newBuild = await next.evaluate('glimmoLoader.build');
          check(newBuild !== oldBuild, 'the next launch still runs build ' + oldBuild);
          await menuOf(next);
          return oldBuild + ' -> ' + newBuild;
        }
      );
    }
  } finally {
    if (server) await server.stop();
    fs.rmSync(path.dirname(served), { recursive: true, force: true });
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
