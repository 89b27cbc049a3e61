// Driving the designer page as a person does, in either engine, and saying what was found.
'use strict';

const path = require('path');

const kFadeInFrames = 15;
const kFrameMilliseconds = 33;

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok      ' : 'FAILS   '} ${what}${detail ? `: ${detail}` : ''}`);
  if (!ok) failures++;
  return ok;
}
// Clicks the button `selector`, or says that it cannot be clicked.
async function clickButton(page, selector) {
  const disabled = await page.evaluate((s) => document.querySelector(s).disabled, selector);
  if (disabled) check(false, `${selector} can be clicked`, 'it is disabled');
  else await page.click(selector);
}
const note = (what) => console.log(`note     ${what}`);
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const label = (text) => `[aria-label="${text}"]`;

// In every document: what the page gives to download is kept for the test, not saved, and
// `testBase64(bytes)` and `testPictureBase64(canvas, type, quality)` give the test a file's
// bytes as base64, which is what crosses out of the page.
function keepDownloads() {
  window.testBase64 = (bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(text);
  };
  window.testPictureBase64 = async (canvas, type, quality) =>
    window.testBase64(new Uint8Array(await (await canvas.convertToBlob({ type, quality })).arrayBuffer()));
  const blobs = new Map();
  const make = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = make.call(URL, blob);
    blobs.set(url, blob);
    return url;
  };
  window.testDownloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    const blob = blobs.get(this.href);
    if (!this.download || !blob) return click.call(this);
    const name = this.download;
    blob.arrayBuffer().then((buffer) => {
      window.testDownloads.push({ name, base64: window.testBase64(new Uint8Array(buffer)) });
    });
  };
}

// What the page gives after `act`: { name, bytes }.
async function download(page, act) {
  const before = await page.evaluate(() => window.testDownloads.length);
  await act();
  await page.waitFor('a download', (n) => window.testDownloads.length > n, before);
  const got = await page.evaluate((n) => window.testDownloads[n], before);
  return { name: got.name, bytes: Buffer.from(got.base64, 'base64') };
}

const rows = (page) => page.evaluate(async () => (await window.designer).rows());
const message = (page) => page.evaluate(() => document.querySelector('#message').textContent);
const caption = (page) => page.evaluate(() => document.querySelector('#caption').textContent);
const fieldValue = (page, name) => page.evaluate((n) => document.querySelector(`[aria-label="${n}"]`).value, name);

// Opens `file` through the input `selector` and waits, with a bound, for the message the
// page's asynchronous read puts up; that message.
async function chooseFile(page, selector, file) {
  await page.evaluate(() => {
    document.querySelector('#message').textContent = '';
  });
  await page.chooseFile(selector, file);
  await page.waitFor(
    `the message after choosing ${[]
      .concat(file)
      .map((f) => path.basename(f))
      .join(', ')}`,
    () => document.querySelector('#message').textContent !== '',
  );
  return message(page);
}

// Scrolls the element `selector` to the middle of its pane, clear of the table's header, as a
// person does before clicking it.
const inView = (page, selector) =>
  page.evaluate((s) => document.querySelector(s).scrollIntoView({ block: 'center' }), selector);

// Types `text` into the field named `name` as a person does: click, select all, type, Enter.
async function typeInto(page, name, text, { commit = true } = {}) {
  await inView(page, label(name));
  await page.click(label(name));
  await page.press('Control+a');
  if (text) await page.type(text);
  else await page.press('Delete');
  if (commit) await page.press('Enter');
}

// The page's frames: a fresh flare, the sun at `sun`, fifteen frames.
async function showSun(page, sun, frames = kFadeInFrames) {
  await page.evaluate(
    async ([azimuth, elevation, count, ms]) => {
      const d = await window.designer;
      d.pause();
      d.restart();
      d.showSun(azimuth, elevation, count, ms);
    },
    [...sun, frames, kFrameMilliseconds],
  );
}

// Drags the pointer over the running picture from `from` to `to`, [x, y] in its pixels, as a
// person does; whether the sun followed it to `to` within the wait's bound. The view is paused
// again after.
async function dragSun(page, what, from, to) {
  const box = await page.boundingBox('#picture canvas');
  await page.evaluate(() => window.started.resume());
  await page.mouse.move(box.x + 1 + from[0], box.y + 1 + from[1]);
  await page.mouse.down();
  await page.mouse.move(box.x + 1 + to[0], box.y + 1 + to[1], { steps: 6 });
  await page.mouse.up();
  const followed = await page
    .waitFor(
      what,
      ([x, y]) => {
        const seen = window.started.sunOnScreen();
        return Math.abs(seen.x - x) < 0.5 && Math.abs(seen.y - y) < 0.5;
      },
      to,
    )
    .then(
      () => true,
      () => false,
    );
  await page.evaluate(() => window.started.pause());
  return followed;
}

// A new page of `size` [width, height] showing the designer, with `startScripts` run before
// the page's own in every document it loads.
async function openPage(browser, o, size, startScripts = []) {
  const page = await browser.newPage(...size);
  for (const script of [keepDownloads, ...startScripts]) await page.addStartScript(script);
  await page.goto('file://' + path.resolve(o.page));
  await loaded(page);
  return page;
}

// Another tab of the browser `page` is in, showing the designer.
async function openTab(page, o, startScripts = []) {
  const tab = await page.newTab();
  for (const script of [keepDownloads, ...startScripts]) await tab.addStartScript(script);
  await tab.goto('file://' + path.resolve(o.page));
  await loaded(tab);
  return tab;
}

// Once the designer has started, its hooks are also `window.started`, for a condition that a
// wait tests at once (a wait takes a promise for true).
async function loaded(page) {
  await page.waitFor('the designer to start', () => window.designer !== undefined);
  await page.evaluate(async () => {
    window.started = await window.designer;
  });
}

const holdSize = (page, width, height) =>
  page.evaluate(async ([w, h]) => (await window.designer).holdSize(w, h), [width, height]);

module.exports = {
  dragSun,
  inView,
  check,
  clickButton,
  note,
  same,
  label,
  rows,
  message,
  caption,
  fieldValue,
  chooseFile,
  typeInto,
  showSun,
  openPage,
  openTab,
  loaded,
  holdSize,
  download,
  kFadeInFrames,
  kFrameMilliseconds,
  failures: () => failures,
};
