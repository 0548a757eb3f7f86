// The page and the terminal edition are twins: the same script of keys and
// clicks, with the same shoe, gives the same screen after every step, cell
// for cell (character, foreground, background and blink).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import * as web from './lib.mjs';

const SCRIPT = new URL('./twin_script.txt', import.meta.url).pathname;
const shared = web.sharedBrowsers();
const { browsers } = shared;

const lines = readFileSync(SCRIPT, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
const seed = lines.find((l) => l.startsWith('seed ')).split(' ')[1];
const steps = lines.filter((l) => !l.startsWith('seed '));
let native = null;
const nativeScreens = () => {
  native ??= JSON.parse(execFileSync(process.env.WEB_TWIN, [SCRIPT], { maxBuffer: 1 << 26 })).screens;
  return native;
};

for (const name of ['chromium', 'firefox']) {
  test(`a scripted game shows the same screen in ${name} and on the virtual terminal after every step`, async () => {
    const expected = nativeScreens();
    // A screen before each step, and the last one once the game has ended.
    assert.equal(expected.length, steps.length + 1);
    const { page, faults } = await web.openPage(browsers[name], shared.origin);
    await page.goto(`${shared.origin}/?seed=${seed}`);
    const compare = (shown, index, what) => {
      const diff = web.differences(expected[index], shown.cells);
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
}
