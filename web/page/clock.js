// ---- The game's clock: it stands still while the page is hidden ----

// A pause, an animation or a wait of the game goes on where it was when
// the page is shown again: nobody sees a shuffle or a deal in a tab of
// the background, in any browser.
let hiddenSince = document.hidden ? performance.now() : -1;
let hiddenFor = 0;
const gameNow = () => (hiddenSince >= 0 ? hiddenSince : performance.now()) - hiddenFor;
const timers = new Set();
function arm(timer) {
  clearTimeout(timer.id);
  if (hiddenSince < 0) timer.id = setTimeout(() => ring(timer), Math.max(0, timer.due - gameNow()));
}
function ring(timer) {
  if (hiddenSince >= 0) return;
  if (gameNow() < timer.due) return arm(timer);
  timers.delete(timer);
  timer.done();
}
// Calls `done` once `ms` of the game's time have passed.
function after(ms, done) {
  const timer = { due: gameNow() + ms, id: 0, done };
  timers.add(timer);
  arm(timer);
  return timer;
}
function cancel(timer) {
  clearTimeout(timer.id);
  timers.delete(timer);
}
document.addEventListener('visibilitychange', () => {
  if (document.hidden && hiddenSince < 0) {
    hiddenSince = performance.now();
    for (const timer of timers) clearTimeout(timer.id);
  } else if (!document.hidden && hiddenSince >= 0) {
    hiddenFor += performance.now() - hiddenSince;
    hiddenSince = -1;
    for (const timer of timers) arm(timer);
  }
});
