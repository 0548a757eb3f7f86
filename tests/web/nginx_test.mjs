// The README's nginx site file, run as it is with Debian's nginx on
// 127.0.0.1: each file with its type, its compressed forms and its cache
// header, a folder's address without its slash led to the folder, and the
// page playing there, then again with nginx stopped.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, cpSync, existsSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as web from './lib.mjs';

const NGINX = '/usr/sbin/nginx';
const BROTLI = '/usr/share/nginx/modules/ngx_http_brotli_static_module.so';
const README = new URL('../../README.md', import.meta.url).pathname;

// The README's site file, listening on `port` and serving `root`.
function siteFile(port, root) {
  const [, block] = /```nginx\n([\s\S]*?)```/.exec(readFileSync(README, 'utf8'));
  const site = block.replace(/listen 80;/, `listen 127.0.0.1:${port};`).replace(/root \/var\/www\/blackjack;/, `root ${root};`);
  assert.notEqual(site, block);
  return site;
}

async function startNginx(work, port, root) {
  const temp = (name) => `${name}_temp_path ${join(work, name)};`;
  // Beside the configuration, as in /etc/nginx.
  symlinkSync('/etc/nginx/mime.types', join(work, 'mime.types'));
  writeFileSync(join(work, 'nginx.conf'), [
    `load_module ${BROTLI};`,
    'daemon off;',
    `pid ${join(work, 'nginx.pid')};`,
    `error_log ${join(work, 'error.log')};`,
    process.getuid?.() === 0 ? 'user root;' : '',
    'events {}',
    'http {',
    '  include mime.types;',
    '  default_type application/octet-stream;',
    '  access_log off;',
    `  ${['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map(temp).join('\n  ')}`,
    siteFile(port, root),
    '}',
  ].join('\n'));
  const child = spawn(NGINX, ['-p', work, '-c', join(work, 'nginx.conf'), '-e', join(work, 'error.log')], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const origin = `http://127.0.0.1:${port}`;
  await web.until('nginx', () => fetch(`${origin}/`).then((r) => r.ok, () => {
    if (child.exitCode !== null) throw new Error(`nginx stopped: ${stderr}${readFileSync(join(work, 'error.log'), 'utf8')}`);
    return false;
  }));
  const ended = new Promise((done) => child.on('exit', done));
  return { origin, stop: () => { child.kill('SIGQUIT'); return ended; } };
}

test('the README\'s nginx site file serves the page with its types, compressed files and cache headers, and it plays', async (t) => {
  if (!existsSync(NGINX) || !existsSync(BROTLI)) {
    t.skip('nginx or its brotli_static module is not installed');
    return;
  }
  const work = mkdtempSync(join(tmpdir(), 'blackjack-nginx-'));
  chmodSync(work, 0o755);
  const root = join(work, 'site');
  cpSync(web.SITE, root, { recursive: true });
  cpSync(web.SITE, join(root, 'stable'), { recursive: true });
  const server = await startNginx(work, await web.freePort(), root);
  const browser = await web.launch();
  try {
    const { origin } = server;
    const js = 'application/javascript; charset=utf-8';
    const types = {
      '/': 'text/html; charset=utf-8', [`/${web.PART.game}`]: 'application/wasm', [`/${web.PART.loader}`]: js,
      [`/${web.PART.font}`]: 'font/woff2', '/manifest.webmanifest': 'application/manifest+json; charset=utf-8', '/sw.js': js,
      '/icon.svg': 'image/svg+xml',
    };
    for (const [path, type] of Object.entries(types)) {
      const file = readFileSync(join(web.SITE, path === '/' ? 'index.html' : path));
      const named = Object.values(web.PART).includes(path.slice(1));
      for (const encoding of ['br', 'gzip', 'identity']) {
        const response = await fetch(`${origin}${path}`, { headers: { 'accept-encoding': encoding } });
        const packed = encoding !== 'identity' && path !== `/${web.PART.font}`;
        const what = `${path} ${encoding}`;
        assert.equal(response.status, 200, what);
        assert.equal(response.headers.get('content-type'), type, what);
        assert.equal(response.headers.get('content-encoding'), packed ? encoding : null, what);
        if (packed) assert.equal(response.headers.get('vary'), 'Accept-Encoding', what);
        assert.equal(response.headers.get('cache-control'), named ? 'public, max-age=31536000, immutable' : 'no-cache', what);
        assert.equal(response.headers.get('x-content-type-options'), 'nosniff', what);
        assert.equal(response.headers.get('content-security-policy'), "frame-ancestors 'none'", what);
        assert.ok(Buffer.from(await response.arrayBuffer()).equals(file), what);
      }
    }
    const lead = await fetch(`${origin}/stable`, { redirect: 'manual' });
    assert.deepEqual([lead.status, new URL(lead.headers.get('location'), origin).pathname, lead.headers.get('cache-control')],
      [301, '/stable/', 'public, max-age=31536000']);

    // Played there, and again by either address once nginx has stopped.
    const context = await browser.createBrowserContext();
    const { page, faults } = await web.openPage(context, origin);
    // Leaving a game under way asks first, and the player leaves.
    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      dialog.accept();
    });
    await page.goto(`${origin}/stable/?seed=2`);
    await web.idleScreen(page);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((done) => setTimeout(done, 20));
    });
    await page.keyboard.type('Kim\n');
    await web.waitForText(page, 'Bankroll amount, $ _');
    await server.stop();
    for (const address of ['/stable/', '/stable']) {
      await page.goto(`${origin}${address}`);
      await web.waitForText(page, "Player's Name: _");
      await web.idleScreen(page);
    }
    // Asked once: the name was typed in the first; the second was left at
    // its first screen.
    assert.deepEqual(asked, ['beforeunload']);
    assert.deepEqual(faults, []);
  } finally {
    await browser.close();
    await server.stop();
    rmSync(work, { recursive: true, force: true });
  }
});
