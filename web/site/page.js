// The page around the game: draws the emulated console's cells, hands the
// keys to the game's console and starts the flights. The game itself runs
// in WebAssembly (flightsim.js); its waits are the promises made here.
'use strict';

const ROWS = 24;
const COLUMNS = 80;
const REVERSE = 0x8000;
// The longest pace a flight file takes (recorder/FlightFormat.h, maxPace).
const MAX_PACE = 3600;

// Keys as the terminal host decodes them (hostkeys/KeyDecoder.h's kinds):
// the arrows act as the digits of a numeric keypad, F1 is the key card's.
// A held key's repeats are told apart by their timing, as in the terminal.
const KIND = { character: 1, arrow: 2, enter: 3, backspace: 4, escape: 5, function: 6 };
const ARROWS = { ArrowUp: '8', ArrowDown: '2', ArrowLeft: '4', ArrowRight: '6', Clear: '5' };

function packKey(kind, ch) {
  return (ch & 0xff) | (kind << 8);
}

// What a keyboard event is to the game, or null.
function keyOf(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  if (event.key in ARROWS) return packKey(KIND.arrow, ARROWS[event.key].charCodeAt(0));
  switch (event.key) {
    case 'Enter': return packKey(KIND.enter, 13);
    case 'Backspace': return packKey(KIND.backspace, 127);
    case 'Escape': return packKey(KIND.escape, 27);
    case 'F1': return packKey(KIND.function, 1);
  }
  if (event.key.length === 1) {
    const c = event.key.charCodeAt(0);
    if (c >= 32 && c < 127) return packKey(KIND.character, c);
  }
  return null;
}

// The on-screen key pad of a touch screen: the game's keys of the phase (the
// digits, point, sign, Enter and Backspace at a prompt), and the host's.
// A label is the key and what it does.
const PAD = {
  departure: [['B', 'brakes'], ['F', 'thrust'], ['L', 'flaps'], ['W', 'wheels'], ['S', 'thrust -'],
              ['8', 'nose up'], ['4', 'left'], ['6', 'right'], ['2', 'nose up']],
  flight: [['F', 'thrust +'], ['S', 'thrust -'], ['8', 'nose dn'], ['2', 'nose up'], ['4', 'rudder L'],
           ['5', 'rudder 0'], ['6', 'rudder R'], ['0', 'level'], ['L', 'flaps'], ['W', 'wheels'],
           ['V', 'VOR freq'], ['R', 'radial'], ['A', 'auto radial'], ['Q', 'reverse'], ['M', 'missed']],
  prompt: [['7'], ['8'], ['9'], ['4'], ['5'], ['6'], ['1'], ['2'], ['3'], ['-'], ['0'], ['.'],
           ['Backspace', '\u232b'], ['Enter', '\u23ce'], ['Escape', 'cancel']],
  host: [['?', 'keys'], ['P', 'pause'], ['+', 'time +'], ['-', 'time -'], ['Escape', 'quit']],
  // A replay's and the demo's own: a pass back or on (paused there), ten,
  // the event before or after.
  replay: [[',', 'pass -'], ['.', 'pass +'], ['<', '10 -'], ['>', '10 +'], ['[', 'event -'],
           [']', 'event +']],
  // A card of the host's is up: any key takes the key card away, P ends
  // the pause, Y or N answers the quit question.
  card: [['Y', 'yes'], ['N', 'no'], ['P', 'resume'], ['Escape', 'quit?']],
};
const PAD_KINDS = ['departure', 'flight', 'prompt', 'card'];
// Set in the game's pad kind when the replay's keys are on.
const PAD_REPLAY = 8;

function padKey(key) {
  switch (key) {
    case 'Enter': return packKey(KIND.enter, 13);
    case 'Backspace': return packKey(KIND.backspace, 127);
    case 'Escape': return packKey(KIND.escape, 27);
  }
  return packKey(KIND.character, key.charCodeAt(0));
}

class KeyPad {
  constructor(div, send) {
    this.div = div;
    this.send = send;
    this.kind = '';
  }
  show(kind, replay = false) {
    if (kind === this.kind && replay === this.replay) return;
    this.kind = kind;
    this.replay = replay;
    this.div.textContent = '';
    const group = (keys, name) => {
      const g = document.createElement('div');
      g.className = `pad-${name}`;
      for (const [key, what] of keys) {
        const b = document.createElement('button');
        b.type = 'button';
        b.dataset.key = key;
        b.textContent = what && key.length === 1 ? `${key} ${what}` : what || key;
        // At once on the touch, without the delay of a click.
        b.addEventListener('pointerdown', (e) => {
          e.preventDefault();
          this.send(padKey(key));
        });
        g.appendChild(b);
      }
      this.div.appendChild(g);
    };
    group(PAD[kind], kind);
    // Paused too, a replay key goes to another pass.
    if (replay && kind !== 'prompt') group(PAD.replay, 'replay');
    if (kind === 'departure' || kind === 'flight') group(PAD.host, 'host');
  }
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
  draw(cells, row, column, cursor, pass, keys) {
    this.view.draw(cells, row, column, cursor);
    if (this.pad) this.pad.show(PAD_KINDS[keys & ~PAD_REPLAY] || 'departure', (keys & PAD_REPLAY) !== 0);
    ++this.frames;
    this.pass = pass;
    // The pass the game now waits on is kept before it is flown.
    if (this.onDraw) this.onDraw();
    window.dispatchEvent(new CustomEvent('flightsim-frame', { detail: { pass } }));
  }
  ended(status, digest, notes) {
    this.digest = digest;
    this.notes = notes;
  }
  // The row under the picture: the caption, the host's keys, the time
  // compression.
  hint(text) {
    document.getElementById('hint').textContent = text;
  }
  // The card's score and worst item after a flight, under the picture
  // (empty as a flight starts, and for a flight without a card).
  scored(text) {
    document.getElementById('card-summary').textContent = text;
  }
  recording(path) {
    this.path = path;
    if (this.onRecording) this.onRecording(path);
  }
}

// The flights kept in the browser: one IndexedDB record a flight file, its
// bytes as they are, written again whenever the file has grown, so that a
// closed tab loses at most the pass being written.
class FlightStore {
  static open() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open('flightsim', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('flights', { keyPath: 'name' });
      req.onsuccess = () => resolve(new FlightStore(req.result));
      req.onerror = () => reject(req.error);
    });
  }
  constructor(db) { this.db = db; }
  request(mode, fn) {
    return new Promise((resolve, reject) => {
      const tx = this.db.transaction('flights', mode);
      const req = fn(tx.objectStore('flights'));
      tx.oncomplete = () => resolve(req.result);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  }
  put(name, bytes) { return this.request('readwrite', (s) => s.put({ name, bytes })); }
  all() { return this.request('readonly', (s) => s.getAll()); }
}

// A name the in-memory file system and a download take as it is.
function safeName(name) {
  const base = String(name).split(/[\\/]/).pop().replace(/[^A-Za-z0-9._-]/g, '_');
  return (base.replace(/^\.+/, '') || 'flight').slice(0, 120);
}

function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  // Long enough for a slow browser to have begun the download.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

const page = {
  module: null,
  console: null,
  running: null,
  status: document.getElementById('status'),

  say(text) { this.status.textContent = text; },

  // The seed typed (0 to 2^64 - 1, as the terminal's --seed), a fresh one
  // when the field is empty, or null (said) when it is no seed.
  seed() {
    const typed = document.getElementById('seed').value.trim();
    if (/^[0-9]{1,20}$/.test(typed) && BigInt(typed) < 1n << 64n) return BigInt(typed).toString();
    if (typed) {
      this.say('the seed is a whole number from 0 to 18446744073709551615');
      return null;
    }
    const words = new Uint32Array(2);
    crypto.getRandomValues(words);
    return ((BigInt(words[0]) << 32n) | BigInt(words[1])).toString();
  },

  // The pace typed, in seconds a pass, or null (said) when it is none; the
  // range is the terminal's (the game checks it again).
  pace() {
    const typed = document.getElementById('pace').value.trim();
    const v = Number(typed);
    if (/^[0-9]*\.?[0-9]+$/.test(typed) && v <= MAX_PACE) return v;
    this.say(`the pace is a number of seconds from 0 to ${MAX_PACE}`);
    return null;
  },

  async stopFlight() {
    if (!this.running) return;
    this.console.stop = true;
    this.console.wake();
    await this.running;
  },

  // Runs one of the game's entries (flightsimFly, flightsimReplay): one at a
  // time, the one before stopped first.
  async run(entry, types, args, what) {
    await this.stopFlight();
    this.console.stop = false;
    this.console.keys = [];
    this.console.path = '';
    this.console.notes = '';
    this.console.digest = '';
    this.say(what);
    document.getElementById('screen').focus();
    this.running = this.module.ccall(entry, 'number', types, args, { async: true });
    const status = await this.running;
    this.running = null;
    await this.keep();
    const notes = this.console.notes.trim();
    this.say(notes || `${what}: ended (status ${status})`);
    await this.showLogbook();
    window.dispatchEvent(new CustomEvent('flightsim-ended',
                                         { detail: { status, path: this.console.path,
                                                     digest: this.console.digest, notes } }));
  },

  // A flight as the start field asks: from the briefing, the demo, or a
  // practice start at the chosen approach.
  fly() {
    const seed = this.seed();
    const pace = this.pace();
    if (seed === null || pace === null) return Promise.resolve();
    const start = Number(document.getElementById('start').value);
    const freq = Number(document.getElementById('approach').value);
    const what = ['flight', 'demo', 'practice at the gate', 'practice on final'][start];
    document.getElementById('hint').textContent = '';
    return this.run('flightsimFly', ['string', 'number', 'number', 'number'],
                    [seed, pace, start, freq], `${what}, seed ${seed}`);
  },

  // A kept flight flown again at the pace field's pace.
  replay(name) {
    const pace = this.pace();
    if (pace === null) return Promise.resolve();
    return this.run('flightsimReplay', ['string', 'number'], [name, pace], `replay of ${name}`);
  },

  // The flight being recorded, into IndexedDB when its file has grown.
  keepSoon() {
    const path = this.console.path;
    if (!path) return Promise.resolve();
    let size = 0;
    try {
      size = this.module.FS.stat(path).size;
    } catch {
      return Promise.resolve();
    }
    if (size === this.keptSize) return Promise.resolve();
    this.keptSize = size;
    const bytes = this.module.FS.readFile(path);
    this.saving = this.store.put(path.split('/').pop(), bytes).catch((e) => this.say(`not kept: ${e}`));
    return this.saving;
  },
  async keep() {
    await this.keepSoon();
    await this.saving;
  },

  // A text the game hands back (and the page frees).
  text(entry, types, args) {
    const at = this.module.ccall(entry, 'number', types, args);
    if (!at) return '';
    const t = this.module.UTF8ToString(at);
    this.module._free(at);
    return t;
  },

  // The debrief of a kept flight: the picture shown (and offered as a
  // download), or the table downloaded.
  debrief(name, csv) {
    const whole = this.text('flightsimDebrief', ['string', 'number'], [name, csv ? 1 : 0]);
    const cut = whole.indexOf('\n');
    const note = cut < 0 ? whole : whole.slice(0, cut);
    const body = cut < 0 ? '' : whole.slice(cut + 1);
    if (!body) {
      this.say(note || `${name}: no debrief`);
      return null;
    }
    const out = name.replace(/\.flight$/, '') + (csv ? '.csv' : '.svg');
    if (csv) {
      download(out, body, 'text/csv');
    } else {
      const view = document.getElementById('debrief');
      const img = document.getElementById('debrief-picture');
      if (this.pictureUrl) URL.revokeObjectURL(this.pictureUrl);
      this.pictureUrl = URL.createObjectURL(new Blob([body], { type: 'image/svg+xml' }));
      img.src = this.pictureUrl;
      img.alt = `the debrief of ${name}`;
      const link = document.getElementById('debrief-download');
      link.href = this.pictureUrl;
      link.download = out;
      document.getElementById('debrief-title').textContent = name;
      view.hidden = false;
    }
    this.say(note || `debrief of ${name}`);
    return { note, body, out };
  },

  // The approach and landing card of a kept flight, the text the terminal
  // program's --card prints, shown (and offered as a download).
  card(name) {
    const whole = this.text('flightsimCard', ['string'], [name]);
    const cut = whole.indexOf('\n');
    const note = cut < 0 ? whole : whole.slice(0, cut);
    const body = cut < 0 ? '' : whole.slice(cut + 1);
    if (!body) {
      this.say(note || `${name}: no card`);
      return null;
    }
    document.getElementById('card-text').textContent = body;
    document.getElementById('card-title').textContent = name;
    const link = document.getElementById('card-download');
    if (this.cardUrl) URL.revokeObjectURL(this.cardUrl);
    this.cardUrl = URL.createObjectURL(new Blob([body], { type: 'text/plain' }));
    link.href = this.cardUrl;
    link.download = name.replace(/\.flight$/, '') + '.card.txt';
    document.getElementById('card').hidden = false;
    this.say(note || `card of ${name}`);
    return { note, body };
  },

  flightBytes(name) { return this.module.FS.readFile(`/flights/${name}`); },

  names() {
    return this.module.FS.readdir('/flights').filter((n) => !n.startsWith('.')).sort().reverse();
  },

  // The logbook: the terminal program's lines, newest first, with their
  // scores, then its totals.
  async showLogbook() {
    const list = document.getElementById('flights');
    list.textContent = '';
    const whole = this.text('flightsimLogbook', [], []);
    const cut = whole.indexOf('\n\n');
    const [header, ...lines] = whole.slice(0, cut < 0 ? whole.length : cut).split('\n');
    document.getElementById('logbook-header').textContent = header;
    const totals = document.getElementById('logbook-totals');
    totals.textContent = cut < 0 ? '' : whole.slice(cut + 2);
    for (const entry of lines) {
      if (!entry) continue;
      const tab = entry.indexOf('\t');
      const name = entry.slice(0, tab);
      const li = document.createElement('li');
      const line = document.createElement('code');
      line.textContent = entry.slice(tab + 1);
      li.appendChild(line);
      const button = (label, action) => {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.dataset.flight = name;
        b.dataset.action = label.toLowerCase();
        b.addEventListener('click', action);
        li.appendChild(b);
      };
      button('Replay', () => this.replay(name));
      button('Download', () => download(name, this.flightBytes(name), 'text/plain'));
      button('Debrief', () => this.debrief(name, false));
      button('CSV', () => this.debrief(name, true));
      button('Card', () => this.card(name));
      list.appendChild(li);
    }
    document.getElementById('logbook-empty').hidden = list.children.length > 0;
    document.getElementById('logbook-header').hidden = list.children.length === 0;
    totals.hidden = list.children.length === 0;
  },

  // A flight file from disk: checked whole as the terminal program reads
  // it; kept only when it reads, under a name of its own.
  async open(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const shown = safeName(file.name);
    const FS = this.module.FS;
    try { FS.mkdir('/incoming'); } catch { /* there */ }
    const path = `/incoming/${shown}`;
    FS.writeFile(path, bytes);
    const why = this.text('flightsimCheck', ['string', 'string'], [path, file.name]);
    FS.unlink(path);
    if (why) {
      this.say(`refused: ${why}`);
      document.getElementById('status').dataset.refused = why;
      return null;
    }
    let name = shown;
    for (let n = 2; this.names().includes(name); ++n) {
      const same = this.flightBytes(name);
      if (same.length === bytes.length && same.every((b, i) => b === bytes[i])) break;
      name = shown.replace(/(\.[^.]*)?$/, `-${n}$1`);
    }
    FS.writeFile(`/flights/${name}`, bytes);
    await this.store.put(name, bytes);
    await this.showLogbook();
    this.say(`kept ${name}`);
    return name;
  },

  async start() {
    const view = new ScreenView(document.getElementById('screen'));
    this.console = new Console(view);
    this.console.onDraw = () => { this.keepSoon(); };
    this.console.onRecording = () => { this.keptSize = -1; };
    window.addEventListener('resize', () => view.fit());
    // A touch screen (or ?pad in the address) gets the key pad.
    const padDiv = document.getElementById('pad');
    if (matchMedia('(pointer: coarse)').matches || new URLSearchParams(location.search).has('pad')) {
      this.console.pad = new KeyPad(padDiv, (k) => { if (this.running) this.console.key(k); });
      padDiv.hidden = false;
      this.console.pad.show('departure');
    }
    document.addEventListener('keydown', (event) => {
      if (event.target instanceof HTMLInputElement) return;
      const k = keyOf(event);
      if (k === null || !this.running) return;
      event.preventDefault();
      this.console.key(k);
    });
    document.getElementById('fly').addEventListener('click', () => this.fly());
    document.getElementById('debrief-close').addEventListener('click', () => {
      document.getElementById('debrief').hidden = true;
    });
    document.getElementById('card-close').addEventListener('click', () => {
      document.getElementById('card').hidden = true;
    });
    document.getElementById('open').addEventListener('change', (e) => {
      const file = e.target.files[0];
      e.target.value = '';
      if (file) this.open(file);
    });
    this.module = await createFlightsim({ page: this.console });
    const FS = this.module.FS;
    FS.mkdir('/flights');
    try {
      this.store = await FlightStore.open();
      for (const f of await this.store.all()) FS.writeFile(`/flights/${safeName(f.name)}`, f.bytes);
    } catch (e) {
      this.say(`this browser keeps no flights here: ${e}`);
      this.store = { put: () => Promise.resolve(), all: () => Promise.resolve([]) };
    }
    const approaches = document.getElementById('approach');
    for (const freq of this.text('flightsimApproaches', [], []).trim().split('\n')) {
      const option = document.createElement('option');
      option.textContent = freq;
      approaches.appendChild(option);
    }
    await this.showLogbook();
    window.flightsimPage = this;
    window.dispatchEvent(new CustomEvent('flightsim-ready'));
  },
};

page.start();
