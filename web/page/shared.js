// The page is the game's terminal: it draws the cells the game hands over
// and forwards keys, clicks and touches. Every rule, text and colour comes
// from the game itself.
// The page's script is these files, joined by the build in the order
// index.html names them: this one first, with what they all share.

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
