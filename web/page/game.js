// ---- What the game calls ----

const page = {
  // Resolves when input is queued or the time is up (< 0: never).
  wait(ms) {
    if (ms < 0 && !timing.firstIdleAt) {
      timing.firstIdleAt = performance.now();
      requestAnimationFrame(() => { timing.firstIdleFrameAt = performance.now(); });
    }
    if (inbox.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        if (timer) cancel(timer);
        if (wake === done) wake = null;
        resolve();
      };
      wake = done;
      if (ms >= 0) timer = after(ms, done);
    });
  },
  sleep: (ms) => new Promise((resolve) => { after(ms, resolve); }),
  now: gameNow,
  note,
  takeInput() {
    if (inbox.length > 0 && !timing.firstTakeAt) timing.firstTakeAt = performance.now();
    if (inbox.length > 0) begun = true;
    return inbox.shift();
  },
  draw: hand,
  typing(on, numeric) {
    typing = on;
    // A phone's keyboard opens on its digits for a number.
    keyboard.inputMode = numeric ? 'numeric' : 'text';
    if (on && lastTouch) keyboard.focus({ preventScroll: true });
    if (!on && document.activeElement === keyboard) canvas.focus({ preventScroll: true });
  },
  colours(list, ms, keys) {
    palette = list;
    gameKeys = new Set(keys);
    // Shown for one phase, hidden for the next.
    layer.style.animationDuration = `${2 * ms}ms`;
    drawAll();
  },
  announce,
  ended: endGame,
};

const playing = () => !ended && !failed && gameKeys !== null;

function queue(input) {
  inbox.push(input);
  timing.inputAt = performance.now();
  if (wake) wake();
}

// The one hook the tests read: the cells as drawn, and whether the game
// waits for input with nothing left unread and nothing left to draw.
window.blackjackScreen = () => ({
  cells: Array.from(cells),
  idle: !!window.Module.calledRun && Module._BlackjackIdle() === 1 && inbox.length === 0 && !frameWanted,
  ended,
  typing,
  pointerHidden: canvas.classList.contains('game-pointer'),
  cellW,
  cellH,
  laidOutFor,
  timing: { ...timing },
});
