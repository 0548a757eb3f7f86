// Puts the page together in the site folder: index.html with its script,
// its style and the game's first screen inside it, the policy naming the
// script and the style by their hashes, and the service worker stamped
// with a hash of the files it keeps.
// Usage: node build_site.mjs WEB_SOURCE_DIR SITE_DIR FIRST_SCREEN_JS
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, site, firstScreenTool] = process.argv.slice(2);
const read = (file) => readFileSync(join(source, file), 'utf8');
const hash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
// Replaces exactly one occurrence, or stops the build.
const once = (text, what, by) => {
  const parts = text.split(what);
  if (parts.length !== 2) throw new Error(`${what} is not in the page exactly once`);
  return parts.join(by);
};

const script = read('page.js');
const style = read('page.css');
const firstScreen = execFileSync(process.execPath, [firstScreenTool], { encoding: 'utf8' }).trim();
if (!/^\[[\d,]+\]$/.test(firstScreen)) throw new Error(`the first screen came out as ${firstScreen.slice(0, 80)}`);

let html = read('index.html');
html = once(html, '<link rel="stylesheet" href="page.css">', `<style>${style}</style>`);
html = once(html, '<script src="page.js"></script>',
  `<script type="application/json" id="first-screen">${firstScreen}</script>\n<script>${script}</script>`);
html = once(html, "script-src 'self' 'wasm-unsafe-eval'", `script-src 'self' 'wasm-unsafe-eval' ${hash(script)}`);
html = once(html, "style-src 'self'", `style-src 'self' ${hash(style)}`);
writeFileSync(join(site, 'index.html'), html);

// What the service worker keeps: the page ("./") and every file it loads.
const kept = ['blackjack.js', 'blackjack.wasm', 'font.woff2', 'icon.svg', 'manifest.webmanifest'];
const stamp = createHash('sha256');
stamp.update(html);
for (const file of kept) stamp.update(readFileSync(join(site, file)));
let worker = read('sw.js');
worker = once(worker, '@STAMP@', stamp.digest('hex').slice(0, 16));
worker = once(worker, '@FILES@', JSON.stringify(['./', ...kept]));
writeFileSync(join(site, 'sw.js'), worker);
