// The page's load on a phone's network and processor, as Chromium slows them: the time from the
// navigation to the first tappable star menu (on screen, its fade-in over) with an empty cache on two
// mobile networks, the bytes on the wire before it, and a later launch with the server gone and the
// network off. Each measure is taken LOADS times in a fresh browser; prints min, median and max.
//   node tests/web/LoadBench.js --url http://127.0.0.1:PORT/ --build build-web [--loads N]
'use strict';

const { spawn } = require('child_process');
const http = require('http');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');

const PHONE = { name: '360x640@3', width: 360, height: 640, ratio: 3 };
const CPU_SLOWDOWN = 4;
const PROFILES = [
  { name: '1.6 Mbit/s down, 0.75 up, 150 ms', down: 1.6e6, up: 0.75e6, latency: 150, goalSeconds: 10 },
  { name: '9 Mbit/s down, 0.75 up, 40 ms', down: 9e6, up: 0.75e6, latency: 40, goalSeconds: 3 },
];
const OFFLINE_GOAL_SECONDS = 3;
const WIRE_GOAL_MB = 2.5;
const POLL_MS = 100;
const SERVE = path.join(__dirname, '..', '..', 'tools', 'web', 'serve.py');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const buildDir = option('--build', 'build-web');
const loads = Number(option('--loads', '5'));
const port = Number(option('--port', '8790'));
const url = 'http://127.0.0.1:' + port + '/?lang=zh';

async function serve() {
  const child = spawn('/usr/bin/python3', [SERVE, '--dir', buildDir, '--port', String(port)], { stdio: 'ignore' });
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) => http.get('http://127.0.0.1:' + port + '/sw.js', (r) => {
      r.resume();
      resolve(r.statusCode === 200);
    }).on('error', () => resolve(false)));
    if (up) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return () => new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

// Milliseconds from the navigation to the star menu settled on screen, as the page's clock says.
const MENU_PROBE = `(() => {
  if (typeof glimmoDump !== 'function' || typeof glimmoLoadMilliseconds !== 'number') return -1;
  const d = JSON.parse(glimmoDump());
  const screen = ((d.scene.children || [])[0] || {}).class;
  return !d.transition && screen === 'GameMenuLayer' ? performance.now() : -1;
})()`;

async function untilMenu(page, timeoutMs = 120000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const at = await page.evaluate(MENU_PROBE).catch(() => -1);
    if (at >= 0) return at;
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  throw new Error('no star menu within ' + timeoutMs + ' ms');
}

async function slowPage(cdp, profile) {
  const page = await PhonePage.open(cdp, PHONE);
  await page.send('Network.enable');
  await page.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  if (profile) {
    await page.send('Network.emulateNetworkConditions', {
      offline: false, latency: profile.latency, downloadThroughput: profile.down / 8, uploadThroughput: profile.up / 8,
    });
  }
  return page;
}

async function coldLoad(profile) {
  const cdp = await Cdp.launch();
  try {
    const page = await slowPage(cdp, profile);
    let wire = 0;
    cdp.on('Network.loadingFinished', (params, session) => { if (session === page.sessionId) wire += params.encodedDataLength; });
    await page.send('Page.navigate', { url });
    const ms = await untilMenu(page);
    return { seconds: ms / 1000, mb: wire / 1e6 };
  } finally {
    await cdp.close();
  }
}

async function offlineLaunch(stopServer) {
  const cdp = await Cdp.launch();
  let stopped = false;
  try {
    const first = await PhonePage.open(cdp, PHONE);
    await first.send('Page.navigate', { url });
    await untilMenu(first);
    await first.evaluate(`(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 600 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 50));
    })()`);
    await stopServer();
    stopped = true;
    await first.send('Page.close').catch(() => {});
    const page = await slowPage(cdp, null);
    await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.send('Page.navigate', { url });
    return { seconds: (await untilMenu(page)) / 1000 };
  } finally {
    await cdp.close();
    if (!stopped) await stopServer();
  }
}

function figures(values, unit, digits) {
  const sorted = values.slice().sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
                                   : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  const f = (v) => v.toFixed(digits) + ' ' + unit;
  return 'min ' + f(sorted[0]) + ', median ' + f(median) + ', max ' + f(sorted[sorted.length - 1]);
}

(async () => {
  console.log('load bench (' + PHONE.name + ', headless Chromium, processor ' + CPU_SLOWDOWN + 'x slower, ' + loads +
              ' loads each, empty cache unless said):');
  let stop = await serve();
  try {
    for (const profile of PROFILES) {
      const runs = [];
      for (let i = 0; i < loads; ++i) runs.push(await coldLoad(profile));
      console.log('  first tappable star menu, ' + profile.name + ': ' +
                  figures(runs.map((r) => r.seconds), 's', 2) + ' (goal ' + profile.goalSeconds + ' s)');
      console.log('    bytes on the wire before it: ' + figures(runs.map((r) => r.mb), 'MB', 2) + ' (goal ' + WIRE_GOAL_MB + ' MB)');
    }
    const offline = [];
    for (let i = 0; i < loads; ++i) {
      offline.push(await offlineLaunch(stop));
      stop = await serve();
    }
    console.log('  a later launch, server stopped and network off: star menu in ' +
                figures(offline.map((r) => r.seconds), 's', 2) + ' (goal ' + OFFLINE_GOAL_SECONDS + ' s)');
  } finally {
    await stop();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
