// Frames: the browser's animation frames drive the game; their timing is kept for the figures.
(function () {
  'use strict';

  // Frames kept for the frame-time figures (about a minute at 60 frames a second).
  const FRAME_HISTORY = 4000;

  function keep(list, value) {
    list.push(value);
    if (list.length > FRAME_HISTORY) list.shift();
  }

  // The game's frames: start() runs them until stop() or the game's end, after each one options.edges
  // samples the game's edges and options.afterFrame(), when given, runs; options.ended() is called when
  // the game ended.
  function create(options) {
    const edges = options.edges;
    let framesStopped = false;
    const frameStats = { intervals: [], work: [] };
    let lastFrame = null;
    function frame(now) {
      if (framesStopped) return;
      if (lastFrame !== null) keep(frameStats.intervals, now - lastFrame);
      lastFrame = now;
      const before = performance.now();
      const running = Module._glimmoFrame(now);
      edges.sample(false);
      if (options.afterFrame) options.afterFrame();
      keep(frameStats.work, performance.now() - before);
      if (!running) {
        options.ended();
        return;
      }
      requestAnimationFrame(frame);
    }
    return {
      stats: frameStats,
      start: function () {
        requestAnimationFrame(frame);
      },
      stop: function () {
        framesStopped = true;
      },
    };
  }

  window.GlimmoPage = window.GlimmoPage || {};
  window.GlimmoPage.frames = { create: create, keep: keep };
})();
