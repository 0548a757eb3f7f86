// The page while the game is still on its way: the first screen in the
// table's colours, exactly as the game then draws it; the player's keys,
// pastes and clicks kept until the game takes them; and how far the
// download has got, shown below the table.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './lib.mjs';

const browsers = web.bothBrowsers();

// The grid's pixels as the canvas holds them, once the font has come. The
// page adds its font only after the first paint, and fonts.check() is true
// for a family nobody has added yet: so the face itself is waited for.
async function pixels(page) {
  await web.until('the font', () => page.evaluate(() => [...document.fonts].some((face) => face.family.replace(/"/g, '') === 'BlackjackMono' && face.status === 'loaded')));
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const shown = window.blackjackScreen();
    const at = (x, y) => {
      const o = (y * canvas.width + x) * 4;
      return `#${[data[o], data[o + 1], data[o + 2]].map((c) => c.toString(16).padStart(2, '0')).join('')}`;
    };
    // Each cell's top left corner and every pixel's colour, counted.
    const corners = shown.cells.map((_, i) => at((i % 80) * shown.cellW, Math.floor(i / 80) * shown.cellH));
    const counts = {};
    for (let y = 0; y < canvas.height; ++y) for (let x = 0; x < canvas.width; ++x) counts[at(x, y)] = (counts[at(x, y)] ?? 0) + 1;
    done({ corners, counts, cells: shown.cells, width: canvas.width });
  })));
}

// The page opened with the game and its loader held back until `play`
// calls `served.release()`; no fault on the way.
async function heldBack(browser, viewport, play) {
  const served = await web.serve({ held: [`/${web.PART.game}`, `/${web.PART.loader}`] });
  try {
    const { page, faults } = await web.openPage(browser, served.origin, viewport);
    await page.goto(`${served.origin}/?seed=3`, { waitUntil: 'domcontentloaded' });
    await play(page, served);
    assert.deepEqual(faults, []);
    await page.close();
  } finally {
    await served.stop();
  }
}

for (const name of ['chromium', 'firefox']) {
  test(`${name}: the first screen, while the game is held back, is the white-on-green prompt the game then draws, pixel for pixel`, async () => {
    await heldBack(browsers[name], undefined, async (page, served) => {
      const early = await pixels(page);
      assert.equal((await web.screen(page)).idle, false, 'the game is not there yet');
      assert.match(web.rowText(early, 1), /Player's Name: _/);
      // The table's green to each blank cell's corner, and the prompt's
      // white letters on it.
      early.cells.forEach((v, i) => {
        if ((v & 0x1fffff) === 32) assert.equal(early.corners[i], '#00aa00', `row ${Math.floor(i / 80) + 1} col ${(i % 80) + 1}`);
      });
      assert.ok(early.counts['#ffffff'] > 20, `white pixels: ${early.counts['#ffffff']}`);
      served.release();
      await web.idleScreen(page);
      const late = await pixels(page);
      assert.deepEqual(late.cells, early.cells);
      assert.deepEqual(late.counts, early.counts);
    });
  });

  test(`${name}: keys typed and text pasted while the game is held back reach it in order once it comes`, async () => {
    await heldBack(browsers[name], undefined, async (page, served) => {
      await web.waitForText(page, "Player's Name: _");
      await page.keyboard.type('A');
      // The rest of the name pasted, then ENTER.
      await page.evaluate(() => {
        const paste = new Event('paste', { cancelable: true });
        paste.clipboardData = { getData: () => 'nn' };
        window.dispatchEvent(paste);
      });
      await page.keyboard.press('Enter');
      assert.equal((await web.screen(page)).idle, false, 'the game is not there yet');
      served.release();
      const shown = await web.waitForText(page, 'Bankroll amount');
      assert.match(web.rowText(shown, 1), /Player's Name: Ann\b/);
    });
  });

  test(`${name}: while the game downloads, how far it has got is shown below the table, and goes once it plays`, async () => {
    // Half the game comes, then nothing until released.
    const size = statSync(join(web.SITE, web.PART.game)).size;
    const half = Math.floor(size / 2);
    const served = await web.serve({ replaced: { [`/${web.PART.game}`]: { stall: half } } });
    try {
      const { page, faults } = await web.openPage(browsers[name], served.origin);
      await page.goto(`${served.origin}/?seed=3`, { waitUntil: 'domcontentloaded' });
      const expected = `Loading the game: ${Math.floor((half * 100) / size)} %`;
      await web.until(`"${expected}"`, () => page.evaluate((text) => {
        const line = document.getElementById('loading');
        return !line.hidden && line.textContent === text;
      }, expected));
      // The line stands below the table, or on its last row.
      const where = await page.evaluate(() => {
        const line = document.getElementById('loading').getBoundingClientRect();
        const table = document.getElementById('screen').getBoundingClientRect();
        return { top: line.top, bottom: table.bottom, row: table.height / 25 };
      });
      assert.ok(where.top >= where.bottom - where.row - 1, JSON.stringify(where));
      served.release();
      await web.idleScreen(page);
      assert.equal(await page.evaluate(() => document.getElementById('loading').hidden), true);
      assert.deepEqual(faults, []);
      await page.close();
    } finally {
      await served.stop();
    }
  });
}

test('chromium: on a phone, a tap while the game is held back opens the on-screen keyboard, and its text reaches the game', async () => {
  await heldBack(browsers.chromium, { width: 800, height: 600, touch: true }, async (page, served) => {
    await web.waitForText(page, "Player's Name: _");
    const cdp = await page.createCDPSession();
    const { x, y } = await web.cellCentre(page, 10, 40);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'keyboard');
    for (const ch of 'Liv\n') await cdp.send('Input.insertText', { text: ch });
    served.release();
    const shown = await web.waitForText(page, 'Bankroll amount');
    assert.match(web.rowText(shown, 1), /Player's Name: Liv\b/);
  });
});

// The page's own bytes held back after its head: nothing of the game is
// asked for until they have all come, so that on a slow link the game's
// download never takes their share of it and holds the first frame back.
test('chromium: the game, its loader and the font are asked for only once the page itself has come', async () => {
  const html = readFileSync(join(web.SITE, 'index.html'), 'utf8');
  const head = Buffer.byteLength(html.slice(0, html.indexOf('<link rel="manifest"') + 100));
  const served = await web.serve({ replaced: { '/': { stall: head } } });
  try {
    const { page, faults } = await web.openPage(browsers.chromium, served.origin);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    const asked = new Map();
    const came = new Map();
    cdp.on('Network.requestWillBeSent', (e) => asked.set(new URL(e.request.url).pathname, { id: e.requestId, at: e.timestamp }));
    cdp.on('Network.loadingFinished', (e) => came.set(e.requestId, e.timestamp));
    page.goto(`${served.origin}/`).catch(() => {});
    await web.until('the page\'s head', () => page.evaluate(() => !!document.querySelector('link[rel="manifest"]')).catch(() => false));
    served.release();
    await web.idleScreen(page);
    const pageCame = came.get(asked.get('/').id);
    for (const part of Object.values(web.PART)) {
      assert.ok(asked.has(`/${part}`), part);
      assert.ok(asked.get(`/${part}`).at >= pageCame, `${part} asked for before the page had come`);
    }
    assert.deepEqual(faults, []);
    await page.close();
  } finally {
    await served.stop();
  }
});
