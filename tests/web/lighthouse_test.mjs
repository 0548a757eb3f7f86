// Lighthouse's verdict on the page served as a production server serves it
// (`make web-serve`), in Debian's Chromium: on a desktop, performance 95 or
// more, and on a phone 100 in every category; on both, no audit failed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { promisify } from 'node:util';
import * as web from './lib.mjs';

const LIGHTHOUSE = new URL('./node_modules/.bin/lighthouse', import.meta.url).pathname;
const SERVE = new URL('../../web/serve.py', import.meta.url).pathname;
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
// Lighthouse 12 cannot read one part of newer Chromiums' traces: the audits
// built on it report that error, whatever the page, and are no verdict.
const TRACE_UNREAD = /frame_sequence/;

async function audit(origin, preset) {
  const { stdout } = await promisify(execFile)(process.execPath, [LIGHTHOUSE, `${origin}/`, '--quiet', '--output=json',
    '--output-path=stdout', `--chrome-flags=--headless=new --no-sandbox --disable-gpu`, ...(preset ? [`--preset=${preset}`] : [])],
  { env: { ...process.env, CHROME_PATH: CHROMIUM }, maxBuffer: 1 << 28 });
  return JSON.parse(stdout);
}

// The audits that failed: each that has a verdict and not a full one.
const failed = (report) => Object.values(report.audits)
  .filter((a) => ['binary', 'metricSavings'].includes(a.scoreDisplayMode) && a.score !== null && a.score < 1)
  .map((a) => `${a.id}: ${a.displayValue ?? a.score}`);
const unread = (report) => Object.values(report.audits).filter((a) => a.scoreDisplayMode === 'error');

test('Lighthouse: performance 95 or more on a desktop, 100 in every category on a phone, no audit failed', async (t) => {
  if (!existsSync(LIGHTHOUSE) || !existsSync(CHROMIUM)) {
    t.skip('lighthouse or chromium is not installed');
    return;
  }
  const port = await web.freePort();
  const server = spawn('python3', [SERVE, web.SITE, String(port)], { stdio: 'ignore' });
  const origin = `http://127.0.0.1:${port}`;
  try {
    await web.until('the server', () => fetch(`${origin}/`).then((r) => r.ok, () => false));
    for (const [device, preset, least] of [['desktop', 'desktop', { performance: 0.95 }], ['phone', null, {}]]) {
      const report = await audit(origin, preset);
      const scores = Object.fromEntries(Object.values(report.categories).map((c) => [c.id, c.score]));
      t.diagnostic(`${device}: ${JSON.stringify(scores)}; largest contentful paint ${report.audits['largest-contentful-paint'].displayValue}, ` +
        `first contentful paint ${report.audits['first-contentful-paint'].displayValue}`);
      for (const category of ['performance', 'accessibility', 'best-practices', 'seo']) {
        assert.ok(scores[category] >= (least[category] ?? 1), `${device} ${category}: ${scores[category]}`);
      }
      assert.deepEqual(failed(report), [], device);
      const errors = unread(report);
      assert.deepEqual(errors.filter((a) => !TRACE_UNREAD.test(a.errorMessage)).map((a) => `${a.id}: ${a.errorMessage}`), [], device);
      if (errors.length) t.diagnostic(`${device}: not read from the trace by this Lighthouse: ${errors.map((a) => a.id).join(', ')}`);
    }
  } finally {
    server.kill();
  }
});
