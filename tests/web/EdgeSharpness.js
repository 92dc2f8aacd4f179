// How sharp the text of a picture of the game is: for each visible label of a dump, the steepest 0.5 % of
// the brightness steps between neighbouring pixels inside its box, each as a share of the contrast across
// its edge (around the pixels of the text's colour, see boxSharpness); the label's sharpness is the
// median share. Text rasterised at the pixels it is shown at
// reaches 0.85 to 1.0; text drawn enlarged from a smaller picture about one over the enlargement.
//   node tests/web/EdgeSharpness.js SHOT.png DUMP.json [--scale S]
// reads a shot and the dump taken with it (the dump's last JSON line; S: picture pixels per game unit,
// default the picture's width over the scene's) and prints one line per label and the lowest value.
'use strict';

const fs = require('fs');
const zlib = require('zlib');

// The share of the steps that counts as the steepest.
const STEEPEST_SHARE = 0.005;
// A box whose contrast is below this (0..255) shows no text to measure: covered, or drawn transparent.
const MIN_CONTRAST = 24;
// A box smaller than this many picture pixels a side is too small to measure.
const MIN_SIDE_PX = 4;
// How far on each side of a step its edge's contrast is looked for: past the widest edge that text
// enlarged three times draws.
const EDGE_REACH_PX = 4;
// Pixels this close (0..255) to the text's brightness are taken as the text's.
const INK_TOLERANCE = 16;

// An 8-bit PNG without interlacing (grey, grey and alpha, RGB or RGBA), as { width, height, rgba }.
function decodePng(bytes) {
  const SIGNATURE = '89504e470d0a1a0a';
  if (bytes.length < 8 || bytes.subarray(0, 8).toString('hex') !== SIGNATURE) throw new Error('not a PNG');
  let width = 0,
    height = 0,
    channels = 0;
  const data = [];
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8],
        colour = body[9],
        interlace = body[12];
      channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colour] || 0;
      if (depth !== 8 || channels === 0 || interlace !== 0) {
        throw new Error('a PNG of depth ' + depth + ', colour type ' + colour + ', interlace ' + interlace);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (raw.length < (stride + 1) * height) throw new Error('a PNG with too little image data');
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0,
        b = up[i],
        c = i >= channels ? up[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c,
          pa = Math.abs(p - a),
          pb = Math.abs(p - b),
          pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error('a PNG row with filter ' + filter);
      out[i] = (line[i] + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    const s = p * channels;
    const grey = channels <= 2;
    rgba[p * 4] = rows[s];
    rgba[p * 4 + 1] = grey ? rows[s] : rows[s + 1];
    rgba[p * 4 + 2] = grey ? rows[s] : rows[s + 2];
    rgba[p * 4 + 3] = channels === 2 ? rows[s + 1] : channels === 4 ? rows[s + 3] : 255;
  }
  return { width, height, rgba };
}

// The labels a player can see: shown with every parent, not transparent, with some text.
function visibleLabels(dump) {
  const out = [];
  (function walk(node, shown) {
    const here = shown && node.visible !== false;
    if (here && node.class === 'Label' && node.opacity > 0 && String(node.text || '').trim() !== '')
      out.push(node);
    for (const child of node.children || []) walk(child, here);
  })(dump.scene, true);
  return out;
}

// The sharpness of the part of the picture inside the box (picture pixels, rows from the top), or null
// when there is nothing to measure there. Each step is taken against the contrast across its edge (the
// brightness range along its row or column within EDGE_REACH_PX), so that a picture behind a label's text
// (a tile under its number) does not count as the text's contrast.
function boxSharpness(image, box) {
  const left = Math.max(0, Math.floor(box.left)),
    top = Math.max(0, Math.floor(box.top));
  const right = Math.min(image.width, Math.ceil(box.right)),
    bottom = Math.min(image.height, Math.ceil(box.bottom));
  if (right - left < MIN_SIDE_PX || bottom - top < MIN_SIDE_PX) return null;
  const w = right - left,
    h = bottom - top;
  const light = new Float32Array(w * h);
  let darkest = Infinity,
    brightest = -Infinity;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      const p = ((top + y) * image.width + left + x) * 4;
      const value = 0.299 * image.rgba[p] + 0.587 * image.rgba[p + 1] + 0.114 * image.rgba[p + 2];
      light[y * w + x] = value;
      darkest = Math.min(darkest, value);
      brightest = Math.max(brightest, value);
    }
  }
  const contrast = brightest - darkest;
  if (contrast < MIN_CONTRAST) return null;
  // The text is drawn in one colour, the one farthest from the box's typical brightness: only the part of
  // the box around the pixels of that colour is measured (a fixed box may hold more than its text, such
  // as the picture of a tile around its number).
  const typical = Array.from(light).sort((a, b) => a - b)[Math.floor(light.length / 2)];
  const ink = brightest - typical >= typical - darkest ? brightest : darkest;
  let inkLeft = w,
    inkRight = -1,
    inkTop = h,
    inkBottom = -1;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      if (Math.abs(light[y * w + x] - ink) > INK_TOLERANCE) continue;
      inkLeft = Math.min(inkLeft, x);
      inkRight = Math.max(inkRight, x);
      inkTop = Math.min(inkTop, y);
      inkBottom = Math.max(inkBottom, y);
    }
  }
  const x0 = Math.max(0, inkLeft - EDGE_REACH_PX - 1),
    x1 = Math.min(w, inkRight + EDGE_REACH_PX + 2);
  const y0 = Math.max(0, inkTop - EDGE_REACH_PX - 1),
    y1 = Math.min(h, inkBottom + EDGE_REACH_PX + 2);
  // The brightness range across the edge between pixel i and its neighbour i + stride, along that line.
  const across = (x, y, dx, dy) => {
    let low = Infinity,
      high = -Infinity;
    for (let k = -EDGE_REACH_PX; k <= EDGE_REACH_PX + 1; ++k) {
      const px = x + dx * k,
        py = y + dy * k;
      if (px < x0 || py < y0 || px >= x1 || py >= y1) continue;
      const value = light[py * w + px];
      low = Math.min(low, value);
      high = Math.max(high, value);
    }
    return high - low;
  };
  const steps = [];
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const here = light[y * w + x];
      if (x + 1 < x1) steps.push({ step: Math.abs(light[y * w + x + 1] - here), x, y, dx: 1, dy: 0 });
      if (y + 1 < y1) steps.push({ step: Math.abs(light[(y + 1) * w + x] - here), x, y, dx: 0, dy: 1 });
    }
  }
  steps.sort((a, b) => b.step - a.step);
  const count = Math.max(1, Math.floor(steps.length * STEEPEST_SHARE));
  const shares = [];
  for (const s of steps.slice(0, count)) {
    const range = across(s.x, s.y, s.dx, s.dy);
    if (range >= MIN_CONTRAST) shares.push(s.step / range);
  }
  if (shares.length === 0) return null;
  shares.sort((a, b) => a - b);
  return { sharpness: shares[Math.floor(shares.length / 2)], contrast };
}

// One entry per visible label with something to measure: its text, its box in picture pixels and its
// sharpness. scale is picture pixels per game unit; the game's y runs upwards from the bottom.
function labelSharpness(image, dump, scale) {
  const out = [];
  for (const label of visibleLabels(dump)) {
    const [x, y, w, h] = label.bounds;
    const box = {
      left: x * scale,
      right: (x + w) * scale,
      top: image.height - (y + h) * scale,
      bottom: image.height - y * scale,
    };
    const measured = boxSharpness(image, box);
    if (measured) out.push(Object.assign({ text: label.text, box }, measured));
  }
  return out;
}

// The picture enlarged factor times with bilinear filtering, as a GPU draws a smaller texture larger.
function enlarge(image, factor) {
  const width = Math.round(image.width * factor),
    height = Math.round(image.height * factor);
  const rgba = Buffer.alloc(width * height * 4);
  const clamp = (v, hi) => Math.min(hi, Math.max(0, v));
  for (let y = 0; y < height; ++y) {
    const sy = clamp((y + 0.5) / factor - 0.5, image.height - 1);
    const y0 = Math.floor(sy),
      y1 = Math.min(image.height - 1, y0 + 1),
      fy = sy - y0;
    for (let x = 0; x < width; ++x) {
      const sx = clamp((x + 0.5) / factor - 0.5, image.width - 1);
      const x0 = Math.floor(sx),
        x1 = Math.min(image.width - 1, x0 + 1),
        fx = sx - x0;
      for (let k = 0; k < 4; ++k) {
        const at = (px, py) => image.rgba[(py * image.width + px) * 4 + k];
        const top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx,
          bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
        rgba[(y * width + x) * 4 + k] = Math.round(top * (1 - fy) + bottom * fy);
      }
    }
  }
  return { width, height, rgba };
}

function lowest(entries) {
  return entries.reduce((low, e) => (low === null || e.sharpness < low.sharpness ? e : low), null);
}

module.exports = { decodePng, visibleLabels, boxSharpness, labelSharpness, enlarge, lowest, STEEPEST_SHARE };

if (require.main === module) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--scale');
  const scaleArg = at >= 0 ? Number(args.splice(at, 2)[1]) : NaN;
  if (args.length !== 2) {
    console.error('usage: node tests/web/EdgeSharpness.js SHOT.png DUMP.json [--scale S]');
    process.exit(2);
  }
  const image = decodePng(fs.readFileSync(args[0]));
  const dumpLine = fs
    .readFileSync(args[1], 'utf8')
    .split('\n')
    .filter((l) => l.startsWith('{'))
    .pop();
  const dump = JSON.parse(dumpLine);
  const scale = Number.isFinite(scaleArg) && scaleArg > 0 ? scaleArg : image.width / dump.scene.width;
  const entries = labelSharpness(image, dump, scale);
  for (const e of entries) console.log(e.sharpness.toFixed(3) + '\t' + JSON.stringify(e.text));
  const low = lowest(entries);
  console.log(
    low ? 'lowest ' + low.sharpness.toFixed(3) + ' ' + JSON.stringify(low.text) : 'no label to measure'
  );
}
