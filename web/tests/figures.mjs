// The page's figures, measured in one run: what a player downloads, the
// time from loading the page to the first frame, and a pass in the page
// against the native program, both replaying the same flight unpaced.
//   node figures.mjs SITE_DIR NATIVE_FLIGHTSIM
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [siteDir, nativeProgram] = process.argv.slice(2);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'flightsim-figures-'));
const chromium = execFileSync('sh', ['-c', 'command -v chromium-headless-shell || command -v chromium'],
                              { encoding: 'utf8' }).trim();

let raw = 0;
let gzipped = 0;
for (const f of fs.readdirSync(siteDir)) {
  const bytes = fs.readFileSync(path.join(siteDir, f));
  raw += bytes.length;
  gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
}
console.log(`download: ${(raw / 1024).toFixed(0)} KB (${(gzipped / 1024).toFixed(0)} KB gzipped), ` +
            `${fs.readdirSync(siteDir).length} files`);

// A long flight: the demo to the farthest approach, recorded natively.
const flight = path.join(scratch, 'far.flight');
spawnSync('script', ['-qec', `${nativeProgram} --demo --approach 112.2 --seed 3 --record '${flight}' ` +
                     `--vt52 --pace 0 > /dev/null`, '/dev/null'], { stdio: 'ignore' });
const passes = Number(/^end (\d+)/m.exec(fs.readFileSync(flight, 'latin1'))[1]);

// Native: the replay, unpaced, its bytes into /dev/null, best of five.
let native = Infinity;
for (let i = 0; i < 5; ++i) {
  const t0 = process.hrtime.bigint();
  spawnSync('script', ['-qec', `${nativeProgram} --replay '${flight}' --vt52 --pace 0 --no-record > /dev/null`,
                       '/dev/null'], { stdio: 'ignore' });
  native = Math.min(native, Number(process.hrtime.bigint() - t0) / 1e6);
}

const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync',
              `--user-data-dir=${fs.mkdtempSync(path.join(scratch, 'profile-'))}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
const page = await browser.newPage();
// From the navigation to the first frame of a flight started when ready.
await page.evaluateOnNewDocument(() => {
  window.addEventListener('flightsim-ready', () => {
    window.readyAt = performance.now();
    document.getElementById('pace').value = '0';
    document.getElementById('fly').click();
  });
  window.addEventListener('flightsim-frame', () => { window.firstFrameAt ??= performance.now(); });
});
await page.goto(pathToFileURL(path.resolve(siteDir, 'index.html')).href);
await page.waitForFunction(() => window.firstFrameAt, { timeout: 10000 });
const { readyAt, firstFrameAt } = await page.evaluate(() => ({ readyAt: window.readyAt,
                                                               firstFrameAt: window.firstFrameAt }));
console.log(`load to ready: ${readyAt.toFixed(0)} ms; to the first frame: ${firstFrameAt.toFixed(0)} ms`);

// The page: the time the game itself runs in each pass (from a wait's end
// to the next wait), over the same flight.
await page.evaluate(() => window.flightsimPage.stopFlight());
const input = await page.$('#open');
await input.uploadFile(flight);
await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('kept '),
                           { timeout: 10000 });
const kept = (await page.$eval('#status', (s) => s.textContent)).slice(5);
const busy = await page.evaluate(async (name) => {
  const c = window.flightsimPage.console;
  const wait = c.wait.bind(c);
  const draw = c.draw.bind(c);
  let resumed = 0;
  let total = 0;
  let drawing = 0;
  c.draw = (...a) => {
    const t = performance.now();
    draw(...a);
    drawing += performance.now() - t;
  };
  c.wait = async (ms) => {
    if (resumed) total += performance.now() - resumed;
    await wait(ms);
    resumed = performance.now();
  };
  const start = performance.now();
  const ended = new Promise((r) => window.addEventListener('flightsim-ended', r, { once: true }));
  document.querySelector(`#flights button[data-action="replay"][data-flight="${name}"]`).click();
  await ended;
  c.wait = wait;
  c.draw = draw;
  return { total, drawing, wall: performance.now() - start };
}, kept);
await browser.close();
fs.rmSync(scratch, { recursive: true, force: true });
const us = (ms) => `${(ms * 1000 / passes).toFixed(1)} µs`;
console.log(`a pass, over the ${passes} passes of one flight replayed unpaced:`);
console.log(`  page: ${us(busy.total)} of work a pass, of which ${us(busy.drawing)} drawing the screen and ` +
            `${us(busy.total - busy.drawing)} the game and its console (${(busy.wall / passes).toFixed(2)} ms ` +
            'wall a pass, the browser\'s timer included)');
console.log(`  native: ${us(native)} a pass, the whole --vt52 replay (process start included)`);
console.log(`  ratios: page work ${(busy.total / native).toFixed(1)}, the game alone ` +
            `${((busy.total - busy.drawing) / native).toFixed(1)} times native`);
