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
