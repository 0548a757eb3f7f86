// A real screen reader for the tests: Orca on a virtual X display of its
// own, with the accessibility bus and a silent speech server, a browser
// shown on that display, keys typed as X key presses, and what Orca says
// read from its own debug log.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const TOOLS = ['orca', 'Xvfb', 'xdotool', 'dbus-daemon', 'speech-dispatcher'];

// The first tool the screen reader's tests cannot do without that is not
// installed, or null.
export function missingTool() {
  return TOOLS.find((tool) => spawnSync('sh', ['-c', `command -v ${tool}`]).status !== 0) ?? null;
}

const settle = (ms) => new Promise((done) => setTimeout(done, ms));

async function until(what, check, limitMs = 30000) {
  const start = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - start > limitMs) throw new Error(`timed out waiting for ${what}`);
    await settle(50);
  }
}

// Everything Orca has said so far, utterance by utterance; key echoes are
// marked "key: ".
export function spoken(log) {
  const said = [];
  for (const match of log.matchAll(/SPEECH OUTPUT: '((?:[^'\n]|'(?!\{|\s*$))*)' ?\{/gm)) {
    const text = match[1];
    said.push(/^\S+ $/.test(text) ? `key: ${text.trim()}` : text);
  }
  return said;
}

// Starts the display, the bus, Orca and its speech server. `display` is an
// X display number that no one else uses (the first free of 61 to 69 by
// default).
export async function startReader() {
  let display = null;
  for (let n = 61; n <= 69 && display === null; ++n) if (!existsSync(`/tmp/.X${n}-lock`)) display = n;
  if (display === null) throw new Error('no free X display among :61 to :69');
  const dir = await mkdtemp(join(tmpdir(), 'blackjack-orca-'));
  const home = join(dir, 'home');
  const runtime = join(dir, 'run');
  const prefs = join(dir, 'orca');
  await mkdir(join(home, '.config', 'speech-dispatcher'), { recursive: true });
  await mkdir(runtime, { mode: 0o700 });
  await mkdir(prefs);
  // Speech goes nowhere, and no sound card is needed for it: Orca still
  // logs every utterance.
  await writeFile(join(home, '.config', 'speech-dispatcher', 'speechd.conf'),
    'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "alsa"\n');
  await writeFile(join(home, '.asoundrc'), 'pcm.!default { type null }\n');
  // The log is written line by line, so that it can be read while Orca runs.
  await writeFile(join(prefs, 'orca-customizations.py'),
    'import orca.debug\nif orca.debug.debugFile:\n    orca.debug.debugFile.reconfigure(line_buffering=True)\n');
  const logFile = join(dir, 'orca.log');
  const env = {
    PATH: process.env.PATH, HOME: home, XDG_RUNTIME_DIR: runtime, XDG_CONFIG_HOME: join(home, '.config'),
    DISPLAY: `:${display}`, GNOME_ACCESSIBILITY: '1', ACCESSIBILITY_ENABLED: '1', LANG: 'C.UTF-8',
  };
  const children = [];
  const start = (command, args, options = {}) => {
    const child = spawn(command, args, { env, stdio: ['ignore', 'ignore', 'ignore'], ...options });
    children.push(child);
    return child;
  };
  start('Xvfb', [`:${display}`, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp']);
  await until('the virtual display', () => existsSync(`/tmp/.X11-unix/X${display}`));
  const bus = start('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  env.DBUS_SESSION_BUS_ADDRESS = await new Promise((done, fail) => {
    let text = '';
    bus.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(text.split('\n')[0].trim());
    });
    bus.on('exit', () => fail(new Error('the session bus did not start')));
  });
  const orca = start('orca', ['-u', prefs, '--debug-file', logFile]);
  const log = () => readFile(logFile, 'utf8').catch(() => '');
  await until("Orca to speak", async () => spoken(await log()).includes("Screen reader on."), 60000);

  let browser = null;
  return {
    env,
    said: async () => spoken(await log()),
    log,
    // A browser shown on the display, with its accessibility turned on.
    async openBrowser(name) {
      browser = name === 'firefox'
        ? await puppeteer.launch({
          browser: 'firefox', executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr', headless: false, env,
          extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, 'accessibility.force_disabled': -1 },
        })
        : await puppeteer.launch({
          executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: false, env,
          args: ['--force-renderer-accessibility', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--disable-gpu', '--no-default-browser-check',
            '--window-size=1200,900', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
        });
      return browser;
    },
    // The browser's window takes the keyboard's focus, as a window manager
    // would give it.
    focusWindow() {
      const found = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '.'], { env, encoding: 'utf8' });
      const windows = found.stdout.split('\n').filter(Boolean);
      // The browser's main window is its last one mapped.
      const window = windows.at(-1);
      if (!window) throw new Error('no browser window on the display');
      spawnSync('xdotool', ['windowactivate', '--sync', window], { env });
      spawnSync('xdotool', ['windowfocus', '--sync', window], { env });
    },
    // Types text as X key presses; "\n" is the Return key.
    type(text) {
      for (const piece of text.split(/(\n)/)) {
        if (piece === '\n') spawnSync('xdotool', ['key', '--delay', '120', 'Return'], { env });
        else if (piece) spawnSync('xdotool', ['type', '--delay', '120', piece], { env });
      }
    },
    key(name) { spawnSync('xdotool', ['key', name], { env }); },
    async stop() {
      await browser?.close().catch(() => {});
      for (const child of children.reverse()) {
        child.kill('SIGTERM');
        if (child.exitCode === null) await Promise.race([new Promise((done) => child.once('exit', done)), settle(3000)]);
      }
      await rm(dir, { recursive: true, force: true });
    },
    orcaRunning: () => orca.exitCode === null,
  };
}
