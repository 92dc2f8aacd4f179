// Plays the browser build in headless Chromium at two phone sizes with real touch events and checks the
// game through its dump: the star menu, hiding the page, the deal, a pop's score, back, the store across a
// reload, a 2048 swipe by touch and by arrow key, and the number-path level 1 walk; compares the page's
// picture with the headless runner's, and the page's host with the in-process one.
//   node tests/web/WebTest.js --url http://127.0.0.1:PORT/ --program build-ci/glimmospecial
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');
const D = require('./GameDump');

const PHONES = [
  { name: '360x640@3', width: 360, height: 640, ratio: 3 },
  { name: '412x915@2.625', width: 412, height: 915, ratio: 2.625 },
];
// Game seconds: the fade into the star game, its introduction and the longest drop.
const INTO_STAR_PLAY = 6.2;
// A screen change: the button's delay and the 1 s transition, with room to spare.
const AFTER_NAVIGATION = 1.5;
const SWIPE_2048_PX = 150;
// Pixels whose largest channel difference is above this count as different in the picture comparison.
const PIXEL_TOLERANCE = 48;
// At most this share of the pixels may differ: the rasterisers' glyph edges and the pulsing links.
const MAX_DIFFERENT_SHARE = 0.04;
// The moment both pictures are taken, in game seconds after launch (the menu has settled).
const SHOT_SCRIPT = 'wait 3';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const baseUrl = option('--url', 'http://127.0.0.1:8080/');
const program = option('--program', 'build-ci/glimmospecial');

let passed = 0,
  failed = 0,
  skipped = 0;
function check(condition, message) {
  if (!condition) throw new Error(message);
}
function equalJson(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}
const STORE_KEYS = ['level_index', 'level_target', 'game_score', 'max_score', 'last_stars'];
const pick = (store) => Object.fromEntries(STORE_KEYS.map((key) => [key, store[key]]));
const tapNode = (page, node) => {
  const c = D.centreOf(node);
  return page.tap(c.x, c.y);
};

// A direction in which the 2048 board's tiles can move.
function movingDirection(board) {
  return ['left', 'right', 'up', 'down'].find((d) => !equalJson(D.slideBoard(board, d), board));
}
// The board after a move: the model's slide of the board before, and one new 2 or 4 in an empty cell.
function checkSlide(before, direction, after, how) {
  const expected = D.slideBoard(before, direction);
  const added = [];
  for (let r = 0; r < 4; ++r) {
    for (let c = 0; c < 4; ++c) {
      if (expected[r][c] !== 0)
        check(
          after[r][c] === expected[r][c],
          how + ' ' + direction + ': ' + JSON.stringify(before) + ' became ' + JSON.stringify(after)
        );
      else if (after[r][c] !== 0) added.push(after[r][c]);
    }
  }
  check(
    added.length === 1 && (added[0] === 2 || added[0] === 4),
    'one new 2 or 4 after the move, not ' + added
  );
}

// The steps of one phone, in order; each may use what the ones before left on the page.
function phoneSteps(page, url) {
  const state = {};
  return [
    [
      'the star menu opens',
      async () => {
        const dump = await page.waitFor(
          'the star menu',
          (d) => D.screenClass(d) === 'GameMenuLayer' && D.findByPicture(d, 'glimmo/menu_start.png')
        );
        state.menu = dump;
      },
    ],
    [
      'hiding the page stops the game, and showing it again resumes it',
      async () => {
        await page.hide();
        const hidden = await page.dump();
        await page.command('wait 1');
        const later = await page.dump();
        check(equalJson(later.scene, hidden.scene), 'the menu moved while the page was hidden');
        await page.show();
        await page.command('wait 1');
        check(!equalJson((await page.dump()).scene, later.scene), 'the menu stood still once shown again');
      },
    ],
    [
      'a new game deals 100 stars',
      async () => {
        await tapNode(
          page,
          D.findByPicture(
            await page.waitFor(
              'the start button',
              (d) => !d.transition && D.findByPicture(d, 'glimmo/menu_start.png')
            ),
            'glimmo/menu_start.png'
          )
        );
        await page.command('wait ' + INTO_STAR_PLAY);
        const dump = await page.waitFor(
          'a full board',
          (d) => D.screenClass(d) === 'GameMainLayer' && D.starBoard(d).size === 100
        );
        check(dump.store.level_index === 1, 'level ' + dump.store.level_index + ' instead of 1');
        check(dump.store.game_score === 0, 'a new game starts at 0 points');
        state.board = D.starBoard(dump);
      },
    ],
    [
      'a pop of n stars adds 5n² points',
      async () => {
        const group = D.largestGroup(state.board);
        check(group.length >= 2, 'the deal has no group');
        const star = D.starCentre(group[0][0], group[0][1]);
        await page.tap(star.x, star.y);
        await page.command('wait 0.2');
        await page.tap(star.x, star.y);
        const n = group.length;
        const dump = await page.waitFor('the score of the pop', (d) => d.store.game_score !== 0, 3);
        check(dump.store.game_score === 5 * n * n, 'a pop of ' + n + ' gave ' + dump.store.game_score);
        await page.command('wait 1');
        state.afterPop = D.starBoard(await page.dump());
        check(state.afterPop.size === 100 - n, state.afterPop.size + ' stars left after popping ' + n);
      },
    ],
    [
      'back opens the pause overlay, and quitting saves the board',
      async () => {
        await page.key('back');
        const paused = await page.waitFor(
          'the pause overlay',
          (d) => D.findByClass(d, 'GamePauseLayer').length === 1,
          2
        );
        await tapNode(page, D.findByPicture(paused, 'glimmo/cancel_game.png'));
        const menu = await page.waitFor(
          'the menu after quitting',
          (d) => !d.transition && D.screenClass(d) === 'GameMenuLayer'
        );
        check((menu.store.last_stars || '') !== '', 'no saved board in the store');
        state.stored = pick(menu.store);
      },
    ],
    [
      'the store survives a reload (level, scores, saved board)',
      async () => {
        await page.evaluate('glimmoStoreSynced()');
        await page.reload(url);
        const menu = await page.waitFor(
          'the menu after the reload',
          (d) =>
            !d.transition &&
            D.screenClass(d) === 'GameMenuLayer' &&
            D.findByPicture(d, 'glimmo/menu_restore_game.png')
        );
        check(
          equalJson(pick(menu.store), state.stored),
          'stored ' + JSON.stringify(state.stored) + ', read back ' + JSON.stringify(pick(menu.store))
        );
        await tapNode(page, D.findByPicture(menu, 'glimmo/menu_restore_game.png'));
        await page.command('wait ' + INTO_STAR_PLAY);
        const play = await page.waitFor(
          'the continued board',
          (d) => D.screenClass(d) === 'GameMainLayer' && D.starBoard(d).size === state.afterPop.size
        );
        check(
          equalJson([...D.starBoard(play)].sort(), [...state.afterPop].sort()),
          'the continued board differs'
        );
        await page.key('back');
        const paused = await page.waitFor(
          'the pause overlay',
          (d) => D.findByClass(d, 'GamePauseLayer').length === 1,
          2
        );
        await tapNode(page, D.findByPicture(paused, 'glimmo/cancel_game.png'));
        await page.waitFor('the menu', (d) => !d.transition && D.screenClass(d) === 'GameMenuLayer');
      },
    ],
    [
      'a 2048 swipe by touch and an arrow key move the tiles as the model says, and back leaves the board',
      async () => {
        const menu = await page.waitFor(
          'the 2048 link',
          (d) => !d.transition && D.findByPicture(d, 'glimmo/zinq.png')
        );
        await tapNode(page, D.findByPicture(menu, 'glimmo/zinq.png'));
        await page.command('wait ' + AFTER_NAVIGATION);
        const opened = await page.waitFor(
          'the 2048 board',
          (d) => !d.transition && D.screenClass(d) === 'G3GameLayer'
        );
        const { board, middle } = D.board2048(opened);
        check(board.flat().filter((v) => v).length === 2, 'a new board has two tiles');
        const moves = { left: [-1, 0], right: [1, 0], up: [0, 1], down: [0, -1] };
        const direction = movingDirection(board);
        const [dx, dy] = moves[direction];
        await page.swipe(middle.x, middle.y, middle.x + dx * SWIPE_2048_PX, middle.y + dy * SWIPE_2048_PX, 3);
        await page.command('wait 0.5');
        const swiped = D.board2048(await page.dump()).board;
        checkSlide(board, direction, swiped, 'swiped');
        const arrow = movingDirection(swiped);
        await page.key(arrow);
        await page.command('wait 0.5');
        checkSlide(swiped, arrow, D.board2048(await page.dump()).board, 'the ' + arrow + ' arrow key');
        await page.key('back');
        await page.command('wait ' + AFTER_NAVIGATION);
        const back = await page.waitFor('the screen after back', (d) => !d.transition);
        check(D.screenClass(back) === 'GameMenuLayer', 'back from 2048 shows ' + D.screenClass(back));
      },
    ],
    [
      'the number-path level 1 walk wins',
      async () => {
        const menu = await page.waitFor(
          'the number-path link',
          (d) => !d.transition && D.findByPicture(d, 'glimmo/zinq2.png')
        );
        await tapNode(page, D.findByPicture(menu, 'glimmo/zinq2.png'));
        await page.command('wait 3');
        await page.tap(240, 320);
        await page.command('wait 8');
        const board = await page.waitFor('the level board', (d) => D.screenClass(d) === 'G2GameLayer', 5);
        check(board.store.level === undefined || board.store.level === 1, 'level ' + board.store.level);
        const walk = { right: [140, 300, 340, 300], down: [240, 400, 240, 200] };
        for (const move of ['right', 'down', 'down', 'right', 'down', 'right']) {
          await page.swipe(...walk[move]);
          await page.command('frames 2');
        }
        const won = await page.waitFor(
          'the win overlay',
          (d) => D.findByClass(d, 'G2GameWinLayer').length === 1,
          3
        );
        check(won.store.level === 2, 'the win stores level ' + won.store.level);
      },
    ],
  ];
}

// The page's host against the in-process one: the same page options and runner options give the same
// requests, the same first screen and the same stored answers, and every request reaches window.glimmoHost.
const WALL_POINTS = 37;
const HOST_CASES = [
  {
    name: '?host=silent&points=N keeps the star game hidden',
    query: 'host=silent&points=' + WALL_POINTS,
    options: ['--host', 'silent', '--host-points', String(WALL_POINTS)],
    screen: 'G2MenuLayer',
  },
  {
    name: "?points=N unlocks and stores the wall's points",
    query: 'points=' + WALL_POINTS,
    options: ['--host-points', String(WALL_POINTS)],
    screen: 'GameMenuLayer',
  },
];
const HOST_SCRIPT = 'wait 2';
const HOST_KEYS = ['can_show_glimmo_game', 'global_wall_score'];

function headlessDump(options, script) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-headless-'));
  const out = execFileSync(program, ['--headless', '--data-dir', dataDir, ...options], {
    input: script + '\ndump\n',
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  fs.rmSync(dataDir, { recursive: true, force: true });
  return JSON.parse(out.toString().trim().split('\n').pop());
}

async function pageHost(cdp, phone, hostCase) {
  const page = await PhonePage.open(cdp, phone);
  await page.load(baseUrl + '?seed=1&size=480x800&lang=zh&' + hostCase.query);
  await page.command(HOST_SCRIPT);
  const web = await page.waitFor('a settled screen', (d) => !d.transition);
  const headless = headlessDump(hostCase.options, HOST_SCRIPT);
  const types = (requests) => requests.map((r) => r.type);
  const pageTypes = await page.evaluate('window.glimmoHost.requests.map((r) => r.type)');
  check(
    equalJson(types(web.host_requests), types(headless.host_requests)),
    'the page asked ' +
      JSON.stringify(types(web.host_requests)) +
      ', the runner ' +
      JSON.stringify(types(headless.host_requests))
  );
  check(equalJson(pageTypes, types(web.host_requests)), 'window.glimmoHost got ' + JSON.stringify(pageTypes));
  check(
    D.screenClass(web) === hostCase.screen && D.screenClass(headless) === hostCase.screen,
    'the page shows ' + D.screenClass(web) + ', the runner ' + D.screenClass(headless)
  );
  const stored = (dump) => HOST_KEYS.map((key) => dump.store[key]);
  check(
    equalJson(stored(web), stored(headless)),
    'the page stored ' + JSON.stringify(stored(web)) + ', the runner ' + JSON.stringify(stored(headless))
  );
}

// Both pictures decoded and compared by the browser; the share of pixels that differ.
async function compareShots(page, webPng, headlessPng) {
  const expression = `(async () => {
    const load = (b64) => new Promise((ok, fail) => { const i = new Image(); i.onload = () => ok(i);
      i.onerror = fail; i.src = 'data:image/png;base64,' + b64; });
    const pixels = (image) => { const c = document.createElement('canvas'); c.width = 480; c.height = 800;
      const g = c.getContext('2d'); g.drawImage(image, 0, 0, 480, 800); return g.getImageData(0, 0, 480, 800).data; };
    const a = pixels(await load('${webPng.toString('base64')}'));
    const b = pixels(await load('${headlessPng.toString('base64')}'));
    let different = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (d > ${PIXEL_TOLERANCE}) ++different;
    }
    return different / (a.length / 4);
  })()`;
  return page.evaluate(expression);
}

function headlessShot(file) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-headless-'));
  const script = path.join(dataDir, 'shot.txt');
  fs.writeFileSync(script, SHOT_SCRIPT + '\nshot ' + file + '\n');
  execFileSync(program, ['--headless', '--script', script, '--data-dir', dataDir], { stdio: 'ignore' });
  const png = fs.readFileSync(file);
  fs.rmSync(dataDir, { recursive: true, force: true });
  return png;
}

async function runPhone(cdp, phone, outDir) {
  const page = await PhonePage.open(cdp, phone);
  const url = baseUrl + '?seed=1&size=480x800&lang=zh';
  const report = (ok, name, detail) =>
    console.log(
      (ok === true ? 'ok' : ok === null ? 'skipped' : 'not ok') +
        ' - ' +
        phone.name +
        ': ' +
        name +
        (detail ? ' (' + detail + ')' : '')
    );
  let broken = false;
  try {
    const loadMs = await page.load(url);
    console.log('# ' + phone.name + ': the page started in ' + Math.round(loadMs) + ' ms');
  } catch (error) {
    report(false, 'the page loads', error.message);
    failed++;
    return;
  }
  // The picture first, on the fresh store the headless run has too.
  try {
    await page.command(SHOT_SCRIPT);
    const web = await page.canvasShot();
    const headless = headlessShot(path.join(outDir, 'headless.png'));
    fs.writeFileSync(path.join(outDir, 'web-' + phone.width + 'x' + phone.height + '.png'), web);
    const share = await compareShots(page, web, headless);
    check(share <= MAX_DIFFERENT_SHARE, (100 * share).toFixed(2) + '% of the pixels differ');
    report(true, 'the page draws what the headless runner draws', (100 * share).toFixed(2) + '% differ');
    passed++;
  } catch (error) {
    report(false, 'the page draws what the headless runner draws', error.message);
    failed++;
  }
  for (const [name, step] of phoneSteps(page, url)) {
    if (broken) {
      report(null, name, 'an earlier step failed');
      skipped++;
      continue;
    }
    try {
      await step();
      check(page.errors.length === 0, 'the page threw: ' + page.errors.join('; '));
      report(true, name);
      passed++;
    } catch (error) {
      report(false, name, error.message);
      failed++;
      broken = true;
    }
  }
}

(async () => {
  const outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-web-test-'));
  // A browser of its own for each run, so each starts on an empty store.
  const fresh = async (run) => {
    const cdp = await Cdp.launch();
    try {
      await run(cdp);
    } finally {
      await cdp.close();
    }
  };
  for (const phone of PHONES) await fresh((cdp) => runPhone(cdp, phone, outDir));
  for (const hostCase of HOST_CASES) {
    await fresh(async (cdp) => {
      const name = "the page's host: " + hostCase.name + ', as the in-process host';
      try {
        await pageHost(cdp, PHONES[0], hostCase);
        console.log('ok - ' + name);
        passed++;
      } catch (error) {
        console.log('not ok - ' + name + ' (' + error.message + ')');
        failed++;
      }
    });
  }
  console.log('# pictures in ' + outDir);
  console.log(passed + ' passed, ' + failed + ' failed' + (skipped ? ', ' + skipped + ' skipped' : ''));
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
