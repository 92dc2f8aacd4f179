// How the page sits on a phone's screen, measured from Chromium's own screenshots: where the canvas lies
// against the safe area, how far the room outside it differs from the canvas's edge beside it, and what
// shows behind the note to turn the phone. PageTest.js checks these; PageFitBench.js prints the figures.
'use strict';

const D = require('./GameDump');

// Safe-area insets as the DevTools protocol emulates them (CSS pixels); none: {}.
async function setInsets(page, insets) {
  await page.send('Emulation.setSafeAreaInsetsOverride', { insets });
}

// The canvas's box in CSS pixels and the page's size.
const layout = (page) =>
  page.evaluate(`(() => {
  const b = document.getElementById('canvas').getBoundingClientRect();
  return { left: b.left, top: b.top, right: b.right, bottom: b.bottom, width: innerWidth, height: innerHeight,
           ratio: devicePixelRatio };
})()`);

// Runs fn(pixels, width, height) in the page over a screenshot of the whole page at device pixels
// (RGBA bytes); fn is the source of a function, its answer comes back.
async function overScreenshot(page, fn, args = {}) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  return page.evaluate(`(async () => {
    const bytes = Uint8Array.from(atob('${data}'), (ch) => ch.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const image = g.getImageData(0, 0, c.width, c.height);
    return (${fn})(image.data, image.width, image.height, ${JSON.stringify(args)});
  })()`);
}

// For each side with room outside the canvas (at least GAP device pixels beyond it): the mean, over the
// edge, of the difference in levels (0-255, the mean of red, green and blue) between the pixel GAP device
// pixels outside the canvas and the one GAP pixels inside it, beside each other. The GAP keeps both off
// the boundary's own blended row.
const GAP = 2;
async function edgeDifferences(page) {
  const box = await layout(page);
  return overScreenshot(
    page,
    `(p, w, h, a) => {
    const r = a.box.ratio, gap = a.gap;
    const left = Math.round(a.box.left * r), top = Math.round(a.box.top * r);
    const right = Math.round(a.box.right * r), bottom = Math.round(a.box.bottom * r);
    const at = (x, y) => (y * w + x) * 4;
    const differ = (i, j) => (Math.abs(p[i] - p[j]) + Math.abs(p[i + 1] - p[j + 1]) + Math.abs(p[i + 2] - p[j + 2])) / 3;
    const sides = {};
    const along = (name, count, outside, inside) => {
      let sum = 0;
      for (let k = 0; k < count; ++k) sum += differ(outside(k), inside(k));
      sides[name] = +(sum / count).toFixed(2);
    };
    // Rows and columns of the edge, a few pixels in from the corners.
    const from = (n) => Math.min(8, Math.floor(n / 4));
    if (top - gap - 1 >= 0) along('top', right - left - 2 * from(right - left), (k) => at(left + from(right - left) + k, top - gap - 1),
                                  (k) => at(left + from(right - left) + k, top + gap));
    if (bottom + gap < h) along('bottom', right - left - 2 * from(right - left), (k) => at(left + from(right - left) + k, bottom + gap),
                                (k) => at(left + from(right - left) + k, bottom - gap - 1));
    if (left - gap - 1 >= 0) along('left', bottom - top - 2 * from(bottom - top), (k) => at(left - gap - 1, top + from(bottom - top) + k),
                                   (k) => at(left + gap, top + from(bottom - top) + k));
    if (right + gap < w) along('right', bottom - top - 2 * from(bottom - top), (k) => at(right + gap, top + from(bottom - top) + k),
                               (k) => at(right - gap - 1, top + from(bottom - top) + k));
    return sides;
  }`,
    { box, gap: GAP }
  );
}

// What shows of the canvas's box in a screenshot: the share of its pixels brighter than 12 levels
// (the mean of red, green and blue), and how many distinct colours (at 4 bits a channel) it holds.
async function canvasContent(page) {
  const box = await layout(page);
  return overScreenshot(
    page,
    `(p, w, h, a) => {
    const r = a.box.ratio;
    const x0 = Math.round(a.box.left * r), y0 = Math.round(a.box.top * r);
    const x1 = Math.round(a.box.right * r), y1 = Math.round(a.box.bottom * r);
    let lit = 0, count = 0;
    const colours = new Set();
    for (let y = y0; y < y1; y += 2) {
      for (let x = x0; x < x1; x += 2) {
        const i = (y * w + x) * 4;
        if ((p[i] + p[i + 1] + p[i + 2]) / 3 > 12) ++lit;
        colours.add((p[i] >> 4) << 8 | (p[i + 1] >> 4) << 4 | p[i + 2] >> 4);
        ++count;
      }
    }
    return { lit: lit / count, colours: colours.size };
  }`,
    { box }
  );
}

// The screens the page's fit is checked on: runner lines played on ?clock=script (taps at the design
// size the page chose), and how to know the screen is up.
const SCREENS = {
  'star menu': {
    lines: ['store-set int playing_game_index 1', 'wait 2.5'],
    shown: (d) => !d.transition && D.screenClass(d) === 'GameMenuLayer',
  },
  'star game': {
    lines: [
      'store-set int playing_game_index 1',
      'wait 2.5',
      { tapPicture: 'glimmo/menu_start.png' },
      'wait 6.2',
    ],
    shown: (d) => !d.transition && D.screenClass(d) === 'GameMainLayer',
  },
  'number-path menu': {
    lines: ['store-set int playing_game_index 0', 'wait 2.5'],
    shown: (d) => !d.transition && !!D.findByPicture(d, 'game2/menu/menu_start.png'),
  },
  2048: {
    lines: ['store-set int playing_game_index 0', 'wait 2.5', { tapPicture: 'glimmo/zinq.png' }, 'wait 2'],
    shown: (d) => !d.transition && D.findByClass(d, 'Label').some((n) => n.text === '2048'),
  },
};

// Plays a screen's lines on a page loaded with ?clock=script; throws when the screen does not come up.
async function openScreen(page, name) {
  const screen = SCREENS[name];
  for (const line of screen.lines) {
    if (typeof line === 'string') {
      const said = await page.command(line);
      if (said.startsWith('error'))
        throw new Error(name + ': the page refused "' + line + '": ' + said.trim());
    } else {
      const node = D.findByPicture(await page.dump(), line.tapPicture);
      if (!node) throw new Error(name + ': nothing shows ' + line.tapPicture);
      const c = D.centreOf(node);
      await page.command('tap ' + c.x.toFixed(1) + ' ' + c.y.toFixed(1));
    }
  }
  const dump = await page.dump();
  if (!screen.shown(dump)) throw new Error(name + ' did not come up (' + D.screenClass(dump) + ')');
  // The page's animation frames draw the screen and the room beside it is read back from them.
  await new Promise((resolve) => setTimeout(resolve, 400));
  return dump;
}

module.exports = { setInsets, layout, edgeDifferences, canvasContent, SCREENS, openScreen, GAP };
