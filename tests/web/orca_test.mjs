// The page with a real screen reader: Orca, in Firefox and in Chromium, as
// a blind player meets it. The first keys typed after the page loads go to
// the game, not to Orca's browse-mode commands, and Orca says what the game
// says. Keys are real X key presses; what is heard is what Orca logs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import * as web from './lib.mjs';
import * as orca from './orca.mjs';

const missing = orca.missingTool();
let served;
before(async () => { if (!missing) served = await web.serve(); });
after(async () => { await served?.stop(); });

// Orca's own words when a key it took for a browse-mode command found
// nothing to go to, and a page it reads in browse mode.
const NAVIGATION = /^(No more|Wrapping to|Page has|Browse mode)/;

for (const name of ['firefox', 'chromium']) {
  test(`${name} with Orca: the first keys go to the game, and a whole deal is heard`, { skip: missing ? `${missing} cannot be installed here` : false }, async () => {
    const reader = await orca.startReader();
    try {
      const browser = await reader.openBrowser(name);
      const [page] = await browser.pages();
      reader.focusWindow();
      const heardBefore = (await reader.said()).length;
      // The address typed as a player types it: the browser then hands the
      // keyboard to the page.
      reader.key('ctrl+l');
      reader.type(`${served.origin}/?seed=9\n`);
      await web.until('the page', async () => page.url().includes('seed=9'));
      await web.idleScreen(page);
      const heard = async () => (await reader.said()).slice(heardBefore);
      await web.until('Orca to say the name prompt', async () => (await heard()).some((s) => s.includes("Player's Name")));
      const steps = [['Ann\n', 'Bankroll amount'], ['500\n', 'Pause interval'], ['1', 'Parameters okay'],
        ['y', 'mouse to be active'], ['n', 'choose the card backs'], ['n', 'choose command'], ['b', 'New bet'],
        ['25\n', 'Hand 1 action'], ['\n', 'STRIKE ANY KEY']];
      for (const [keys, next] of steps) {
        reader.type(keys);
        await web.waitForText(page, next, 20000).catch(async () => {
          assert.fail(`after "${keys.trim()}" the game never showed "${next}"; Orca said ${JSON.stringify(await heard())}`);
        });
        await web.idleScreen(page);
      }
      // Orca's speech comes a moment after the live region changes.
      await web.until('Orca to say the deal\'s end', async () => (await heard()).some((s) => s.includes('STRIKE ANY KEY')));
      const said = await heard();
      const shown = web.screenText(await web.screen(page));
      // Every key typed reached the game: the name, and the bankroll of 500
      // with the bet of 25 won.
      assert.match(shown, /^Ann - Hand 1 /m);
      assert.match(shown, /Ann - \$ 525\b/);
      assert.deepEqual(said.filter((s) => NAVIGATION.test(s)), []);
      const words = said.filter((s) => !s.startsWith('key: '));
      const first = words.findIndex((s) => s.includes("Player's Name"));
      assert.ok(words.slice(0, first).some((s) => /Type to play/.test(s)) || /^Type to play/.test(words[first]),
        `the page's line for a screen reader comes first: ${JSON.stringify(words)}`);
      assert.equal(words.filter((s) => /Player's Name:$/.test(s)).length, 1, JSON.stringify(words));
      assert.ok(words.some((s) => /Dealer has 17 points - Ann has 20 points/.test(s)), JSON.stringify(words));
    } finally {
      // What Orca said, kept where asked for a look of one's own.
      if (process.env.ORCA_SAID) await writeFile(`${process.env.ORCA_SAID}.${name}.json`, JSON.stringify(await reader.said(), null, 1));
      await reader.stop();
    }
  });
}
