// The store's parts (web/storage/), each alone in a document of the page's origin that runs no game, on
// the browser's own IndexedDB, Web Locks and BroadcastChannel: the files (what is read, what is kept
// aside, a write that finds another tab's token), the writes and their retries (one write at a time, a
// failure told once and tried again, nothing written before the game writes), and the tab lock (a second
// tab asks, the first saves and lets go; a tab that does not let go loses the store).
//   node tests/web/StorePartsTest.js --url http://127.0.0.1:PORT/
'use strict';

const fs = require('fs');
const path = require('path');
const Cdp = require('./Cdp');
const PhonePage = require('./PhonePage');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const origin = new URL(option('--url', 'http://127.0.0.1:8080/')).origin;
const PARTS = ['files', 'retries', 'lock'].map((name) =>
  fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'storage', name + '.js'), 'utf8')
);

function check(condition, message) {
  if (!condition) throw new Error(message);
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// In the page: a data folder in memory with the calls of Emscripten's FS the parts use, the database's
// records read back, and records put in as they are (arrays of numbers become file records).
const HELPERS = `
window.memoryFs = function (dir) {
  const files = new Map();
  const name = (p) => p.slice(dir.length + 1);
  return {
    files: files,
    readdir: () => ['.', '..'].concat(Array.from(files.keys())),
    stat: (p) => ({ mode: files.has(name(p)) ? 0o100666 : 0o040777 }),
    isFile: (mode) => (mode & 0o170000) === 0o100000,
    writeFile: (p, bytes) => files.set(name(p), new Uint8Array(bytes)),
    readFile: (p) => files.get(name(p)),
  };
};
window.openRaw = (dbName) => new Promise((ok, fail) => {
  const r = indexedDB.open(dbName, 21);
  r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
  r.onsuccess = () => ok(r.result);
  r.onerror = () => fail(r.error);
});
window.putRecords = async (dbName, records) => {
  const db = await openRaw(dbName);
  await new Promise((ok, fail) => {
    const tx = db.transaction('FILE_DATA', 'readwrite');
    for (const [key, value] of Object.entries(records))
      tx.objectStore('FILE_DATA').put(Array.isArray(value) ?
        { timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(value) } : value, key);
    tx.oncomplete = ok;
    tx.onerror = () => fail(tx.error);
  });
  db.close();
};
window.readRecords = async (dbName) => {
  const db = await openRaw(dbName);
  const out = {};
  await new Promise((ok) => {
    const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) return ok();
      const v = at.value;
      out[at.key] = v && v.contents instanceof Uint8Array ? Array.from(v.contents) : v;
      at.continue();
    };
  });
  db.close();
  return out;
};
window.sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
`;

// A fresh document of the origin (which also lets go of any lock the last one held), with the parts.
async function freshDocument(page) {
  await page.send('Page.navigate', { url: origin + '/no-game-here?' + Math.random() });
  for (let i = 0; i < 100; ++i) {
    const ready = await page.evaluate('location.origin + " " + document.readyState').catch(() => '');
    if (ready === origin + ' complete') break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  for (const source of PARTS) await page.evaluate(source);
  await page.evaluate(HELPERS);
}

const CASES = [
  [
    'files: every file record is read into the data folder; records that are no file, or nested, are told and kept; directories and kept-aside records are left alone',
    async (page) => {
      const seen = await page.evaluate(`(async () => {
        await putRecords('F1', {
          '/data/a': [1, 2], '/data/dir': { mode: 0o040777 }, '/data/junk': 'text',
          '/data/junk.kept-1-1': 'older', '/data/sub/c': [3], '/elsewhere': [4],
        });
        const memory = memoryFs('/data'), told = [];
        const files = GlimmoStore.files.create({ dir: '/data', dbName: 'F1', fs: () => memory,
          token: { id: 'me', at: Date.now() }, notify: (kind, detail) => told.push([kind, detail]), reopen: () => {} });
        const failed = await new Promise((ok) => files.load((what) => ok(what || null)));
        // The game writes its store again: the unreadable record it names is kept aside first.
        memory.files.set('junk', new Uint8Array([9]));
        const written = await new Promise((ok) => files.write((error) => ok(error ? String(error) : null)));
        const records = await readRecords('F1');
        return { failed, told, local: Array.from(memory.files.keys()).sort(), owned: files.owned(), written,
          records, kept: Object.keys(records).filter((k) => /^\\/data\\/junk\\.kept-\\d+-\\d+$/.test(k) && k !== '/data/junk.kept-1-1').map((k) => records[k]) };
      })()`);
      check(seen.failed === null, 'the load failed: ' + seen.failed);
      check(same(seen.local, ['a', 'junk']), 'the data folder after the load and the write: ' + seen.local);
      check(
        same(seen.told, [['reset', ['/data/junk', '/data/sub/c']]]),
        'told: ' + JSON.stringify(seen.told)
      );
      check(seen.owned, 'the store read is not taken as this page own');
      check(seen.written === null, 'the write failed: ' + seen.written);
      check(
        same(seen.records['/data/a'], [1, 2]) && same(seen.records['/data/junk'], [9]),
        'the files written'
      );
      check(
        same(seen.kept, ['text']),
        'the unreadable record was not kept aside once: ' + JSON.stringify(seen.kept)
      );
      check(seen.records['/data/junk.kept-1-1'] === 'older', 'an older kept-aside record was touched');
      check(
        same(seen.records['/data/sub/c'], [3]) && same(seen.records['/elsewhere'], [4]),
        'records left alone'
      );
      check(seen.records['glimmospecial-owner'].id === 'me', 'the tab token is not in the database');
    },
  ],
  [
    "files: a page that did not read the database keeps an earlier session's records aside before writing over them",
    async (page) => {
      const seen = await page.evaluate(`(async () => {
        await putRecords('F2', { '/data/store': [7, 7] });
        const memory = memoryFs('/data');
        memory.files.set('store', new Uint8Array([1]));
        const files = GlimmoStore.files.create({ dir: '/data', dbName: 'F2', fs: () => memory,
          token: { id: 'me', at: Date.now() }, notify: () => {}, reopen: () => {} });
        const written = await new Promise((ok) => files.write((error) => ok(error ? String(error) : null)));
        return { written, records: await readRecords('F2') };
      })()`);
      check(seen.written === null, 'the write failed: ' + seen.written);
      const kept = Object.keys(seen.records).filter((k) => /^\/data\/store\.kept-\d+-1$/.test(k));
      check(
        kept.length === 1 && same(seen.records[kept[0]], [7, 7]),
        'not kept aside: ' + Object.keys(seen.records)
      );
      check(same(seen.records['/data/store'], [1]), 'the new store was not written');
    },
  ],
  [
    "files: a write that finds another tab's newer token writes nothing and says the store is taken",
    async (page) => {
      const seen = await page.evaluate(`(async () => {
        const at = Date.now();
        await putRecords('F3', { 'glimmospecial-owner': { id: 'other', at: at + 1 }, '/data/store': [5] });
        const memory = memoryFs('/data');
        memory.files.set('store', new Uint8Array([6]));
        const files = GlimmoStore.files.create({ dir: '/data', dbName: 'F3', fs: () => memory,
          token: { id: 'me', at: at }, notify: () => {}, reopen: () => {} });
        const before = files.taken();
        const written = await new Promise((ok) => files.write((error) => ok(error ? String(error) : null)));
        return { before, written, taken: files.taken(), records: await readRecords('F3') };
      })()`);
      check(!seen.before && seen.taken, 'the store was not taken as another tab: ' + JSON.stringify(seen));
      check(seen.written !== null, 'the write was reported as gone through');
      check(same(seen.records['/data/store'], [5]), 'the other tab store was written over');
      check(seen.records['glimmospecial-owner'].id === 'other', 'the other tab token was written over');
    },
  ],
  [
    'files: a store the game moved aside as damaged is told once',
    async (page) => {
      const told = await page.evaluate(`(() => {
        const memory = memoryFs('/data'), told = [];
        memory.files.set('store.sqlite', new Uint8Array([1]));
        memory.files.set('store.sqlite.damaged-1', new Uint8Array([2]));
        const files = GlimmoStore.files.create({ dir: '/data', dbName: 'F4', fs: () => memory,
          token: { id: 'me', at: 0 }, notify: (kind, detail) => told.push([kind, detail]), reopen: () => {} });
        files.checkDamaged();
        files.checkDamaged();
        return told;
      })()`);
      check(same(told, [['reset', ['store.sqlite.damaged-1']]]), 'told: ' + JSON.stringify(told));
    },
  ],
  [
    'retries: one write at a time; a write asked for meanwhile runs once after it, and synced waits for it',
    async (page) => {
      const seen = await page.evaluate(`(async () => {
        const pending = [], events = [];
        const writes = GlimmoStore.retries.create({
          write: (finish) => { events.push('write'); pending.push(finish); },
          written: () => events.push('written'), owned: () => true, taken: () => false, lost: () => events.push('lost'),
          mayWrite: () => true, stopped: () => false, checkDamaged: () => events.push('check'), notify: (k) => events.push(k),
        });
        writes.sync();
        writes.sync();
        writes.sync();
        let synced = false;
        const waiting = writes.synced().then(() => { synced = true; });
        pending.shift()(null);
        await sleep(0);
        const afterFirst = synced;
        pending.shift()(null);
        await waiting;
        return { events, afterFirst, left: pending.length, state: writes.state() };
      })()`);
      check(
        same(seen.events, ['check', 'write', 'check', 'check', 'written', 'write', 'written']),
        'events: ' + seen.events
      );
      check(!seen.afterFirst, 'synced resolved before the write that carries the last durable write');
      check(
        seen.left === 0 && !seen.state.dirty && !seen.state.syncing,
        'state: ' + JSON.stringify(seen.state)
      );
    },
  ],
  [
    'retries: a failure is told once and tried again on its own until the write goes through; a store never read is not written before the game writes',
    async (page) => {
      const seen = await page.evaluate(`(async () => {
        const quota = new DOMException('full', 'QuotaExceededError');
        const make = (answers, told, writesSeen) => GlimmoStore.retries.create({
          write: (finish) => { writesSeen.push(1); const a = answers.shift(); setTimeout(() => finish(a, false), 0); },
          written: () => {}, owned: () => false, taken: () => false, lost: () => {},
          mayWrite: () => true, stopped: () => false, checkDamaged: () => {}, notify: (k) => told.push(k),
        });
        const unread = [], unreadWrites = [];
        const idle = make([], unread, unreadWrites);
        idle.openFailed('IndexedDB cannot be opened', new Error('refused'));
        const told = [], writesSeen = [];
        const writes = make([quota, quota, null], told, writesSeen);
        writes.sync();
        const firstAnswer = await writes.synced().then(() => 'resolved', () => 'rejected');
        await sleep(0);
        writes.sync();
        await sleep(50);
        const failedState = writes.state();
        // Nothing more from the game: the timer tries again.
        await sleep(GlimmoStore.retries.RETRY_MS + 500);
        const idleSynced = await idle.synced().then(() => 'resolved', () => 'rejected');
        return { firstAnswer, told, writes: writesSeen.length, failedState, state: writes.state(),
          unread, unreadWrites: unreadWrites.length, idleSynced };
      })()`);
      check(seen.firstAnswer === 'rejected', 'synced resolved on a failed write');
      check(
        seen.failedState.failure === 'quota' && seen.failedState.dirty,
        'after two failures: ' + JSON.stringify(seen.failedState)
      );
      check(same(seen.told, ['quota', 'saved']), 'told: ' + seen.told);
      check(seen.writes === 3 && !seen.state.dirty && seen.state.failure === null, 'writes: ' + seen.writes);
      check(
        same(seen.unread, ['unavailable']) && seen.unreadWrites === 0,
        'a store never read: ' + JSON.stringify(seen)
      );
      check(seen.idleSynced === 'rejected', 'synced resolved for a store that could not be read');
    },
  ],
  [
    'retries: a write that finds the store taken rejects its waiters and stops; flush calls back once what is left is written',
    async (page) => {
      const seen = await page.evaluate(`(async () => {
        const events = [];
        let taken = false;
        const pending = [];
        const writes = GlimmoStore.retries.create({
          write: (finish) => { events.push('write'); pending.push(finish); },
          written: () => {}, owned: () => true, taken: () => taken, lost: () => events.push('lost'),
          mayWrite: () => true, stopped: () => false, checkDamaged: () => {}, notify: (k) => events.push(k),
        });
        writes.flush(() => events.push('flushed at once'));
        writes.sync();
        writes.flush(() => events.push('flushed'));
        await sleep(0);
        events.push('before');
        pending.shift()(null);
        writes.sync();
        const answer = writes.synced().then(() => 'resolved', (e) => 'rejected');
        taken = true;
        pending.shift()(new Error('aborted'), false);
        events.push(await answer);
        return events;
      })()`);
      check(
        same(seen, ['flushed at once', 'write', 'before', 'flushed', 'write', 'lost', 'rejected']),
        'events: ' + seen
      );
    },
  ],
  [
    'lock: a second tab is told another plays; when the player plays there, the first saves what is left and lets go',
    async (page) => {
      const seen = await page.evaluate(`(async () => {
        const events = [];
        const tab = (name, token) => GlimmoStore.lock.create({
          token: token,
          flush: (done) => { events.push(name + ' saves'); setTimeout(done, 20); },
          busy: (playHere) => { events.push(name + ' busy'); playHere(); },
          stopping: () => events.push(name + ' stopping'),
          stopped: (why) => events.push(name + ' stopped ' + why),
        });
        const a = tab('A', { id: 'a', at: 0 }), bToken = { id: 'b', at: 0 }, b = tab('B', bToken);
        await new Promise((ok) => a.start(() => { events.push('A has it'); ok(); }, false));
        const aWrote = a.mayWrite();
        const before = Date.now();
        await new Promise((ok) => b.start(() => { events.push('B has it'); ok(); }, false));
        // Handed over, not taken by force once the wait for the other tab ran out.
        const handed = Date.now() - before < GlimmoStore.lock.STEAL_AFTER_MS;
        return { events, aWrote, a: a.mayWrite(), b: b.mayWrite(), at: bToken.at >= before, handed };
      })()`);
      check(
        same(seen.events, ['A has it', 'B busy', 'A stopping', 'A saves', 'A stopped elsewhere', 'B has it']),
        'events: ' + seen.events
      );
      check(seen.aWrote && !seen.a && seen.b, 'who writes: ' + JSON.stringify(seen));
      check(seen.at, 'the token does not say when the tab got the store');
      check(seen.handed, 'the first tab did not let go: the second took the store by force');
    },
  ],
  [
    'lock: a tab that does not let go (frozen) loses the store to the one that plays here',
    async (page) => {
      const seen = await page.evaluate(`(async () => {
        const events = [];
        const tab = (name) => GlimmoStore.lock.create({
          token: { id: name, at: 0 },
          flush: () => events.push(name + ' saves'),
          stopping: () => events.push(name + ' stopping'),
          stopped: (why) => events.push(name + ' stopped ' + why),
        });
        const a = tab('A'), b = tab('B');
        await new Promise((ok) => a.start(() => ok(), false));
        await new Promise((ok) => b.start(() => { events.push('B has it'); ok(); }, true));
        await sleep(100);
        return { events, a: a.mayWrite(), b: b.mayWrite() };
      })()`);
      // A is asked first and never lets go; then B takes the lock and A learns it lost it, in either order.
      check(same(seen.events.slice(0, 2), ['A stopping', 'A saves']), 'events: ' + seen.events);
      check(
        same(seen.events.slice(2).sort(), ['A stopped taken', 'A stopping', 'B has it']),
        'events: ' + seen.events
      );
      check(!seen.a && seen.b, 'who writes: ' + JSON.stringify(seen));
    },
  ],
];

async function main() {
  const cdp = await Cdp.launch();
  let failed = 0;
  try {
    const page = await PhonePage.open(cdp, { width: 400, height: 800, ratio: 1 });
    for (const [name, run] of CASES) {
      const started = Date.now();
      try {
        await freshDocument(page);
        await run(page);
        console.log('ok - ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
      } catch (error) {
        ++failed;
        console.log('not ok - ' + name + ' (' + error.message + ')');
      }
    }
  } finally {
    await cdp.close();
  }
  console.log(CASES.length - failed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
