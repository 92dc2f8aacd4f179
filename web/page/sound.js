// Sound: Web Audio, unlocked by the first touch's end, click or key (a touch's start is not a
// gesture that may start sound).
(function () {
  'use strict';

  // The sounds of the game (Module.glimmoAudio): play(path, loop, volume) and unlock().
  function create() {
    const audio = {
      context: null,
      buffers: new Map(),
      pendingLoop: null,
      unlock: function () {
        if (audio.context) {
          if (audio.context.state === 'suspended') audio.context.resume();
          return;
        }
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio.context = new Context();
        audio.context.resume();
        // Music asked for before the player touched the page starts now.
        if (audio.pendingLoop) {
          const loop = audio.pendingLoop;
          audio.pendingLoop = null;
          audio.play(loop.path, true, loop.volume);
        }
      },
      buffer: function (path) {
        if (!audio.buffers.has(path)) {
          let promise;
          try {
            const bytes = FS.readFile(path);
            promise = audio.context.decodeAudioData(
              bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)
            );
          } catch (e) {
            promise = Promise.reject(e);
          }
          audio.buffers.set(path, promise);
        }
        return audio.buffers.get(path);
      },
      play: function (path, loop, volume) {
        if (!audio.context) {
          if (loop) audio.pendingLoop = { path: path, volume: volume };
          return;
        }
        audio.buffer(path).then(
          function (decoded) {
            const source = audio.context.createBufferSource();
            const gain = audio.context.createGain();
            source.buffer = decoded;
            source.loop = loop;
            gain.gain.value = Math.max(0, Math.min(1, volume));
            source.connect(gain).connect(audio.context.destination);
            source.start();
          },
          function () {
            /* a sound that cannot be decoded is not played, as on the desktop */
          }
        );
      },
    };
    return audio;
  }

  window.GlimmoPage = window.GlimmoPage || {};
  window.GlimmoPage.sound = { create: create };
})();
