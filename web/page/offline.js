// ---- Offline: the service worker ----

// Played again without the server, once the game has started here: a
// broken file is never kept.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
}
