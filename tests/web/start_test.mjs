// The page's start: the first screen painted before the game has loaded is
// the game's own, and a game that cannot load says why, in one sentence,
// with a way to try again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './lib.mjs';

const browsers = web.bothBrowsers();

test('the first screen in the page is the one the game draws first, cell for cell', async () => {
  const html = readFileSync(join(web.SITE, 'index.html'), 'utf8');
  const { runs } = JSON.parse(/<script type="application\/json" id="first-screen">([^<]*)<\/script>/.exec(html)[1]);
  const cells = [];
  for (let i = 0; i < runs.length; i += 2) cells.push(...new Array(runs[i]).fill(runs[i + 1]));
  // The native twin's screen before the first step of its scripted game.
  const script = new URL('./twin_script.txt', import.meta.url).pathname;
  const native = JSON.parse(execFileSync(process.env.WEB_TWIN, [script], { maxBuffer: 1 << 26 })).screens[0];
  assert.deepEqual(web.differences(native, cells), []);
  assert.match(web.rowText({ cells }, 1), /Player's Name: _/);
});

test('the page says what it is to a search engine, in one short description', () => {
  const html = readFileSync(join(web.SITE, 'index.html'), 'utf8');
  const found = /<meta name="description" content="([^"]*)">/.exec(html);
  assert.ok(found, 'a meta description');
  // Search results show about 150 characters of it.
  assert.ok(found[1].length >= 50 && found[1].length <= 160, found[1]);
  assert.match(found[1], /^Blackjack\b/);
});

const game = () => readFileSync(join(web.SITE, web.PART.game));
// The game's own file, whole, with garbage over a stretch of its code.
function damaged() {
  const bytes = Buffer.from(game());
  bytes.fill(0xff, bytes.length >> 1, (bytes.length >> 1) + 64);
  return bytes;
}

// Each way the game can fail to load, and the reason the player reads.
const FAULTS = [
  { what: 'a missing blackjack.wasm', replaced: { [`/${web.PART.game}`]: { status: 404, body: 'not here' } },
    says: /^The game could not be loaded: blackjack\.wasm is missing on the server\.$/ },
  { what: 'a blackjack.wasm damaged on the server', replaced: { [`/${web.PART.game}`]: { status: 200, body: damaged() } },
    says: /^The game could not be loaded: blackjack\.wasm is damaged\.$/ },
  { what: 'a blackjack.wasm cut short on the server', replaced: { [`/${web.PART.game}`]: { status: 200, body: game().subarray(0, 20000) } },
    says: /^The game could not be loaded: blackjack\.wasm on the server is cut short\.$/ },
  { what: 'a server error for blackjack.wasm', replaced: { [`/${web.PART.game}`]: { status: 500, body: '' } },
    says: /^The game could not be loaded: the server answered 500 for blackjack\.wasm\.$/ },
  { what: 'a missing blackjack.js', replaced: { [`/${web.PART.loader}`]: { status: 404, body: '' } },
    says: /^The game could not be loaded: blackjack\.js could not be read from the server\.$/ },
  // A captive portal, or a server that answers every address with its index.
  { what: 'a web page served for blackjack.js',
    replaced: { [`/${web.PART.loader}`]: { status: 200, type: 'text/html', body: readFileSync(join(web.SITE, 'index.html')) } },
    says: /^The game could not be loaded: the server sent a web page in place of blackjack\.js\.$/, noted: /Unexpected token|expected expression/ },
  { what: 'a download of blackjack.wasm broken off', replaced: { [`/${web.PART.game}`]: { cut: 20000 } },
    says: /^The game could not be loaded: the download of blackjack\.wasm was broken off\.$/, noted: /Failed to read data from the ReadableStream/ },
  { what: 'a brotli download of blackjack.wasm broken off', replaced: { [`/${web.PART.game}`]: { cut: 20000, encoding: 'br' } },
    says: /^The game could not be loaded: the download of blackjack\.wasm was broken off\.$/, noted: /Failed to read data from the ReadableStream/ },
  { what: 'a download of blackjack.wasm that stalls', replaced: { [`/${web.PART.game}`]: { stall: 20000 } },
    says: /^The game could not be loaded: the download stalled, nothing came for 15 seconds\.$/ },
  { what: 'a download of blackjack.js that stalls', replaced: { [`/${web.PART.loader}`]: { stall: 1000 } },
    says: /^The game could not be loaded: the download stalled, nothing came for 15 seconds\.$/ },
];

for (const name of ['chromium', 'firefox']) {
  for (const fault of FAULTS) {
    test(`${name}: ${fault.what} is told in one sentence, and trying again plays once it is back`, async () => {
      const replaced = { ...fault.replaced };
      const served = await web.serve({ replaced });
      try {
        const { page, faults } = await web.openPage(browsers[name], served.origin);
        // A stalled file holds the page's load event back.
        await page.goto(`${served.origin}/?seed=4`, { waitUntil: 'domcontentloaded' });
        await web.until('the sentence', () => page.evaluate(() => !document.getElementById('failed').hidden));
        const told = await page.evaluate(() => ({
          text: document.querySelector('#failed p').textContent,
          button: document.querySelector('#failed button').textContent,
          focused: document.activeElement === document.querySelector('#failed button'),
          role: document.getElementById('failed').getAttribute('role'),
        }));
        assert.match(told.text, fault.says);
        // As seen: the sentence reads at 4.5:1 at least against what is
        // under it, and no table with a prompt to answer is left around it.
        const box = await page.$eval('#failed p', (p) => { const r = p.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
        const [[under], ...inks] = await web.shownColours(page, box);
        const ink = inks.map(([colour]) => colour).sort((a, b) => web.contrast(b, under) - web.contrast(a, under))[0];
        assert.ok(web.contrast(ink, under) >= 4.5, `${ink} on ${under}: ${web.contrast(ink, under).toFixed(2)}:1`);
        const whole = await web.shownColours(page, { x: 0, y: 0, width: 1000, height: 700 });
        assert.deepEqual(whole.filter(([colour]) => colour === '#00aa00'), [], 'the cloth of the table is gone');
        assert.deepEqual([told.button, told.focused, told.role], ['Try again', true, 'alert']);
        // The browser notes the failed file itself; nothing else goes wrong.
        assert.deepEqual(faults.filter((f) => !/Failed to load resource|status of (404|500)|failed: .*blackjack\.\S*(js|wasm)/.test(f) &&
          !fault.noted?.test(f)), []);
        for (const path of Object.keys(fault.replaced)) delete replaced[path];
        await page.click('#failed button');
        await web.waitForText(page, "Player's Name: _");
        assert.equal((await web.idleScreen(page)).idle, true);
        await page.close();
      } finally {
        await served.stop();
      }
    });
  }
}
