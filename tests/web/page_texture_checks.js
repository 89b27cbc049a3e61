// The author's own textures: drawn as the software preview draws the same files, shown in each
// row's choices, kept over a reload, and given back by "Built-in textures".
'use strict';

const fs = require('fs');
const path = require('path');
const { compare, pagePicture, previewPicture } = require('./page_pictures.js');
const { check, clickButton, chooseFile, showSun, holdSize, loaded } = require('./page_driving.js');

const kSun = [-5, 14];
const kSide = 64;
// Each texture a soft spot of its own colour, unlike any built-in one.
const kColours = [
  [200, 70, 40],
  [40, 190, 100],
  [50, 80, 200],
  [190, 190, 50],
];

async function writeTextures(page, folder) {
  fs.mkdirSync(folder, { recursive: true });
  for (let k = 0; k < kColours.length; k++) {
    const base64 = await page.evaluate(
      async ([side, colour]) => {
        const canvas = new OffscreenCanvas(side, side);
        const context = canvas.getContext('2d');
        const spot = context.createRadialGradient(side / 2, side / 2, 0, side / 2, side / 2, side / 2);
        // A falloff without a sharp step, which bilinear sampling would draw apart.
        for (let stop = 0; stop <= 8; stop++) {
          const weight = Math.cos(((stop / 8) * Math.PI) / 2) ** 2;
          spot.addColorStop(stop / 8, `rgb(${colour.map((c) => Math.round(c * weight)).join(',')})`);
        }
        context.fillStyle = spot;
        context.fillRect(0, 0, side, side);
        return window.testPictureBase64(canvas, 'image/png');
      },
      [kSide, kColours[k]],
    );
    fs.writeFileSync(path.join(folder, `lensflare${k}.png`), Buffer.from(base64, 'base64'));
  }
}

const choicePicture = (page, slot) =>
  page.evaluate((t) => document.querySelector(`[aria-label^="row 1: texture ${t},"]`).nextElementSibling.src, slot);

async function ownTextures(page, o) {
  const folder = path.join(o.work, 'my textures');
  await writeTextures(page, folder);
  const builtInChoice = await choicePicture(page, 2);
  // Chosen all at once, in an order of their own: each goes to the slot its name says.
  const files = [3, 1, 0, 2].map((k) => path.join(folder, `lensflare${k}.png`));
  const said = await chooseFile(page, '#textures', files);
  await holdSize(page, 640, 360);
  await showSun(page, kSun);
  const drawn = await pagePicture(page);
  const theirs = compare(drawn, await previewPicture(page, o, kSun, ['--textures', folder]));
  const builtIn = compare(drawn, await previewPicture(page, o, kSun));
  const ownChoice = await choicePicture(page, 2);
  const disc = fs.readFileSync(files[3]).toString('base64');
  check(
    said.startsWith('lensflare3.png is texture 3\nlensflare1.png is texture 1') &&
      theirs.agrees &&
      !builtIn.agrees &&
      ownChoice === `data:image/png;base64,${disc}` &&
      ownChoice !== builtInChoice,
    "four textures of one's own are drawn as the preview draws them with --textures, and shown in the rows",
    `${JSON.stringify(said)}; ${theirs.text}; against the built-in ones ${builtIn.text}`,
  );
  // A name in capitals, as Windows keeps some, goes to the slot it names, not the first free one.
  const capitals = path.join(o.work, 'in capitals', 'LENSFLARE2.PNG');
  fs.mkdirSync(path.dirname(capitals), { recursive: true });
  fs.copyFileSync(files[3], capitals);
  const capitalSaid = await chooseFile(page, '#textures', capitals);
  check(capitalSaid.startsWith('LENSFLARE2.PNG is texture 2'), 'a name in capitals goes to its slot', capitalSaid);

  // A backdrop is not kept over a reload, and the page then offers none to leave.
  await chooseFile(page, '#backdrop', path.join(o.work, 'my game — screenshot.jpg'));
  await page.reload();
  await loaded(page);
  await holdSize(page, 640, 360);
  await showSun(page, kSun);
  const kept = compare(await pagePicture(page), await previewPicture(page, o, kSun, ['--textures', folder]));
  check(kept.agrees && (await choicePicture(page, 2)) === ownChoice, 'they are kept over a reload', kept.text);
  const world = await page.evaluate(() => [
    document.querySelector('#built-in-world').disabled,
    document.querySelector('#caption').textContent,
  ]);
  check(
    world[0] && !world[1].includes(' over '),
    'after a reload "Built-in world" is not offered with no picture open',
    `disabled ${world[0]}, caption ${world[1]}`,
  );

  await clickButton(page, '#built-in-textures');
  await showSun(page, kSun);
  const back = compare(await pagePicture(page), await previewPicture(page, o, kSun));
  check(
    back.agrees &&
      (await choicePicture(page, 2)) === builtInChoice &&
      (await page.evaluate(() => document.querySelector('#built-in-textures').disabled)),
    '"Built-in textures" gives the built-in ones back',
    back.text,
  );

  // One file of another name goes to the first slot.
  const star = path.join(o.work, 'my star.png');
  fs.copyFileSync(files[0], star);
  const one = await chooseFile(page, '#textures', star);
  check(one.startsWith('my star.png is texture 0'), 'a file of another name goes to the first place', one);

  // A texture larger than the browser keeps for the page is shown, and said not to be kept.
  const noise = path.join(o.work, 'noise.png');
  const base64 = await page.evaluate(async (side) => {
    const canvas = new OffscreenCanvas(side, side);
    const context = canvas.getContext('2d');
    const pixels = context.createImageData(side, side);
    // Noise, which no PNG compresses: xorshift32.
    let x = 2463534242;
    for (let i = 0; i < pixels.data.length; i++) {
      x ^= x << 13;
      x ^= x >>> 17;
      x ^= x << 5;
      pixels.data[i] = (i & 3) === 3 ? 255 : x & 255;
    }
    context.putImageData(pixels, 0, 0);
    return window.testPictureBase64(canvas, 'image/png');
  }, 2000);
  fs.writeFileSync(noise, Buffer.from(base64, 'base64'));
  const full = await chooseFile(page, '#textures', noise);
  const marked = await page.evaluate(() => document.querySelector('#message').className);
  check(
    full.startsWith('noise.png is texture 0') && full.includes('not kept over a reload') && marked === 'problem',
    "a texture too large for the browser's storage is shown and said not to be kept",
    JSON.stringify(full),
  );
  await clickButton(page, '#built-in-textures');

  // A kept texture the browser cannot read after a reload is said, shown as the built-in one
  // and kept no longer; the one beside it stays.
  const starUrl = `data:image/png;base64,${fs.readFileSync(star).toString('base64')}`;
  await page.evaluate((url) => {
    const broken = { name: 'Søren’s ring.png', url: 'data:image/png;base64,iVBORw0KGgo=' };
    const kept = [{ name: 'my star.png', url }, broken, null, null];
    window.localStorage.setItem('lensflare-designer-textures', JSON.stringify(kept));
  }, starUrl);
  await page.reload();
  await loaded(page);
  const lost = await page.evaluate(() => [
    document.querySelector('#message').textContent,
    document.querySelector('#message').className,
    window.localStorage.getItem('lensflare-designer-textures'),
  ]);
  const builtInRing = await page.evaluate(() => window.DesignerAssets.textures[1]);
  const keptNow = JSON.parse(lost[2] || 'null');
  check(
    lost[0].startsWith('Søren’s ring.png, texture 1, was kept from before, but this browser cannot read it now') &&
      lost[1] === 'problem' &&
      (await choicePicture(page, 1)) === builtInRing &&
      (await choicePicture(page, 0)) === starUrl &&
      Array.isArray(keptNow) &&
      keptNow[0] &&
      keptNow[0].name === 'my star.png' &&
      keptNow[1] === null,
    'a kept texture that no longer reads is said, drawn as the built-in one and kept no longer',
    `${JSON.stringify(lost[0])} (${lost[1]}), kept ${JSON.stringify(keptNow && keptNow.map((t) => t && t.name))}`,
  );
  await clickButton(page, '#built-in-textures');

  // A texture or a picture cut short, or with its data damaged, is refused with what is wrong,
  // before a browser draws what it could read of it: nothing is taken, and nothing kept.
  const whole = fs.readFileSync(files[3]);
  const half = path.join(o.work, 'half.png');
  fs.writeFileSync(half, whole.subarray(0, whole.length >> 1));
  const damaged = path.join(o.work, 'lensflare2.png');
  const bytes = Buffer.from(whole);
  bytes[bytes.length >> 1] ^= 0x55;
  fs.writeFileSync(damaged, bytes);
  const beforeChoice = await choicePicture(page, 0);
  for (const [file, said] of [
    [half, 'half.png: the PNG file is cut short, so it is not taken'],
    [damaged, 'lensflare2.png: the PNG file is damaged: a checksum is wrong, so it is not taken'],
  ]) {
    const refused = await chooseFile(page, '#textures', file);
    const keptTextures = await page.evaluate(() => window.localStorage.getItem('lensflare-designer-textures'));
    check(
      refused === said &&
        keptTextures === null &&
        (await choicePicture(page, 0)) === beforeChoice &&
        (await choicePicture(page, 2)) === builtInChoice,
      `a texture file ${file === half ? 'cut short' : 'with its data damaged'} is refused, and nothing is kept`,
      `${JSON.stringify(refused)}, kept ${keptTextures}`,
    );
  }
  const picture = await chooseFile(page, '#backdrop', half);
  const caption = await page.evaluate(() => document.querySelector('#caption').textContent);
  check(
    picture === 'half.png: the PNG file is cut short; the picture is unchanged' && !caption.includes('half.png'),
    'a picture cut short is refused, and the view stays as it was',
    `${JSON.stringify(picture)}; ${caption}`,
  );
  await holdSize(page, null);
}

module.exports = { ownTextures };
