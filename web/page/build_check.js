// ---- The build check: the page and the game of one build ----

// The build this page is of: the game it runs must be of the same. Its
// parts are named for it, so that no cache can hand the page a part of
// another build under the same name.
const BUILD = '@BUILD@';
const PARTS = { loader: '@LOADER@', game: '@GAME@', font: '@FONT@' };

// A page reloaded for a build mismatch carries "fresh" in its address,
// with how many times it has tried, until the game starts: the service
// worker then takes everything from the server. The address is new each
// time, so that no cache has a page kept for it.
const address = new URL(window.location.href);
const fresh = address.searchParams.has('fresh');
const tries = fresh ? Number.parseInt(address.searchParams.get('fresh'), 10) || 1 : 0;

function reloadFresh() {
  address.searchParams.set('fresh', `${tries + 1}-${Date.now().toString(36)}`);
  window.location.replace(address.href);
}

// The build each part of the game says it is of.
const wasmBuild = (module) => {
  const [section] = WebAssembly.Module.customSections(module, 'blackjack-build');
  return section ? new TextDecoder().decode(section) : null;
};
// A page of one build with the game of another is loaded again at once,
// from the server. A server that still serves them so is in the middle of
// an update: it is asked again after a while, longer each time.
function mismatch() {
  failed = true;
  clearTimeout(stallTimer);
  if (!fresh) {
    // Once the page's own files have come, so that none is broken off.
    if (document.readyState === 'complete') reloadFresh();
    else window.addEventListener('load', reloadFresh, { once: true });
    return;
  }
  const seconds = Math.min(60, 5 * 2 ** (tries - 1));
  loading.hidden = true;
  offer('failed', `The game on the server is being updated: trying again in ${seconds} seconds.`, 'Try again now', reloadFresh);
  setTimeout(reloadFresh, seconds * 1000);
}

// Once the game runs, the address is the player's own again.
function forgetFresh() {
  if (!fresh) return;
  address.searchParams.delete('fresh');
  window.history.replaceState(null, '', address.href);
}
