// The texture panel: a texture made from a recipe with the shape, the size, typed numbers and a
// slider, drawn as the software preview draws the recipe file the page saves; its PNG files the
// bytes flaretextures writes; undone, kept over a reload, shared with another tab, opened from
// a file (a file with a fault refused line by line), and given back by "Built-in textures".
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { compare, pagePicture, previewPicture } = require('./page_pictures.js');
const {
  check,
  clickButton,
  chooseFile,
  download,
  showSun,
  holdSize,
  loaded,
  openTab,
  typeInto,
} = require('./page_driving.js');

const kSun = [-5, 14];
const recipes = (page) => page.evaluate(() => window.started.textureRecipes());
const message = (page) => page.evaluate(() => document.querySelector('#message').textContent);
const field = (page, name) =>
  page.evaluate((n) => {
    const input = document.querySelector(`[aria-label="${n}"]`);
    return { value: input.value, invalid: input.getAttribute('aria-invalid') };
  }, name);

async function chooseSlot(page, slot) {
  await page.click(`#texture-slot-picture-${slot}`);
}

// An option picked as a person picks it, then the change the browser sends.
const pick = (page, selector, value) =>
  page.evaluate(
    ([s, v]) => {
      const select = document.querySelector(s);
      select.value = v;
      select.dispatchEvent(new Event('change', { bubbles: true }));
    },
    [selector, value],
  );

// A slider moved to `value`, as a drag moves it.
const slide = (page, name, value) =>
  page.evaluate(
    ([n, v]) => {
      const slider = document.querySelector(`[aria-label="${n}"]`);
      slider.value = String(v);
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    },
    [name, value],
  );

// The four files "Save PNG files" gives.
async function savedPngs(page) {
  const before = await page.evaluate(() => window.testDownloads.length);
  await clickButton(page, '#save-textures');
  await page.waitFor('four downloads', (n) => window.testDownloads.length >= n + 4, before);
  const got = await page.evaluate((n) => window.testDownloads.slice(n, n + 4), before);
  return got.map((file) => ({ name: file.name, bytes: Buffer.from(file.base64, 'base64') }));
}

async function textureRecipes(page, o) {
  await holdSize(page, 640, 360);
  const builtIn = await recipes(page);
  await chooseSlot(page, 1);
  await pick(page, '#texture-shape', 'polygon');
  await typeInto(page, 'texture 1: sides', '5');
  await typeInto(page, 'texture 1: radius', '0,8');
  await slide(page, 'texture 1: rotation slider', 18000);
  const made = (await recipes(page))[1];
  check(
    made.shape === 'polygon' && made.sides === 5000 && made.radius === 800 && made.rotation === 18000,
    'a texture made with the shape, typed numbers (a decimal comma too) and a slider',
    JSON.stringify(made),
  );

  const saved = await download(page, () => clickButton(page, '#save-recipe'));
  const recipeFile = path.join(o.work, 'José’s textures.txt');
  fs.writeFileSync(recipeFile, saved.bytes);
  const text = saved.bytes.toString('utf8');
  check(
    saved.name === 'flare_textures.txt' &&
      text.includes('\n1 polygon size=128 radius=0.8 fade=0.2 softness=0.1 sides=5 roundness=0.2 rotation=18\n'),
    '"Save recipe" gives the recipe file',
    `${saved.name}: ${JSON.stringify(text.split('\n').filter((line) => line.startsWith('1 ')))}`,
  );
  await showSun(page, kSun);
  const drawn = await pagePicture(page);
  const theirs = compare(drawn, await previewPicture(page, o, kSun, ['--textures', recipeFile]));
  const plain = compare(drawn, await previewPicture(page, o, kSun));
  check(
    theirs.agrees && !plain.agrees,
    'the view draws the texture as the preview draws the saved recipe with --textures',
    `${theirs.text}; against the built-in textures ${plain.text}`,
  );

  const pngs = await savedPngs(page);
  const native = path.join(o.work, 'made by flaretextures');
  const run = spawnSync(o.flaretextures, [recipeFile, '--out', native], { encoding: 'utf8' });
  // A browser may finish the four downloads in any order.
  const names = pngs.map((png) => png.name).sort();
  const differ = pngs.filter(
    (png) => !/^lensflare[0-3]\.png$/.test(png.name) || !png.bytes.equals(fs.readFileSync(path.join(native, png.name))),
  );
  check(
    run.status === 0 &&
      names.join() === 'lensflare0.png,lensflare1.png,lensflare2.png,lensflare3.png' &&
      differ.length === 0,
    '"Save PNG files" gives lensflare0.png to lensflare3.png, byte for byte what flaretextures writes',
    `${run.stderr}${names.join(', ')}; ${differ.map((png) => png.name).join(', ')} differ`,
  );

  // Typing: a number outside the range is refused and said, Escape puts the recipe's back.
  await typeInto(page, 'texture 1: radius', '7');
  const refused = await field(page, 'texture 1: radius');
  const said = await message(page);
  await typeInto(page, 'texture 1: radius', '0.5', { commit: false });
  await page.press('Escape');
  const escaped = await field(page, 'texture 1: radius');
  check(
    said === 'texture 1, radius: 7 is outside 0.05 to 1; it keeps 0.8' &&
      refused.value === '0.8' &&
      refused.invalid === 'true' &&
      escaped.value === '0.8' &&
      (await recipes(page))[1].radius === 800,
    'a number outside its range is refused and said, and Escape puts back what the recipe holds',
    `${JSON.stringify(said)}, ${JSON.stringify(refused)}, after Escape ${JSON.stringify(escaped)}`,
  );

  // Undo in the panel undoes the textures, not the table.
  const tableRows = await page.evaluate(() => window.started.rows());
  await page.click('[aria-label="texture 1: sides"]');
  await page.press('Control+z');
  const undoneOnce = (await recipes(page))[1];
  await clickButton(page, '#undo-texture');
  const undoneTwice = (await recipes(page))[1];
  await clickButton(page, '#redo-texture');
  const redone = (await recipes(page))[1];
  const rowsAfter = await page.evaluate(() => window.started.rows());
  check(
    undoneOnce.rotation === 0 &&
      undoneOnce.radius === 800 &&
      undoneTwice.radius === 900 &&
      redone.radius === 800 &&
      JSON.stringify(rowsAfter) === JSON.stringify(tableRows),
    "Ctrl+Z in the panel and its Undo and Redo step through the textures' changes, the table unchanged",
    `rotation ${undoneOnce.rotation}, radius ${undoneOnce.radius} then ${undoneTwice.radius} then ${redone.radius}`,
  );

  // Kept over a reload, drawn the same.
  const before = await recipes(page);
  const keptFile = path.join(o.work, 'kept textures.txt');
  fs.writeFileSync(keptFile, (await download(page, () => clickButton(page, '#save-recipe'))).bytes);
  await page.reload();
  await loaded(page);
  await holdSize(page, 640, 360);
  await showSun(page, kSun);
  const reloaded = await recipes(page);
  const keptDrawn = compare(await pagePicture(page), await previewPicture(page, o, kSun, ['--textures', keptFile]));
  check(
    JSON.stringify(reloaded) === JSON.stringify(before) && keptDrawn.agrees,
    'the textures are kept over a reload',
    keptDrawn.text,
  );

  // Another tab shows a change at once, and its own comes back.
  const other = await openTab(page, o);
  await chooseSlot(page, 2);
  await typeInto(page, 'texture 2: fade', '0.6');
  const seen = await other
    .waitFor("the other tab's texture", () => window.started.textureRecipes()[2].fade === 600)
    .then(
      () => true,
      () => false,
    );
  await chooseSlot(other, 0);
  await typeInto(other, 'texture 0: falloff', '9');
  const back = await page
    .waitFor('the texture changed in the other tab', () => window.started.textureRecipes()[0].falloff === 9000)
    .then(
      () => true,
      () => false,
    );
  check(seen && back, 'a texture changed in one tab shows in the other at once, and back');
  await other.close();

  // A number typed without Enter is kept over a reload and over a closed tab.
  await chooseSlot(page, 2);
  await typeInto(page, 'texture 2: softness', '0.2', { commit: false });
  await page.reload();
  await loaded(page);
  await holdSize(page, 640, 360);
  const afterReload = (await recipes(page))[2].softness;
  const closing = await openTab(page, o);
  await chooseSlot(closing, 2);
  await typeInto(closing, 'texture 2: softness', '0.3', { commit: false });
  await closing.close();
  const reopened = await openTab(page, o);
  const afterClose = (await recipes(reopened))[2].softness;
  await reopened.close();
  check(
    afterReload === 200 && afterClose === 300,
    "a texture's number typed without Enter is kept over a reload and over a closed tab",
    `softness ${afterReload} after the reload, ${afterClose} after the closed tab`,
  );

  // A recipe file with faults is refused line by line; a good one is taken.
  const bad = path.join(o.work, 'bad recipe.txt');
  fs.writeFileSync(bad, '0 glow radius=2\n1 ring width=0,2\n');
  const beforeBad = await recipes(page);
  const badSaid = await chooseFile(page, '#recipe-file', bad);
  check(
    badSaid ===
      'bad recipe.txt:1: radius=2: outside its range, 0.05 to 1\n' +
        'bad recipe.txt:2: width=0,2: write a decimal point, not a comma\n' +
        'bad recipe.txt:2: texture 2 has no line; a recipe gives all four, 0 to 3\n' +
        'bad recipe.txt:2: texture 3 has no line; a recipe gives all four, 0 to 3\n' +
        'the textures are unchanged' && JSON.stringify(await recipes(page)) === JSON.stringify(beforeBad),
    'a recipe file with faults is refused, each fault on a line of its own, as flaretextures says them',
    JSON.stringify(badSaid),
  );
  const good = path.join(o.work, 'eight spikes.txt');
  fs.writeFileSync(good, fs.readFileSync(recipeFile, 'utf8').replace(/^3 star .*$/m, '3 star spikes=8'));
  const goodSaid = await chooseFile(page, '#recipe-file', good);
  const opened = await recipes(page);
  check(
    goodSaid === 'opened eight spikes.txt' && opened[3].spikes === 8000 && opened[1].shape === 'polygon',
    'a recipe file is opened',
    `${JSON.stringify(goodSaid)}, ${JSON.stringify(opened[3])}`,
  );

  await clickButton(page, '#built-in-textures');
  await showSun(page, kSun);
  const backToBuiltIn = compare(await pagePicture(page), await previewPicture(page, o, kSun));
  check(
    JSON.stringify(await recipes(page)) === JSON.stringify(builtIn) &&
      backToBuiltIn.agrees &&
      (await page.evaluate(() => document.querySelector('#built-in-textures').disabled)),
    '"Built-in textures" gives the built-in recipes back',
    backToBuiltIn.text,
  );

  // Kept recipes this page cannot use are said and copied apart as they were, never written over.
  const unusable = '{"format":1,"revision":9,"fileName":"a.txt","fileText":"","rows":[{"shape":"blob"}]}';
  await page.evaluate((text) => window.localStorage.setItem('lensflare-designer-texture-recipes', text), unusable);
  await page.reload();
  await loaded(page);
  const apartSaid = await message(page);
  await chooseSlot(page, 0);
  await typeInto(page, 'texture 0: falloff', '7');
  await page.waitFor('the textures kept', () =>
    (window.localStorage.getItem('lensflare-designer-texture-recipes') || '').includes('"falloff":7000'),
  );
  const apart = await page.evaluate(() =>
    window.localStorage.getItem('lensflare-designer-texture-recipes-set-aside:1'),
  );
  check(
    apartSaid.startsWith('the textures this browser kept cannot be used here: the recipes: not four recipes.') &&
      apartSaid.includes('lensflare-designer-texture-recipes-set-aside:1') &&
      apart === unusable,
    'kept recipes this page cannot use are said and kept apart as they were',
    JSON.stringify(apartSaid),
  );
  await clickButton(page, '#built-in-textures');
}

module.exports = { textureRecipes };
