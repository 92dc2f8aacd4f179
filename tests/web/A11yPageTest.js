// The layer of elements over the canvas in the game's page, with the program: on every contact-sheet
// screen in both languages each item the program lists is in Chromium's accessibility tree with its
// role and a name, its element over the item's box, and nothing in the layer is without a name; the
// page's buttons pressed through their elements keep the game's rules; the keyboard alone (the key
// scripts of tools/assets/keyboard, replayed as real key events) finishes a star level, a number-path
// level and a 2048 game; the live region says a pop's score; and a zoomed page keeps the canvas's fit.
//   node tests/web/A11yPageTest.js --url http://127.0.0.1:PORT/ --program build-ci/glimmospecial
//        [--only SCREEN] [--part PART]
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');
const D = require('./GameDump');

const ASSETS = path.join(__dirname, '..', '..', 'tools', 'assets');
const SCREENS_DIR = path.join(ASSETS, 'screens');
// --keys DIR reads the key scripts from elsewhere.
const KEYS_DIR = option('--keys', path.join(ASSETS, 'keyboard'));
const LANGUAGES = ['zh', 'en'];
// A phone whose screen letterboxes the contact sheet's size, so the layer's mapping is not the identity.
const PHONE = { name: '412x915@2.625', width: 412, height: 915, ratio: 2.625 };
const SIZE = { width: 480, height: 800 };
const SEED = 1;
const EPOCH = 1750000000;
const PACKS_BY_PREFIX = { 'star-': ['glimmo'], 'g2-': ['game2'], 'g3-': ['game2', 'game3'] };
const AX_ROLES = { button: 'button', cell: 'gridcell', grid: 'grid', dialog: 'dialog' };
// Chromium's roles of elements that carry no meaning of their own (the layer's root, a board's rows).
const PLAIN_ROLES = new Set(['generic', 'none', 'row', 'presentation']);
// Keys of the key scripts, as Chromium's key events.
const KEY_EVENTS = {
  tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 },
  'shift-tab': { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, modifiers: 8 },
  enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  back: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  backspace: { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 },
  left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
  right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
  up: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 },
  down: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
};
const KEY_NUMBERS = {
  6: 'escape',
  7: 'backspace',
  8: 'tab',
  9: 'shift-tab',
  26: 'left',
  27: 'right',
  28: 'up',
  29: 'down',
  35: 'enter',
  59: 'space',
};

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const baseUrl = option('--url', 'http://127.0.0.1:8080/');
const only = option('--only', '');
const program = option('--program', 'build-ci/glimmospecial');
// --part screens|press|keys|live|zoom|axe runs one part (all by default).
const part = option('--part', '');
const AXE = path.join(__dirname, '..', '..', 'web', 'node_modules', 'axe-core', 'axe.min.js');
// The WCAG rules (2.0 to 2.2, A and AA) axe checks the page's states against.
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

function scriptLines(file) {
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l && !l.startsWith('#'));
}

function pageUrl(language, extra = {}) {
  const query = Object.assign(
    {
      clock: 'script',
      seed: SEED,
      epoch: EPOCH,
      size: SIZE.width + 'x' + SIZE.height,
      lang: language,
      host: 'unlocked',
    },
    extra
  );
  return baseUrl + '?' + new URLSearchParams(query).toString();
}

async function freshPage(page, url, packs) {
  await page.send('Page.navigate', { url: 'about:blank' });
  await page.send('Storage.clearDataForOrigin', {
    origin: new URL(url).origin,
    storageTypes: 'indexeddb,local_storage',
  });
  await page.load(url, undefined, { preload: false });
  for (const pack of packs || []) await page.evaluate('glimmoLoader.load(' + JSON.stringify(pack) + ')');
}

async function run(page, line) {
  const said = await page.command(line);
  if (said.startsWith('error')) throw new Error('the page refused "' + line + '": ' + said.trim());
  return said;
}

// What the program lists now, whole, after the layer is brought in step with it.
async function semantics(page) {
  const text = await page.evaluate(
    'glimmoLayer.sync(true), Module.UTF8ToString(Module._glimmoSemantics(-1))'
  );
  const value = JSON.parse(text);
  return value.semantics || value;
}

// The layer's elements as Chromium's accessibility tree has them, by their item's id, with each
// element's centre in touch coordinates by the page's rule for touches.
async function layerInTree(page) {
  const { root } = await page.send('DOM.getDocument', { depth: -1 });
  const ids = new Map(); // backend node id -> item id
  let layerRoot = null;
  const inLayer = new Set();
  const walk = (node, under) => {
    const attrs = {};
    for (let i = 0; i + 1 < (node.attributes || []).length; i += 2)
      attrs[node.attributes[i]] = node.attributes[i + 1];
    if (attrs.id === 'a11y-layer') layerRoot = node.backendNodeId;
    const here = under || attrs.id === 'a11y-layer';
    if (here) inLayer.add(node.backendNodeId);
    if (attrs['data-a11y-id'] !== undefined) ids.set(node.backendNodeId, Number(attrs['data-a11y-id']));
    for (const child of node.children || []) walk(child, here);
  };
  walk(root, false);
  const { nodes } = await page.send('Accessibility.getFullAXTree');
  const byNodeId = new Map(nodes.map((n) => [n.nodeId, n]));
  const byItem = new Map();
  const unnamed = [];
  for (const n of nodes) {
    if (n.ignored || !inLayer.has(n.backendDOMNodeId)) continue;
    const role = n.role ? n.role.value : '';
    const name = n.name ? n.name.value : '';
    if (!PLAIN_ROLES.has(role) && !name) unnamed.push(role + ' ' + (ids.get(n.backendDOMNodeId) || '?'));
    if (ids.has(n.backendDOMNodeId)) {
      const parent = byNodeId.get(n.parentId);
      const prop = (key) => ((n.properties || []).find((p) => p.name === key) || { value: {} }).value.value;
      byItem.set(ids.get(n.backendDOMNodeId), {
        role,
        name,
        parent: parent && parent.role ? parent.role.value : '',
        disabled: prop('disabled') === true,
      });
    }
  }
  const centres = await page.evaluate(`(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    const size = window.glimmoDesignSize;
    const out = {};
    for (const el of document.querySelectorAll('#a11y-layer [data-a11y-id]')) {
      const b = el.getBoundingClientRect();
      const cx = b.left + b.width / 2, cy = b.top + b.height / 2;
      out[el.dataset.a11yId] = { x: ((cx - c.left) / c.width) * size.width, y: (1 - (cy - c.top) / c.height) * size.height,
        width: b.width, height: b.height, cssX: cx, cssY: cy };
    }
    return out;
  })()`);
  return { byItem, unnamed, centres, layerRoot };
}

// One contact-sheet screen: every item in the tree as itself, over its box, and nothing unnamed.
async function checkScreen(page, language, file) {
  const prefix = Object.keys(PACKS_BY_PREFIX).find((p) => file.startsWith(p));
  await freshPage(page, pageUrl(language), PACKS_BY_PREFIX[prefix]);
  for (const line of scriptLines(path.join(SCREENS_DIR, file))) await run(page, line);
  const listed = await semantics(page);
  const tree = await layerInTree(page);
  const wrong = [];
  const scale = page.box.width / SIZE.width;
  for (const item of listed.items) {
    const node = tree.byItem.get(item.id);
    const what = item.role + ' ' + item.id + ' "' + item.name + '"';
    if (!node) {
      wrong.push(what + ' is not in the tree');
      continue;
    }
    if (node.role !== AX_ROLES[item.role]) wrong.push(what + ' has the role ' + node.role);
    if (item.role !== 'grid' && item.role !== 'dialog' && !node.name) wrong.push(what + ' has no name');
    if (item.name && node.name !== item.name) wrong.push(what + ' is named "' + node.name + '"');
    if (item.role === 'cell' && node.parent !== 'row') wrong.push(what + ' is in a ' + node.parent);
    if (!!item.disabled !== node.disabled && item.role === 'button')
      wrong.push(what + ' disabled ' + node.disabled);
    const centre = tree.centres[item.id];
    if (item.role === 'button' || item.role === 'cell') {
      const off = Math.hypot(centre.x - (item.x + item.w / 2), centre.y - (item.y + item.h / 2));
      if (off > 1 / scale) wrong.push(what + ' is ' + off.toFixed(1) + ' away from its box');
      if (centre.width < 24 - 0.05 || centre.height < 24 - 0.05)
        wrong.push(what + ' is ' + centre.width.toFixed(1) + 'x' + centre.height.toFixed(1) + ' CSS px');
    }
  }
  const extra = tree.byItem.size - listed.items.length;
  if (extra !== 0) wrong.push(extra + ' elements more than items');
  for (const u of tree.unnamed) wrong.push('an element without a name: ' + u);
  const buttons = listed.items.filter((i) => i.role === 'button').length;
  if (buttons === 0) wrong.push('the program lists no button');
  return { wrong, listed, buttons };
}

// A press through an element, then the game run on: the screen it leads to.
async function after(page, press, seconds = 3) {
  await press();
  await run(page, 'wait ' + seconds);
  const dump = await page.dump();
  const listed = await semantics(page);
  return {
    screen: D.screenClass(dump),
    transition: !!dump.transition,
    items: listed.items.map((i) => i.role + ':' + i.name).join('|'),
  };
}

// The listed button over the node with this picture.
function buttonOver(listed, dump, picture) {
  const node = D.findByPicture(dump, picture);
  if (!node) throw new Error('no ' + picture + ' on the screen');
  const c = D.centreOf(node);
  const hit = listed.items.filter(
    (i) => i.role === 'button' && c.x >= i.x && c.x <= i.x + i.w && c.y >= i.y && c.y <= i.y + i.h
  );
  if (!hit.length) throw new Error('no listed button over ' + picture);
  return hit[hit.length - 1];
}

async function clickElement(page, id) {
  await page.evaluate('document.querySelector(\'#a11y-layer [data-a11y-id="' + id + '"]\').click()');
}
async function mouseClick(page, id) {
  const c = (await layerInTree(page)).centres[id];
  for (const type of ['mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', {
      type,
      x: c.cssX,
      y: c.cssY,
      button: 'left',
      clickCount: 1,
    });
    await run(page, 'frames 1');
  }
}

async function pressKey(page, name) {
  const key = KEY_EVENTS[name];
  if (!key) throw new Error('no key ' + name);
  await page.send('Input.dispatchKeyEvent', Object.assign({ type: 'keyDown' }, key));
  await page.send('Input.dispatchKeyEvent', Object.assign({ type: 'keyUp' }, key));
}

// A key script of the headless runner played in the page: its keys as real key events to whatever the
// page has focused, everything else as the runner's own commands on the page's clock, the layer brought
// in step after each so that the page's focus follows the program's (and must equal it).
function keyScript(file) {
  const options = {};
  const lines = [];
  for (const line of scriptLines(file)) {
    const m = /^option\s+--(\w+)\s+(\S+)$/.exec(line);
    if (m) options[m[1]] = m[2];
    else lines.push(line);
  }
  return { options, lines };
}
// The runner's store and screen at the end of the same script (its options as its command line).
function headlessEnd(options, lines) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-keys-'));
  try {
    const args = [
      '--headless',
      '--data-dir',
      dataDir,
      '--size',
      options.size || SIZE.width + 'x' + SIZE.height,
    ];
    for (const key of ['seed', 'epoch', 'lang']) if (options[key]) args.push('--' + key, options[key]);
    const out = execFileSync(program, args, {
      input: lines.concat(['dump', 'quit']).join('\n') + '\n',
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
    return { screen: D.screenClass(dump), store: dump.store };
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}
async function replayKeys(page, lines) {
  const mismatches = [];
  let keys = 0;
  for (const line of lines) {
    const words = line.split(/\s+/);
    if (words[0] === 'tap' || words[0] === 'touch' || words[0] === 'swipe' || words[0] === 'drag')
      throw new Error('the key script touches: ' + line);
    if (words[0] === 'key') {
      const name = KEY_NUMBERS[words[1]] || words[1];
      await pressKey(page, name);
      ++keys;
      // The key waits for the program's next frame, which the script's next wait runs, as in the runner.
    } else {
      await run(page, line);
    }
    const focus = await page.evaluate(
      '(() => { glimmoLayer.sync(true); const s = JSON.parse(Module.UTF8ToString(Module._glimmoSemantics(-1)) || "{}");' +
        ' const f = (s.semantics || s).focus; const a = document.activeElement;' +
        ' return { program: f === undefined ? null : f, page: a && a.dataset && a.dataset.a11yId ? Number(a.dataset.a11yId) : null }; })()'
    );
    if (focus.program !== null && focus.program !== focus.page)
      mismatches.push(line + ': program ' + focus.program + ', page ' + focus.page);
  }
  return { keys, mismatches };
}

// Whether a key script reached its end: the star game's next level entered, the number-path game's
// next level, 2048 played to its game over (its overlay up); the dump and the list at the end.
function finished(file, end, listed) {
  const store = end.store || {};
  if (file.startsWith('star'))
    return { ok: Number(store.level_index) >= 2, why: 'the star game at level ' + store.level_index };
  if (file.startsWith('number-path'))
    return { ok: Number(store.level) >= 2, why: 'the number-path game at level ' + store.level };
  const dialog = listed.items.find((i) => i.role === 'dialog');
  return {
    ok: D.screenClass(end) === 'G3GameLayer' && !!dialog,
    why: '2048 ' + (dialog ? 'shows "' + dialog.name + '"' : 'shows no overlay') + ', best ' + store.topscore,
  };
}

(async () => {
  let passed = 0,
    failed = 0;
  const report = (ok, name, detail) => {
    console.log((ok ? 'ok' : 'not ok') + ' - ' + name + (detail ? ' (' + detail + ')' : ''));
    if (ok) ++passed;
    else ++failed;
  };
  const attempt = async (name, body) => {
    try {
      const detail = await body();
      report(true, name, detail);
    } catch (error) {
      report(false, name, error.message.length > 600 ? error.message.slice(0, 600) + '...' : error.message);
    }
  };
  const cdp = await Cdp.launch();
  try {
    const page = await PhonePage.open(cdp, PHONE);
    await page.send('DOM.enable');
    await page.send('Accessibility.enable');

    // --- Every contact-sheet screen in both languages. ---
    const screens = fs
      .readdirSync(SCREENS_DIR)
      .filter((f) => f.endsWith('.txt') && f.includes(only))
      .sort();
    for (const language of part && part !== 'screens' ? [] : LANGUAGES) {
      for (const file of screens) {
        await attempt(
          'every item of ' + path.basename(file, '.txt') + ' (' + language + ') in the tree',
          async () => {
            const { wrong, listed, buttons } = await checkScreen(page, language, file);
            if (wrong.length)
              throw new Error(wrong.slice(0, 6).join('; ') + (wrong.length > 6 ? '; ...' : ''));
            return listed.items.length + ' items, ' + buttons + ' buttons';
          }
        );
      }
    }

    if (!only && (!part || part === 'press')) {
      // --- Pressing through the elements keeps the game's rules. ---
      const cases = [
        {
          name: 'the greyed Continue stays inert when activated',
          screen: 'star-menu-no-save.txt',
          picture: null,
          presses: (p, id) => [() => clickElement(p, id)],
          same: 'unchanged',
        },
        {
          name: "the greyed Continue stays inert under a mouse's click",
          screen: 'star-menu-no-save.txt',
          picture: null,
          presses: (p, id) => [() => mouseClick(p, id)],
          same: 'unchanged',
        },
        {
          name: 'a leaving screen takes no second activation',
          screen: 'star-menu.txt',
          picture: 'glimmo/menu_start.png',
          presses: (p, id) => [() => clickElement(p, id), () => clickElement(p, id)],
          same: 'one tap',
        },
        {
          name: 'an activation presses a button as a touch does',
          screen: 'star-menu.txt',
          picture: 'glimmo/menu_start.png',
          presses: (p, id) => [() => clickElement(p, id)],
          same: 'one tap',
        },
        {
          name: 'an activation of the music switch switches it once, as a touch does',
          screen: 'star-select.txt',
          picture: 'glimmo/button_music.png',
          presses: (p, id) => [() => clickElement(p, id)],
          same: 'one tap',
        },
        {
          name: "a mouse's click on the music switch switches it once",
          screen: 'star-select.txt',
          picture: 'glimmo/button_music.png',
          presses: (p, id) => [() => mouseClick(p, id)],
          same: 'one tap',
        },
        {
          name: "a mouse's click on an element presses once",
          screen: 'star-menu.txt',
          picture: 'glimmo/menu_start.png',
          presses: (p, id) => [() => mouseClick(p, id)],
          same: 'one tap',
        },
      ];
      for (const c of cases) {
        await attempt(c.name, async () => {
          const setUp = async () => {
            await freshPage(page, pageUrl('en'), ['glimmo']);
            for (const line of scriptLines(path.join(SCREENS_DIR, c.screen))) await run(page, line);
            const listed = await semantics(page);
            return { listed, dump: await page.dump() };
          };
          let { listed, dump } = await setUp();
          const before = {
            screen: D.screenClass(dump),
            transition: false,
            items: listed.items.map((i) => i.role + ':' + i.name).join('|'),
          };
          // The button pressed: the one over the picture, or the one greyed out.
          const target = (items, screen) => {
            const item = c.picture
              ? buttonOver(items, screen, c.picture)
              : items.items.find((i) => i.role === 'button' && i.disabled);
            if (!item) throw new Error('no such button listed');
            return item;
          };
          const pressed = target(listed, dump);
          const tapped = await after(page, () =>
            page.tap(pressed.x + pressed.w / 2, pressed.y + pressed.h / 2)
          );
          ({ listed, dump } = await setUp());
          const id = target(listed, dump).id;
          const got = await after(page, async () => {
            for (const press of c.presses(page, id)) {
              await press();
            }
          });
          const want = c.same === 'unchanged' ? before : tapped;
          if ((c.same === 'one tap') === (JSON.stringify(tapped) === JSON.stringify(before)))
            throw new Error('a tap on it did not do as it should: ' + JSON.stringify(tapped));
          if (JSON.stringify(got) !== JSON.stringify(want))
            throw new Error('got ' + JSON.stringify(got) + ', wanted ' + JSON.stringify(want));
          return got.screen;
        });
      }
    }

    // --- The keyboard alone finishes a star level, a number-path level and a 2048 game. ---
    const keyFiles = fs.existsSync(KEYS_DIR)
      ? fs
          .readdirSync(KEYS_DIR)
          .filter((f) => f.endsWith('.txt') && f.includes(only))
          .sort()
      : [];
    if (!part || part === 'keys') {
      if (!only && keyFiles.length === 0) report(false, 'the key scripts', 'none in ' + KEYS_DIR);
      for (const file of keyFiles) {
        await attempt('the keyboard alone plays ' + file + ' to its end in the page', async () => {
          const { options, lines } = keyScript(path.join(KEYS_DIR, file));
          const extra = { lang: options.lang || 'zh' };
          for (const key of ['seed', 'epoch', 'size']) if (options[key]) extra[key] = options[key];
          await freshPage(page, pageUrl(extra.lang, extra), ['glimmo', 'game2', 'game3']);
          // The canvas holds the focus at first (a click on it gives it): the keys still reach the game.
          await page.evaluate('document.getElementById("canvas").focus()');
          const { keys, mismatches } = await replayKeys(page, lines);
          if (mismatches.length)
            throw new Error("the page's focus left the program's: " + mismatches.slice(0, 3).join('; '));
          const end = await page.dump();
          const listed = await semantics(page);
          const done = finished(file, end, listed);
          if (!done.ok) throw new Error('not finished: ' + done.why);
          const runner = headlessEnd(options, lines);
          const mine = { screen: D.screenClass(end), store: end.store };
          if (JSON.stringify(mine) !== JSON.stringify(runner))
            throw new Error(
              'the page ends as ' + JSON.stringify(mine) + ', the runner as ' + JSON.stringify(runner)
            );
          return keys + ' keys, ' + done.why;
        });
      }
    }

    // --- The live region says a pop's score. ---
    if (!only && (!part || part === 'live')) {
      await attempt("the live region says a pop's score", async () => {
        await freshPage(page, pageUrl('en'), ['glimmo']);
        const lines = scriptLines(path.join(SCREENS_DIR, 'star-select.txt'));
        for (const line of lines) await run(page, line);
        await page.evaluate('glimmoLayer.sync(true); document.getElementById("a11y-live").textContent = ""');
        // The selected group's star, tapped again: the pop.
        const selected = lines
          .filter((l) => l.startsWith('tap '))
          .pop()
          .split(/\s+/)
          .map(Number);
        await page.tap(selected[1], selected[2]);
        await run(page, 'wait 2');
        await page.evaluate('glimmoLayer.sync(true)');
        const score = String((await page.dump()).store.game_score);
        const said = await page.evaluate(
          'Array.from(document.getElementById("a11y-live").children).map((p) => p.textContent)'
        );
        if (score === '2140') throw new Error('the pop did not score');
        if (!said.some((line) => line.includes(score)))
          throw new Error('the score ' + score + ' is not said: ' + JSON.stringify(said));
        return JSON.stringify(said);
      });
    }

    // --- Zoomed in, the canvas keeps its fit and the layer its boxes. ---
    if (!only && (!part || part === 'zoom')) {
      await attempt('a zoomed page keeps the canvas fit and the layer over it', async () => {
        await freshPage(page, pageUrl('en'), ['glimmo']);
        for (const line of scriptLines(path.join(SCREENS_DIR, 'star-menu.txt'))) await run(page, line);
        const viewport = await page.evaluate('document.querySelector("meta[name=viewport]").content');
        if (/user-scalable\s*=\s*no|maximum-scale/.test(viewport))
          throw new Error('the page may not be zoomed: ' + viewport);
        const look = () =>
          page.evaluate(
            '(() => { glimmoLayer.sync(true); const c = document.getElementById("canvas");' +
              ' const b = document.querySelector("#a11y-layer [role=button]").getBoundingClientRect();' +
              ' return JSON.stringify([c.style.cssText, c.width, c.height, b.left, b.top, b.width, b.height]); })()'
          );
        const before = await look();
        await page.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2.5 });
        await page.evaluate('new Promise((r) => setTimeout(r, 200))');
        const scale = await page.evaluate('visualViewport.scale');
        await page.evaluate('window.dispatchEvent(new Event("resize"))');
        const zoomed = await look();
        await page.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
        if (Math.abs(scale - 2.5) > 0.01) throw new Error('the page did not zoom: scale ' + scale);
        if (zoomed !== before) throw new Error('zoomed, the fit moved: ' + before + ' then ' + zoomed);
        return 'scale ' + scale;
      });
    }

    // --- axe's WCAG rules over the page's states: the loading screen, a game's pack awaited over
    // the canvas, a screen with the layer. ---
    if (!only && (!part || part === 'axe')) {
      const axeSource = fs.readFileSync(AXE, 'utf8');
      const axe = async () => {
        await page.evaluate(axeSource);
        const result = await page.evaluate(
          'axe.run(document, { runOnly: { type: "tag", values: ' +
            JSON.stringify(AXE_TAGS) +
            ' } }).then((r) => r.violations.map((v) => v.id + " at " + v.nodes.map((n) => n.target.join(" ")).join(", ")))'
        );
        if (result.length) throw new Error(result.join('; '));
      };
      const held = new Set();
      cdp.on('Fetch.requestPaused', (params, session) => {
        if (session === page.sessionId) held.add(params.requestId);
      });
      const hold = async (pattern) => {
        await page.send('Fetch.enable', { patterns: [{ urlPattern: pattern }] });
      };
      const release = async () => {
        for (const requestId of held) await page.send('Fetch.continueRequest', { requestId }).catch(() => {});
        held.clear();
        await page.send('Fetch.disable');
      };
      for (const language of LANGUAGES) {
        await attempt('axe finds nothing on the loading screen (' + language + ')', async () => {
          await page.send('Page.navigate', { url: 'about:blank' });
          // No worker of an earlier visit serves the program past the hold.
          await page.send('Storage.clearDataForOrigin', {
            origin: new URL(baseUrl).origin,
            storageTypes: 'all',
          });
          await hold('*glimmospecial*.wasm*');
          await page.send('Page.navigate', { url: pageUrl(language) });
          for (let i = 0; i < 50 && !held.size; ++i) await new Promise((r) => setTimeout(r, 100));
          try {
            if (!(await page.evaluate('!document.getElementById("loading").hidden')))
              throw new Error('no loading screen');
            await axe();
          } finally {
            await release();
          }
        });
        await attempt("axe finds nothing while a game's pack is awaited (" + language + ')', async () => {
          await page.send('Page.navigate', { url: 'about:blank' });
          await page.send('Storage.clearDataForOrigin', {
            origin: new URL(baseUrl).origin,
            storageTypes: 'indexeddb,local_storage,cache_storage,service_workers',
          });
          await page.load(pageUrl(language, { clock: '', prefetch: 0 }).replace('clock=&', ''), undefined, {
            preload: false,
          });
          // The pack asked for with no network (past the worker and the cache): the notice stays up.
          await page.send('Network.enable');
          await page.send('Network.setBypassServiceWorker', { bypass: true });
          await page.send('Network.setCacheDisabled', { cacheDisabled: true });
          const network = (offline) =>
            page.send('Network.emulateNetworkConditions', {
              offline,
              latency: 0,
              downloadThroughput: -1,
              uploadThroughput: -1,
            });
          await network(true);
          try {
            const menu = await page.waitFor(
              'the star menu',
              (d) => !d.transition && D.findByPicture(d, 'glimmo/zinq.png')
            );
            const zinq = D.centreOf(D.findByPicture(menu, 'glimmo/zinq.png'));
            await page.tap(zinq.x, zinq.y);
            const shown =
              '!!document.getElementById("pack-wait") && !document.getElementById("pack-wait").hidden';
            for (let i = 0; i < 100 && !(await page.evaluate(shown)); ++i)
              await new Promise((resolve) => setTimeout(resolve, 100));
            if (!(await page.evaluate(shown))) throw new Error('no wait notice');
            await axe();
          } finally {
            await network(false);
            await page.send('Network.setBypassServiceWorker', { bypass: false });
            await page.send('Network.setCacheDisabled', { cacheDisabled: false });
            await page.send('Network.disable');
          }
        });
        await attempt('axe finds nothing on the star menu with its layer (' + language + ')', async () => {
          await freshPage(page, pageUrl(language), ['glimmo']);
          for (const line of scriptLines(path.join(SCREENS_DIR, 'star-menu.txt'))) await run(page, line);
          await page.evaluate('glimmoLayer.sync(true)');
          await axe();
        });
      }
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
