// The page is the game's terminal: it draws the cells the game hands over
// and forwards keys, clicks and touches. Every rule, text and colour comes
// from the game itself.
'use strict';

(() => {
  const COLS = 80;
  const ROWS = 25;
  // The PC's text cell is 9 by 16 pixels: cells keep about its shape.
  const BASE_W = 9;
  const BASE_H = 16;
  const FONT = 'BlackjackMono';
  // Input kinds, as the game reads them off the queue.
  const KEY = 1;
  const TEXT = 2;
  const POINTER = 3;

  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  // Blinking glyphs live on a layer of their own above the grid, which the
  // browser's compositor shows and hides: blinking wakes no script.
  const layer = document.getElementById('blink');
  const layerCtx = layer.getContext('2d');
  const keyboard = document.getElementById('keyboard');
  const said = document.getElementById('said');
  const loading = document.getElementById('loading');

  // The cells as drawn, and the screen the game handed over last, drawn at
  // the next frame.
  const cells = new Uint32Array(COLS * ROWS);
  const handed = new Uint32Array(COLS * ROWS);
  // Which cells have a glyph on the blink layer.
  const onLayer = new Uint8Array(COLS * ROWS);
  let palette = new Array(16).fill('#000000');
  let gameKeys = null;
  let cellW = BASE_W;
  let cellH = BASE_H;
  let fontPx = 14;
  let baseline = 12;
  let wake = null;
  let typing = false;
  let lastTouch = false;
  let ended = false;
  let failed = false;
  let drawnOnce = false;
  let frameWanted = false;
  let pointerShown = false;
  let laidOutFor = null;
  let pointer = { row: 0, col: 0, buttons: 0 };
  // The player's input, oldest first, until the game takes it.
  const inbox = [];
  const timing = { inputAt: 0, drawAt: 0, frameAt: 0, firstDrawAt: 0, firstIdleAt: 0, firstIdleFrameAt: 0, firstTakeAt: 0 };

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

  // ---- The screen as text, for a player who listens ----

  // Frames, blocks and shades are pictures, not words; so are the three
  // equal characters of a card back's pattern.
  const BACK_PATTERN = /([:=\u03a6\u00f7\u25a0\u263a\u263b\u2219])\1\1/gu;
  function readable(text) {
    let out = '';
    for (const ch of text) {
      const cp = ch.codePointAt(0);
      out += FRAMES[cp] || isBlock(cp) || cp < 32 ? ' ' : ch;
    }
    return out.replace(BACK_PATTERN, ' ').replace(/\s+/g, ' ').trim();
  }

  const mirror = document.getElementById('mirror');
  const mirrorLines = Array.from({ length: ROWS }, () => mirror.appendChild(document.createElement('p')));
  function mirrorRows(rows) {
    for (const row of rows) {
      let text = '';
      for (let col = 0; col < COLS; ++col) text += String.fromCodePoint(cells[row * COLS + col] & 0x1fffff);
      const line = readable(text);
      if (mirrorLines[row].textContent !== line) mirrorLines[row].textContent = line;
    }
  }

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
    // One line above the table, for what the page's address asked wrongly,
    // until the player plays: on a small screen it stands over the table.
    note(text) {
      const note = document.getElementById('note');
      note.textContent = text;
      note.hidden = false;
      const read = () => { note.hidden = true; };
      for (const type of ['keydown', 'pointerdown', 'input']) window.addEventListener(type, read, { once: true, capture: true });
    },
    takeInput() {
      if (inbox.length > 0 && !timing.firstTakeAt) timing.firstTakeAt = performance.now();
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
    announce(text) {
      const words = readable(text);
      if (words) said.textContent = words;
    },
    ended(text, again) {
      ended = true;
      layer.classList.remove('blinking');
      keyboard.blur();
      offer('ended', text, again, () => window.location.reload());
    },
  };

  // A box over the table with one sentence and one button.
  function offer(id, text, label, action) {
    const box = document.getElementById(id);
    box.querySelector('p').textContent = text;
    const button = box.querySelector('button');
    button.textContent = label;
    button.addEventListener('click', action);
    box.hidden = false;
    button.focus();
  }

  const playing = () => !ended && !failed && gameKeys !== null;

  function queue(input) {
    inbox.push(input);
    timing.inputAt = performance.now();
    if (wake) wake();
  }

  // ---- Keys ----

  // The game's keys are the PC's, without Ctrl, Alt or Meta: every other
  // key, and every shortcut, is the browser's.
  function isGameKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return false;
    if (gameKeys.has(event.key)) return true;
    const chars = [...event.key];
    return chars.length === 1 && chars[0].codePointAt(0) >= 32;
  }

  window.addEventListener('keydown', (event) => {
    if (!playing() || !isGameKey(event)) return;
    event.preventDefault();
    queue({ kind: KEY, text: event.key });
  });

  // Text from the on-screen keyboard or the clipboard. Nothing the game
  // takes is longer than a row, so a paste is cut there before it is kept.
  function typeText(text) {
    if (!playing() || !text) return;
    let kept = '';
    let count = 0;
    for (const ch of text) {
      if (++count > COLS) break;
      kept += ch;
    }
    queue({ kind: TEXT, text: kept });
  }

  // The field keeps one character, so that the next Backspace has
  // something to delete.
  const resetField = () => {
    keyboard.value = ' ';
    keyboard.setSelectionRange(1, 1);
  };

  // A keyboard that composes (suggestions, swipe, voice, CJK) changes the
  // word in the field as it goes; only the word it commits is typed.
  // Some browsers tell of the committed word once more, at once after the
  // composition's end.
  let composing = false;
  let committed = null;
  keyboard.addEventListener('compositionstart', () => { composing = true; });
  keyboard.addEventListener('compositionend', (event) => {
    composing = false;
    typeText(event.data);
    resetField();
    committed = event.data;
    setTimeout(() => { committed = null; });
  });
  keyboard.addEventListener('input', (event) => {
    if (composing || event.isComposing || /Composition/.test(event.inputType)) return;
    if (committed !== null && event.data === committed) {
      committed = null;
      resetField();
      return;
    }
    if (event.inputType === 'insertLineBreak') typeText('\n');
    else if (event.inputType.startsWith('delete')) {
      if (playing()) queue({ kind: KEY, text: 'Backspace' });
    } else typeText(event.data ?? keyboard.value.trimStart());
    resetField();
  });
  window.addEventListener('paste', (event) => {
    if (!playing()) return;
    event.preventDefault();
    typeText(event.clipboardData?.getData('text/plain'));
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

  // ---- Start ----

  // Played again without the server, once the game has started here: a
  // broken file is never kept.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }

  // The build this page is of: the game it runs must be of the same.
  const BUILD = '@BUILD@';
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

  // A page reloaded for a build mismatch carries "fresh" in its address,
  // until the game starts: the service worker then takes everything from
  // the server.
  const address = new URL(window.location.href);
  const fresh = address.searchParams.has('fresh');

  // The game is compiled while it downloads, and counted on its way for the
  // progress line. A download broken off reads as damaged, whatever the
  // compiler makes of the part that came.
  let cutShort = false;
  function counted(response) {
    const reader = response.body.getReader();
    let bytes = 0;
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
          controller.close();
          return;
        }
        bytes += chunk.value.length;
        progressed(bytes);
        controller.enqueue(chunk.value);
      },
      cancel: (why) => reader.cancel(why),
    }), { headers: { 'content-type': 'application/wasm' } });
  }
  // The page's head has asked for the game, its loader and the font, which
  // come meanwhile; they are taken up a frame after the first screen's, so
  // that compiling, running the loader and drawing in the font do not hold
  // the first frame back.
  let firstFramePainted;
  const painted = new Promise((resolve) => { firstFramePainted = resolve; });
  requestAnimationFrame(() => requestAnimationFrame(firstFramePainted));
  const compiled = painted.then(() => fetch('blackjack.wasm')).then(
    async (response) => {
      if (!response.ok) {
        throw new Error(response.status === 404 ? 'blackjack.wasm is missing on the server'
          : `the server answered ${response.status} for blackjack.wasm`);
      }
      try {
        return await WebAssembly.compileStreaming(counted(response));
      } catch (error) {
        throw new Error(cutShort ? 'blackjack.wasm is damaged' : `blackjack.wasm is damaged (${error.message})`);
      }
    },
    () => { throw new Error('the server could not be reached'); });
  compiled.catch((error) => fail(error.message));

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
          loading.hidden = true;
          if (fresh) {
            address.searchParams.delete('fresh');
            window.history.replaceState(null, '', address.href);
          }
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
  loader.src = 'blackjack.js';
  loader.addEventListener('error', () => fail('blackjack.js could not be read from the server'));
  loader.addEventListener('load', () => {
    progressed();
    if (!loaderRan) fail('the server sent a web page in place of blackjack.js');
  });
  painted.then(() => {
    document.body.append(loader);
    const font = new FontFace(FONT, 'url(font.woff2)');
    document.fonts.add(font);
    font.load().then(drawAll, () => {});
  });

  layout();
  // The game's first screen, as the game itself drew it when the page was
  // built, in its colours: shown while the game loads, and the game's keys
  // are queued from its first frame on.
  const first = document.getElementById('first-screen');
  if (first) {
    const { palette: colours, blinkMs, keys, typing: typed, runs } = JSON.parse(first.textContent);
    page.colours(colours.split(' '), blinkMs, keys.split(' '));
    // A tap opens the phone's keyboard where the game will read the text,
    // on its digits for a number.
    page.typing(typed !== 0, typed === 2);
    let at = 0;
    for (let i = 0; i < runs.length; i += 2) handed.fill(runs[i + 1], at, (at += runs[i]));
    paint();
  }
  // The table takes the focus once painted: focusing lays the page out.
  setTimeout(() => { if (document.activeElement === document.body) canvas.focus({ preventScroll: true }); });

})();
