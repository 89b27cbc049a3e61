// The designer's work kept in the browser's storage for this page: the table, the file it
// came from and the undo history, so that a reload or a closed tab loses nothing.
(function (exports) {
  'use strict';

  const kKey = 'lensflare-designer-work';
  const kFormat = 1;
  const kFields = ['texture', 'axisPosition', 'relativeSize', 'red', 'green', 'blue'];

  // Floats are kept as their bits, so that -0 and every last digit come back as they were.
  const bits = (value) => new Uint32Array(new Float32Array([value]).buffer)[0];
  const float = (word) => new Float32Array(new Uint32Array([word]).buffer)[0];
  const packRows = (rows) => rows.map((row) => kFields.map((name, i) => (i === 0 ? row[name] : bits(row[name]))));
  const unpackRows = (packed, count) => {
    if (!Array.isArray(packed) || packed.length !== count) throw new Error('rows');
    return packed.map((row) => {
      if (!Array.isArray(row) || row.length !== kFields.length || !row.every(Number.isInteger)) throw new Error('row');
      if (row[0] < 0 || row[0] > 3) throw new Error('texture');
      return Object.fromEntries(kFields.map((name, i) => [name, i === 0 ? row[0] : float(row[i] >>> 0)]));
    });
  };

  // { rows, undo, redo, clean, fileName, fileText } as last kept, or null.
  function load(rowCount) {
    try {
      const kept = JSON.parse(window.localStorage.getItem(kKey));
      if (!kept || kept.format !== kFormat || typeof kept.fileName !== 'string' || typeof kept.fileText !== 'string') {
        return null;
      }
      const list = (packed) => (Array.isArray(packed) ? packed.map((rows) => unpackRows(rows, rowCount)) : []);
      return { rows: unpackRows(kept.rows, rowCount), clean: unpackRows(kept.clean, rowCount), undo: list(kept.undo),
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

  exports.load = load;
  exports.save = save;
  exports.sameRows = (a, b) => JSON.stringify(packRows(a)) === JSON.stringify(packRows(b));
})(window.WorkStore = {});
