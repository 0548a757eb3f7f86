// The page under conditions a player meets: a window resized in the middle
// of a deal, and a page that reaches nothing but its own origin and keeps
// nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './lib.mjs';

const shared = web.sharedBrowser();

async function startDeal(page, seed) {
  await page.goto(`${shared.origin}/?seed=${seed}`);
  for (const keys of ['Ann\n', '100\n', '1', 'y', 'n', 'n']) {
    await web.idleScreen(page);
    await page.keyboard.type(keys);
  }
  await web.waitForText(page, 'choose command');
  await web.idleScreen(page);
  await page.keyboard.type('b');
  await web.waitForText(page, 'New bet = ?');
  await web.idleScreen(page);
  await page.keyboard.type('10\n');
}

// The grid as drawn: its size in device pixels, where it stands, and every
// cell's corners read back from the canvas, in the colour the cell must have.
async function checkGrid(page, viewport) {
  await web.until(`the page laid out for ${JSON.stringify(viewport)}`, async () => {
    const { laidOutFor } = await web.screen(page);
    return laidOutFor && laidOutFor.width === viewport.width && laidOutFor.height === viewport.height &&
      laidOutFor.dpr === viewport.dpr;
  });
  const grid = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const shown = window.blackjackScreen();
    const box = canvas.getBoundingClientRect();
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const corners = shown.cells.map((v, i) => {
      const x = (i % 80) * shown.cellW;
      const y = Math.floor(i / 80) * shown.cellH;
      const at = (px, py) => {
        const o = (py * canvas.width + px) * 4;
        return `#${[pixels[o], pixels[o + 1], pixels[o + 2]].map((c) => c.toString(16).padStart(2, '0')).join('')}`;
      };
      return [at(x, y), at(x + shown.cellW - 1, y + shown.cellH - 1)];
    });
    return { width: canvas.width, height: canvas.height, box: box.toJSON(), dpr: window.devicePixelRatio,
      cellW: shown.cellW, cellH: shown.cellH, cells: shown.cells, corners };
  });
  const { width, height, dpr } = viewport;
  assert.equal(grid.width, grid.cellW * 80);
  assert.equal(grid.height, grid.cellH * 25);
  assert.equal(Math.round(grid.box.width * dpr), grid.width, 'one canvas pixel per device pixel');
  assert.equal(Math.round(grid.box.height * dpr), grid.height);
  // Layout positions are kept in 64ths of a CSS pixel, and the browser
  // snaps a box within that to the device's pixels.
  for (const edge of [grid.box.left, grid.box.top]) {
    assert.ok(Math.abs(edge * dpr - Math.round(edge * dpr)) <= dpr / 64, `the grid stands on whole device pixels (${edge})`);
  }
  assert.ok(grid.box.left >= 0 && grid.box.top >= 0 && grid.box.right <= width + 1e-6 && grid.box.bottom <= height + 1e-6,
    `the whole grid is in the window: ${JSON.stringify(grid.box)} in ${width}x${height}`);
  const k = Math.min(Math.floor((width * dpr) / 720), Math.floor((height * dpr) / 400));
  if (k >= 1) assert.deepEqual([grid.cellW, grid.cellH], [9 * k, 16 * k], 'whole multiples of the 9 by 16 cell');
  // Blank cells and full blocks are one colour to their very corners: no
  // cell bleeds into the next.
  const palette = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];
  let checked = 0;
  grid.cells.forEach((v, i) => {
    const cp = v & 0x1fffff;
    if (cp !== 32 && cp !== 0x2588) return;
    const colour = palette[cp === 32 ? (v >>> 25) & 7 : (v >>> 21) & 15];
    assert.deepEqual(grid.corners[i], [colour, colour], `row ${Math.floor(i / 80) + 1} col ${(i % 80) + 1}`);
    ++checked;
  });
  assert.ok(checked > 1000, 'most of the table is checked');
}

test('the window resized in the middle of a deal keeps the grid whole and crisp', async () => {
  const { page, faults } = await web.openPage(shared.browser, shared.origin, { width: 1000, height: 700 });
  await startDeal(page, 21);
  const sizes = [
    { width: 760, height: 450, dpr: 1 }, { width: 1500, height: 900, dpr: 1 }, { width: 500, height: 320, dpr: 1 },
    { width: 900, height: 600, dpr: 2 }, { width: 1280, height: 800, dpr: 1.5 },
  ];
  for (const size of sizes) {
    await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.dpr });
  }
  await web.waitForText(page, 'Hand 1 action');
  // The turn marker blinks at the PC's pace, on the layer the compositor
  // shows and hides over the grid.
  const blink = await page.evaluate(() => {
    const layer = getComputedStyle(document.getElementById('blink'));
    return { name: layer.animationName, duration: layer.animationDuration, visibility: layer.visibility };
  });
  assert.deepEqual(blink, { name: 'blink', duration: '0.458s', visibility: 'visible' });
  for (const size of sizes) {
    await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.dpr });
    await web.idleScreen(page);
    await checkGrid(page, size);
  }
  assert.deepEqual(faults, []);
});

test('the page reaches only its own origin, runs no inline script and no code made from text, and keeps nothing', async () => {
  // The policy allows the page's own files and the compiling of its wasm,
  // and the shipped scripts make no code from text.
  const html = readFileSync(join(web.SITE, 'index.html'), 'utf8');
  const policy = /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(html)?.[1] ?? '';
  assert.match(policy, /(^|; )default-src 'none'(;|$)/);
  assert.match(policy, /(^|; )script-src 'self' 'wasm-unsafe-eval'(;|$)/);
  assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|https?:|\*/);
  for (const file of readdirSync(web.SITE).filter((f) => f.endsWith('.js'))) {
    assert.doesNotMatch(readFileSync(join(web.SITE, file), 'utf8'), /\beval\s*\(|\bFunction\s*\(/, file);
  }

  const { page, faults } = await web.openPage(shared.browser, shared.origin);
  await startDeal(page, 4);
  await web.waitForText(page, 'Hand 1 action');
  const blocked = await page.evaluate(async () => {
    const violations = [];
    document.addEventListener('securitypolicyviolation', (e) => violations.push(e.effectiveDirective));
    const script = document.createElement('script');
    script.textContent = 'window.injected = true;';
    document.head.append(script);
    let fetched = true;
    try {
      await fetch('http://192.0.2.1/');
    } catch {
      fetched = false;
    }
    await new Promise((done) => setTimeout(done, 100));
    return { violations, injected: window.injected === true, fetched };
  });
  assert.equal(blocked.injected, false, 'an inline script ran');
  assert.equal(blocked.fetched, false, 'a request left the origin');
  assert.ok(blocked.violations.includes('script-src-elem') && blocked.violations.includes('connect-src'),
    `the policy names what it blocked: ${blocked.violations}`);
  // The fetch above was stopped by the page's policy before it went out.
  faults.splice(0, faults.length, ...faults.filter((f) => !f.includes('192.0.2.1') && !f.includes('Content Security Policy')));
  const stored = await page.evaluate(async () => ({
    local: localStorage.length, session: sessionStorage.length, cookie: document.cookie,
    databases: (await indexedDB.databases()).length, caches: (await caches.keys()).length,
  }));
  assert.deepEqual(stored, { local: 0, session: 0, cookie: '', databases: 0, caches: 0 });
  assert.deepEqual(faults, []);
});
