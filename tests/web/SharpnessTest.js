// The page's text is as sharp as the phone's pixels allow: on the star menu, a star game, the number-path
// menu and board, and 2048, in both languages, every visible label's edge sharpness (EdgeSharpness.js)
// in a screenshot of the canvas at the device's pixels is at least the bound; and again after the
// canvas changes size under a running screen (the labels are rasterised again at the new scale).
//   node tests/web/SharpnessTest.js --url http://127.0.0.1:PORT/ [--phones 412x915@2.6,390x844@3]
//        [--runs N] [--min 0.7]
// With --runs N each phone and language is played N times and the lowest value per screen is printed as
// min / median / max over the runs.
'use strict';

const fs = require('fs');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');
const D = require('./GameDump');
const E = require('./EdgeSharpness');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const baseUrl = option('--url', 'http://127.0.0.1:8080/');
const phones = option('--phones', '412x915@2.6')
  .split(',')
  .map((name) => {
    const [, width, height, ratio] = /^(\d+)x(\d+)@([\d.]+)$/.exec(name) || [];
    if (!width) throw new Error('a phone is WIDTHxHEIGHT@RATIO, not ' + name);
    return { name, width: Number(width), height: Number(height), ratio: Number(ratio) };
  });
const runs = Math.max(1, Number(option('--runs', '1')));
const bound = Number(option('--min', '0.7'));
const LANGUAGES = ['en', 'zh'];
// The size the canvas is changed to under a running screen: another phone's shape and pixel ratio.
const RESIZED = { width: 360, height: 740, ratio: 2 };
// With SHARPNESS_SHOTS=DIR, the screenshots measured are written there.
const shotsDir = process.env.SHARPNESS_SHOTS || '';

// Game seconds: the launch's route and the menu's drop-in; the fade into the star game, its introduction
// and the longest drop; a screen change with its button's delay.
const MENU_SECONDS = 2.5;
const INTO_STAR_PLAY = 6.2;
const INTO_BOARD = 8;
const INTO_2048 = 2;

async function tapPicture(page, picture) {
  const node = D.findByPicture(await page.dump(), picture);
  if (!node) throw new Error('no ' + picture + ' on the screen');
  const c = D.centreOf(node);
  await page.command('tap ' + Math.round(c.x) + ' ' + Math.round(c.y));
}

// Each route opens a fresh page and reaches its screens in order, measuring each.
const ROUTES = [
  {
    start: 1,
    screens: [
      { name: 'star menu', reach: async () => {} },
      {
        name: 'star game',
        reach: async (page) => {
          await tapPicture(page, 'glimmo/menu_start.png');
          await page.command('wait ' + INTO_STAR_PLAY);
        },
      },
    ],
  },
  {
    start: 0,
    screens: [
      { name: 'number-path menu', reach: async () => {} },
      {
        name: 'number-path board',
        reach: async (page) => {
          await tapPicture(page, 'game2/menu/menu_start.png');
          await page.command('wait ' + INTO_BOARD);
        },
      },
    ],
  },
  {
    start: 0,
    screens: [
      {
        name: '2048',
        reach: async (page) => {
          await tapPicture(page, 'glimmo/zinq.png');
          await page.command('wait ' + INTO_2048);
        },
      },
    ],
  },
];

// The canvas as the screen shows it, at the device's pixels: the whole screen's picture, cut at the
// device pixels the canvas covers (a clip at a fraction of a pixel would resample the picture).
async function canvasAtDevicePixels(page) {
  const box = await page.evaluate(
    '(() => { const b = document.getElementById("canvas").getBoundingClientRect();' +
      ' const r = window.devicePixelRatio; return { left: Math.round(b.left * r),' +
      ' top: Math.round(b.top * r), width: Math.round(b.width * r),' +
      ' height: Math.round(b.height * r) }; })()'
  );
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  const png = Buffer.from(data, 'base64');
  if (shotsDir) fs.writeFileSync(path.join(shotsDir, 'shot-' + Date.now() + '.png'), png);
  const screen = E.decodePng(png);
  const rgba = Buffer.alloc(box.width * box.height * 4);
  for (let row = 0; row < box.height; ++row) {
    const from = ((box.top + row) * screen.width + box.left) * 4;
    screen.rgba.copy(rgba, row * box.width * 4, from, from + box.width * 4);
  }
  return { width: box.width, height: box.height, rgba };
}

async function measure(page) {
  const image = await canvasAtDevicePixels(page);
  const dump = await page.dump();
  const entries = E.labelSharpness(image, dump, image.width / dump.scene.width);
  return { entries, low: E.lowest(entries), screen: D.screenClass(dump), width: image.width };
}

async function openAt(page, language, start) {
  await page.send('Page.navigate', { url: 'about:blank' });
  await page.send('Storage.clearDataForOrigin', {
    origin: new URL(baseUrl).origin,
    storageTypes: 'indexeddb,local_storage',
  });
  await page.load(baseUrl + '?clock=script&seed=1&epoch=1750000000&host=unlocked&lang=' + language);
  await page.command('store-set int playing_game_index ' + start);
  await page.command('wait ' + MENU_SECONDS);
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
  let passed = 0,
    failed = 0;
  const report = (ok, name, detail) => {
    console.log((ok ? 'ok' : 'not ok') + ' - ' + name + (detail ? ' (' + detail + ')' : ''));
    if (ok) ++passed;
    else ++failed;
  };
  const figures = new Map();
  const cdp = await Cdp.launch();
  try {
    // One tab for every phone: the store is the game's in one tab at a time.
    const page = await PhonePage.open(cdp, phones[0]);
    for (const phone of phones) {
      page.phone = phone;
      await page.send('Emulation.setDeviceMetricsOverride', {
        width: phone.width,
        height: phone.height,
        deviceScaleFactor: phone.ratio,
        mobile: true,
      });
      for (const language of LANGUAGES) {
        for (let run = 0; run < runs; ++run) {
          for (const route of ROUTES) {
            try {
              await openAt(page, language, route.start);
              for (const screen of route.screens) {
                await screen.reach(page);
                const name = screen.name + ' at ' + phone.name + ' (' + language + ')';
                const m = await measure(page);
                if (!m.low) throw new Error('no label to measure on ' + name + ' (' + m.screen + ')');
                if (!figures.has(name)) figures.set(name, []);
                figures.get(name).push(m.low.sharpness);
                if (run === 0) {
                  report(
                    m.low.sharpness >= bound && page.errors.length === 0,
                    name,
                    m.entries.length +
                      ' labels on a ' +
                      m.width +
                      '-pixel canvas, the least sharp ' +
                      m.low.sharpness.toFixed(3) +
                      ' ' +
                      JSON.stringify(m.low.text) +
                      (page.errors.length ? '; the page threw: ' + page.errors.join('; ') : '')
                  );
                }
              }
            } catch (error) {
              report(
                false,
                route.screens.map((s) => s.name).join(', ') + ' at ' + phone.name + ' (' + language + ')',
                error.message
              );
            }
          }
        }
      }
      // The canvas changes size under the 2048 screen (the page turned, or moved to another screen): the
      // labels are drawn sharp at the new size from the next frame on.
      try {
        await page.send('Emulation.setDeviceMetricsOverride', {
          width: RESIZED.width,
          height: RESIZED.height,
          deviceScaleFactor: RESIZED.ratio,
          mobile: true,
        });
        await page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
        await page.command('frames 1');
        const m = await measure(page);
        const expectedWidth = await page.evaluate('document.getElementById("canvas").width');
        report(
          m.low && m.low.sharpness >= bound && m.width === expectedWidth,
          'after the canvas of ' + phone.name + ' becomes ' + expectedWidth + ' pixels wide',
          m.low
            ? 'the least sharp ' +
                m.low.sharpness.toFixed(3) +
                ' ' +
                JSON.stringify(m.low.text) +
                ' on a ' +
                m.width +
                '-pixel shot'
            : 'no label'
        );
      } catch (error) {
        report(false, 'the canvas resized under ' + phone.name, error.message);
      }
    }
  } finally {
    await cdp.close();
  }
  if (runs > 1) {
    console.log('# the least sharp label per screen over ' + runs + ' runs: min / median / max');
    for (const [name, values] of figures) {
      console.log(
        '# ' +
          name +
          ': ' +
          Math.min(...values).toFixed(3) +
          ' / ' +
          median(values).toFixed(3) +
          ' / ' +
          Math.max(...values).toFixed(3)
      );
    }
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
