// Puts the page together in the site folder: index.html with its script,
// its style and the game's first screen inside it, the policy naming the
// script and the style by their hashes, the game's loader, wasm and font
// named for the build they are of and the first two marked with it, the
// service worker stamped with the same, and each file beside its gzip and
// brotli forms for servers that send them as they are.
// Usage: node build_site.mjs WEB_SOURCE_DIR SITE_DIR FIRST_SCREEN_JS GAME_DIR
// (GAME_DIR: the linked loader and wasm, and the font cut down)
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [source, site, firstScreenTool, gameDir] = process.argv.slice(2);
const read = (file) => readFileSync(join(source, file), 'utf8');
const hash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
// Replaces exactly one occurrence, or stops the build.
const once = (text, what, by) => {
  const parts = text.split(what);
  if (parts.length !== 2) throw new Error(`${what} is not in the page exactly once`);
  return parts.join(by);
};

const style = read('page.css');
// The page's script: the files index.html names, in its order, joined in
// one function of their own; each file of page/ is named there.
const sourceHtml = read('index.html');
const scriptTags = sourceHtml.match(/(?:<script src="page\/[a-z_]+\.js"><\/script>\n?)+/g);
if (scriptTags?.length !== 1) throw new Error('the page\'s scripts are not in one run in index.html');
const scriptFiles = [...scriptTags[0].matchAll(/src="(page\/[a-z_]+\.js)"/g)].map((found) => found[1]);
const unnamed = readdirSync(join(source, 'page')).filter((file) => file.endsWith('.js') && !scriptFiles.includes(`page/${file}`));
if (unnamed.length) throw new Error(`index.html does not name ${unnamed.join(', ')}`);
const joined = `'use strict';\n\n(() => {\n${scriptFiles.map(read).join('\n')}\n})();\n`;
const firstScreen = execFileSync(process.execPath, [firstScreenTool], { encoding: 'utf8' }).trim();
const drawn = JSON.parse(firstScreen);
if (drawn.palette.split(' ').length !== 16 || !drawn.runs.every(Number.isInteger) || /[<&]/.test(firstScreen)) {
  throw new Error(`the first screen came out as ${firstScreen.slice(0, 80)}`);
}

// The build: every file the page is made of, the game's and its own.
const loader = readFileSync(join(gameDir, 'blackjack.js'), 'utf8');
const wasm = readFileSync(join(gameDir, 'blackjack.wasm'));
const build = createHash('sha256');
for (const part of [loader, wasm, firstScreen, ...['index.html', 'page.css', 'sw.js'].map(read), joined]) build.update(part);
const font = readFileSync(join(gameDir, 'font.woff2'));
build.update(font);
for (const file of ['icon.svg', 'manifest.webmanifest']) build.update(readFileSync(join(site, file)));
const buildId = build.digest('hex').slice(0, 16);

// A cache keeps a file by its name: each part of the game is named for its
// build, so that a page is never handed a part of another build. The
// parts of earlier builds go.
const named = (file) => file.replace(/\.(\w+)$/, `.${buildId}.$1`);
const PARTS = { loader: named('blackjack.js'), game: named('blackjack.wasm'), font: named('font.woff2') };
for (const file of readdirSync(site)) {
  if (/^(blackjack|font)\.([0-9a-f]{16}\.)?(js|wasm|woff2)(\.gz|\.br)?$/.test(file)) rmSync(join(site, file));
}
writeFileSync(join(site, PARTS.font), font);

// The loader says its build to the page before anything else but the
// runtime's licence line, which stays at its head; the wasm carries it in a
// custom section of its own, at its end.
const licenceEnd = loader.startsWith('/**') ? loader.indexOf('*/\n') + 3 : 0;
writeFileSync(join(site, PARTS.loader),
  `${loader.slice(0, licenceEnd)}Module.build = '${buildId}';\n${loader.slice(licenceEnd)}`);
const leb = (n) => {
  const bytes = [];
  do {
    bytes.push((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
    n >>>= 7;
  } while (n);
  return bytes;
};
const name = Buffer.from('blackjack-build');
const payload = Buffer.concat([Buffer.from(leb(name.length)), name, Buffer.from(buildId)]);
const markedWasm = Buffer.concat([wasm, Buffer.from([0, ...leb(payload.length)]), payload]);
writeFileSync(join(site, PARTS.game), markedWasm);

const partNames = (text) => Object.entries(PARTS).reduce((out, [part, file]) => once(out, `@${part.toUpperCase()}@`, file), text);
// The script goes minified: the players' browsers need none of its
// comments and long names. Terser comes from Debian's node-terser, on the
// NODE_PATH that `make web` gives.
const { minify } = createRequire(import.meta.url)('terser');
const script = (await minify(partNames(once(once(joined, '@BUILD@', buildId), '@GAME_BYTES@', String(markedWasm.length))), { ecma: 2020, compress: { passes: 2 }, mangle: true })).code;
let html = sourceHtml;
html = once(html, '<link rel="stylesheet" href="page.css">', `<style>${style}</style>`);
html = once(html, scriptTags[0].trimEnd(),
  `<script type="application/json" id="first-screen">${firstScreen}</script>\n<script>${script}</script>`);
html = once(html, "script-src 'self' 'wasm-unsafe-eval'", `script-src 'self' 'wasm-unsafe-eval' ${hash(script)}`);
html = once(html, "style-src 'self'", `style-src 'self' ${hash(style)}`);
writeFileSync(join(site, 'index.html'), html);

// What the service worker keeps: the page ("./") and every file it loads.
const kept = [PARTS.loader, PARTS.game, PARTS.font, 'icon.svg', 'manifest.webmanifest'];
let worker = read('sw.js');
worker = once(worker, '@STAMP@', buildId);
worker = once(worker, '@FILES@', JSON.stringify(['./', ...kept]));
writeFileSync(join(site, 'sw.js'), worker);

// Compressed once here, the same bytes from the same files; a file that
// is compressed already (the font) is sent as it is.
for (const file of readdirSync(site)) {
  if (/\.(gz|br)$/.test(file)) continue;
  const body = readFileSync(join(site, file));
  const forms = {
    gz: gzipSync(body, { level: 9 }),
    br: brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }),
  };
  for (const [suffix, packed] of Object.entries(forms)) {
    if (packed.length < body.length) writeFileSync(join(site, `${file}.${suffix}`), packed);
    else rmSync(join(site, `${file}.${suffix}`), { force: true });
  }
}
