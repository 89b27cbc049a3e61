// What every keeper of the designer's work in the browser's storage does, for the table's work
// and for the textures' recipes: a change is written a moment after it is made, not at every
// step of a slider, and at once when the page is left or hidden; newer work another tab kept
// is taken when the storage says so or the page is shown again; reading and writing run under
// a Web Lock that every tab asks for. A subclass gives `takeNewer()` (true when it took some)
// and `write()`; `settle()` ends what the author is typing, and `take(kept, base)` shows
// another tab's work, `base` the rows as this tab last kept or took them, and answers true for
// a clash; `problem(text)` is told the first time the browser keeps nothing.
import { copyRows } from './element_table.js';

const kKeepDelayMilliseconds = 300;

export class TabKeeper {
  constructor({ key, lockName, settle, take, problem, rows }) {
    Object.assign(this, { lockName, settle, take, problem });
    this.base = copyRows(rows);
    this.lastProblem = '';
    this.timer = 0;
    this.changed = false;
    this.taking = false;
    // A number being typed is part of the work when the page is left or hidden: a browser may
    // end the page without the field losing its focus. A page being left cannot wait for the
    // lock: it keeps its work at once.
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
      if (event.key === key) this.locked(() => this.takeNewer());
    });
  }

  // `act()` while this page holds the lock, when the browser has locks; at once otherwise.
  // Without the lock (a request the browser refuses) the work is still kept; an error of `act`
  // itself is not run again.
  locked(act) {
    if (!navigator.locks) {
      act();
      return;
    }
    let ran = false;
    navigator.locks
      .request(this.lockName, () => {
        ran = true;
        return act();
      })
      .catch((error) => {
        if (ran) throw error;
        act();
      });
  }

  // Shows `kept`, newer work another tab kept; a clash, this tab's change put on top of it, is
  // written at once, before any other tab can write. True.
  takeKept(kept) {
    this.settle();
    clearTimeout(this.timer);
    this.timer = 0;
    this.revision = kept.revision;
    this.taking = true;
    let clash = false;
    try {
      clash = this.take(kept, this.base);
    } finally {
      this.taking = false;
    }
    this.base = copyRows(kept.rows);
    this.changed = clash;
    if (clash) this.write();
    return true;
  }

  // After this tab wrote `rows` at `revision`: kept, unless `problem` says why not.
  written(problem, revision, rows) {
    if (!problem) {
      this.revision = revision;
      this.changed = false;
      this.base = copyRows(rows);
    }
    if (problem && !this.lastProblem) this.problem(problem);
    this.lastProblem = problem;
  }

  // Keeps this page's change now, after taking newer work another page kept, if there is some.
  now() {
    clearTimeout(this.timer);
    this.timer = 0;
    if (!this.changed || this.takeNewer()) return;
    this.write();
  }

  // This page changed its work.
  soon() {
    if (this.taking) return;
    this.changed = true;
    if (!this.timer) this.timer = setTimeout(() => this.locked(() => this.now()), kKeepDelayMilliseconds);
  }
}
