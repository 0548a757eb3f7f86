// ---- Start: the first screen, drawn before the game has come ----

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
