// ---- The build check: the page and the game of one build ----

// The build this page is of: the game it runs must be of the same.
const BUILD = '@BUILD@';

// A page reloaded for a build mismatch carries "fresh" in its address,
// until the game starts: the service worker then takes everything from
// the server.
const address = new URL(window.location.href);
const fresh = address.searchParams.has('fresh');

// The build each part of the game says it is of.
const wasmBuild = (module) => {
  const [section] = WebAssembly.Module.customSections(module, 'blackjack-build');
  return section ? new TextDecoder().decode(section) : null;
};
// A page of one build with the game of another is loaded again once,
// from the server.
function mismatch() {
  if (fresh) {
    fail('the page and the game on the server are of different builds');
    return;
  }
  failed = true;
  address.searchParams.set('fresh', '');
  // Once the page's own files have come, so that none is broken off.
  const reload = () => window.location.replace(address.href);
  if (document.readyState === 'complete') reload();
  else window.addEventListener('load', reload, { once: true });
}

// Once the game runs, the address is the player's own again.
function forgetFresh() {
  if (!fresh) return;
  address.searchParams.delete('fresh');
  window.history.replaceState(null, '', address.href);
}
