// The page and the terminal edition are twins: the same script of keys and
// clicks, with the same shoe, gives the same screen after every step, cell
// for cell (character, foreground, background and blink).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import * as web from './lib.mjs';

const SCRIPT = new URL('./twin_script.txt', import.meta.url).pathname;
let served;
let browser;
before(async () => {
  served = await web.serve();
  browser = await web.launch();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

test('a scripted game shows the same screen in the page and on the virtual terminal after every step', async () => {
  const lines = readFileSync(SCRIPT, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
  const seed = lines.find((l) => l.startsWith('seed ')).split(' ')[1];
  const steps = lines.filter((l) => !l.startsWith('seed '));
  const native = JSON.parse(execFileSync(process.env.WEB_TWIN, [SCRIPT], { maxBuffer: 1 << 26 })).screens;
  // A screen before each step, and the last one once the game has ended.
  assert.equal(native.length, steps.length + 1);

  const { page, faults } = await web.openPage(browser, served.origin);
  await page.goto(`${served.origin}/?seed=${seed}`);
  const compare = (shown, index, what) => {
    const diff = web.differences(native[index], shown.cells);
    assert.deepEqual(diff, [], `${what}:\n${diff.join('\n')}\n--- the page shows ---\n${web.screenText(shown)}`);
  };
  compare(await web.idleScreen(page), 0, 'before the first step');
  for (let i = 0; i < steps.length; ++i) {
    await web.playStep(page, steps[i]);
    if (i + 1 === steps.length) break;
    compare(await web.idleScreen(page, `the game to take "${steps[i]}"`), i + 1, `after step ${i + 1}, "${steps[i]}"`);
  }
  const last = await web.until('the game to end', async () => {
    const shown = await web.screen(page);
    return shown.ended ? shown : null;
  });
  compare(last, steps.length, 'after the game has ended');
  assert.deepEqual(faults, []);
});
