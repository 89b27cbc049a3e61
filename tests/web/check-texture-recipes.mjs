// The page's textures held to the native tools': the module's WebAssembly makes, for the
// shipped recipe and for random ones, the PNG bytes flaretextures writes, and reads each bad
// recipe below with flaretextures' faults, line for line.
//   node check-texture-recipes.mjs LENSFLARE_WASM FLARETEXTURES SHIPPED_RECIPE SCRATCH_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { TextureMaker, faultLine } from '../../tools/designer/textures/texture_maker.js';

const [wasm, flaretextures, shippedRecipe, scratch] = process.argv.slice(2);
fs.rmSync(scratch, { recursive: true, force: true });
fs.mkdirSync(scratch, { recursive: true });

const noHost = new Proxy({}, { get: () => () => 0 });
const { instance } = await WebAssembly.instantiate(fs.readFileSync(wasm), { host: noHost });
const maker = new TextureMaker(instance.exports);
let failed = 0;
const fail = (what) => {
  console.log(`FAIL ${what}`);
  failed = 1;
};

function native(recipeFile, out) {
  return spawnSync(flaretextures, [recipeFile, '--out', out, '--force'], { encoding: 'utf8' });
}

// The four PNG files native flaretextures writes for `text`, against the page's.
function compareFiles(name, text) {
  const file = path.join(scratch, `${name}.txt`);
  fs.writeFileSync(file, text);
  const run = native(file, path.join(scratch, name));
  if (run.status !== 0) return fail(`${name}: flaretextures: ${run.stderr}`);
  const read = maker.read(text);
  if (!read.recipes) return fail(`${name}: the page cannot read it: ${JSON.stringify(read.faults)}`);
  for (let t = 0; t < 4; t++) {
    const page = maker.png(read.recipes, t);
    const tool = fs.readFileSync(path.join(scratch, name, `lensflare${t}.png`));
    if (!page || Buffer.compare(Buffer.from(page), tool) !== 0) return fail(`${name}: texture ${t} differs`);
  }
  return true;
}

const shipped = fs.readFileSync(shippedRecipe, 'utf8');
if (compareFiles('shipped', shipped)) console.log('ok   the shipped recipe: the same four PNG files');
if (maker.write(maker.read(shipped).recipes, shipped) !== shipped)
  fail('the shipped recipe is not written back as it is');

// Seeded, so that a failure is seen again.
let seed = 54;
const random = (n) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed % n;
};
const randomRecipe = () => {
  const shape = maker.rules.shapes[random(maker.rules.shapes.length)];
  const recipe = maker.defaultRecipe(shape.word, maker.rules.sizes[random(4)]);
  for (const word of shape.settings) {
    const { least, most, step } = maker.setting(word);
    recipe.settings[word] = least + step * random(Math.floor((most - least) / step) + 1);
  }
  return recipe;
};
let same = 0;
for (let round = 0; round < 12; round++) {
  const recipes = [0, 1, 2, 3].map(randomRecipe);
  const text = maker.write(recipes);
  const read = maker.read(text).recipes;
  if (JSON.stringify(read) !== JSON.stringify(recipes)) fail(`random recipes are not read back as written:\n${text}`);
  else if (compareFiles(`random-${round}`, text)) same++;
}
console.log(`ok   ${same} of 12 random recipes: the same PNG files`);

const rest = '1 ring\n2 disc\n3 star\n';
const bad = [
  ['out of range and a comma', `0 glow radius=2 falloff=0,5\n${rest}`],
  ['settings of another shape, twice, without a value', `0 polygon spikes=4 sides=3 sides=4 fade\n${rest}`],
  ['numbers, shapes and lines wrong', '0 blob\n7 glow\n1 ring\n1 disc\n2\n3 star spikes=5 size=48\n'],
  ['a zero byte', `0 glow\n1 ring\u0000\n2 disc\n3 star\n`],
  ['nothing', ''],
  ['many faults', '9 glow\n'.repeat(40)],
];
for (const [what, text] of bad) {
  const file = path.join(scratch, 'bad.txt');
  fs.writeFileSync(file, text);
  const run = native(file, path.join(scratch, 'bad'));
  const tool = run.stderr.split('\n').filter((line) => line !== '');
  const read = maker.read(text);
  const page = (read.faults || []).map((fault) => `flaretextures: ${faultLine(file, fault)}`);
  if (run.status !== 1 || tool.length === 0 || JSON.stringify(page) !== JSON.stringify(tool)) {
    fail(`${what}: flaretextures (status ${run.status}) said\n${tool.join('\n')}\nthe page\n${page.join('\n')}`);
  } else {
    console.log(`ok   ${what}: ${tool.length} faults, the same lines`);
  }
}
process.exit(failed);
