// The table fills the window: the largest cell of whole device pixels that
// fits, on desktops and on phones held sideways, at the screens' own pixel
// densities; a phone held upright is asked to turn; and zoom stays the
// player's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './lib.mjs';

const shared = web.sharedBrowser();

const SIZES = [
  { width: 1366, height: 768, dpr: 1 }, { width: 1280, height: 800, dpr: 1 }, { width: 1920, height: 1080, dpr: 1 },
  { width: 1536, height: 864, dpr: 1.25 }, { width: 1440, height: 900, dpr: 2 },
  { width: 844, height: 390, dpr: 3, touch: true }, { width: 915, height: 412, dpr: 2.625, touch: true },
  { width: 740, height: 360, dpr: 4, touch: true }, { width: 667, height: 375, dpr: 2, touch: true },
];

const turnShown = (page) => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');

test('the grid fills at least 90 % of the window\'s width or height at common desktop and phone sizes', async (t) => {
  const { page, faults } = await web.openPage(shared.browser, shared.origin);
  await page.goto(`${shared.origin}/?seed=8`);
  await web.idleScreen(page);
  for (const size of SIZES) {
    await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.dpr,
      hasTouch: !!size.touch, isMobile: !!size.touch });
    await web.idleScreen(page);
    const fill = await web.checkGrid(page, size);
    const name = `${size.width}x${size.height} at ${size.dpr}${size.touch ? ', touch' : ''}`;
    t.diagnostic(`${name}: ${(fill.width * 100).toFixed(1)} % of the width, ${(fill.height * 100).toFixed(1)} % of the height`);
    assert.ok(Math.max(fill.width, fill.height) >= 0.9, `${name}: ${JSON.stringify(fill)}`);
    assert.equal(await turnShown(page), false, `${name}: nobody is asked to turn a window held sideways`);
  }
  assert.deepEqual(faults, []);
});

test('firefox: the grid fills the window alike at desktop sizes and densities', async (t) => {
  const browser = await web.launchFirefox();
  try {
    const { page, faults } = await web.openPage(browser, shared.origin);
    await page.goto(`${shared.origin}/?seed=8`);
    await web.idleScreen(page);
    for (const size of SIZES.filter((s) => !s.touch)) {
      await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.dpr });
      await web.idleScreen(page);
      const fill = await web.checkGrid(page, size);
      t.diagnostic(`firefox ${size.width}x${size.height} at ${size.dpr}: ${(fill.width * 100).toFixed(1)} % of the width, ${(fill.height * 100).toFixed(1)} % of the height`);
      assert.ok(Math.max(fill.width, fill.height) >= 0.9, JSON.stringify(fill));
    }
    assert.deepEqual(faults, []);
  } finally {
    await browser.close();
  }
});

test('a phone held upright is asked to turn, and offered full screen held sideways', async (t) => {
  const { page, faults } = await web.openPage(shared.browser, shared.origin, { width: 390, height: 844, touch: true });
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await page.goto(`${shared.origin}/?seed=8`);
  await web.idleScreen(page);
  const fill = await web.checkGrid(page, { width: 390, height: 844, dpr: 3 });
  t.diagnostic(`390x844 at 3, upright: ${(fill.width * 100).toFixed(1)} % of the width`);
  assert.ok(fill.width >= 0.9, JSON.stringify(fill));
  assert.equal(await turnShown(page), true, 'the page asks to turn the phone');
  const text = await page.$eval('#turn', (e) => e.textContent);
  assert.match(text, /Turn the screen on its side/);
  await page.evaluate(() => {
    window.asked = [];
    document.documentElement.requestFullscreen = async () => { window.asked.push('fullscreen'); };
    screen.orientation.lock = async (how) => { window.asked.push(how); };
  });
  const button = await page.$('#turn-button');
  await button.tap();
  await web.until('full screen asked for', () => page.evaluate(() => window.asked.length === 2));
  assert.deepEqual(await page.evaluate(() => window.asked), ['fullscreen', 'landscape']);
  // Turned, the question goes.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await web.idleScreen(page);
  await web.until('the question gone', async () => !(await turnShown(page)));
  assert.deepEqual(faults, []);
});

// Held upright, a tablet is asked in the same words, and only where turning
// gives a larger table.
test('a tablet held upright is asked to turn the screen, a window that turning would not enlarge is not', async () => {
  const cases = [
    { width: 820, height: 1180, asked: true },
    { width: 800, height: 850, asked: false },
  ];
  for (const { width, height, asked } of cases) {
    const { page, faults } = await web.openPage(shared.browser, shared.origin, { width, height, touch: true });
    await page.goto(`${shared.origin}/?seed=8`);
    await web.idleScreen(page);
    assert.equal(await turnShown(page), asked, `${width}x${height}`);
    const text = await page.$eval('#turn', (e) => e.textContent);
    assert.doesNotMatch(text, /phone/);
    assert.deepEqual(faults, []);
    await page.close();
  }
});

test('zoom is left to the player: the page does not forbid it', async () => {
  const { page, faults } = await web.openPage(shared.browser, shared.origin, { width: 844, height: 390, touch: true });
  await page.goto(`${shared.origin}/`);
  await web.idleScreen(page);
  const { viewport, touchAction } = await page.evaluate(() => ({
    viewport: document.querySelector('meta[name=viewport]').content,
    touchAction: getComputedStyle(document.getElementById('screen')).touchAction,
  }));
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
  assert.ok(['auto', 'manipulation', 'pinch-zoom'].includes(touchAction) || touchAction.includes('pinch-zoom'), touchAction);
  assert.deepEqual(faults, []);
});
