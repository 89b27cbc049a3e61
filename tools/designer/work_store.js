// The designer's work kept in the browser's storage for this page: the table, the file it
// came from and the undo history, so that a reload or a closed tab loses nothing. Every page
// of the designer in the browser shares it: each kept work carries its revision, a page writes
// only a change of its own made on the revision it shows, and a page that finds a newer one
// shows it instead of writing its own over it.
import { floatBits, bitsFloat } from './float_bits.js';
import { kFields, kLastTextureIndex, kRows } from './element_table.js';

const kKey = 'lensflare-designer-work';
const kFormat = 2;
const kKeepDelayMilliseconds = 300;

// Floats are kept as their bits, so that -0 and every last digit come back as they were.
const packRows = (rows) => rows.map((row) => kFields.map((name, i) => (i === 0 ? row[name] : floatBits(row[name]))));
const unpackRows = (packed) => {
  if (!Array.isArray(packed) || packed.length !== kRows) throw new Error('rows');
  return packed.map((row) => {
    if (!Array.isArray(row) || row.length !== kFields.length || !row.every(Number.isInteger)) throw new Error('row');
    if (row[0] < 0 || row[0] > kLastTextureIndex) throw new Error('texture');
    return Object.fromEntries(kFields.map((name, i) => [name, i === 0 ? row[0] : bitsFloat(row[i] >>> 0)]));
  });
};

// { rows, undo, redo, clean, fileName, fileText, revision } as last kept, or null.
function load() {
  try {
    const kept = JSON.parse(window.localStorage.getItem(kKey));
    if (
      !kept ||
      kept.format !== kFormat ||
      typeof kept.fileName !== 'string' ||
      typeof kept.fileText !== 'string' ||
      !Number.isSafeInteger(kept.revision)
    ) {
      return null;
    }
    const list = (packed) => (Array.isArray(packed) ? packed.map(unpackRows) : []);
    return {
      rows: unpackRows(kept.rows),
      clean: unpackRows(kept.clean),
      undo: list(kept.undo),
      redo: list(kept.redo),
      fileName: kept.fileName,
      fileText: kept.fileText,
      revision: kept.revision,
    };
  } catch (error) {
    return null;
  }
}

// The revision of the work kept now, 0 for none.
function keptRevision() {
  try {
    const kept = JSON.parse(window.localStorage.getItem(kKey));
    return kept && Number.isSafeInteger(kept.revision) ? kept.revision : 0;
  } catch (error) {
    return 0;
  }
}

// '' when kept, else why not.
function save(work, revision) {
  try {
    window.localStorage.setItem(
      kKey,
      JSON.stringify({
        format: kFormat,
        revision,
        rows: packRows(work.rows),
        clean: packRows(work.clean),
        undo: work.undo.map(packRows),
        redo: work.redo.map(packRows),
        fileName: work.fileName,
        fileText: work.fileText,
      }),
    );
    return '';
  } catch (error) {
    return error.message || String(error);
  }
}

const sameRows = (a, b) => JSON.stringify(packRows(a)) === JSON.stringify(packRows(b));

// Writes this page's changes a moment after they are made, not at every step of a slider, and
// at once when the page is left or hidden; a page with no change of its own writes nothing.
// `work()` gives what `save` takes. Before newer work that another page kept is taken,
// `settle()` ends what this page is in the middle of; then `take(kept, clash)` shows it, clash
// true when this page has a change of its own that was not kept. `problem(text)` is told the
// first time the browser keeps nothing.
class WorkKeeper {
  constructor({ work, settle, take, problem, revision }) {
    Object.assign(this, { work, settle, take, problem, revision });
    this.lastProblem = '';
    this.timer = 0;
    this.changed = false;
    this.taking = false;
    window.addEventListener('pagehide', () => this.now());
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') this.now();
      else this.takeNewer();
    });
    window.addEventListener('storage', (event) => {
      if (event.key === kKey) this.takeNewer();
    });
  }

  // Newer work than this page shows, when another page kept some: shown here. True if taken.
  takeNewer() {
    if (keptRevision() <= this.revision) return false;
    const kept = load();
    if (!kept) return false;
    this.settle();
    clearTimeout(this.timer);
    this.timer = 0;
    const clash = this.changed;
    this.changed = false;
    this.revision = kept.revision;
    this.taking = true;
    try {
      this.take(kept, clash);
    } finally {
      this.taking = false;
    }
    return true;
  }

  now() {
    clearTimeout(this.timer);
    this.timer = 0;
    if (!this.changed || this.takeNewer()) return;
    const problem = save(this.work(), this.revision + 1);
    if (!problem) {
      this.revision += 1;
      this.changed = false;
    }
    if (problem && !this.lastProblem) this.problem(problem);
    this.lastProblem = problem;
  }

  // This page changed its work.
  soon() {
    if (this.taking) return;
    this.changed = true;
    if (!this.timer) this.timer = setTimeout(() => this.now(), kKeepDelayMilliseconds);
  }
}

export { load, save, sameRows, WorkKeeper };
