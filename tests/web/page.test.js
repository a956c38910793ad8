// The web build in a real browser: headless Chromium (software GL) drives build/web/ through
// puppeteer-core. Run by tests/web/run, which serves the page and passes its address in
// TICLES_WEB_URL and the native references' folder in TICLES_WEB_NATIVE.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const base = process.env.TICLES_WEB_URL;
const native = process.env.TICLES_WEB_NATIVE;  // build/release, with ticles and bench/
const W = 1280, H = 720;
const PLAY = { x: 640, y: 390 };  // the title's PLAY button at 1280x720

let browser, profile;
const problems = [];  // console errors, page errors, failed or outside requests, of every page

test.before(async () => {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ticles-web-'));
  browser = await puppeteer.launch({
    executablePath: process.env.TICLES_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,  // one profile for the whole test: IndexedDB survives the reload
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

async function open(query) {
  const page = await browser.newPage();
  await page.setViewport({ width: W, height: H, hasTouch: true });
  page.on('console', m => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', e => problems.push('page error: ' + e.message));
  page.on('requestfailed', r => problems.push('request failed: ' + r.url()));
  page.on('response', r => { if (r.status() >= 400) problems.push(r.status() + ': ' + r.url()); });
  page.on('request', r => {
    const u = r.url();
    if (!u.startsWith(base) && !u.startsWith('data:') && !u.startsWith('blob:')) problems.push('outside: ' + u);
  });
  const start = Date.now();
  await page.goto(base + query);
  const ms = await ready(page, start);
  return { page, ms };
}

// Waits for the game's first frame; returns the time from opening the page.
async function ready(page, start) {
  await page.waitForFunction('window.ticlesReady === true', { timeout: 20000 });
  return Date.now() - start;
}

async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('ticles_state', 'string', [], [])));
}

async function until(page, what, pred, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await state(page);
    if (pred(s)) return s;
    if (Date.now() > end) assert.fail(`${what}: not within ${timeoutMs / 1000} s (game ${JSON.stringify(s.game)})`);
    await new Promise(r => setTimeout(r, 250));
  }
}

// Both pictures reduced to 160x90 cells: the mean difference per channel (0-255) and the share
// of cells that differ by more than 40 in some channel.
async function difference(pngA, pngB) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b) => {
      const cells = async src => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + src;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = 160; c.height = 90;
        const g = c.getContext('2d');
        g.imageSmoothingQuality = 'high';
        g.drawImage(img, 0, 0, 160, 90);
        return g.getImageData(0, 0, 160, 90).data;
      };
      const x = await cells(a), y = await cells(b);
      let sum = 0, off = 0;
      for (let i = 0; i < x.length; i += 4) {
        let worst = 0;
        for (let k = 0; k < 3; ++k) {
          const d = Math.abs(x[i + k] - y[i + k]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > 40) ++off;
      }
      return { mean: sum / (x.length / 4 * 3), off: off / (x.length / 4) };
    }, pngA.toString('base64'), pngB.toString('base64'));
  } finally {
    await page.close();
  }
}

async function canvasPng(page) {
  // The canvas itself, without the page's hint line over it.
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  return Buffer.from(url.split(',')[1], 'base64');
}

// TICLES_WEB_SHOTS=DIR keeps the page's pictures for a person to look at.
function shot(name, png) {
  if (process.env.TICLES_WEB_SHOTS) fs.writeFileSync(path.join(process.env.TICLES_WEB_SHOTS, name), png);
}

function nativeShot(file, args) {
  execFileSync(path.join(native, 'ticles'),
               ['--headless', '--no-prefs', '--quiet', ...args, '--screenshot', file]);
  return fs.readFileSync(file);
}

test('the title as the native build draws it; a click on PLAY and a touch start a run with sound', async t => {
  const { page, ms } = await open('?ads=off');
  t.diagnostic(`interactive after ${ms} ms`);
  await until(page, 'the title', s => s.gui && s.gui.isPortadaShow && s.frame >= 60, 10000);
  const web = await canvasPng(page);
  shot('web-title.png', web);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'ticles-shot-'));
  try {
    const title = nativeShot(path.join(tmp, 'title.png'), ['--ads', 'off', '--frames', '61']);
    const run = nativeShot(path.join(tmp, 'run.png'), ['--autoplay', '--seed', '3', '--frames', '1800']);
    const same = await difference(web, title);
    t.diagnostic(`title against native: mean ${same.mean.toFixed(2)}/255, ${(same.off * 100).toFixed(1)}% cells off`);
    assert.ok(same.mean < 6 && same.off < 0.04, `the web title differs from the native one: ${JSON.stringify(same)}`);
    // The measure tells screens apart: a run is nothing like the title.
    const other = await difference(web, run);
    assert.ok(other.mean > 3 * same.mean && other.off > 0.1, `a run passes for the title: ${JSON.stringify(other)}`);
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }

  await page.mouse.click(PLAY.x, PLAY.y);
  await until(page, 'the run waiting for its first touch', s => s.game.state === 'Waiting', 10000);
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                                   Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  await page.touchscreen.tap(640, 520);
  await until(page, 'a run after the touch', s => s.game.running, 5000);
  await page.close();
});

test('a frame with the bot playing against the native frame; the score rises', async t => {
  const { page } = await open('?autoplay&seed=5&ads=off');
  await until(page, 'a run by the bot', s => s.game.running, 20000);
  await new Promise(r => setTimeout(r, 8000));
  await page.evaluate(() => Module.ccall('ticles_frame_costs', 'string', [], []));
  await new Promise(r => setTimeout(r, 8000));
  const web = JSON.parse(await page.evaluate(() => Module.ccall('ticles_frame_costs', 'string', [], [])));
  await until(page, 'a point scored', s => s.game.score >= 1, 45000);
  shot('web-run.png', await canvasPng(page));
  await page.close();
  assert.ok(web.frames > 100, `frames measured: ${web.frames}`);
  const out = execFileSync(path.join(native, 'bench', 'web_frame_bench'), ['--benchmark_format=json'],
                           { env: { ...process.env, TICLES_DATA_DIR: native } });
  const runs = JSON.parse(out).benchmarks.filter(b => b.aggregate_name === 'median');
  assert.ok(runs.length === 1, 'the native frame was measured');
  const nativeMs = runs[0].real_time;  // milliseconds: the benchmark's unit
  t.diagnostic(`web frame ${web.mean.toFixed(2)} ms (p95 ${web.p95.toFixed(2)}, ${web.frames} frames), ` +
               `native ${nativeMs.toFixed(2)} ms: ${(web.mean / nativeMs).toFixed(2)}x`);
});

test('the best score is kept across a reload', async () => {
  // The novice bot loses its balls soon, after a point or two; ?keep lets its run save.
  const { page } = await open('?autoplay=novice&seed=5&ads=off&keep');
  const over = await until(page, 'a run ended with a point', s => s.gui.isGameOverShow && s.game.best >= 1, 120000);
  // The game saved at the end of the run; the page copies the file to IndexedDB.
  await page.waitForFunction(() => window.ticlesPrefsStored >= 1 && !window.ticlesPrefsBusy(), { timeout: 5000 });
  await page.reload();
  await ready(page, Date.now());
  const s = await until(page, 'the game after the reload', x => x.game && x.game.state !== 'Loading', 10000);
  assert.equal(s.game.best, over.game.best);
  await page.close();
});

test('no console errors, failed requests or requests outside the page folder', () => {
  assert.deepEqual(problems, []);
});
