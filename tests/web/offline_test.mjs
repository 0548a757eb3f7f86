// Installable and offline: the manifest that lets a browser install the
// game, and the service worker that keeps its files, so that after one
// visit the game starts with the server stopped, by any of the page's
// addresses; a new build's worker drops the old build's files of its own
// folder alone; and a page never runs the game of another build, nor
// stops at a server in the middle of an update.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './lib.mjs';

const browsers = web.bothBrowsers();

const KEPT = ['/', `/${web.PART.loader}`, `/${web.PART.game}`, `/${web.PART.font}`, '/icon.svg', '/manifest.webmanifest'];
const WORKER = readFileSync(join(web.SITE, 'sw.js'), 'utf8');
// The build the site is of, as its worker names it.
const BUILD = /[0-9a-f]{16}/.exec(WORKER)[0];
// The worker of another build: the same files kept under another stamp.
const OTHER = 'fedcba9876543210';
const otherWorker = () => ({ status: 200, body: WORKER.replace(`STAMP = '${BUILD}'`, `STAMP = '${OTHER}'`) });
// Firefox asks for a page's icon after its load, and a reload then breaks
// that off, past the worker or not.
const iconBrokenOff = /^failed: .*\/icon\.svg$|^uncaught: Failed to load .*\/icon\.svg.*A ServiceWorker intercepted the request/;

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
  test(`${name}: after one visit, each file downloaded once, the game starts and plays with the server stopped, any seed in the address`, async () => {
    const served = await web.serve();
    const context = await browsers[name].createBrowserContext();
    try {
      const { page, faults } = await web.openPage(context, served.origin);
      await page.goto(`${served.origin}/?seed=5`);
      await web.idleScreen(page);
      const caches = await kept(page);
      // The worker keeps what the page has just downloaded, as it came.
      const asked = {};
      for (const path of served.requests) asked[path] = (asked[path] ?? 0) + 1;
      assert.deepEqual(asked, Object.fromEntries([...KEPT, '/sw.js'].map((path) => [path, 1])));
      assert.deepEqual(faults, []);
      await page.close();

      await served.stop();
      for (const address of ['/?seed=12', '/index.html', '/index.html?seed=7']) {
        const { page: offline, faults: offlineFaults } = await web.openPage(context, served.origin);
        await offline.goto(`${served.origin}${address}`);
        await web.waitForText(offline, "Player's Name: _");
        await web.idleScreen(offline);
        await offline.keyboard.type('Max\n');
        await web.waitForText(offline, 'Bankroll amount, $ _');
        assert.deepEqual(offlineFaults, [], address);
        await offline.close();
      }
      assert.deepEqual(caches, { [`blackjack:/:${BUILD}`]: KEPT });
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
    const next = `blackjack:/:${OTHER}`;
    replaced['/sw.js'] = otherWorker();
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

for (const name of ['chromium', 'firefox']) {
  test(`${name}: two builds on one server, in folders of their own, each keep their files and start offline, by either address of the folder`, async () => {
    const builds = ['/stable/', '/beta/'];
    const served = await web.serve({ builds, replaced: { '/beta/sw.js': otherWorker() } });
    const context = await browsers[name].createBrowserContext();
    try {
      // Every cache of the server's origin, as the last page finds them.
      let found;
      for (const folder of builds) {
        const { page, faults } = await web.openPage(context, served.origin);
        await page.goto(`${served.origin}${folder}`);
        await web.idleScreen(page);
        found = await kept(page);
        assert.deepEqual(faults, [], folder);
        await page.close();
      }
      const inFolder = (folder) => KEPT.map((path) => `${folder}${path.slice(1)}`).sort();
      assert.deepEqual(found, { [`blackjack:/stable/:${BUILD}`]: inFolder('/stable/'), [`blackjack:/beta/:${OTHER}`]: inFolder('/beta/') });

      await served.stop();
      // By the folder's index.html, and by the folder's address without its
      // slash, which the server led to the folder.
      for (const address of builds.flatMap((folder) => [`${folder}index.html`, folder.slice(0, -1)])) {
        const { page: offline, faults } = await web.openPage(context, served.origin);
        await offline.goto(`${served.origin}${address}`);
        await web.idleScreen(offline);
        assert.match(web.rowText(await web.screen(offline), 1), /Player's Name: _/);
        assert.deepEqual(faults, [], address);
        await offline.close();
      }
    } finally {
      await context.close();
      await served.stop();
    }
  });

  test(`${name}: a page given another build's game loads again once from the server, and plays`, async () => {
    const served = await web.serve();
    const context = await browsers[name].createBrowserContext();
    try {
      const { page, faults } = await web.openPage(context, served.origin);
      await page.goto(`${served.origin}/?seed=8`);
      await web.idleScreen(page);
      // The kept loader is made another build's, as a worker of a newer
      // build would hand it to the older page.
      await kept(page);
      await page.evaluate(async (build, other, file) => {
        const [name] = await caches.keys();
        const cache = await caches.open(name);
        const loader = await (await cache.match(file)).text();
        await cache.put(file, new Response(loader.replace(build, other), { headers: { 'content-type': 'text/javascript' } }));
      }, BUILD, OTHER, web.PART.loader);
      assert.deepEqual(faults, []);
      await page.close();

      const { page: again, faults: againFaults } = await web.openPage(context, served.origin);
      const asked = served.requests.length;
      await again.goto(`${served.origin}/?seed=8`);
      await web.waitForText(again, "Player's Name: _");
      await web.idleScreen(again);
      const fromServer = served.requests.slice(asked);
      assert.deepEqual(fromServer.filter((path) => path === '/' || path === `/${web.PART.loader}`), ['/', `/${web.PART.loader}`]);
      assert.equal(await again.evaluate(() => window.location.search), '?seed=8');
      await again.keyboard.type('Max\n');
      await web.waitForText(again, 'Bankroll amount, $ _');
      assert.deepEqual(againFaults.filter((fault) => !iconBrokenOff.test(fault)), []);
      await again.close();
    } finally {
      await context.close();
      await served.stop();
    }
  });

  test(`${name}: a server with the page of one build and the game of another, as in the middle of an update, is asked again until it serves one build`, async () => {
    const loader = readFileSync(join(web.SITE, web.PART.loader), 'utf8').replace(BUILD, OTHER);
    const replaced = { [`/${web.PART.loader}`]: { status: 200, body: loader } };
    const served = await web.serve({ replaced });
    try {
      const { page, faults } = await web.openPage(browsers[name], served.origin);
      await page.goto(`${served.origin}/?seed=6`);
      await web.until('the sentence', () => page.evaluate(() => !document.getElementById('failed').hidden).catch(() => false));
      assert.deepEqual(await page.evaluate(() => [document.querySelector('#failed p').textContent, document.querySelector('#failed button').textContent]),
        ['The game on the server is being updated: trying again in 5 seconds.', 'Try again now']);
      // Loaded again at once, and no more until the update has had its time.
      assert.equal(served.requests.filter((path) => path === '/').length, 2);
      // The update done, the page tries again by itself and plays.
      delete replaced[`/${web.PART.loader}`];
      await web.waitForText(page, "Player's Name: _");
      await web.idleScreen(page);
      assert.ok(served.requests.filter((path) => path === '/').length >= 3, 'loaded a third time');
      assert.equal(await page.evaluate(() => [window.location.search, document.getElementById('failed').hidden].join()), '?seed=6,true');
      assert.deepEqual(faults.filter((fault) => !iconBrokenOff.test(fault)), []);
      await page.close();
    } finally {
      await served.stop();
    }
  });
}
