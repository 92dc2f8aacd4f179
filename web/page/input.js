// Input: the first finger is the touch, the mouse stands for it on a desktop.
(function () {
  'use strict';

  const TOUCH_DOWN = 0,
    TOUCH_MOVE = 1,
    TOUCH_UP = 2;
  // The keys the game takes, by the page's key names (the codes come from engine/input/KeyCode.h).
  const KEYS = {
    Escape: GlimmoCodes.KEY.KEY_ESCAPE,
    Backspace: GlimmoCodes.KEY.KEY_BACKSPACE,
    ArrowLeft: GlimmoCodes.KEY.KEY_LEFT_ARROW,
    ArrowRight: GlimmoCodes.KEY.KEY_RIGHT_ARROW,
    ArrowUp: GlimmoCodes.KEY.KEY_UP_ARROW,
    ArrowDown: GlimmoCodes.KEY.KEY_DOWN_ARROW,
  };

  // Sends the page's input to the game from now on: wiring.canvas for a game of wiring.width x
  // wiring.height, wiring.shell (app-shell.js), wiring.audio (sound.js) unlocked by a gesture, and
  // wiring.syncStore() called when the page is hidden.
  function listen(wiring) {
    const canvas = wiring.canvas;
    const GAME_WIDTH = wiring.width;
    const GAME_HEIGHT = wiring.height;
    const shell = wiring.shell;
    const audio = wiring.audio;
    const syncStore = wiring.syncStore;
    let finger = null; // the identifier of the finger down, or 'mouse'
    function gamePoint(clientX, clientY) {
      const box = canvas.getBoundingClientRect();
      return {
        x: ((clientX - box.left) / box.width) * GAME_WIDTH,
        y: (1 - (clientY - box.top) / box.height) * GAME_HEIGHT,
      };
    }
    function sendTouch(kind, clientX, clientY) {
      const point = gamePoint(clientX, clientY);
      Module._glimmoTouch(kind, point.x, point.y);
    }
    function findTouch(list, id) {
      for (let i = 0; i < list.length; ++i) if (list[i].identifier === id) return list[i];
      return null;
    }
    // Touches on the page's own views and notes are theirs, not the game's.
    function onPage(event) {
      return !!(event.target && event.target.closest && event.target.closest('.page-ui'));
    }
    const options = { passive: false };
    document.addEventListener(
      'touchstart',
      function (event) {
        if (onPage(event)) return;
        event.preventDefault();
        if (finger !== null || shell.inputBlocked()) return;
        const touch = event.changedTouches[0];
        finger = touch.identifier;
        sendTouch(TOUCH_DOWN, touch.clientX, touch.clientY);
      },
      options
    );
    document.addEventListener(
      'touchmove',
      function (event) {
        event.preventDefault();
        const touch = findTouch(event.changedTouches, finger);
        if (touch) sendTouch(TOUCH_MOVE, touch.clientX, touch.clientY);
      },
      options
    );
    const touchEnd = function (event) {
      if (event.type === 'touchend') audio.unlock();
      if (finger === null) return;
      event.preventDefault();
      const touch = findTouch(event.changedTouches, finger);
      if (!touch) return;
      finger = null;
      sendTouch(TOUCH_UP, touch.clientX, touch.clientY);
    };
    document.addEventListener('touchend', touchEnd, options);
    document.addEventListener('touchcancel', touchEnd, options);
    document.addEventListener('click', function () {
      audio.unlock();
    });
    document.addEventListener('mousedown', function (event) {
      if (onPage(event) || finger !== null || event.button !== 0 || shell.inputBlocked()) return;
      finger = 'mouse';
      sendTouch(TOUCH_DOWN, event.clientX, event.clientY);
    });
    document.addEventListener('mousemove', function (event) {
      if (finger === 'mouse') sendTouch(TOUCH_MOVE, event.clientX, event.clientY);
    });
    document.addEventListener('mouseup', function (event) {
      if (finger !== 'mouse' || event.button !== 0) return;
      finger = null;
      sendTouch(TOUCH_UP, event.clientX, event.clientY);
    });
    document.addEventListener('dblclick', function (event) {
      event.preventDefault();
    });
    document.addEventListener('gesturestart', function (event) {
      event.preventDefault();
    });
    document.addEventListener('keydown', function (event) {
      audio.unlock();
      const code = KEYS[event.key];
      if (code === undefined || shell.inputBlocked()) return;
      event.preventDefault();
      if (!event.repeat) Module._glimmoKey(code);
    });
    document.addEventListener('visibilitychange', function () {
      shell.pause('hidden', document.hidden);
      if (document.hidden) syncStore();
    });
  }

  window.GlimmoPage = window.GlimmoPage || {};
  window.GlimmoPage.input = { listen: listen };
})();
