// The page among other tabs, for a player who wants no motion, and on
// paper: the game's time stands still while nobody sees it, the turn
// markers stand still without motion, and the whole table prints on one
// sheet.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './lib.mjs';

const shared = web.sharedBrowsers();
const { browsers } = shared;

// The page hidden or shown as a browser tells it: its visibility, then the
// event.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

const grid = async (page) => (await web.screen(page)).cells.join(',');

for (const name of ['chromium', 'firefox']) {
  test(`${name}: the game's time stands still while the page is hidden, and goes on where it was when shown`, async () => {
    const { page, faults } = await web.openPage(browsers[name], shared.origin);
    await page.goto(`${shared.origin}/?seed=9`);
    await web.idleScreen(page);
    await web.answerSetup(page, 500);
    await web.placeBet(page, 25);
    // The new deal's message, its pause of a second, the shuffle, the burn
    // and the deal: hidden as the shuffle begins.
    await web.waitForText(page, 'Shuffling cards...');
    await setHidden(page, true);
    // The screen handed over last is drawn at the next frame.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const atHiding = await grid(page);
    const hiddenAt = await page.evaluate(() => Module.page.now());
    // Well past the shuffle, the burn's pause and the deal.
    await new Promise((resolve) => setTimeout(resolve, 5000));
    assert.ok(await grid(page) === atHiding, 'nothing moved while hidden');
    assert.ok(await page.evaluate((at) => Module.page.now() - at < 1, hiddenAt), 'the game\'s clock stood still');
    assert.doesNotMatch(web.screenText(await web.screen(page)), /Dealing cards|Hand 1 action/);
    await setHidden(page, false);
    await web.waitForText(page, 'Hand 1 action');
    assert.deepEqual(faults, []);
    await page.close();
  });

  test(`${name}: without motion the turn marker stands still and shows`, async () => {
    // Chromium is told on the page; Firefox is started with the setting.
    const firefox = name === 'firefox' ? await web.launchFirefox({ 'ui.prefersReducedMotion': 1 }) : null;
    const { page, faults } = await web.openPage(firefox ?? browsers[name], shared.origin);
    if (!firefox) await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(`${shared.origin}/?seed=9`);
    await web.idleScreen(page);
    await web.answerSetup(page, 500);
    await web.placeBet(page, 25);
    await web.waitForText(page, 'Hand 1 action');
    await web.idleScreen(page);
    const layer = () => page.$eval('#blink', (e) => ({
      blinking: e.classList.contains('blinking'),
      animation: getComputedStyle(e).animationName,
      visibility: getComputedStyle(e).visibility,
      opacity: getComputedStyle(e).opacity,
    }));
    assert.deepEqual(await layer(), { blinking: true, animation: 'none', visibility: 'visible', opacity: '1' });
    // With motion, the same marker blinks.
    if (!firefox) {
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
      assert.equal((await layer()).animation, 'blink');
    }
    assert.deepEqual(faults, []);
    await page.close();
    await firefox?.close();
  });

  // An A4 or Letter sheet inside 12 mm margins, at the 96 pixels an inch
  // of CSS: the smaller of the two.
  test(`${name}: printed, the whole table fits one A4 or Letter sheet`, async (t) => {
    const { page, faults } = await web.openPage(browsers[name], shared.origin, { width: 1480, height: 840 });
    await page.goto(`${shared.origin}/?seed=9`);
    await web.idleScreen(page);
    await web.answerSetup(page, 500);
    try {
      await page.emulateMediaType('print');
    } catch {
      // A browser that cannot be shown as printed is given the page's
      // print rules for the screen, as they are written.
      t.diagnostic('the print rules applied to the screen');
      await page.evaluate(() => {
        const sheet = [...document.styleSheets].find((s) => [...s.cssRules].some((r) => r.media?.mediaText === 'print'));
        const print = [...sheet.cssRules].find((r) => r.media?.mediaText === 'print');
        for (const rule of [...print.cssRules]) sheet.insertRule(rule.cssText, sheet.cssRules.length);
      });
    }
    const mm = 96 / 25.4;
    const sheet = { width: (210 - 24) * mm, height: (279.4 - 24) * mm };
    const box = await page.$eval('#screen', (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    });
    assert.ok(box.left >= 0 && box.top >= 0, JSON.stringify(box));
    assert.ok(box.right <= sheet.width + 0.5 && box.bottom <= sheet.height + 0.5, `${JSON.stringify(box)} on ${JSON.stringify(sheet)}`);
    // The grid keeps its proportions, and nothing of it is cut.
    const { width, height } = await page.$eval('#screen', (e) => ({ width: e.width, height: e.height }));
    assert.ok(Math.abs(box.width / box.height - width / height) < 0.01, `${box.width}x${box.height} for ${width}x${height}`);
    // The table prints alone: the mark of the keyboard's focus round it is
    // for the screen.
    for (const band of [{ x: box.right, y: 0, width: 4, height: box.bottom + 4 }, { x: 0, y: box.bottom, width: box.right + 4, height: 4 }]) {
      const colours = (await web.shownColours(page, band)).map(([colour]) => colour);
      assert.ok(!colours.includes('#55ffff'), `the focus mark printed beside the table: ${colours.slice(0, 6)}`);
    }
    if (name === 'chromium') {
      for (const format of ['A4', 'Letter']) {
        const pdf = Buffer.from(await page.pdf({ format })).toString('latin1');
        assert.equal((pdf.match(/\/Type\s*\/Page\b/g) ?? []).length, 1, `${format}: one sheet`);
      }
    }
    assert.deepEqual(faults, []);
    await page.close();
  });
}
