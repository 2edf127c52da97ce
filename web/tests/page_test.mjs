// The page in a real browser: Debian's headless Chromium driven from Node
// with key events, against the golden screens and the native program.
//   node page_test.mjs SITE_DIR NATIVE_FLIGHTSIM SOURCE_DIR
// Every wait has a deadline of seconds and says what it waited for.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [siteDir, nativeProgram, sourceDir] = process.argv.slice(2);
if (!siteDir || !nativeProgram || !sourceDir) {
  console.error('usage: page_test.mjs SITE_DIR NATIVE_FLIGHTSIM SOURCE_DIR');
  process.exit(2);
}
const pageUrl = pathToFileURL(path.resolve(siteDir, 'index.html')).href;

function findChromium() {
  for (const name of ['chromium-headless-shell', 'chromium']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on the PATH (install chromium-headless-shell)');
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'flightsim-page-'));

// A browser on the profile directory given (a fresh one by default).
async function launch(profile = fs.mkdtempSync(path.join(scratch, 'profile-'))) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                // A file:// page keeps its IndexedDB like a served one.
                '--allow-file-access-from-files'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                            defaultViewport: { width: 1280, height: 800 } });
}

// Waits for fn (evaluated in the page) to be truthy, at most seconds.
async function waitIn(page, what, seconds, fn, ...args) {
  try {
    return await (await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 20 }, ...args))
      .jsonValue();
  } catch (e) {
    throw new Error(`no ${what} within ${seconds} s`);
  }
}

async function openPage(browser) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.errors = errors;
  await page.goto(pageUrl);
  await waitIn(page, 'page ready', 10, () => !!(window.flightsimPage && window.flightsimPage.module));
  return page;
}

// In the page: the screen as the golden files hold it (24 rows of text,
// "--", 24 rows of the reverse map), read from what the page shows.
function installDump(page) {
  return page.evaluate(() => {
    window.dumpScreen = () => {
      const rows = [...document.querySelectorAll('#screen > div')];
      const text = [];
      const map = [];
      for (const row of rows) {
        let t = '';
        let m = '';
        for (const span of row.querySelectorAll('span')) {
          t += span.textContent;
          m += (span.classList.contains('r') ? '#' : '.').repeat(span.textContent.length);
        }
        text.push(t.replace(/ +$/, ''));
        map.push(m.replace(/\.+$/, ''));
      }
      return text.join('\n') + '\n--\n' + map.join('\n') + '\n';
    };
  });
}

// In the page: key events at given passes (dispatched when the screen
// waiting for that pass is first drawn), through the page's own key
// handler.
function scriptKeys(page, keysAtPass) {
  return page.evaluate((script) => {
    window.addEventListener('flightsim-frame', (e) => {
      const keys = script[e.detail.pass] || [];
      delete script[e.detail.pass];
      for (const key of keys) document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    });
  }, keysAtPass);
}

async function startFlight(page, seed, pace, start = 0) {
  await page.evaluate((s, p, st) => {
    document.getElementById('seed').value = s;
    document.getElementById('pace').value = p;
    document.getElementById('start').value = String(st);
    window.flightEnded = null;
    window.addEventListener('flightsim-ended', (e) => { window.flightEnded = e.detail; },
                            { once: true });
    document.getElementById('fly').click();
  }, seed, String(pace), start);
}

function fnv1a(bytes) {
  let h = 0xcbf29ce484222325n;
  for (const b of bytes) h = BigInt.asUintN(64, (h ^ BigInt(b)) * 0x100000001b3n);
  return h.toString(16).padStart(16, '0');
}

// The native program with --vt52 --pace 0 in a pseudo-terminal (its keys
// come from a terminal); the bytes it sent.
function nativeReplay(file) {
  return nativeRun(`--replay '${file}' --no-record`, path.basename(file));
}

// Also what the program said on its standard error, and its exit status.
function nativeRun(options, tag) {
  const out = path.join(scratch, `native-${tag}.bin`);
  const said = path.join(scratch, `native-${tag}.err`);
  const command = `${nativeProgram} ${options} --vt52 --pace 0 > '${out}' 2> '${said}'`;
  return new Promise((resolve, reject) => {
    const child = spawn('script', ['-qec', command, '/dev/null'], { stdio: ['pipe', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const timer = setTimeout(() => { child.kill(); reject(new Error('native replay: no end within 60 s')); },
                             60000);
    child.on('exit', (status) => {
      clearTimeout(timer);
      child.stdin.destroy();
      resolve({ bytes: fs.readFileSync(out), stderr, said: fs.readFileSync(said, 'utf8'), status });
    });
  });
}

// The game's bytes of a native run equal the page's digest: the same
// bytes, then only the terminal program's hand-back of the console.
function expectSameStream(native, digest, what) {
  const [length, hash] = digest.split(' ');
  const n = Number(length);
  expectEqual(`${Math.min(n, native.bytes.length)} ${fnv1a(native.bytes.subarray(0, n))}`, digest,
              `${what} (${native.stderr.trim()})`);
  const tail = native.bytes.subarray(n).toString('latin1');
  if (!/^(\x1bY..|\x1b[a-zA-Z][0-9]?|\r|\n)*$/s.test(tail))
    throw new Error(`${what}: the native run sent more than the hand-back: ${JSON.stringify(tail)}`);
}

// Downloads land in dir; the file the page gives, within seconds.
async function allowDownloads(page) {
  const dir = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  return dir;
}

async function downloaded(dir, name, seconds) {
  const file = path.join(dir, name);
  for (const until = Date.now() + seconds * 1000; Date.now() < until;) {
    if (fs.existsSync(file)) return fs.readFileSync(file);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no download of ${name} within ${seconds} s`);
}

async function logbookNames(page) {
  return page.evaluate(() => [...document.querySelectorAll('#flights button[data-action="download"]')]
    .map((b) => b.dataset.flight));
}

async function openFile(page, file) {
  await page.evaluate(() => {
    const s = document.getElementById('status');
    s.dataset.refused = '';
    s.textContent = '';
  });
  const input = await page.$('#open');
  await input.uploadFile(file);
  return waitIn(page, `the page's answer to ${path.basename(file)}`, 10, () => {
    const s = document.getElementById('status');
    return s.dataset.refused || (s.textContent.startsWith('kept ') ? s.textContent : '');
  });
}

async function clickAndWaitEnd(page, selector, seconds, what) {
  await page.evaluate((sel) => {
    window.flightEnded = null;
    window.addEventListener('flightsim-ended', (e) => { window.flightEnded = e.detail; }, { once: true });
    document.querySelector(sel).click();
  }, selector);
  return waitIn(page, what, seconds, () => window.flightEnded);
}

const tests = [];
function test(name, fn) { tests.push({ name, fn }); }

function expectEqual(actual, expected, what) {
  if (actual !== expected)
    throw new Error(`${what}:\n--- expected\n${expected}\n--- got\n${actual}`);
}

test('the departure\'s first pass shows the golden screen', async (browser) => {
  const page = await openPage(browser);
  await installDump(page);
  await page.evaluate(() => {
    window.addEventListener('flightsim-frame', (e) => {
      // The screen the first key read of the departure waits on.
      if (window.firstPass || !document.querySelector('#screen > div').textContent.includes('FUEL'))
        return;
      window.firstPass = window.dumpScreen();
    });
  });
  await startFlight(page, '1', 0);
  const shown = await waitIn(page, 'first departure pass', 10, () => window.firstPass);
  const golden = fs.readFileSync(path.join(sourceDir, 'tests/golden/departure_first_pass.txt'), 'utf8');
  expectEqual(shown, golden, 'the first pass');
  await page.close();
});

test('a flight flown in the page, downloaded, replays natively to the same bytes; a reload keeps it', async (browser) => {
  let page = await openPage(browser);
  const dir = await allowDownloads(page);
  // Brakes off, full thrust, then the nose up twice past 50 knots: a tail
  // strike, the end of the flight.
  await scriptKeys(page, { 3: ['b'], 5: ['F'], 40: ['ArrowUp'], 41: ['8'] });
  await startFlight(page, '284340', 0);
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  const name = path.basename(ended.path);
  if (!(await logbookNames(page)).includes(name)) throw new Error(`${name} is not in the logbook`);
  await page.click(`#flights button[data-action="download"][data-flight="${name}"]`);
  const bytes = await downloaded(dir, name, 10).catch((e) => { throw new Error(`${e.message} (first): ${fs.readdirSync(dir)}`); });
  const file = path.join(scratch, name);
  fs.writeFileSync(file, bytes);
  const text = bytes.toString('latin1');
  if (!/^end \d+ takeoff /m.test(text)) throw new Error(`the flight did not end in a failure:\n${text}`);
  expectSameStream(await nativeReplay(file), ended.digest, "the native replay's bytes");

  // The logbook and the bytes outlive the page.
  await page.reload();
  await waitIn(page, 'page ready after the reload', 10, () => !!(window.flightsimPage && window.flightsimPage.module));
  if (!(await logbookNames(page)).includes(name)) throw new Error(`${name} is gone after a reload`);
  fs.rmSync(path.join(dir, name));
  await page.click(`#flights button[data-action="download"][data-flight="${name}"]`);
  const again = await downloaded(dir, name, 10).catch((e) => { throw new Error(`${e.message} (after the reload): ${fs.readdirSync(dir)}`); });
  if (!again.equals(bytes)) throw new Error('the flight kept over the reload differs');
  await page.close();
});

test('a flight file of the terminal program opens, replays and debriefs in the page; a damaged one is refused with its line and reason', async (browser) => {
  const native = path.join(scratch, 'native-demo.flight');
  const demo = await nativeRun(`--demo --seed 5 --record '${native}'`, 'demo');
  if (!fs.existsSync(native)) throw new Error(`the native demo recorded nothing: ${demo.stderr}`);
  const page = await openPage(browser);
  await page.evaluate(() => { document.getElementById('pace').value = '0'; });
  const kept = await openFile(page, native);
  if (!kept.startsWith('kept ')) throw new Error(`the native flight was refused: ${kept}`);
  const name = kept.slice(5);
  const ended = await clickAndWaitEnd(page, `#flights button[data-action="replay"][data-flight="${name}"]`,
                                      30, 'end of the replay');
  expectSameStream(demo, ended.digest, 'the page replay against the native demo');
  if (!/^end \d+ report 0$/m.test(fs.readFileSync(native, 'latin1')))
    throw new Error('the native demo did not land');

  // Its debrief in the page: the picture shown and the table downloaded,
  // each the terminal program's to the byte.
  const dir = await allowDownloads(page);
  await page.click(`#flights button[data-action="debrief"][data-flight="${name}"]`);
  await waitIn(page, 'the debrief picture', 20, () => !document.getElementById('debrief').hidden &&
               document.getElementById('debrief-picture').complete);
  const svg = await page.evaluate(async () => (await fetch(document.getElementById('debrief-picture').src)).text());
  const shownSize = await page.$eval('#debrief-picture', (img) => img.naturalWidth);
  if (!(shownSize > 0)) throw new Error('the debrief picture shows nothing');
  execFileSync(nativeProgram, ['--debrief', native, '-o', path.join(scratch, 'native.svg')]);
  expectEqual(svg, fs.readFileSync(path.join(scratch, 'native.svg'), 'utf8'), 'the debrief picture');
  await page.click('#debrief-close');
  await page.click(`#flights button[data-action="csv"][data-flight="${name}"]`);
  const csv = await downloaded(dir, name.replace(/\.flight$/, '.csv'), 20);
  execFileSync(nativeProgram, ['--debrief', native, '--csv', '-o', path.join(scratch, 'native.csv')]);
  if (!csv.equals(fs.readFileSync(path.join(scratch, 'native.csv')))) throw new Error('the debrief table differs');

  // A line broken in the middle of the file: refused as the terminal
  // program refuses it, and nothing kept is lost.
  // So is a practice start at an approach this program has not.
  const lines = fs.readFileSync(native, 'latin1').split('\n');
  const at = lines.findIndex((l) => l.startsWith('key '));
  const broken = [...lines];
  broken[at] = 'key 12x Q';
  const noApproach = lines.map((l) => (l.startsWith('start ') ? 'start gate 109.9' : l));
  for (const [file, text] of [['damaged.flight', broken], ['no-approach.flight', noApproach]]) {
    const damaged = path.join(scratch, file);
    fs.writeFileSync(damaged, text.join('\n'), 'latin1');
    const before = await logbookNames(page);
    const why = await openFile(page, damaged);
    let said = '';
    try {
      execFileSync(nativeProgram, ['--replay', damaged], { stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (e) {
      said = String(e.stderr);
    }
    const reason = why.slice(file.length);
    if (!why.startsWith(file) || !said.includes(reason) || !/:\d+: /.test(why))
      throw new Error(`the page said ${JSON.stringify(why)}, the terminal program ${JSON.stringify(said)}`);
    const shown = await page.$eval('#status', (s) => s.textContent);
    if (!shown.includes(why)) throw new Error(`the page does not show the reason: ${shown}`);
    expectEqual(JSON.stringify(await logbookNames(page)), JSON.stringify(before), `the logbook after refusing ${file}`);
  }
  await page.close();
});

// A flight file without its date line, which differs from run to run.
function undated(text) {
  return text.replace(/^date .*\n/m, '');
}

async function pageFlightText(page, name) {
  return page.evaluate((n) => new TextDecoder('latin1').decode(window.flightsimPage.flightBytes(n)), name);
}

test('the demo lands, and its file is the terminal program\'s demo of the same seed', async (browser) => {
  const page = await openPage(browser);
  await startFlight(page, '5', 0, 1);
  const ended = await waitIn(page, 'end of the demo', 30, () => window.flightEnded);
  const name = path.basename(ended.path);
  const text = await pageFlightText(page, name);
  if (!/^end \d+ report 0$/m.test(text)) throw new Error(`the demo did not land:\n${text.slice(-300)}`);
  const nativeFile = path.join(scratch, 'native-demo-5.flight');
  const native = await nativeRun(`--demo --seed 5 --record '${nativeFile}'`, 'demo-5');
  expectEqual(undated(text), undated(fs.readFileSync(nativeFile, 'latin1')), 'the demo\'s flight file');
  expectSameStream(native, ended.digest, 'the page demo against the native demo');
  await page.close();
});

test('after a flight its card\'s score and worst item show under the screen, as the native --card of its file gives them', async (browser) => {
  const page = await openPage(browser);
  await installDump(page);
  // The demo taken over on the runway before its reverse thrust: a roll-out
  // without it, the card's worst item.
  await scriptKeys(page, { 538: ['x'] });
  await startFlight(page, '5', 0, 1);
  const ended = await waitIn(page, 'end of the flight', 30, () => window.flightEnded);
  const summary = await page.$eval('#card-summary', (e) => e.textContent);
  const name = path.basename(ended.path);
  const file = path.join(scratch, name);
  fs.writeFileSync(file, await pageFlightText(page, name), 'latin1');
  const card = execFileSync(nativeProgram, ['--card', file], { encoding: 'utf8' });
  const [score, upper, lower, end, ...items] = card.split('\n');
  const gate = (line) => line.slice(line.indexOf(': ') + 2);
  const [first, worst, ...more] = summary.split('\n');
  expectEqual(first, `Approach card ${score.slice(6)}: 1000 ft ${gate(upper)}, 500 ft ${gate(lower)}, ` +
              end.replace(': ', ' '), 'the score line');
  // The worst item is one of the card's lines that lost points, as it
  // stands there.
  const lost = items.filter((l) => { const m = / (ok|FAIL) (\d+)\/(\d+)$/.exec(l); return m && (m[1] === 'FAIL' || +m[2] < +m[3]); });
  const m = /^Worst: (.*?), (.*)$/.exec(worst);
  if (!m || !lost.some((l) => l.startsWith(`${m[1]}: ${m[2]} `)) || more.join(''))
    throw new Error(`the worst item ${JSON.stringify(worst)} is none of the card's lost ones:\n${card}`);
  if ((await page.evaluate(() => window.dumpScreen())).includes('Approach card'))
    throw new Error('the card\'s lines are inside the picture');
  await page.close();
});

test('the logbook gives each kept flight\'s score, the best of each approach and the totals as the terminal\'s does, a damaged file apart; a kept flight\'s card is --card\'s text', async (browser) => {
  // Native demos at two approaches, and at the first a second attempt
  // whose score line says less; one without its score line, which is
  // re-flown for it; a fourth damaged. A day apart each, newest last.
  const dir = fs.mkdtempSync(path.join(scratch, 'state-'));
  const flights = path.join(dir, 'flightsim', 'flights');
  fs.mkdirSync(flights, { recursive: true, mode: 0o700 });
  const made = [['a', 5, '112.8'], ['b', 9, '112.8'], ['c', 9, '115.9'], ['d', 7, '112.8']];
  for (const [tag, seed, freq] of made)
    await nativeRun(`--demo --seed ${seed} --approach ${freq} --record '${path.join(scratch, `${tag}.flight`)}'`, `log-${tag}`);
  const edits = {
    a: (t) => t,
    b: (t) => t.replace(/^score (\d+) \d+$/m, 'score $1 73'),
    c: (t) => t.replace(/^score .*\n/m, ''),
    d: (t) => t.replace(/^key (\d+) /m, 'key $1x '),
  };
  made.forEach(([tag], i) => {
    const text = edits[tag](fs.readFileSync(path.join(scratch, `${tag}.flight`), 'latin1'))
      .replace(/^date .*$/m, `date 2026-01-0${i + 1}T10:00:00+00:00`);
    fs.writeFileSync(path.join(flights, `${tag}.flight`), text, 'latin1');
  });
  const native = execFileSync(nativeProgram, ['--logbook'], { encoding: 'utf8', env: { ...process.env, XDG_STATE_HOME: dir } });
  if (!/^Totals: 3 flights \(and 1 damaged\)/m.test(native) || !/ 73  /.test(native) || !/ 100\*  /.test(native))
    throw new Error(`the native logbook is not the case meant:\n${native}`);

  // A browser context of its own: only these flights kept.
  const context = await browser.createBrowserContext();
  const page = await openPage(context);
  for (const tag of ['a', 'b', 'c']) {
    const kept = await openFile(page, path.join(flights, `${tag}.flight`));
    expectEqual(kept, `kept ${tag}.flight`, `the page's answer to ${tag}.flight`);
  }
  // The damaged one is refused at the door: it is kept only as a damaged
  // file already in the browser is, straight into its store.
  await page.evaluate((bytes) => window.flightsimPage.store.put('d.flight', new Uint8Array(bytes)),
                      [...fs.readFileSync(path.join(flights, 'd.flight'))]);
  await page.reload();
  await waitIn(page, 'page ready after the reload', 10, () => !!(window.flightsimPage && window.flightsimPage.module));
  const listed = await page.evaluate(() => [document.getElementById('logbook-header').textContent,
    ...[...document.querySelectorAll('#flights code')].map((c) => c.textContent)].join('\n') + '\n' +
    document.getElementById('logbook-totals').textContent);
  expectEqual(listed, native.slice(native.indexOf('\n') + 1), 'the page\'s logbook against --logbook');
  expectEqual(JSON.stringify(await logbookNames(page)), JSON.stringify(['d.flight', 'c.flight', 'b.flight', 'a.flight']),
              'the logbook\'s flights, newest first');

  await page.click('#flights button[data-action="card"][data-flight="c.flight"]');
  await waitIn(page, 'the card', 20, () => !document.getElementById('card').hidden);
  expectEqual(await page.$eval('#card-text', (e) => e.textContent),
              execFileSync(nativeProgram, ['--card', path.join(flights, 'c.flight')], { encoding: 'utf8' }),
              'the page\'s card against --card');
  // The damaged one has no card, for the terminal program's reason.
  await page.click('#card-close');
  await page.click('#flights button[data-action="card"][data-flight="d.flight"]');
  const why = await page.$eval('#status', (e) => e.textContent);
  let said = '';
  try {
    execFileSync(nativeProgram, ['--card', path.join(flights, 'd.flight')], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    said = String(e.stderr);
  }
  if (!why.startsWith('d.flight:7: ') || !said.includes(why.slice('d.flight'.length)))
    throw new Error(`the page said ${JSON.stringify(why)}, the terminal program ${JSON.stringify(said)}`);
  await context.close();
});

test('a take-over of the demo and a typed VOR answer are recorded as the terminal program replays them', async (browser) => {
  const page = await openPage(browser);
  // Any key takes over (and is not acted on); then V opens the frequency
  // prompt, answered with real key presses.
  await scriptKeys(page, { 400: ['x'], 405: ['v'] });
  await startFlight(page, '5', 0, 1);
  // The prompt's pass: its key read is the last until the answer.
  await waitIn(page, 'the pass of the frequency prompt', 20, () => window.flightsimPage.console.pass >= 405);
  await page.keyboard.type('115.9');
  await page.keyboard.press('Enter');
  await waitIn(page, 'passes after the answer', 20, () => window.flightsimPage.console.pass >= 420);
  await page.evaluate(() => window.flightsimPage.stopFlight());
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  const name = path.basename(ended.path);
  const text = await pageFlightText(page, name);
  if (!/^takeover 401$/m.test(text)) throw new Error(`no take-over at pass 401:\n${text.slice(-400)}`);
  if (!/^key 405 v\nanswer 405 frequency 115\.9$/m.test(text))
    throw new Error(`no answer 115.9 at pass 405:\n${text.slice(-400)}`);
  const file = path.join(scratch, name);
  fs.writeFileSync(file, text, 'latin1');
  expectSameStream(await nativeReplay(file), ended.digest, 'the native replay of the take-over');
  await page.close();
});

test('a practice start hands over at the gate of the chosen approach, and replays natively and in the page', async (browser) => {
  const page = await openPage(browser);
  await page.select('#approach', '115.9');
  await startFlight(page, '11', 0, 2);
  await waitIn(page, 'the practice caption', 20,
               () => document.getElementById('hint').textContent.startsWith('PRACTICE: TURN ONTO'));
  const at = await page.evaluate(() => window.flightsimPage.console.pass);
  await waitIn(page, 'passes after the hand-over', 20, (p) => window.flightsimPage.console.pass >= p + 20, at);
  await page.evaluate(() => window.flightsimPage.stopFlight());
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  const name = path.basename(ended.path);
  const text = await pageFlightText(page, name);
  if (!/^start gate 115\.9$/m.test(text)) throw new Error(`not a practice start at 115.9:\n${text}`);
  const file = path.join(scratch, name);
  fs.writeFileSync(file, text, 'latin1');
  const native = await nativeReplay(file);
  expectSameStream(native, ended.digest, 'the native replay of the practice start');
  // Replayed in the page it flies the same way there, and the page says
  // what the terminal program says after it.
  const replayed = await clickAndWaitEnd(page, `#flights button[data-action="replay"][data-flight="${name}"]`,
                                         20, 'end of the page replay');
  expectEqual(replayed.digest, ended.digest, 'the page replay of the practice start');
  expectEqual(replayed.notes, native.said.replace(/^flightsim: /gm, '').trim(),
              'what the page says after the replay');
  await page.close();
});

test('on a touch screen the key pad gives the keys of the phase and of a prompt', async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 1000, hasTouch: true, isMobile: true });
  await page.goto(pageUrl);
  await waitIn(page, 'page ready', 10, () => !!(window.flightsimPage && window.flightsimPage.module));
  const padKeys = () => page.$$eval('#pad button', (bs) => bs.map((b) => b.dataset.key).join(' '));
  if (await page.$eval('#pad', (p) => p.hidden)) throw new Error('no key pad on a touch screen');
  await startFlight(page, '11', 0, 2);
  await waitIn(page, 'the flight keys on the pad', 20,
               () => !!document.querySelector('#pad button[data-key="V"]'));
  expectEqual(await padKeys(), 'F S 8 2 4 5 6 0 L W V R A Q M ? P + - Escape', 'the flight pad');
  await page.tap('#pad button[data-key="V"]');
  await waitIn(page, 'the prompt pad', 20, () => !!document.querySelector('#pad button[data-key="Enter"]'));
  expectEqual(await padKeys(), '7 8 9 4 5 6 1 2 3 - 0 . Backspace Enter Escape', 'the prompt pad');
  for (const k of ['1', '1', '6', 'Backspace', '5', '.', '9', 'Enter'])
    await page.tap(`#pad button[data-key="${k}"]`);
  await waitIn(page, 'the flight keys back', 20, () => !!document.querySelector('#pad button[data-key="V"]'));
  await page.evaluate(() => window.flightsimPage.stopFlight());
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  const text = await pageFlightText(page, path.basename(ended.path));
  // The answer as corrected with Backspace (the file keeps the answer, not
  // its editing, so its replay echoes no correction).
  if (!/^key \d+ V\nanswer \d+ frequency 115\.9$/m.test(text)) throw new Error(`no typed answer:\n${text}`);
  // In its replay the pad has the replay's keys too: , pauses there.
  await page.evaluate(() => { document.getElementById('pace').value = '0.5'; });
  await page.evaluate((n) => document.querySelector(`#flights button[data-action="replay"][data-flight="${n}"]`)
    .click(), path.basename(ended.path));
  await waitIn(page, 'the replay keys on the pad', 20,
               () => !!document.querySelector('#pad button[data-key=","]') &&
                     !!document.querySelector('#pad button[data-key="V"]'));
  expectEqual(await padKeys(), 'F S 8 2 4 5 6 0 L W V R A Q M , . < > [ ] ? P + - Escape', 'the replay\'s pad');
  await page.tap('#pad button[data-key=","]');
  await waitIn(page, 'the pause card', 10, () => document.getElementById('screen').textContent.includes('PAUSED'));
  await page.evaluate(() => window.flightsimPage.stopFlight());
  await page.close();
});

test('the host keys: the key card stops the passes, + speeds them, Escape and Y quit', async (browser) => {
  const page = await openPage(browser);
  await installDump(page);
  // The departure with the brakes set goes on until a key: its passes run
  // back to back until the card.
  await scriptKeys(page, { 5: ['?'] });
  await startFlight(page, '7', 0);
  await waitIn(page, 'the key card', 20, () => window.dumpScreen().includes('THIS CARD (ALSO F1)'));
  const at = await page.evaluate(() => window.flightsimPage.console.pass);
  await new Promise((r) => setTimeout(r, 300));
  expectEqual(await page.evaluate(() => window.flightsimPage.console.pass), at, 'the pass while the card is up');
  await page.keyboard.press('x');
  await waitIn(page, 'the card taken away', 20, () => !window.dumpScreen().includes('THIS CARD'));
  await page.keyboard.press('+');
  await waitIn(page, 'the compression shown', 20, () => document.getElementById('hint').textContent.includes('TIME x2'));
  await page.keyboard.press('Escape');
  await waitIn(page, 'the quit question', 20, () => /QUIT/.test(window.dumpScreen().split('--')[0]));
  await page.keyboard.press('y');
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  expectEqual(ended.status, 3, 'the status of a quit');
  const text = await pageFlightText(page, path.basename(ended.path));
  if (/^key \d+ [x?+]$/m.test(text)) throw new Error(`a host key reached the game:\n${text}`);
  await page.close();
});

test('a seed or a pace that is none is said, and no flight starts', async (browser) => {
  const page = await openPage(browser);
  const cases = [
    ['a word for a seed', 'seven', '0.5', 'the seed is a whole number'],
    ['one past the largest seed', '18446744073709551616', '0.5', 'the seed is a whole number'],
    ['a negative pace', '7', '-1', 'the pace is a number of seconds'],
    ['a pace past an hour', '7', '3601', 'the pace is a number of seconds'],
    ['an exponent', '7', '1e1', 'the pace is a number of seconds'],
  ];
  for (const [what, seed, pace, said] of cases) {
    const status = await page.evaluate((s, p) => {
      document.getElementById('seed').value = s;
      document.getElementById('pace').value = p;
      document.getElementById('fly').click();
      return document.getElementById('status').textContent;
    }, seed, pace);
    if (!status.startsWith(said)) throw new Error(`${what}: the page said ${JSON.stringify(status)}`);
    if (await page.evaluate(() => !!window.flightsimPage.running)) throw new Error(`${what}: a flight started`);
  }
  await page.close();
});

test('a replay taken over in the page is kept as a new flight that replays natively', async (browser) => {
  const native = path.join(scratch, 'native-demo-9.flight');
  await nativeRun(`--demo --seed 9 --record '${native}'`, 'demo-9');
  const page = await openPage(browser);
  await page.evaluate(() => { document.getElementById('pace').value = '0'; });
  const kept = await openFile(page, native);
  const name = kept.slice(5);
  await scriptKeys(page, { 300: ['x'] });
  await page.evaluate((n) => {
    window.flightEnded = null;
    window.addEventListener('flightsim-ended', (e) => { window.flightEnded = e.detail; }, { once: true });
    document.querySelector(`#flights button[data-action="replay"][data-flight="${n}"]`).click();
  }, name);
  await waitIn(page, 'passes after the take-over', 20, () => window.flightsimPage.console.pass >= 320);
  await page.evaluate(() => window.flightsimPage.stopFlight());
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  const taken = path.basename(ended.path);
  if (taken === name) throw new Error('the take-over was recorded over the replayed file');
  const text = await pageFlightText(page, taken);
  if (!/^takeover 301$/m.test(text)) throw new Error(`no take-over at pass 301:\n${text.slice(-300)}`);
  const file = path.join(scratch, taken);
  fs.writeFileSync(file, text, 'latin1');
  expectSameStream(await nativeReplay(file), ended.digest, 'the native replay of the taken-over flight');
  expectEqual(Buffer.from(await page.evaluate((n) => [...window.flightsimPage.flightBytes(n)], name)).toString('latin1'),
              fs.readFileSync(native, 'latin1'), 'the replayed file, untouched');
  await page.close();
});

// In the page: a replay's or the demo's pass as its row shows it
// ("REPLAY DEMO 112.8  239/555 ...", "... 239/250 ..."), at each frame; the
// screen of each pass the first time through kept, and then the steps
// run: each a pass to wait for and the keys typed when it is drawn, with
// the screen and the row seen then.
function seekScript(page, steps) {
  return page.evaluate((steps) => {
    const s = window.seek = { first: {}, rows: {}, seen: [], step: 0 };
    const press = (key) => document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    window.addEventListener('flightsim-frame', () => {
      const row = document.getElementById('hint').textContent;
      const m = /(\d+)\/\d+/.exec(row);
      if (!m || s.step >= steps.length) return;
      const pass = Number(m[1]);
      const screen = window.dumpScreen();
      if (s.step === 0 && !(pass in s.first)) {
        s.first[pass] = screen;
        s.rows[pass] = row;
      }
      if (pass !== steps[s.step].pass) return;
      s.seen.push({ pass, screen, row });
      for (const key of steps[s.step++].keys) press(key);
    });
  }, steps);
}

// The lines of a flight file after its header (its date line), up to its
// take-over line, or those of the passes before pass.
function flownLines(text, before) {
  const lines = text.slice(text.search(/^date .*$/m)).split('\n').slice(1);
  const cut = lines.findIndex((l) => l.startsWith('takeover '));
  if (cut >= 0) return lines.slice(0, cut);
  return lines.filter((l) => Number(l.split(' ')[1]) < before);
}

// The seek steps' screens equal those the run showed at the same pass the
// first time through, cell for cell, and the rows too, but for the count
// of passes, which in the demo is the furthest flown (front).
function expectSeenAsFirst(seen, first, rows, what, front = 0) {
  for (const { pass, screen, row } of seen) {
    if (!(pass in first)) throw new Error(`${what}: pass ${pass} was never shown the first time`);
    expectEqual(screen, first[pass], `${what}: the screen at pass ${pass}`);
    const was = front ? rows[pass].replace(/ (\d+)\/\d+ /, ` $1/${front} `) : rows[pass];
    expectEqual(row, was, `${what}: the row at pass ${pass}`);
  }
}

test('a page replay goes back and steps with the seek keys to the pictures it showed, and a take-over there is kept and replays natively', async (browser) => {
  const native = path.join(scratch, 'native-demo-seek-9.flight');
  await nativeRun(`--demo --seed 9 --record '${native}'`, 'demo-seek-9');
  const original = fs.readFileSync(native, 'latin1');
  const page = await openPage(browser);
  await installDump(page);
  await page.evaluate(() => { document.getElementById('pace').value = '0'; });
  const name = (await openFile(page, native)).slice(5);
  // Near the approach's end: back ten, back a pass (paused there), on a
  // pass, then P and a key take over there.
  await seekScript(page, [{ pass: 530, keys: ['<'] }, { pass: 520, keys: [','] },
                          { pass: 519, keys: ['.'] }, { pass: 520, keys: ['P', 'x'] }]);
  await page.evaluate((n) => {
    window.flightEnded = null;
    window.addEventListener('flightsim-ended', (e) => { window.flightEnded = e.detail; }, { once: true });
    document.querySelector(`#flights button[data-action="replay"][data-flight="${n}"]`).click();
  }, name);
  const ended = await waitIn(page, 'end of the taken-over flight', 30, () => window.flightEnded);
  const { seen, first, rows } = await page.evaluate(() => window.seek);
  expectEqual(seen.map((x) => x.pass).join(' '), '530 520 519 520', 'the passes gone to');
  expectSeenAsFirst(seen.slice(1), first, rows, 'the page replay');
  if (!/^REPLAY DEMO 112\.8  519\/555  [A-Z ]+  NEXT: [A-Z0-9 ]+  x1 /.test(seen[2].row))
    throw new Error(`the position row at pass 519: ${JSON.stringify(seen[2].row)}`);
  const taken = path.basename(ended.path);
  if (taken === name) throw new Error('the take-over was recorded over the replayed file');
  const text = await pageFlightText(page, taken);
  if (!/^takeover 521$/m.test(text)) throw new Error(`no take-over at pass 521:\n${text.slice(-300)}`);
  expectEqual(flownLines(text).join('\n'), flownLines(original, 521).join('\n'),
              'the taken-over file up to its take-over');
  // The player flew on to the end: its card's score line, as the logbook
  // grades it again.
  if (!/^score \d+ \d+$/m.test(text)) throw new Error(`no score line:\n${text.slice(-300)}`);
  const dir = fs.mkdtempSync(path.join(scratch, 'state-'));
  fs.mkdirSync(path.join(dir, 'flightsim', 'flights'), { recursive: true });
  const file = path.join(dir, 'flightsim', 'flights', taken);
  fs.writeFileSync(file, text, 'latin1');
  const replayed = await clickAndWaitEnd(page, `#flights button[data-action="replay"][data-flight="${taken}"]`,
                                         30, 'end of the page replay of the take-over');
  expectSameStream(await nativeReplay(file), replayed.digest, 'the native replay of the take-over');
  const verified = spawnSync(nativeProgram, ['--logbook', '--verify'],
                             { env: { ...process.env, XDG_STATE_HOME: dir }, encoding: 'utf8' });
  if (verified.status !== 0 || /DISAGREES/.test(verified.stdout))
    throw new Error(`the logbook's --verify: ${verified.stdout}${verified.stderr}`);
  await page.close();
});

test('the page demo goes back with the seek keys, and a take-over there keeps the cut-back file in IndexedDB', async (browser) => {
  const page = await openPage(browser);
  await installDump(page);
  await seekScript(page, [{ pass: 250, keys: ['<'] }, { pass: 240, keys: ['x'] }]);
  await startFlight(page, '5', 0, 1);
  await waitIn(page, 'passes after the take-over', 30,
               () => document.getElementById('hint').textContent.startsWith('YOU HAVE THE CONTROLS') &&
                     window.flightsimPage.console.pass >= 270);
  await page.evaluate(() => window.flightsimPage.stopFlight());
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  const { seen, first, rows } = await page.evaluate(() => window.seek);
  expectEqual(seen.map((x) => x.pass).join(' '), '250 240', 'the passes gone to');
  expectSeenAsFirst(seen.slice(1), first, rows, 'the page demo', 250);
  if (!/^DEMO 5 [A-Z ]+  240\/250  EN ROUTE  x1 /.test(seen[1].row))
    throw new Error(`the demo's position row at pass 240: ${JSON.stringify(seen[1].row)}`);
  const name = path.basename(ended.path);
  const text = await pageFlightText(page, name);
  const kept = await page.evaluate(async (n) => {
    const f = (await window.flightsimPage.store.all()).find((r) => r.name === n);
    return f ? new TextDecoder('latin1').decode(f.bytes) : null;
  }, name);
  expectEqual(kept, text, 'the flight kept in IndexedDB');
  if (!/^takeover 241$/m.test(text)) throw new Error(`no take-over at pass 241:\n${text.slice(-300)}`);
  const nativeFile = path.join(scratch, 'native-demo-5-seek.flight');
  await nativeRun(`--demo --seed 5 --record '${nativeFile}'`, 'demo-5-seek');
  expectEqual(flownLines(text).join('\n'), flownLines(fs.readFileSync(nativeFile, 'latin1'), 241).join('\n'),
              'the demo\'s file up to its take-over');
  if (await page.evaluate(() => window.flightsimPage.module.FS.readdir('/flights')
    .some((n) => n.startsWith('.') && n !== '.' && n !== '..')))
    throw new Error('the file written beside the demo\'s stayed');
  const file = path.join(scratch, name);
  fs.writeFileSync(file, text, 'latin1');
  const replayed = await clickAndWaitEnd(page, `#flights button[data-action="replay"][data-flight="${name}"]`,
                                         30, 'end of the page replay of the demo');
  expectSameStream(await nativeReplay(file), replayed.digest, 'the native replay of the cut-back demo');
  await page.close();
});

test('the page demo stopped after going back, with no take-over, keeps its file cut back to the pass shown', async (browser) => {
  const page = await openPage(browser);
  await installDump(page);
  // Paused at pass 250, back ten (paused there), then stopped.
  await seekScript(page, [{ pass: 250, keys: ['P', '<'] }, { pass: 240, keys: [] }]);
  await startFlight(page, '5', 0, 1);
  await waitIn(page, 'the pause at pass 240', 30, () => window.seek.seen.length === 2);
  await page.evaluate(() => window.flightsimPage.stopFlight());
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  const name = path.basename(ended.path);
  const text = await pageFlightText(page, name);
  if (!/\nclock 240 \d+\nend 240 [^\n]+\n$/.test(text))
    throw new Error(`not ended at pass 240:\n${text.slice(-300)}`);
  const kept = await page.evaluate(async (n) => {
    const f = (await window.flightsimPage.store.all()).find((r) => r.name === n);
    return f ? new TextDecoder('latin1').decode(f.bytes) : null;
  }, name);
  expectEqual(kept, text, 'the flight kept in IndexedDB');
  const nativeFile = path.join(scratch, 'native-demo-5-stopped.flight');
  await nativeRun(`--demo --seed 5 --record '${nativeFile}'`, 'demo-5-stopped');
  expectEqual(flownLines(text, 240).filter((l) => !/^(clock|end) /.test(l)).join('\n'),
              flownLines(fs.readFileSync(nativeFile, 'latin1'), 240).join('\n'),
              'the demo\'s file up to the pass it stopped on');
  if (await page.evaluate(() => window.flightsimPage.module.FS.readdir('/flights')
    .some((n) => n.startsWith('.') && n !== '.' && n !== '..')))
    throw new Error('the file written beside the demo\'s stayed');
  // It reads back and replays to its end, natively and in the page.
  const file = path.join(scratch, name);
  fs.writeFileSync(file, text, 'latin1');
  const replayed = await clickAndWaitEnd(page, `#flights button[data-action="replay"][data-flight="${name}"]`,
                                         30, 'end of the page replay of the stopped demo');
  expectSameStream(await nativeReplay(file), replayed.digest, 'the native replay of the stopped demo');
  await page.close();
});

// A flight cut off mid-roll: seed 284340 from the briefing, the brakes off
// at pass 3, then F (full thrust, again) at every other pass, which runs off
// the runway near pass 60 when nothing stops it.
const rollSeed = '284340';
const rollKeyAt = (pass) => (pass === 3 ? 'b' : pass >= 5 && pass % 2 === 1 ? 'F' : '');
function rollKeyLines(last) {
  let lines = '';
  for (let p = 1; p <= last; ++p) if (rollKeyAt(p)) lines += `key ${p} ${rollKeyAt(p)}\n`;
  return lines;
}

// Flies the roll in page at a small pace until pass, and tells the pass
// then shown and the flight file's header.
async function flyRollUntil(page, pass) {
  const keys = {};
  for (let p = 1; p < 60; ++p) if (rollKeyAt(p)) keys[p] = [rollKeyAt(p)];
  await scriptKeys(page, keys);
  await startFlight(page, rollSeed, 0.1);
  await waitIn(page, `pass ${pass} of the roll`, 20, (p) => window.flightsimPage.console.pass >= p, pass);
  return page.evaluate(() => {
    const p = window.flightsimPage;
    const name = p.console.path.split('/').pop();
    const text = new TextDecoder('latin1').decode(p.flightBytes(name));
    return { name, shown: p.console.pass, header: text.slice(0, text.indexOf('key ')) };
  });
}

// The flight file of a roll cut off after cut.shown was shown, downloaded
// from the page's logbook: the header, then every key up to at most the
// pass before the one shown, whole lines and no end. Its last pass.
async function expectRollKept(page, cut, what) {
  if (!(await logbookNames(page)).includes(cut.name))
    throw new Error(`${what}: ${cut.name} is not in the logbook`);
  const dir = await allowDownloads(page);
  await page.click(`#flights button[data-action="download"][data-flight="${cut.name}"]`);
  const text = (await downloaded(dir, cut.name, 10)).toString('latin1');
  const keys = [...text.matchAll(/^key (\d+) /gm)];
  const last = keys.length ? Number(keys[keys.length - 1][1]) : 0;
  expectEqual(text, cut.header + rollKeyLines(last), `${what}: the kept file`);
  // Pass shown - 1 may be the one being written; the one before it is kept.
  let mustHave = cut.shown - 2;
  while (mustHave > 0 && !rollKeyAt(mustHave)) --mustHave;
  if (last < mustHave) throw new Error(`${what}: pass ${cut.shown} was shown, the file stops at pass ${last}`);
  const file = path.join(scratch, `${what.replace(/\W+/g, '-')}-${cut.name}`);
  fs.writeFileSync(file, text, 'latin1');
  return { file, last };
}

function logbookLineOf(page, name) {
  return page.$eval(`#flights button[data-flight="${name}"]`,
                    (b) => b.parentElement.querySelector('code').textContent);
}

// The terminal program's own flight cut short: the same roll killed
// (SIGKILL) after its full thrust, as a kill or a power cut leaves it.
async function nativeCutShort() {
  const file = path.join(scratch, 'native-cut.flight');
  const out = path.join(scratch, 'native-cut.bin');
  const pidFile = path.join(scratch, 'native-cut.pid');
  const command = `echo $$ > '${pidFile}'; exec ${nativeProgram} --seed ${rollSeed} --pace 0.1 --vt52 ` +
                  `--record '${file}' > '${out}' 2> /dev/null`;
  const child = spawn('script', ['-qec', command, '/dev/null'], {
    stdio: ['pipe', 'ignore', 'ignore'],
    env: { ...process.env, FLIGHTSIM_TESTS_ONLY_PAUSE_DIVISOR: '1000' },
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const until = async (what, fn) => {
    for (const end = Date.now() + 20000; !fn();) {
      if (Date.now() > end) throw new Error(`the native roll: no ${what} within 20 s`);
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  const read = (f) => (fs.existsSync(f) ? fs.readFileSync(f, 'latin1') : '');
  try {
    await until('departure screen', () => read(out).includes('FUEL'));
    child.stdin.write('b');
    await until('brakes off', () => /^key \d+ b$/m.test(read(file)));
    child.stdin.write('F');
    await until('full thrust', () => /^key \d+ F$/m.test(read(file)));
    process.kill(Number(fs.readFileSync(pidFile, 'utf8')), 'SIGKILL');
  } finally {
    await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    child.stdin.destroy();
  }
  if (/^end /m.test(read(file))) throw new Error(`the native roll ended before the kill:\n${read(file)}`);
  return file;
}

// How the terminal program reads a flight file: its logbook line, and what
// it says replaying it (at pace 0, no key typed); numbers and the file's
// name left out, for comparing files.
async function nativeReading(file) {
  const home = fs.mkdtempSync(path.join(scratch, 'home-'));
  fs.mkdirSync(path.join(home, 'flightsim/flights'), { recursive: true });
  fs.copyFileSync(file, path.join(home, 'flightsim/flights', path.basename(file)));
  const book = execFileSync(nativeProgram, ['--logbook'], { encoding: 'utf8',
                                                           env: { ...process.env, XDG_STATE_HOME: home } });
  const lines = book.split('\n');
  const line = lines[lines.findIndex((l) => l.startsWith('STARTED')) + 1];
  const replay = await nativeRun(`--replay '${file}' --no-record`, path.basename(file));
  const masked = (t) => t.split(path.basename(file)).join('FILE').replace(/\d+/g, '#').replace(/ +/g, ' ');
  return { line, replay, masked: masked(`${line}\n${replay.status} ${replay.said}`) };
}

test('a tab closed mid-flight keeps every pass flown but the last, cut short as the terminal program\'s own, replayed and taken over', async (browser) => {
  let page = await openPage(browser);
  const cut = await flyRollUntil(page, 33);
  // Closed as a tab is, with no unload asked for: its target goes.
  await page.close({ runBeforeUnload: false });
  page = await openPage(browser);
  const { file, last } = await expectRollKept(page, cut, 'the closed tab');

  // It reads as a file of the terminal program killed mid-flight does: the
  // logbook says it has no end, and a replay gives the controls to the
  // player where it stops.
  const [reading, native] = await Promise.all([nativeReading(file), nativeCutShort().then(nativeReading)]);
  if (!/ no end recorded/.test(reading.line)) throw new Error(`the logbook line ${JSON.stringify(reading.line)}`);
  expectEqual(reading.masked, native.masked, 'the page\'s flight read natively, against the native one cut short');
  expectEqual(await logbookLineOf(page, cut.name), reading.line, 'the page\'s logbook line');
  const handOver = (name) => `${name} stops at pass ${last} without its end (the recording was cut short): ` +
                             `the controls passed to you from pass ${last + 1}`;
  expectEqual(reading.replay.said, `flightsim: ${handOver(file)}\n`, 'the native replay');

  // Replayed in the page: the same bytes and the same word, and the flight
  // from the hand-over kept as a new one, with a key of the player's.
  await page.evaluate(() => { document.getElementById('pace').value = '0'; });
  const replayed = await clickAndWaitEnd(page, `#flights button[data-action="replay"][data-flight="${cut.name}"]`,
                                         20, 'end of the replay');
  expectSameStream(reading.replay, replayed.digest, 'the page replay against the native one');
  expectEqual(replayed.notes, handOver(cut.name), 'what the page says after the replay');
  await scriptKeys(page, { [last + 3]: ['ArrowUp'] });
  const taken = await clickAndWaitEnd(page, `#flights button[data-action="replay"][data-flight="${cut.name}"]`,
                                      20, 'end of the replay taken over');
  const takenName = path.basename(taken.path);
  const text = await pageFlightText(page, takenName);
  const handedOver = `${rollKeyLines(last)}takeover ${last + 1}\nkey ${last + 3} 8\n`;
  if (takenName === cut.name || !text.includes(handedOver) || !/^end \d+ takeoff \d$/m.test(text))
    throw new Error(`the flight from the hand-over, ${takenName}:\n${text}`);
  const takenFile = path.join(scratch, takenName);
  fs.writeFileSync(takenFile, text, 'latin1');
  expectSameStream(await nativeReplay(takenFile), taken.digest, 'the native replay of the taken-over flight');
  await page.close();
});

function groupAlive(group) {
  try {
    process.kill(-group, 0);
    return true;
  } catch {
    return false;
  }
}

test('a renderer crashed mid-flight and a browser killed keep the flight in the profile', async () => {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  let own = await launch(profile);
  try {
    const page = await openPage(own);
    const cut = await flyRollUntil(page, 24);
    const crashed = new Promise((resolve) => page.once('error', resolve));
    const session = await page.createCDPSession();
    session.send('Page.crash').catch(() => { /* the renderer is gone before it answers */ });
    await Promise.race([crashed, new Promise((r, reject) =>
      setTimeout(() => reject(new Error('no crash of the renderer within 10 s')), 10000))]);
    // Then the whole browser, with no shutdown of its storage: its process
    // group, since Debian's chromium-headless-shell is a script that starts
    // the browser as its child.
    const group = own.process().pid;
    process.kill(-group, 'SIGKILL');
    for (const end = Date.now() + 10000; groupAlive(group);) {
      if (Date.now() > end) throw new Error('the killed browser still runs after 10 s');
      await new Promise((r) => setTimeout(r, 20));
    }
    own = await launch(profile);
    await expectRollKept(await openPage(own), cut, 'the crash');
  } finally {
    await own.close().catch(() => { /* killed */ });
  }
});

const browser = await launch();
let failed = 0;
for (const t of tests) {
  try {
    await t.fn(browser);
    console.log(`ok   ${t.name}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${t.name}\n${e.message}`);
  }
}
await browser.close();
fs.rmSync(scratch, { recursive: true, force: true });
console.log(`${tests.length - failed} of ${tests.length} page tests passed`);
process.exit(failed ? 1 : 0);
