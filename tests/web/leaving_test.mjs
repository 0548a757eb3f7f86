// Moving about and away: the keyboard's focus is shown where it is, and
// leaving the page asks first only while a game is under way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './lib.mjs';

const shared = web.sharedBrowsers();
const { browsers } = shared;

// The colour of the focus mark.
const MARK = '#55ffff';

for (const name of ['chromium', 'firefox']) {
  test(`${name}: the table shows that it has the keyboard's focus, and Tab takes it to no unseen field`, async () => {
    const { page, faults } = await web.openPage(browsers[name], shared.origin);
    await page.goto(`${shared.origin}/?seed=9`);
    await web.idleScreen(page);
    const tabbable = await page.$$eval('[tabindex], textarea, button, a[href]', (all) => all
      .filter((e) => e.tabIndex >= 0 && e.getClientRects().length > 0).map((e) => e.id));
    assert.deepEqual(tabbable, ['screen'], 'the table is the one place Tab reaches');
    // The table has the focus from the start, as a keyboard finds it.
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'screen');
    const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
    // A band just outside the table's left and top edges.
    const band = { x: Math.max(0, box.x - 4), y: Math.max(0, box.y - 4), width: box.width + 8, height: 8 };
    const colours = (await web.shownColours(page, band)).map(([colour]) => colour);
    assert.ok(colours.includes(MARK), `the focus mark above the table: ${colours.slice(0, 6)}`);
    await page.keyboard.press('Tab');
    assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'keyboard', 'Tab goes to no unseen field');
    assert.deepEqual(faults, []);
    await page.close();
  });
}

// Whether reloading asks first, at a point of the game reached by `play`.
async function reloadAsks(play) {
  const { page, faults } = await web.openPage(browsers.chromium, shared.origin);
  await page.goto(`${shared.origin}/?seed=9`);
  await web.idleScreen(page);
  await play(page);
  let asked = false;
  page.on('dialog', (dialog) => {
    if (dialog.type() === 'beforeunload') asked = true;
    dialog.accept();
  });
  await page.reload();
  await web.idleScreen(page);
  assert.deepEqual(faults, []);
  await page.close();
  return asked;
}

test('chromium: reloading asks first in the middle of a game, not at the first screen nor once the game has ended', async () => {
  const cases = [
    ['at the first screen', async () => {}, false],
    ['in the middle of the setup', async (page) => { await page.keyboard.type('Ann\n'); await web.waitForText(page, 'Bankroll'); }, true],
    ['at the player\'s turn', async (page) => { await web.answerSetup(page, 500); await web.placeBet(page, 25); await web.waitForText(page, 'Hand 1 action'); }, true],
    ['once the game has ended', async (page) => {
      await web.answerSetup(page, 500);
      await web.waitForText(page, 'choose command');
      await web.idleScreen(page);
      await page.keyboard.press('q');
      await page.waitForFunction(() => !document.getElementById('ended')?.hidden, { timeout: 20000 });
    }, false],
  ];
  for (const [when, play, asks] of cases) assert.equal(await reloadAsks(play), asks, when);
});
