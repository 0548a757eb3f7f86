// Whole games in the page, from the setup to the question of another game,
// played by keyboard alone, by mouse, and by touch.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './lib.mjs';

const shared = web.sharedBrowser();

// Where a text stands on the table (above the message area), 1-based.
function find(shown, text, lastRow = 17) {
  for (let row = 1; row <= lastRow; ++row) {
    const col = web.rowText(shown, row).indexOf(text);
    if (col >= 0) return { row, col: col + 1 };
  }
  return null;
}
const centreOf = (at, text) => ({ row: at.row, col: at.col + Math.floor(text.length / 2) });
const says = (shown, text) => web.screenText(shown).includes(text);

const PROMPTS = ["Player's Name: _", 'Bankroll amount, $ _', 'Pause interval (1-9, seconds) : _',
  'Parameters okay? (Y/N) :', 'mouse to be active? (Y/N) :', 'choose the card backs? (Y/N) :',
  'Current selections okay? (Y/N) :', 'Choose card back color', 'Choose desired card back', 'A:\\>',
  'choose command', 'New bet = ?', 'Hand 1 action', 'Hand 2 action', 'STRIKE ANY KEY', 'play again? (Y/N) :'];

// The prompt the game waits on: the lowest on the screen that is not yet
// answered.
function currentPrompt(shown) {
  let best = null;
  for (let row = 1; row <= web.ROWS; ++row) {
    const line = web.rowText(shown, row);
    for (const prompt of PROMPTS) {
      const at = line.indexOf(prompt);
      if (at < 0) continue;
      if (prompt.endsWith(':') && /^ *[YyNn]/.test(line.slice(at + prompt.length))) continue;
      best = prompt;
    }
  }
  return best;
}

// Plays until the game asks for another game, answering each prompt through
// `player`; returns the prompts seen on the way.
async function playWholeGame(page, player) {
  const seen = new Set();
  for (let moves = 0; moves < 400; ++moves) {
    const shown = await web.idleScreen(page);
    const prompt = currentPrompt(shown);
    assert.ok(prompt, `no prompt the player knows:\n${web.screenText(shown)}`);
    seen.add(prompt);
    if (prompt === 'play again? (Y/N) :') return seen;
    await player(prompt, shown, seen);
  }
  throw new Error('the game went on and on');
}

// The player's own hand total on its Count line.
function handCount(shown, label) {
  const at = find(shown, label, 17);
  const line = at ? web.rowText(shown, at.row) : '';
  const count = /Count = *(\d+)/.exec(line);
  return count ? Number(count[1]) : 0;
}

test('a whole game by keyboard alone', async () => {
  const { page, faults } = await web.openPage(shared.browser, shared.origin);
  await page.goto(`${shared.origin}/?seed=3`);
  const keys = page.keyboard;
  const seen = await playWholeGame(page, async (prompt, shown, seen) => {
    switch (prompt) {
      case "Player's Name: _": return keys.type('Kim\n');
      case 'Bankroll amount, $ _': return keys.type('10\n');
      case 'Pause interval (1-9, seconds) : _': return keys.type('1');
      case 'Parameters okay? (Y/N) :': return keys.type('y');
      case 'mouse to be active? (Y/N) :': return keys.type('n');
      case 'choose the card backs? (Y/N) :': return keys.type(seen.has('Choose card back color') ? 'n' : 'y');
      case 'Choose card back color': await keys.press('ArrowRight'); return keys.press('Enter');
      case 'Choose desired card back': await keys.press('ArrowDown'); await keys.press('ArrowRight'); return keys.press('Enter');
      case 'Current selections okay? (Y/N) :': return keys.type('y');
      case 'choose command': return keys.press(seen.has('New bet = ?') ? 'Enter' : 'b');
      case 'New bet = ?': return keys.type('10\n');
      case 'Hand 1 action': return keys.press(handCount(shown, 'Hand 1') < 13 ? 'h' : 'Enter');
      case 'Hand 2 action': return keys.press('Enter');
      case 'A:\\>': return keys.press('Escape');
      default: return keys.press('Space');
    }
  });
  for (const prompt of ['Choose card back color', 'choose command', 'New bet = ?', 'Hand 1 action', 'STRIKE ANY KEY']) {
    assert.ok(seen.has(prompt), `the game never showed "${prompt}"`);
  }
  await keys.type('n');
  const last = await web.until('the page to say the game has ended', () => web.screen(page).then((s) => (s.ended ? s : null)));
  assert.ok(last.ended);
  assert.equal(await page.$eval('#ended-text', (e) => e.textContent), 'The game has ended.');
  // Another game is a fresh start of the program.
  await page.click('#again');
  await web.waitForText(page, "Player's Name: _");
  assert.deepEqual(faults, []);
});

test('a whole game by mouse, with the concealment screen called up by both buttons and by the middle one', async () => {
  const { page, faults } = await web.openPage(shared.browser, shared.origin);
  await page.goto(`${shared.origin}/?seed=11`);
  const keys = page.keyboard;
  let concealed = 0;
  let prompts = 0;
  const clickText = async (shown, text) => {
    const at = find(shown, text);
    assert.ok(at, `no "${text}" on the table:\n${web.screenText(shown)}`);
    const { row, col } = centreOf(at, text);
    await web.click(page, row, col);
  };
  const seen = await playWholeGame(page, async (prompt, shown, seen) => {
    switch (prompt) {
      // The setup and the amount of a bet are typed: the game reads them
      // from the keyboard alone.
      case "Player's Name: _": return keys.type('Max\n');
      case 'Bankroll amount, $ _': return keys.type('10\n');
      case 'Pause interval (1-9, seconds) : _': return keys.type('1');
      case 'Parameters okay? (Y/N) :': return keys.type('y');
      case 'mouse to be active? (Y/N) :': return keys.type('y');
      case 'choose the card backs? (Y/N) :': return keys.type('n');
      case 'New bet = ?': return keys.type('10\n');
      case 'A:\\>': {
        ++prompts;
        const hook = await web.screen(page);
        assert.ok(hook.pointerHidden === false, 'the browser pointer shows on the concealment screen');
        return web.click(page, 10, 40);
      }
      case 'choose command':
        if (concealed++ === 0) {
          assert.ok((await web.screen(page)).pointerHidden, "the game's pointer stands in for the browser's");
          return web.playStep(page, 'chord 3 70');
        }
        // The middle button alone is the concealment key too.
        if (concealed === 2) return web.click(page, 3, 70, 'middle');
        return clickText(shown, seen.has('New bet = ?') ? 'ENTER' : 'BET');
      case 'Hand 1 action':
      case 'Hand 2 action':
        return clickText(shown, handCount(shown, prompt.slice(0, 6)) < 13 ? 'HIT' : 'ENTER');
      default: return web.click(page, 10, 40);
    }
  });
  for (const prompt of ['A:\\>', 'choose command', 'Hand 1 action', 'STRIKE ANY KEY']) {
    assert.ok(seen.has(prompt), `the game never showed "${prompt}"`);
  }
  assert.equal(prompts, 2, 'both buttons, then the middle one, call up the concealment screen');
  // No context menu over the grid: the right button is the game's.
  const prevented = await page.evaluate(() => {
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 });
    return !document.getElementById('screen').dispatchEvent(event);
  });
  assert.ok(prevented, 'the context menu is not kept off the grid');
  await keys.type('n');
  await web.until('the game to end', () => web.screen(page).then((s) => s.ended));
  assert.deepEqual(faults, []);
});

test('a whole game by touch, typing on the on-screen keyboard', async () => {
  const { page, faults } = await web.openPage(shared.browser, shared.origin, { width: 800, height: 600, touch: true });
  await page.goto(`${shared.origin}/?seed=6`);
  const cdp = await page.createCDPSession();
  const tap = async (row, col, fingers = 1) => {
    const { x, y } = await web.cellCentre(page, row, col);
    const touchPoints = Array.from({ length: fingers }, (_, i) => ({ x: x + i * 12, y, id: i }));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const keyboardOpen = () => page.evaluate(() => document.activeElement?.id === 'keyboard');
  const typeOnScreen = async (text) => {
    if (!(await keyboardOpen())) await tap(10, 40);
    assert.ok(await keyboardOpen(), 'a tap on a typing field opens the on-screen keyboard');
    for (const ch of text) await cdp.send('Input.insertText', { text: ch });
  };
  let concealed = 0;
  const tapText = async (shown, text) => {
    const at = find(shown, text);
    assert.ok(at, `no "${text}" on the table:\n${web.screenText(shown)}`);
    const { row, col } = centreOf(at, text);
    await tap(row, col);
  };
  const seen = await playWholeGame(page, async (prompt, shown, seen) => {
    switch (prompt) {
      case "Player's Name: _": return typeOnScreen('Liv\n');
      case 'Bankroll amount, $ _': return typeOnScreen('10\n');
      case 'Pause interval (1-9, seconds) : _': return typeOnScreen('1');
      case 'Parameters okay? (Y/N) :': return typeOnScreen('y');
      case 'mouse to be active? (Y/N) :': return typeOnScreen('y');
      case 'choose the card backs? (Y/N) :': return typeOnScreen('n');
      case 'New bet = ?': return typeOnScreen('10\n');
      case 'A:\\>': return tap(10, 40);
      case 'choose command':
        assert.equal(await keyboardOpen(), false, 'the on-screen keyboard stays closed while the game waits for commands');
        if (concealed++ === 0) return tap(3, 70, 2);
        return tapText(shown, seen.has('New bet = ?') ? 'ENTER' : 'BET');
      case 'Hand 1 action':
      case 'Hand 2 action':
        return tapText(shown, handCount(shown, prompt.slice(0, 6)) < 13 ? 'HIT' : 'ENTER');
      default: return tap(10, 40);
    }
  });
  for (const prompt of ['A:\\>', 'choose command', 'New bet = ?', 'Hand 1 action', 'STRIKE ANY KEY']) {
    assert.ok(seen.has(prompt), `the game never showed "${prompt}"`);
  }
  await typeOnScreen('n');
  await web.until('the game to end', () => web.screen(page).then((s) => s.ended));
  assert.deepEqual(faults, []);
});
