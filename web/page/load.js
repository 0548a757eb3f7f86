// ---- Loading: the game's download, its loader and the font ----

// The game's size, for the progress shown while it downloads.
const GAME_BYTES = Number('@GAME_BYTES@');
// A download with no byte for this long has stalled.
const STALL_MS = 15000;
let stallTimer = 0;
let started = false;

// One sentence for a game that cannot start, and a way to try again.
function fail(why) {
  if (failed) return;
  failed = true;
  clearTimeout(stallTimer);
  loading.hidden = true;
  offer('failed', `The game could not be loaded: ${why}.`, 'Try again', () => window.location.reload());
}

// Each byte that comes starts the stall's count again; `bytes` of the
// game so far, when known, are shown.
function progressed(bytes) {
  clearTimeout(stallTimer);
  if (started || failed) return;
  stallTimer = setTimeout(() => fail('the download stalled, nothing came for 15 seconds'), STALL_MS);
  if (bytes !== undefined) {
    loading.textContent = `Loading the game: ${Math.min(99, Math.floor((bytes * 100) / GAME_BYTES))} %`;
  }
}
progressed(0);

// The progress line is the page's largest text, by which a browser tells
// when the page's content was shown: it goes once the game plays and the
// browser has counted it shown, or a second later where it counts nothing.
const progressSeen = new Promise((resolve) => {
  if (!PerformanceObserver.supportedEntryTypes?.includes('largest-contentful-paint')) return resolve();
  new PerformanceObserver((list, observer) => {
    if (!list.getEntries().some((entry) => entry.element === loading)) return;
    observer.disconnect();
    resolve();
  }).observe({ type: 'largest-contentful-paint', buffered: true });
});
const progressDone = () => Promise.race([progressSeen, new Promise((resolve) => { setTimeout(resolve, 1000); })])
  .then(() => { loading.hidden = true; });

// The game is compiled while it downloads, and counted on its way for the
// progress line. A download broken off is told as such, whatever the
// compiler makes of the part that came.
let cutShort = false;
let bytesCame = 0;
// The compressed bytes the server promised, for a compressed download.
let packedLength = 0;
function counted(response) {
  const reader = response.body.getReader();
  let bytes = 0;
  // The bytes the server promised, where they are the game's own.
  const length = response.headers.get('content-length');
  const whole = length && !response.headers.get('content-encoding') ? Number(length) : null;
  if (length && whole === null) packedLength = Number(length);
  return new Response(new ReadableStream({
    async pull(controller) {
      let chunk;
      try {
        chunk = await reader.read();
      } catch (error) {
        cutShort = true;
        throw error;
      }
      if (chunk.done) {
        // A download the server broke off can end as if complete.
        if (whole !== null && bytes < whole) cutShort = true;
        controller.close();
        return;
      }
      bytes += chunk.value.length;
      bytesCame = bytes;
      progressed(bytes);
      controller.enqueue(chunk.value);
    },
    cancel: (why) => reader.cancel(why),
  }), { headers: { 'content-type': 'application/wasm' } });
}
// A compressed download broken off ends as if complete too, and only the
// browser counts the compressed bytes that came.
function packedCutShort() {
  const [timing] = performance.getEntriesByName(new URL(PARTS.game, document.baseURI).href).slice(-1);
  return packedLength > 0 && timing !== undefined && timing.encodedBodySize > 0 && timing.encodedBodySize < packedLength;
}
// The game, its loader and the font are asked for once the page itself
// has come, so that on a slow link they never take its bytes' share and
// hold the first frame back; they are taken up a frame after the first
// screen's, so that compiling, running the loader and drawing in the font
// do not hold it back either.
let firstFramePainted;
const painted = new Promise((resolve) => { firstFramePainted = resolve; });
requestAnimationFrame(() => requestAnimationFrame(firstFramePainted));
const download = fetch(PARTS.game);
for (const [href, as] of [[PARTS.loader, 'script'], [PARTS.font, 'font']]) {
  const ask = document.createElement('link');
  Object.assign(ask, { rel: 'preload', href, as });
  if (as === 'font') ask.crossOrigin = 'anonymous';
  document.head.append(ask);
}
const compiled = download.then((response) => painted.then(() => response)).then(
  async (response) => {
    if (!response.ok) {
      throw new Error(response.status === 404 ? 'blackjack.wasm is missing on the server'
        : `the server answered ${response.status} for blackjack.wasm`);
    }
    try {
      return await WebAssembly.compileStreaming(counted(response));
    } catch (error) {
      // Told in words, whatever the compiler made of it.
      if (cutShort || packedCutShort()) throw new Error('the download of blackjack.wasm was broken off');
      throw new Error(bytesCame < GAME_BYTES ? 'blackjack.wasm on the server is cut short' : 'blackjack.wasm is damaged');
    }
  },
  () => { throw new Error('the server could not be reached'); });
compiled.catch((error) => fail(error.message));

const seed = address.searchParams.get('seed');
let loaderRan = false;
window.Module = {
  instantiateWasm(imports, receive) {
    loaderRan = true;
    compiled.then((module) => {
      if (Module.build !== BUILD || wasmBuild(module) !== BUILD) return mismatch();
      return WebAssembly.instantiate(module, imports).then((instance) => {
        clearTimeout(stallTimer);
        started = true;
        progressDone();
        forgetFresh();
        receive(instance);
        keepForOffline();
      });
    }).catch((error) => fail(error.message.startsWith('blackjack.wasm') ? error.message
      : `blackjack.wasm does not fit its loader (${error.message})`));
    return {};
  },
  onAbort: (what) => fail(`the game stopped (${what})`),
  page,
  arguments: seed === null ? [] : ['--seed', seed],
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
};
// A loader that ran without asking for the game was no loader: a server
// that answers every address with a web page.
const loader = document.createElement('script');
loader.src = PARTS.loader;
loader.addEventListener('error', () => fail('blackjack.js could not be read from the server'));
loader.addEventListener('load', () => {
  progressed();
  if (!loaderRan) fail('the server sent a web page in place of blackjack.js');
});
painted.then(() => {
  document.body.append(loader);
  const font = new FontFace(FONT, `url(${PARTS.font})`);
  document.fonts.add(font);
  font.load().then(drawAll, () => {});
});
