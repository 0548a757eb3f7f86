// A new build deployed on a server that has no service worker and sends
// no Cache-Control, only Last-Modified, as python's http.server and nginx
// as installed do: the browser then keeps each file for a tenth of its age
// by its own guess. A player of the old build who reloads, or types the
// address again, plays a build, never a page of one build with a part of
// the other.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, rmSync, utimesSync, writeFileSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import * as web from './lib.mjs';

const browsers = web.bothBrowsers();
const WEB = resolve(new URL('../../web', import.meta.url).pathname);
const BUILT = resolve(web.SITE, '..');
const DAY = 24 * 3600;

// The next build: the same page with one more line in its style, put
// together as `make web` does.
function nextBuild(work) {
  const source = join(work, 'web');
  const site = join(work, 'site');
  cpSync(WEB, source, { recursive: true });
  writeFileSync(join(source, 'page.css'), `${readFileSync(join(source, 'page.css'), 'utf8')}/* the next build */\n`);
  cpSync(web.SITE, site, { recursive: true });
  execFileSync(process.execPath, [join(source, 'build_site.mjs'), source, site, join(BUILT, 'first_screen.js'), join(BUILT, 'game')],
    { env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
  return site;
}

// Deploys a site as a copy does: the old files go, the new ones come with
// the times they were built at, `ageDays` ago. The service worker stays
// behind.
function deploy(site, into, ageDays) {
  for (const file of readdirSync(into)) rmSync(join(into, file), { recursive: true });
  cpSync(site, into, { recursive: true });
  rmSync(join(into, 'sw.js'));
  const when = Date.now() / 1000 - ageDays * DAY;
  for (const file of readdirSync(into)) utimesSync(join(into, file), when, when);
}

async function httpServer(folder, port) {
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  const origin = `http://127.0.0.1:${port}`;
  await web.until('python\'s http.server', () => fetch(`${origin}/`).then((r) => r.ok, () => false));
  return { origin, stop: () => server.kill() };
}

// The build the page plays, once the game waits for the player, with
// nothing told of a fault.
async function played(page) {
  await web.waitForText(page, "Player's Name: _");
  await web.idleScreen(page);
  return page.evaluate(() => ({ build: window.Module.build, failed: !document.getElementById('failed').hidden }));
}

const buildOf = (site) => /^blackjack\.([0-9a-f]{16})\.js$/.exec(readdirSync(site).find((f) => /^blackjack\.[0-9a-f]{16}\.js$/.test(f)))[1];

for (const name of ['chromium', 'firefox']) {
  test(`${name}: a build deployed after another on a server of Last-Modified alone plays at the next reload, and by its address`, async () => {
    const work = mkdtempSync(join(tmpdir(), 'blackjack-update-'));
    const served = join(work, 'served');
    cpSync(web.SITE, served, { recursive: true });
    const next = nextBuild(work);
    const [first, second] = [buildOf(web.SITE), buildOf(next)];
    assert.notEqual(first, second);
    // The first build a month old, the next one a week old.
    deploy(web.SITE, served, 30);
    const server = await httpServer(served, await web.freePort());
    const context = await browsers[name].createBrowserContext();
    try {
      const { page, faults } = await web.openPage(context, server.origin);
      await page.goto(`${server.origin}/?seed=3`);
      assert.deepEqual(await played(page), { build: first, failed: false });
      deploy(next, served, 7);
      await page.reload();
      assert.deepEqual(await played(page), { build: second, failed: false });
      // An address the browser has kept nothing for: the new page, with the
      // parts of its own build beside the old ones the browser still keeps.
      await page.goto(`${server.origin}/?seed=4`);
      assert.deepEqual(await played(page), { build: second, failed: false });
      // The worker asked for and not found: the server has none.
      assert.deepEqual(faults.filter((f) => !/when fetching the script/.test(f)), []);
    } finally {
      await context.close();
      server.stop();
      rmSync(work, { recursive: true, force: true });
    }
  });
}
