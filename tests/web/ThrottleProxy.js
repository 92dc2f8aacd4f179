// A phone's network between Chromium and a local server: an HTTP proxy that every request of the browser
// goes through (the page's and its service worker's alike, as on a phone), with one link shared by all
// of them. A new connection costs a round trip (its handshake) and every request another before its
// answer starts; the request's bytes go up at the upload rate and every answer's bytes come down at the
// download rate, the answers under way taking turns in small slices of it. Only 127.0.0.1 and localhost
// are served; offline() cuts the network. It keeps a log of every request: when it was asked for, answered and done, and its bytes.
//   const proxy = await ThrottleProxy.start({ down: 1.6e6, up: 0.75e6, rttMs: 150 });   (bits a second)
//   Cdp.launch({ flags: proxy.chromiumFlags }) ... proxy.log ... await proxy.close();
//   node tests/web/ThrottleProxy.js --port N [--down BITS] [--up BITS] [--rtt MS]   (runs until stopped)
'use strict';

const http = require('http');

// The link is served in slices of this many bytes, a turn for each answer under way.
const SLICE = 1460;
const TICK_MS = 5;
// An answer keeps at most this much waiting for the link before its server is asked to wait.
const HIGH_WATER = 64 * 1024;
const LOCAL_HOSTS = new Set(['127.0.0.1', 'localhost']);

class Link {
  constructor(bitsPerSecond) {
    this.bytesPerMs = bitsPerSecond / 8 / 1000;
    this.flows = [];
    this.credit = 0;
    this.last = 0;
    this.timer = null;
  }

  // A flow: write(chunk) sends bytes on; its queue is filled with push().
  add(flow) {
    this.flows.push(flow);
    this.start();
  }

  remove(flow) {
    const at = this.flows.indexOf(flow);
    if (at >= 0) this.flows.splice(at, 1);
  }

  start() {
    if (this.timer) return;
    this.last = performance.now();
    this.credit = 0;
    this.timer = setInterval(() => this.tick(), TICK_MS);
  }

  tick() {
    const now = performance.now();
    this.credit = Math.min(this.credit + (now - this.last) * this.bytesPerMs, 64 * SLICE);
    this.last = now;
    // Round robin: the flow that was served goes to the back of the line.
    let idle = 0;
    while (this.credit >= 1 && this.flows.length && idle < this.flows.length) {
      const flow = this.flows.shift();
      this.flows.push(flow);
      if (!flow.pending()) {
        ++idle;
        continue;
      }
      idle = 0;
      this.credit -= flow.send(Math.min(SLICE, Math.floor(this.credit)));
    }
    const busy = this.flows.some((f) => f.pending());
    if (!busy) {
      // Idle: the link's unused time is not saved up for later.
      this.credit = 0;
      if (!this.flows.length) {
        clearInterval(this.timer);
        this.timer = null;
      }
    }
  }

  // Bytes over the link, whole; resolves once they have passed.
  carry(bytes) {
    return new Promise((resolve) => {
      let left = bytes;
      const flow = {
        pending: () => left > 0,
        send: (n) => {
          const sent = Math.min(n, left);
          left -= sent;
          if (left <= 0) {
            this.remove(flow);
            resolve();
          }
          return sent;
        },
      };
      if (left <= 0) resolve();
      else this.add(flow);
    });
  }
}

function delay(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function start({ down = 1.6e6, up = 0.75e6, rttMs = 150, port = 0 } = {}) {
  const downLink = new Link(down);
  const upLink = new Link(up);
  const began = performance.now();
  const log = [];
  const clock = () => performance.now() - began;

  let gone = false;
  const server = http.createServer(async (request, response) => {
    if (gone) {
      request.socket.destroy();
      return;
    }
    let target;
    try {
      target = new URL(request.url);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (target.protocol !== 'http:' || !LOCAL_HOSTS.has(target.hostname)) {
      response.writeHead(403).end();
      return;
    }
    const entry = {
      url: target.pathname + target.search,
      at: clock(),
      answered: -1,
      end: -1,
      bytes: 0,
      aborted: false,
    };
    log.push(entry);
    let closed = false;
    let upstream = null;
    let flow = null;
    response.on('close', () => {
      if (entry.end < 0) {
        entry.end = clock();
        entry.aborted = true;
      }
      closed = true;
      if (upstream) upstream.destroy();
      if (flow) downLink.remove(flow);
    });
    // The handshake of a new connection, then the request's way up and the answer's first bytes down.
    const socket = request.socket;
    if (!socket.glimmoUsed) {
      socket.glimmoUsed = true;
      await delay(rttMs);
    }
    let headerBytes = 0;
    for (let i = 0; i < request.rawHeaders.length; ++i) headerBytes += request.rawHeaders[i].length + 2;
    const body = [];
    for await (const chunk of request) body.push(chunk);
    await upLink.carry(headerBytes + request.url.length + 16 + body.reduce((n, c) => n + c.length, 0));
    await delay(rttMs / 2);
    if (closed) return;
    const headers = Object.assign({}, request.headers);
    delete headers['proxy-connection'];
    upstream = http.request({
      host: target.hostname,
      port: target.port || 80,
      method: request.method,
      path: target.pathname + target.search,
      headers,
    });
    upstream.on('error', () => {
      if (!closed && !response.headersSent) response.writeHead(502).end();
      else response.destroy();
    });
    upstream.on('response', async (answer) => {
      await delay(rttMs / 2);
      if (closed) {
        answer.destroy();
        return;
      }
      entry.answered = clock();
      const queue = [];
      let queued = 0;
      let ended = false;
      const finish = () => {
        downLink.remove(flow);
        entry.end = clock();
        response.end();
      };
      flow = {
        pending: () => queued > 0,
        send: (n) => {
          let sent = 0;
          while (sent < n && queue.length) {
            const chunk = queue[0];
            const take = Math.min(n - sent, chunk.length);
            response.write(chunk.subarray(0, take));
            if (take === chunk.length) queue.shift();
            else queue[0] = chunk.subarray(take);
            sent += take;
          }
          queued -= sent;
          entry.bytes += sent;
          if (queued < HIGH_WATER) answer.resume();
          if (ended && queued === 0) finish();
          return sent;
        },
      };
      const headersOut = Object.assign({}, answer.headers);
      response.writeHead(answer.statusCode, headersOut);
      answer.on('data', (chunk) => {
        queue.push(chunk);
        queued += chunk.length;
        if (queued >= HIGH_WATER) answer.pause();
      });
      answer.on('end', () => {
        ended = true;
        if (queued === 0) finish();
      });
      downLink.add(flow);
    });
    upstream.end(Buffer.concat(body));
  });
  server.keepAliveTimeout = 60000;
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const address = server.address().port;
  return {
    port: address,
    log,
    clock,
    chromiumFlags: ['--proxy-server=http://127.0.0.1:' + address, '--proxy-bypass-list=<-loopback>'],
    // The network gone: every connection cut, no request answered any more.
    offline: () => {
      gone = true;
      server.closeAllConnections();
    },
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

module.exports = { start };

if (require.main === module) {
  const option = (name, fallback) => {
    const at = process.argv.indexOf(name);
    return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
  };
  start({
    port: Number(option('--port', '0')),
    down: Number(option('--down', '1.6e6')),
    up: Number(option('--up', '0.75e6')),
    rttMs: Number(option('--rtt', '150')),
  }).then((proxy) => console.log('throttling proxy on 127.0.0.1:' + proxy.port));
}
