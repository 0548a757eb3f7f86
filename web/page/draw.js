// ---- Drawing: the cells on the canvas, once a frame ----

// Glyphs drawn as rectangles: frames, blocks and shades.

// Arms of each frame line, up, right, down and left: 1 single, 2 double.
const FRAMES = {
  0x2502: '1010', 0x2524: '1011', 0x2561: '1012', 0x2562: '2021', 0x2556: '0021', 0x2555: '0012',
  0x2563: '2022', 0x2551: '2020', 0x2557: '0022', 0x255d: '2002', 0x255c: '2001', 0x255b: '1002',
  0x2510: '0011', 0x2514: '1100', 0x2534: '1101', 0x252c: '0111', 0x251c: '1110', 0x2500: '0101',
  0x253c: '1111', 0x255e: '1210', 0x255f: '2120', 0x255a: '2200', 0x2554: '0220', 0x2569: '2202',
  0x2566: '0222', 0x2560: '2220', 0x2550: '0202', 0x256c: '2222', 0x2567: '1202', 0x2568: '2101',
  0x2564: '0212', 0x2565: '0121', 0x2559: '2100', 0x2558: '1200', 0x2552: '0210', 0x2553: '0120',
  0x256b: '2121', 0x256a: '1212', 0x2518: '1001', 0x250c: '0110',
};
const SHADES = { 0x2591: 0.25, 0x2592: 0.5, 0x2593: 0.75 };

function drawFrame(ctx, arms, x, y) {
  const w = [...arms].map(Number);
  const t = Math.max(1, Math.round(cellW / 9));
  const g = Math.max(t + 1, Math.round(cellW / 4.5));
  const h = Math.floor(t / 2);
  const cx = x + Math.floor(cellW / 2);
  const cy = y + Math.floor(cellH / 2);
  // One line of an arm: `q` is how far past the centre, towards the arm,
  // it stops, so that it meets the lines across it.
  const line = (dir, offset, q) => {
    if (dir === 1) ctx.fillRect(cx + q - h, cy + offset - h, x + cellW - (cx + q - h), t);
    if (dir === 3) ctx.fillRect(x, cy + offset - h, cx - q - h + t - x, t);
    if (dir === 2) ctx.fillRect(cx + offset - h, cy + q - h, t, y + cellH - (cy + q - h));
    if (dir === 0) ctx.fillRect(cx + offset - h, y, t, cy - q - h + t - y);
  };
  for (let dir = 0; dir < 4; ++dir) {
    if (!w[dir]) continue;
    // The sides of an arm: left and right of a vertical one, up and down
    // of a horizontal one, the first on the negative side.
    const [near, far] = dir % 2 ? [0, 2] : [3, 1];
    if (w[dir] === 1) {
      line(dir, 0, Math.max(w[near], w[far]) === 2 ? -g : 0);
      continue;
    }
    for (const [side, other, offset] of [[near, far, -g], [far, near, g]]) {
      const q = w[side] === 2 ? g : w[side] === 1 ? 0 : w[other] === 2 ? -g : 0;
      line(dir, offset, q);
    }
  }
}

const isBlock = (cp) => cp >= 0x2580 && cp <= 0x259f;

// Draws the glyph as rectangles; false when the font draws it.
function drawShape(ctx, cp, x, y) {
  const arms = FRAMES[cp];
  if (arms) {
    drawFrame(ctx, arms, x, y);
    return true;
  }
  const halfW = Math.floor(cellW / 2);
  const halfH = Math.floor(cellH / 2);
  switch (cp) {
    case 0x2588: ctx.fillRect(x, y, cellW, cellH); return true;
    case 0x2580: ctx.fillRect(x, y, cellW, halfH); return true;
    case 0x2584: ctx.fillRect(x, y + halfH, cellW, cellH - halfH); return true;
    case 0x258c: ctx.fillRect(x, y, halfW, cellH); return true;
    case 0x2590: ctx.fillRect(x + halfW, y, cellW - halfW, cellH); return true;
  }
  if (SHADES[cp]) {
    ctx.globalAlpha = SHADES[cp];
    ctx.fillRect(x, y, cellW, cellH);
    ctx.globalAlpha = 1;
    return true;
  }
  return false;
}

// The glyph of a cell over its background, which is already painted; a
// blinking one goes on the blink layer, which is touched only where
// something blinks or blinked.
function drawGlyph(i) {
  const v = cells[i];
  const cp = v & 0x1fffff;
  const x = (i % COLS) * cellW;
  const y = Math.floor(i / COLS) * cellH;
  if (onLayer[i]) layerCtx.clearRect(x, y, cellW, cellH);
  onLayer[i] = 0;
  if (cp === 32 || cp === 0) return;
  const blinks = (v >>> 28) & 1;
  if (blinks && layer.width !== canvas.width) sizeLayer();
  onLayer[i] = blinks;
  const on = blinks ? layerCtx : ctx;
  on.fillStyle = palette[(v >>> 21) & 15];
  if (drawShape(on, cp, x, y)) return;
  on.save();
  on.beginPath();
  on.rect(x, y, cellW, cellH);
  on.clip();
  on.fillText(String.fromCodePoint(cp), x + cellW / 2, y + baseline);
  on.restore();
}

// Takes the cells that changed (all of them when `all`), painting the
// backgrounds a run of one colour at a time, then the glyphs; returns the
// rows that changed.
function drawCells(view, all) {
  const changed = [];
  const rows = new Set();
  for (let row = 0; row < ROWS; ++row) {
    let start = -1;
    let colour = -1;
    for (let col = 0; col <= COLS; ++col) {
      const i = row * COLS + col;
      const take = col < COLS && (all || view[i] !== cells[i]);
      const bg = take ? (view[i] >>> 25) & 7 : -1;
      if (start >= 0 && bg !== colour) {
        ctx.fillStyle = palette[colour];
        ctx.fillRect(start * cellW, row * cellH, (col - start) * cellW, cellH);
        start = -1;
      }
      if (!take) continue;
      if (start < 0) {
        start = col;
        colour = bg;
      }
      cells[i] = view[i];
      changed.push(i);
      rows.add(row);
    }
  }
  for (const i of changed) drawGlyph(i);
  return rows;
}

const setFont = (c) => {
  c.font = `${fontPx}px ${FONT}, monospace`;
  c.textAlign = 'center';
  c.textBaseline = 'alphabetic';
};

// The blink layer takes memory, and the compositor's time, only once
// something blinks.
function sizeLayer() {
  layer.width = canvas.width;
  layer.height = canvas.height;
  setFont(layerCtx);
}

function drawAll() {
  setFont(ctx);
  if (layer.width > 0) sizeLayer();
  // A canvas given a new size is blank, the blink layer too.
  onLayer.fill(0);
  layerCtx.clearRect(0, 0, layer.width, layer.height);
  if (drawnOnce) drawCells(cells, true);
}

// The screen handed over last, once a frame: a burst of screens (an
// animation, a flood of keys) costs one drawing.
function paint(frameAt = performance.now()) {
  frameWanted = false;
  timing.frameAt = frameAt;
  const rows = drawCells(handed, !drawnOnce);
  if (!drawnOnce) for (let row = 0; row < ROWS; ++row) rows.add(row);
  drawnOnce = true;
  canvas.classList.toggle('game-pointer', pointerShown);
  // The blink runs only while something blinks.
  layer.classList.toggle('blinking', onLayer.includes(1));
  mirrorRows(rows);
  timing.drawAt = performance.now();
  if (!timing.firstDrawAt) timing.firstDrawAt = timing.drawAt;
}

function hand(view, shown) {
  handed.set(view);
  pointerShown = shown;
  if (frameWanted) return;
  frameWanted = true;
  requestAnimationFrame(paint);
}
