// A small DevTools-protocol client over Chromium's --remote-debugging-pipe: starts the browser with a
// fresh profile, sends commands and waits for their answers, and hands events to listeners.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const CHROMIUM_FLAGS = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // WebGL without a GPU: the software rasteriser that ships with the browser.
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--remote-debugging-pipe',
];

class Cdp {
  // Starts Chromium (options.flags: more command-line flags); resolves once the pipe answers.
  static async launch(options = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmo-chromium-'));
    const flags = CHROMIUM_FLAGS.concat(['--user-data-dir=' + profile], options.flags || []);
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    const browser = spawn(options.binary || 'chromium', flags.concat(['about:blank']), {
      stdio: ['ignore', 'ignore', options.verbose ? 'inherit' : 'ignore', 'pipe', 'pipe'],
    });
    const cdp = new Cdp(browser, profile);
    await cdp.send('Browser.getVersion');
    return cdp;
  }

  constructor(browser, profile) {
    this.browser = browser;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();
    this.buffer = '';
    this.closed = false;
    this.input = browser.stdio[3];
    browser.stdio[4].on('data', (chunk) => this.receive(chunk));
    browser.on('exit', () => {
      this.closed = true;
      for (const { reject } of this.pending.values()) reject(new Error('the browser exited'));
      this.pending.clear();
    });
  }

  receive(chunk) {
    this.buffer += chunk.toString('utf8');
    let end;
    while ((end = this.buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id !== undefined && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(method + ': ' + message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners.get(message.method) || [])
          listener(message.params, message.sessionId);
      }
    }
  }

  // One command; sessionId names the page it is for (none: the browser).
  send(method, params = {}, sessionId = undefined) {
    if (this.closed) return Promise.reject(new Error('the browser has exited'));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.input.write(JSON.stringify(message) + '\0');
    });
  }

  on(method, listener) {
    if (!this.listeners.has(method)) this.listeners.set(method, []);
    this.listeners.get(method).push(listener);
  }

  // Opens a new tab and attaches to it; resolves to its session id.
  async openPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return sessionId;
  }

  async close() {
    if (!this.closed) {
      const exited = new Promise((resolve) => this.browser.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.browser.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

module.exports = Cdp;
