#!/usr/bin/env node
// The browser figures, printed as rows of the benchmark table:
//   node bench/web.js SITE_DIR   (bench/web.sh sets NODE_PATH for puppeteer-core)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const {serve, launch} = require(path.join(__dirname, '..', 'tests', 'web', 'site'));

const LOADS = 11;
const IDLE_SECONDS = 10;
// After a load the browser goes on compiling the program for a few seconds.
const SETTLE_MS = 6000;
const CODE = ['kvizotek.js', 'kvizotek.wasm'];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// The median and the spread (lowest to highest) of a few runs.
const spread = (values, unit, digits = 0) =>
  `${median(values).toFixed(digits)} ${unit} (${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)})`;
const POINTER_FRAMES = 40;

function siteSizes(site) {
  let raw = 0, gzip = 0, codeGzip = 0;
  for (const name of fs.readdirSync(site)) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gzip += packed;
    if (CODE.includes(name)) codeGzip += packed;
  }
  return {raw, gzip, codeGzip};
}

// Run time of every thread of the browser and all its child processes.
function browserCpuSeconds(browserPid) {
  const parent = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
      parent.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) {
      // gone meanwhile
    }
  }
  const ours = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p)) if (p === browserPid) return true;
    return false;
  };
  let ns = 0;
  for (const pid of parent.keys()) {
    if (!ours(pid)) continue;
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`))
        ns += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'latin1').split(' ')[0]);
    } catch (e) {
      // gone meanwhile
    }
  }
  return ns / 1e9;
}

async function idleShare(browser) {
  const pid = browser.process().pid;
  const before = browserCpuSeconds(pid), start = process.hrtime.bigint();
  await sleep(IDLE_SECONDS * 1000);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  return (browserCpuSeconds(pid) - before) / seconds * 100;
}

// Navigation start to the first picture put on the canvas (the game's first
// picture is its title screen): a first visit every time, each load in a
// browser context of its own, without the cache, storage or service worker
// of an earlier one. The pages' loads take turns, so that a busy moment of
// the machine falls on both alike.
async function toFirstPicture(browser, urls) {
  const times = urls.map(() => []);
  for (let i = 0; i < LOADS; ++i) {
    for (let u = 0; u < urls.length; ++u) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      times[u].push(await firstPictureMs(page, urls[u]));
      await context.close();
    }
  }
  return times;
}

// The same on a return visit: the site kept by its service worker.
async function toFirstPictureKept(browser, url) {
  const context = await browser.createBrowserContext();
  const first = await context.newPage();
  await first.goto(url);
  await first.waitForFunction(() => document.body && document.body.dataset.firstPictureMs);
  await first.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await first.close();
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await context.newPage();
    times.push(await firstPictureMs(page, url));
    await page.close();
  }
  await context.close();
  return times;
}

async function firstPictureMs(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.body && document.body.dataset.firstPictureMs);
  return Number(await page.evaluate(() => document.body.dataset.firstPictureMs));
}

// What the page does to show one frame of the pointer moving over the
// menu: the pixels it copies into the canvas and the time that takes.
async function pointerFrames(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.kvizotekPresents = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
      const start = performance.now();
      put.call(this, image, ...rest);
      window.kvizotekPresents.push([image.width * image.height, performance.now() - start]);
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => document.body && document.body.dataset.firstPictureMs);
  await sleep(500);
  await page.evaluate(() => { window.kvizotekPresents = []; });
  for (let i = 0; i < POINTER_FRAMES; ++i) {
    await page.mouse.move(300 + 3 * i, 200 + 2 * i);
    await sleep(40);
  }
  const presents = await page.evaluate(() => window.kvizotekPresents);
  await page.close();
  return {pixels: presents.map((p) => p[0]), ms: presents.map((p) => p[1])};
}

async function clickAt(page, x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  await page.mouse.click(rect[0] + (x + 0.5) * rect[2] / 640, rect[1] + (y + 0.5) * rect[3] / 480);
}

async function main() {
  const site = path.resolve(process.argv[2]);
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const {browser, profile} = await launch(puppeteer);
  const rows = [];
  try {
    const sizes = siteSizes(site);
    rows.push(['site as served (page, program, data files)', `${kib(sizes.raw)}, ${kib(sizes.gzip)} gzip`, '']);
    rows.push(['program and data, gzip', kib(sizes.gzip), '≤ 160 KB']);
    rows.push(['program alone (kvizotek.js, .wasm), gzip', kib(sizes.codeGzip), '']);

    const [minimal, game] = await toFirstPicture(browser, [`${base}/minimal`, `${base}/`]);
    const kept = await toFirstPictureKept(browser, `${base}/`);
    rows.push([`navigation to the title screen on the canvas, first visit (median of ${LOADS} loads)`, spread(game, 'ms'),
               '< 300 ms']);
    rows.push(['navigation to a picture, minimal page', spread(minimal, 'ms'), '']);
    rows.push(['game beside the minimal page', `${(median(game) / median(minimal)).toFixed(2)}×`, '≤ 1.5×']);
    rows.push(['navigation to the title screen, return visit (the service worker\'s copy)', spread(kept, 'ms'), '']);
    const frames = await pointerFrames(browser, `${base}/`);
    rows.push([`present per pointer frame (${frames.pixels.length} frames), pixels copied`, spread(frames.pixels, 'px'), '']);
    // The browser's clock is coarse (0.1 ms): the mean over all frames.
    const meanMs = frames.ms.reduce((a, b) => a + b, 0) / frames.ms.length;
    rows.push(['present per pointer frame, putImageData, mean', `${meanMs.toFixed(3)} ms`, '']);

    // Each in a browser of its own with one page, settled before it is measured.
    const measure = async (url, afterLoad) => {
      const own = await launch(puppeteer);
      try {
        const page = await own.browser.newPage();
        await page.goto(url);
        await page.waitForFunction(() => document.body && document.body.dataset.firstPictureMs);
        if (afterLoad) await afterLoad(page);
        await sleep(SETTLE_MS);
        return await idleShare(own.browser);
      } finally {
        await own.browser.close();
        fs.rmSync(own.profile, {recursive: true, force: true});
      }
    };
    const idleMinimal = await measure(`${base}/minimal`);
    const tickMinimal = await measure(`${base}/minimal?tick`);
    const menu = await measure(`${base}/`);
    const question = await measure(`${base}/`, (page) => clickAt(page, 68, 25));
    const share = (value) => `${value.toFixed(2)} % of a core`;
    rows.push([`browser CPU, game idle in the menu, ${IDLE_SECONDS} s`, share(menu), '']);
    rows.push([`browser CPU, minimal page idle, ${IDLE_SECONDS} s`, share(idleMinimal), '']);
    rows.push([`browser CPU, game in an answer wait, ${IDLE_SECONDS} s`, share(question), '']);
    rows.push([`browser CPU, minimal page redrawing a part once a second, ${IDLE_SECONDS} s`, share(tickMinimal), '']);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  const cpu = os.cpus()[0];
  console.log(`Machine: ${cpu ? cpu.model : 'unknown processor'}, ${os.cpus().length} cores, ${os.type()} ${os.release()}; ` +
              `Chromium headless`);
  console.log('');
  console.log('| figure | measured | target |');
  console.log('|---|---|---|');
  for (const row of rows) console.log(`| ${row.join(' | ')} |`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
