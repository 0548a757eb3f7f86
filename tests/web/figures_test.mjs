// The page's figures, measured side by side in one run: its size, its first
// paint against a one-line page's, the CPU it takes while the game waits,
// and the time from a key to the changed grid against one frame.
// Each is printed, and written to web-figures.json beside the site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { gzipSync } from 'node:zlib';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './lib.mjs';

const figures = {};
const shared = web.sharedBrowser(() =>
  writeFileSync(join(web.SITE, '..', 'web-figures.json'), `${JSON.stringify(figures, null, 2)}\n`));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const gzipBytes = (file) => gzipSync(readFileSync(join(web.SITE, file)), { level: 9 }).length;

test('the whole page is at most 150 KB gzip\'d', (t) => {
  const sizes = {};
  // The compressed forms beside the files are the same files again.
  for (const file of readdirSync(web.SITE).filter((f) => !/\.(gz|br)$/.test(f))) sizes[file] = gzipBytes(file);
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  figures.gzipBytes = { ...sizes, total };
  t.diagnostic(`gzip -9: ${JSON.stringify(sizes)}, ${total} bytes in all`);
  for (const part of ['index.html', web.PART.loader, web.PART.game, web.PART.font, 'sw.js', 'manifest.webmanifest']) {
    assert.ok(sizes[part] > 0, part);
  }
  assert.ok(total <= 150 * 1024, `${total} bytes`);
});

// The first contentful paint of a page opened in a fresh profile, nothing
// cached; and, for the game, the first frame after the game first waits
// for the player.
async function firstPaint(url, game) {
  const context = await shared.browser.createBrowserContext();
  try {
    const { page, faults } = await web.openPage(context, shared.origin);
    await page.goto(url);
    const paint = await page.evaluate(() => new Promise((done) => {
      new PerformanceObserver((list, observer) => {
        const entry = list.getEntriesByName('first-contentful-paint')[0];
        if (!entry) return;
        observer.disconnect();
        done(entry.startTime);
      }).observe({ type: 'paint', buffered: true });
    }));
    let ready = null;
    if (game) {
      const shown = await web.idleScreen(page);
      assert.match(web.rowText(shown, 1), /Player's Name: _/);
      // The first screen was on the canvas by the first paint.
      assert.ok(shown.timing.firstDrawAt <= paint, `drawn at ${shown.timing.firstDrawAt}, painted at ${paint}`);
      ready = (await web.until('the first frame after the first wait', async () => (await web.screen(page)).timing.firstIdleFrameAt));
    }
    assert.deepEqual(faults, []);
    return { paint, ready };
  } finally {
    await context.close();
  }
}

// A figure, not a verdict: the ratio moves with the machine's load. That the
// first screen comes with the first paint is checked in every round, above.
test('the first paint, against a one-line page\'s, measured', async (t) => {
  const line = [];
  const game = [];
  const ready = [];
  // Taken in turns, so that both meet the machine in the same state.
  for (let round = 0; round < 9; ++round) {
    line.push((await firstPaint(`${shared.origin}/line.html?round=${round}`, false)).paint);
    const played = await firstPaint(`${shared.origin}/?round=${round}`, true);
    game.push(played.paint);
    ready.push(played.ready);
  }
  t.diagnostic(`one-line page ${line.map((v) => v.toFixed(0))} ms, game ${game.map((v) => v.toFixed(0))} ms, ` +
    `game waiting for the player ${ready.map((v) => v.toFixed(0))} ms`);
  // Each round's two pages met the machine in the same state.
  const ratio = median(game.map((g, i) => g / line[i]));
  const readyRatio = median(ready.map((r, i) => r / line[i]));
  figures.firstPaint = { linePageMs: median(line), gameMs: median(game), ratio, gameWaitingMs: median(ready), readyRatio };
  t.diagnostic(`first paint: the game ${median(game).toFixed(1)} ms, a one-line page ${median(line).toFixed(1)} ms: ` +
    `${ratio.toFixed(2)} times; the first frame with the game waiting for the player ${readyRatio.toFixed(2)} times`);
});

test('waiting takes at most 1 % of a core, and a key reaches the grid within a frame', async (t) => {
  const { page, faults } = await web.openPage(shared.browser, shared.origin, { width: 1480, height: 840 });
  await page.goto(`${shared.origin}/?seed=9`);
  await web.answerSetup(page, 500);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    return { task: get('TaskDuration'), at: get('Timestamp') };
  };
  const waitingShare = async (where) => {
    const start = await busy();
    await new Promise((done) => setTimeout(done, 10000));
    const end = await busy();
    const share = (end.task - start.task) / (end.at - start.at);
    figures[where] = { seconds: end.at - start.at, busySeconds: end.task - start.task, share };
    t.diagnostic(`waiting ${where}: ${(share * 100).toFixed(3)} % of a core over ${(end.at - start.at).toFixed(1)} s`);
    assert.ok(share <= 0.01, `${where}: ${(share * 100).toFixed(3)} % of a core`);
  };
  await waitingShare('at the deal commands');

  // A key to the changed grid, against the page's own frame interval.
  const frameMs = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const tick = (now) => {
      times.push(now);
      if (times.length < 31) requestAnimationFrame(tick);
      else done((times[30] - times[0]) / 30);
    };
    requestAnimationFrame(tick);
  }));
  const before = (await web.screen(page)).timing.drawAt;
  await page.keyboard.press('b');
  const after = await web.until('the grid to change', async () => {
    const shown = await web.screen(page);
    return shown.timing.drawAt > before ? shown : null;
  });
  // The grid is drawn once a frame: the key's answer is drawn in the first
  // frame that begins after the key.
  const keyMs = after.timing.drawAt - after.timing.inputAt;
  const frameAfterKeyMs = after.timing.frameAt - after.timing.inputAt;
  figures.keyToGrid = { keyMs, frameAfterKeyMs, frameMs, ratio: keyMs / frameMs };
  t.diagnostic(`a key to the changed grid: ${keyMs.toFixed(2)} ms, in the frame begun ${frameAfterKeyMs.toFixed(2)} ms after it; one frame: ${frameMs.toFixed(2)} ms`);
  assert.ok(frameAfterKeyMs < frameMs, `drawn in a frame begun ${frameAfterKeyMs.toFixed(2)} ms after the key, a frame is ${frameMs.toFixed(2)} ms`);
  await web.waitForText(page, 'New bet = ?');

  await web.idleScreen(page);
  await page.keyboard.type('25\n');
  await web.waitForText(page, 'Hand 1 action');
  await web.idleScreen(page);
  // The turn marker blinks here: the blink timer is all that runs.
  assert.ok((await web.screen(page)).cells.some((v) => (v >>> 28) & 1), 'the turn marker blinks');
  await waitingShare("at the player's turn, with the marker blinking");
  // The README's picture, taken when asked.
  if (process.env.BLACKJACK_WEB_PICTURE) await page.screenshot({ path: process.env.BLACKJACK_WEB_PICTURE });
  assert.deepEqual(faults, []);
});

// On a slow phone link, 400 kbit/s each way with 400 ms round trips: the
// time from the page's address to the game taking a key typed as soon as
// the first screen shows, against the link's own limit for the page, its
// loader, the game and the font (their gzip bytes at the link's rate, and
// three round trips: the page, then the files it names, and the
// connection's own). A benchmark: the figure is reported, not held to.
test('on a slow link: how soon the game takes a key typed at the first frame, against the link\'s own limit', async (t) => {
  const RATE = 400000 / 8;
  const RTT = 400;
  const bytes = ['index.html', web.PART.loader, web.PART.game, web.PART.font].reduce((sum, file) => sum + gzipBytes(file), 0);
  const limitMs = (bytes / RATE) * 1000 + 3 * RTT;
  // As the browser asks (brotli, where it takes it), with gzip alone, and
  // from a server that compresses nothing.
  const encodings = ['asked', 'gzip', 'identity'];
  const rounds = Object.fromEntries(encodings.map((encoding) => [encoding, []]));
  for (let round = 0; round < 9; ++round) {
    const encoding = encodings[round % 3];
    const context = await shared.browser.createBrowserContext();
    try {
      const { page, faults } = await web.openPage(context, shared.origin);
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: RTT, downloadThroughput: RATE, uploadThroughput: RATE,
      });
      if (encoding !== 'asked') await cdp.send('Network.setExtraHTTPHeaders', { headers: { 'Accept-Encoding': encoding } });
      page.goto(`${shared.origin}/?seed=${round}`).catch(() => {});
      await web.waitForText(page, "Player's Name: _");
      await page.keyboard.type('A');
      const { timing } = await web.until('the game to take the key', async () => {
        const shown = await web.screen(page);
        return shown.timing?.firstTakeAt ? shown : null;
      });
      rounds[encoding].push({ firstKeyTakenMs: timing.firstTakeAt, firstDrawMs: timing.firstDrawAt });
      assert.deepEqual(faults, []);
    } finally {
      await context.close();
    }
  }
  const summary = (list) => ({ firstDrawMs: median(list.map((r) => r.firstDrawMs)), firstKeyTakenMs: median(list.map((r) => r.firstKeyTakenMs)) });
  const asked = summary(rounds.asked);
  const gzip = summary(rounds.gzip);
  const identity = summary(rounds.identity);
  figures.slowLink = { kbitPerSecond: 400, roundTripMs: RTT, gzipBytes: bytes, limitMs, rounds,
    asked: { ...asked, ratio: asked.firstKeyTakenMs / limitMs }, gzip: { ...gzip, ratio: gzip.firstKeyTakenMs / limitMs },
    identity: { ...identity, ratio: identity.firstKeyTakenMs / limitMs } };
  for (const [what, got] of [['as the browser asks', asked], ['gzip alone', gzip], ['not compressed', identity]]) {
    t.diagnostic(`slow link, ${what}: the first screen drawn at ${got.firstDrawMs.toFixed(0)} ms, a key typed then taken by the game at ` +
      `${got.firstKeyTakenMs.toFixed(0)} ms; the link's limit for ${bytes} bytes gzip'd is ${limitMs.toFixed(0)} ms: ` +
      `${(got.firstKeyTakenMs / limitMs).toFixed(2)} times`);
  }
  // Not compressed, the first frame against the link's limit for the page
  // alone: what the first frame needs is all in it.
  const pageLimitMs = (readFileSync(join(web.SITE, 'index.html')).length / RATE) * 1000 + 2 * RTT;
  figures.slowLink.identity.pageLimitMs = pageLimitMs;
  t.diagnostic(`slow link, not compressed: the first screen drawn at ${identity.firstDrawMs.toFixed(0)} ms, ` +
    `the link's limit for the page alone is ${pageLimitMs.toFixed(0)} ms: ${(identity.firstDrawMs / pageLimitMs).toFixed(2)} times`);
});
