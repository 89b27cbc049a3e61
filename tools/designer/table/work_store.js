// The designer's work kept in the browser's storage for this page: the table, the file it
// came from and the undo history, so that a reload or a closed tab loses nothing. Every page
// of the designer in the browser shares it: each kept work carries its revision, a page writes
// only a change of its own made on the revision it shows, and a page that finds a newer one
// shows it instead of writing its own over it.
import { bitsFloat } from './float_bits.js';
import { kFields, kRows, parseElementTable, rowFaults, rowBits } from './element_table.js';
import { nameBytes } from '../page/bytes.js';
import { TabKeeper } from './tab_keeper.js';

const kKey = 'lensflare-designer-work';
// Kept work this page cannot use, moved here as it was, for the author to download or discard.
const kSetAsideKey = 'lensflare-designer-work-set-aside';
const kFormat = 2;

class Unusable extends Error {}

// The rows of `what`, held to the rules of a table file.
const rowsOfBits = (packed, what) => {
  if (!Array.isArray(packed) || packed.length !== kRows) throw new Unusable(`${what} are not ${kRows} rows`);
  return packed.map((row, r) => {
    if (!Array.isArray(row) || row.length !== kFields.length || !row.every(Number.isInteger)) {
      throw new Unusable(`${what}, row ${r + 1}: not ${kFields.length} whole numbers`);
    }
    const values = Object.fromEntries(kFields.map((name, i) => [name, i === 0 ? row[0] : bitsFloat(row[i] >>> 0)]));
    const faults = rowFaults(values);
    if (faults.length > 0) throw new Unusable(`${what}, row ${r + 1}: ${faults[0]}`);
    return values;
  });
};

// The work kept now as the browser holds it, or null.
function keptText() {
  try {
    return window.localStorage.getItem(kKey);
  } catch (error) {
    return null;
  }
}

// The work kept: { work } with { rows, undo, redo, clean, fileName, fileText, revision };
// { problem, text } for kept work this page cannot use, `text` as the browser keeps it; null
// when none is kept.
function readKept() {
  const text = keptText();
  if (text === null) return null;
  try {
    let kept;
    try {
      kept = JSON.parse(text);
    } catch (error) {
      throw new Unusable('it is not the JSON the page writes');
    }
    if (!kept || typeof kept !== 'object') throw new Unusable('it is not the record the page writes');
    if (kept.format !== kFormat) {
      throw new Unusable(`it is in format ${JSON.stringify(kept.format)}, and this page reads format ${kFormat}`);
    }
    if (!Number.isSafeInteger(kept.revision) || kept.revision < 0) {
      throw new Unusable(`its revision, ${JSON.stringify(kept.revision)}, is no count this page keeps`);
    }
    if (typeof kept.fileName !== 'string' || typeof kept.fileText !== 'string') {
      throw new Unusable('it names no file the table came from');
    }
    const read = parseElementTable(kept.fileText, nameBytes(kept.fileName));
    if (read.errors) throw new Unusable(`the file it came from no longer reads as a table: ${read.errors[0]}`);
    const list = (packed, what) =>
      Array.isArray(packed) ? packed.map((rows, n) => rowsOfBits(rows, `${what} ${n + 1}`)) : [];
    return {
      work: {
        rows: rowsOfBits(kept.rows, 'its table'),
        clean: rowsOfBits(kept.clean, 'its table as saved'),
        undo: list(kept.undo, 'its undo step'),
        redo: list(kept.redo, 'its redo step'),
        fileName: kept.fileName,
        fileText: kept.fileText,
        revision: kept.revision,
      },
    };
  } catch (error) {
    if (!(error instanceof Unusable)) throw error;
    return { problem: error.message, text };
  }
}

// The records copied apart, oldest first, each { key, n, text } with its text as it was kept.
function apartRecords() {
  const records = [];
  try {
    for (let i = 0; i < window.localStorage.length; i++) {
      const key = window.localStorage.key(i);
      const n = key.startsWith(`${kSetAsideKey}:`) ? Number(key.slice(kSetAsideKey.length + 1)) : NaN;
      if (Number.isSafeInteger(n)) records.push({ key, n, text: window.localStorage.getItem(key) });
    }
  } catch (error) {
    return [];
  }
  return records.sort((a, b) => a.n - b.n);
}

// The work set aside, oldest first, each { key, text }: the records copied apart, then, newest,
// kept work this page cannot use that could not be copied apart and so stays where it is
// (`inPlace`).
function setAside() {
  const records = apartRecords();
  const kept = readKept();
  if (kept && kept.problem && !records.some((record) => record.text === kept.text)) {
    records.push({ key: kKey, text: kept.text, inPlace: true });
  }
  return records;
}

// Kept work this page cannot use, copied apart as it is, so that no edit of this page's writes
// over it: { problem, failure }, the problem '' when the work kept is usable or none is, the
// failure '' once it is apart (now or before), else why the browser could not copy it, and
// then nothing may be written over it. What was set aside before stays.
function setAsideUnusable() {
  const kept = readKept();
  if (!kept || !kept.problem) return { problem: '', failure: '' };
  const records = apartRecords();
  if (records.some((record) => record.text === kept.text)) return { problem: kept.problem, failure: '' };
  const next = records.length > 0 ? records[records.length - 1].n + 1 : 1;
  try {
    window.localStorage.setItem(`${kSetAsideKey}:${next}`, kept.text);
  } catch (error) {
    return { problem: kept.problem, failure: error.message || String(error) };
  }
  return { problem: kept.problem, failure: '' };
}

function discardSetAside(key) {
  try {
    window.localStorage.removeItem(key);
  } catch (error) {
    /* nothing is kept to discard */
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
function keepWork(work, revision) {
  try {
    window.localStorage.setItem(
      kKey,
      JSON.stringify({
        format: kFormat,
        revision,
        rows: rowBits(work.rows),
        clean: rowBits(work.clean),
        undo: work.undo.map(rowBits),
        redo: work.redo.map(rowBits),
        fileName: work.fileName,
        fileText: work.fileText,
      }),
    );
    return '';
  } catch (error) {
    return error.message || String(error);
  }
}

// The lock every page of the designer takes to read the kept work and write it back, so that
// two pages writing at once cannot lose one's change.
const kLockName = 'lensflare-designer-work';

// Writes this page's changes a moment after they are made, not at every step of a slider, and
// at once when the page is left or hidden; a page with no change of its own writes nothing.
// `work()` gives what `keepWork` takes. Before newer work that another page kept is taken,
// `settle()` ends what this page is in the middle of; then `take(kept, base)` shows it, `base`
// the table as this page last kept or took it, and answers true for a clash: this page's own
// changes put on top of the other's, which is then kept at once. `problem(text)` is told the
// first time the browser keeps nothing; `setApart({ problem, failure })` when kept work this
// page cannot use was found, and moved apart before anything was written over it, or, with the
// failure, left where it was.
class WorkKeeper extends TabKeeper {
  constructor({ work, settle, take, problem, setApart, revision }) {
    super({ key: kKey, lockName: kLockName, settle, take, problem, rows: work().rows });
    Object.assign(this, { work, setApart, revision });
    this.wrote = null; // { revision, text, base } of this page's last write
  }

  // Newer work than this page shows, when another page kept some: shown here. True if taken.
  // So is work another page wrote over this page's last write, at its revision, when the two
  // pages read the work at once (a browser may show a page another's write late): this page's
  // change is then put on top of it again.
  takeNewer() {
    const revision = keptRevision();
    const overwritten = this.wrote !== null && revision === this.wrote.revision && keptText() !== this.wrote.text;
    if (revision <= this.revision && !overwritten) return false;
    const read = readKept();
    if (!read || !read.work) return false;
    if (overwritten) this.base = this.wrote.base;
    return this.takeKept(read.work);
  }

  // This page's work written as the newest, its change kept; never over kept work this page
  // cannot use that could not be copied apart.
  write() {
    const unusable = setAsideUnusable();
    if (unusable.problem) this.setApart(unusable);
    if (unusable.failure) return;
    const work = this.work();
    const revision = Math.max(this.revision, keptRevision()) + 1;
    const problem = keepWork(work, revision);
    if (!problem) this.wrote = { revision, text: keptText(), base: this.base };
    this.written(problem, revision, work.rows);
  }
}

export { readKept, setAsideUnusable, setAside, discardSetAside, keepWork, WorkKeeper };
