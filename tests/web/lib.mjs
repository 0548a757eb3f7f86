// Helpers for the browser tests: the built page served on 127.0.0.1,
// headless Chromium through puppeteer-core, and the page's one test hook.
import { createServer } from 'node:http';
import { createServer as createTcpServer } from 'node:net';
import { before, after } from 'node:test';
import { readFile } from 'node:fs/promises';
import { readdirSync } from 'node:fs';
import { extname, join, resolve } from 'node:path';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';

export const SITE = resolve(process.env.BLACKJACK_SITE ?? new URL('../../build-web/site', import.meta.url).pathname);
// The game's parts in a site, named for its build: the loader
// "blackjack.<build>.js", the game "blackjack.<build>.wasm" and the font
// "font.<build>.woff2".
export function partsOf(site) {
  const files = (() => { try { return readdirSync(site); } catch { return []; } })();
  const find = (pattern) => files.find((file) => pattern.test(file));
  return { loader: find(/^blackjack\.[0-9a-f]{16}\.js$/), game: find(/^blackjack\.[0-9a-f]{16}\.wasm$/), font: find(/^font\.[0-9a-f]{16}\.woff2$/) };
}
export const PART = partsOf(SITE);
export const ROWS = 25;
export const COLS = 80;

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.woff2': 'font/woff2', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site's files, each as the browser accepts it (the .br or .gz
// beside it, as a production server would), and a one-line page, the anchor
// of the load time. `replaced` answers some paths in place of the site's
// files: with a status and a body (and a type); with `stall`, the headers and
// that many of the file's bytes, the rest only once `release()` is called;
// with `cut`, the headers of the whole file and that many of its bytes, then
// the connection closed (either of them as sent, or in the compressed form
// `encoding` names: "br", "gzip"). The paths in `held` are answered only once
// `release()` is called. Each folder in `builds` ("/stable/") serves the
// site too, as a build of its own, and its address without the slash leads
// there.
export async function serve({ replaced = {}, held = [], builds = [] } = {}) {
  const cache = new Map();
  const sockets = new Set();
  // Every path asked for, in order.
  const requests = [];
  let release;
  const released = new Promise((done) => { release = done; });
  const read = async (file) => {
    // Read once: the server's disk is not what the figures measure.
    if (!cache.has(file)) cache.set(file, await readFile(join(SITE, file)).catch(() => null));
    return cache.get(file);
  };
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    requests.push(path);
    if (path === '/line.html') {
      response.writeHead(200, { 'content-type': TYPES['.html'] });
      response.end('<!DOCTYPE html><title>line</title><link rel="icon" href="data:,"><p>Blackjack</p>');
      return;
    }
    if (held.includes(path)) await released;
    // A folder's address without its slash leads to the folder, for good.
    if (builds.includes(`${path}/`)) {
      response.writeHead(301, { location: `${path}/`, 'cache-control': 'public, max-age=31536000' });
      response.end();
      return;
    }
    const build = builds.find((folder) => path.startsWith(folder));
    const inSite = build ? path.slice(build.length - 1) : path;
    const file = inSite.endsWith('/') ? `${inSite}index.html` : inSite;
    const type = TYPES[extname(file)] ?? 'application/octet-stream';
    const answer = replaced[path];
    if (answer?.stall !== undefined || answer?.cut !== undefined) {
      // Sent as it is, or in the compressed form `encoding` names.
      const body = await read(file + ({ br: '.br', gzip: '.gz' }[answer.encoding] ?? ''));
      response.writeHead(200, { 'content-type': type, 'content-length': body.length,
        ...(answer.encoding ? { 'content-encoding': answer.encoding } : {}) });
      response.write(body.subarray(0, answer.stall ?? answer.cut));
      if (answer.cut !== undefined) setTimeout(() => response.destroy(), 100);
      else released.then(() => response.end(body.subarray(answer.stall)));
      return;
    }
    if (answer) {
      response.writeHead(answer.status, { 'content-type': answer.type ?? TYPES[extname(path)] ?? 'text/plain' });
      response.end(answer.body);
      return;
    }
    const accepted = request.headers['accept-encoding'] ?? '';
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz'], [null, '']]) {
      if (encoding && !accepted.split(',').some((e) => e.trim().split(';')[0] === encoding)) continue;
      const body = await read(file + suffix);
      if (!body) continue;
      response.writeHead(200, { 'content-type': type, vary: 'accept-encoding', ...(encoding ? { 'content-encoding': encoding } : {}) });
      response.end(body);
      return;
    }
    response.writeHead(404);
    response.end();
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  // Stops serving at once, open connections and all.
  const stop = () => new Promise((done) => {
    release();
    server.close(done);
    for (const socket of sockets) socket.destroy();
  });
  return { server, stop, release, requests, origin: `http://127.0.0.1:${server.address().port}` };
}

// A port nobody listens on, for a server of the tests' own; and one held.
export async function listening() {
  const server = createTcpServer();
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return server;
}
export async function freePort() {
  const server = await listening();
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// Firefox, for the twin game: the page must play the same there.
// One server of the site and one Chromium for a whole test file: opened
// before its tests and closed after them, then `atEnd`, if given.
export function sharedBrowser(atEnd) {
  const shared = {};
  before(async () => {
    shared.served = await serve();
    shared.origin = shared.served.origin;
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    shared.served?.server.close();
    atEnd?.();
  });
  return shared;
}

// The WebDriver BiDi commands the tests have Firefox carry out: puppeteer
// sends the orientation with every viewport, and an older Firefox that does
// not know it leaves the test waiting until its time runs out.
export const FIREFOX_COMMANDS = {
  'browsingContext.setViewport': (context) => ({ context, viewport: null }),
  'emulation.setScreenOrientationOverride': (context) => ({ contexts: [context], screenOrientation: null }),
};

// Each command tried once on the browser's first tab, within `seconds`: a
// browser that refuses one, or does not answer, is closed and the tests end
// at once with one line naming the browser, its version and what it lacks.
export async function requireCommands(browser, commands, seconds = 10) {
  const connection = browser.connection;
  const { result: { contexts: [{ context }] } } = await connection.send('browsingContext.getTree', {});
  for (const [command, params] of Object.entries(commands)) {
    let timer;
    const late = new Promise((done) => { timer = setTimeout(() => done('no answer in ' + seconds + ' s'), seconds * 1000); });
    const refusal = await Promise.race([
      connection.send(command, params(context)).then(() => null, (error) => error.message.split('\n')[0]),
      late]);
    clearTimeout(timer);
    if (refusal !== null) {
      const [name, version] = (await browser.version()).split('/');
      await browser.close();
      throw new Error(`${name[0].toUpperCase()}${name.slice(1)} ${version} lacks the WebDriver BiDi command ${command}, which the browser tests need (${refusal})`);
    }
  }
  return browser;
}

// `prefs` are Firefox's own settings, for what it cannot be told later
// (reduced motion, say).
export async function launchFirefox(prefs = {}, { commands = FIREFOX_COMMANDS, seconds = 10 } = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, ...prefs },
  });
  return requireCommands(browser, commands, seconds);
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
      '--disable-sync', '--metrics-recording-only', '--no-default-browser-check',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
}

// A page of its own that records every fault: console errors, uncaught
// exceptions, and requests that leave the page's origin.
export async function openPage(browser, origin, { width = 1000, height = 700, touch = false } = {}) {
  const page = await browser.newPage();
  const faults = [];
  page.on('console', (message) => { if (message.type() === 'error') faults.push(`console: ${message.text()}`); });
  page.on('pageerror', (error) => faults.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) => faults.push(`failed: ${request.url()}`));
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(`${origin}/`) && !url.startsWith('data:')) faults.push(`foreign request: ${url}`);
  });
  await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
  return { page, faults };
}

// Waits for a condition, checked again and again, never for a duration.
export async function until(what, check, limitMs = 60000) {
  const start = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - start > limitMs) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

// The page's one test hook; nothing yet while a page is still loading.
const NOTHING_YET = { cells: new Array(ROWS * COLS).fill(32), idle: false, ended: false };
export async function screen(page) {
  try {
    return (await page.evaluate(() => window.blackjackScreen?.())) ?? NOTHING_YET;
  } catch (error) {
    if (/context was destroyed|navigat/i.test(error.message)) return NOTHING_YET;
    throw error;
  }
}

// The screen once the game waits for input with nothing left unread.
export async function idleScreen(page, what = 'the game to wait for input') {
  return until(what, async () => {
    const shown = await screen(page);
    return shown.idle || shown.ended ? shown : null;
  });
}

// One row of the drawn cells as text.
export function rowText(shown, row) {
  let text = '';
  for (let col = 1; col <= COLS; ++col) text += String.fromCodePoint(shown.cells[(row - 1) * COLS + col - 1] & 0x1fffff);
  return text;
}
export const screenText = (shown) => Array.from({ length: ROWS }, (_, i) => rowText(shown, i + 1)).join('\n');

export async function waitForText(page, text, limitMs = 60000) {
  return until(`"${text}" on the screen`, async () => {
    const shown = await screen(page);
    return screenText(shown).includes(text) ? shown : null;
  }, limitMs);
}

// The centre of a cell in the page's coordinates.
export async function cellCentre(page, row, col) {
  return page.evaluate((r, c) => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return { x: box.left + ((c - 0.5) * box.width) / 80, y: box.top + ((r - 0.5) * box.height) / 25 };
  }, row, col);
}

export async function click(page, row, col, button = 'left') {
  const { x, y } = await cellCentre(page, row, col);
  await page.mouse.click(x, y, { button });
}

// Plays one step of a twin script in the page, as a player would.
export async function playStep(page, step) {
  const [verb, ...rest] = step.split(' ');
  if (verb === 'type') return page.keyboard.type(rest.join(' '));
  if (verb === 'press') return page.keyboard.press(rest[0]);
  const [row, col] = rest.map(Number);
  const { x, y } = await cellCentre(page, row, col);
  if (verb === 'move') return page.mouse.move(x, y);
  if (verb === 'click') return page.mouse.click(x, y);
  if (verb === 'chord') {
    await page.mouse.move(x, y);
    await page.mouse.down({ button: 'left' });
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    return page.mouse.up({ button: 'left' });
  }
  throw new Error(`unknown step "${step}"`);
}

// The cells that differ between two screens, as a player would name them.
export function differences(expected, actual, limit = 8) {
  const cell = (v) => `"${String.fromCodePoint(v & 0x1fffff)}" fg ${(v >>> 21) & 15} bg ${(v >>> 25) & 7}${(v >>> 28) & 1 ? ' blinking' : ''}`;
  const found = [];
  for (let i = 0; i < ROWS * COLS && found.length < limit; ++i) {
    if (expected[i] !== actual[i]) {
      found.push(`row ${Math.floor(i / COLS) + 1} col ${(i % COLS) + 1}: ${cell(expected[i])} expected, ${cell(actual[i])} shown`);
    }
  }
  return found;
}

// The grid as drawn: its size in device pixels, where it stands, and every
// cell's corners read back from the canvas, in the colour the cell must have.
// Returns how much of the window's width and height the grid fills.
export async function checkGrid(page, viewport) {
  await until(`the page laid out for ${JSON.stringify(viewport)}`, async () => {
    const { laidOutFor } = await screen(page);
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
  // The largest cell of whole device pixels that fits, in about the PC's
  // proportions of 9 by 16.
  const wMax = Math.floor(Math.floor(width * dpr) / 80);
  const hMax = Math.floor(Math.floor(height * dpr) / 25);
  assert.ok(grid.cellW <= wMax && grid.cellH <= hMax, `a cell of ${grid.cellW}x${grid.cellH} fits`);
  assert.ok(grid.cellW === wMax || grid.cellH === hMax, `the cell of ${grid.cellW}x${grid.cellH} is the largest of ${wMax}x${hMax}`);
  assert.ok(Math.abs(grid.cellW / grid.cellH - 9 / 16) <= 0.5 / Math.min(grid.cellW, grid.cellH) + 0.01,
    `a cell of ${grid.cellW}x${grid.cellH} keeps the PC's proportions`);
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
  return { width: grid.width / Math.floor(width * dpr), height: grid.height / Math.floor(height * dpr) };
}

// The setup answered as a player would: Ann, the bankroll, a pause of one
// second, no mouse, the usual card backs; then the deal commands.
export async function answerSetup(page, bankroll) {
  for (const keys of ['Ann\n', `${bankroll}\n`, '1', 'y', 'n', 'n']) {
    await idleScreen(page);
    await page.keyboard.type(keys);
  }
  await waitForText(page, 'choose command');
  await idleScreen(page);
}

// A new bet at the deal commands; the deal follows.
export async function placeBet(page, bet) {
  await page.keyboard.type('b');
  await waitForText(page, 'New bet = ?');
  await idleScreen(page);
  await page.keyboard.type(`${bet}\n`);
}

// A Chromium and a Firefox for a whole test file, opened before its tests
// and closed after them.
export function bothBrowsers() {
  const browsers = {};
  before(async () => {
    browsers.chromium = await launch();
    browsers.firefox = await launchFirefox();
  });
  after(async () => {
    for (const browser of Object.values(browsers)) await browser?.close();
  });
  return browsers;
}

// The same with one server of the site.
export function sharedBrowsers() {
  const shared = { browsers: bothBrowsers() };
  before(async () => {
    shared.served = await serve();
    shared.origin = shared.served.origin;
  });
  after(async () => {
    await shared.served?.stop();
  });
  return shared;
}

// The colours of a screenshot of the page within `clip` (CSS pixels), as
// "#rrggbb" with the count of pixels of each, most common first.
export async function shownColours(page, clip) {
  const png = await page.screenshot({ clip, encoding: 'base64' });
  // Read in a blank page of its own: the game's page lets in no image
  // from outside its files.
  const blank = await page.browser().newPage();
  const counts = await blank.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const seen = {};
    for (let i = 0; i < pixels.length; i += 4) {
      const colour = `#${[0, 1, 2].map((k) => pixels[i + k].toString(16).padStart(2, '0')).join('')}`;
      seen[colour] = (seen[colour] ?? 0) + 1;
    }
    return seen;
  }, png).finally(() => blank.close());
  return Object.entries(counts).sort((a, b) => b[1] - a[1]);
}

// The contrast of two "#rrggbb" colours, as WCAG reckons it (1 to 21).
export function contrast(a, b) {
  const luminance = (hex) => {
    const [r, g, bl] = [1, 3, 5].map((i) => {
      const c = parseInt(hex.slice(i, i + 2), 16) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}
