// The layer of real elements over the canvas, for screen readers and the keyboard: the program lists
// what a player can reach now (its semantics: buttons, boards and their cells, dialogs, each with its
// box in touch coordinates and its name in the page's language), and the layer keeps one transparent
// element over each, in reading order, named and with its role. It draws nothing into the canvas.
// Focus is kept in step both ways (the program's focus moves the page's, a screen reader moving the
// page's tells the program), an element's activation presses the game's button through the program's
// own tap, the keys that move and press (Tab, Shift+Tab, Enter, Space) go to the program, and one polite
// live region says what the program announces.
(function () {
  'use strict';

  // The program is asked what changed at most this often (after a frame, by version).
  const POLL_MS = 100;
  // The smallest target, in CSS pixels a side: a smaller box is grown around its centre.
  const MIN_TARGET_PX = 24;
  // Announcements kept in the live region (older ones are dropped; a removal is not read).
  const ANNOUNCEMENTS_KEPT = 4;
  const ROLES = { button: 'button', grid: 'grid', cell: 'gridcell', dialog: 'dialog' };
  // Percentages written with this many decimals: a box that moves less is not written again.
  const DIGITS = 3;

  // The program's answer: the semantics object (the line's own, or wrapped as the headless runner's
  // "semantics" line is); null when there is nothing new or it cannot be read.
  function parse(text) {
    if (!text) return null;
    let value;
    try {
      value = JSON.parse(text);
    } catch (e) {
      return null;
    }
    if (value && value.semantics) value = value.semantics;
    if (!value || typeof value !== 'object' || !Array.isArray(value.items)) return null;
    return value;
  }

  function percent(value) {
    return (Math.round(value * Math.pow(10, DIGITS)) / Math.pow(10, DIGITS)).toFixed(DIGITS) + '%';
  }

  // The CSS box of an item inside its parent's box, both in touch coordinates (y up, the box's lower
  // left at x, y), as percentages of the parent; a target (grow) is at least MIN_TARGET_PX a side, grown
  // around its centre so that the point it stands for does not move.
  function cssBox(item, parent, grow) {
    const left = ((item.x - parent.x) / parent.w) * 100;
    const top = ((parent.y + parent.h - (item.y + item.h)) / parent.h) * 100;
    const width = (item.w / parent.w) * 100;
    const height = (item.h / parent.h) * 100;
    if (!grow)
      return { left: percent(left), top: percent(top), width: percent(width), height: percent(height) };
    const w = 'max(' + percent(width) + ', ' + MIN_TARGET_PX + 'px)';
    const h = 'max(' + percent(height) + ', ' + MIN_TARGET_PX + 'px)';
    return {
      left: 'calc(' + percent(left + width / 2) + ' - ' + w + ' / 2)',
      top: 'calc(' + percent(top + height / 2) + ' - ' + h + ' / 2)',
      width: w,
      height: h,
    };
  }

  function set(element, name, value) {
    if (value === null || value === undefined) {
      if (element.hasAttribute(name)) element.removeAttribute(name);
    } else if (element.getAttribute(name) !== String(value)) {
      element.setAttribute(name, String(value));
    }
  }

  function inside(point, box) {
    return point.x >= box.x && point.x <= box.x + box.w && point.y >= box.y && point.y <= box.y + box.h;
  }

  // options:
  //   canvas        the game's canvas: the layer sits over its box
  //   size          the game's size { width, height } in touch coordinates
  //   semantics(v)  the program's semantics as text, or '' while its version is still v
  //   focus(id)     the page's focus moved to the element of id (a screen reader, a click)
  //   activate(id)  the element of id was activated (a screen reader's activate, a click without a
  //                 pointer): the program focuses it and taps it
  //   key(code)     a key for the program
  //   keyCodes      { tab, shiftTab, enter, space }: the program's codes of the keys the layer sends
  //   blocked()     true while the game takes no input (a page view over it)
  function create(options) {
    const canvas = options.canvas;
    const whole = { x: 0, y: 0, w: options.size.width, h: options.size.height };
    const root = document.createElement('div');
    root.id = 'a11y-layer';
    root.className = 'a11y-layer';
    canvas.parentNode.insertBefore(root, canvas.nextSibling);
    const live = document.createElement('div');
    live.id = 'a11y-live';
    live.className = 'a11y-hidden';
    live.setAttribute('aria-live', 'polite');
    root.parentNode.insertBefore(live, root.nextSibling);
    // Elements that went while a finger was down on one of them: a touch's later events go to the
    // element it started on, and reach the page's listeners only while that element is in the document,
    // so gone elements wait here, out of sight and out of the tree, until no finger is down.
    const gone = document.createElement('div');
    gone.hidden = true;
    gone.setAttribute('aria-hidden', 'true');
    live.parentNode.insertBefore(gone, live.nextSibling);
    let fingers = 0;
    function countFingers(event) {
      fingers = event.touches ? event.touches.length : 0;
      if (fingers === 0 && gone.firstChild)
        setTimeout(function () {
          if (fingers === 0) gone.textContent = '';
        }, 0);
    }
    for (const type of ['touchstart', 'touchend', 'touchcancel'])
      document.addEventListener(type, countFingers, { capture: true, passive: true });

    // The elements by the program's id, with what each was last made from.
    const elements = new Map();
    const rows = new Map(); // 'grid id:row' -> the row element
    let version = -1,
      polledAt = -Infinity,
      programFocus = null,
      quiet = 0, // >0 while the layer itself moves the page's focus
      pressedByPointer = null; // the element a mouse press went to the game from, until its click
    const stats = { polls: 0, changes: 0, ms: [] };

    function place() {
      root.hidden = canvas.hidden;
      for (const side of ['left', 'top', 'width', 'height']) {
        if (root.style[side] !== canvas.style[side]) root.style[side] = canvas.style[side];
      }
    }
    new MutationObserver(place).observe(canvas, { attributes: true, attributeFilter: ['style', 'hidden'] });
    place();

    function make(item) {
      const element = document.createElement('div');
      element.className = 'a11y-' + item.role;
      element.dataset.a11yId = String(item.id);
      element.setAttribute('role', ROLES[item.role]);
      if (item.role === 'button') element.tabIndex = 0;
      // A board is one stop of the program's focus; its cells are reached from it by the arrows.
      if (item.role === 'cell' || item.role === 'grid') element.tabIndex = -1;
      return {
        element: element,
        role: item.role,
        place: '',
        name: undefined,
        disabled: undefined,
        column: -1,
      };
    }

    // Writes what changed since the element was last made from its item: its box (only when it or its
    // parent's moved), its name and its state.
    function update(entry, item, parentBox, extra) {
      const element = entry.element;
      const place =
        item.x +
        ',' +
        item.y +
        ',' +
        item.w +
        ',' +
        item.h +
        '/' +
        parentBox.x +
        ',' +
        parentBox.y +
        ',' +
        parentBox.w +
        ',' +
        parentBox.h;
      if (entry.place !== place) {
        entry.place = place;
        const box = cssBox(item, parentBox, item.role === 'button' || item.role === 'cell');
        for (const side in box) if (element.style[side] !== box[side]) element.style[side] = box[side];
      }
      const name = item.name || null;
      if (entry.name !== name) {
        entry.name = name;
        set(element, 'aria-label', name);
      }
      const disabled = !!item.disabled && (item.role === 'button' || item.role === 'cell');
      if (entry.disabled !== disabled) {
        entry.disabled = disabled;
        set(element, 'aria-disabled', disabled ? 'true' : null);
      }
      if (item.role === 'cell' && entry.column !== item.column) {
        entry.column = item.column;
        set(element, 'aria-colindex', item.column + 1);
      }
      if (item.role === 'grid') {
        set(element, 'aria-rowcount', extra ? extra.rows : null);
        set(element, 'aria-colcount', extra ? extra.columns : null);
      }
    }

    function row(gridId, index) {
      const key = gridId + ':' + index;
      let element = rows.get(key);
      if (!element) {
        element = document.createElement('div');
        element.className = 'a11y-row';
        element.setAttribute('role', 'row');
        rows.set(key, element);
      }
      set(element, 'aria-rowindex', index + 1);
      return element;
    }

    // Puts the children in this order under parent, moving only what is out of place.
    function arrange(parent, children) {
      for (let i = 0; i < children.length; ++i) {
        const at = parent.children[i];
        if (at !== children[i]) parent.insertBefore(children[i], at || null);
      }
      while (parent.children.length > children.length) parent.removeChild(parent.lastElementChild);
    }

    function moveFocus(element) {
      if (!element || document.activeElement === element) return;
      ++quiet;
      try {
        element.focus({ preventScroll: true });
      } finally {
        --quiet;
      }
    }

    function apply(semantics) {
      const active = document.activeElement;
      const items = semantics.items.filter((item) => ROLES[item.role] && item.w > 0 && item.h > 0);
      const grids = new Map(),
        dialogs = [],
        top = [],
        seen = new Set();
      // Each grid's extent, for its row and column counts.
      const extent = new Map();
      for (const item of items) {
        if (item.role !== 'cell') continue;
        const e = extent.get(item.grid) || { rows: 0, columns: 0 };
        e.rows = Math.max(e.rows, item.row + 1);
        e.columns = Math.max(e.columns, item.column + 1);
        extent.set(item.grid, e);
      }
      for (const item of items) {
        let entry = elements.get(item.id);
        if (entry && entry.role !== item.role) {
          entry.element.remove();
          entry = null;
        }
        if (!entry) {
          entry = make(item);
          elements.set(item.id, entry);
        }
        seen.add(item.id);
        if (item.role === 'cell') {
          const grid = grids.get(item.grid);
          if (!grid) continue; // a cell whose board is not listed
          update(entry, item, grid.item);
          const rowElement = row(item.grid, item.row);
          if (!grid.rows.has(rowElement)) grid.rows.set(rowElement, []);
          grid.rows.get(rowElement).push(entry.element);
          continue;
        }
        const centre = { x: item.x + item.w / 2, y: item.y + item.h / 2 };
        const dialog = item.role === 'dialog' ? null : dialogs.find((d) => inside(centre, d.item));
        const parentBox = dialog ? dialog.item : whole;
        if (item.role === 'grid') {
          update(entry, item, parentBox, extent.get(item.id) || null);
          grids.set(item.id, { item: item, entry: entry, rows: new Map() });
        } else {
          update(entry, item, parentBox);
        }
        if (item.role === 'dialog') dialogs.push({ item: item, entry: entry, children: [] });
        if (dialog) dialog.children.push(entry.element);
        else top.push(entry.element);
      }
      for (const [id, entry] of elements) {
        if (seen.has(id)) continue;
        if (fingers > 0) gone.appendChild(entry.element);
        else entry.element.remove();
        elements.delete(id);
      }
      for (const grid of grids.values()) {
        const ordered = Array.from(grid.rows.keys());
        for (const rowElement of ordered) arrange(rowElement, grid.rows.get(rowElement));
        arrange(grid.entry.element, ordered);
      }
      for (const dialog of dialogs) arrange(dialog.entry.element, dialog.children);
      arrange(root, top);
      for (const [key, element] of rows) if (!element.isConnected) rows.delete(key);
      // A focused element that was moved into place keeps its focus.
      if (active && active !== document.activeElement && active.isConnected && root.contains(active))
        moveFocus(active);
      const focus = semantics.focus === undefined ? null : semantics.focus;
      if (focus !== programFocus) {
        programFocus = focus;
        const entry = focus === null ? null : elements.get(focus);
        // A board's focused cell (or the board itself) is its one stop; the others are reached by arrows.
        for (const other of elements.values()) {
          if (other.role === 'cell' || other.role === 'grid')
            other.element.tabIndex = other === entry ? 0 : -1;
        }
        if (entry) moveFocus(entry.element);
      }
      for (const text of semantics.announce || []) say(text);
    }

    function say(text) {
      if (!text) return;
      const line = document.createElement('p');
      line.textContent = String(text);
      live.appendChild(line);
      while (live.children.length > ANNOUNCEMENTS_KEPT) live.removeChild(live.firstElementChild);
    }

    // While the game takes no input (a phone held sideways, the game given to another tab) its
    // elements can be neither reached nor pressed; when it takes input again the program's focus is
    // the page's again.
    let inert = false,
      pending = false; // a task to bring the layer in step is on its way
    function holdStill() {
      const blocked = !!options.blocked();
      if (blocked === inert) return;
      inert = blocked;
      root.inert = blocked;
      if (blocked) root.setAttribute('aria-hidden', 'true');
      else root.removeAttribute('aria-hidden');
      if (!blocked && programFocus !== null && elements.has(programFocus))
        moveFocus(elements.get(programFocus).element);
    }

    // Asks the program what changed and brings the layer in step; force skips the rate limit.
    function sync(force) {
      holdStill();
      const now = performance.now();
      if (!force && now - polledAt < POLL_MS) return false;
      polledAt = now;
      ++stats.polls;
      const semantics = parse(options.semantics(version));
      if (!semantics) return false;
      ++stats.changes;
      if (typeof semantics.version === 'number') version = semantics.version;
      apply(semantics);
      stats.ms.push(performance.now() - now);
      if (stats.ms.length > 4000) stats.ms.shift();
      return true;
    }

    function idOf(target) {
      const element = target && target.closest ? target.closest('[data-a11y-id]') : null;
      if (!element || !root.contains(element)) return null;
      const entry = elements.get(Number(element.dataset.a11yId));
      return entry && entry.element === element ? { id: Number(element.dataset.a11yId), entry: entry } : null;
    }

    root.addEventListener('focusin', function (event) {
      const found = idOf(event.target);
      if (!found || quiet > 0 || found.id === programFocus) return;
      programFocus = found.id;
      options.focus(found.id);
    });
    // A mouse press on an element reaches the game as a touch (page/input.js) without moving the page's
    // focus; the click that follows it is that press, not another. A press said to be on an element but
    // away from it is no pointer's (a screen reader's activation, made up of a press, a release and a
    // click): it goes no further, and its click activates.
    root.addEventListener('mousedown', function (event) {
      const found = idOf(event.target);
      if (!found) return;
      event.preventDefault();
      const box = found.entry.element.getBoundingClientRect();
      const onIt =
        event.clientX >= box.left - 1 &&
        event.clientX <= box.right + 1 &&
        event.clientY >= box.top - 1 &&
        event.clientY <= box.bottom + 1;
      if (!onIt) {
        event.stopPropagation();
        pressedByPointer = null;
        return;
      }
      pressedByPointer = found.entry.element;
    });
    document.addEventListener(
      'mouseup',
      function () {
        setTimeout(function () {
          pressedByPointer = null;
        }, 0);
      },
      true
    );
    root.addEventListener('click', function (event) {
      const found = idOf(event.target);
      if (!found) return;
      event.preventDefault();
      if (pressedByPointer === found.entry.element) {
        pressedByPointer = null;
        return;
      }
      if (found.entry.role !== 'button' && found.entry.role !== 'cell') return;
      if (options.blocked()) return;
      // The program focuses what it is asked to press: the page's focus goes there too.
      programFocus = found.id;
      moveFocus(found.entry.element);
      options.activate(found.id);
    });

    // The keys that move and press go to the program, which holds the one focus; the browser's own
    // handling of them (moving its focus, clicking) is kept from running. Keys with Control, Alt or
    // Meta stay the browser's, and so do keys on the page's own views and notes.
    const codes = options.keyCodes;
    document.addEventListener('keydown', function (event) {
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      if (event.target && event.target.closest && event.target.closest('.page-ui')) return;
      let code;
      if (event.key === 'Tab') code = event.shiftKey ? codes.shiftTab : codes.tab;
      else if (event.key === 'Enter') code = codes.enter;
      else if (event.key === ' ') code = codes.space;
      if (code === undefined || code === null || options.blocked()) return;
      event.preventDefault();
      if (event.repeat && event.key !== 'Tab') return;
      options.key(code);
    });
    // A key's release does not click either.
    document.addEventListener('keyup', function (event) {
      if ((event.key === 'Enter' || event.key === ' ') && root.contains(event.target)) event.preventDefault();
    });

    return {
      sync: sync,
      // After a frame of the game: the layer is brought in step at most every POLL_MS, in a task of its
      // own after the frame's, so that the frame never waits for it.
      afterFrame: function () {
        if (pending || performance.now() - polledAt < POLL_MS) return;
        pending = true;
        setTimeout(function () {
          pending = false;
          sync(false);
        }, 0);
      },
      root: root,
      live: live,
      stats: stats,
    };
  }

  window.GlimmoA11y = { create: create, cssBox: cssBox, MIN_TARGET_PX: MIN_TARGET_PX };
})();
