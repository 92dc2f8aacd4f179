// The figures of how the page sits on a phone's screen, each as min / median / max over --runs fresh
// loads: how far the room beside the canvas differs from the canvas's edge beside it (levels, 0-255), on
// the star menu and 2048 at a tablet's and a phone's size; and where the canvas lies with safe-area
// insets of 47 px top and 34 px bottom (its top and the room left under it, CSS pixels) on every screen;
// and what reading the edges back costs the page.
//   node tests/web/PageFitBench.js --url http://127.0.0.1:PORT/ [--runs 5]
'use strict';

const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');
const F = require('./PageFit');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const baseUrl = option('--url', 'http://127.0.0.1:8080/');
const runs = Math.max(1, parseInt(option('--runs', '5'), 10) || 5);
const url = baseUrl + '?clock=script&seed=1&epoch=1750000000&lang=zh';

function summary(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const median =
    sorted.length % 2
      ? sorted[(sorted.length - 1) / 2]
      : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  return sorted[0].toFixed(2) + ' / ' + median.toFixed(2) + ' / ' + sorted[sorted.length - 1].toFixed(2);
}

(async () => {
  const cdp = await Cdp.launch();
  try {
    // One tab throughout: a second would find the game open in the first.
    const page = await PhonePage.open(cdp, { width: 768, height: 1024, ratio: 2 });
    const setPhone = async (phone) => {
      page.phone = phone;
      await page.send('Emulation.setDeviceMetricsOverride', {
        width: phone.width,
        height: phone.height,
        deviceScaleFactor: phone.ratio,
        mobile: true,
      });
    };
    console.log(
      'room beside the canvas against its edge, mean difference in levels (min / median / max of ' +
        runs +
        ' loads)'
    );
    for (const phone of [
      { width: 768, height: 1024, ratio: 2 },
      { width: 390, height: 844, ratio: 3 },
    ]) {
      await setPhone(phone);
      for (const screen of ['star menu', '2048']) {
        const bySide = {};
        for (let run = 0; run < runs; ++run) {
          await page.load(url);
          await F.openScreen(page, screen);
          for (const [side, levels] of Object.entries(await F.edgeDifferences(page)))
            (bySide[side] = bySide[side] || []).push(levels);
        }
        for (const [side, values] of Object.entries(bySide)) {
          console.log(
            '  ' +
              phone.width +
              'x' +
              phone.height +
              '@' +
              phone.ratio +
              ' ' +
              screen +
              ', ' +
              side +
              ': ' +
              summary(values)
          );
        }
      }
    }
    console.log(
      "reading the edges back, ms each (the median of a load's read-backs over 2 s of frames; min / median / max of " +
        runs +
        ' loads; the browser draws in software here)'
    );
    for (const phone of [
      { width: 768, height: 1024, ratio: 2 },
      { width: 390, height: 844, ratio: 3 },
    ]) {
      await setPhone(phone);
      const medians = [];
      let count = 0;
      for (let run = 0; run < runs; ++run) {
        await page.load(url);
        await F.openScreen(page, 'star game');
        await page.evaluate('window.glimmoEdgeStats.length = 0');
        await new Promise((resolve) => setTimeout(resolve, 2000));
        const times = (await page.evaluate('window.glimmoEdgeStats.slice()')).sort((a, b) => a - b);
        if (times.length === 0) throw new Error('no read-back of the edges in 2 s');
        count += times.length;
        medians.push(times[Math.floor(times.length / 2)]);
      }
      console.log(
        '  ' +
          phone.width +
          'x' +
          phone.height +
          '@' +
          phone.ratio +
          ' star game: ' +
          summary(medians) +
          ' (' +
          (count / runs).toFixed(0) +
          ' read-backs a load)'
      );
    }
    console.log(
      'animation frames in 3 s on the star menu at 390x844@3, the read-back on against it stubbed out, in pairs ' +
        '(min / median / max of ' +
        runs +
        ' pairs; the ratio is on / off)'
    );
    await setPhone({ width: 390, height: 844, ratio: 3 });
    await page.load(baseUrl + '?seed=1&lang=zh');
    const on = [],
      off = [],
      ratios = [];
    for (let run = 0; run < runs; ++run) {
      const frames = {};
      for (const stubbed of [false, true]) {
        frames[stubbed] = await page.evaluate(`new Promise((ok) => {
          const gl = document.getElementById('canvas').getContext('webgl');
          if (${stubbed}) gl.readPixels = function () {}; else delete gl.readPixels;
          glimmoFrameStats.intervals.length = 0;
          setTimeout(() => { delete gl.readPixels; ok(glimmoFrameStats.intervals.length); }, 3000);
        })`);
      }
      on.push(frames[false]);
      off.push(frames[true]);
      ratios.push(frames[false] / frames[true]);
    }
    console.log('  read-back on ' + summary(on) + ', stubbed ' + summary(off) + ', ratio ' + summary(ratios));
    console.log(
      'canvas with insets of 47 px top and 34 px bottom at 390x844@3, CSS px (min / median / max of ' +
        runs +
        ' loads)'
    );
    await setPhone({ width: 390, height: 844, ratio: 3 });
    await F.setInsets(page, { top: 47, bottom: 34, left: 0, right: 0 });
    for (const screen of Object.keys(F.SCREENS)) {
      const tops = [],
        under = [];
      for (let run = 0; run < runs; ++run) {
        await page.load(url);
        await F.openScreen(page, screen);
        const box = await F.layout(page);
        tops.push(box.top);
        under.push(box.height - box.bottom);
      }
      console.log('  ' + screen + ': canvas top ' + summary(tops) + ', room below it ' + summary(under));
    }
  } finally {
    await cdp.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
