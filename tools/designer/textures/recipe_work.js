// The texture recipes the page edits: their history, kept over a reload and shared with other
// tabs, the recipe file they are saved into and opened from, the four PNG files for the host's
// texture tool, and the texture each slot shows.
import { $, say } from '../page/status_line.js';
import { download } from '../table/table_files.js';
import { copyRows } from '../table/element_table.js';
import { RecipeHistory, rowOfRecipe, recipeOfRow, sameRecipeRows } from './recipe_history.js';
import { RecipeKeeper, readKeptRecipes, setRecipesAside } from './recipe_store.js';
import { TexturePanel, textureImages } from './texture_panel.js';
import { faultLine } from './texture_maker.js';

const kStarterName = 'flare_textures.txt';
const kFaultsListed = 5;
const kLargestRecipeFile = 64 * 1024;

export class RecipeWork {
  // `maker` makes the textures; `builtInUrls` are the kit's four PNG files as URLs;
  // `shown(slot, edited, work)` is told when a slot's texture changes.
  constructor({ maker, builtInUrls, shown }) {
    Object.assign(this, { maker, builtInUrls, shown });
    this.builtInRows = maker.builtIn().map((recipe) => rowOfRecipe(maker, recipe));
    this.made = this.builtInRows.map(() => null); // { row, picture, url } of each slot
    this.file = { name: kStarterName, text: '' };
    this.history = new RecipeHistory(this.builtInRows, () => this.changed());
    this.panel = new TexturePanel({
      maker,
      history: this.history,
      pictureOf: (slot) => this.urlFor(slot),
    });
    this.restore();
    this.keeper = new RecipeKeeper({
      revision: this.revision,
      work: () => ({
        rows: this.history.rows,
        clean: this.history.clean,
        undo: this.history.undo,
        redo: this.history.redo,
        fileName: this.file.name,
        fileText: this.file.text,
      }),
      settle: () => this.panel.commit(),
      take: (kept, base) => {
        this.file = { name: kept.fileName, text: kept.fileText };
        const clash = this.history.take(kept, base);
        say(
          clash
            ? 'another tab changed the textures while this one did: this tab shows both, its own changes on ' +
                "top, and Undo brings back the other tab's"
            : 'the textures as another tab changed them',
          clash,
        );
        return clash;
      },
      problem: (why) => say(`the browser does not keep the textures over a reload: ${why}`, true),
      rowsProblem: (rows) => this.rowsProblem(rows),
    });
    this.listen();
    this.panel.show();
  }

  // What is wrong with kept rows, or ''.
  rowsProblem(rows) {
    if (!Array.isArray(rows) || rows.length !== this.builtInRows.length) return 'not four recipes';
    const numbers = ['size', ...this.maker.rules.settings.map((setting) => setting.word)];
    for (let t = 0; t < rows.length; t++) {
      const row = rows[t];
      if (!row || !this.maker.shape(row.shape)) return `texture ${t}: no shape this page makes`;
      const odd = numbers.find((word) => !Number.isSafeInteger(row[word]));
      if (odd) return `texture ${t}: its ${odd} is not a whole number of thousandths`;
    }
    const recipes = rows.map((row) => recipeOfRow(this.maker, row));
    for (let t = 0; t < rows.length; t++) {
      const problem = this.maker.problem(recipes, t);
      if (problem) return `texture ${t}: ${problem}`;
    }
    return '';
  }

  restore() {
    this.revision = 0;
    this.blocked = false;
    const read = readKeptRecipes((rows) => this.rowsProblem(rows));
    if (!read) return;
    if (read.problem) {
      const { key, failure } = setRecipesAside(read.text);
      this.blocked = Boolean(failure);
      say(
        `the textures this browser kept cannot be used here: ${read.problem}. ` +
          (failure
            ? `The browser could not copy them apart (${failure}), so they are left as they were and this page keeps no textures over them`
            : `They are kept apart as they were, in this browser's storage for the page under ${key}`),
        true,
      );
      return;
    }
    const { kept } = read;
    this.file = { name: kept.fileName, text: kept.fileText };
    this.history.restore({
      rows: copyRows(kept.rows),
      clean: copyRows(kept.clean),
      undo: kept.undo.map(copyRows),
      redo: kept.redo.map(copyRows),
    });
    this.revision = kept.revision;
    this.changed({ restoring: true });
  }

  recipes() {
    return this.history.rows.map((row) => recipeOfRow(this.maker, row));
  }

  // A slot's texture made again when its recipe changed.
  madeFor(slot) {
    const row = this.history.rows[slot];
    const made = this.made[slot];
    if (made && sameRecipeRows([made.row], [row])) return made;
    const brightness = this.maker.texels(this.recipes(), slot);
    const images = brightness ? textureImages(brightness, row.size) : { picture: null, url: this.builtInUrls[slot] };
    const builtIn = sameRecipeRows([row], [this.builtInRows[slot]]);
    this.made[slot] = { row: { ...row }, picture: images.picture, url: builtIn ? this.builtInUrls[slot] : images.url };
    return this.made[slot];
  }

  pictureFor(slot) {
    return this.madeFor(slot).picture;
  }
  urlFor(slot) {
    return this.madeFor(slot).url;
  }

  isBuiltIn() {
    return sameRecipeRows(this.history.rows, this.builtInRows);
  }

  // After every change of the recipes: each slot whose recipe changed is shown again, `edited`
  // when the author (or another tab) changed it, rather than a reload bringing it back.
  changed({ restoring = false } = {}) {
    const edited = !restoring && this.keeper !== undefined;
    for (let slot = 0; slot < this.history.rows.length; slot++) {
      const before = this.made[slot];
      if (!before || !sameRecipeRows([before.row], [this.history.rows[slot]])) this.shown(slot, edited, this);
    }
    this.panel.show();
    if (!restoring && this.keeper && !this.blocked) this.keeper.soon();
  }

  undo() {
    this.panel.commit();
    this.history.undoStep();
  }
  redo() {
    this.panel.commit();
    this.history.redoStep();
  }

  useBuiltIn() {
    this.panel.commit();
    if (!this.isBuiltIn()) this.history.setApart(this.builtInRows);
  }

  save() {
    this.panel.commit();
    const text = this.maker.write(this.recipes(), this.file.text);
    download(this.file.name, text, 'text/plain');
    this.file = { name: this.file.name, text };
    this.history.markSaved();
    say(`saved the textures' recipe as ${this.file.name}; flaretextures.exe makes their PNG files from it`);
    if (!this.blocked) this.keeper.soon();
  }

  async open(chosen) {
    this.panel.commit();
    if (chosen.size > kLargestRecipeFile) {
      say(`${chosen.name}: over 64 KiB, too large for a texture recipe; the textures are unchanged`, true);
      return;
    }
    const text = await chosen.text();
    const read = this.maker.read(text);
    if (read.faults) {
      const lines = read.faults.slice(0, kFaultsListed).map((fault) => faultLine(chosen.name, fault));
      if (read.faults.length > kFaultsListed) lines.push(`and ${read.faults.length - kFaultsListed} more`);
      say(`${lines.join('\n')}\nthe textures are unchanged`, true);
      return;
    }
    this.file = { name: chosen.name, text };
    this.history.setApart(read.recipes.map((recipe) => rowOfRecipe(this.maker, recipe)));
    this.history.markSaved();
    say(`opened ${chosen.name}`);
  }

  // The four textures as PNG files, for the host's texture tool; `own(slot)` names a slot that
  // shows a file of the author's instead, which is not written.
  savePngs(own) {
    this.panel.commit();
    const saved = [];
    const skipped = [];
    for (let slot = 0; slot < this.history.rows.length; slot++) {
      if (own(slot)) {
        skipped.push(`texture ${slot} shows ${own(slot)}, a file of your own, so lensflare${slot}.png is not saved`);
        continue;
      }
      download(`lensflare${slot}.png`, this.maker.png(this.recipes(), slot), 'image/png');
      saved.push(`lensflare${slot}.png`);
    }
    say(
      [saved.length > 0 ? `saved ${saved.join(', ')}` : 'no texture saved', ...skipped].join('\n'),
      skipped.length > 0,
    );
  }

  listen() {
    $('undo-texture').addEventListener('click', () => this.undo());
    $('redo-texture').addEventListener('click', () => this.redo());
    $('save-recipe').addEventListener('click', () => this.save());
    $('open-recipe').addEventListener('click', () => {
      this.panel.commit();
      $('recipe-file').click();
    });
    $('recipe-file').addEventListener('change', () => {
      const chosen = $('recipe-file').files[0];
      $('recipe-file').value = '';
      if (chosen) this.open(chosen);
    });
  }
}
