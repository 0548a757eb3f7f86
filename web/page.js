// The page is the game's terminal: it draws the cells the game hands over
// and forwards keys, clicks and touches. Every rule, text and colour comes
// from the game itself.
'use strict';

(() => {
  const COLS = 80;
  const ROWS = 25;
  // The PC's text cell, 9 by 16 pixels: the grid is drawn at whole multiples
  // of it where they fit.
  const BASE_W = 9;
  const BASE_H = 16;
  const FONT = 'BlackjackMono';

  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  // Blinking glyphs live on a layer of their own above the grid, which the
  // browser's compositor shows and hides: blinking wakes no script.
  const layer = document.getElementById('blink');
  const layerCtx = layer.getContext('2d');
  const keyboard = document.getElementById('keyboard');

  const cells = new Uint32Array(COLS * ROWS);
  let palette = new Array(16).fill('#000000');
  let cellW = BASE_W;
  let cellH = BASE_H;
  let fontPx = 14;
  let baseline = 12;
  let wake = null;
  let typing = false;
  let lastTouch = false;
  let ended = false;
  // Nothing is drawn before the game hands over its first screen.
  let drawnOnce = false;
  let laidOutFor = null;
  let pointer = { row: 0, col: 0, buttons: 0 };
  const timing = { inputAt: 0, drawAt: 0, firstDrawAt: 0, firstIdleAt: 0 };

  // ---- Glyphs drawn as rectangles: frames, blocks and shades ----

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
  // blinking one goes on the blink layer.
  function drawGlyph(i) {
    const v = cells[i];
    const cp = v & 0x1fffff;
    const x = (i % COLS) * cellW;
    const y = Math.floor(i / COLS) * cellH;
    layerCtx.clearRect(x, y, cellW, cellH);
    if (cp === 32 || cp === 0) return;
    const on = (v >>> 28) & 1 ? layerCtx : ctx;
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
  // backgrounds a run of one colour at a time, then the glyphs.
  function drawCells(view, all) {
    const changed = [];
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
      }
    }
    for (const i of changed) drawGlyph(i);
  }

  function drawAll() {
    for (const c of [ctx, layerCtx]) {
      c.font = `${fontPx}px ${FONT}`;
      c.textAlign = 'center';
      c.textBaseline = 'alphabetic';
    }
    if (drawnOnce) drawCells(cells, true);
  }

  // ---- Size: whole multiples of the cell where they fit ----

  function layout() {
    const dpr = window.devicePixelRatio || 1;
    laidOutFor = { width: window.innerWidth, height: window.innerHeight, dpr };
    const width = Math.floor(window.innerWidth * dpr);
    const height = Math.floor(window.innerHeight * dpr);
    const k = Math.min(Math.floor(width / (COLS * BASE_W)), Math.floor(height / (ROWS * BASE_H)));
    if (k >= 1) {
      cellW = BASE_W * k;
      cellH = BASE_H * k;
    } else {
      // Smaller than the PC's screen: the largest whole-pixel cell that fits.
      cellW = Math.max(1, Math.min(Math.floor(width / COLS), Math.floor((height / ROWS) * BASE_W / BASE_H)));
      cellH = Math.max(1, Math.min(Math.floor(height / ROWS), Math.round(cellW * BASE_H / BASE_W)));
    }
    // DejaVu Sans Mono: an advance of 0.602 and a line of 1.164 of its size.
    fontPx = Math.max(1, Math.floor(Math.min(cellW / 0.602, cellH / 1.164)));
    baseline = Math.round((cellH - fontPx * 1.164) / 2 + fontPx * 0.928);
    for (const c of [canvas, layer]) {
      c.width = cellW * COLS;
      c.height = cellH * ROWS;
      c.style.width = `${c.width / dpr}px`;
      c.style.height = `${c.height / dpr}px`;
      // Centred on whole device pixels, so that no cell edge is blurred.
      c.style.left = `${Math.floor((width - c.width) / 2) / dpr}px`;
      c.style.top = `${Math.floor((height - c.height) / 2) / dpr}px`;
    }
    drawAll();
  }

  // ---- What the game calls ----

  const page = {
    // Resolves when input is handed over or the time is up (< 0: never).
    wait(ms) {
      if (ms < 0 && !timing.firstIdleAt) timing.firstIdleAt = performance.now();
      return new Promise((resolve) => {
        let timer = 0;
        const done = () => {
          clearTimeout(timer);
          if (wake === done) wake = null;
          resolve();
        };
        wake = done;
        if (ms >= 0) timer = setTimeout(done, ms);
      });
    },
    draw(view, pointerShown) {
      drawCells(view, !drawnOnce);
      drawnOnce = true;
      timing.drawAt = performance.now();
      if (!timing.firstDrawAt) timing.firstDrawAt = timing.drawAt;
      canvas.classList.toggle('game-pointer', pointerShown);
      // The blink runs only while something blinks.
      layer.classList.toggle('blinking', view.some((v) => (v >>> 28) & 1));
    },
    typing(on) {
      typing = on;
      if (on && lastTouch) keyboard.focus({ preventScroll: true });
      if (!on) keyboard.blur();
    },
    colours(list, ms) {
      palette = list;
      // Shown for one phase, hidden for the next.
      layer.style.animationDuration = `${2 * ms}ms`;
      drawAll();
    },
    ended(text, again) {
      ended = true;
      layer.classList.remove('blinking');
      keyboard.blur();
      document.getElementById('ended-text').textContent = text;
      const button = document.getElementById('again');
      button.textContent = again;
      button.addEventListener('click', () => window.location.reload());
      document.getElementById('ended').hidden = false;
      button.focus();
    },
  };

  function handOver() {
    timing.inputAt = performance.now();
    if (wake) wake();
  }

  // ---- Keys ----

  window.addEventListener('keydown', (event) => {
    if (ended || !window.Module.calledRun) return;
    const taken = Module.ccall('BlackjackKey', 'number', ['string', 'number', 'number', 'number'],
      [event.key, event.ctrlKey, event.altKey, event.metaKey]);
    if (!taken) return;
    event.preventDefault();
    handOver();
  });

  // The on-screen keyboard types into the hidden field.
  keyboard.addEventListener('input', (event) => {
    if (!ended && window.Module.calledRun) {
      if (event.inputType === 'insertLineBreak') {
        Module.ccall('BlackjackText', null, ['string'], ['\n']);
      } else if (event.inputType.startsWith('delete')) {
        Module.ccall('BlackjackKey', 'number', ['string', 'number', 'number', 'number'], ['Backspace', 0, 0, 0]);
      } else if (event.data) {
        Module.ccall('BlackjackText', null, ['string'], [event.data]);
      }
      handOver();
    }
    // One character stays, so that the next Backspace has something to delete.
    keyboard.value = ' ';
  });

  // ---- Mouse and touch ----

  function cellAt(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return {
      row: Math.min(ROWS, Math.max(1, Math.floor(((clientY - box.top) / box.height) * ROWS) + 1)),
      col: Math.min(COLS, Math.max(1, Math.floor(((clientX - box.left) / box.width) * COLS) + 1)),
    };
  }

  function report(row, col, buttons) {
    if (ended || !window.Module.calledRun) return;
    if (row === pointer.row && col === pointer.col && buttons === pointer.buttons) return;
    pointer = { row, col, buttons };
    Module.ccall('BlackjackPointer', null, ['number', 'number', 'number', 'number', 'number'],
      [row, col, buttons & 1, (buttons >> 2) & 1, (buttons >> 1) & 1]);
    handOver();
  }

  function mouse(event) {
    lastTouch = false;
    const { row, col } = cellAt(event.clientX, event.clientY);
    report(row, col, event.buttons & 7);
  }
  canvas.addEventListener('mousedown', (event) => {
    event.preventDefault();  // no middle-button scrolling, no text selection
    mouse(event);
  });
  canvas.addEventListener('mousemove', mouse);
  window.addEventListener('mouseup', mouse);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // A tap is a left click on its cell; a tap of two fingers is both buttons.
  let gesture = null;
  canvas.addEventListener('touchstart', (event) => {
    event.preventDefault();
    lastTouch = true;
    if (!gesture) {
      const touch = event.changedTouches[0];
      gesture = { ...cellAt(touch.clientX, touch.clientY), fingers: 0 };
    }
    gesture.fingers = Math.max(gesture.fingers, event.touches.length);
  }, { passive: false });
  canvas.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
  const touchEnd = (event) => {
    event.preventDefault();
    if (!gesture || event.touches.length > 0) return;
    const { row, col, fingers } = gesture;
    gesture = null;
    report(row, col, 0);
    report(row, col, fingers >= 2 ? 3 : 1);
    report(row, col, 0);
    if (typing) keyboard.focus({ preventScroll: true });
  };
  canvas.addEventListener('touchend', touchEnd, { passive: false });
  canvas.addEventListener('touchcancel', touchEnd, { passive: false });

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

  // The one hook the tests read: the cells as drawn, and whether the game
  // waits for input with nothing left unread.
  window.blackjackScreen = () => ({
    cells: Array.from(cells),
    idle: !!window.Module.calledRun && Module._BlackjackIdle() === 1,
    ended,
    typing,
    pointerHidden: canvas.classList.contains('game-pointer'),
    cellW,
    cellH,
    laidOutFor,
    timing: { ...timing },
  });

  // ---- Start ----

  // The wasm is compiled while the loader script is still being read.
  const compiled = WebAssembly.compileStreaming(fetch('blackjack.wasm'))
    .catch(() => fetch('blackjack.wasm').then((response) => response.arrayBuffer()).then(WebAssembly.compile));
  const seed = new URLSearchParams(window.location.search).get('seed');
  window.Module = {
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
      return {};
    },
    page,
    arguments: seed === null ? [] : ['--seed', seed],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  const font = new FontFace(FONT, 'url(font.woff2)');
  document.fonts.add(font);
  font.load().then(drawAll);
  layout();
})();
