#!/usr/bin/env node
// The game in a real browser: the site served on 127.0.0.1, played in
// headless Chromium with real mouse and keyboard input. The canvas is
// compared pixel for pixel with what the scripted runner draws for the same
// steps, so the web backend is held to the same picture as the others; the
// ranking list is followed through the browser's storage across a reload,
// a tab closed with a name half typed while reading a stale copy of the
// storage, and a tab closed in the middle of a game; damaged and oversized
// stored lists are kept aside; a list the browser cannot keep is told in
// the browser's words; a start-up failure is shown on the page.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const {serve, launch} = require('./site');

const WIDTH = 640, HEIGHT = 480;
const SHIFT_BASE = 11;
const LIST_KEY = 'kvizotek/lista.dat';
const DATA_FILES = ['C14.FNT', 'PITANJA.DAT', 'OPANAK.IMG', 'MERAC.IMG'];
// The game's pointer is at (50, 50) when the title screen opens.
const POINTER_START = [50, 50];

class Failure extends Error {}

function option(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) throw new Failure(`missing ${name}`);
  return path.resolve(process.argv[i + 1]);
}

// --- The ranking list as stored: one shifted line per entry, CR LF after each.

function encodeLine(entry) {
  return Buffer.from([...entry].map((b, k) => (b + SHIFT_BASE + k) & 0xff));
}

// An entry's name: all its bytes but the points.
function nameOf(entry) {
  return entry.subarray(0, -1).toString('latin1');
}

function decodeList(bytes) {
  const entries = [];
  let start = 0;
  while (start < bytes.length) {
    let end = bytes.indexOf('\r\n', start, 'latin1');
    if (end < 0) end = bytes.length;
    entries.push(Buffer.from([...bytes.subarray(start, end)].map((b, k) => b - SHIFT_BASE - k)));
    start = end + 2;
  }
  return entries;
}

// Two results; names are the program's codes of Cyrillic letters.
function presetList() {
  const entries = [Buffer.concat([Buffer.from('Marko Markovi}'), Buffer.from([41])]),
                   Buffer.concat([Buffer.from('Ana'), Buffer.from([17])])];
  return Buffer.concat(entries.flatMap((e) => [encodeLine(e), Buffer.from('\r\n')]));
}

// --- PNG files: the runner's screenshots (8-bit indexed) and the icons (RGBA).

// A PNG file's size, colour type, palette and rows with their filters undone.
function readPng(file) {
  const png = fs.readFileSync(file);
  let offset = 8;
  let width = 0, height = 0, type = 0, palette = null;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const chunk = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (chunk === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || ![3, 6].includes(type) || body[12] !== 0) throw new Failure(`${file}: not an 8-bit indexed or RGBA PNG`);
    } else if (chunk === 'PLTE') {
      palette = body;
    } else if (chunk === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const bpp = type === 6 ? 4 : 1, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const at = y * stride + x;
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= bpp ? rows[at - bpp] : 0, up = y > 0 ? rows[at - stride] : 0;
      const upLeft = x >= bpp && y > 0 ? rows[at - stride - bpp] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[at] = (value + predicted) & 0xff;
    }
  }
  return {width, height, type, palette, rows};
}

// A screenshot as RGB bytes; its palette (RGB, by colour index) as the
// field palette.
function readIndexedPng(file) {
  const {width, height, type, palette, rows} = readPng(file);
  if (type !== 3) throw new Failure(`${file}: not an 8-bit indexed PNG`);
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) palette.copy(rgb, i * 3, rows[i] * 3, rows[i] * 3 + 3);
  rgb.palette = palette;
  return rgb;
}

function crop(rgb, box) {
  if (!box) return rgb;
  const [x, y, w, h] = box;
  const out = Buffer.alloc(w * h * 3);
  for (let r = 0; r < h; ++r) rgb.copy(out, r * w * 3, ((y + r) * WIDTH + x) * 3, ((y + r) * WIDTH + x + w) * 3);
  return out;
}

// --- The screen font, from its source: each glyph's advance and 14 rows
// of 8 columns, by the name its header gives it (a letter, a sign, "blank",
// "right part of Ж").

const FONT_SOURCE = path.join(__dirname, '..', '..', 'data', 'font', 'c14.txt');
const GLYPH_ROWS = 14, CELL_WIDTH = 8;

function readFont() {
  const glyphs = new Map();
  const lines = fs.readFileSync(FONT_SOURCE, 'utf8').split('\n');
  lines.forEach((line, i) => {
    const header = /^glyph 0x[0-9A-Fa-f]+ advance (\d+) (.+)$/.exec(line);
    if (header) glyphs.set(header[2].trim(), {advance: Number(header[1]), rows: lines.slice(i + 1, i + 1 + GLYPH_ROWS)});
  });
  return glyphs;
}

// Text as the game draws it opaque from (x, y) on an RGB picture: each
// letter's whole cell, the next one drawn over what lies past the advance;
// a wide letter's right part after its left.
function drawText(rgb, text, x, y, ink, paper) {
  const font = readFont();
  let pen = x;
  const put = (glyph) => {
    glyph.rows.forEach((row, dy) => {
      for (let dx = 0; dx < CELL_WIDTH; ++dx)
        (row[dx] === '#' ? ink : paper).copy(rgb, ((y + dy) * WIDTH + pen + dx) * 3);
    });
    pen += glyph.advance;
  };
  for (const letter of text) {
    const glyph = font.get(letter === ' ' ? 'blank' : letter);
    if (!glyph) throw new Failure(`the font has no ${letter}`);
    put(glyph);
    if (font.has(`right part of ${letter}`)) put(font.get(`right part of ${letter}`));
  }
  return rgb;
}

// --- The scripted runner.

function makeDataDir(work, name, list) {
  const dir = path.join(work, name);
  fs.rmSync(dir, {recursive: true, force: true});
  fs.mkdirSync(dir);
  for (const f of DATA_FILES) fs.copyFileSync(path.join(args.data, f), path.join(dir, f));
  if (list) fs.writeFileSync(path.join(dir, 'lista.dat'), list);
  return dir;
}

// A walk is a list of steps, played once by the runner (relative moves
// from where the pointer starts) and once in the browser.
function runnerScript(setUp, steps) {
  const lines = [...setUp];
  let [px, py] = POINTER_START;
  for (const step of steps) {
    const [kind, a, b] = step;
    if (kind === 'click') {
      lines.push(`move ${a - px} ${b - py}`, 'click');
      [px, py] = [a, b];
    } else if (kind === 'wait') {
      lines.push(`wait ${a}`);
    } else if (kind === 'shot') {
      lines.push(`shot ${a}.png`);
    } else if (kind === 'sounds') {
      lines.push(`sounds ${a}`);
    } else if (kind === 'key') {
      lines.push(`key ${a}`);
    } else if (kind === 'type') {
      lines.push(...(a.runnerLines || [`type ${a.runner}`]));
    }
  }
  return lines.join('\n') + '\n';
}

function runRunner(dir, setUp, steps) {
  fs.writeFileSync(path.join(dir, 'walk.script'), runnerScript(setUp, steps));
  const ran = childProcess.spawnSync(args.runner, ['walk.script'], {cwd: dir});
  if (ran.status !== 0) throw new Failure(`the runner failed (${ran.status}): ${ran.stderr}`);
}

// --- The browser.

async function canvasPixels(page) {
  const rgba = Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(s);
  }), 'base64');
  const rgb = Buffer.alloc(WIDTH * HEIGHT * 3);
  for (let i = 0; i < WIDTH * HEIGHT; ++i) rgba.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return rgb;
}

async function pageState(page) {
  return page.evaluate(() => ({state: document.body.dataset.state, status: document.body.dataset.status,
                               text: document.getElementById('text').textContent}));
}

async function until(what, test, seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const result = await test();
    if (result) return result;
    if (Date.now() > deadline) throw new Failure(what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The canvas, whole or in a box, as the runner's shot (a file) or a
// picture made from one.
async function expectPicture(page, reference, what, box) {
  const fromFile = typeof reference === 'string';
  const want = crop(fromFile ? readIndexedPng(reference) : reference, box);
  let last = null;
  try {
    await until('', async () => {
      last = await canvasPixels(page);
      return crop(last, box).equals(want);
    });
  } catch (e) {
    const file = path.join(work, `browser-${fromFile ? path.basename(reference, '.png') : what.replace(/\W+/g, '-')}.rgb`);
    fs.writeFileSync(file, last || Buffer.alloc(0));
    if (!fromFile) fs.writeFileSync(file.replace(/\.rgb$/, '-expected.rgb'), reference);
    throw new Failure(`${what}: the canvas differs from ${fromFile ? `the runner's ${reference}` : 'the picture expected'} ` +
                      `(raw RGB in ${file})`);
  }
  console.log(`ok: ${what}`);
  return last;
}

// Where a picture pixel is on the page.
async function pagePoint(page, x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  return [rect[0] + (x + 0.5) * rect[2] / WIDTH, rect[1] + (y + 0.5) * rect[3] / HEIGHT];
}

async function clickAt(page, x, y) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.click(px, py);
}

// A key of a Cyrillic keyboard layout: its key gives the letter itself.
async function pressLetter(page, letter) {
  const session = await page.createCDPSession();
  await session.send('Input.dispatchKeyEvent', {type: 'keyDown', key: letter, text: letter, unmodifiedText: letter});
  await session.send('Input.dispatchKeyEvent', {type: 'keyUp', key: letter});
  await session.detach();
}

// What a phone's on-screen keyboard sends into the focused name field.
async function typeOnScreen(page, text) {
  await page.focus('#typing');
  const session = await page.createCDPSession();
  await session.send('Input.insertText', {text});
  await session.detach();
}

// A predictive keyboard: the word composed in place letter by letter, a
// wrong letter corrected, then committed.
async function composeOnScreen(page, steps, word) {
  await page.focus('#typing');
  const session = await page.createCDPSession();
  for (const part of steps) {
    const end = [...part].length;
    await session.send('Input.imeSetComposition', {text: part, selectionStart: end, selectionEnd: end});
  }
  await session.send('Input.insertText', {text: word});
  await session.detach();
}

// The list as the game reads it from the storage: each tab's save is a
// value of its own under the list's key and "~", the newest taken as it is
// stored and the others merged in, a copy of a result counted once; a list
// stored under the plain key, as earlier builds stored it, merged in last.
function pointsOf(entry) {
  return entry[entry.length - 1];
}

function insertEntry(list, entry) {
  if (list.length < 20) list.push(entry);
  else list[19] = entry;
  for (let changed = true; changed;) {
    changed = false;
    for (let i = 0; i < list.length - 1; ++i) {
      for (let j = i + 1; j < list.length; ++j) {
        if (pointsOf(list[i]) < pointsOf(list[j])) {
          [list[i], list[j]] = [list[j], list[i]];
          changed = true;
        }
      }
    }
  }
}

function qualifies(list, points) {
  return (list.length > 0 && pointsOf(list[list.length - 1]) <= points) || (list.length < 20 && points > 0);
}

function mergeLists(list, part) {
  const count = (l, e) => l.filter((x) => x.equals(e)).length;
  part.forEach((e, k) => {
    if (count(list, e) < count(part.slice(0, k + 1), e) && qualifies(list, pointsOf(e))) insertEntry(list, e);
  });
}

function encodeList(entries) {
  return Buffer.concat(entries.flatMap((e) => [encodeLine(e), Buffer.from('\r\n')]));
}

async function storedValues(page) {
  return page.evaluate((key) => {
    const values = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k === key || k.startsWith(`${key}~`)) values[k] = localStorage.getItem(k);
    }
    return values;
  }, LIST_KEY);
}

async function storedList(page) {
  const values = await storedValues(page);
  const keys = Object.keys(values).filter((k) => k !== LIST_KEY).sort().reverse();
  if (LIST_KEY in values) keys.push(LIST_KEY);
  if (!keys.length) return null;
  const list = decodeList(Buffer.from(values[keys[0]], 'latin1'));
  for (const k of keys.slice(1)) mergeLists(list, decodeList(Buffer.from(values[k], 'latin1')));
  return encodeList(list);
}

// From the moment it is called, the page reads the storage as it was then,
// as a browser may hand a tab a copy a moment old; what the page writes
// still reaches the storage.
async function readStaleStorage(page) {
  await page.evaluate(() => {
    const proto = Storage.prototype;
    const real = {getItem: proto.getItem, setItem: proto.setItem, removeItem: proto.removeItem, key: proto.key};
    const copy = new Map();
    for (let i = 0; i < localStorage.length; ++i) {
      const k = real.key.call(localStorage, i);
      copy.set(k, real.getItem.call(localStorage, k));
    }
    proto.getItem = function(k) { return copy.has(k) ? copy.get(k) : null; };
    proto.key = function(i) { return i < copy.size ? [...copy.keys()][i] : null; };
    Object.defineProperty(proto, 'length', {get: () => copy.size, configurable: true});
    proto.setItem = function(k, v) { real.setItem.call(this, k, v); copy.set(k, String(v)); };
    proto.removeItem = function(k) { real.removeItem.call(this, k); copy.delete(k); };
  });
}

async function setStoredList(page, bytes) {
  await page.evaluate((key, text) => localStorage.setItem(key, text), LIST_KEY, bytes.toString('latin1'));
}

async function openGame(browser, url, setUpPage) {
  const page = await browser.newPage();
  if (setUpPage) await setUpPage(page);
  await page.goto(url);
  await until('the game did not start', async () => (await pageState(page)).state === 'running');
  return page;
}

// --- The walks.

// The steps of the real-window test: the title, the list, the menu, the
// about screen, a game broken off after one answer, the closing screen.
const MENU_BAR = [0, 0, WIDTH, 46];
const OPANCI = [527, 5, 101, 110];
const COUNTERS = [527, 125, 101, 200];
const TOUR = [
  ['shot', 'title'],
  ['click', 145, 25], ['wait', 800], ['shot', 'list'],
  ['click', 439, 431], ['wait', 800], ['shot', 'menu'],
  ['click', 234, 25], ['wait', 800], ['shot', 'about'],
  ['click', 549, 348], ['wait', 800], ['shot', 'menu-after-about'],
  ['click', 68, 25], ['wait', 1000], ['shot', 'question'],
  ['click', 36, 199], ['wait', 1500],
  ['click', 560, 437], ['wait', 1500], ['shot', 'after-game'],
  ['click', 320, 25], ['wait', 1000], ['shot', 'closing'],
  ['wait', 2000], ['key', 'enter'],
];

async function tour(browser, base) {
  const reference = makeDataDir(work, 'tour', presetList());
  runRunner(reference, [], TOUR);
  const setUp = async (page) => {
    await page.goto(`${base}/blank`);
    await setStoredList(page, presetList());
  };
  const page = await openGame(browser, `${base}/`, setUp);
  let question = null;
  for (const [kind, a, b] of TOUR) {
    const shot = path.join(reference, `${a}.png`);
    if (kind === 'click' && question) {
      // The answer: some counter in the side column changes.
      await clickAt(page, a, b);
      if (a === 36) {
        await until('clicking an answer changed no counter', async () =>
          !crop(await canvasPixels(page), COUNTERS).equals(crop(question, COUNTERS)));
        console.log('ok: the answer was counted');
        question = null;
      }
    } else if (kind === 'click') {
      await clickAt(page, a, b);
    } else if (kind === 'shot' && a === 'question') {
      // The meter runs in real time here; the rest of the screen is compared.
      await expectPicture(page, shot, 'game: menu bar', MENU_BAR);
      question = await expectPicture(page, shot, 'game: both opanci', OPANCI);
    } else if (kind === 'shot') {
      await expectPicture(page, shot, a.replace(/-/g, ' '));
    } else if (kind === 'wait' && a === 2000) {
      await new Promise((r) => setTimeout(r, 2500));
    } else if (kind === 'key') {
      await page.keyboard.press('Enter');
    }
  }
  const end = await until('the end button did not end the program', async () => {
    const s = await pageState(page);
    return s.state === 'ended' && s;
  });
  if (end.status !== '0' || end.text !== '') throw new Failure(`the end button: status ${end.status}, text ${end.text}`);
  const list = await storedList(page);
  if (!list || !list.equals(presetList())) throw new Failure('after the end button the stored list is not the list it started with');
  console.log('ok: the end button ends the program, the list kept whole');
  await page.close();
}

// A whole game with a fixed clock, so that the browser and the runner ask
// the same questions and put the right answers on the same buttons: answer
// А every time, then enter a name. The clock is the first of these seconds
// at which that game earns a place in the list, with the bank as it is.
const CLOCK = {hour: 10, minute: 15, second: 0, ms: 250, month: 6, day: 28};
const CLOCK_SECONDS = 60;
// The first name typed three ways: on a Cyrillic layout, through the Latin
// keys, and on a phone's on-screen keyboard; the runner types the same
// letters on its Latin keys.
const FIRST_NAME = {
  runner: '@ika Markovi}',
  type: async (page) => {
    for (const letter of 'Жика') await pressLetter(page, letter);
    await page.keyboard.type(' Markovi', {delay: 30});
    await typeOnScreen(page, 'ћ');
  },
};
// The second composed on a predictive keyboard, which composes the word in
// place; then on a Serbian Latin layout, its lj joined into љ, and the rest
// pasted.
const SECOND_NAME = {
  runner: 'Pera',
  runnerLines: ['type Pera', 'typelatin  Lj', 'paste ubić'],
  expected: 'Pera Q\x91ubi}',
  type: async (page) => {
    await composeOnScreen(page, ['П', 'Пе', 'Пер', 'Пере', 'Пера'], 'Пера');
    for (const letter of ' Lj') await pressLetter(page, letter);
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'ubić');
      window.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data}));
    });
  },
};

function gameSteps(name) {
  const steps = [['sounds', 'sounds.txt'], ['click', 68, 25], ['wait', 1000]];
  for (let i = 0; i < 20; ++i) steps.push(['click', 36, 199], ['wait', 1200], ['click', 553, 411], ['wait', 1200]);
  // The barefoot button after the sixth miss, then the same place ends the
  // summary (after twenty questions the second click falls on nothing).
  steps.push(['click', 137, 407], ['wait', 1500], ['click', 137, 407], ['wait', 1500], ['shot', 'offer']);
  steps.push(['click', 340, 431], ['wait', 500], ['type', name], ['key', 'enter'], ['wait', 500]);
  steps.push(['click', 439, 431], ['wait', 800], ['shot', 'menu']);
  return steps;
}

// Every tone the page asks Web Audio for, as its pitch and length.
async function recordTones(page) {
  await page.evaluateOnNewDocument(() => {
    window.kvizotekTones = [];
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function() {
      const tone = create.call(this);
      let start = 0;
      const begin = tone.start.bind(tone), end = tone.stop.bind(tone);
      tone.start = (when) => { start = when; begin(when); };
      tone.stop = (when) => {
        window.kvizotekTones.push(`${tone.frequency.value} ${((when - start) * 1000).toFixed(1)}`);
        end(when);
      };
      return tone;
    };
  });
}

async function fixClock(page) {
  // The clock stands at CLOCK until the program first reads it (its random
  // seed), then runs on in real time.
  await page.evaluateOnNewDocument((c) => {
    const RealDate = Date;
    const fixed = new RealDate(2026, c.month - 1, c.day, c.hour, c.minute, c.second, c.ms).getTime();
    let firstRead = null;
    window.Date = class extends RealDate {
      constructor(...a) {
        if (a.length) {
          super(...a);
        } else {
          if (firstRead === null) firstRead = performance.now();
          super(fixed + (performance.now() - firstRead));
        }
      }
    };
  }, CLOCK);
}

// The name the runner's game adds to the preset list, when it gets there.
function runnerName(name) {
  const pad = (n) => String(n).padStart(2, '0');
  const setUp = [`clock ${pad(CLOCK.hour)}:${pad(CLOCK.minute)}:${pad(CLOCK.second)}.${pad(CLOCK.ms / 10)}`,
                 `date ${pad(CLOCK.month)}-${pad(CLOCK.day)}`];
  const reference = makeDataDir(work, `game-${name.runner.length}-${CLOCK.second}`, presetList());
  runRunner(reference, setUp, gameSteps(name));
  const names = addedNames(fs.readFileSync(path.join(reference, 'lista.dat')));
  if (names.length !== 1) return null;
  // The tones the game asked for, each as its pitch and length.
  const tones = fs.readFileSync(path.join(reference, 'sounds.txt'), 'latin1').split('\n').filter((l) => l)
    .map((l) => l.split(' ').map(Number)).filter(([hz]) => hz > 0).map(([hz, ms]) => `${hz} ${ms.toFixed(1)}`);
  return {name: names[0], offer: path.join(reference, 'offer.png'), tones};
}

function chooseClock() {
  for (CLOCK.second = 0; CLOCK.second < CLOCK_SECONDS; ++CLOCK.second)
    if (runnerName(SECOND_NAME)) return;
  throw new Failure('no clock within a minute gives a game that reaches the name question');
}

function addedNames(list) {
  const preset = decodeList(presetList()).map(nameOf);
  return decodeList(list).map(nameOf).filter((n) => !preset.includes(n));
}

// The game's steps in the browser; with stopAtName, up to the name typed
// in the field, without Enter.
async function playToName(page, name, offer, stopAtName = false) {
  await page.bringToFront();
  for (const [kind, a, b] of gameSteps(name)) {
    if (stopAtName && kind === 'key') return;
    if (kind === 'click') {
      await clickAt(page, a, b);
      // Past a double click's time, so that each click is a click of its own.
      await new Promise((r) => setTimeout(r, 500));
    } else if (kind === 'shot' && a === 'offer') {
      await expectPicture(page, offer, 'the name question after a game');
    } else if (kind === 'type') {
      await name.type(page);
    } else if (kind === 'key') {
      await page.keyboard.press('Enter');
      await new Promise((r) => setTimeout(r, 300));
    }
  }
}

async function nameGames(browser, base) {
  chooseClock();
  const first = runnerName(FIRST_NAME);
  const second = runnerName(SECOND_NAME);
  if (!first || !second) throw new Failure('the runner did not reach the name question with this clock');
  // Two tabs of the game, both started with the preset list; each adds a
  // result in turn.
  const one = await openGame(browser, `${base}/`, async (page) => {
    await fixClock(page);
    await recordTones(page);
    await page.goto(`${base}/blank`);
    await setStoredList(page, presetList());
  });
  const two = await openGame(browser, `${base}/`, fixClock);
  // Both tabs come to the name field and type a name.
  await playToName(one, FIRST_NAME, first.offer, true);
  const tones = await one.evaluate(() => window.kvizotekTones);
  if (JSON.stringify(tones) !== JSON.stringify(first.tones))
    throw new Failure(`the tones of a game: ${JSON.stringify(tones)}, the runner's ${JSON.stringify(first.tones)}`);
  console.log(`ok: the game's ${tones.length} tones through Web Audio, the runner's pitches and lengths`);
  await playToName(two, SECOND_NAME, second.offer, true);
  // The second tab's view of the storage stays as it is now; the first tab
  // saves its name, then the second is closed with its name still in the
  // field, and saves from the view that lacks the first tab's save.
  await readStaleStorage(two);
  await one.bringToFront();
  await one.keyboard.press('Enter');
  await new Promise((r) => setTimeout(r, 300));
  await clickAt(one, 439, 431);
  await new Promise((r) => setTimeout(r, 800));
  await two.close({runBeforeUnload: true});
  await one.reload();
  await until('the game did not start again', async () => (await pageState(one)).state === 'running');
  const list = await storedList(one);
  const names = list ? addedNames(list) : [];
  if (!list || decodeList(list).length !== 4 || !names.includes(first.name) || !names.includes(second.name)) {
    throw new Failure(`after a reload the stored list is not the old one with both tabs' names: ` +
                      `${JSON.stringify(names)}, the runner's ${JSON.stringify([first.name, second.name])}`);
  }
  if (second.name !== SECOND_NAME.expected) throw new Failure(`the Latin name came out as ${JSON.stringify(second.name)}`);
  console.log('ok: a name half typed when its tab closes is saved as typed');
  console.log("ok: a tab saving from a stale view of the storage takes no other tab's result");
  console.log('ok: the names typed on a Cyrillic layout, through the Latin keys, on screen and composed on a ' +
              'predictive keyboard are kept across a reload');
  console.log('ok: on a Latin layout lj makes one letter, and a paste types the rest');
  console.log("ok: a second tab's result is added to the first one's, not put in its place");

  // The list screen shows it as the runner shows the same list.
  const shown = makeDataDir(work, 'kept', list);
  runRunner(shown, [], [['click', 145, 25], ['wait', 800], ['shot', 'list']]);
  await one.bringToFront();
  await clickAt(one, 145, 25);
  await expectPicture(one, path.join(shown, 'list.png'), 'the list after a reload');

  // Closing the tab in the middle of a game loses nothing.
  await clickAt(one, 439, 431);
  await new Promise((r) => setTimeout(r, 800));
  await clickAt(one, 68, 25);
  await new Promise((r) => setTimeout(r, 1000));
  await clickAt(one, 36, 199);
  await new Promise((r) => setTimeout(r, 500));
  await one.close({runBeforeUnload: true});
  const again = await openGame(browser, `${base}/`);
  const after = await storedList(again);
  if (!after || !after.equals(list)) throw new Failure('closing the tab in a game changed the stored list');
  console.log('ok: closing the tab in the middle of a game keeps the list whole');
  await again.close();
}

// The keyboard alone: 1 opens a game, 1 answers, and one Space after the
// verdict brings the next question (the browser tells of no key's release,
// so the pushed-in button must not wait for more input).
async function keyboardGame(browser, base) {
  const page = await openGame(browser, `${base}/`);
  const heading = [20, 66, 200, 16];
  await page.keyboard.press('1');
  await new Promise((r) => setTimeout(r, 1000));
  for (let trial = 0; trial < 3; ++trial) {
    await page.keyboard.press('1');
    await new Promise((r) => setTimeout(r, 800));
    const before = crop(await canvasPixels(page), heading);
    await page.keyboard.press(' ');
    await until(`question ${trial + 1}: one Space after the verdict did not go on`, async () =>
      !crop(await canvasPixels(page), heading).equals(before));
  }
  console.log('ok: one Space after a verdict goes on to the next question');
  await page.close();
}

// A stored list that does not decode, or is larger than any list the game
// writes (good entries, then padding past 1 MiB), is kept aside, never
// overwritten, and told on the title screen as the runner tells it.
async function listsKeptAside(browser, base) {
  const entries = [];
  for (let k = 1; k <= 20; ++k) entries.push(Buffer.concat([Buffer.from(`Igra~ ${k}`), Buffer.from([80 - k])]));
  const cases = [
    ['a damaged stored list', Buffer.from('\x01\x02\r\n', 'latin1')],
    ['a stored list over 1 MiB', Buffer.concat([encodeList(entries), Buffer.from('\r\n'.repeat(600000), 'latin1')])],
  ];
  for (const [what, stored] of cases) {
    const reference = makeDataDir(work, `kept-aside-${stored.length}`, stored);
    runRunner(reference, [], [['shot', 'title']]);
    const page = await openGame(browser, `${base}/`, async (p) => {
      await p.goto(`${base}/blank`);
      await p.evaluate(() => localStorage.clear());
      await setStoredList(p, stored);
    });
    await expectPicture(page, path.join(reference, 'title.png'), `the title screen with ${what}`);
    await clickAt(page, 320, 25);
    await new Promise((r) => setTimeout(r, 3000));
    await page.keyboard.press('Enter');
    await until('the end button did not end the program', async () => (await pageState(page)).state === 'ended');
    const kept = await page.evaluate((key) => localStorage.getItem(key), `${LIST_KEY}.bad`);
    const list = await storedList(page);
    const status = (await pageState(page)).status;
    if (kept === null || !Buffer.from(kept, 'latin1').equals(stored) || !list || list.length !== 0 || status !== '0')
      throw new Failure(`${what}: kept aside ${kept === null ? 'nothing' : kept.length + ' bytes'}, ` +
                        `stored ${list && list.length} bytes, status ${status}`);
    console.log(`ok: ${what} is kept aside and the game starts with an empty one`);
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
}

// The page around the picture: the title, the picture as large as fits with
// its shape kept and sharp, no system cursor over it, full screen on
// Alt+Enter and F11 and off again.
async function pageAround(browser, base) {
  const page = await openGame(browser, `${base}/`);
  const look = () => page.evaluate(() => {
    const canvas = document.getElementById('screen'), stage = document.getElementById('stage');
    const style = getComputedStyle(canvas);
    return {title: document.title, heading: document.querySelector('h1').textContent,
            width: canvas.clientWidth, height: canvas.clientHeight, stageWidth: stage.clientWidth,
            stageHeight: stage.clientHeight, cursor: style.cursor, rendering: style.imageRendering,
            fullScreen: document.fullscreenElement === stage};
  });
  const fits = (l) => {
    const scale = Math.min(l.stageWidth / WIDTH, l.stageHeight / HEIGHT);
    return Math.abs(l.width - WIDTH * scale) <= 1 && Math.abs(l.height - HEIGHT * scale) <= 1;
  };
  const first = await look();
  if (first.title !== 'КВИЗОТЕК' || first.heading !== 'КВИЗОТЕК') throw new Failure(`the page's title: ${first.title}`);
  if (!fits(first) || first.cursor !== 'none' || first.rendering !== 'pixelated')
    throw new Failure(`the picture on the page: ${JSON.stringify(first)}`);
  const deskHelp = await shownHelp(page);
  if (deskHelp.join() !== 'keys-help') throw new Failure(`the help with a mouse and keys: ${deskHelp}`);
  await page.setViewport({width: 700, height: 1000});
  await until('the picture does not fit a narrow window', async () => fits(await look()));
  for (const key of ['Alt+Enter', 'F11']) {
    const press = key === 'F11' ? () => page.keyboard.press('F11') : async () => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    };
    await press();
    await until(`${key} did not switch to full screen`, async () => (await look()).fullScreen);
    await until(`in full screen the picture does not fit`, async () => fits(await look()));
    await press();
    await until(`${key} did not leave full screen`, async () => !(await look()).fullScreen);
    await until(`after full screen the picture does not fit`, async () => fits(await look()));
  }
  console.log('ok: the page: title, the picture as large as fits and sharp, no cursor, full screen on Alt+Enter and F11');

  // A tap moves the pointer there and presses, as a click does; the
  // on-screen keyboard's button comes up.
  const reference = makeDataDir(work, 'tap');
  runRunner(reference, [], [['click', 145, 25], ['wait', 800], ['shot', 'list']]);
  // Touch points are whole page pixels: a whole scale puts them on the
  // picture pixel meant.
  await page.setViewport({width: 1280, height: 1060});
  await until('the picture does not fit a wide window', async () => fits(await look()));
  const [x, y] = await pagePoint(page, 145, 25);
  await page.touchscreen.tap(x, y);
  await expectPicture(page, path.join(reference, 'list.png'), 'a tap on the list button');
  if (await page.evaluate(() => document.getElementById('keyboard').hidden))
    throw new Failure('after a tap the on-screen keyboard button is still hidden');
  console.log('ok: after a tap the on-screen keyboard button is there');
  await page.close();
}

// The time meter keeps real time while the tab is in the background, where
// the browser wakes a page's timers seldom.
const METER = [8, 452, 624, 22];
const HIDDEN_SECONDS = 6;
async function hiddenTab(browser, base) {
  const reference = makeDataDir(work, 'meter');
  const steps = [['click', 68, 25]];
  for (let k = 0; k <= HIDDEN_SECONDS + 3; ++k) steps.push(['shot', `meter-${k}`], ['wait', 1000]);
  runRunner(reference, [], steps);
  const meters = [];
  for (let k = 0; k <= HIDDEN_SECONDS + 3; ++k)
    meters.push(crop(readIndexedPng(path.join(reference, `meter-${k}.png`)), METER));

  const page = await openGame(browser, `${base}/`);
  await clickAt(page, 68, 25);
  const asked = Date.now();
  const other = await browser.newPage();
  await other.goto(`${base}/blank`);
  await other.bringToFront();
  if (await page.evaluate(() => document.visibilityState) !== 'hidden') throw new Failure('the game tab is not hidden');
  await new Promise((r) => setTimeout(r, HIDDEN_SECONDS * 1000));
  await page.bringToFront();
  await new Promise((r) => setTimeout(r, 300));
  const meter = crop(await canvasPixels(page), METER);
  const seconds = Math.floor((Date.now() - asked) / 1000);
  const shown = meters.findIndex((m) => m.equals(meter));
  if (shown < seconds - 1 || shown > seconds)
    throw new Failure(`after ${seconds} s, ${HIDDEN_SECONDS} of them in the background, the meter shows ${shown} s`);
  console.log(`ok: the meter kept real time in a background tab (${shown} s after ${seconds} s)`);
  await other.close();
  await page.close();
}

// The browser refuses to keep the list (its storage full): the closing
// screen says so in the browser's words, not a disk's, where the desktop
// says its own; the rest of the screen is the runner's after a save that
// went well, and the program ends with the status of a list not written.
const CLOSING_WARNING = {x: 130, y: 240, text: 'Грешка: листа није сачувана у прегледачу!'};
const LIGHT_RED = 12, BLACK = 0;
async function storageFull(browser, base) {
  const reference = makeDataDir(work, 'storage-full');
  runRunner(reference, [], [['click', 320, 25], ['wait', 1000], ['shot', 'closing']]);
  const closing = readIndexedPng(path.join(reference, 'closing.png'));
  const colour = (index) => closing.palette.subarray(index * 3, index * 3 + 3);
  const want = drawText(Buffer.from(closing), CLOSING_WARNING.text, CLOSING_WARNING.x, CLOSING_WARNING.y, colour(LIGHT_RED),
                        colour(BLACK));
  const context = await freshContext(browser);
  const page = await openGame(context, `${base}/`, (p) => p.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  }));
  await clickAt(page, 320, 25);
  await expectPicture(page, want, 'a list the browser could not keep, told on the closing screen');
  await new Promise((r) => setTimeout(r, 3000));
  await page.keyboard.press('Enter');
  const end = await until('the program did not end', async () => {
    const s = await pageState(page);
    return s.state === 'ended' && s;
  });
  if (end.status !== '4') throw new Failure(`a list not kept: the program ended with status ${end.status}`);
  console.log('ok: a list the browser could not keep ends the program with the status of a list not written');
  await context.close();
}

async function startUpFailures(browser, base) {
  for (const [prefix, file] of [['missing-font', 'C14.FNT'], ['short-bank', 'PITANJA.DAT']]) {
    const page = await browser.newPage();
    await page.goto(`${base}/${prefix}/`);
    const end = await until(`${prefix}: the program did not end`, async () => {
      const s = await pageState(page);
      return s.state === 'ended' && s;
    });
    const want = `\nGreska prilikom ucitavanja fajla ${file}\n`;
    if (end.text !== want || end.status !== '1')
      throw new Failure(`${prefix}: the page shows ${JSON.stringify(end.text)}, status ${end.status}`);
    const visible = await page.evaluate(() => !document.getElementById('text').hidden);
    if (!visible) throw new Failure(`${prefix}: the message is not shown`);
    const notice = await noticeText(page);
    if (!notice || !isCyrillic(notice) || !(await retryShown(page)))
      throw new Failure(`${prefix}: the page's own message above it is ${JSON.stringify(notice)}`);
    console.log(`ok: start-up failure on the page (${file}), the program's words and the page's in Cyrillic`);
    await page.close();
  }
}

// The page's message above the picture or the text screen, when shown.
async function noticeText(page) {
  return page.evaluate(() => {
    const notice = document.getElementById('notice');
    return notice.hidden ? null : document.getElementById('notice-text').textContent;
  });
}

async function retryShown(page) {
  return page.evaluate(() => !document.getElementById('notice').hidden && !document.getElementById('retry').hidden);
}

// Serbian Cyrillic words; a file's name (Latin capitals) may stand among them.
function isCyrillic(text) {
  const words = text.replace(/[A-Z0-9]+\.[A-Z]+|[a-z]+\.(?:wasm|js)/g, '').match(/\p{L}+/gu) || [];
  return words.length > 2 && words.every((w) => /^[\u0400-\u04FF]+$/.test(w));
}

// A maskable icon, which a launcher may cut to any shape: whatever is drawn
// lies in the centre circle of 40 % of its side (the safe zone), and all
// around the drawing it is filled with one opaque colour. Null when so.
const SAFE_ZONE_RADIUS = 0.4;
// A pixel the circle's edge crosses may hold a blend of the drawing's edge.
const RESAMPLED_EDGE = 1.5;
function maskableFault(file) {
  const {width, height, type, rows} = readPng(file);
  if (type !== 6) return 'not RGBA';
  const pixel = (x, y) => rows.subarray((y * width + x) * 4, (y * width + x) * 4 + 4);
  const fill = pixel(0, 0);
  let drawn = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const p = pixel(x, y);
      if (p[3] !== 255) return `not opaque at ${x},${y}`;
      if (p.equals(fill)) continue;
      ++drawn;
      if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) > SAFE_ZONE_RADIUS * width + RESAMPLED_EDGE)
        return `drawn outside the safe zone at ${x},${y}`;
    }
  }
  return drawn ? null : 'nothing drawn';
}

function pngSize(bytes) {
  return bytes.toString('latin1', 12, 16) === 'IHDR' ? [bytes.readUInt32BE(16), bytes.readUInt32BE(20)] : null;
}

// A browser context of its own: no service worker, cache or storage of
// the other walks.
async function freshContext(browser) {
  return browser.createBrowserContext();
}

async function serviceWorkerReady(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

// A first visit in a browser context of its own, after which the site is
// kept by its service worker.
async function installedSite(browser, base) {
  const context = await freshContext(browser);
  const page = await openGame(context, `${base}/`);
  await serviceWorkerReady(page);
  return {context, page};
}

// Which of the page's two helps shows: the one for fingers or the one for keys.
async function shownHelp(page) {
  return page.evaluate(() => [...document.querySelectorAll('header p')]
    .filter((p) => getComputedStyle(p).display !== 'none').map((p) => p.className));
}

// A phone's screen: held sideways during a game the picture takes the whole
// height, nothing of the page over it; held upright it takes the width and
// the page asks to turn the phone.
const LANDSCAPE = {width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
const PORTRAIT = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
async function phoneLayout(browser, base) {
  const page = await browser.newPage();
  await page.setViewport(LANDSCAPE);
  await page.goto(`${base}/`);
  await until('the game did not start', async () => (await pageState(page)).state === 'running');
  const [x, y] = await pagePoint(page, 68, 25);
  await page.touchscreen.tap(x, y);
  await new Promise((r) => setTimeout(r, 1000));
  const look = () => page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    const over = [...document.querySelectorAll('header > *, #notice, #turn')].filter((e) => {
      const b = e.getBoundingClientRect();
      return b.width > 0 && b.height > 0 && b.right > r.left && b.left < r.right && b.bottom > r.top && b.top < r.bottom;
    }).map((e) => e.id || e.tagName);
    return {width: r.width, height: r.height, top: r.top, over,
            turn: getComputedStyle(document.getElementById('turn')).display !== 'none'};
  });
  const sideways = await look();
  if (Math.abs(sideways.height - LANDSCAPE.height) > 1 || sideways.top > 0.5 || sideways.over.length || sideways.turn)
    throw new Failure(`a phone held sideways, in a game: ${JSON.stringify(sideways)}`);
  await page.setViewport(PORTRAIT);
  const upright = await until('a phone held upright', async () => {
    const l = await look();
    return Math.abs(l.width - PORTRAIT.width) <= 1 && l;
  });
  if (!upright.turn) throw new Failure(`a phone held upright: ${JSON.stringify(upright)}`);
  const phoneHelp = await shownHelp(page);
  if (phoneHelp.join() !== 'touch-help') throw new Failure(`the help on a phone: ${phoneHelp}`);
  console.log(`ok: on a phone sideways the picture is ${sideways.width.toFixed(0)}x${sideways.height.toFixed(0)}, ` +
              'the whole height; upright the whole width, a request to turn the phone and the help for fingers');
  await page.close();
}

// Taps in a game on a touch screen: anywhere across an answer's row chooses
// it; a tap between two buttons presses the nearer; the break-off takes a
// second tap, and the page says so after the first.
// The play panel left of where the taps put the pointer.
const PANEL = [10, 46, 480, 402];
async function touchGame(browser, base) {
  const page = await browser.newPage();
  // A whole scale, so that a touch point (whole page pixels) is the picture pixel meant.
  await page.setViewport({width: 1280, height: 1060, hasTouch: true});
  await page.goto(`${base}/`);
  await until('the game did not start', async () => (await pageState(page)).state === 'running');
  const tap = async (x, y) => {
    const [px, py] = await pagePoint(page, x, y);
    await page.touchscreen.tap(px, py);
    await new Promise((r) => setTimeout(r, 700));
  };
  const region = async (box) => crop(await canvasPixels(page), box);
  await tap(68, 25);
  await new Promise((r) => setTimeout(r, 500));
  const question = await region(COUNTERS);
  // Answer А's row, at the far right of the panel, far from its button and its text.
  await tap(515, 197);
  await until('a tap at the far right of an answer\'s row chose nothing', async () =>
    !(await region(COUNTERS)).equals(question));
  // Between ДАЉЕ (rows 400..422) and ПРЕКИД (426..448), a pixel off ДАЉЕ.
  const answered = await region(PANEL);
  await tap(560, 423);
  await until('a tap just off ДАЉЕ did not press it', async () => !(await region(PANEL)).equals(answered));
  await new Promise((r) => setTimeout(r, 800));
  const next = await region(PANEL);
  await tap(560, 437);
  await new Promise((r) => setTimeout(r, 1000));
  const notice = await noticeText(page);
  if (!(await region(PANEL)).equals(next) || !notice || !notice.includes('ПРЕКИД'))
    throw new Failure(`one tap on ПРЕКИД: the game changed or the page said ${JSON.stringify(notice)}`);
  await tap(560, 437);
  await until('a second tap on ПРЕКИД did not end the game', async () => !(await region(PANEL)).equals(next));
  console.log('ok: taps: across an answer\'s row, just off a button, ПРЕКИД only on a second tap with the page saying so');
  await page.close();
}

// The manifest and its icons as a phone's browser checks them before it
// offers to install the game.
async function installable(browser, base) {
  // The browser's own profile: an incognito window offers no installing.
  const page = await browser.newPage();
  const missing = [];
  page.on('response', (r) => { if (r.status() >= 400) missing.push(r.url()); });
  await page.goto(`${base}/`);
  await until('the game did not start', async () => (await pageState(page)).state === 'running');
  await serviceWorkerReady(page);
  const session = await page.createCDPSession();
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) throw new Failure(`installability: ${JSON.stringify(installabilityErrors)}`);
  const {url, errors} = await session.send('Page.getAppManifest');
  if (!url || errors.length) throw new Failure(`the manifest: ${JSON.stringify(errors)}`);
  await session.detach();
  const manifest = JSON.parse(fs.readFileSync(path.join(args.site, 'manifest.webmanifest'), 'utf8'));
  if (manifest.name !== 'КВИЗОТЕК' || !isCyrillic(manifest.description) || manifest.orientation !== 'landscape' ||
      !['fullscreen', 'standalone'].includes(manifest.display))
    throw new Failure(`the manifest: ${JSON.stringify(manifest)}`);
  for (const purpose of ['any', 'maskable']) {
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.purpose === purpose && i.sizes === `${size}x${size}`);
      const real = icon && pngSize(fs.readFileSync(path.join(args.site, icon.src)));
      if (!real || real[0] !== size || real[1] !== size) throw new Failure(`no ${purpose} icon of ${size} px`);
      const fault = purpose === 'maskable' && maskableFault(path.join(args.site, icon.src));
      if (fault) throw new Failure(`the maskable icon of ${size} px: ${fault}`);
    }
  }
  const lang = await page.evaluate(() => document.documentElement.lang);
  if (lang !== 'sr-Cyrl' || missing.length) throw new Failure(`the page: lang ${lang}, not found ${missing}`);
  console.log('ok: installable: the manifest, its icons (the maskable ones opaque, drawn within the safe zone), ' +
              'no installability errors, no file missing, lang sr-Cyrl');
  await page.close();
}

// After the first visit the game starts with the network gone.
async function offline(browser, base, server) {
  const {context, page} = await installedSite(browser, base);
  server.offline = true;
  await page.setOfflineMode(true);
  try {
    await page.reload();
    await until('offline, the game did not start again', async () => {
      const s = await pageState(page);
      return s.state === 'running' && (await page.evaluate(() => !!document.body.dataset.firstPictureMs));
    });
  } finally {
    server.offline = false;
    await page.setOfflineMode(false);
  }
  console.log('ok: offline after the first visit, a reload starts the game');
  await context.close();
}

// The version of the site a page runs, and whether every file it loaded
// is of that version.
async function runningVersion(page) {
  return page.evaluate(() => {
    const version = (u) => (/[?&]v=([^&]+)/.exec(u) || [])[1];
    const own = version(document.querySelector('script[src*="kvizotek.js"]').src);
    const files = performance.getEntriesByType('resource').map((e) => e.name)
      .filter((u) => /kvizotek\.(js|wasm)|\.(DAT|FNT|IMG)/.test(u));
    return {version: own, mark: window.kvizotekMark || null, whole: files.length >= 6 && files.every((u) => version(u) === own)};
  });
}

// A new version on the server: pages open meanwhile keep the old one whole,
// and once none is open the next visit has the new one whole.
async function newVersion(browser, base, server) {
  const oldSite = server.site;
  const oldVersion = /\?v=([0-9a-f]+)/.exec(fs.readFileSync(path.join(oldSite, 'index.html'), 'latin1'))[1];
  const newVersionId = 'f'.repeat(oldVersion.length);
  const site = path.join(work, 'new-version');
  fs.mkdirSync(site);
  for (const f of fs.readdirSync(oldSite)) {
    let bytes = fs.readFileSync(path.join(oldSite, f));
    if (['index.html', 'sw.js'].includes(f)) bytes = Buffer.from(bytes.toString('utf8').split(oldVersion).join(newVersionId));
    if (f === 'kvizotek.js') bytes = Buffer.concat([bytes, Buffer.from('\nwindow.kvizotekMark = "new";\n')]);
    fs.writeFileSync(path.join(site, f), bytes);
  }
  const installed = await installedSite(browser, base);
  const context = installed.context;
  let page = installed.page;
  server.site = site;
  try {
    await page.reload();
    await until('the game did not start again', async () => (await pageState(page)).state === 'running');
    const kept = await runningVersion(page);
    if (kept.version !== oldVersion || kept.mark || !kept.whole)
      throw new Failure(`an open page after a new version came: ${JSON.stringify(kept)}`);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until('the new version was not taken up', async () =>
      page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)));
    // With no page of the old version open the new one takes over.
    await page.close();
    await new Promise((r) => setTimeout(r, 1000));
    page = await context.newPage();
    const now = await until('the next visit did not get the new version', async () => {
      await page.goto(`${base}/`);
      await until('the game did not start', async () => (await pageState(page)).state === 'running');
      const v = await runningVersion(page);
      return v.version === newVersionId && v;
    });
    if (now.mark !== 'new' || !now.whole) throw new Failure(`the new version: ${JSON.stringify(now)}`);
  } finally {
    server.site = oldSite;
  }
  console.log('ok: a new version: an open page keeps the old one whole, the next visit has the new one whole');
  await context.close();
}

// A file that does not arrive: a Cyrillic message and a button that tries again.
async function blockedFiles(browser, base, server) {
  for (const file of ['kvizotek.js', 'kvizotek.wasm', 'PITANJA.DAT']) {
    const context = await freshContext(browser);
    const page = await context.newPage();
    server.blocked.add(file);
    try {
      await page.goto(`${base}/`);
      const notice = await until(`${file} blocked: no message`, () => noticeText(page));
      if (!isCyrillic(notice) || !notice.includes(file) || !(await retryShown(page)))
        throw new Failure(`${file} blocked: the message is ${JSON.stringify(notice)}`);
    } finally {
      server.blocked.delete(file);
    }
    await page.click('#retry');
    await until(`${file}: after trying again the game did not start`, async () =>
      (await pageState(page)).state === 'running' && (await page.evaluate(() => !!document.body.dataset.firstPictureMs)) &&
      (await noticeText(page)) === null);
    console.log(`ok: ${file} blocked: a Cyrillic message; trying again starts the game`);
    await context.close();
  }
}

const args = {site: option('--site'), runner: option('--runner'), data: option('--data')};
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kvizotek-browser-'));

async function main() {
  const server = await serve(args.site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const {browser, profile} = await launch(puppeteer);
  let failed = false;
  try {
    const walks = [pageAround, phoneLayout, touchGame, tour, keyboardGame, nameGames, listsKeptAside, storageFull, hiddenTab, startUpFailures,
                   installable, offline, blockedFiles, newVersion];
    // --only NAME: that walk alone, while working on it.
    const only = process.argv.includes('--only') ? process.argv[process.argv.indexOf('--only') + 1] : null;
    for (const walk of walks) if (!only || walk.name === only) await walk(browser, base, server);
  } catch (e) {
    failed = true;
    console.log(`FAILED: ${e instanceof Failure ? e.message : e.stack} (files in ${work})`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (failed) return 1;
  fs.rmSync(work, {recursive: true, force: true});
  console.log('browser test: all passed');
  return 0;
}

main().then((status) => process.exit(status), (e) => {
  console.log(`FAILED: ${e.stack}`);
  process.exit(1);
});
