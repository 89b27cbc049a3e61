// The texture recipes kept in the browser's storage for this page, over a reload and in every
// tab of the designer, by the rules the table's work keeps: each write carries a revision, a
// tab writes only its own change, and newer recipes another tab kept are shown; with a change
// of this tab's own as well, its fields go on top of the other's, which Undo brings back.
import { copyRows } from '../table/element_table.js';

const kKey = 'lensflare-designer-texture-recipes';
const kSetAsideKey = 'lensflare-designer-texture-recipes-set-aside';
const kLockName = 'lensflare-designer-texture-recipes';
const kFormat = 1;
const kKeepDelayMilliseconds = 300;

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

// Writes this tab's change a moment after it is made and at once when the page is left;
// `work()` gives { rows, clean, undo, redo, fileName, fileText }; `settle()` ends the typing of
// a field; `take(kept, base)` shows another tab's newer recipes and answers true for a clash;
// `problem(text)` is told when the browser keeps nothing; `usable(rows)` holds kept rows to the
// rules (see readKeptRecipes).
export class RecipeKeeper {
  constructor({ work, settle, take, problem, rowsProblem, revision }) {
    Object.assign(this, { work, settle, take, problem, rowsProblem, revision });
    this.base = copyRows(work().rows);
    this.timer = 0;
    this.changed = false;
    this.taking = false;
    this.lastProblem = '';
    const leave = () => {
      this.settle();
      this.now();
    };
    window.addEventListener('pagehide', leave);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') leave();
      else this.locked(() => this.takeNewer());
    });
    window.addEventListener('storage', (event) => {
      if (event.key === kKey) this.locked(() => this.takeNewer());
    });
  }

  locked(act) {
    if (!navigator.locks) {
      act();
      return;
    }
    let ran = false;
    navigator.locks
      .request(kLockName, () => {
        ran = true;
        return act();
      })
      .catch((error) => {
        if (ran) throw error;
        act();
      });
  }

  takeNewer() {
    if (keptRevision() <= this.revision) return false;
    const read = readKeptRecipes(this.rowsProblem);
    if (!read || !read.kept) return false;
    this.settle();
    clearTimeout(this.timer);
    this.timer = 0;
    this.revision = read.kept.revision;
    this.taking = true;
    let clash = false;
    try {
      clash = this.take(read.kept, this.base);
    } finally {
      this.taking = false;
    }
    this.base = copyRows(read.kept.rows);
    this.changed = clash;
    if (clash) this.write();
    return true;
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
    if (!problem) {
      this.revision = revision;
      this.changed = false;
      this.base = copyRows(work.rows);
    }
    if (problem && !this.lastProblem) this.problem(problem);
    this.lastProblem = problem;
  }

  now() {
    clearTimeout(this.timer);
    this.timer = 0;
    if (!this.changed || this.takeNewer()) return;
    this.write();
  }

  soon() {
    if (this.taking) return;
    this.changed = true;
    if (!this.timer) this.timer = setTimeout(() => this.locked(() => this.now()), kKeepDelayMilliseconds);
  }
}
