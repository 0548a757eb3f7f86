// The page for a player with a screen reader: the screen's words in the
// accessibility tree, without the frames, blocks and card backs, and what
// the game says announced once each, while the keys still reach the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import * as web from './lib.mjs';

const axeSource = readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// What axe, an outside judge of the page's accessibility, finds wrong with
// the page as it stands: each rule broken, with the elements that break it.
async function axeFindings(page) {
  await page.evaluate(await axeSource);
  return page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
}

const shared = web.sharedBrowsers();
const { browsers } = shared;

// Every announcement of the polite live region, in order.
async function listen(page) {
  await page.evaluate(() => {
    const said = document.getElementById('said');
    window.heard = [said.textContent];
    new MutationObserver(() => window.heard.push(said.textContent))
      .observe(said, { childList: true, characterData: true, subtree: true });
  });
}

// The setup and a deal of seed 9, typed as a player with the table focused.
async function playToTheTurn(page) {
  await page.goto(`${shared.origin}/?seed=9`);
  await web.idleScreen(page);
  await listen(page);
  await web.answerSetup(page, 500);
  await web.placeBet(page, 25);
  await web.waitForText(page, 'Hand 1 action');
  await web.idleScreen(page);
}

const SAID = [
  "Type to play: every key goes to the game. Player's Name:",
  "Player's Name: Ann. Bankroll amount, $",
  'Bankroll amount, $ 500. Pause interval (1-9, seconds) :',
  'Pause interval (1-9, seconds) : 1. Parameters okay? (Y/N) :',
  'Checking for mouse driver... Mouse driver version 1.00 detected - you may use the mouse and/or keyboard. ' +
    'Do you wish the mouse to be active? (Y/N) :',
  'Mouse is not active - you may only use keyboard... Do you wish to choose the card backs? (Y/N) :',
  'Ann, choose command - Bet, New deal, ENTER=same bet, Quit',
  'New bet =',
  'New bet = $ 25',
  'Dealer calls for new deal...',
  'Shuffling cards...',
  'I burn the six of clubs',
  // The shoe as it stands once the cards are dealt.
  'Dealing cards... Ann, Hand 1: jack of clubs, ten of hearts, count 20. ' +
    'Dealer: a card face down, jack of diamonds, count 10. Shoe: Deck 47, Burn 1.',
  'Ann, choose Hand 1 action - Hit, ENTER=stand, Double, Split',
];

// Pictures that are no words: frames, blocks, shades, and a card back's
// three equal pattern characters.
const PICTURES = /[\u2500-\u259f]|:::|===|([\u03a6\u00f7\u25a0\u263a\u263b\u2219])\1\1/u;

for (const name of ['chromium', 'firefox']) {
  test(`${name}: what the game says is announced politely, once each, as the player types at the focused table`, async () => {
    const { page, faults } = await web.openPage(browsers[name], shared.origin);
    await playToTheTurn(page);
    const { heard, live, focused } = await page.evaluate(() => ({
      heard: window.heard,
      live: [document.getElementById('said').getAttribute('aria-live'), document.getElementById('said').getAttribute('aria-atomic')],
      focused: [document.activeElement.id, document.activeElement.getAttribute('role')],
    }));
    assert.deepEqual(heard, SAID);
    assert.deepEqual(live, ['polite', 'true']);
    // The keys went to the game from the table itself, a screen reader's
    // application: a reader in its browse mode hands them on.
    assert.deepEqual(focused, ['screen', 'application']);
    const lines = await page.$$eval('#mirror p', (ps) => ps.map((p) => p.textContent));
    assert.equal(lines.length, 25);
    assert.equal(lines[24], 'Dealer - $ 500 Ann - $ 500');
    for (const line of lines) assert.doesNotMatch(line, PICTURES, line);
    // All of the page is inside its main landmark: the keyboard field, the
    // ended text and the rest.
    const outside = await page.evaluate(() => [...document.body.querySelectorAll('*')]
      .filter((e) => e.tagName !== 'SCRIPT' && e.tagName !== 'MAIN' && !e.closest('main')).map((e) => e.id || e.tagName));
    assert.deepEqual(outside, []);
    assert.deepEqual(faults, []);
    await page.close();
  });
}

for (const name of ['chromium', 'firefox']) {
  test(`${name}: axe finds nothing wrong, at the first screen, at the player's turn and once the game has ended`, async () => {
    const first = await web.openPage(browsers[name], shared.origin);
    await first.page.goto(`${shared.origin}/?seed=9`);
    await web.idleScreen(first.page);
    assert.deepEqual(await axeFindings(first.page), [], 'at the name prompt');
    assert.deepEqual(first.faults, []);
    await first.page.close();
    const { page, faults } = await web.openPage(browsers[name], shared.origin);
    await playToTheTurn(page);
    assert.deepEqual(await axeFindings(page), [], "at the player's turn");
    await page.keyboard.press('Enter');
    await web.waitForText(page, 'STRIKE ANY KEY');
    await web.idleScreen(page);
    await page.keyboard.press('Enter');
    await web.waitForText(page, 'choose command');
    await web.idleScreen(page);
    await page.keyboard.press('q');
    await page.waitForFunction(() => !document.getElementById('ended')?.hidden, { timeout: 20000 });
    assert.deepEqual(await axeFindings(page), [], 'once the game has ended');
    assert.deepEqual(faults, []);
    await page.close();
  });
}

for (const name of ['chromium', 'firefox']) {
  test(`${name}: a whole deal is heard with its cards, counts, amounts and bankrolls`, async () => {
    const { page, faults } = await web.openPage(browsers[name], shared.origin);
    await playToTheTurn(page);
    await page.keyboard.press('Enter');
    await web.waitForText(page, 'STRIKE ANY KEY');
    await web.idleScreen(page);
    const heard = await page.evaluate(() => window.heard);
    assert.deepEqual(heard.slice(0, SAID.length), SAID);
    assert.deepEqual(heard.slice(SAID.length), [
      'Ann stands on Hand 1...',
      'Dealer: seven of clubs, jack of diamonds, count 17. Just a moment... Dealer stands...',
      'Dealer has 17 points - Ann has 20 points... Ann has 20 points and wins $ 25 on Hand 1... ' +
        'Hand 1 result: Win $ 25. Dealer result: Lose $ 25. Dealer - $ 475, Ann - $ 525. (STRIKE ANY KEY TO CONTINUE)',
    ]);
    // What is heard is what the table shows: the counts and the bankrolls.
    const shown = await web.idleScreen(page);
    const count = (row) => /Count = (\d+)/.exec(web.rowText(shown, row))[1];
    const words = heard.join(' ');
    assert.match(words, new RegExp(`Dealer: seven of clubs, jack of diamonds, count ${count(1)}\\.`));
    assert.match(words, new RegExp(`Ann, Hand 1: jack of clubs, ten of hearts, count ${count(10)}\\.`));
    const money = /Dealer - \$ (\d+) +Ann - \$ (\d+)/.exec(web.rowText(shown, 25));
    assert.match(words, new RegExp(`Dealer - \\$ ${money[1]}, Ann - \\$ ${money[2]}\\.`));
    assert.deepEqual(faults, []);
    await page.close();
  });
}

test('chromium: the accessibility tree holds the setup\'s prompts and the table\'s labels, counts, bets, bankrolls and prompt', async () => {
  const { page, faults } = await web.openPage(browsers.chromium, shared.origin);
  const cdp = await page.createCDPSession();
  const texts = async () => {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored && n.role?.value === 'StaticText').map((n) => n.name?.value ?? '');
  };
  const roles = async () => {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored).map((n) => `${n.role?.value}: ${n.name?.value ?? ''}`);
  };
  await page.goto(`${shared.origin}/?seed=9`);
  await web.idleScreen(page);
  assert.ok((await texts()).includes("Player's Name: _"), JSON.stringify(await texts()));
  assert.ok((await roles()).some((r) => /^application: Blackjack table/.test(r)), 'the table is an application');

  await playToTheTurn(page);
  const shown = await texts();
  const has = (pattern) => assert.ok(shown.some((t) => pattern.test(t)), `${pattern} in ${JSON.stringify(shown)}`);
  has(/^Dealer Count = 10$/);
  has(/^Ann - Hand 1 Count = 20 Bet \$ 25$/);
  has(/^Dealer - \$ 500 Ann - \$ 500$/);
  has(/^Deck 47 Burn 1$/);
  has(/^jack of clubs ten of hearts$/);  // the player's two cards, once each
  has(/^Ann, choose Hand 1 action - Hit, ENTER=stand, Double, Split$/);
  for (const text of shown) assert.doesNotMatch(text, PICTURES, text);
  assert.deepEqual(faults, []);
  await page.close();
});

// A player who listens and plays by the rules of thumb: split a pair,
// double on 10 or 11, hit below 17; eight deals of seed 4, then the end.
async function listenToAWholeGame(page) {
  await page.goto(`${shared.origin}/?seed=4`);
  await web.idleScreen(page);
  await listen(page);
  await web.answerSetup(page, 500);
  let deals = 0;
  for (let moves = 0; moves < 400; ++moves) {
    const shown = await web.idleScreen(page);
    if (shown.ended) return page.evaluate(() => window.heard);
    const text = web.screenText(shown);
    const hand = (label) => {
      const row = Array.from({ length: 17 }, (_, i) => web.rowText(shown, i + 1)).findIndex((r) => r.includes(label));
      return { count: Number(/Count = *(\d+)/.exec(web.rowText(shown, row + 1))?.[1] ?? 0), cards: web.rowText(shown, row + 2) };
    };
    if (text.includes('STRIKE ANY KEY')) await page.keyboard.press('Enter');
    else if (text.includes('Hand 2 action')) await page.keyboard.press(hand('Hand 2').count < 17 ? 'h' : 'Enter');
    else if (text.includes('Hand 1 action')) {
      const { count, cards } = hand('Hand 1');
      const two = cards[7] !== ' ' && cards[13] === ' ';
      if (two && cards.slice(2, 4) === cards.slice(8, 10)) await page.keyboard.press('s');
      else if (two && (count === 10 || count === 11)) await page.keyboard.press('d');
      else await page.keyboard.press(count < 17 ? 'h' : 'Enter');
    } else if (text.includes('New bet = ?')) await page.keyboard.type('25\n');
    else if (text.includes('choose command')) await page.keyboard.press(deals++ === 8 ? 'q' : deals === 1 ? 'b' : 'Enter');
    else throw new Error(`no prompt the player knows:\n${text}`);
  }
  throw new Error('the game went on and on');
}

for (const name of ['chromium', 'firefox']) {
  test(`${name}: a whole game with a split, a double and busts is heard once each and true when heard, to its end`, async () => {
    const { page, faults } = await web.openPage(browsers[name], shared.origin);
    const heard = await listenToAWholeGame(page);
    const all = heard.join('\n');
    for (const event of ['splits the pair into Hand 1 and Hand 2. Ann, Hand 2:', 'for double', 'Ann has busted', 'Dealer has busted'])
      assert.ok(all.includes(event), `${event} in\n${all}`);
    assert.equal(heard.at(-1), 'The game has ended.');
    assert.equal(heard.filter((h) => h.includes("Player's Name")).length, 2, 'the name prompt, then its answer');
    for (const h of heard) {
      // What waits is heard last; sentences end; nothing twice in one breath.
      if (/action - Hit|ENTER=same bet, Quit/.test(h)) assert.match(h, /(Double|Double, Split|Quit)$/, h);
      assert.doesNotMatch(h, /[A-Za-z0-9] (Dealer - \$|Shoe:|Hand [12] result:|Dealer result:|Ann, Hand|Dealer:)/, h);
      for (const told of ['Shoe:', 'Dealer - $', 'Dealer:']) assert.ok(h.split(told).length <= 2, h);
    }
    // Every payoff tells the markers beside the hands and the dealer.
    const payoffs = heard.filter((h) => h.includes('STRIKE ANY KEY'));
    assert.equal(payoffs.length, 8);
    for (const h of payoffs) assert.match(h, /Hand 1 result: (Win \$ \d+|Lose \$ \d+|Push)\. .*Dealer result: /, h);
    assert.deepEqual(faults, []);
    await page.close();
  });
}
