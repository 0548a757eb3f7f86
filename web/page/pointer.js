// ---- Mouse and touch ----

function cellAt(clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  return {
    row: Math.min(ROWS, Math.max(1, Math.floor(((clientY - box.top) / box.height) * ROWS) + 1)),
    col: Math.min(COLS, Math.max(1, Math.floor(((clientX - box.left) / box.width) * COLS) + 1)),
  };
}

function report(row, col, buttons) {
  if (!playing()) return;
  if (row === pointer.row && col === pointer.col && buttons === pointer.buttons) return;
  pointer = { row, col, buttons };
  queue({ kind: POINTER, row, col, buttons });
}

function mouse(event) {
  lastTouch = false;
  const { row, col } = cellAt(event.clientX, event.clientY);
  report(row, col, event.buttons & 7);
}
canvas.addEventListener('mousedown', (event) => {
  event.preventDefault();  // no middle-button scrolling, no text selection
  canvas.focus({ preventScroll: true });
  mouse(event);
});
canvas.addEventListener('mousemove', mouse);
window.addEventListener('mouseup', mouse);
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

// A tap is a left click on its cell; a tap of two fingers is both
// buttons. Fingers that move apart zoom the page, as the browser does,
// and click nothing.
let gesture = null;
const SLOP = 12;
canvas.addEventListener('touchstart', (event) => {
  lastTouch = true;
  const touch = event.changedTouches[0];
  if (!gesture) gesture = { ...cellAt(touch.clientX, touch.clientY), fingers: 0, starts: new Map(), moved: false };
  for (const t of event.changedTouches) gesture.starts.set(t.identifier, [t.clientX, t.clientY]);
  gesture.fingers = Math.max(gesture.fingers, event.touches.length);
});
canvas.addEventListener('touchmove', (event) => {
  if (!gesture) return;
  for (const t of event.changedTouches) {
    const [x, y] = gesture.starts.get(t.identifier) ?? [t.clientX, t.clientY];
    if (Math.hypot(t.clientX - x, t.clientY - y) > SLOP) gesture.moved = true;
  }
});
canvas.addEventListener('touchend', (event) => {
  // No mouse events after the touch: the tap is reported here alone.
  if (event.cancelable) event.preventDefault();
  if (!gesture || event.touches.length > 0) return;
  const { row, col, fingers, moved } = gesture;
  gesture = null;
  if (!moved) {
    report(row, col, 0);
    report(row, col, fingers >= 2 ? 3 : 1);
    report(row, col, 0);
  }
  if (typing) keyboard.focus({ preventScroll: true });
});
canvas.addEventListener('touchcancel', () => { gesture = null; });
