// The layer of elements over the canvas (web/a11y.js) on its own, in headless Chromium, fed by a
// stand-in program: its elements lie over the boxes they stand for (mapped back by the page's rule
// for touches, at least 24 CSS px), Chromium's accessibility tree has each with its role and name,
// elements are kept by id while the list changes, focus goes both ways without echo, a click without a
// pointer activates and a mouse's click does not press twice, the keys reach the program with the
// browser's handling kept from them, and the live region says what is announced.
//   node tests/web/A11yTest.js
'use strict';

const fs = require('fs');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');

const SOURCE = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'a11y.js'), 'utf8');
const STYLE = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'a11y.css'), 'utf8');
const SIZE = { width: 480, height: 800 };
const KEY_CODES = { tab: 90, shiftTab: 91, enter: 35, space: 59 };

// The stand-in program's lists: the first a menu, the second a board with a dialog over it.
const MENU = [
  { id: 1, role: 'button', name: 'Start', x: 140, y: 620, w: 200, h: 80 },
  { id: 2, role: 'button', name: 'Continue', x: 140, y: 530, w: 200, h: 80, disabled: true },
  // Smaller than a target: grown around its centre.
  { id: 3, role: 'button', name: 'Music', x: 10, y: 770, w: 12, h: 8 },
];
function board() {
  const items = [{ id: 10, role: 'grid', name: 'Board', x: 40, y: 100, w: 400, h: 400 }];
  for (let row = 0; row < 4; ++row)
    for (let column = 0; column < 4; ++column)
      items.push({
        id: 100 + row * 4 + column,
        role: 'cell',
        name: 'cell ' + (row + 1) + ' ' + (column + 1),
        x: 40 + column * 100,
        y: 400 - row * 100,
        w: 100,
        h: 100,
        row,
        column,
        grid: 10,
      });
  return items;
}
const DIALOG = [
  { id: 20, role: 'dialog', name: 'Paused', x: 60, y: 200, w: 360, h: 400 },
  { id: 21, role: 'button', name: 'Resume', x: 100, y: 420, w: 280, h: 80 },
  { id: 22, role: 'button', name: 'Quit', x: 100, y: 280, w: 280, h: 80 },
];

// Canvas boxes (CSS px) the layer is checked over: a phone's, a letterboxed one, a small one.
const BOXES = [
  { left: 0, top: 0, width: 412, height: 686.67 },
  { left: 37, top: 12.5, width: 300, height: 500 },
  { left: 5, top: 100, width: 192, height: 320 },
];

async function setUp(page) {
  await page.send('Page.navigate', { url: 'about:blank' });
  await page.evaluate(`(() => {
    document.head.innerHTML = '<style>' + ${JSON.stringify(STYLE)} + ' body { margin: 0 } </style>';
    document.body.innerHTML = '<canvas id="canvas" style="position:absolute"></canvas><button class="page-ui" id="view-button">ok</button>';
    ${SOURCE}
    window.calls = [];
    window.program = { version: 1, items: [], focus: null, announce: [] };
    window.blocked = false;
    window.layer = GlimmoA11y.create({
      canvas: document.getElementById('canvas'),
      size: ${JSON.stringify(SIZE)},
      semantics: (known) => {
        calls.push(['semantics', known]);
        if (known === program.version) return '';
        const said = JSON.stringify({ semantics: program });
        program.announce = [];
        return said;
      },
      focus: (id) => calls.push(['focus', id]),
      activate: (id) => calls.push(['activate', id]),
      key: (code) => calls.push(['key', code]),
      keyCodes: ${JSON.stringify(KEY_CODES)},
      blocked: () => blocked,
    });
    window.show = (items, focus, announce) => {
      program = { version: program.version + 1, items, focus: focus === undefined ? null : focus, announce: announce || [] };
      layer.sync(true);
      calls.length = 0;
    };
  })()`);
}

async function placeCanvas(page, box) {
  await page.evaluate(`(() => { const c = document.getElementById('canvas');
    c.style.left = '${box.left}px'; c.style.top = '${box.top}px';
    c.style.width = '${box.width}px'; c.style.height = '${box.height}px'; })()`);
}

// Each listed item's element: its CSS box and the point in touch coordinates that the page's rule for
// touches (page.js's gamePoint) gives for the element's centre.
async function elementBoxes(page) {
  return page.evaluate(`(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    const out = {};
    for (const el of document.querySelectorAll('[data-a11y-id]')) {
      const b = el.getBoundingClientRect();
      const cx = b.left + b.width / 2, cy = b.top + b.height / 2;
      out[el.dataset.a11yId] = { width: b.width, height: b.height, cx, cy,
        x: ((cx - c.left) / c.width) * ${SIZE.width}, y: (1 - (cy - c.top) / c.height) * ${SIZE.height},
        hit: (document.elementFromPoint(cx, cy) || {}).dataset ? document.elementFromPoint(cx, cy).dataset.a11yId : null };
    }
    return out;
  })()`);
}

// The accessibility tree's nodes that are not ignored, by their DOM node's a11y id where they have one.
async function axNodes(page) {
  const { nodes } = await page.send('Accessibility.getFullAXTree');
  const ids = await page.evaluate(
    'Array.from(document.querySelectorAll("[data-a11y-id]")).map((e) => e.dataset.a11yId)'
  );
  const byId = {};
  for (const id of ids) {
    const { node } = await page.send('DOM.describeNode', {
      objectId: (
        await page.send('Runtime.evaluate', {
          expression: 'document.querySelector(\'[data-a11y-id="' + id + '"]\')',
        })
      ).result.objectId,
    });
    const ax = nodes.find((n) => n.backendDOMNodeId === node.backendNodeId && !n.ignored);
    if (ax) {
      const parent = nodes.find((n) => n.nodeId === ax.parentId);
      const grand = parent ? nodes.find((n) => n.nodeId === parent.parentId) : null;
      const prop = (name) =>
        ((ax.properties || []).find((p) => p.name === name) || { value: {} }).value.value;
      byId[id] = {
        role: ax.role.value,
        name: ax.name ? ax.name.value : '',
        parent: parent ? parent.role.value : null,
        grand: grand ? grand.role.value : null,
        disabled: prop('disabled') === true,
        focusable: prop('focusable') === true,
      };
    }
  }
  return { nodes, byId };
}

async function key(page, name, modifiers = 0) {
  const keys = {
    Tab: { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 },
    Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
    Space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  };
  const k = keys[name];
  await page.send('Input.dispatchKeyEvent', Object.assign({ type: 'keyDown', modifiers }, k));
  await page.send('Input.dispatchKeyEvent', Object.assign({ type: 'keyUp', modifiers }, k));
}

(async () => {
  let passed = 0,
    failed = 0;
  const check = (ok, name, detail) => {
    console.log((ok ? 'ok' : 'not ok') + ' - ' + name + (ok || !detail ? '' : ' (' + detail + ')'));
    if (ok) ++passed;
    else ++failed;
  };
  const cdp = await Cdp.launch();
  try {
    const page = await PhonePage.open(cdp, { name: '412x915@2.625', width: 412, height: 915, ratio: 2.625 });
    await page.send('DOM.enable');
    await page.send('Accessibility.enable');
    await setUp(page);

    // Over every canvas box: each element's centre maps back to its item's centre, it is at least a
    // target's size and at least its item's, and it is what is found at its centre.
    const items = MENU.concat(board());
    for (const box of BOXES) {
      await placeCanvas(page, box);
      await page.evaluate('show(' + JSON.stringify(items) + ')');
      const boxes = await elementBoxes(page);
      const scale = box.width / SIZE.width;
      const wrong = [];
      for (const item of items) {
        if (item.role === 'grid') continue;
        const b = boxes[item.id];
        if (!b) {
          wrong.push(item.id + ' missing');
          continue;
        }
        const off = Math.hypot(b.x - (item.x + item.w / 2), b.y - (item.y + item.h / 2));
        if (off > 0.5 / scale) wrong.push(item.id + ' centre off by ' + off.toFixed(2));
        // Layout rounds to 1/64 px, at each of the two boxes a cell is placed in.
        const least = (side) => Math.max(24, side * scale) - 0.05;
        if (b.width < least(item.w) || b.height < least(item.h))
          wrong.push(item.id + ' is ' + b.width.toFixed(1) + 'x' + b.height.toFixed(1));
        if (b.hit !== String(item.id) && item.id !== 3) wrong.push(item.id + ' not found at its centre');
      }
      check(wrong.length === 0, 'elements over their boxes, canvas ' + JSON.stringify(box), wrong.join('; '));
    }
    // The canvas moved (a resize): the layer follows it without a new list.
    await placeCanvas(page, BOXES[1]);
    const followed = await elementBoxes(page);
    check(
      Math.abs(followed[1].cx - (37 + (240 / 480) * 300)) < 0.5 &&
        Math.abs(followed[1].cy - (12.5 + (1 - 660 / 800) * 500)) < 0.5,
      'the layer follows the canvas when it moves',
      JSON.stringify(followed[1])
    );

    // The accessibility tree: roles, names, the board's structure, the disabled state.
    let ax = await axNodes(page);
    const wantRoles = { 1: 'button', 2: 'button', 3: 'button', 10: 'grid', 100: 'gridcell', 115: 'gridcell' };
    for (const id in wantRoles) {
      const node = ax.byId[id];
      check(
        node && node.role === wantRoles[id] && node.name.length > 0,
        'item ' + id + ' is a ' + wantRoles[id] + ' with a name in the accessibility tree',
        JSON.stringify(node)
      );
    }
    check(
      ax.byId[105] && ax.byId[105].parent === 'row' && ax.byId[105].grand === 'grid',
      'a cell is in a row of its grid',
      JSON.stringify(ax.byId[105])
    );
    check(ax.byId[2].disabled && !ax.byId[1].disabled, 'the disabled button is disabled, the other not');
    const rowIndex = await page.evaluate(
      'document.querySelector(\'[data-a11y-id="106"]\').parentNode.getAttribute("aria-rowindex") + "," +' +
        ' document.querySelector(\'[data-a11y-id="106"]\').getAttribute("aria-colindex")'
    );
    check(rowIndex === '2,3', 'a cell carries its row and column', rowIndex);
    check(
      (await page.evaluate(
        'document.querySelector("[data-a11y-id]") === null ? "" : ' +
          'Array.from(document.querySelectorAll("#a11y-layer [data-a11y-id]")).map((e) => e.dataset.a11yId).join(",")'
      )) === items.map((i) => i.id).join(','),
      'the elements are in the reading order of the list'
    );

    // Kept by id: a moved, renamed item keeps its element; a gone one loses it; the order follows.
    await page.evaluate('window.kept = document.querySelector(\'[data-a11y-id="1"]\')');
    const moved = [Object.assign({}, MENU[2]), Object.assign({}, MENU[0], { name: 'Go', y: 200 })];
    await page.evaluate('show(' + JSON.stringify(moved) + ')');
    check(
      await page.evaluate(
        'kept === document.querySelector(\'[data-a11y-id="1"]\') && kept.getAttribute("aria-label") === "Go" &&' +
          ' !document.querySelector(\'[data-a11y-id="2"]\') && !document.querySelector(\'[data-a11y-id="100"]\') &&' +
          ' Array.from(document.querySelectorAll("#a11y-layer [data-a11y-id]")).map((e) => e.dataset.a11yId).join(",") === "3,1"'
      ),
      'an element is kept by id while its item moves and others go'
    );
    const nothingNew = await page.evaluate(
      '(() => { calls.length = 0; const before = document.getElementById("a11y-layer").innerHTML;' +
        ' layer.sync(true); return calls.length === 1 && calls[0][1] === program.version &&' +
        ' before === document.getElementById("a11y-layer").innerHTML; })()'
    );
    check(nothingNew, 'the program is asked by its last version and nothing changes when it has nothing new');

    // Focus both ways: the program's focus moves the page's; the page's moved by a screen reader tells
    // the program once; the program's own move is not echoed back to it.
    await page.evaluate('show(' + JSON.stringify(MENU) + ', 1)');
    check(
      (await page.evaluate('document.activeElement.dataset.a11yId + "," + calls.length')) === '1,0',
      "the program's focus moves the page's, and is not told back"
    );
    await page.evaluate('document.querySelector(\'[data-a11y-id="3"]\').focus()');
    check(
      JSON.stringify(await page.evaluate('calls')) === JSON.stringify([['focus', 3]]),
      "the page's focus moved tells the program",
      JSON.stringify(await page.evaluate('calls'))
    );
    // Reordered with focus on an element: it keeps the focus.
    await page.evaluate('show(' + JSON.stringify([MENU[1], MENU[2], MENU[0]]) + ', 3)');
    check(
      (await page.evaluate('document.activeElement.dataset.a11yId + "," + calls.length')) === '3,0',
      'a focused element keeps its focus while the list is reordered'
    );

    // A click without a pointer (a screen reader's activate) activates; a mouse's click does not, its
    // press went to the game as a touch.
    await page.evaluate('calls.length = 0; document.querySelector(\'[data-a11y-id="1"]\').click()');
    check(
      JSON.stringify(await page.evaluate('calls')) === JSON.stringify([['activate', 1]]) &&
        (await page.evaluate('document.activeElement.dataset.a11yId')) === '1',
      'a click without a pointer activates the element and focuses it, telling the program once',
      JSON.stringify(await page.evaluate('calls'))
    );
    const start = (await elementBoxes(page))[1];
    await page.evaluate(
      'calls.length = 0; document.querySelector(\'[data-a11y-id="3"]\').focus(); calls.length = 0'
    );
    for (const type of ['mousePressed', 'mouseReleased'])
      await page.send('Input.dispatchMouseEvent', {
        type,
        x: start.cx,
        y: start.cy,
        button: 'left',
        clickCount: 1,
      });
    await new Promise((resolve) => setTimeout(resolve, 20));
    check(
      JSON.stringify(await page.evaluate('calls')) === '[]' &&
        (await page.evaluate('document.activeElement.dataset.a11yId')) === '3',
      "a mouse's click on an element neither activates it nor moves the focus",
      JSON.stringify(await page.evaluate('calls'))
    );
    await page.evaluate('calls.length = 0; document.querySelector(\'[data-a11y-id="1"]\').click()');
    check(
      JSON.stringify(await page.evaluate('calls')) === JSON.stringify([['activate', 1]]),
      "after a mouse's click, a click without a pointer activates again"
    );

    // A screen reader's activation made of mouse events: at the element's centre it is a pointer's press
    // (it goes on to the page, and its click is not a second press); away from the element (at 0, 0) it
    // goes no further and its click activates.
    const sequence = (x, y) =>
      page.evaluate(
        '(() => { calls.length = 0; window.downs = 0; const el = document.querySelector(\'[data-a11y-id="1"]\');' +
          ' const count = () => ++downs; document.addEventListener("mousedown", count);' +
          ' for (const type of ["mousedown", "mouseup", "click"]) el.dispatchEvent(new MouseEvent(type,' +
          ' { bubbles: true, cancelable: true, clientX: ' +
          x +
          ', clientY: ' +
          y +
          ', button: 0, detail: 0 }));' +
          ' document.removeEventListener("mousedown", count); return JSON.stringify([downs, calls]); })()'
      );
    check(
      (await sequence(start.cx, start.cy)) === JSON.stringify([1, []]),
      "a made-up press at an element's centre goes on as a pointer's, and its click is no second press"
    );
    check(
      (await sequence(0, 0)) === JSON.stringify([0, [['activate', 1]]]),
      'a made-up press away from the element goes no further, and its click activates'
    );

    // Keys: Tab, Shift+Tab, Enter and Space reach the program and the browser does not move its focus
    // or click; Control+Tab stays the browser's; nothing is sent while the game takes no input, nor
    // from the page's own views.
    await page.evaluate('show(' + JSON.stringify(MENU) + ', 1)');
    await key(page, 'Tab');
    await key(page, 'Tab', 8);
    await key(page, 'Enter');
    await key(page, 'Space');
    check(
      JSON.stringify(await page.evaluate('calls')) ===
        JSON.stringify([
          ['key', 90],
          ['key', 91],
          ['key', 35],
          ['key', 59],
        ]) && (await page.evaluate('document.activeElement.dataset.a11yId')) === '1',
      'Tab, Shift+Tab, Enter and Space go to the program, and the browser keeps its focus',
      JSON.stringify(await page.evaluate('[calls, document.activeElement.outerHTML]'))
    );
    await page.evaluate('calls.length = 0; blocked = true');
    await key(page, 'Enter');
    await page.evaluate('blocked = false');
    await key(page, 'Tab', 2);
    await page.evaluate('document.getElementById("view-button").focus()');
    await key(page, 'Enter');
    await key(page, 'Tab');
    check(
      JSON.stringify(await page.evaluate('calls')) === '[]',
      "no key goes to the program while it takes no input, with Control held, or from the page's views",
      JSON.stringify(await page.evaluate('calls'))
    );

    // A finger down on an element that goes before the finger lifts: the touch's end still reaches the
    // page's listeners (on the document, as page/input.js's, which take the touch from the browser), and
    // the element leaves the tree at once.
    await page.evaluate(
      'show(' +
        JSON.stringify(MENU) +
        '); window.ends = 0; document.addEventListener("touchend", () => ++ends);' +
        ' document.addEventListener("touchstart", (e) => e.preventDefault(), { passive: false })'
    );
    const under = (await elementBoxes(page))[1];
    await page.send('Input.dispatchTouchEvent', {
      type: 'touchStart',
      touchPoints: [{ x: under.cx, y: under.cy, id: 1 }],
    });
    await page.evaluate('show(' + JSON.stringify([MENU[2]]) + ')');
    ax = await axNodes(page);
    const goneFromTree = !ax.byId[1];
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await new Promise((resolve) => setTimeout(resolve, 20));
    check(
      (await page.evaluate('ends')) === 1 &&
        goneFromTree &&
        (await page.evaluate('!document.querySelector(\'[data-a11y-id="1"]\')')),
      'a touch whose element went before it ended still ends on the page, and the element is gone',
      (await page.evaluate('ends')) + ' ends, gone from the tree ' + goneFromTree
    );
    await page.evaluate('show(' + JSON.stringify(MENU) + ', 1)');

    // While the game takes no input, its elements are out of the tree and out of reach; then back.
    await page.evaluate('blocked = true; layer.sync(true)');
    ax = await axNodes(page);
    const heldStill = Object.keys(ax.byId).length;
    const focusable = await page.evaluate(
      '(() => { const b = document.querySelector(\'[data-a11y-id="1"]\'); b.focus(); return document.activeElement === b; })()'
    );
    await page.evaluate('blocked = false; layer.sync(true)');
    ax = await axNodes(page);
    check(
      heldStill === 0 &&
        !focusable &&
        ax.byId[1] &&
        ax.byId[1].role === 'button' &&
        (await page.evaluate('document.activeElement.dataset.a11yId')) === '1',
      'while the game takes no input its elements are out of reach, then back with the focus',
      heldStill + ' in the tree, focusable ' + focusable
    );

    // A dialog: its buttons inside it, its name.
    await page.evaluate('show(' + JSON.stringify(board().concat(DIALOG)) + ', 21)');
    ax = await axNodes(page);
    check(
      ax.byId[20] &&
        ax.byId[20].role === 'dialog' &&
        ax.byId[20].name === 'Paused' &&
        ax.byId[21].parent === 'dialog' &&
        ax.byId[22].parent === 'dialog',
      'a dialog is named and holds its buttons',
      JSON.stringify([ax.byId[20], ax.byId[21]])
    );
    check(
      (await page.evaluate('document.activeElement.dataset.a11yId')) === '21',
      "the program's focus on a new dialog's first button moves the page's there"
    );

    // The live region: polite, it says each announcement, the same one twice too.
    await page.evaluate('show(program.items, 21, ["Score 120"])');
    await page.evaluate('show(program.items, 21, ["Score 120", "Level 2"])');
    const live = await page.evaluate(
      '(() => { const l = document.getElementById("a11y-live"); return { live: l.getAttribute("aria-live"),' +
        ' lines: Array.from(l.children).map((p) => p.textContent) }; })()'
    );
    check(
      live.live === 'polite' &&
        JSON.stringify(live.lines) === JSON.stringify(['Score 120', 'Score 120', 'Level 2']),
      'the live region says every announcement, in order',
      JSON.stringify(live)
    );
    ax = await axNodes(page);
    check(
      ax.nodes.some((n) => !n.ignored && n.name && n.name.value === 'Level 2'),
      'the announcement is in the accessibility tree'
    );
    // A canvas hidden (the page's message instead) hides the layer.
    await page.evaluate('document.getElementById("canvas").hidden = true');
    await new Promise((resolve) => setTimeout(resolve, 20));
    check(
      await page.evaluate('document.getElementById("a11y-layer").hidden'),
      'the layer hides with the canvas'
    );
    check(page.errors.length === 0, 'the page threw nothing', page.errors.join('; '));
  } finally {
    await cdp.close();
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
