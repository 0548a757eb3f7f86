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

// A card face shows its suit and rank in two corners: the mirror says it
// once, in words, where its top corner is.
const SUITS = { '\u2665': 'hearts', '\u2663': 'clubs', '\u2666': 'diamonds', '\u2660': 'spades' };
const RANKS = { A: 'ace', 2: 'two', 3: 'three', 4: 'four', 5: 'five', 6: 'six', 7: 'seven', 8: 'eight', 9: 'nine',
  10: 'ten', J: 'jack', Q: 'queen', K: 'king' };
const CORNER = /(\u2588?)([\u2665\u2663\u2666\u2660])(10|[2-9AJQK])(?=\u2588|\s|$)/gu;
function cardWords(text) {
  return text.replace(CORNER, (all, block, suit, rank) => (block ? block : ` ${RANKS[rank]} of ${SUITS[suit]} `));
}

const mirror = document.getElementById('mirror');
const said = document.getElementById('said');
const mirrorLines = Array.from({ length: ROWS }, () => mirror.appendChild(document.createElement('p')));
function mirrorRows(rows) {
  for (const row of rows) {
    let text = '';
    for (let col = 0; col < COLS; ++col) text += String.fromCodePoint(cells[row * COLS + col] & 0x1fffff);
    const line = readable(cardWords(text));
    if (mirrorLines[row].textContent !== line) mirrorLines[row].textContent = line;
  }
}

// What the game says, for a screen reader to read out. The first thing
// heard is the table's own line, how to play: a screen reader says nothing
// of a focused table as the page loads.
const hint = document.getElementById('hint').textContent;
let hinted = false;
function announce(text) {
  const words = readable(text);
  if (!words) return;
  said.textContent = hinted ? words : `${hint} ${words}`;
  hinted = true;
}
