// The designer page in headless Chromium, WebGL on SwiftShader, opened from file:// with every
// other request refused: its calls equal the native build's bit for bit, its picture matches
// the software preview's, and a person's drag, slider, files and download do what they say.
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { chromium } = require('playwright-core');

const kWidth = 640;
const kHeight = 360;
// The preview draws its caption bar over the bottom of the picture; the page writes it below.
const kCaptionBar = 16;
const kFadeInFrames = 15;
// The outline the page draws around the square of the row being edited.
const kHighlight = [0xff, 0xd1, 0x66];
const kFrameMilliseconds = 33;
// Measured between the page on SwiftShader and the software preview for the suns below: a mean
// of 0.043 to 0.054 levels, where the GPU's fixed-point blending and texture filtering round
// differently, and 0.010% to 0.016% of pixels more than 8 levels apart, on the buildings' edges.
// Against that, blending left off gives a mean of 39.6 and 27.7% far pixels, each square drawn
// with the next texture a mean of 3.2 and 15.5%, a row 0.05 larger a mean of 0.75 and 5.4%.
const kFarDifference = 8;
const kMostMeanDifference = 0.15;
const kMostFarShare = 0.0005;
// Suns in degrees: high over the tower's left, near the top-left corner, half off the right
// edge, and behind the tower, where the flare has faded out.
const kSuns = [[-5, 14], [-34, 24], [39, 9], [10, 15]];

function options() {
  const o = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  return o;
}

// Chromium from a setting, else from PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM to a Chromium)');
}

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok      ' : 'FAILS   '} ${what}${detail ? `: ${detail}` : ''}`);
  if (!ok) failures++;
  return ok;
}

function run(program, args, how = {}) {
  const result = spawnSync(program, args, { encoding: 'latin1', maxBuffer: 1 << 28, ...how });
  if (result.error) throw new Error(`${program}: ${result.error.message}`);
  return result;
}

// Mean channel difference and share of far pixels between two RGB pictures, above the caption bar.
function compare(a, b) {
  let total = 0, far = 0;
  const pixels = kWidth * (kHeight - kCaptionBar);
  for (let i = 0; i < pixels; i++) {
    let largest = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a[i * 3 + c] - b[i * 3 + c]);
      total += d;
      largest = Math.max(largest, d);
    }
    if (largest > kFarDifference) far++;
  }
  const mean = total / (pixels * 3);
  const farShare = far / pixels;
  return { agrees: mean <= kMostMeanDifference && farShare <= kMostFarShare,
    text: `mean ${mean.toFixed(3)} (at most ${kMostMeanDifference}), far pixels ${(farShare * 100).toFixed(3)}% ` +
      `(at most ${kMostFarShare * 100}%)` };
}

// The canvas as RGB rows from the top.
async function pagePicture(page) {
  const rgba = Buffer.from(await page.evaluate(async () => (await window.designer).pixels()), 'base64');
  const rgb = Buffer.alloc(kWidth * kHeight * 3);
  for (let y = 0; y < kHeight; y++) {
    for (let x = 0; x < kWidth; x++) {
      const from = ((kHeight - 1 - y) * kWidth + x) * 4;
      rgba.copy(rgb, (y * kWidth + x) * 3, from, from + 3);
    }
  }
  return rgb;
}

// The software preview's still of the sun at `sun`, as RGB rows from the top, decoded by the
// browser's own PNG reader.
async function previewPicture(page, o, sun, extra = []) {
  const folder = path.join(o.work, `preview-${sun.join('_')}${extra.length ? '-own' : ''}`);
  const result = run(o.preview, ['--sun', sun.join(','), '--out', folder, ...extra]);
  if (result.status !== 0) throw new Error(`preview --sun ${sun}: ${result.stderr.trim()}`);
  const png = fs.readFileSync(path.join(folder, 'sun.png')).toString('base64');
  const decoded = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: bitmap.width, height: bitmap.height, rgb: btoa(text) };
  }, png);
  if (decoded.width !== kWidth || decoded.height !== kHeight) throw new Error('the preview drew another size');
  return Buffer.from(decoded.rgb, 'base64');
}

// The page's frames: a fresh flare, the sun at `sun`, fifteen frames.
// Opens a file with "Open table…" and waits, with a bound, for the message the page's
// asynchronous read puts up; that message.
async function openFile(page, file) {
  await page.evaluate(() => { document.querySelector('#message').textContent = ''; });
  await page.setInputFiles('#open', file);
  await page.waitForFunction(() => document.querySelector('#message').textContent !== '', null, { timeout: 10000 });
  return page.textContent('#message');
}

async function showSun(page, sun, frames = kFadeInFrames) {
  await page.evaluate(async ([azimuth, elevation, count, ms]) => {
    const d = await window.designer;
    d.pause();
    d.restart();
    d.showSun(azimuth, elevation, count, ms);
  }, [...sun, frames, kFrameMilliseconds]);
}

// The same frames through the native simulator: the camera, light and ray answers the page gave.
function nativeTriangles(o, camera, frames) {
  const hex = (bits) => '0x' + (bits >>> 0).toString(16).padStart(8, '0');
  const bits = (value) => { const b = new Float32Array([value]); return new Uint32Array(b.buffer)[0]; };
  const lines = ['host texture-base 0',
    `camera position ${camera.position.map((v) => hex(bits(v))).join(' ')}`,
    `camera angles ${[camera.pitch, camera.yaw, camera.roll].map((v) => hex(bits(v))).join(' ')}`,
    `camera viewport ${camera.viewportLeft} ${camera.viewportTop} ${camera.viewportRight} ${camera.viewportBottom}`,
    `camera scale ${hex(bits(camera.projectionScale))}`, 'create', 'init'];
  for (const f of frames) {
    if (f.rays.length > 1) throw new Error('a frame with more than one ray test');
    lines.push(`ray ${hex(f.rays.length ? f.rays[0] : 0)}`, `light ${f.light.map(hex).join(' ')}`,
      `timestep ${f.milliseconds}`, 'render');
  }
  const scene = path.join(o.work, 'frames.scene');
  fs.writeFileSync(scene, lines.join('\n') + '\n');
  const result = run(o.hostsim, [scene]);
  if (result.status !== 0) throw new Error(`hostsim ${scene}: ${result.stderr.trim()}`);
  const native = [];
  let triangle = null;
  for (const line of result.stdout.split('\n')) {
    if (line === 'render') native.push([]);
    const draw = /^ {2}renderer\.DrawTriangle\(texture (-?\d+)\)/.exec(line);
    if (draw) native[native.length - 1].push((triangle = { texture: Number(draw[1]), words: [] }));
    else if (line.startsWith('    x ')) triangle.words.push([...line.matchAll(/0x([0-9a-f]{8})/g)].map((m) => parseInt(m[1], 16)));
  }
  return native;
}

async function main() {
  const o = options();
  for (const input of ['page', 'hostsim', 'preview', 'flarebake', 'reader', 'dll', 'hostsim-exe', 'wine-run']) {
    if (!o[input] || !fs.existsSync(o[input])) {
      throw new Error(`--${input} ${o[input]}: no such file; build its preset first (make test builds them all)`);
    }
  }
  fs.rmSync(o.work, { recursive: true, force: true });
  fs.mkdirSync(o.work, { recursive: true });
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1500, height: 1100 }, acceptDownloads: true });
    const refused = [];
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith('file:') || url.startsWith('data:') || url.startsWith('blob:')) return route.continue();
      refused.push(url);
      return route.abort();
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto('file://' + path.resolve(o.page));
    await page.evaluate(async () => { await window.designer; });
    const name = await page.evaluate(async () => (await window.designer).rendererName());
    if (!check(/SwiftShader/.test(name), 'WebGL draws on SwiftShader', name)) return;
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(o.work, 'designer.png') });

    // The module's calls: the triangles of each frame, bit for bit.
    const camera = await page.evaluate(async () => (await window.designer).camera());
    for (const sun of kSuns) {
      await showSun(page, sun, 0);
      const frames = await page.evaluate(async ([count, ms]) => (await window.designer).recordFrames(count, ms),
        [kFadeInFrames, kFrameMilliseconds]);
      const native = nativeTriangles(o, camera, frames);
      const got = JSON.stringify(frames.map((f) => f.triangles));
      const drawn = frames.reduce((n, f) => n + f.triangles.length, 0);
      check(got === JSON.stringify(native), `the DrawTriangle calls of ${kFadeInFrames} frames, sun at ${sun}`,
        `${drawn} triangles`);
    }

    // The picture: the software preview's, and not with a planted fault.
    for (const sun of kSuns) {
      await showSun(page, sun);
      const agreement = compare(await pagePicture(page), await previewPicture(page, o, sun));
      check(agreement.agrees, `the picture of the sun at ${sun} matches the preview's`, agreement.text);
    }
    for (const fault of ['blend', 'texture']) {
      await page.evaluate(async (f) => (await window.designer).plantFault(f), fault);
      await showSun(page, kSuns[0]);
      const agreement = compare(await pagePicture(page), await previewPicture(page, o, kSuns[0]));
      check(!agreement.agrees, `a renderer with a wrong ${fault} does not match`, agreement.text);
      await page.evaluate(async () => (await window.designer).plantFault(null));
    }

    await personTests(page, o);
    check(errors.length === 0, 'no script errors', errors.join('; '));
    check(refused.length === 0, 'the page asked for nothing beyond its own file', refused.join(' '));
  } finally {
    await browser.close();
  }
}

async function personTests(page, o) {
  // Dragging moves the light to the pointer.
  const box = await page.locator('#view canvas').boundingBox();
  const border = await page.evaluate(() => document.querySelector('#view canvas').clientLeft);
  box.x += border;
  box.y += border;
  await page.evaluate(async () => (await window.designer).resume());
  const to = [520, 60];
  await page.mouse.move(box.x + 200, box.y + 100);
  await page.mouse.down();
  await page.mouse.move(box.x + to[0], box.y + to[1], { steps: 8 });
  await page.mouse.up();
  await page.waitForTimeout(300);
  const seen = await page.evaluate(async () => (await window.designer).sunOnScreen());
  check(Math.abs(seen.x - to[0]) < 0.5 && Math.abs(seen.y - to[1]) < 0.5, 'dragging puts the sun under the pointer',
    `(${seen.x.toFixed(2)}, ${seen.y.toFixed(2)}) for (${to})`);
  const caption = await page.textContent('#caption');
  check(caption.startsWith('sun visible'), 'the caption says the sun is visible', caption);
  await page.evaluate(async () => (await window.designer).pause());

  // A slider changes the table and the picture; undo and redo.
  const rowsBefore = await page.evaluate(async () => (await window.designer).rows());
  await showSun(page, kSuns[0]);
  const before = await pagePicture(page);
  const slider = page.getByLabel('row 1: relative-size slider');
  await slider.focus();
  for (let i = 0; i < 10; i++) await slider.press('ArrowRight');
  await showSun(page, kSuns[0]);
  const highlighted = await pagePicture(page);
  await page.screenshot({ path: path.join(o.work, 'designer-editing.png') });
  await page.evaluate(() => document.activeElement.blur());
  await showSun(page, kSuns[0]);
  const after = await pagePicture(page);
  const outlined = (picture) => differingPixels(picture, Buffer.alloc(picture.length, 0), kHighlight);
  const rowsAfter = await page.evaluate(async () => (await window.designer).rows());
  check(Math.abs(rowsAfter[0].relativeSize - rowsBefore[0].relativeSize - 0.05) < 1e-6,
    'ten steps of the slider make row 1 0.05 larger', `${rowsBefore[0].relativeSize} to ${rowsAfter[0].relativeSize}`);
  check(!compare(before, after).agrees, 'the picture changes with the slider', compare(before, after).text);
  check(outlined(highlighted) > 100 && outlined(after) === 0, 'the row\'s square is outlined while the row is edited',
    `${outlined(highlighted)} pixels of the outline's colour while edited, ${outlined(after)} after`);
  await page.click('#undo');
  check(JSON.stringify(await rows(page)) === JSON.stringify(rowsBefore), 'undo gives the table before the slider');
  await page.click('#redo');
  check(JSON.stringify(await rows(page)) === JSON.stringify(rowsAfter), 'redo gives it back');

  // A typed number and a texture chosen by its picture.
  await page.getByLabel('row 17: blue').fill('-0');
  await page.getByLabel('row 17: blue').press('Enter');
  await page.locator('#rows tr').nth(1).locator('img[title="1: ring"]').click();
  await page.getByLabel('row 3: axis-position', { exact: true }).fill('0.30000001');
  await page.getByLabel('row 3: axis-position', { exact: true }).press('Enter');
  const edited = await rows(page);
  check(Object.is(edited[16].blue, -0) && edited[1].texture === 1 && edited[2].axisPosition === Math.fround(0.30000001),
    'typed numbers and a chosen texture go into the table');

  // Saved, the table is read by the project's reader, and the preview draws the same picture.
  const saved = path.join(o.work, 'saved.txt');
  await (await download(page, '#save')).saveAs(saved);
  const readBack = run(o.reader, [saved, `${saved}.cpp`]);
  check(readBack.status === 0, 'the project\'s reader reads the saved table', readBack.stderr.trim());
  const sourceRows = fs.readFileSync(`${saved}.cpp`, 'latin1').match(/\{\d, [^}]*\}/g) || [];
  check(sourceRows.length === 17 && sourceRows[16].includes('-0x0p+0f'), 'it holds the -0 exactly', sourceRows[16]);
  await showSun(page, kSuns[0]);
  const own = compare(await pagePicture(page), await previewPicture(page, o, kSuns[0], ['--elements', saved]));
  check(own.agrees, 'preview --elements draws the saved table as the page does', own.text);

  // A bad file keeps the table and says why, as the project's reader does.
  const lines = fs.readFileSync(saved, 'latin1').split('\r\n');
  const firstRow = lines.findIndex((line) => /^\d/.test(line));
  lines[firstRow] = lines[firstRow].replace(/^\d/, '5');
  lines[firstRow + 1] = lines[firstRow + 1].replace(/^(\d\s+)\S+/, '$1abc');
  const bad = lines.join('\r\n') + '0 0 0 0 0 0\r\n';
  fs.writeFileSync(path.join(o.work, 'bad.txt'), Buffer.from(bad, 'latin1'));
  const want = run(o.reader, ['bad.txt', 'bad.cpp'], { cwd: o.work }).stderr.trim();
  const message = await openFile(page, { name: 'bad.txt', mimeType: 'text/plain', buffer: Buffer.from(bad, 'latin1') });
  check(message === `${want}\nthe table is unchanged`, 'a bad file gives the reader\'s messages', JSON.stringify(message));
  check(JSON.stringify(await rows(page)) === JSON.stringify(edited), 'and keeps the table');
  const huge = Buffer.alloc((1 << 20) + 1, 0x23);
  const tooLarge = await openFile(page, { name: 'huge.txt', mimeType: 'text/plain', buffer: huge });
  check(tooLarge === 'huge.txt: over 1 MiB, too large for an element table\nthe table is unchanged' &&
    JSON.stringify(await rows(page)) === JSON.stringify(edited), 'a file over 1 MiB is refused unread', tooLarge);

  // The downloaded DLL is the baker's, and passes the check under Wine.
  const dll = path.join(o.work, 'downloaded', 'lensflare.dll');
  fs.mkdirSync(path.dirname(dll));
  await (await download(page, '#download')).saveAs(dll);
  const baked = path.join(o.work, 'baked.dll');
  const bake = run(o.flarebake, [saved, '--dll', o.dll, '--out', baked]);
  check(bake.status === 0 && Buffer.compare(fs.readFileSync(dll), fs.readFileSync(baked)) === 0,
    'the downloaded DLL is byte for byte what flarebake writes', bake.stderr.trim());
  const checked = run(o['wine-run'], [o['hostsim-exe'], '--check', dll]);
  run('wineserver', ['-w']);
  const last = checked.stdout.trim().split(/\r?\n/).pop();
  check(checked.status === 0 && /^9 of 9 scenes and 2000 of 2000 random scenes match; element table: its own/.test(last),
    'hostsim.exe --check passes it under Wine', last);

  // Opening a good file, the flare off, the built-in table again.
  await openFile(page, { name: 'saved.txt', mimeType: 'text/plain', buffer: fs.readFileSync(saved) });
  check(JSON.stringify(await rows(page)) === JSON.stringify(edited), 'the saved table opens as it was saved');
  await page.click('#toggle');
  await showSun(page, kSuns[0]);
  check((await page.textContent('#caption')).endsWith('flare off'), 'the caption says the flare is off');
  await page.click('#toggle');
  await page.click('#reset');
  check(JSON.stringify(await rows(page)) === JSON.stringify(rowsBefore), 'reset gives the built-in table');
  await showSun(page, kSuns[3]);
  check((await page.textContent('#caption')).startsWith('sun hidden   fade 0.00'),
    'behind the tower the caption says the sun is hidden and faded out');
}

const rows = (page) => page.evaluate(async () => (await window.designer).rows());

async function download(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return file;
}

// Pixels of `a` unlike `b`; with `colour`, only those of that colour.
function differingPixels(a, b, colour = null) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) {
    const differs = a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2];
    if (differs && (!colour || (a[i] === colour[0] && a[i + 1] === colour[1] && a[i + 2] === colour[2]))) n++;
  }
  return n;
}

main().then(() => {
  console.log(failures === 0 ? 'the page passes' : `${failures} checks failed`);
  process.exitCode = failures === 0 ? 0 : 1;
}, (error) => {
  console.error(`check-page: ${error.message}`);
  process.exitCode = 1;
});
