// The page under conditions a player meets: a window resized in the middle
// of a deal, and a page that reaches nothing but its own origin and keeps
// nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './lib.mjs';

const shared = web.sharedBrowser();

async function startDeal(page, seed) {
  await page.goto(`${shared.origin}/?seed=${seed}`);
  await web.answerSetup(page, 100);
  await web.placeBet(page, 10);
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
    await web.checkGrid(page, size);
  }
  assert.deepEqual(faults, []);
});

test('the page reaches only its own origin, runs no script but its own and no code made from text, and keeps only its own files', async () => {
  // The policy allows the page's own files, its one inline script and style
  // by their hashes, and the compiling of its wasm; the shipped scripts
  // make no code from text.
  const html = readFileSync(join(web.SITE, 'index.html'), 'utf8');
  const policy = /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(html)?.[1] ?? '';
  const inline = [...html.matchAll(/<script>([^]*?)<\/script>/g)].map((m) => m[1]);
  const styles = [...html.matchAll(/<style>([^]*?)<\/style>/g)].map((m) => m[1]);
  const hashOf = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
  assert.equal(inline.length, 1, 'one inline script');
  assert.equal(styles.length, 1, 'one inline style');
  assert.match(policy, /(^|; )default-src 'none'(;|$)/);
  assert.ok(policy.split('; ').includes(`script-src 'self' 'wasm-unsafe-eval' ${hashOf(inline[0])}`), policy);
  assert.ok(policy.split('; ').includes(`style-src 'self' ${hashOf(styles[0])}`), policy);
  assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|'unsafe-hashes'|https?:|\*/);
  const scripts = readdirSync(web.SITE).filter((f) => f.endsWith('.js')).map((f) => [f, readFileSync(join(web.SITE, f), 'utf8')]);
  for (const [file, text] of [...scripts, ['index.html', inline[0]]]) {
    assert.doesNotMatch(text, /\beval\s*\(|\bFunction\s*\(/, file);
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
  // Nothing is kept but the page's own files, for playing without the server.
  const stored = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const files = [];
    for (const name of names) {
      for (const request of await (await caches.open(name)).keys()) files.push(new URL(request.url).pathname);
    }
    return {
      local: localStorage.length, session: sessionStorage.length, cookie: document.cookie,
      databases: (await indexedDB.databases()).length, caches: names.length, files: files.sort(),
    };
  });
  assert.deepEqual(stored, { local: 0, session: 0, cookie: '', databases: 0, caches: 1,
    files: ['/', `/${web.PART.loader}`, `/${web.PART.game}`, `/${web.PART.font}`, '/icon.svg', '/manifest.webmanifest'] });
  assert.deepEqual(faults, []);
});
