// The page around the game: draws the emulated console's cells, hands the
// keys to the game's console and starts the flights. The game itself runs
// in WebAssembly (flightsim.js); its waits are the promises made here.
'use strict';

const ROWS = 24;
const COLUMNS = 80;
const REVERSE = 0x8000;

// Keys as the terminal host decodes them: the arrows act as the digits of a
// numeric keypad. Kinds as the game's console numbers them.
const KIND = { character: 0, enter: 1, backspace: 2, escape: 3 };
const ARROWS = { ArrowUp: '8', ArrowDown: '2', ArrowLeft: '4', ArrowRight: '6', Clear: '5' };

function packKey(kind, ch, repeat) {
  return (ch & 0xff) | (kind << 8) | (repeat ? 0x1000 : 0);
}

// What a keyboard event is to the game, or null.
function keyOf(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  const repeat = event.repeat;
  if (event.key in ARROWS) return packKey(KIND.character, ARROWS[event.key].charCodeAt(0), repeat);
  switch (event.key) {
    case 'Enter': return packKey(KIND.enter, 13, repeat);
    case 'Backspace': return packKey(KIND.backspace, 8, repeat);
    case 'Escape': return packKey(KIND.escape, 27, repeat);
  }
  if (event.key.length === 1) {
    const c = event.key.charCodeAt(0);
    if (c >= 32 && c < 127) return packKey(KIND.character, c, repeat);
  }
  return null;
}

// The 24x80 screen in a <pre>: one element a row, runs of reverse video in
// spans; a row is rebuilt only when its cells changed.
class ScreenView {
  constructor(pre) {
    this.pre = pre;
    this.rows = [];
    this.last = new Uint16Array(ROWS * COLUMNS).fill(0xffff);
    this.cursor = [-1, -1];
    for (let r = 0; r < ROWS; ++r) {
      const div = document.createElement('div');
      this.rows.push(div);
      pre.appendChild(div);
    }
    this.fit();
  }

  draw(cells, row, column, cursor) {
    const at = cursor ? [row, column] : [-1, -1];
    for (let r = 0; r < ROWS; ++r) {
      const start = r * COLUMNS;
      let same = at[0] !== r && this.cursor[0] !== r;
      for (let c = 0; same && c < COLUMNS; ++c) same = cells[start + c] === this.last[start + c];
      if (same) continue;
      this.drawRow(r, cells.subarray(start, start + COLUMNS), at[0] === r ? at[1] : -1);
    }
    this.last.set(cells);
    this.cursor = at;
  }

  drawRow(r, cells, cursorColumn) {
    const div = this.rows[r];
    div.textContent = '';
    let c = 0;
    while (c < COLUMNS) {
      const reverse = (cells[c] & REVERSE) !== 0;
      let end = c + 1;
      while (end < COLUMNS && ((cells[end] & REVERSE) !== 0) === reverse && end !== cursorColumn &&
             c !== cursorColumn) ++end;
      let text = '';
      for (let i = c; i < end; ++i) text += String.fromCharCode(cells[i] & ~REVERSE);
      const span = document.createElement('span');
      span.textContent = text;
      if (reverse) span.className = 'r';
      if (c === cursorColumn) span.classList.add('c');
      div.appendChild(span);
      c = end;
    }
  }

  // The largest whole font size at which 80 columns and 25 rows fit.
  fit() {
    const probe = document.createElement('span');
    probe.textContent = 'M'.repeat(10);
    probe.style.fontSize = '100px';
    this.pre.appendChild(probe);
    const width = probe.getBoundingClientRect().width / 10 / 100;
    probe.remove();
    const stage = this.pre.parentElement.getBoundingClientRect();
    const size = Math.max(6, Math.floor(Math.min(stage.width / (COLUMNS * width + 0.5),
                                                 stage.height / (ROWS + 1.5))));
    this.pre.style.fontSize = size + 'px';
    document.getElementById('hint').style.fontSize = size + 'px';
  }
}

// The game's side of waiting: keys in order, a pending wait resolved by a
// key, a stop or its deadline.
class Console {
  constructor(view) {
    this.view = view;
    this.keys = [];
    this.stop = false;
    this.resume = null;
    this.timer = 0;
    this.path = '';
    this.frames = 0;
  }
  wait(ms) {
    return new Promise((resolve) => {
      this.resume = () => {
        clearTimeout(this.timer);
        this.resume = null;
        resolve();
      };
      if (ms >= 0) this.timer = setTimeout(this.resume, ms);
    });
  }
  wake() { if (this.resume) this.resume(); }
  key(packed) {
    this.keys.push(packed);
    this.wake();
  }
  takeKey() { return this.keys.length ? this.keys.shift() : -1; }
  stopAsked() { return this.stop ? 1 : 0; }
  draw(cells, row, column, cursor, pass) {
    this.view.draw(cells, row, column, cursor);
    ++this.frames;
    this.pass = pass;
    window.dispatchEvent(new CustomEvent('flightsim-frame', { detail: { pass } }));
  }
  ended(status, digest) {
    this.digest = digest;
  }
  recording(path) { this.path = path; }
}

const page = {
  module: null,
  console: null,
  running: null,
  status: document.getElementById('status'),

  say(text) { this.status.textContent = text; },

  seed() {
    const typed = document.getElementById('seed').value.trim();
    if (/^[0-9]{1,19}$/.test(typed)) return typed;
    const words = new Uint32Array(2);
    crypto.getRandomValues(words);
    return ((BigInt(words[0]) << 32n) | BigInt(words[1])).toString();
  },

  pace() {
    const v = Number(document.getElementById('pace').value);
    return Number.isFinite(v) && v >= 0 && v <= 60 ? v : 0.5;
  },

  async stopFlight() {
    if (!this.running) return;
    this.console.stop = true;
    this.console.wake();
    await this.running;
  },

  async fly() {
    await this.stopFlight();
    const seed = this.seed();
    const pace = this.pace();
    this.console.stop = false;
    this.console.keys = [];
    this.say('seed ' + seed);
    document.getElementById('screen').focus();
    this.running = this.module.ccall('flightsimFly', 'number', ['string', 'number'], [seed, pace],
                                     { async: true });
    const status = await this.running;
    this.running = null;
    this.flightEnded(status);
  },

  flightEnded(status) {
    this.say('the flight ended (status ' + status + ')');
    window.dispatchEvent(new CustomEvent('flightsim-ended',
                                         { detail: { status, path: this.console.path,
                                                     digest: this.console.digest } }));
  },

  async start() {
    const view = new ScreenView(document.getElementById('screen'));
    this.console = new Console(view);
    window.addEventListener('resize', () => view.fit());
    document.addEventListener('keydown', (event) => {
      if (event.target instanceof HTMLInputElement) return;
      const k = keyOf(event);
      if (k === null || !this.running) return;
      event.preventDefault();
      this.console.key(k);
    });
    document.getElementById('fly').addEventListener('click', () => this.fly());
    this.module = await createFlightsim({ page: this.console });
    window.flightsimPage = this;
    window.dispatchEvent(new CustomEvent('flightsim-ready'));
  },
};

page.start();
