// The room beside the game: each side outside the canvas shows that edge of the canvas carried
// on (its colours along the edge, smoothed, fading to their average away from it), read back from
// the drawing buffer after a drawn frame that drew the edges differently, at most every EDGE_SAMPLE_MS
// (drawing the scene again when it has stood still since), and after every resize.
(function () {
  'use strict';

  const EDGE_SAMPLE_MS = 200;
  // Device pixels of an edge averaged into one of its samples, and the steps of the fade outwards.
  const EDGE_STEP = 4;
  const EDGE_FADE_STEPS = 8;
  // Samples on either side that soften each one (a triangle's weights).
  const EDGE_SOFTEN = 2;

  // The bars around options.canvas; options.keep(list, value) keeps a figure.
  function create(options) {
    const canvas = options.canvas;
    const keep = options.keep;
    const edgeStats = [];
    const sides = {};
    let gl = null,
      drawn = false,
      sampledAt = -Infinity,
      sampledChanges = NaN,
      framesDrawn = NaN,
      box = null;
    for (const side of ['top', 'bottom', 'left', 'right']) {
      const bar = document.createElement('canvas');
      bar.className = 'edge-fill';
      bar.dataset.side = side;
      bar.setAttribute('aria-hidden', 'true');
      bar.hidden = true;
      document.body.insertBefore(bar, canvas);
      sides[side] = { bar: bar, context: null, shown: false };
    }
    function layout(side, b) {
      const W = window.innerWidth,
        H = window.innerHeight;
      if (side === 'top') return { left: b.left, top: 0, width: b.width, height: b.top };
      if (side === 'bottom')
        return { left: b.left, top: b.top + b.height, width: b.width, height: H - b.top - b.height };
      if (side === 'left') return { left: 0, top: b.top, width: b.left, height: b.height };
      return { left: b.left + b.width, top: b.top, width: W - b.left - b.width, height: b.height };
    }
    function room(side) {
      const r = layout(side, box);
      return r.width >= 0.5 && r.height >= 0.5 ? r : null;
    }
    // The edge's pixels, from the top left along the edge: RGBA bytes and their count.
    function readEdge(side) {
      const w = gl.drawingBufferWidth,
        h = gl.drawingBufferHeight;
      const across = side === 'top' || side === 'bottom';
      const count = across ? w : h;
      const pixels = new Uint8Array(count * 4);
      if (side === 'top') gl.readPixels(0, h - 1, w, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      else if (side === 'bottom') gl.readPixels(0, 0, w, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      else gl.readPixels(side === 'left' ? 0 : w - 1, 0, 1, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      // Columns are read from the bottom up.
      if (!across) {
        for (let i = 0, j = count - 1; i < j; ++i, --j) {
          for (let c = 0; c < 4; ++c) {
            const t = pixels[i * 4 + c];
            pixels[i * 4 + c] = pixels[j * 4 + c];
            pixels[j * 4 + c] = t;
          }
        }
      }
      return { pixels: pixels, count: count };
    }
    function paint(side, edge) {
      const entry = sides[side];
      const across = side === 'top' || side === 'bottom';
      const samples = Math.max(1, Math.ceil(edge.count / EDGE_STEP));
      const boxes = new Float32Array(samples * 3),
        line = new Float32Array(samples * 3),
        mean = [0, 0, 0];
      for (let s = 0; s < samples; ++s) {
        const from = s * EDGE_STEP,
          to = Math.min(edge.count, from + EDGE_STEP);
        for (let c = 0; c < 3; ++c) {
          let sum = 0;
          for (let i = from; i < to; ++i) sum += edge.pixels[i * 4 + c];
          boxes[s * 3 + c] = sum / (to - from);
          mean[c] += boxes[s * 3 + c] / samples;
        }
      }
      // Softened along the edge, so a lone bright pixel there (a star) is not drawn out as a streak.
      for (let s = 0; s < samples; ++s) {
        for (let c = 0; c < 3; ++c) {
          let sum = 0,
            weights = 0;
          for (let k = -EDGE_SOFTEN; k <= EDGE_SOFTEN; ++k) {
            const at = s + k;
            if (at < 0 || at >= samples) continue;
            const weight = EDGE_SOFTEN + 1 - Math.abs(k);
            sum += boxes[at * 3 + c] * weight;
            weights += weight;
          }
          line[s * 3 + c] = sum / weights;
        }
      }
      const bar = entry.bar;
      const width = across ? samples : EDGE_FADE_STEPS,
        height = across ? EDGE_FADE_STEPS : samples;
      if (bar.width !== width || bar.height !== height || !entry.context) {
        bar.width = width;
        bar.height = height;
        entry.context = bar.getContext('2d');
      }
      if (!entry.context) return;
      const image = entry.context.createImageData(width, height);
      for (let s = 0; s < samples; ++s) {
        for (let step = 0; step < EDGE_FADE_STEPS; ++step) {
          // step 0 is beside the game; the last step is the edge's average.
          const keep = 1 - step / (EDGE_FADE_STEPS - 1);
          const outward = side === 'top' || side === 'left' ? EDGE_FADE_STEPS - 1 - step : step;
          const x = across ? s : outward,
            y = across ? outward : s;
          const at = (y * width + x) * 4;
          for (let c = 0; c < 3; ++c)
            image.data[at + c] = Math.round(line[s * 3 + c] * keep + mean[c] * (1 - keep));
          image.data[at + 3] = 255;
        }
      }
      entry.context.putImageData(image, 0, 0);
      return mean;
    }
    return {
      // The milliseconds each read-back took, for the figures (glimmoEdgeStats).
      stats: edgeStats,
      // The canvas's box in CSS pixels: the bars go around it.
      place: function (b) {
        box = b;
        for (const side in sides) {
          const r = room(side),
            bar = sides[side].bar;
          bar.hidden = !r || !sides[side].shown;
          if (!r) continue;
          bar.style.left = r.left + 'px';
          bar.style.top = r.top + 'px';
          bar.style.width = r.width + 'px';
          bar.style.height = r.height + 'px';
        }
      },
      // The game's context once the program made it: draw calls mark the frame as drawn.
      watch: function (context) {
        if (!context || gl) return;
        gl = context;
        if (typeof Module._glimmoFramesDrawn === 'function') framesDrawn = Module._glimmoFramesDrawn();
        for (const name of ['drawArrays', 'drawElements']) {
          const real = gl[name];
          gl[name] = function () {
            drawn = true;
            return real.apply(gl, arguments);
          };
        }
      },
      // After the game's frame, in the same task (the drawing buffer is not kept past it).
      sample: function (force) {
        if (!gl || !box) return;
        // The program counts the frames it drew (it leaves undrawn one that would show what the canvas
        // shows); an older one draws every frame that calls a draw.
        const counted = typeof Module._glimmoFramesDrawn === 'function';
        const frames = counted ? Module._glimmoFramesDrawn() : NaN;
        const drewNow = counted ? frames !== framesDrawn : drawn;
        framesDrawn = frames;
        drawn = false;
        if (!counted && !drewNow) return;
        // The program counts the frames that drew the edges differently (none: read them every time).
        const changes = typeof Module._glimmoEdgeChanges === 'function' ? Module._glimmoEdgeChanges() : NaN;
        if (!force && changes === sampledChanges) return;
        const now = performance.now();
        if (!force && now - sampledAt < EDGE_SAMPLE_MS) return;
        // The edges changed in a frame drawn too soon after the last read, and the screen has stood still
        // since: the drawing buffer holds no picture now, so the scene is drawn again to be read.
        if (!drewNow) {
          Module._glimmoRedraw();
          const redrawn = Module._glimmoFramesDrawn();
          if (redrawn === framesDrawn) return;
          framesDrawn = redrawn;
        }
        sampledAt = now;
        sampledChanges = changes;
        const started = performance.now();
        const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
        if (bound) gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        const means = [];
        for (const side in sides) {
          if (!room(side)) continue;
          const mean = paint(side, readEdge(side));
          if (!mean) continue;
          means.push(mean);
          sides[side].shown = true;
          sides[side].bar.hidden = false;
        }
        if (bound) gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
        keep(edgeStats, performance.now() - started);
        // The corners beside both a bar above or below and one at a side show the edges' average.
        if (means.length > 0) {
          const average = [0, 1, 2].map((c) =>
            Math.round(means.reduce((sum, m) => sum + m[c], 0) / means.length)
          );
          document.body.style.backgroundColor = 'rgb(' + average.join(',') + ')';
        }
      },
    };
  }

  window.GlimmoPage = window.GlimmoPage || {};
  window.GlimmoPage.edges = { create: create };
})();
