// Installable and offline: the manifest that lets a browser install the
// game, and the service worker that keeps its files, so that after one
// visit the game starts with the server stopped; a new build's worker drops
// the old build's files.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './lib.mjs';

const browsers = web.bothBrowsers();

const KEPT = ['/', '/blackjack.js', '/blackjack.wasm', '/font.woff2', '/icon.svg', '/manifest.webmanifest'];

// The page's caches, each with the paths it keeps, once the worker is ready
// and controls the page.
async function kept(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((done) => setTimeout(done, 20));
    const found = {};
    for (const name of await caches.keys()) {
      found[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort();
    }
    return found;
  });
}

test('chromium finds the game installable, with its name, icon, colours and landscape', async () => {
  const served = await web.serve();
  try {
    const { page, faults } = await web.openPage(browsers.chromium, served.origin);
    await page.goto(`${served.origin}/`);
    await web.idleScreen(page);
    await kept(page);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors, data } = await cdp.send('Page.getAppManifest');
    assert.equal(url, `${served.origin}/manifest.webmanifest`);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Blackjack');
    assert.equal(manifest.orientation, 'landscape');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.ok(manifest.icons.some((icon) => icon.src === 'icon.svg'), JSON.stringify(manifest.icons));
    assert.deepEqual(faults, []);
    await page.close();
  } finally {
    await served.stop();
  }
});

for (const name of ['chromium', 'firefox']) {
  test(`${name}: after one visit the game starts and plays with the server stopped, any seed in the address`, async () => {
    const served = await web.serve();
    const context = await browsers[name].createBrowserContext();
    try {
      const { page, faults } = await web.openPage(context, served.origin);
      await page.goto(`${served.origin}/?seed=5`);
      await web.idleScreen(page);
      const caches = await kept(page);
      const stamp = /const CACHE = '([^']+)'/.exec(readFileSync(join(web.SITE, 'sw.js'), 'utf8'))[1];
      assert.deepEqual(caches, { [stamp]: KEPT });
      assert.deepEqual(faults, []);
      await page.close();

      await served.stop();
      const { page: offline, faults: offlineFaults } = await web.openPage(context, served.origin);
      await offline.goto(`${served.origin}/?seed=12`);
      await web.waitForText(offline, "Player's Name: _");
      await web.idleScreen(offline);
      await offline.keyboard.type('Max\n');
      await web.waitForText(offline, 'Bankroll amount, $ _');
      assert.deepEqual(offlineFaults, []);
      await offline.close();
    } finally {
      await context.close();
      await served.stop();
    }
  });
}

test('a new build\'s worker keeps its files under its own name and drops the old build\'s', async () => {
  const replaced = {};
  const served = await web.serve({ replaced });
  try {
    const { page, faults } = await web.openPage(browsers.chromium, served.origin);
    await page.goto(`${served.origin}/`);
    await web.idleScreen(page);
    const first = Object.keys(await kept(page));
    assert.equal(first.length, 1);
    // The next build: the same files with another stamp.
    const worker = readFileSync(join(web.SITE, 'sw.js'), 'utf8');
    const next = 'blackjack-0123456789abcdef';
    replaced['/sw.js'] = { status: 200, body: worker.replace(/const CACHE = '[^']+'/, `const CACHE = '${next}'`) };
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await web.until('the new build\'s cache alone', async () => {
      const names = await page.evaluate(() => caches.keys());
      return names.length === 1 && names[0] === next;
    });
    assert.deepEqual(await kept(page), { [next]: KEPT });
    assert.notEqual(first[0], next);
    assert.deepEqual(faults, []);
    await page.close();
  } finally {
    await served.stop();
  }
});
