// The texture recipes kept in the browser's storage for this page, over a reload and in every
// tab of the designer, by the rules the table's work keeps: each write carries a revision, a
// tab writes only its own change, and newer recipes another tab kept are shown; with a change
// of this tab's own as well, its fields go on top of the other's, which Undo brings back.
import { TabKeeper } from '../table/tab_keeper.js';

const kKey = 'lensflare-designer-texture-recipes';
const kSetAsideKey = 'lensflare-designer-texture-recipes-set-aside';
const kLockName = 'lensflare-designer-texture-recipes';
const kFormat = 1;

function keptText() {
  try {
    return window.localStorage.getItem(kKey);
  } catch (error) {
    return null;
  }
}

// The recipes kept: { kept } with { rows, clean, undo, redo, fileName, fileText, revision },
// { problem } for a record this page cannot use, or null. `rowsProblem(rows)` says what is
// wrong with four rows, or ''.
export function readKeptRecipes(rowsProblem) {
  const text = keptText();
  if (text === null) return null;
  let kept;
  try {
    kept = JSON.parse(text);
  } catch (error) {
    return { problem: 'it is not the JSON the page writes', text };
  }
  if (!kept || kept.format !== kFormat) return { problem: `it is not in format ${kFormat}`, text };
  if (!Number.isSafeInteger(kept.revision) || kept.revision < 0) return { problem: 'its revision is no count', text };
  if (typeof kept.fileName !== 'string' || typeof kept.fileText !== 'string') {
    return { problem: 'it names no recipe file', text };
  }
  for (const [what, rows] of [
    ['the recipes', kept.rows],
    ['the recipes last saved', kept.clean],
    ...(Array.isArray(kept.undo) ? kept.undo : [null]).map((rows) => ['a step to undo', rows]),
    ...(Array.isArray(kept.redo) ? kept.redo : [null]).map((rows) => ['a step to redo', rows]),
  ]) {
    const problem = rowsProblem(rows);
    if (problem) return { problem: `${what}: ${problem}`, text };
  }
  return { kept };
}

function keptRevision() {
  try {
    const kept = JSON.parse(keptText());
    return kept && Number.isSafeInteger(kept.revision) ? kept.revision : 0;
  } catch (error) {
    return 0;
  }
}

// Kept recipes this page cannot use, copied apart as they were under a key of their own, never
// over recipes set apart before: { key } when copied, else { failure }.
export function setRecipesAside(text) {
  try {
    let n = 1;
    while (window.localStorage.getItem(`${kSetAsideKey}:${n}`) !== null) n++;
    const key = `${kSetAsideKey}:${n}`;
    window.localStorage.setItem(key, text);
    window.localStorage.removeItem(kKey);
    return { key };
  } catch (error) {
    return { failure: error.message || String(error) };
  }
}

// Keeps the recipes as the table's work is kept (TabKeeper): `work()` gives { rows, clean,
// undo, redo, fileName, fileText }; `settle()` ends the typing of a field; `take(kept, base)`
// shows another tab's newer recipes and answers true for a clash; `problem(text)` is told when
// the browser keeps nothing; `rowsProblem(rows)` holds kept rows to the rules (see
// readKeptRecipes).
export class RecipeKeeper extends TabKeeper {
  constructor({ work, settle, take, problem, rowsProblem, revision }) {
    super({ key: kKey, lockName: kLockName, settle, take, problem, rows: work().rows });
    Object.assign(this, { work, rowsProblem, revision });
  }

  takeNewer() {
    if (keptRevision() <= this.revision) return false;
    const read = readKeptRecipes(this.rowsProblem);
    if (!read || !read.kept) return false;
    return this.takeKept(read.kept);
  }

  write() {
    const work = this.work();
    const revision = Math.max(this.revision, keptRevision()) + 1;
    let problem = '';
    try {
      window.localStorage.setItem(kKey, JSON.stringify({ format: kFormat, revision, ...work }));
    } catch (error) {
      problem = error.message || String(error);
    }
    this.written(problem, revision, work.rows);
  }
}
