// The page in a real browser: Debian's headless Chromium driven from Node
// with key events, against the golden screens and the native program.
//   node page_test.mjs SITE_DIR NATIVE_FLIGHTSIM SOURCE_DIR
// Every wait has a deadline of seconds and says what it waited for.
import { execFileSync, spawn } from 'node:child_process';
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

async function launch() {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync',
                `--user-data-dir=${fs.mkdtempSync(path.join(scratch, 'profile-'))}`,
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
// waiting for that pass is drawn), through the page's own key handler.
function scriptKeys(page, keysAtPass) {
  return page.evaluate((script) => {
    window.addEventListener('flightsim-frame', (e) => {
      for (const key of script[e.detail.pass] || [])
        document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    });
  }, keysAtPass);
}

async function startFlight(page, seed, pace) {
  await page.evaluate((s, p) => {
    document.getElementById('seed').value = s;
    document.getElementById('pace').value = p;
    window.flightEnded = null;
    window.addEventListener('flightsim-ended', (e) => { window.flightEnded = e.detail; },
                            { once: true });
    document.getElementById('fly').click();
  }, seed, String(pace));
}

function fnv1a(bytes) {
  let h = 0xcbf29ce484222325n;
  for (const b of bytes) h = BigInt.asUintN(64, (h ^ BigInt(b)) * 0x100000001b3n);
  return h.toString(16).padStart(16, '0');
}

// The native program replaying file with --vt52 --pace 0 in a pseudo-terminal
// (its keys come from a terminal); the bytes it sent.
function nativeReplay(file) {
  const out = path.join(scratch, `native-${path.basename(file)}.bin`);
  const command = `${nativeProgram} --replay '${file}' --vt52 --pace 0 --no-record > '${out}'`;
  return new Promise((resolve, reject) => {
    const child = spawn('script', ['-qec', command, '/dev/null'], { stdio: ['pipe', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const timer = setTimeout(() => { child.kill(); reject(new Error('native replay: no end within 60 s')); },
                             60000);
    child.on('exit', () => {
      clearTimeout(timer);
      child.stdin.destroy();
      resolve({ bytes: fs.readFileSync(out), stderr });
    });
  });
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

test('a flight flown in the page replays natively to the same bytes', async (browser) => {
  const page = await openPage(browser);
  // Brakes off, full thrust, then the nose up twice past 50 knots: a tail
  // strike, the end of the flight.
  await scriptKeys(page, { 3: ['b'], 5: ['F'], 40: ['ArrowUp'], 41: ['8'] });
  await startFlight(page, '284340', 0);
  const ended = await waitIn(page, 'end of the flight', 20, () => window.flightEnded);
  const text = await page.evaluate((p) => window.flightsimPage.module.FS.readFile(p, { encoding: 'utf8' }),
                                   ended.path);
  const file = path.join(scratch, 'page.flight');
  fs.writeFileSync(file, text);
  const native = await nativeReplay(file);
  const [length, hash] = ended.digest.split(' ');
  const n = Number(length);
  expectEqual(`${Math.min(n, native.bytes.length)} ${fnv1a(native.bytes.subarray(0, n))}`, `${length} ${hash}`,
              `the native replay's bytes (${native.stderr.trim()})`);
  // After the game's bytes the terminal program gives the console back
  // (cursor on, video plain, the prompt's line): no game bytes.
  const tail = native.bytes.subarray(n).toString('latin1');
  if (!/^(\x1bY..|\x1b[a-zA-Z][0-9]?|\r|\n)*$/s.test(tail))
    throw new Error(`the native replay sent more than the hand-back: ${JSON.stringify(tail)}`);
  if (!/^end \d+ takeoff /m.test(text)) throw new Error(`the flight did not end in a failure:\n${text}`);
  await page.close();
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
