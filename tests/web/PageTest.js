// The page as a phone app, in headless Chromium: the history back is the game's back key, quitting ends in
// a view that starts a new game, sound starts at the first touch's end, the game fills a portrait phone and
// a phone held sideways gets a note over the paused game; the canvas, views and notes keep inside the
// safe area, the room beside the game carries its edges on, the page's texts are set in the game's font;
// the store tells the player when it cannot keep progress (quota refused, no IndexedDB, IndexedDB
// refused, the database deleted mid-game, a damaged database) in notes one touch takes away, and saves
// everything once it can; two tabs never lose a set.
//   node tests/web/PageTest.js --url http://127.0.0.1:PORT/ [--only NAME-PART] [--jobs N (3: cases at once)]
'use strict';

const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');
const D = require('./GameDump');
const F = require('./PageFit');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const baseUrl = option('--url', 'http://127.0.0.1:8080/');
const only = option('--only', '');
const origin = new URL(baseUrl).origin;

const PORTRAIT = { width: 390, height: 844, ratio: 3 };
// Game seconds: the fade into the star game, its introduction and the longest drop.
const INTO_STAR_PLAY = 6.2;
// The page tries a failed write again on a timer of 3 s: real time allowed for it.
const RETRY_WAIT_MS = 10000;

function check(condition, message) {
  if (!condition) throw new Error(message);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const equalJson = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const tapNode = (page, node) => {
  const c = D.centreOf(node);
  return page.tap(c.x, c.y);
};
const PROGRESS_KEYS = ['level_index', 'level_target', 'game_score', 'max_score', 'last_stars'];
const progress = (store) => Object.fromEntries(PROGRESS_KEYS.map((key) => [key, store[key]]));

// --- What the page shows. ---
// The notes shown so far, with their roles and texts, in order.
const notesOf = (page) =>
  page.evaluate(`Array.from(document.querySelectorAll('#notes .note')).map((n) =>
  ({ kind: n.dataset.kind, role: n.getAttribute('role'), text: (n.querySelector('.note-text') || n).textContent }))`);
const shownNotes = (page) => page.evaluate('window.glimmoNotes ? window.glimmoNotes.slice() : []');
const visible = (page, selector) =>
  page.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
  return !!e && !e.hidden && getComputedStyle(e).display !== 'none'; })()`);
const textOf = (page, selector) =>
  page.evaluate(`(document.querySelector(${JSON.stringify(selector)}) || {}).textContent || ''`);

// The player was told of kind in an alert or status element outside the canvas, in the page's language.
async function checkTold(page, kind, role, language = null) {
  // The page's language: ?lang=, otherwise the browser's, as the loader chose it.
  if (language === null) language = await page.evaluate('glimmoLoader.language');
  const notes = await notesOf(page);
  const note = notes.find((n) => n.kind === kind);
  check(note, 'the player was not told of ' + kind + ' (notes: ' + JSON.stringify(notes) + ')');
  check(note.role === role, kind + ' is told with the role ' + note.role + ', not ' + role);
  const expected = await page.evaluate(
    `GlimmoShell.TEXTS[${JSON.stringify(language)}][${JSON.stringify(kind)}]`
  );
  check(note.text === expected, kind + ' is told as "' + note.text + '"');
}

async function untilTrue(what, test, timeoutMs = RETRY_WAIT_MS) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    if (await test()) return;
    if (Date.now() > until) throw new Error('gave up waiting for ' + what);
    await sleep(100);
  }
}

// --- The store as IndexedDB holds it. ---
// glimmoStoreSynced() within a time limit: "resolved", or "rejected: why".
const storeSynced = (page) =>
  page.evaluate(`Promise.race([glimmoStoreSynced(),
  new Promise((ok, fail) => setTimeout(() => fail(new Error('no answer within 10 s')), 10000))])
  .then(() => 'resolved', (e) => 'rejected: ' + e.message)`);
async function saved(page) {
  const answer = await storeSynced(page);
  check(answer === 'resolved', 'glimmoStoreSynced() ' + answer);
}
// Whether IndexedDB holds the data folder's store file byte for byte, and the keys it holds.
const onDisk = (page) =>
  page.evaluate(`(async () => {
  const names = (await indexedDB.databases()).map((d) => d.name);
  if (!names.includes('/data')) return { same: false, keys: [] };
  const db = await new Promise((ok, fail) => { const r = indexedDB.open('/data'); r.onsuccess = () => ok(r.result);
                                               r.onerror = () => fail(r.error); });
  try {
    const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
    const ask = (request) => new Promise((ok, fail) => { request.onsuccess = () => ok(request.result);
                                                         request.onerror = () => fail(request.error); });
    const keys = (await ask(store.getAllKeys())).map(String);
    const record = await ask(store.get('/data/store.sqlite'));
    const local = FS.readFile('/data/store.sqlite');
    const same = !!record && record.contents instanceof Uint8Array && record.contents.length === local.length &&
                 record.contents.every((b, i) => b === local[i]);
    return { same, keys };
  } finally {
    db.close();
  }
})()`);

// Writes records into the page's database (name → bytes as an array, or any other value as it is), from a
// document of the page's origin that does not run the game.
async function seedDatabase(page, records) {
  await page.send('Page.navigate', { url: origin + '/no-game-here' });
  await untilTrue(
    'a document of the origin',
    async () => (await page.evaluate('location.origin').catch(() => '')) === origin
  );
  await page.evaluate(`new Promise((ok, fail) => {
    const r = indexedDB.open('/data', 21);
    r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    r.onsuccess = () => {
      const tx = r.result.transaction('FILE_DATA', 'readwrite');
      const records = ${JSON.stringify(records)};
      for (const [key, value] of Object.entries(records)) {
        tx.objectStore('FILE_DATA').put(Array.isArray(value) ?
          { timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(value) } : value, key);
      }
      tx.oncomplete = () => { r.result.close(); ok(); };
      tx.onabort = () => fail(tx.error);
    };
    r.onerror = () => fail(r.error);
  })`);
}

// Watches the page's own animation frames: for each, whether the game's frame drew the screen, and, when it
// left the screen undrawn, whether the picture shown (the last one drawn) is the one drawing the scene
// again gives. Each frame is drawn again, forced, to know what it shows.
async function watchFrames(page, frames) {
  return page.evaluate(`new Promise((done) => {
    const gl = document.querySelector('#canvas').getContext('webgl');
    const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight, pixels = new Uint8Array(w * h * 4);
    function picture() {
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      let hash = 2166136261;
      const words = new Uint32Array(pixels.buffer);
      for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 16777619) >>> 0;
      return hash;
    }
    const real = gl.drawElements, frame = Module._glimmoFrame;
    const screenFrames = () => Module._glimmoFramesDrawn() + Module._glimmoFramesSkipped();
    let inFrame = false, drew = false, shown = null;
    const seen = [];
    gl.drawElements = function () {
      if (inFrame && gl.getParameter(gl.FRAMEBUFFER_BINDING) === null) drew = true;
      return real.apply(gl, arguments);
    };
    // The renderer makes a texture smaller once it has been drawn smaller for a while: a new texture
    // replaces it, after the frame was drawn or left undrawn.
    const realDelete = gl.deleteTexture;
    let replaced = false;
    gl.deleteTexture = function () {
      if (inFrame) replaced = true;
      return realDelete.apply(gl, arguments);
    };
    Module._glimmoFrame = function (now) {
      inFrame = true;
      drew = false;
      replaced = false;
      const before = screenFrames();
      const running = frame(now);
      // Not every animation frame runs a game frame: the game keeps its own pace.
      const ran = screenFrames() > before;
      inFrame = false;
      Module._glimmoRedraw();
      const expected = picture();
      seen.push({ ran: ran, drew: drew, replaced: replaced, same: shown === expected });
      shown = expected;
      if (seen.length === ${frames}) {
        Module._glimmoFrame = frame;
        gl.drawElements = real;
        gl.deleteTexture = realDelete;
        done(seen);
      }
      return running;
    };
  })`);
}

// --- Playing. ---
async function starMenu(page) {
  return page.waitFor(
    'the star menu',
    (d) =>
      !d.transition && D.screenClass(d) === 'GameMenuLayer' && D.findByPicture(d, 'glimmo/menu_start.png')
  );
}

async function newStarGame(page) {
  const menu = await starMenu(page);
  await tapNode(page, D.findByPicture(menu, 'glimmo/menu_start.png'));
  await page.command('wait ' + INTO_STAR_PLAY);
  return page.waitFor(
    'a full board',
    (d) => D.screenClass(d) === 'GameMainLayer' && D.findByClass(d, 'GameStarSprite').length === 100
  );
}

// Pops the largest group of the board shown; the dump once the score has moved.
async function popLargest(page) {
  const before = await page.dump();
  const stars = D.findByClass(before, 'GameStarSprite');
  // The board's cells follow the screen's width; rows and columns from the star sprites' own bounds.
  const cell = stars[0].bounds[2];
  const bottom = Math.min(...stars.map((s) => s.bounds[1]));
  const left = Math.min(...stars.map((s) => s.bounds[0]));
  const board = new Map();
  for (const star of stars) {
    board.set(
      Math.round((star.bounds[1] - bottom) / cell) + ',' + Math.round((star.bounds[0] - left) / cell),
      star.picture
    );
  }
  const group = D.largestGroup(board);
  check(group.length >= 2, 'no group to pop');
  const [row, column] = group[0];
  const x = left + column * cell + cell / 2,
    y = bottom + row * cell + cell / 2;
  await page.tap(x, y);
  await page.command('wait 0.2');
  await page.tap(x, y);
  const score = before.store.game_score || 0;
  return page.waitFor('the score of the pop', (d) => (d.store.game_score || 0) > score, 3);
}

// A page of its own browser (a fresh profile) at a phone's size.
async function withBrowser(run, flags = []) {
  const cdp = await Cdp.launch({ flags });
  try {
    await run(cdp);
  } finally {
    await cdp.close();
  }
}

async function openPage(cdp, phone = PORTRAIT) {
  const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new PhonePage(cdp, sessionId, phone);
  page.targetId = targetId;
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await setPhone(page, phone);
  return page;
}

async function setPhone(page, phone) {
  page.phone = phone;
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: phone.width,
    height: phone.height,
    deviceScaleFactor: phone.ratio,
    mobile: phone.mobile !== false,
  });
  await page.send('Emulation.setTouchEmulationEnabled', {
    enabled: phone.mobile !== false,
    maxTouchPoints: 5,
  });
}

// In Chinese unless the case asks for another language: the texts the cases read are the Chinese ones.
const url = (query = '') =>
  baseUrl + '?seed=1' + (/(^|&)lang=/.test(query) ? '' : '&lang=zh') + (query ? '&' + query : '');

// Waits for the game in a page that is loading already (after a button of the page's views).
async function started(page, timeoutMs = 30000) {
  await untilTrue(
    'the game started',
    () => page.evaluate('typeof window.glimmoLoadMilliseconds === "number"').catch(() => false),
    timeoutMs
  );
  page.box = await page.evaluate(
    '(() => { const b = document.getElementById("canvas").getBoundingClientRect();' +
      ' return { left: b.left, top: b.top, width: b.width, height: b.height }; })()'
  );
  page.size = await page.evaluate('window.glimmoDesignSize');
}

// Taps a page element (a button of the page's own views) with a real touch.
async function tapElement(page, selector) {
  const box =
    await page.evaluate(`(() => { const b = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; })()`);
  await page.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: [{ id: 1, x: box.x, y: box.y }],
  });
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The browser's own back, as the phone's back gesture gives it: the entry before the current one.
async function browserBack(page) {
  const { currentIndex, entries } = await page.send('Page.getNavigationHistory');
  check(currentIndex > 0, 'there is no history entry to go back to');
  await page.send('Page.navigateToHistoryEntry', { entryId: entries[currentIndex - 1].id });
  await sleep(100);
}

const CASES = [
  [
    'a frame that would show what the canvas shows is left undrawn, and every frame that changes is drawn',
    async (cdp) => {
      const page = await openPage(cdp);
      await page.load(url());
      // The screens: the star menu, the way into a game (a transition), a settled board, a popped group.
      const screens = [['the star menu', () => starMenu(page)]];
      screens.push([
        'the way into a game',
        async () => {
          const menu = await starMenu(page);
          await tapNode(page, D.findByPicture(menu, 'glimmo/menu_start.png'));
        },
      ]);
      screens.push([
        'a settled board',
        async () => {
          await page.command('wait ' + INTO_STAR_PLAY);
          await page.waitFor('a full board', (d) => D.findByClass(d, 'GameStarSprite').length === 100);
          await page.evaluate('new Promise((ok) => setTimeout(ok, 3000))');
        },
      ]);
      screens.push(['a popped group', () => popLargest(page)]);
      const undrawn = {};
      const shrunk = {};
      for (const [name, reach] of screens) {
        await reach();
        const seen = await watchFrames(page, 40);
        // A game frame left undrawn leaves the canvas showing the last picture drawn: it must be the
        // frame's. Not promised: an animation frame that ran no game frame, and a frame that deleted a
        // texture after it was left undrawn: one made smaller (the forced drawing then samples the smaller
        // one; the next game frame draws it, its version having changed) or one no longer used.
        const strict = (f) => f.ran && !f.drew && !f.replaced;
        const wrong = seen.findIndex((f, i) => i > 0 && strict(f) && !f.same);
        const around = seen
          .slice(Math.max(0, wrong - 3), wrong + 3)
          .map((f, i) => Math.max(0, wrong - 3) + i + ':' + JSON.stringify(f))
          .join(' ');
        check(wrong < 0, name + ': frame ' + wrong + ' changed the picture but was left undrawn; ' + around);
        undrawn[name] = seen.filter(strict).length;
        shrunk[name] = seen.filter((f, i) => i > 0 && f.ran && !f.drew && f.replaced && !f.same).length;
      }
      check(undrawn['a settled board'] > 0, 'a settled board drew every frame: ' + JSON.stringify(undrawn));
      check(undrawn['the way into a game'] < 40, 'the transition drew no frame: ' + JSON.stringify(undrawn));
      console.log('# game frames left undrawn in 40 animation frames: ' + JSON.stringify(undrawn));
      console.log('# left undrawn, then a texture made smaller: ' + JSON.stringify(shrunk));
    },
  ],
  [
    "the history back opens the star game's pause overlay and the page stays; back again on the menu quits",
    async (cdp) => {
      const page = await openPage(cdp);
      await page.load(url());
      await page.evaluate('window.stillThisPage = true');
      await newStarGame(page);
      await browserBack(page);
      await page.command('frames 2');
      const paused = await page.waitFor(
        'the pause overlay',
        (d) => D.findByClass(d, 'GamePauseLayer').length === 1,
        2
      );
      check(await page.evaluate('window.stillThisPage === true'), 'the history back left the page');
      // Back again at once, without a touch in between: still the game's.
      await browserBack(page);
      await page.command('wait 0.5');
      check(await page.evaluate('window.stillThisPage === true'), 'a second back in a row left the page');
      await browserBack(page);
      await page.command('frames 2');
      await page.waitFor('the pause overlay', (d) => D.findByClass(d, 'GamePauseLayer').length === 1, 2);
      // Twice more, with a tap in between: every back reaches the game.
      await tapNode(page, D.findByPicture(paused, 'glimmo/cancel_game.png'));
      await starMenu(page);
      await page.tap(240, 20);
      await browserBack(page);
      await page.command('wait 1');
      check(await page.evaluate('window.stillThisPage === true'), 'the second back left the page');
      check(await visible(page, '#ended'), 'back on the star menu did not end the game');
    },
  ],
  [
    'quitting hides the canvas and shows a button that starts a new game in the page',
    async (cdp) => {
      const page = await openPage(cdp);
      await page.load(url());
      await page.evaluate('window.stillThisPage = true');
      const menu = await starMenu(page);
      await tapNode(page, D.findByPicture(menu, 'glimmo/menu_quit.png'));
      await page.command('wait 0.5');
      await untilTrue('the view after quitting', () => visible(page, '#ended'), 3000);
      check(!(await visible(page, '#canvas')), 'the canvas is still shown after quitting');
      check(
        (await textOf(page, '#ended p')) === '游戏已结束。',
        'the view says ' + (await textOf(page, '#ended p'))
      );
      check(
        !(await page.evaluate('history.state && history.state.glimmoBack')),
        'the page kept its history entry after quitting'
      );
      await tapElement(page, '#ended button');
      await untilTrue(
        'the page loaded again',
        async () =>
          await page
            .evaluate(
              'window.stillThisPage !== true && ' + 'typeof window.glimmoLoadMilliseconds === "number"'
            )
            .catch(() => false),
        30000
      );
      await starMenu(page);
      check(await visible(page, '#canvas'), 'the new game has no canvas');
    },
  ],
  [
    'one language rule: ?lang=zh|en, otherwise Chinese for a Chinese browser and English else',
    async (cdp) => {
      const page = await openPage(cdp);
      await page.load(baseUrl + '?seed=1');
      // [query, the browser's languages, the page's language]
      const cases = [
        ['lang=zh', ['en-US'], 'zh'],
        ['lang=en', ['zh-CN'], 'en'],
        ['lang=en', [], 'en'],
        ['', ['zh-CN', 'en'], 'zh'],
        ['', ['zh'], 'zh'],
        ['', ['ZH-tw'], 'zh'],
        ['', ['en-GB', 'zh-CN'], 'en'],
        ['', ['fr-FR'], 'en'],
        ['', [], 'en'],
        ['', [''], 'en'],
        ['lang=fr', ['zh-HK'], 'zh'],
        ['lang=fr', ['de'], 'en'],
        ['lang=', ['zh-CN'], 'zh'],
        ['lang=EN', ['zh-CN'], 'zh'],
        ['lang=zh&lang=en', ['en'], 'zh'],
      ];
      for (const [query, languages, expected] of cases) {
        const got = await page.evaluate(
          `glimmoLoader.pickLanguage(new URLSearchParams(${JSON.stringify(query)}), ` +
            `${JSON.stringify(languages)})`
        );
        check(got === expected, `?${query} in a browser of [${languages}] speaks ${got}, not ${expected}`);
      }
      // The app shell's notes ask the same rule: for each query, what the loader's rule gives in this browser.
      for (const query of ['lang=zh', 'lang=en', '', 'lang=fr']) {
        const [shell, loader] = await page.evaluate(
          `[GlimmoShell.language(new URLSearchParams(${JSON.stringify(query)})), ` +
            `glimmoLoader.pickLanguage(new URLSearchParams(${JSON.stringify(query)}), glimmoLoader.browserLanguages())]`
        );
        check(shell === loader, `?${query}: the shell speaks ${shell}, the loader ${loader}`);
      }
    },
  ],
  [
    "without ?lang the page speaks the browser's language, its views as the game and the loading screen do",
    async (cdp) => {
      const page = await openPage(cdp);
      await page.load(baseUrl + '?seed=1');
      const browser = await page.evaluate(
        '(navigator.languages && navigator.languages[0]) || navigator.language'
      );
      const chosen = await page.evaluate('glimmoLoader.language');
      check(
        chosen === (/^zh/i.test(browser) ? 'zh' : 'en'),
        'a browser in ' + browser + ' gets the page in ' + chosen
      );
      check(
        (await page.evaluate('document.documentElement.lang')) === chosen,
        'the page is not marked as ' + chosen
      );
      const menu = await starMenu(page);
      await tapNode(page, D.findByPicture(menu, 'glimmo/menu_quit.png'));
      await page.command('wait 0.5');
      await untilTrue('the view after quitting', () => visible(page, '#ended'), 3000);
      const expected = await page.evaluate(`GlimmoShell.TEXTS[${JSON.stringify(chosen)}].ended`);
      check(
        (await textOf(page, '#ended p')) === expected,
        'the view says ' + (await textOf(page, '#ended p'))
      );
    },
  ],
  [
    'the sound starts at the end of the first touch',
    async (cdp) => {
      const page = await openPage(cdp);
      await page.load(url());
      await starMenu(page);
      const state = () =>
        page.evaluate('Module.glimmoAudio.context ? Module.glimmoAudio.context.state : "none"');
      check((await state()) !== 'running', 'the sound runs before any touch');
      await page.send('Input.dispatchTouchEvent', {
        type: 'touchStart',
        touchPoints: [{ id: 1, x: 20, y: 20 }],
      });
      await sleep(200);
      check(
        (await state()) !== 'running',
        "the sound started at the touch's start, where a browser refuses it"
      );
      await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await untilTrue('the sound running', async () => (await state()) === 'running', 3000);
    },
    ['--autoplay-policy=user-gesture-required'],
  ],
  [
    'the game fills a portrait phone (at most 10 % bars) at its design size, and only sideways phones get the note',
    async (cdp) => {
      const page = await openPage(cdp);
      const phones = [
        { width: 360, height: 640, ratio: 3, size: '480x853' },
        { width: 390, height: 844, ratio: 3, size: '480x984' },
        { width: 768, height: 1024, ratio: 2, size: '480x800' },
        { width: 1280, height: 720, ratio: 1, mobile: false, size: '480x800' },
      ];
      for (const phone of phones) {
        await setPhone(page, phone);
        await page.load(url());
        const size = page.size.width + 'x' + page.size.height;
        check(
          size === phone.size,
          phone.width + 'x' + phone.height + ' plays at ' + size + ', not ' + phone.size
        );
        const covered = { width: page.box.width / phone.width, height: page.box.height / phone.height };
        if (phone.size !== '480x800') {
          check(
            covered.width >= 0.9 && covered.height >= 0.9,
            phone.width + 'x' + phone.height + ': the canvas covers ' + JSON.stringify(covered)
          );
        }
        check(
          !(await visible(page, '#turn')),
          phone.width + 'x' + phone.height + ' shows the note to turn the phone'
        );
      }
    },
  ],
  [
    'a phone held sideways shows the note over the paused game, turned upright it plays on',
    async (cdp) => {
      const page = await openPage(cdp, { width: 640, height: 360, ratio: 3 });
      await page.load(url());
      check(await visible(page, '#turn'), 'no note to turn the phone');
      check(
        (await page.evaluate('document.getElementById("turn").getAttribute("role")')) === 'status',
        'the note has no status role'
      );
      check(
        (await textOf(page, '#turn')) === '请把手机竖过来玩。',
        'the note says ' + (await textOf(page, '#turn'))
      );
      const before = await page.dump();
      await page.command('wait 1');
      check(equalJson((await page.dump()).scene, before.scene), 'the game went on behind the note');
      await setPhone(page, { width: 360, height: 640, ratio: 3 });
      await untilTrue('the note gone', async () => !(await visible(page, '#turn')), 3000);
      await starMenu(page);
      const upright = await F.canvasContent(page);
      await setPhone(page, { width: 640, height: 360, ratio: 3 });
      await untilTrue('the note back', () => visible(page, '#turn'), 3000);
      const menu = await page.dump();
      await page.command('wait 1');
      check(equalJson((await page.dump()).scene, menu.scene), 'the menu went on behind the note');
      // A back while the game is paused behind the note is not the game's (on the menu it would quit),
      // and the page's history entry is there again for the next one.
      await browserBack(page);
      await page.command('wait 1');
      check(!(await visible(page, '#ended')), 'a back behind the note reached the game and quit it');
      check(equalJson((await page.dump()).scene, menu.scene), 'a back behind the note changed the menu');
      check(
        await page.evaluate('!!(history.state && history.state.glimmoBack)'),
        'the history entry was not put back'
      );
      // The menu shows through the note (dimmed by it), not a canvas cleared by the turn: as much of it
      // stands out from black as of the menu upright, within the note's dimming.
      const behind = await F.canvasContent(page);
      check(
        behind.lit >= 0.5 * upright.lit && behind.colours >= 32,
        'behind the note the canvas shows ' +
          JSON.stringify(behind) +
          ' (upright ' +
          JSON.stringify(upright) +
          ')'
      );
      // And again after a turn the other way round, with another size of canvas.
      await setPhone(page, { width: 800, height: 360, ratio: 2 });
      await sleep(300);
      const again = await F.canvasContent(page);
      check(
        again.lit >= 0.5 * upright.lit && again.colours >= 32,
        'after another resize the canvas shows ' + JSON.stringify(again)
      );
    },
  ],
  [
    'safe-area insets of 47 px top and 34 px bottom: the canvas and every label of every screen lie inside them, ' +
      "and so do the page's views and notes",
    async (cdp) => {
      const phone = { width: 390, height: 844, ratio: 3 };
      const insets = { top: 47, bottom: 34, left: 0, right: 0 };
      const page = await openPage(cdp, phone);
      await F.setInsets(page, insets);
      for (const name of Object.keys(F.SCREENS)) {
        await page.load(url('clock=script&epoch=1750000000'));
        const dump = await F.openScreen(page, name);
        const box = await F.layout(page);
        check(
          box.top >= insets.top &&
            box.bottom <= phone.height - insets.bottom &&
            box.left >= 0 &&
            box.right <= phone.width,
          name + ': the canvas lies at ' + JSON.stringify(box)
        );
        // It still fills the room inside the insets along one side at least.
        check(
          box.right - box.left >= phone.width - 2 ||
            box.bottom - box.top >= phone.height - insets.top - insets.bottom - 2,
          name + ': the canvas does not fill the safe area: ' + JSON.stringify(box)
        );
        const labels = D.findByClass(dump, 'Label').filter((n) => n.visible !== false && n.text);
        check(labels.length > 0, name + ' shows no label');
        for (const label of labels) {
          const top = page.toPage(label.bounds[0], label.bounds[1] + label.bounds[3]).y;
          const bottom = page.toPage(label.bounds[0], label.bounds[1]).y;
          check(
            top >= insets.top - 0.5 && bottom <= phone.height - insets.bottom + 0.5,
            name + ': "' + label.text + '" lies from ' + top.toFixed(1) + ' to ' + bottom.toFixed(1) + ' px'
          );
        }
      }
      // The page's views (their texts and buttons) and its notes keep inside the insets too.
      const places = await page.evaluate(`(() => {
      const view = document.getElementById('turn');
      view.hidden = false;
      const style = getComputedStyle(view);
      const answer = { paddingTop: parseFloat(style.paddingTop), paddingBottom: parseFloat(style.paddingBottom),
                       notesTop: document.getElementById('notes').getBoundingClientRect().top };
      view.hidden = true;
      return answer;
    })()`);
      check(
        places.paddingTop >= insets.top &&
          places.paddingBottom >= insets.bottom &&
          places.notesTop >= insets.top,
        'the views and notes sit at ' + JSON.stringify(places)
      );
    },
  ],
  ...[
    { width: 768, height: 1024, ratio: 2 },
    { width: 390, height: 844, ratio: 3 },
  ].map((phone) => [
    'at ' +
      phone.width +
      'x' +
      phone.height +
      '@' +
      phone.ratio +
      ' the room beside the star menu and 2048 ' +
      "looks like the canvas's edge beside it",
    async (cdp) => {
      const page = await openPage(cdp, phone);
      for (const name of ['star menu', '2048']) {
        await page.load(url('clock=script&epoch=1750000000'));
        await F.openScreen(page, name);
        const sides = await F.edgeDifferences(page);
        check(Object.keys(sides).length > 0, name + ': no room beside the canvas to check');
        for (const [side, levels] of Object.entries(sides)) {
          check(
            levels <= 24,
            name +
              ': the room ' +
              side +
              ' of the canvas differs from its edge by ' +
              levels +
              ' levels on average'
          );
        }
      }
    },
  ]),
  ...['zh', 'en'].map((language) => [
    "the page's texts (" + language + ") are set in the game's font, every character of them",
    async (cdp) => {
      const page = await openPage(cdp);
      await page.load(url('lang=' + language));
      await untilTrue(
        "the game's font in the page",
        () =>
          page.evaluate(
            'Array.from(document.fonts).some((f) => f.family === GlimmoShell.GAME_FONT_FAMILY && f.status === "loaded")'
          ),
        5000
      );
      // A character the game's font lacks is drawn from another font (then its width follows the font
      // behind: serif or monospace) or, where no font has it, as the game font's empty box (then it looks
      // as a private-use character does).
      const measured = await page.evaluate(`(() => {
      const c = document.createElement('canvas');
      c.width = c.height = 64;
      const g = c.getContext('2d', { willReadFrequently: true });
      const width = (text, family) => { g.font = '18px ' + family; return g.measureText(text).width; };
      const picture = (ch) => {
        g.clearRect(0, 0, 64, 64);
        g.font = '40px GlimmoGame';
        g.fillText(ch, 4, 48);
        const data = g.getImageData(0, 0, 64, 64).data;
        let hash = 0;
        for (let i = 3; i < data.length; i += 4) hash = (hash * 31 + data[i]) >>> 0;
        return hash;
      };
      const box = picture('\\ue000');
      const lacking = (ch) => width(ch, 'GlimmoGame, serif') !== width(ch, 'GlimmoGame, monospace') || picture(ch) === box;
      const texts = Object.values(GlimmoShell.TEXTS[${JSON.stringify(language)}]);
      const odd = [];
      for (const text of texts) for (const ch of text) if (ch.trim() && lacking(ch) && !odd.includes(ch)) odd.push(ch);
      return { family: getComputedStyle(document.body).fontFamily, odd, count: texts.length,
               probes: ['\\u00c6', '\\u9f98'].map(lacking) };
    })()`);
      check(/^"?GlimmoGame"?,/.test(measured.family), 'the page is set in ' + measured.family);
      check(
        measured.count > 0 && measured.odd.length === 0,
        "characters the game's font lacks: " + JSON.stringify(measured.odd)
      );
      // The measure itself tells characters the font lacks, one a system font has (Æ) and one none has
      // (龘); no text of the game or the page holds them.
      check(
        measured.probes.every(Boolean),
        "the measure does not tell characters the game's font lacks: " + JSON.stringify(measured.probes)
      );
    },
  ]),
  [
    'where the room beside the game is wide enough (a desktop window), a storage note goes there, off the game',
    async (cdp) => {
      const page = await openPage(cdp, { width: 1280, height: 720, ratio: 1, mobile: false });
      await page.send('Page.addScriptToEvaluateOnNewDocument', {
        source: `Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });`,
      });
      await page.load(url());
      await checkTold(page, 'unavailable', 'alert');
      const where =
        await page.evaluate(`(() => { const n = document.querySelector('#notes .note').getBoundingClientRect();
      const c = document.getElementById('canvas').getBoundingClientRect();
      return { note: [n.left, n.top, n.right, n.bottom], canvas: [c.left, c.top, c.right, c.bottom] }; })()`);
      const [left, top, right, bottom] = where.note;
      check(
        right <= where.canvas[0] && left >= 0 && top >= 0 && bottom <= 720,
        'the note lies at ' + JSON.stringify(where)
      );
      // At a phone's size there is no such room: the note is over the game's top, within the screen.
      await setPhone(page, PORTRAIT);
      await sleep(200);
      const phone =
        await page.evaluate(`(() => { const n = document.querySelector('#notes .note').getBoundingClientRect();
      return [n.left, n.right]; })()`);
      check(
        phone[0] >= 0 && phone[1] <= PORTRAIT.width && phone[1] - phone[0] >= 0.8 * PORTRAIT.width,
        'on a phone the note lies from ' + phone[0] + ' to ' + phone[1] + ' px'
      );
    },
  ],
  [
    'a storage note is taken away by one touch on it, which does not reach the game, and it keeps inside the insets',
    async (cdp) => {
      const page = await openPage(cdp);
      await F.setInsets(page, { top: 47, bottom: 34, left: 0, right: 0 });
      await page.send('Page.addScriptToEvaluateOnNewDocument', {
        source: `Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });`,
      });
      await page.load(url());
      await starMenu(page);
      await checkTold(page, 'unavailable', 'alert');
      const box =
        await page.evaluate(`(() => { const b = document.querySelector('#notes .note').getBoundingClientRect();
      const close = document.querySelector('#notes .note .note-close');
      return { x: b.left + b.width / 2, y: b.top + b.height / 2, top: b.top, closeLabel: close && close.getAttribute('aria-label') }; })()`);
      check(box.top >= 47, 'the note starts at ' + box.top + ' px, under the notch');
      check(box.closeLabel === '关闭', "the note's close button is labelled " + box.closeLabel);
      await page.evaluate(`(() => { window.gameTouches = 0; const touch = Module._glimmoTouch;
      Module._glimmoTouch = function () { ++window.gameTouches; return touch.apply(this, arguments); }; })()`);
      await page.send('Input.dispatchTouchEvent', {
        type: 'touchStart',
        touchPoints: [{ id: 1, x: box.x, y: box.y }],
      });
      const gone = (await notesOf(page)).length === 0;
      await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      check(gone, 'the note is still up after a touch on it');
      check((await page.evaluate('window.gameTouches')) === 0, 'the touch on the note reached the game');
      // A touch on the game goes on reaching it.
      await page.tap(240, 100);
      check((await page.evaluate('window.gameTouches')) > 0, 'a tap on the game did not reach it');
    },
  ],
  [
    'quota refused, then restored: the player is told, and every value is saved once there is room',
    async (cdp) => {
      const page = await openPage(cdp);
      // Before the page first touches its storage: the browser reads the quota when it opens the origin's store.
      await page.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 2048 });
      await page.load(url());
      await starMenu(page);
      await untilTrue('the quota note', async () => (await shownNotes(page)).includes('quota'), 5000);
      await checkTold(page, 'quota', 'alert');
      await newStarGame(page);
      const played = await popLargest(page);
      const refused = await storeSynced(page);
      check(
        refused.startsWith('rejected'),
        'glimmoStoreSynced() ' + refused + ' while nothing could be written'
      );
      check(
        (await shownNotes(page)).filter((k) => k === 'quota').length === 1,
        'the quota note was told more than once'
      );
      await page.send('Storage.overrideQuotaForOrigin', { origin });
      // No write of the game's in between: the timer saves it.
      await untilTrue(
        'the store saved once there is room',
        async () => !(await page.evaluate('glimmoStorage.state().dirty'))
      );
      await checkTold(page, 'saved', 'status');
      check((await onDisk(page)).same, 'IndexedDB does not hold the store the game has');
      await page.load(url());
      await page.waitFor('the saved game', (d) => d.store.game_score === played.store.game_score);
      check(
        equalJson(progress((await page.dump()).store), progress(played.store)),
        'the progress read back differs'
      );
    },
  ],
  ...[
    [
      'no IndexedDB',
      `(() => { const real = window.indexedDB; let on = false;
       Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => (on ? real : undefined) });
       window.storageBack = () => { on = true; }; })()`,
    ],
    [
      'IndexedDB refused',
      `(() => { const open = IDBFactory.prototype.open; let on = false;
       IDBFactory.prototype.open = function () { if (!on) throw new DOMException('refused', 'SecurityError');
                                                 return open.apply(this, arguments); };
       window.storageBack = () => { on = true; }; })()`,
    ],
  ].map(([what, fault]) => [
    what +
      ': the game plays in memory, the player is told, and it is saved once storage is back, ' +
      "an earlier visit's store it could not read kept aside",
    async (cdp) => {
      const page = await openPage(cdp);
      // An earlier visit left its store there; this visit cannot open the database to read it.
      const earlier = Array.from(Buffer.from("an earlier visit's store ".repeat(40)));
      await seedDatabase(page, { '/data/store.sqlite': earlier });
      const { identifier } = await page.send('Page.addScriptToEvaluateOnNewDocument', { source: fault });
      await page.load(url());
      await checkTold(page, 'unavailable', 'alert');
      await newStarGame(page);
      const played = await popLargest(page);
      await page.evaluate('window.storageBack()');
      await untilTrue(
        'the store saved once storage is back',
        async () => !(await page.evaluate('glimmoStorage.state().dirty'))
      );
      const disk = await onDisk(page);
      check(disk.same, 'IndexedDB does not hold the store the game has');
      const kept = disk.keys.filter((k) => /^\/data\/store\.sqlite\.kept-\d+-\d+$/.test(k));
      check(
        kept.length === 1,
        "the earlier visit's store was not kept aside once: " + JSON.stringify(disk.keys)
      );
      const keptBytes = await page.evaluate(`(async () => {
      const db = await new Promise((ok, fail) => { const r = indexedDB.open('/data'); r.onsuccess = () => ok(r.result);
                                                   r.onerror = () => fail(r.error); });
      try {
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(${JSON.stringify(kept[0] || '')});
        const record = await new Promise((ok, fail) => { get.onsuccess = () => ok(get.result); get.onerror = () => fail(get.error); });
        return record && record.contents ? Array.from(record.contents) : null;
      } finally {
        db.close();
      }
    })()`);
      check(equalJson(keptBytes, earlier), "the record kept aside is not the earlier visit's store");
      await checkTold(page, 'saved', 'status');
      await page.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
      await page.load(url());
      await page.waitFor('the saved game', (d) => d.store.game_score === played.store.game_score);
      check(
        equalJson(progress((await page.dump()).store), progress(played.store)),
        'the progress read back differs'
      );
    },
  ]),
  [
    'the database deleted mid-game (site data cleared) is written again whole, and the player is told',
    async (cdp) => {
      const page = await openPage(cdp);
      await page.load(url('lang=en'));
      await newStarGame(page);
      await popLargest(page);
      await saved(page);
      await page.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
      await untilTrue('the deletion told', async () => (await shownNotes(page)).includes('deleted'), 5000);
      await checkTold(page, 'deleted', 'status', 'en');
      await untilTrue('the store written again', async () => (await onDisk(page)).same, 5000);
      const played = await popLargest(page);
      await saved(page);
      await page.load(url('lang=en'));
      await page.waitFor('the saved game', (d) => d.store.game_score === played.store.game_score);
      check(
        equalJson(progress((await page.dump()).store), progress(played.store)),
        'the progress read back differs'
      );
    },
  ],
  ...[
    [
      'its store file is not a store',
      { '/data/store.sqlite': Array.from(Buffer.from('this is not a database file '.repeat(200))) },
      (keys) => keys.includes('/data/store.sqlite.damaged-1'),
    ],
    [
      'its record is not a file',
      { '/data/store.sqlite': 'a record of the wrong shape' },
      (keys) => keys.some((k) => /^\/data\/store\.sqlite\.kept-\d+-\d+$/.test(k)),
    ],
  ].map(([what, records, keptAside]) => [
    'a damaged database (' +
      what +
      '): the player is told, the damaged copy kept, ' +
      'and new progress saved',
    async (cdp) => {
      const page = await openPage(cdp);
      await seedDatabase(page, records);
      await page.load(url());
      await checkTold(page, 'reset', 'alert');
      await newStarGame(page);
      const played = await popLargest(page);
      await saved(page);
      const disk = await onDisk(page);
      check(disk.same, 'IndexedDB does not hold the store the game has');
      check(keptAside(disk.keys), 'the damaged copy was not kept: ' + JSON.stringify(disk.keys));
      await page.load(url());
      await page.waitFor('the saved game', (d) => d.store.game_score === played.store.game_score);
      check(!(await shownNotes(page)).includes('reset'), 'the damage is told again after it was dealt with');
    },
  ]),
  [
    'two tabs: the second offers to play here, the first then saves, stops and says so, and no set is lost',
    async (cdp) => {
      const first = await openPage(cdp);
      await first.load(url());
      await newStarGame(first);
      await popLargest(first);
      const second = await openPage(cdp);
      await second.send('Page.navigate', { url: url() });
      await untilTrue(
        "the second tab's offer",
        () => visible(second, '#elsewhere').catch(() => false),
        30000
      );
      check(
        (await textOf(second, '#elsewhere p')) === '游戏已在另一个标签页中打开。',
        'the second tab says ' + (await textOf(second, '#elsewhere p'))
      );
      check(
        !(await second.evaluate('typeof window.glimmoLoadMilliseconds === "number"')),
        'the second tab started a game'
      );
      // The first tab plays on (in front again) and its last set is the one to keep.
      await cdp.send('Target.activateTarget', { targetId: first.targetId });
      await first.untilVisibility('visible');
      const last = await popLargest(first);
      // Two writes still on their way when the other tab asks (another transaction holds the store for a
      // moment): the first tab lets go only once both are down.
      await first.evaluate(`new Promise((ok) => { const r = indexedDB.open('/data'); r.onsuccess = () => {
      const tx = r.result.transaction('FILE_DATA', 'readwrite'); const store = tx.objectStore('FILE_DATA');
      const until = Date.now() + 1500; const spin = () => { if (Date.now() < until) store.get('none').onsuccess = spin; };
      spin(); tx.oncomplete = () => r.result.close(); ok(); }; })`);
      await first.command('store-set int max_score 4242');
      await first.command('store-set int max_score 4343');
      last.store.max_score = 4343;
      await cdp.send('Target.activateTarget', { targetId: second.targetId });
      await second.untilVisibility('visible');
      await tapElement(second, '#elsewhere button');
      await untilTrue('the first tab stopped', () => visible(first, '#elsewhere'), 10000);
      check(
        (await textOf(first, '#elsewhere p')) === '游戏已保存，现在在另一个标签页中进行。',
        'the first tab says ' + (await textOf(first, '#elsewhere p'))
      );
      await started(second);
      const taken = await second.waitFor(
        "the first tab's progress",
        (d) => d.store.game_score !== undefined,
        3
      );
      check(
        equalJson(progress(taken.store), progress(last.store)),
        'the second tab read ' +
          JSON.stringify(progress(taken.store)) +
          ', the first left ' +
          JSON.stringify(progress(last.store))
      );
      // The stopped tab's game may still change its own copy: none of it reaches the store.
      await second.command('store-set int max_score 123456');
      await saved(second);
      await first.command('store-set int game_score 1');
      await first.evaluate('new Promise((ok) => setTimeout(ok, 500))');
      check((await onDisk(second)).same, "the store on disk is not the playing tab's");
      await second.load(url());
      const reread = await second.dump();
      check(
        reread.store.game_score === last.store.game_score && reread.store.max_score === 123456,
        'read back ' + JSON.stringify(progress(reread.store))
      );
    },
  ],
  [
    'a tab that hangs with a write to do loses the store to the tab that asked, and never writes over it',
    async (cdp) => {
      const first = await openPage(cdp);
      await first.load(url());
      await starMenu(first);
      await saved(first);
      // The first tab's next write fails and waits for its retry; then the tab hangs (a long task) while the
      // other asks, waits for an answer that does not come, and takes the store.
      await first.evaluate(`(() => { const transaction = IDBDatabase.prototype.transaction; window.refuseWrites = true;
      IDBDatabase.prototype.transaction = function (names, mode) {
        if (window.refuseWrites && mode === 'readwrite') throw new DOMException('refused', 'UnknownError');
        return transaction.apply(this, arguments); }; })()`);
      await first.command('store-set int max_score 1');
      check(
        (await first.evaluate('glimmoStorage.state().dirty')) === true,
        'the refused write is not waiting for its retry'
      );
      const second = await openPage(cdp);
      check(
        (await first.evaluate('glimmoStorage.state().dirty')) === true,
        'the refused write is not waiting for its retry'
      );
      const hung = first.evaluate(
        '(() => { window.refuseWrites = false; const until = Date.now() + 12000; while (Date.now() < until) {} })()'
      );
      await second.send('Page.navigate', { url: url() });
      await untilTrue(
        "the second tab's offer",
        () => visible(second, '#elsewhere').catch(() => false),
        30000
      );
      await tapElement(second, '#elsewhere button');
      await started(second);
      await second.command('store-set int max_score 654321');
      await saved(second);
      await hung;
      await untilTrue('the first tab stopped', () => visible(first, '#elsewhere'), 10000);
      const said = await textOf(first, '#elsewhere p');
      check(said === '游戏现在在另一个标签页中进行。', 'the first tab says ' + said);
      await first.command('store-set int max_score 2');
      await first.evaluate('new Promise((ok) => setTimeout(ok, 4000))');
      check((await onDisk(second)).same, "the store on disk is not the playing tab's");
    },
  ],
];

// Each case has a browser of its own, so several run at once; their reports come in the table's order.
async function runCase([name, run, flags]) {
  const started = Date.now();
  try {
    await withBrowser(async (cdp) => {
      const errors = [];
      cdp.on('Runtime.exceptionThrown', (params) => errors.push(params.exceptionDetails.text));
      await run(cdp);
      check(errors.length === 0, 'the page threw: ' + errors.join('; '));
    }, flags);
    return { ok: true, line: 'ok - ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)' };
  } catch (error) {
    return { ok: false, line: 'not ok - ' + name + ' (' + error.message + ')' };
  }
}

(async () => {
  const jobs = Math.max(1, parseInt(option('--jobs', '3'), 10) || 1);
  const chosen = CASES.filter(([name]) => !only || name.includes(only));
  const results = new Array(chosen.length);
  let next = 0,
    reported = 0;
  const worker = async () => {
    while (next < chosen.length) {
      const at = next++;
      results[at] = await runCase(chosen[at]);
      while (reported < chosen.length && results[reported]) console.log(results[reported++].line);
    }
  };
  await Promise.all(Array.from({ length: Math.min(jobs, chosen.length) }, worker));
  const passed = results.filter((r) => r.ok).length,
    failed = results.length - passed;
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
