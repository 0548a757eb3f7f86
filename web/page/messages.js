// ---- The page's own messages: a note, the game's end ----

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

// One line above the table, for what the page's address asked wrongly,
// until the player plays: on a small screen it stands over the table.
function note(text) {
  const note = document.getElementById('note');
  note.textContent = text;
  note.hidden = false;
  const read = () => { note.hidden = true; };
  for (const type of ['keydown', 'pointerdown', 'input']) window.addEventListener(type, read, { once: true, capture: true });
}

// The game is over: one sentence and a way to play again.
function endGame(text, again) {
  ended = true;
  layer.classList.remove('blinking');
  keyboard.blur();
  offer('ended', text, again, () => window.location.reload());
  // Heard as the game's last word; the button then has the focus.
  announce(text);
}

// Leaving the page in the middle of a game loses it: the browser asks
// first, once the player has played and until the game has ended.
let begun = false;
window.addEventListener('beforeunload', (event) => {
  if (!begun || ended || failed) return;
  event.preventDefault();
  event.returnValue = '';
});
