// ---- Size: the largest cell of whole device pixels the window allows ----

// The cell for a window of `width` by `height` device pixels: the
// narrower side sets the size, and the other follows in the PC's
// proportions as far as the window lets it.
function cellFor(width, height) {
  const wMax = Math.max(1, Math.floor(width / COLS));
  const hMax = Math.max(1, Math.floor(height / ROWS));
  if (wMax * BASE_H <= hMax * BASE_W) return [wMax, Math.max(1, Math.min(hMax, Math.round((wMax * BASE_H) / BASE_W)))];
  return [Math.max(1, Math.min(wMax, Math.round((hMax * BASE_W) / BASE_H))), hMax];
}

function layout() {
  const dpr = window.devicePixelRatio || 1;
  laidOutFor = { width: window.innerWidth, height: window.innerHeight, dpr };
  const width = Math.floor(window.innerWidth * dpr);
  const height = Math.floor(window.innerHeight * dpr);
  [cellW, cellH] = cellFor(width, height);
  // Turning the screen is asked for only where it gives a larger table.
  document.body.classList.toggle('turn-helps', cellFor(height, width)[0] > cellW);
  // DejaVu Sans Mono: an advance of 0.602 and a line of 1.164 of its size.
  fontPx = Math.max(1, Math.floor(Math.min(cellW / 0.602, cellH / 1.164)));
  baseline = Math.round((cellH - fontPx * 1.164) / 2 + fontPx * 0.928);
  canvas.width = cellW * COLS;
  canvas.height = cellH * ROWS;
  for (const c of [canvas, layer]) {
    c.style.width = `${canvas.width / dpr}px`;
    c.style.height = `${canvas.height / dpr}px`;
    // Centred on whole device pixels, so that no cell edge is blurred.
    c.style.left = `${Math.floor((width - canvas.width) / 2) / dpr}px`;
    c.style.top = `${Math.floor((height - canvas.height) / 2) / dpr}px`;
  }
  // The progress line goes below the table where there is room, else on
  // its last row.
  const below = (Math.floor((height - canvas.height) / 2) + canvas.height) / dpr;
  const room = window.innerHeight - below >= loading.offsetHeight;
  loading.style.top = `${room ? below : below - cellH / dpr}px`;
  drawAll();
}

// A phone held upright shows a small table: the page asks to turn it,
// and a tap goes to full screen, held sideways where the browser can.
document.getElementById('turn-button').addEventListener('click', async () => {
  try {
    await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
    await screen.orientation.lock('landscape');
  } catch {
    // Either is the browser's to refuse; the player turns the phone.
  }
});

// The window's size and its density can change in either order: the grid
// is laid out at once, and again at the next frame with both settled.
const relayout = () => {
  layout();
  requestAnimationFrame(layout);
};
window.addEventListener('resize', relayout);
// A page moved to a screen of another density is laid out again too.
const watchDensity = () => {
  window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
    .addEventListener('change', () => { relayout(); watchDensity(); }, { once: true });
};
watchDensity();
