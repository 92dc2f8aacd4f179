// One tab of the game's page at a phone's size and pixel ratio, driven through the DevTools protocol:
// real touch and key events, and the page's dump and runner commands.
'use strict';

const GAME_WIDTH = 480;
const GAME_HEIGHT = 800;
// Frames of 1/60 s run between the events of a touch, so each reaches the game in a frame of its own.
const FRAMES_BETWEEN_EVENTS = 'frames 1';
const KEYS = {
  back: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  backspace: { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 },
  left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
  up: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 },
  right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
  down: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
};

class PhonePage {
  constructor(cdp, sessionId, phone) {
    this.cdp = cdp;
    this.sessionId = sessionId;
    this.phone = phone;
    this.errors = [];
    cdp.on('Runtime.exceptionThrown', (params, session) => {
      if (session === sessionId) this.errors.push(params.exceptionDetails.text);
    });
  }

  static async open(cdp, phone) {
    const sessionId = await cdp.openPage();
    const page = new PhonePage(cdp, sessionId, phone);
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', {
      width: phone.width,
      height: phone.height,
      deviceScaleFactor: phone.ratio,
      mobile: true,
    });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  send(method, params = {}) {
    return this.cdp.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression,
      returnByValue: true,
      awaitPromise: true,
    });
    if (exceptionDetails)
      throw new Error(
        expression +
          ': ' +
          exceptionDetails.text +
          ' ' +
          JSON.stringify(exceptionDetails.exception || {}).slice(0, 300)
      );
    return result.value;
  }

  // Loads the page and waits until the game has started; the load time in milliseconds. Every game's
  // pack is then loaded too, unless preload is false: runner commands run their frames at once, so a
  // screen that waits for its files in the middle of one would open late.
  async load(url, timeoutMs = 60000, { preload = true } = {}) {
    await this.send('Page.navigate', { url });
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
      const loaded = await this.evaluate(
        'typeof window.glimmoLoadMilliseconds === "number" ? window.glimmoLoadMilliseconds : -1'
      ).catch(() => -1);
      if (loaded >= 0) {
        // Until a frame drawn after the page began to listen for touches is on screen, the browser
        // does not know the page takes them and drops a touch sent meanwhile: wait for two animation
        // frames (the first may have been begun already), or a while for a page that draws none.
        await this.evaluate(
          'new Promise((resolve) => { setTimeout(resolve, 1000);' +
            ' requestAnimationFrame(() => requestAnimationFrame(resolve)); })'
        );
        if (preload)
          await this.evaluate(
            'window.glimmoLoader && Promise.all(glimmoLoader.packs().map(glimmoLoader.load))'
          );
        this.box = await this.evaluate(
          '(() => { const b = document.getElementById("canvas").getBoundingClientRect();' +
            ' return { left: b.left, top: b.top, width: b.width, height: b.height }; })()'
        );
        // The design size the page chose (from the screen's shape, or ?size=).
        this.size = await this.evaluate('window.glimmoDesignSize || { width: 480, height: 800 }');
        return loaded;
      }
      const message = await this.evaluate(
        'document.getElementById("message") && !document.getElementById("message").hidden ?' +
          ' document.getElementById("message").textContent : ""'
      ).catch(() => '');
      if (message) throw new Error('the page says: ' + message);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error('the game did not start within ' + timeoutMs + ' ms');
  }

  async reload(url) {
    return this.load(url);
  }

  async dump() {
    return JSON.parse(await this.evaluate('glimmoDump()'));
  }
  async command(line) {
    return this.evaluate('glimmoCommand(' + JSON.stringify(line) + ')');
  }

  // Runs the game on (half a second of frames at a time) until the dump satisfies the predicate.
  async waitFor(what, predicate, gameSeconds = 20) {
    for (let waited = 0; waited <= gameSeconds; waited += 0.5) {
      const dump = await this.dump();
      if (predicate(dump)) return dump;
      await this.command('wait 0.5');
    }
    throw new Error('gave up waiting for ' + what);
  }

  // CSS pixels of the page for a point of the game (device pixels, y upwards).
  toPage(x, y) {
    const size = this.size || { width: GAME_WIDTH, height: GAME_HEIGHT };
    return {
      x: this.box.left + (x / size.width) * this.box.width,
      y: this.box.top + (1 - y / size.height) * this.box.height,
    };
  }

  async touch(type, x, y) {
    const touchPoints = type === 'touchEnd' ? [] : [Object.assign({ id: 1 }, this.toPage(x, y))];
    await this.send('Input.dispatchTouchEvent', { type, touchPoints });
    await this.command(FRAMES_BETWEEN_EVENTS);
  }

  async tap(x, y) {
    await this.touch('touchStart', x, y);
    await this.touch('touchEnd', x, y);
  }

  async swipe(x1, y1, x2, y2, steps = 6) {
    await this.touch('touchStart', x1, y1);
    for (let i = 1; i <= steps; ++i)
      await this.touch('touchMove', x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps);
    await this.touch('touchEnd', x2, y2);
  }

  async key(name) {
    const key = KEYS[name];
    await this.send('Input.dispatchKeyEvent', Object.assign({ type: 'keyDown' }, key));
    await this.send('Input.dispatchKeyEvent', Object.assign({ type: 'keyUp' }, key));
    await this.command(FRAMES_BETWEEN_EVENTS);
  }

  // Another tab in front hides this one, as switching to another app does on a phone; closing it shows
  // this one again.
  async hide() {
    ({ targetId: this.cover } = await this.cdp.send('Target.createTarget', { url: 'about:blank' }));
    await this.untilVisibility('hidden');
  }

  async show() {
    await this.cdp.send('Target.closeTarget', { targetId: this.cover });
    await this.untilVisibility('visible');
  }

  async untilVisibility(state, timeoutMs = 5000) {
    const until = Date.now() + timeoutMs;
    while ((await this.evaluate('document.visibilityState')) !== state) {
      if (Date.now() > until) throw new Error('the page did not become ' + state);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // The canvas as a PNG of the game's size.
  async canvasShot() {
    const { data } = await this.send('Page.captureScreenshot', {
      format: 'png',
      clip: {
        x: this.box.left,
        y: this.box.top,
        width: this.box.width,
        height: this.box.height,
        scale: (this.size || { width: GAME_WIDTH }).width / (this.box.width * this.phone.ratio),
      },
    });
    return Buffer.from(data, 'base64');
  }
}

PhonePage.GAME_WIDTH = GAME_WIDTH;
PhonePage.GAME_HEIGHT = GAME_HEIGHT;
module.exports = PhonePage;
