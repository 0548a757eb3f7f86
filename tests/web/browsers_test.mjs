// A browser that lacks a command the tests need ends them at once, in one
// line that names the browser, its version and the command: one that
// refuses it, and one that never answers (a navigation held by the server).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { launchFirefox, serve, FIREFOX_COMMANDS } from './lib.mjs';

const firefox = process.env.FIREFOX ?? '/usr/bin/firefox-esr';
const version = execFileSync(firefox, ['--version'], { encoding: 'utf8' }).match(/(\d+(\.\d+)+)/)[1];

test('a Firefox lacking a command the tests need fails at once, in one line', async () => {
  const served = await serve({ held: ['/held.html'] });
  try {
    const cases = [
      ['emulation.setNoSuchOverride', (context) => ({ contexts: [context] }), 'unknown command'],
      ['browsingContext.navigate', (context) => ({ context, url: `${served.origin}/held.html`, wait: 'complete' }),
        'no answer in 2 s'],
    ];
    for (const [command, params, why] of cases) {
      await assert.rejects(launchFirefox({}, { commands: { ...FIREFOX_COMMANDS, [command]: params }, seconds: 2 }),
        (error) => {
          assert.equal(error.message.split('\n').length, 1, error.message);
          assert.match(error.message, new RegExp(`^Firefox ${version.replace(/\./g, '\\.')}\\S* lacks the WebDriver BiDi command ${command}\\b`));
          assert.ok(error.message.includes(why), error.message);
          return true;
        });
    }
  } finally {
    await served.stop();
  }
});
