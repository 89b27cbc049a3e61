// The table as edited and its undo history. Every change goes through `set`, so that it can be
// undone; changes of one field in quick succession, as a slider makes them, are undone as one.
import { sameRows, copyRows } from './element_table.js';

const kUndoDepth = 200;
const kOneChangeMilliseconds = 1000;

export class TableHistory {
  // `changed()` is called after every change of the rows.
  constructor(rows, changed) {
    this.rows = copyRows(rows);
    this.clean = copyRows(rows); // the rows as last saved or opened
    this.undo = [];
    this.redo = [];
    this.lastChange = { key: null, time: 0 };
    this.changed = changed;
  }

  // The rows and history a reload brings back.
  restore({ rows, clean, undo, redo }) {
    Object.assign(this, { rows, clean, undo, redo });
  }

  set(next, { remember = true, key = null } = {}) {
    const now = performance.now();
    const continues =
      key !== null && key === this.lastChange.key && now - this.lastChange.time < kOneChangeMilliseconds;
    this.lastChange = { key, time: now };
    if (remember && !continues) {
      this.undo.push(this.rows);
      if (this.undo.length > kUndoDepth) this.undo.shift();
    }
    if (remember) this.redo = [];
    this.rows = copyRows(next);
    this.changed();
  }

  // A step of its own, never merged into the change before it.
  setApart(next) {
    this.lastChange = { key: null, time: 0 };
    this.set(next);
  }

  change(index, fields) {
    if (Object.keys(fields).every((field) => Object.is(this.rows[index][field], fields[field]))) return;
    const next = copyRows(this.rows);
    Object.assign(next[index], fields);
    this.set(next, { key: `${index}:${Object.keys(fields).join()}` });
  }

  undoStep() {
    this.step(this.undo, this.redo);
  }
  redoStep() {
    this.step(this.redo, this.undo);
  }

  step(from, to) {
    if (from.length === 0) return;
    this.lastChange = { key: null, time: 0 };
    to.push(this.rows);
    this.set(from.pop(), { remember: false });
  }

  // The work another page kept, taken here. `base` is the table as this page last kept or
  // took it: with no change of this page's own since, the other page's table and history are
  // this page's; with some, each field this page changed goes on top of the other page's
  // table, whose own state Undo brings back. True for the second, a clash.
  take({ rows, clean, undo, redo }, base) {
    const own = [];
    this.rows.forEach((row, r) => {
      for (const field of Object.keys(row)) {
        if (!Object.is(row[field], base[r][field])) own.push([r, field, row[field]]);
      }
    });
    this.clean = copyRows(clean);
    this.lastChange = { key: null, time: 0 };
    if (own.length === 0) {
      Object.assign(this, { rows: copyRows(rows), undo: [...undo], redo: [...redo] });
    } else {
      const merged = copyRows(rows);
      for (const [r, field, value] of own) merged[r][field] = value;
      Object.assign(this, { rows: merged, undo: [...undo, copyRows(rows)], redo: [] });
    }
    this.changed();
    return own.length > 0;
  }

  markSaved(rows = this.rows) {
    this.clean = copyRows(rows);
  }
  unsaved() {
    return !sameRows(this.rows, this.clean);
  }
}
