// Keys, phone keyboards and pastes as a player meets them: the browser keeps
// its shortcuts, a composing keyboard types each word once, and a flood of
// input leaves the game playing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './lib.mjs';

const shared = web.sharedBrowsers();
const { browsers } = shared;

// Every keydown as the page left it: whether it was kept from the browser.
async function watchKeys(page) {
  await page.evaluate(() => {
    window.keysSeen = [];
    // Added after the page's own listener, so it sees what that one did.
    window.addEventListener('keydown', (event) => window.keysSeen.push({ key: event.key, ctrl: event.ctrlKey,
      alt: event.altKey, kept: event.defaultPrevented }));
  });
}

async function chord(page, keys) {
  for (const key of keys) await page.keyboard.down(key);
  for (const key of [...keys].reverse()) await page.keyboard.up(key);
}

async function atNamePrompt(browser, options) {
  const { page, faults } = await web.openPage(browser, shared.origin, options);
  await page.goto(`${shared.origin}/?seed=2`);
  await web.idleScreen(page);
  await web.waitForText(page, "Player's Name: _");
  return { page, faults };
}

// The name field as the game shows it.
const nameShown = (shown) => /Player's Name: (.*?)_? *$/.exec(web.rowText(shown, 1))?.[1] ?? null;

for (const name of ['chromium', 'firefox']) {
  test(`${name}: the browser keeps its shortcuts, and the game takes the PC's keys`, async () => {
    const { page, faults } = await atNamePrompt(browsers[name]);
    await watchKeys(page);
    const shortcuts = [['F5'], ['Control', 'r'], ['Control', 'Equal'], ['Control', 'Minus'], ['Control', 'Digit0'],
      ['F11'], ['F12'], ['Alt', 'ArrowLeft'], ['Control', 'l'], ['Control', 'f'], ['Meta', 'c'], ['Control', 'Shift', 'I']];
    for (const keys of shortcuts) await chord(page, keys);
    const seen = await page.evaluate(() => window.keysSeen.splice(0));
    // Each shortcut's last key went by with nothing kept from the browser.
    const kept = seen.filter((k) => k.kept);
    assert.deepEqual(kept, [], `kept from the browser: ${JSON.stringify(kept)}`);
    assert.ok(seen.length >= shortcuts.length, `${seen.length} keys seen`);
    const shown = await web.idleScreen(page);
    assert.equal(nameShown(shown), '', 'no shortcut typed into the name');

    // The game's own keys are kept from the browser and reach the game.
    for (const key of ['K', 'i', 'm', 'Backspace', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Escape', 'm']) await page.keyboard.press(key);
    const taken = await page.evaluate(() => window.keysSeen.splice(0));
    assert.deepEqual(taken.filter((k) => !k.kept).map((k) => k.key), [], 'every game key kept from the browser');
    assert.equal(nameShown(await web.idleScreen(page)), 'Kim');

    // The keys the game never reads are the browser's: Tab and F6 move on
    // from the table.
    for (const key of ['Tab', 'F6', 'F1', 'F10', 'Home', 'End', 'PageUp', 'PageDown',
      'Insert', 'Delete']) {
      await page.focus('#screen');
      await page.keyboard.press(key);
    }
    const left = await page.evaluate(() => window.keysSeen.splice(0));
    assert.deepEqual(left.filter((k) => k.kept).map((k) => k.key), [], 'every other key left to the browser');
    await page.focus('#screen');
    await page.keyboard.press('Tab');
    assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'screen', 'Tab leaves the table');
    assert.equal(nameShown(await web.idleScreen(page)), 'Kim');
    assert.deepEqual(faults, []);
    await page.close();
  });

  // A phone's keyboard opens on its digits for a number, on its letters for
  // the rest, and the field is large enough that the phone does not zoom.
  test(`${name}: the on-screen keyboard offers digits for the bankroll, the pause and the bet`, async () => {
    const { page, faults } = await atNamePrompt(browsers[name], { width: 844, height: 390, touch: true });
    const field = () => page.$eval('#keyboard', (e) => ({ mode: e.inputMode, px: parseFloat(getComputedStyle(e).fontSize) }));
    const asked = [];
    const look = async (what) => asked.push([what, (await field()).mode]);
    await look('name');
    assert.ok((await field()).px >= 16, `${(await field()).px} px`);
    await page.keyboard.type('Ann\n');
    await web.waitForText(page, 'Bankroll amount');
    await web.idleScreen(page);
    await look('bankroll');
    await page.keyboard.type('500\n');
    await web.waitForText(page, 'Pause interval');
    await web.idleScreen(page);
    await look('pause');
    await page.keyboard.type('1');
    await web.waitForText(page, 'Parameters okay');
    await web.idleScreen(page);
    await look('question');
    for (const keys of ['y', 'n', 'n']) {
      await web.idleScreen(page);
      await page.keyboard.type(keys);
    }
    await web.waitForText(page, 'choose command');
    await page.keyboard.type('b');
    await web.waitForText(page, 'New bet = ?');
    await web.idleScreen(page);
    await look('bet');
    assert.deepEqual(asked, [['name', 'text'], ['bankroll', 'numeric'], ['pause', 'numeric'], ['question', 'text'],
      ['bet', 'numeric']]);
    assert.deepEqual(faults, []);
    await page.close();
  });

  // What an Android keyboard with suggestions, swipe or voice typing, and
  // every CJK input method, sends while a word is composed.
  test(`${name}: a keyboard that composes words types each committed word once`, async () => {
    const { page, faults } = await atNamePrompt(browsers[name], { width: 844, height: 390, touch: true });
    const at = await web.cellCentre(page, 1, 30);
    await page.touchscreen.tap(at.x, at.y);
    await web.until('the on-screen keyboard', () => page.evaluate(() => document.activeElement?.id === 'keyboard'));
    await page.evaluate(() => {
      const field = document.getElementById('keyboard');
      const fire = (type, init) => field.dispatchEvent(type === 'input' ? new InputEvent('input', init)
        : new CompositionEvent(type, init));
      fire('compositionstart', { data: '' });
      for (const word of ['B', 'Bo', 'Bob']) {
        fire('compositionupdate', { data: word });
        fire('input', { inputType: 'insertCompositionText', data: word, isComposing: true });
      }
      fire('compositionend', { data: 'Bob' });
      // Some browsers tell of the committed word once more, after the end.
      fire('input', { inputType: 'insertFromComposition', data: 'Bob' });
    });
    assert.equal(nameShown(await web.idleScreen(page)), 'Bob');
    if (name === 'chromium') {
      // The same through the browser's own input method machinery.
      const cdp = await page.createCDPSession();
      for (const word of [' S', ' Sa', ' Sam']) {
        await cdp.send('Input.imeSetComposition', { text: word, selectionStart: word.length, selectionEnd: word.length });
      }
      await cdp.send('Input.insertText', { text: ' Sam' });
      assert.equal(nameShown(await web.idleScreen(page)), 'Bob Sam');
    }
    assert.deepEqual(faults, []);
    await page.close();
  });

  test(`${name}: a paste of a megabyte and fifteen thousand keys in one go leave the game playing`, async () => {
    const { page, faults } = await atNamePrompt(browsers[name]);
    // A megabyte pasted, from the clipboard where the browser lets a test
    // fill it, and into the on-screen keyboard's field.
    if (name === 'chromium') {
      await page.evaluate(() => {
        const data = new DataTransfer();
        data.setData('text/plain', 'Q'.repeat(1 << 20));
        document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
      });
      // The name takes its 20 letters, as the terminal edition's does.
      assert.equal(nameShown(await web.idleScreen(page)), 'Q'.repeat(20));
      await page.keyboard.press('Escape');
      for (let i = 0; i < 20; ++i) await page.keyboard.press('Backspace');
      assert.equal(nameShown(await web.idleScreen(page)), '');
    }
    await page.evaluate(() => {
      const field = document.getElementById('keyboard');
      field.value = ` ${'Q'.repeat(1 << 20)}`;
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: null }));
    });
    assert.equal(nameShown(await web.idleScreen(page)), 'Q'.repeat(20));
    await page.keyboard.press('Enter');
    await web.waitForText(page, 'Bankroll amount, $ _');
    await web.idleScreen(page);
    // Fifteen thousand keys in one task, faster than any hand.
    await page.evaluate(() => {
      for (let i = 0; i < 15000; ++i) window.dispatchEvent(new KeyboardEvent('keydown', { key: '7', cancelable: true }));
    });
    const shown = await web.idleScreen(page);
    assert.match(web.rowText(shown, 3), /Bankroll amount, \$ 777777_/);
    await page.keyboard.press('Enter');
    await web.waitForText(page, 'Pause interval');
    if (name === 'chromium') {
      // A megabyte typed at once by a phone's keyboard.
      await page.evaluate(() => document.getElementById('keyboard').focus());
      const cdp = await page.createCDPSession();
      await cdp.send('Input.insertText', { text: '5'.repeat(1 << 20) });
      await web.waitForText(page, 'Parameters okay? (Y/N)');
      assert.match(web.rowText(await web.idleScreen(page), 5), /Pause interval \(1-9, seconds\) : 5/);
    }
    assert.deepEqual(faults, []);
    await page.close();
  });
}
