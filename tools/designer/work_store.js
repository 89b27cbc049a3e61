// The designer's work kept in the browser's storage for this page: the table, the file it
// came from and the undo history, so that a reload or a closed tab loses nothing.
import { floatBits, bitsFloat } from './float_bits.js';
import { kFields, kLastTextureIndex, kRows } from './element_table.js';

const kKey = 'lensflare-designer-work';
const kFormat = 1;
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

// { rows, undo, redo, clean, fileName, fileText } as last kept, or null.
function load() {
  try {
    const kept = JSON.parse(window.localStorage.getItem(kKey));
    if (!kept || kept.format !== kFormat || typeof kept.fileName !== 'string' || typeof kept.fileText !== 'string') {
      return null;
    }
    const list = (packed) => (Array.isArray(packed) ? packed.map(unpackRows) : []);
    return { rows: unpackRows(kept.rows), clean: unpackRows(kept.clean), undo: list(kept.undo),
      redo: list(kept.redo), fileName: kept.fileName, fileText: kept.fileText };
  } catch (error) {
    return null;
  }
}

// '' when kept, else why not.
function save(work) {
  try {
    window.localStorage.setItem(kKey, JSON.stringify({ format: kFormat, rows: packRows(work.rows),
      clean: packRows(work.clean), undo: work.undo.map(packRows), redo: work.redo.map(packRows),
      fileName: work.fileName, fileText: work.fileText }));
    return '';
  } catch (error) {
    return error.message || String(error);
  }
}

const sameRows = (a, b) => JSON.stringify(packRows(a)) === JSON.stringify(packRows(b));

// Writes the work a moment after it changes, not at every step of a slider, and at once when
// the page is left or hidden. `work()` gives what `save` takes; `problem(text)` is told the
// first time the browser does not keep it.
class WorkKeeper {
  constructor(work, problem) {
    this.work = work;
    this.problem = problem;
    this.lastProblem = '';
    this.timer = 0;
    window.addEventListener('pagehide', () => this.now());
    document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') this.now(); });
  }

  now() {
    clearTimeout(this.timer);
    this.timer = 0;
    const problem = save(this.work());
    if (problem && !this.lastProblem) this.problem(problem);
    this.lastProblem = problem;
  }

  soon() {
    if (!this.timer) this.timer = setTimeout(() => this.now(), kKeepDelayMilliseconds);
  }
}

export { load, save, sameRows, WorkKeeper };
