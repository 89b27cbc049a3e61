// The four texture recipes as edited, with the table's undo history: each recipe is one flat
// row, { shape, size, radius, falloff, ... } in thousandths, so that a change of one setting
// is a change of one field, undone and merged with another tab's as a field of the table is.
import { TableHistory } from '../table/table_history.js';

// A recipe of the maker's as a row: every setting of the rules, those of other shapes at 0.
export function rowOfRecipe(maker, recipe) {
  const row = { shape: recipe.shape, size: recipe.size };
  for (const setting of maker.rules.settings) row[setting.word] = recipe.settings[setting.word] ?? 0;
  return row;
}

export function recipeOfRow(maker, row) {
  const shape = maker.shape(row.shape);
  const settings = {};
  for (const word of shape ? shape.settings : []) settings[word] = row[word];
  return { shape: row.shape, size: row.size, settings };
}

export const sameRecipeRows = (a, b) => JSON.stringify(a) === JSON.stringify(b);

export class RecipeHistory extends TableHistory {
  unsaved() {
    return !sameRecipeRows(this.rows, this.clean);
  }
}
