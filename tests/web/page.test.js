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
const PLAY = { x: 640, y: 390 };  // the title's buttons at 1280x720
const SONGS = { x: 510, y: 510 };
const SETTINGS = { x: 510, y: 595 };

let browser, profile;
const problems = [];  // console errors, page errors, failed or outside requests, of every page

test.before(async () => {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ticles-web-'));
  browser = await puppeteer.launch({
    executablePath: process.env.TICLES_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,  // one profile for the whole test: IndexedDB survives the reload
    // Sound only after a gesture, as in a browser a person uses: headless Chromium allows it by
    // default, and still does for Web Audio under --autoplay-policy=user-gesture-required.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--autoplay-policy=document-user-activation-required',
           ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// Opens the page at the viewport's size; `complaint` names the one console error expected.
async function open(query, { width = W, height = H, complaint = null, tap = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true });
  watch(page, complaint);
  const start = Date.now();
  await page.goto(base + query);
  const ms = await ready(page, start);
  if (tap) await tapToStart(page);
  return { page, ms };
}

function watch(page, complaint) {
  page.on('console', m => {
    const text = m.text();
    if (m.type() === 'error' && !(complaint && complaint.test(text))) problems.push('console: ' + text);
    // Each line at its own level: the game's notes are not warnings.
    if (/^warn/.test(m.type()) && /^ticles (info|debug)/.test(text)) problems.push('as a warning: ' + text);
  });
  page.on('pageerror', e => problems.push('page error: ' + e.message));
  page.on('requestfailed', r => problems.push('request failed: ' + r.url()));
  page.on('response', r => { if (r.status() >= 400) problems.push(r.status() + ': ' + r.url()); });
  page.on('request', r => {
    const u = r.url();
    if (!u.startsWith(base) && !u.startsWith('data:') && !u.startsWith('blob:')) problems.push('outside: ' + u);
  });
}

// Waits for the game's first frame; returns the time from opening the page.
async function ready(page, start) {
  await page.waitForFunction('window.ticlesReady === true', { timeout: 30000 });
  return Date.now() - start;
}

// The start screen's tap: it goes, and the sound may start.
async function tapToStart(page) {
  await page.waitForFunction(() => document.getElementById('start').classList.contains('ready'), { timeout: 5000 });
  await page.touchscreen.tap(10, 10);
  await page.waitForFunction(() => window.ticlesStartTapped === true, { timeout: 5000 });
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

function audioState(page) {
  return page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
}

test('the start screen: the name and the progress while loading, sound only after its tap; the download', async t => {
  const page = await browser.newPage();
  await page.setViewport({ width: W, height: H, hasTouch: true });
  watch(page, null);
  // What a first visit costs on the wire: every response's encoded bytes (compressed when sent so).
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  let wire = 0;
  cdp.on('Network.loadingFinished', e => { wire += e.encodedDataLength; });
  // A 20 Mbit/s link, so that the loading screen is seen.
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 20, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8 });
  // Until the tap, the page is read without puppeteer's evaluate, which counts as a gesture.
  const look = async expression =>
    (await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false })).result.value;
  const wait = async (expression, ms) => {
    for (const end = Date.now() + ms; !(await look(expression));) {
      if (Date.now() > end) assert.fail('not within ' + ms / 1000 + ' s: ' + expression);
      await new Promise(r => setTimeout(r, 50));
    }
  };
  const start = Date.now();
  await page.goto(base + '?ads=off');
  await wait("/Loading… [1-9]/.test(document.getElementById('status').textContent)", 20000);
  const loading = await look(`({
    title: document.querySelector('#start h1').textContent,
    bar: parseFloat(document.getElementById('fill').style.width),
    shown: getComputedStyle(document.getElementById('start')).display !== 'none',
  })`);
  shot('web-loading.png', await page.screenshot());
  assert.equal(loading.title, 'TICLES');
  assert.ok(loading.shown && loading.bar > 0, `the progress bar: ${JSON.stringify(loading)}`);
  await wait("document.getElementById('status').textContent === 'tap to start'", 30000);
  const ms = Date.now() - start;
  await new Promise(r => setTimeout(r, 500));
  t.diagnostic(`first visit on a 20 Mbit/s link: ${(wire / 1e6).toFixed(2)} MB on the wire, ready after ${ms} ms`);
  assert.ok(wire < 9e6, `a first visit downloads ${(wire / 1e6).toFixed(2)} MB`);
  // No gesture yet: the browser holds the sound back.
  assert.equal(await look('Module.SDL2.audioContext.state'), 'suspended');
  await tapToStart(page);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  assert.equal(await page.evaluate(() => !!document.getElementById('start')), false);
  await page.close();
});

test('the title as the native build draws it; a click on PLAY and a touch start a run', async t => {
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
  await page.touchscreen.tap(640, 520);
  await until(page, 'a run after the touch', s => s.game.running, 5000);
  await page.close();
});

// The frame's cost against the native one is a benchmark (`tests/web/run --bench` holds it
// under three times); the suite measures and prints it, and checks what does not depend on
// the machine's load: one picture per tick at most, and one copy of each to the canvas.
test('a frame with the bot playing: drawn only when a tick ran, copied to the canvas once, its cost beside the native one', async t => {
  const { page } = await open('?autoplay&seed=5&ads=off');
  await until(page, 'a run by the bot', s => s.game.running, 20000);
  await page.evaluate(() => {
    window.ticlesCopies = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) { ++window.ticlesCopies; return put.apply(this, a); };
    const draw = CanvasRenderingContext2D.prototype.drawImage;
    CanvasRenderingContext2D.prototype.drawImage = function (...a) { ++window.ticlesCopies; return draw.apply(this, a); };
  });
  await new Promise(r => setTimeout(r, 8000));
  const costs = () => page.evaluate(() => JSON.parse(Module.ccall('ticles_frame_costs', 'string', [], [])));
  const before = await costs();
  const copiesBefore = await page.evaluate(() => window.ticlesCopies);
  await new Promise(r => setTimeout(r, 8000));
  const web = await costs();
  const copies = (await page.evaluate(() => window.ticlesCopies)) - copiesBefore;
  await until(page, 'a point scored', s => s.game.score >= 1, 45000);
  shot('web-run.png', await canvasPng(page));
  await page.close();
  assert.ok(web.frames > 100, `frames measured: ${web.frames}`);
  const pictures = web.pictures - before.pictures, ticks = web.ticks - before.ticks;
  const frames = web.animationFrames - before.animationFrames;
  t.diagnostic(`${pictures} pictures for ${ticks} ticks in ${frames} animation frames, ${copies} copies to the canvas`);
  assert.ok(pictures <= ticks + 1, `${pictures} pictures drawn for ${ticks} ticks`);
  assert.ok(Math.abs(copies - pictures) <= 1, `${copies} copies to the canvas for ${pictures} pictures`);
  const out = execFileSync(path.join(native, 'bench', 'web_frame_bench'), ['--benchmark_format=json'],
                           { env: { ...process.env, TICLES_DATA_DIR: native } });
  const runs = JSON.parse(out).benchmarks.filter(b => b.aggregate_name === 'median');
  assert.ok(runs.length === 1, 'the native frame was measured');
  const nativeMs = runs[0].real_time;  // milliseconds: the benchmark's unit
  // The median: a busy machine's stalls move the mean of a few hundred frames a long way.
  const ratio = web.median / nativeMs;
  t.diagnostic(`web frame median ${web.median.toFixed(2)} ms (mean ${web.mean.toFixed(2)}, p95 ${web.p95.toFixed(2)}, ` +
               `${web.frames} frames), native ${nativeMs.toFixed(2)} ms: ${ratio.toFixed(2)}x`);
  // The aim is 1.5x. The native side has 256-bit kernels the page's 128-bit SIMD lacks
  // (about 2.5x on a quiet machine): the benchmark guards against the page falling further behind.
  if (process.env.TICLES_WEB_BENCH) assert.ok(ratio <= 3, `the page's frame is ${ratio.toFixed(2)}x the native one`);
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

// Drops files on the page as a person would: `files` are [name, base64 bytes].
async function drop(page, files) {
  await page.evaluate(async list => {
    const dt = new DataTransfer();
    for (const [name, b64] of list) {
      const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
      dt.items.add(new File([bytes], name));
    }
    window.ticlesDropMessage = null;
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, files);
  await page.waitForFunction(() => window.ticlesDropMessage != null, { timeout: 10000 });
  return page.evaluate(() => window.ticlesDropMessage);
}

test('dropped music joins the open song picker; the same file twice and a text file are refused on the page', async () => {
  const { page } = await open('?ads=off');
  const infos = [];
  page.on('console', m => { if (m.type() === 'info') infos.push(m.text()); });
  await until(page, 'the title', s => s.gui && s.gui.isPortadaShow && s.frame >= 30, 10000);
  await page.mouse.click(SONGS.x, SONGS.y);
  const open0 = await until(page, 'the song picker built', s => s.page.songRows > 0, 5000);
  assert.equal(open0.page.songRows, open0.page.songs);
  const song = fs.readFileSync(path.join(native, 'songs', 'comet-tail.ogg')).toString('base64');
  assert.match(await drop(page, [['my song.ogg', song]]), /^Added to the songs: my song\.ogg$/);
  const after = await until(page, 'a row for the dropped song', s => s.page.songRows === open0.page.songs + 1, 5000);
  assert.equal(after.page.songs, open0.page.songs + 1);
  assert.ok(infos.some(l => /^ticles info: added the song/.test(l)), 'the game\'s note came as console.info');
  // The same file again: refused, and the first one's file stays where the song reads it.
  assert.match(await drop(page, [['my song.ogg', song]]), /^Not added: .*already/);
  assert.equal(await page.evaluate(() => FS.analyzePath('/dropped/my song.ogg').exists), true);
  assert.equal(await page.evaluate(() => FS.readdir('/dropped').filter(n => n[0] !== '.').length), 1);
  // Not music: a message on the page, not a console error (the console check below).
  assert.match(await drop(page, [['notes.txt', Buffer.from('not a song').toString('base64')]]), /^Not added: /);
  const end = await state(page);
  assert.equal(end.page.songs, open0.page.songs + 1);
  assert.equal(end.page.songRows, end.page.songs);
  await page.close();
});

// The page's sound libraries are built for reading only: every kind of file a player may drop
// must still open. Made from a built-in song by the machine's ffmpeg, 3 s each.
test('dropped music in each format the desktop reads joins the songs', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ticles-formats-'));
  const source = path.join(native, 'songs', 'paper-kites.ogg');
  const formats = [
    ['kites-flac.flac', ['-c:a', 'flac']],
    ['kites-mp3.mp3', ['-c:a', 'libmp3lame', '-b:a', '128k']],
    ['kites-mp2.mp2', ['-c:a', 'mp2', '-b:a', '192k']],
    ['kites-opus.opus', ['-c:a', 'libopus', '-b:a', '64k']],
    ['kites-oga.oga', ['-c:a', 'libvorbis', '-q:a', '2']],
    ['kites-wav.wav', ['-c:a', 'pcm_s16le']],
    ['kites-aiff.aiff', ['-c:a', 'pcm_s16be']],
  ];
  const files = formats.map(([name, codec]) => {
    const out = path.join(dir, name);
    execFileSync('ffmpeg', ['-nostdin', '-loglevel', 'error', '-i', source, '-t', '3', ...codec, out]);
    return [name, fs.readFileSync(out).toString('base64')];
  });
  fs.rmSync(dir, { recursive: true, force: true });
  const { page } = await open('?ads=off');
  await until(page, 'the title', s => s.gui && s.gui.isPortadaShow && s.frame >= 30, 10000);
  const before = (await state(page)).page.songs;
  for (const [name, b64] of files) {
    assert.match(await drop(page, [[name, b64]]), new RegExp('^Added to the songs: ' + name.replace('.', '\\.') + '$'));
  }
  assert.equal((await state(page)).page.songs, before + files.length);
  await page.close();
});

test('the Fullscreen setting shows the page\'s own fullscreen', async () => {
  const { page } = await open('?ads=off');
  await until(page, 'the title', s => s.gui && s.gui.isPortadaShow && s.frame >= 30, 10000);
  assert.equal((await state(page)).page.fullscreen, false);
  // puppeteer's evaluate counts as a gesture, as a click on the game's button would.
  await page.evaluate(() => document.documentElement.requestFullscreen());
  await page.waitForFunction(() => !!document.fullscreenElement, { timeout: 5000 });
  await page.mouse.click(SETTINGS.x, SETTINGS.y);
  const s = await until(page, 'the settings', x => x.gui.isSettingsShow, 5000);
  assert.equal(s.page.fullscreen, true);
  assert.equal(s.page.fullscreenSetting, true);
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => !document.fullscreenElement, { timeout: 5000 });
  assert.equal((await state(page)).page.fullscreen, false);
  await page.close();
});

test('a seed out of range: the game\'s reason on the page', async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: W, height: H });
  watch(page, /--seed/);
  await page.goto(base + '?seed=9999999999');
  await page.waitForFunction(() => window.ticlesFault, { timeout: 20000 });
  const shown = await page.evaluate(() => document.getElementById('status').textContent);
  assert.equal(shown, '--seed "9999999999": expected a whole number from 0 to 4294967295');
  await page.close();
});

// The native build's picture at a window size, against the page's at the same size.
async function againstNative(t, web, size, args) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'ticles-shot-'));
  try {
    const ref = nativeShot(path.join(tmp, 'ref.png'), ['--window', size, ...args]);
    const d = await difference(web, ref);
    t.diagnostic(`${size} against native: mean ${d.mean.toFixed(2)}/255, ${(d.off * 100).toFixed(1)}% cells off`);
    assert.ok(d.mean < 6 && d.off < 0.05, `the web picture at ${size} differs from the native one: ${JSON.stringify(d)}`);
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

test('the frame follows the window: portrait phones, a resize, and full HD at its own pixels', async t => {
  for (const [w, h] of [[720, 1280], [390, 844], [1920, 1080]]) {
    const { page } = await open('?ads=off', { width: w, height: h });
    const s = await until(page, `the title at ${w}x${h}`, x => x.gui && x.gui.isPortadaShow && x.frame >= 60, 10000);
    assert.deepEqual([s.page.width, s.page.height], [w, h]);
    const png = await canvasPng(page);
    shot(`web-${w}x${h}.png`, png);
    shot(`web-${w}x${h}-page.png`, await page.screenshot());
    if (w === 720) await againstNative(t, png, '720x1280', ['--ads', 'off', '--frames', '61']);
    await page.close();
  }
  // A window turned from landscape to portrait: the game's frame turns with it.
  const { page } = await open('?ads=off');
  await until(page, 'the title', x => x.gui && x.gui.isPortadaShow, 10000);
  await page.setViewport({ width: 720, height: 1280, hasTouch: true });
  await until(page, 'the frame after the turn', x => x.page.width === 720 && x.page.height === 1280, 5000);
  await page.close();
});

test('no console errors, warnings of notes, failed requests or requests outside the page folder', () => {
  assert.deepEqual(problems, []);
});
