// What makes the page behave as a phone app around the game: the design size taken from the screen's
// shape, the browser's history back as the game's back key, the view after the game quits, the note to
// turn a phone held sideways (over the paused game), the views when the game plays in another tab, and
// the notes that tell the player, in the page's language, when progress cannot be kept.
(function () {
  'use strict';

  const DESIGN_WIDTH = 480;
  // The heights (at the design width) every screen's texts are checked to fit at (tests/assets/TextFit):
  // 800 up to 984. At 987 and more 2048's English tip line runs off the screen, so a 390x844 phone (1039)
  // plays at 984 with bars of 5 % above and below; shorter screens get bars at the sides.
  const MIN_DESIGN_HEIGHT = 800;
  const MAX_DESIGN_HEIGHT = 984;
  const MAX_SIDE_PIXELS = 8192;
  const BACK_KEY = GlimmoCodes.KEY.KEY_BACK;
  // How long a note stays up unless the player taps it away.
  const NOTE_MS = 12000;
  // The narrowest room beside the game a note is put in (CSS pixels), and its margin there.
  const MIN_NOTE_ROOM = 240;
  const NOTE_ROOM_MARGIN = 12;
  const TAKE_OVER_FLAG = 'glimmospecial-play-here';

  const TEXTS = {
    zh: {
      ended: '游戏已结束。',
      playAgain: '再玩一次',
      turn: '请把手机竖过来玩。',
      busy: '游戏已在另一个标签页中打开。',
      playHere: '在这里玩',
      elsewhere: '游戏已保存，现在在另一个标签页中进行。',
      taken: '游戏现在在另一个标签页中进行。',
      unavailable: '这个浏览器不让游戏保存进度：进度只保留到关闭页面为止。',
      quota: '浏览器的存储空间已满，无法保存进度：进度暂时只保留在内存中，一有空间就会保存。',
      failed: '进度暂时无法保存：游戏会继续尝试，进度保留到关闭页面为止。',
      deleted: '浏览器删除了已保存的进度，游戏已重新保存。',
      reset: '保存的进度已损坏，无法读取，游戏从头开始；损坏的副本已另外保留。',
      saved: '进度又可以保存了，已全部保存。',
      close: '关闭',
    },
    en: {
      ended: 'The game has ended.',
      playAgain: 'Play again',
      turn: 'Turn your phone upright to play.',
      busy: 'The game is open in another tab.',
      playHere: 'Play here',
      elsewhere: 'The game was saved and is now playing in another tab.',
      taken: 'The game is now playing in another tab.',
      unavailable:
        'This browser does not let the game save: your progress is kept only until the page is closed.',
      quota:
        'The browser has no room left to save the game: your progress is kept in memory and saved as soon as there is room.',
      failed:
        'Your progress cannot be saved just now: the game keeps trying, and keeps it until the page is closed.',
      deleted: 'The browser deleted the saved game; the game has saved your progress again.',
      reset:
        'The saved game was damaged and could not be read, so the game starts afresh; the damaged copy was kept.',
      saved: 'The game can save again: all your progress is saved.',
      close: 'Close',
    },
  };
  // Notes of progress that cannot be kept are alerts; the others are news.
  const ALERTS = new Set(['unavailable', 'quota', 'failed', 'reset']);
  const FAILURES = new Set(['unavailable', 'quota', 'failed']);

  // The page's language by the loader's rule (?lang=, otherwise the browser's), so the notes speak as the
  // game and the loading screen do.
  function language(params) {
    return window.glimmoLoader.pickLanguage(params, window.glimmoLoader.browserLanguages());
  }

  function isPhone() {
    return !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  }

  // ?size=WxH fixes the design size; otherwise width 480 and the height of the screen's shape (a phone's
  // held upright), within the proven range.
  function designSize(params, width, height) {
    const given = /^(\d{1,4})x(\d{1,4})$/.exec(params.get('size') || '');
    if (
      given &&
      +given[1] > 0 &&
      +given[2] > 0 &&
      +given[1] <= MAX_SIDE_PIXELS &&
      +given[2] <= MAX_SIDE_PIXELS
    ) {
      return { width: +given[1], height: +given[2] };
    }
    const phone = isPhone();
    const short = phone ? Math.min(width, height) : width,
      long = phone ? Math.max(width, height) : height;
    const fromShape = short > 0 ? Math.round((DESIGN_WIDTH * long) / short) : MIN_DESIGN_HEIGHT;
    return {
      width: DESIGN_WIDTH,
      height: Math.max(MIN_DESIGN_HEIGHT, Math.min(MAX_DESIGN_HEIGHT, fromShape)),
    };
  }

  // --- The safe area: the room the notch, the rounded corners and the home bar leave, in CSS pixels,
  // read from env(safe-area-inset-*) through an element that carries them as its padding. ---
  let insetProbe = null;
  function probe() {
    if (!insetProbe) {
      insetProbe = document.createElement('div');
      insetProbe.id = 'safe-area';
      insetProbe.setAttribute('aria-hidden', 'true');
      document.body.appendChild(insetProbe);
    }
    return insetProbe;
  }
  function inset(style, side) {
    const value = parseFloat(style.getPropertyValue('padding-' + side));
    return isFinite(value) && value > 0 ? value : 0;
  }
  // { left, top, right, bottom } insets and the width and height inside them; insets that would leave
  // no room (a browser's strange answer) are not taken.
  function safeArea() {
    const width = window.innerWidth,
      height = window.innerHeight;
    const style = getComputedStyle(probe());
    let area = {
      left: inset(style, 'left'),
      top: inset(style, 'top'),
      right: inset(style, 'right'),
      bottom: inset(style, 'bottom'),
    };
    if (width - area.left - area.right < 1 || height - area.top - area.bottom < 1)
      area = { left: 0, top: 0, right: 0, bottom: 0 };
    area.width = width - area.left - area.right;
    area.height = height - area.top - area.bottom;
    return area;
  }
  // Insets change with a rotation (a resize) but also on their own (a browser's bars shown or hidden).
  function onSafeAreaChange(callback) {
    if (typeof ResizeObserver !== 'function') return;
    new ResizeObserver(function () {
      callback();
    }).observe(probe(), { box: 'border-box' });
  }

  // --- The game's font for the page's own texts: added once the game's files are in (readBytes gives
  // the font's bytes); until then, and if the browser refuses it, the system's font stands in. ---
  const GAME_FONT_FAMILY = 'GlimmoGame';
  function useGameFont(readBytes) {
    if (typeof FontFace !== 'function' || !document.fonts) return Promise.resolve(false);
    let face;
    try {
      const bytes = readBytes();
      face = new FontFace(
        GAME_FONT_FAMILY,
        bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)
      );
    } catch (e) {
      return Promise.resolve(false);
    }
    return face.load().then(
      function (loaded) {
        document.fonts.add(loaded);
        return true;
      },
      function () {
        return false;
      }
    );
  }

  function element(tag, id, className, parent) {
    const node = document.createElement(tag);
    if (id) node.id = id;
    if (className) node.className = className;
    (parent || document.body).appendChild(node);
    return node;
  }

  // A view over the page with a line of text and, optionally, one button.
  function view(id, role) {
    const box = element('div', id, 'page-ui page-view');
    box.hidden = true;
    if (role) box.setAttribute('role', role);
    const text = element('p', null, 'page-view-text', box);
    const button = element('button', null, 'page-view-button', box);
    button.type = 'button';
    return {
      box: box,
      show: function (line, label, action) {
        text.textContent = line;
        button.hidden = !label;
        button.textContent = label || '';
        button.onclick = action || null;
        box.hidden = false;
      },
      hide: function () {
        box.hidden = true;
      },
    };
  }

  // options: canvas, params, sendKey(code), setBackground(hidden) (the game stops and goes on),
  // stopFrames() (no more animation frames).
  function create(options) {
    const words = TEXTS[language(options.params)];
    document.documentElement.lang = language(options.params);
    const notes = element('div', 'notes', 'page-ui');
    const turn = element('div', 'turn', 'page-ui page-view');
    turn.setAttribute('role', 'status');
    turn.textContent = words.turn;
    turn.hidden = true;
    const ended = view('ended', null);
    const elsewhere = view('elsewhere', 'status');
    const told = new Set();
    const pauses = new Set();
    let started = false,
      finished = false,
      stopped = false,
      inBackground = false;

    // --- Pauses: the page hidden, a phone held sideways, the game stopped for another tab. ---
    function pause(reason, on) {
      if (on) pauses.add(reason);
      else pauses.delete(reason);
      if (!started || finished) return;
      const background = pauses.size > 0;
      if (background === inBackground) return;
      inBackground = background;
      options.setBackground(background);
    }

    function sideways() {
      return isPhone() && window.innerWidth > window.innerHeight;
    }
    function checkTurn() {
      const turned = sideways() && !finished && !stopped;
      turn.hidden = !turned;
      pause('sideways', turned);
    }
    window.addEventListener('resize', checkTurn);

    // Notes go in the room beside the game when it is wide enough for them (a desktop's window, a
    // tablet held sideways); otherwise over the top of the game, where one touch takes them away.
    function placeNotes() {
      const area = safeArea();
      const game = options.canvas.getBoundingClientRect();
      const room = game.left - area.left - 2 * NOTE_ROOM_MARGIN;
      const beside = !options.canvas.hidden && game.width > 0 && room >= MIN_NOTE_ROOM;
      notes.classList.toggle('beside', beside);
      notes.style.left = beside ? area.left + NOTE_ROOM_MARGIN + 'px' : '';
      notes.style.width = beside ? room + 'px' : '';
      notes.style.right = beside ? 'auto' : '';
    }
    window.addEventListener('resize', placeNotes);
    window.addEventListener('orientationchange', checkTurn);
    checkTurn();

    // --- History back: a history entry of the page's own stands before the game; leaving it is the
    // game's back key, and the entry is put back. ---
    function onGuard() {
      return !!(history.state && history.state.glimmoBack);
    }
    function guard() {
      if (!onGuard()) history.pushState({ glimmoBack: true }, '');
    }
    window.addEventListener('popstate', function () {
      if (!started || finished || stopped) return;
      if (pauses.size === 0) options.sendKey(BACK_KEY);
      guard();
    });
    // Browsers may skip entries added before the player touched the page: add it again at a touch.
    const renew = function () {
      if (started && !finished && !stopped) guard();
    };
    document.addEventListener('touchend', renew, true);
    document.addEventListener('click', renew, true);
    document.addEventListener('keydown', renew, true);

    // --- Notes. ---
    // Each failure is told once until the store takes writes again, which is told in turn; the other
    // news once.
    let failing = false;
    function notify(kind) {
      if (kind === 'saved') {
        if (!failing) return;
        failing = false;
        FAILURES.forEach(function (failure) {
          told.delete(failure);
        });
      } else {
        if (told.has(kind)) return;
        told.add(kind);
        if (FAILURES.has(kind)) failing = true;
      }
      const note = element('div', null, 'note', notes);
      note.setAttribute('role', ALERTS.has(kind) ? 'alert' : 'status');
      note.dataset.kind = kind;
      const text = element('span', null, 'note-text', note);
      text.textContent = words[kind] || kind;
      const close = element('button', null, 'note-close', note);
      close.type = 'button';
      close.setAttribute('aria-label', words.close);
      close.textContent = '×';
      // Over the top of the game (where its heads-up lines are) the first touch anywhere on a note takes
      // it away, and that touch is the note's, not the game's; so it does beside the game.
      // (Once taken out the note is no longer the page's, so the touch goes no further.)
      const remove = function (event) {
        if (event) {
          event.preventDefault();
          event.stopPropagation();
        }
        if (note.parentNode) note.parentNode.removeChild(note);
      };
      note.addEventListener('touchstart', remove);
      note.addEventListener('mousedown', remove);
      note.addEventListener('click', remove);
      close.addEventListener('keydown', function (event) {
        if (event.key === 'Enter' || event.key === ' ') remove(event);
      });
      setTimeout(remove, NOTE_MS);
      placeNotes();
      window.glimmoNotes.push(kind);
    }
    window.glimmoNotes = [];

    return {
      notify: notify,
      inputBlocked: function () {
        return finished || stopped || pauses.size > 0;
      },
      // The game is held still (hidden, sideways, or given to another tab): it draws no frames.
      paused: function () {
        return inBackground;
      },
      useGameFont: useGameFont,
      // The game has started: the history entry goes in and pauses apply.
      started: function () {
        started = true;
        guard();
        const waiting = pauses.size > 0;
        if (waiting) {
          inBackground = true;
          options.setBackground(true);
        }
      },
      pause: pause,
      // The game quit: its view, and the page's history entry taken back so the next back leaves.
      ended: function () {
        if (finished) return;
        finished = true;
        turn.hidden = true;
        options.canvas.hidden = true;
        ended.show(words.ended, words.playAgain, function () {
          location.reload();
        });
        if (onGuard()) history.back();
      },
      // Another tab has the game: the way to play here instead.
      busy: function (playHere) {
        elsewhere.show(words.busy, words.playHere, function () {
          elsewhere.hide();
          playHere();
        });
      },
      waitingDone: function () {
        elsewhere.hide();
      },
      // This tab gives the game to another: no more frames or input.
      stopping: function () {
        if (stopped) return;
        pause('elsewhere', true);
        stopped = true;
        options.stopFrames();
      },
      // why: 'elsewhere' (this tab saved and let go) or 'taken' (the other tab took the store while this
      // one could not answer).
      stopped: function (why) {
        turn.hidden = true;
        options.canvas.hidden = true;
        elsewhere.show(why === 'taken' ? words.taken : words.elsewhere, words.playHere, function () {
          try {
            sessionStorage.setItem(TAKE_OVER_FLAG, '1');
          } catch (e) {
            /* then it asks again */
          }
          location.reload();
        });
      },
      // The player chose "play here" before this page loaded: take the game without asking again.
      takeOverAtOnce: function () {
        try {
          const set = sessionStorage.getItem(TAKE_OVER_FLAG) === '1';
          sessionStorage.removeItem(TAKE_OVER_FLAG);
          return set;
        } catch (e) {
          return false;
        }
      },
    };
  }

  window.GlimmoShell = {
    create: create,
    designSize: designSize,
    language: language,
    TEXTS: TEXTS,
    safeArea: safeArea,
    onSafeAreaChange: onSafeAreaChange,
    GAME_FONT_FAMILY: GAME_FONT_FAMILY,
    MIN_DESIGN_HEIGHT: MIN_DESIGN_HEIGHT,
    MAX_DESIGN_HEIGHT: MAX_DESIGN_HEIGHT,
  };
})();
