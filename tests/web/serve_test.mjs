// `make web-serve` serves the page as a production server would: the
// page's policy as a header too, with frame-ancestors, and no sniffing; and
// a port already in use is told in one line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './lib.mjs';

const SERVE = new URL('../../web/serve.py', import.meta.url).pathname;

// Runs the server until `stop` is called; its output and exit status.
function run(port) {
  const child = spawn('python3', [SERVE, web.SITE, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  const out = { stdout: '', stderr: '' };
  child.stdout.on('data', (d) => { out.stdout += d; });
  child.stderr.on('data', (d) => { out.stderr += d; });
  const ended = new Promise((done) => child.on('exit', (code) => done(code)));
  return { child, out, ended };
}

test('the game\'s server sends the page\'s policy with frame-ancestors, and no sniffing', async () => {
  const port = await web.freePort();
  const served = run(port);
  try {
    await web.until('the server to say where the game is', () => served.out.stdout.includes('\n'));
    assert.equal(served.out.stdout, `The game is at http://127.0.0.1:${port}/ (Ctrl-C stops the server)\n`);
    const origin = `http://127.0.0.1:${port}`;
    const html = readFileSync(join(web.SITE, 'index.html'), 'utf8');
    const meta = /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(html)[1];
    const types = {
      '/': 'text/html; charset=utf-8', [`/${web.PART.game}`]: 'application/wasm', [`/${web.PART.loader}`]: 'text/javascript; charset=utf-8',
      [`/${web.PART.font}`]: 'font/woff2', '/manifest.webmanifest': 'application/manifest+json', '/sw.js': 'text/javascript; charset=utf-8',
      '/icon.svg': 'image/svg+xml',
    };
    for (const [path, type] of Object.entries(types)) {
      const response = await fetch(`${origin}${path}`);
      assert.equal(response.status, 200, path);
      assert.equal(response.headers.get('content-type'), type, path);
      assert.equal(response.headers.get('x-content-type-options'), 'nosniff', path);
      assert.equal(response.headers.get('content-security-policy'), `${meta}; frame-ancestors 'none'`, path);
      // A part named for its build is the same file for good; the rest is
      // looked at again on every visit.
      const named = Object.values(web.PART).includes(path.slice(1));
      assert.equal(response.headers.get('cache-control'), named ? 'public, max-age=31536000, immutable' : 'no-cache', path);
    }
    // Each file compressed for a browser that takes it, and the same file
    // once unpacked; the font, compressed already, as it is.
    for (const path of Object.keys(types)) {
      const file = readFileSync(join(web.SITE, path === '/' ? 'index.html' : path));
      for (const encoding of ['br', 'gzip']) {
        const response = await fetch(`${origin}${path}`, { headers: { 'accept-encoding': encoding } });
        const packed = path !== `/${web.PART.font}`;
        assert.equal(response.headers.get('content-encoding'), packed ? encoding : null, path);
        assert.equal(response.headers.get('vary'), packed ? 'Accept-Encoding' : null, path);
        assert.equal(response.headers.get('content-type'), types[path], path);
        assert.ok(Number(response.headers.get('content-length')) < file.length || !packed, path);
        assert.ok(Buffer.from(await response.arrayBuffer()).equals(file), path);
      }
    }
    // The page plays under the header's policy, in a real browser.
    const browser = await web.launch();
    try {
      const { page, faults } = await web.openPage(browser, origin);
      const violations = [];
      await page.exposeFunction('violated', (what) => violations.push(what));
      await page.evaluateOnNewDocument(() => document.addEventListener('securitypolicyviolation',
        (e) => window.violated(`${e.effectiveDirective} ${e.blockedURI}`)));
      await page.goto(`${origin}/?seed=6`);
      await web.idleScreen(page);
      await page.keyboard.type('Lee\n');
      await web.waitForText(page, 'Bankroll amount, $ _');
      // Framed by another page it is refused, where a server without the
      // header lets it be framed.
      const framedRuns = async (at) => {
        const framing = await browser.newPage();
        await framing.setContent(`<iframe src="${at}/"></iframe>`, { waitUntil: 'load' });
        const frame = framing.frames().find((f) => f.url().startsWith(at));
        let runs = false;
        if (frame) runs = await web.until('the framed page to start', () => frame.evaluate(() => !!window.blackjackScreen), 5000).catch(() => false);
        await framing.close();
        return runs;
      };
      const plain = await web.serve();
      try {
        assert.equal(await framedRuns(plain.origin), true, 'framed from a plain server');
      } finally {
        await plain.stop();
      }
      assert.equal(await framedRuns(origin), false, 'framed from the game\'s server');
      assert.deepEqual(violations, []);
      assert.deepEqual(faults, []);
    } finally {
      await browser.close();
    }
  } finally {
    served.child.kill('SIGINT');
    await served.ended;
  }
});

test('a port in use is told in one line, and the server ends with an error', async () => {
  const taken = await web.listening();
  const { port } = taken.address();
  try {
    const served = run(port);
    const code = await served.ended;
    assert.notEqual(code, 0);
    assert.equal(served.out.stdout, '', 'no address of someone else\'s server');
    assert.equal(served.out.stderr, `port ${port} is in use; choose another with WEB_PORT=\n`);
  } finally {
    await new Promise((done) => taken.close(done));
  }
});
