// Letterboxing: the largest rectangle of the game's aspect inside the room the notch, the rounded
// corners and the home bar leave (the safe area), drawn at the device's pixel ratio so it stays sharp:
// its size and place are whole multiples of the CSS step that covers whole device pixels, so that the
// canvas's pixels lie one on each device pixel (a canvas stretched over a fraction of a pixel more is
// resampled on its way to the screen, and the game's text, drawn at the canvas's pixels, blurs).
// The room outside it shows the game's edges carried on (edges.js). A resize clears the canvas: the
// scene is drawn again at once, so a paused game (which draws no frames) stays in sight behind the
// note to turn the phone.
(function () {
  'use strict';

  function cssStep(ratio) {
    for (let step = 1; step <= 8; ++step) {
      if (Math.abs(ratio * step - Math.round(ratio * step)) < 1e-4) return step;
    }
    return 1;
  }
  // The first multiple of step at or after value, and the last at or before it.
  function stepUp(value, step) {
    return Math.ceil(value / step - 1e-9) * step;
  }
  function stepDown(value, step) {
    return Math.floor(value / step + 1e-9) * step;
  }

  // The function that fits options.canvas, for a game of options.width x options.height: it places
  // options.edges around the canvas and calls options.resized() when the drawing buffer changed size.
  function create(options) {
    const canvas = options.canvas;
    const GAME_WIDTH = options.width;
    const GAME_HEIGHT = options.height;
    const edges = options.edges;
    return function fitCanvas() {
      const area = GlimmoShell.safeArea();
      const scale = Math.min(area.width / GAME_WIDTH, area.height / GAME_HEIGHT);
      const ratio = window.devicePixelRatio || 1;
      const step = cssStep(ratio);
      const right = area.left + area.width,
        bottom = area.top + area.height;
      const cssWidth = Math.max(
        step,
        stepDown(Math.min(GAME_WIDTH * scale, right - stepUp(area.left, step)), step)
      );
      const cssHeight = Math.max(
        step,
        stepDown(Math.min(GAME_HEIGHT * scale, bottom - stepUp(area.top, step)), step)
      );
      const left = Math.max(stepUp(area.left, step), stepDown(area.left + (area.width - cssWidth) / 2, step));
      const top = Math.max(stepUp(area.top, step), stepDown(area.top + (area.height - cssHeight) / 2, step));
      canvas.style.width = cssWidth + 'px';
      canvas.style.height = cssHeight + 'px';
      canvas.style.left = left + 'px';
      canvas.style.top = top + 'px';
      const bufferWidth = Math.max(1, Math.round(cssWidth * ratio)),
        bufferHeight = Math.max(1, Math.round(cssHeight * ratio));
      edges.place({ left: left, top: top, width: cssWidth, height: cssHeight });
      if (canvas.width === bufferWidth && canvas.height === bufferHeight) return;
      canvas.width = bufferWidth;
      canvas.height = bufferHeight;
      options.resized();
    };
  }

  window.GlimmoPage = window.GlimmoPage || {};
  window.GlimmoPage.fit = { create: create };
})();
