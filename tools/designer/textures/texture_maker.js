// The flare textures the module's WebAssembly makes from recipes: the code the native tools
// make them with, so that a recipe gives the same texels and the same PNG bytes everywhere.
// A recipe here is { shape: 'ring', size: 128, settings: { radius: 720, ... } }, each setting
// in thousandths, as recipe files hold them.

const kTextures = 4;

function cText(memory, address) {
  if (!address) return null;
  const bytes = new Uint8Array(memory.buffer);
  let end = address;
  while (bytes[end] !== 0) end++;
  return new TextDecoder().decode(bytes.subarray(address, end));
}

// The shapes and settings as the module's rules give them.
function readRules(e) {
  const text = (address) => cText(e.memory, address);
  const settings = [];
  for (let i = 0; i < e.SettingCount(); i++) {
    settings.push({
      index: i,
      word: text(e.SettingWord(i)),
      meaning: text(e.SettingMeaning(i)),
      least: e.SettingLeast(i),
      most: e.SettingMost(i),
      step: e.SettingStep(i),
    });
  }
  const shapes = [];
  for (let s = 0; s < e.ShapeCount(); s++) {
    const own = settings.filter((setting) => e.ShapeHasSetting(s, setting.index));
    shapes.push({
      index: s,
      word: text(e.ShapeWord(s)),
      name: text(e.ShapeName(s)),
      settings: own.map((setting) => setting.word),
      defaults: Object.fromEntries(own.map((setting) => [setting.word, e.ShapeDefault(s, setting.index)])),
    });
  }
  const sizes = [];
  for (let size = e.SmallestTextureSize(); size <= e.LargestTextureSize(); size *= 2) sizes.push(size);
  return { shapes, settings, sizes, thousandths: e.Thousandths(), defaultSize: 128 };
}

export class TextureMaker {
  constructor(exports) {
    this.e = exports;
    this.rules = readRules(exports);
    this.recipeWords = exports.TextureRecipeBytes() / 4;
  }

  shape(word) {
    return this.rules.shapes.find((shape) => shape.word === word) || null;
  }
  setting(word) {
    return this.rules.settings.find((setting) => setting.word === word) || null;
  }

  // A recipe of `word` with its defaults.
  defaultRecipe(word, size = this.rules.defaultSize) {
    const shape = this.shape(word);
    return { shape: word, size, settings: { ...shape.defaults } };
  }

  words() {
    return new Int32Array(this.e.memory.buffer, this.e.TextureSet(), kTextures * this.recipeWords);
  }

  // Puts the four recipes into the module's set.
  put(recipes) {
    const words = this.words();
    recipes.forEach((recipe, t) => {
      const first = t * this.recipeWords;
      const shape = this.shape(recipe.shape);
      words.fill(0, first, first + this.recipeWords);
      words[first] = shape ? shape.index : -1;
      words[first + 1] = recipe.size;
      for (const setting of this.rules.settings) {
        const value = recipe.settings[setting.word];
        if (value !== undefined) words[first + 2 + setting.index] = value;
      }
    });
  }

  // The module's set as four recipes.
  taken() {
    const words = this.words();
    const recipes = [];
    for (let t = 0; t < kTextures; t++) {
      const first = t * this.recipeWords;
      const shape = this.rules.shapes[words[first]];
      const settings = {};
      for (const word of shape.settings) settings[word] = words[first + 2 + this.setting(word).index];
      recipes.push({ shape: shape.word, size: words[first + 1], settings });
    }
    return recipes;
  }

  builtIn() {
    this.e.UseBuiltInTextures();
    return this.taken();
  }

  // Why the recipe of texture `t` of `recipes` cannot be made, or null.
  problem(recipes, t) {
    this.put(recipes);
    return cText(this.e.memory, this.e.RecipeFaultOf(t));
  }

  // Texture `t`'s brightness, a byte a texel, or null for a recipe with a fault.
  texels(recipes, t) {
    this.put(recipes);
    const address = this.e.MakeTexels(t);
    if (!address) return null;
    const size = recipes[t].size;
    return new Uint8Array(this.e.memory.buffer, address, size * size).slice();
  }

  // Texture `t` as its PNG file's bytes, or null.
  png(recipes, t) {
    this.put(recipes);
    const length = this.e.EncodePng(t);
    if (!length) return null;
    return new Uint8Array(this.e.memory.buffer, this.e.EncodedPng(), length).slice();
  }

  // Recipe text read: { recipes } or { faults: [{ line, text }] }.
  read(text) {
    const bytes = new TextEncoder().encode(text);
    const capacity = this.e.RecipeTextCapacity();
    if (bytes.length > capacity) return { faults: [{ line: 0, text: 'over 64 KiB, too large for a texture recipe' }] };
    new Uint8Array(this.e.memory.buffer, this.e.RecipeText(), capacity).set(bytes);
    if (this.e.ReadRecipe(bytes.length)) return { recipes: this.taken() };
    const base = this.e.RecipeFaults();
    const count = new Int32Array(this.e.memory.buffer, base, 1)[0];
    const faultBytes = this.e.RecipeFaultBytes();
    const faults = [];
    for (let i = 0; i < Math.min(count, this.e.MostRecipeFaults()); i++) {
      const at = base + 4 + i * faultBytes;
      faults.push({ line: new Int32Array(this.e.memory.buffer, at, 1)[0], text: cText(this.e.memory, at + 4) });
    }
    if (count > faults.length) faults.push({ line: 0, text: `${count - faults.length} more faults` });
    return { faults };
  }

  // The recipes as recipe text; `kept`, the text of the file they replace, keeps its comments.
  write(recipes, kept = '') {
    const bytes = new TextEncoder().encode(kept);
    const capacity = this.e.RecipeTextCapacity();
    const keptLength = bytes.length <= capacity ? bytes.length : 0;
    new Uint8Array(this.e.memory.buffer, this.e.RecipeText(), capacity).set(bytes.subarray(0, keptLength));
    this.put(recipes);
    const length = this.e.WriteRecipe(keptLength);
    return new TextDecoder().decode(new Uint8Array(this.e.memory.buffer, this.e.WrittenRecipe(), length));
  }
}

// A fault as a reader says it: "FILE:LINE: what", or "FILE: what" for the whole file.
export function faultLine(fileName, { line, text }) {
  return line > 0 ? `${fileName}:${line}: ${text}` : `${fileName}: ${text}`;
}
