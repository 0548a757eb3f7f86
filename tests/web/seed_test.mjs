// The page's address replays a shoe: "?seed=N" as the terminal edition's
// "--seed N", and a seed that is no whole number of up to 15 digits is
// refused in the terminal's words, in one line, with a random shoe played.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './lib.mjs';

const shared = web.sharedBrowsers();
const { browsers } = shared;

const note = (page) => page.$eval('#note', (e) => ({ shown: !e.hidden && e.getClientRects().length > 0, text: e.textContent }));

for (const name of ['chromium', 'firefox']) {
  test(`${name}: a malformed seed is refused in one line, and the game plays on`, async () => {
    const cases = [
      ['%2B1', '+1'],
      ['1e0', '1e0'],
      ['1234567890123456', '1234567890123456'],
      ['', ''],
    ];
    for (const [asked, shown] of cases) {
      const { page, faults } = await web.openPage(browsers[name], shared.origin);
      await page.goto(`${shared.origin}/?seed=${asked}`);
      await web.idleScreen(page);
      await web.waitForText(page, "Player's Name: _");
      assert.deepEqual(await note(page), {
        shown: true,
        text: `The seed must be a whole number of up to 15 digits, not "${shown}": a random shoe is played.`,
      }, asked);
      const height = await page.$eval('#note', (e) => {
        const style = getComputedStyle(e);
        return e.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      });
      const lineHeight = await page.$eval('#note', (e) => parseFloat(getComputedStyle(e).fontSize) * 1.5);
      assert.ok(height <= lineHeight, `one line: ${height} px`);
      // Inside the main landmark, as everything of the page.
      assert.equal(await page.$eval('#note', (e) => !!e.closest('main')), true);
      // Read, it goes once the player plays, and the game goes on.
      await web.answerSetup(page, 500);
      assert.equal((await note(page)).shown, false, 'gone once the player plays');
      assert.deepEqual(faults, []);
      await page.close();
    }
  });

  test(`${name}: a good seed, or none, plays without a word`, async () => {
    for (const address of ['/?seed=9', '/?seed=123456789012345', '/']) {
      const { page, faults } = await web.openPage(browsers[name], shared.origin);
      await page.goto(`${shared.origin}${address}`);
      await web.idleScreen(page);
      await web.waitForText(page, "Player's Name: _");
      assert.equal((await note(page)).shown, false, address);
      assert.deepEqual(faults, []);
      await page.close();
    }
  });
}
