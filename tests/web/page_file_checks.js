// The designer's files and windows: a table saved, opened and baked as the project's tools do
// it, work kept over a reload, the picture in view at laptop sizes, a backdrop of one's own,
// and a browser without WebGL.
'use strict';

const fs = require('fs');
const path = require('path');
const { run, compare, pagePicture, previewPicture, decodedPng } = require('./page_pictures.js');
const {
  check,
  clickButton,
  same,
  label,
  rows,
  caption,
  chooseFile,
  typeInto,
  showSun,
  openPage,
  loaded,
  holdSize,
  download,
  dragSun,
} = require('./page_driving.js');

const kHighOverTheTower = [-5, 14];
const kBehindTower = [10, 15];
const kWindows = [
  [1280, 800],
  [1366, 768],
  [800, 600],
  [1920, 1080],
];
const kScreenshotWindow = [1366, 768];
const kWorkWindow = [1500, 1000];
const kScreenshotRow = 14;
const kStarterName = 'lensflare-elements.txt';
// A backdrop's top-left quarter, in a colour the built-in world has nowhere there.
const kBackdropColour = [200, 40, 40];
const kJpegLevels = 16;

// The starter file as the kit holds it: Windows line ends.
const starterBytes = (o) => Buffer.from(fs.readFileSync(o.starter, 'latin1').replace(/\r?\n/g, '\r\n'), 'latin1');

// `text` (bytes as latin1) with the `field`th field (0 to 5) of its `row`th row (0 to 16)
// written as `value`, every other byte as it was.
function withField(text, row, field, value) {
  const lines = text.split('\n');
  let seen = -1;
  for (let i = 0; i < lines.length; i++) {
    const data = lines[i].split('#')[0];
    if (!/\S/.test(data)) continue;
    if (++seen !== row) continue;
    const fields = [...data.matchAll(/[^ \t\r]+/g)];
    const at = fields[field].index;
    lines[i] = lines[i].slice(0, at) + value + lines[i].slice(at + fields[field][0].length);
    return lines.join('\n');
  }
  throw new Error(`no row ${row + 1}`);
}

async function starterSave(page, o) {
  const saved = await download(page, () => page.click('#save'));
  check(
    saved.name === kStarterName && saved.bytes.equals(starterBytes(o)),
    'a table saved from scratch is the starter file, its comments and all',
    saved.name,
  );
}

async function files(page, o) {
  await typeInto(page, 'row 17: blue', '-0');
  // -0 over a 0 is a change of its own.
  await typeInto(page, 'row 16: green', '0');
  await typeInto(page, 'row 16: green', '-0');
  const edited = await rows(page);
  const savedFile = path.join(o.work, 'saved.txt');
  const saved = await download(page, () => page.click('#save'));
  fs.writeFileSync(savedFile, saved.bytes);
  const starterLines = starterBytes(o).toString('latin1').split('\r\n');
  const savedLines = saved.bytes.toString('latin1').split('\r\n');
  check(
    saved.name === kStarterName && starterLines.every((line, i) => !line.startsWith('#') || savedLines[i] === line),
    "Save proposes lensflare-elements.txt and keeps the starter file's comments",
  );
  const readBack = run(o.reader, [savedFile, `${savedFile}.cpp`]);
  check(readBack.status === 0, "the project's reader reads the saved table", readBack.stderr.trim());
  const sourceRows = readBack.status === 0 ? fs.readFileSync(`${savedFile}.cpp`, 'latin1').match(/\{\d, [^}]*\}/g) : [];
  check(
    sourceRows.length === 17 && sourceRows[16].includes('-0x0p+0f') && sourceRows[15].includes('-0x0p+0f'),
    'it holds the -0 exactly, typed over a number or over a 0',
    `${sourceRows[16]}; ${sourceRows[15]}`,
  );
  await holdSize(page, 640, 360);
  await showSun(page, kHighOverTheTower);
  const own = compare(
    await pagePicture(page),
    await previewPicture(page, o, kHighOverTheTower, ['--elements', savedFile]),
  );
  check(own.agrees, 'preview --elements draws the saved table as the page does', own.text);

  // A bad file keeps the table and says why, as the project's reader does.
  const lines = saved.bytes.toString('latin1').split('\r\n');
  const firstRow = lines.findIndex((line) => /^\d/.test(line));
  lines[firstRow] = lines[firstRow].replace(/^\d/, '5');
  lines[firstRow + 1] = lines[firstRow + 1].replace(/^(\d\s+)\S+/, '$1abc');
  const badFile = path.join(o.work, 'bad.txt');
  fs.writeFileSync(badFile, Buffer.from(lines.join('\r\n') + '0 0 0 0 0 0\r\n', 'latin1'));
  const want = run(o.reader, ['bad.txt', 'bad.cpp'], { cwd: o.work }).stderr.trim();
  const said = await chooseFile(page, '#open', badFile);
  check(
    said === `${want}\nthe table is unchanged` && same(await rows(page), edited),
    "a bad file gives the reader's messages and keeps the table",
    JSON.stringify(said),
  );
  // A file wrong on every line names a few of its mistakes, and still says the table is kept.
  const manyFile = path.join(o.work, 'many.txt');
  fs.writeFileSync(manyFile, 'not a row\r\n'.repeat(40));
  const many = (await chooseFile(page, '#open', manyFile)).split('\n');
  const shown = await page.evaluate(() => {
    const box = document.querySelector('#message').getBoundingClientRect();
    return box.bottom <= window.innerHeight;
  });
  check(
    many.length <= 7 &&
      /^and \d+ more mistakes$/.test(many[many.length - 2]) &&
      many[many.length - 1] === 'the table is unchanged' &&
      shown &&
      same(await rows(page), edited),
    'a file wrong on every line names a few mistakes, and that the table is unchanged, in view',
    many.join(' | '),
  );
  const hugeFile = path.join(o.work, 'huge.txt');
  fs.writeFileSync(hugeFile, Buffer.alloc((1 << 20) + 1, 0x23));
  const tooLarge = await chooseFile(page, '#open', hugeFile);
  check(
    tooLarge === 'huge.txt: over 1 MiB, too large for an element table\nthe table is unchanged' &&
      same(await rows(page), edited),
    'a file over 1 MiB is refused unread',
    tooLarge,
  );

  // The downloaded DLL is the baker's (the Windows programs' tests check the baker's DLLs
  // under Wine).
  const dll = await download(page, () => page.click('#download'));
  const baked = path.join(o.work, 'baked.dll');
  const bake = run(o.flarebake, [savedFile, '--dll', o.dll, '--out', baked, '--force']);
  check(
    dll.name === 'lensflare.dll' && bake.status === 0 && dll.bytes.equals(fs.readFileSync(baked)),
    'the downloaded DLL is byte for byte what flarebake writes',
    bake.stderr.trim(),
  );

  // A file of the author's own: opened with Ctrl+O from a field, one number changed, saved
  // with Ctrl+S under its name with every other byte as it was.
  const ownText =
    ["# Ёжик's flare for José's game \u2014 tuned by hand", '', '#  t   axis   size   r    g    b'].join('\n') +
    '\n' +
    starterBytes(o)
      .toString('latin1')
      .split('\r\n')
      .filter((l) => /^\d/.test(l))
      .map((l, i) => (i === 4 ? `${l.replace(/ +/g, '\t')}   # the ring` : l))
      .join('\n') +
    '\n# end\n';
  const ownBytes = Buffer.from(ownText, 'utf8');
  const ownFile = path.join(o.work, 'my-flare.txt');
  fs.writeFileSync(ownFile, ownBytes);
  await page.evaluate(() => {
    document.querySelector('#message').textContent = '';
  });
  await page.focus(label('row 2: red'));
  await page.chooseFileAfterKeys('Control+o', ownFile);
  await page.waitFor('the message after Ctrl+O', () => document.querySelector('#message').textContent !== '');
  const opened = await page.evaluate(() => document.querySelector('#message').textContent);
  check(!(await leavingAsks(page)), 'a file just opened, unchanged, is left without a question');
  await typeInto(page, 'row 5: relative-size', '0,33');
  const resaved = await download(page, () => page.press('Control+s'));
  const expected = Buffer.from(withField(ownBytes.toString('latin1'), 4, 2, '0.33'), 'latin1');
  const differsAt = [...expected].findIndex((byte, i) => byte !== resaved.bytes[i]);
  check(
    opened === 'opened my-flare.txt' && resaved.name === 'my-flare.txt' && resaved.bytes.equals(expected),
    "Ctrl+O, then Ctrl+S: the file's name, and every byte but the changed number",
    `${opened}; saved ${resaved.name}, ${resaved.bytes.length} bytes for ${expected.length}` +
      (differsAt >= 0
        ? `, from byte ${differsAt}: ${JSON.stringify(resaved.bytes.toString('latin1', differsAt - 20, differsAt + 20))} ` +
          `for ${JSON.stringify(expected.toString('latin1', differsAt - 20, differsAt + 20))}`
        : ''),
  );

  // Open, reset, undo: the opened table.
  await chooseFile(page, '#open', ownFile);
  const justOpened = await rows(page);
  await page.click('#reset');
  await clickButton(page, '#undo');
  check(same(await rows(page), justOpened), 'open, reset at once, undo: the opened table');
  await typeInto(page, 'row 3: red', '33');
  await clickButton(page, '#undo');
  await page.click('#reset');
  await clickButton(page, '#undo');
  check(same(await rows(page), justOpened), 'undo, reset at once, undo: the table after the first undo');
  return { savedFile, ownFile };
}

// The table, the file and the undo history over a reload; a reload with unsaved work asks.
// Whether leaving the page now would ask first.
const leavingAsks = (page) =>
  page.evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });

async function workKept(page, engine) {
  await typeInto(page, 'row 6: red', '77');
  const kept = await rows(page);
  const asks = () => leavingAsks(page);
  check(await asks(), 'with unsaved changes, leaving the page asks first');
  await page.reload();
  await loaded(page);
  check(same(await rows(page), kept), 'a reload keeps the table');
  check(page.dialogs.includes('beforeunload'), 'the reload asked first', page.dialogs.join());
  await clickButton(page, '#undo');
  const undone = await rows(page);
  check(
    undone[5].red !== 77 &&
      same(
        undone.filter((r, i) => i !== 5),
        kept.filter((r, i) => i !== 5),
      ),
    'and its undo history',
    `row 6's red is ${undone[5].red}`,
  );
  await page.reload();
  await loaded(page);
  await clickButton(page, '#redo');
  check(same(await rows(page), kept), 'and, over another reload, its redo history', `${(await rows(page))[5].red}`);
  const saved = await download(page, () => page.click('#save'));
  check(saved.name === 'my-flare.txt', 'and the name of the file it saves into', saved.name);
  check(!(await asks()), 'once saved, leaving does not ask');
}

// At every window the picture stays in view while the last row is edited, grows with the
// window at the host's aspect and the screen's pixels, and no row's controls wrap.
async function layout(page, o, engine) {
  await holdSize(page, null);
  const widths = [];
  for (const [width, height] of kWindows) {
    await page.setViewport(width, height);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page.focus(label('row 17: blue'));
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const seen = await page.evaluate(() => {
      const canvas = document.querySelector('#picture canvas');
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];
      };
      const heights = [...document.querySelectorAll('#rows tr')].map((tr) => tr.getBoundingClientRect().height);
      return {
        canvas: box(canvas),
        field: box(document.activeElement),
        pixels: [canvas.width, canvas.height],
        ratio: window.devicePixelRatio,
        heights,
        window: [window.innerWidth, window.innerHeight],
      };
    });
    const inside = ([l, t, r, b]) => l >= 0 && t >= 0 && r <= seen.window[0] && b <= seen.window[1];
    const cssWidth = seen.canvas[2] - seen.canvas[0];
    const oneLine = seen.heights.every((h) => h === seen.heights[0] && h < 40);
    const sharp =
      Math.abs(seen.pixels[0] - (cssWidth - 2) * seen.ratio) <= 1 &&
      Math.abs(seen.pixels[0] / seen.pixels[1] - 16 / 9) < 0.01;
    widths.push(cssWidth);
    check(
      inside(seen.canvas) && inside(seen.field) && oneLine && sharp,
      `at ${width}x${height} the picture stays in view while row 17 is edited, at 16:9 and the screen's pixels`,
      `picture ${seen.canvas.map(Math.round)}, field ${seen.field.map(Math.round)}, drawn at ${seen.pixels.join('x')}, ` +
        `rows ${Math.min(...seen.heights)} to ${Math.max(...seen.heights)} px high`,
    );
  }
  check(
    widths[3] > widths[1] && widths[1] > widths[2],
    'the picture grows with the window',
    widths.map(Math.round).join(', '),
  );
  await page.setViewport(...kScreenshotWindow);
  await page.focus(label(`row ${kScreenshotRow}: relative-size`));
  await page.evaluate(async () => (await window.designer).resume());
  await page.evaluate(() => new Promise((done) => setTimeout(done, 400)));
  await page.screenshot(path.join(o.work, `designer-${engine}.png`));
  await page.evaluate(async () => (await window.designer).pause());
  await page.setViewport(...kWorkWindow);
}

// A JPEG made by the browser: the top-left quarter one colour, the rest a gradient.
async function makeBackdrop(page, file) {
  const base64 = await page.evaluate(async (colour) => {
    const canvas = new OffscreenCanvas(1280, 720);
    const context = canvas.getContext('2d');
    const gradient = context.createLinearGradient(0, 0, 1280, 720);
    gradient.addColorStop(0, '#203040');
    gradient.addColorStop(1, '#d0c080');
    context.fillStyle = gradient;
    context.fillRect(0, 0, 1280, 720);
    context.fillStyle = `rgb(${colour.join(',')})`;
    context.fillRect(0, 0, 640, 360);
    return window.testPictureBase64(canvas, 'image/jpeg', 0.95);
  }, kBackdropColour);
  fs.writeFileSync(file, Buffer.from(base64, 'base64'));
}

// A PNG of one colour, `width` x `height`, made by the browser.
async function makeFlatPicture(page, file, width, height) {
  const base64 = await page.evaluate(
    async ([w, h, colour]) => {
      const canvas = new OffscreenCanvas(w, h);
      const context = canvas.getContext('2d');
      context.fillStyle = `rgb(${colour.join(',')})`;
      context.fillRect(0, 0, w, h);
      return window.testPictureBase64(canvas, 'image/png');
    },
    [width, height, kBackdropColour],
  );
  fs.writeFileSync(file, Buffer.from(base64, 'base64'));
}

// The most pixels the view draws (4096x2304): a backdrop is kept at no more, whatever the
// graphics card takes.
const kLargestView = [4096, 2304];

// A picture wider than the view draws is scaled down to it and drawn, not shown black; one of
// 9000x9000 is scaled to the view's pixels and the context holds, drawing and saving it.
async function largeBackdrops(page, o) {
  const largest = await page.evaluate(async () => (await window.designer).largestPicture());
  const side = Math.min(largest, kLargestView[0]);
  const [width, height] = [largest + 808, 200];
  const file = path.join(o.work, 'panorama.png');
  await makeFlatPicture(page, file, width, height);
  const said = await chooseFile(page, '#backdrop', file);
  await showSun(page, kBehindTower);
  const picture = await pagePicture(page);
  const corner = [...picture.slice((10 * 640 + 10) * 3, (10 * 640 + 10) * 3 + 3)];
  const scaled = `${width}x${height} scaled to ${side}x${Math.floor((height * side) / width)}`;
  check(
    said.includes(scaled) && same(corner, kBackdropColour),
    `a picture ${width} pixels wide, beyond the ${side} the view draws, is scaled down and drawn`,
    `${said}; the corner is ${corner}`,
  );
  const square = path.join(o.work, 'square.png');
  await makeFlatPicture(page, square, 9000, 9000);
  const squareSaid = await chooseFile(page, '#backdrop', square);
  const held = await page.evaluate(async () => {
    window.started.resume();
    await new Promise((done) => setTimeout(done, 2000));
    window.started.pause();
    return !window.started.contextLost();
  });
  await showSun(page, kBehindTower);
  const squareCorner = [...(await pagePicture(page)).slice((10 * 640 + 10) * 3, (10 * 640 + 10) * 3 + 3)];
  const saved = await savedPicture(page);
  const after = await page.evaluate(() => !window.started.contextLost());
  const fits = saved.width * saved.height <= kLargestView[0] * kLargestView[1];
  check(
    squareSaid.includes('9000x9000 scaled to 3072x3072') &&
      held &&
      same(squareCorner, kBackdropColour) &&
      fits &&
      saved.width === saved.height &&
      after,
    'a picture of 9000x9000 is kept at the pixels the view draws, and the WebGL context holds it, drawn and saved',
    `${squareSaid}; held ${held}, the corner ${squareCorner}, saved ${saved.width}x${saved.height}, held after ${after}`,
  );
}

// "Save picture": the download's name, and its pixels as RGB rows from the top.
async function savedPicture(page) {
  const saved = await download(page, () => page.click('#save-picture'));
  return { name: saved.name, ...(await decodedPng(page, saved.bytes)) };
}

// The picture saved is the one drawn, named after the table's file.
async function savePicture(page, o) {
  const table = await download(page, () => page.click('#save'));
  await holdSize(page, 640, 360);
  await showSun(page, kHighOverTheTower);
  const drawn = await pagePicture(page);
  const saved = await savedPicture(page);
  check(
    saved.name === table.name.replace(/\.txt$/, '.png') &&
      saved.width === 640 &&
      saved.height === 360 &&
      saved.rgb.equals(drawn),
    '"Save picture" gives the picture as drawn, at its size, named after the table',
    `${saved.name} ${saved.width}x${saved.height}, for the table ${table.name}`,
  );
  // The row being edited is outlined in the view again once the picture is taken without it.
  // The button is clicked as in a browser whose buttons take no focus (Safari), so that the
  // row stays the one being edited.
  await page.focus(label('row 3: red'));
  await showSun(page, kHighOverTheTower);
  const outlined = await pagePicture(page);
  const unfocused = await download(page, () => page.evaluate(() => document.querySelector('#save-picture').click()));
  const withoutOutline = await decodedPng(page, unfocused.bytes);
  const after = await pagePicture(page);
  check(
    !outlined.equals(drawn) && withoutOutline.rgb.equals(drawn) && after.equals(outlined),
    '"Save picture" leaves out the edited row\'s outline, and the view has it back at once',
    `outlined ${!outlined.equals(drawn)}, saved without ${withoutOutline.rgb.equals(drawn)}, back ${after.equals(outlined)}`,
  );
  await page.focus('#save-picture');
  // Only the last ending is the table's: my.flare.txt gives my.flare.png.
  const dotted = path.join(o.work, 'my.flare.txt');
  fs.writeFileSync(dotted, table.bytes);
  await chooseFile(page, '#open', dotted);
  const dottedName = (await savedPicture(page)).name;
  const own = path.join(o.work, table.name);
  fs.writeFileSync(own, table.bytes);
  await chooseFile(page, '#open', own);
  check(dottedName === 'my.flare.png', 'a table named my.flare.txt gives the picture my.flare.png', dottedName);
}

async function backdrop(page, o, engine) {
  await savePicture(page, o);
  const before = await download(page, () => page.click('#download'));
  const pictureFile = path.join(o.work, 'my game — screenshot.jpg');
  await makeBackdrop(page, pictureFile);
  const said = await chooseFile(page, '#backdrop', pictureFile);
  await holdSize(page, 640, 360);
  await showSun(page, kBehindTower);
  const picture = await pagePicture(page);
  const corner = [...picture.slice((10 * 640 + 10) * 3, (10 * 640 + 10) * 3 + 3)];
  const shown = await caption(page);
  check(
    said.startsWith(`${path.basename(pictureFile)} behind the flare`) &&
      corner.every((c, i) => Math.abs(c - kBackdropColour[i]) <= kJpegLevels),
    "a JPEG of one's own is drawn behind the flare, scaled to the view",
    `${said}; the corner is ${corner}`,
  );
  check(
    shown.startsWith('sun visible') && shown.includes(`over ${path.basename(pictureFile)}: nothing hides the sun`),
    'with a backdrop the tower hides nothing, and the caption says so',
    shown,
  );
  const over = await savedPicture(page);
  const overCorner = [...over.rgb.slice((10 * over.width + 10) * 3, (10 * over.width + 10) * 3 + 3)];
  check(
    over.width === 1280 &&
      over.height === 720 &&
      overCorner.every((c, i) => Math.abs(c - kBackdropColour[i]) <= kJpegLevels) &&
      same(await pagePicture(page), picture),
    'over a picture of one\'s own, "Save picture" gives it at that picture\'s size, and the view is as it was',
    `${over.width}x${over.height}, the corner ${overCorner}`,
  );
  check(
    await dragSun(page, 'the sun dragged over the backdrop', [100, 100], [300, 200]),
    'the sun can be dragged over it',
  );
  const after = await download(page, () => page.click('#download'));
  check(after.bytes.equals(before.bytes), 'the downloaded DLL is the same with a backdrop as without');
  await page.setViewport(...kScreenshotWindow);
  await holdSize(page, null);
  await page.focus(label(`row ${kScreenshotRow}: relative-size`));
  await page.evaluate(async () => (await window.designer).resume());
  await page.evaluate(() => new Promise((done) => setTimeout(done, 400)));
  await page.screenshot(path.join(o.work, `designer-backdrop-${engine}.png`));
  await page.evaluate(async () => (await window.designer).pause());
  await page.setViewport(...kWorkWindow);
  await holdSize(page, 640, 360);
  await largeBackdrops(page, o);
  const notPicture = path.join(o.work, 'notes.png');
  fs.writeFileSync(notPicture, 'not a picture\n');
  const refused = await chooseFile(page, '#backdrop', notPicture);
  check(
    refused === 'notes.png: not a PNG or JPEG picture this browser can read; the picture is unchanged',
    'a file that is no picture is refused, the backdrop kept',
    refused,
  );
  await page.click('#built-in-world');
  await showSun(page, kBehindTower);
  // The help's path is wrapped inside its pane, not cut at the window's edge.
  const help = await page.evaluate(() => {
    const code = document.querySelector('p.help code').getBoundingClientRect();
    const pane = document.querySelector('#side').getBoundingClientRect();
    return [code.right, pane.right];
  });
  check(
    help[0] <= help[1] + 0.5,
    'the hostsim.exe path in the help stays inside its pane',
    help.map(Math.round).join(' in '),
  );
  check(
    (await caption(page)).startsWith('sun hidden   fade 0.00') && !(await caption(page)).includes('over'),
    '"Built-in world" goes back: behind the tower the sun is hidden',
    await caption(page),
  );
}

// Without WebGL the table editor, Open, Save and Download give what they give with it.
async function withoutWebGL(browser, page, o, savedFile) {
  const results = async (p) => {
    await chooseFile(p, '#open', savedFile);
    await typeInto(p, 'row 1: red', '99');
    const table = await download(p, () => p.click('#save'));
    const dll = await download(p, () => p.click('#download'));
    return { table, dll };
  };
  const drawn = await results(page);
  const plain = await openPage(browser, o, kWorkWindow, [
    () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    },
  ]);
  const said = await plain.evaluate(() => document.querySelector('#no-picture').textContent);
  const hidden = await plain.evaluate(() => document.querySelector('#picture canvas').hidden);
  const got = await results(plain);
  check(
    hidden && /^No picture: this browser gives the page no WebGL/.test(said),
    'without WebGL the picture says why',
    said,
  );
  check(
    got.table.bytes.equals(drawn.table.bytes) &&
      got.dll.bytes.equals(drawn.dll.bytes) &&
      got.table.name === drawn.table.name,
    'and Open, typing, Save and Download give the same files as with it',
  );
  check(plain.errors.length === 0, 'with no script errors', plain.errors.join('; '));
  await plain.close();
}

module.exports = { starterSave, files, workKept, layout, backdrop, withoutWebGL, kWorkWindow, kWindows };
