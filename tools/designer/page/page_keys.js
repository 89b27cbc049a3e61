// The keys people know act on the page's table wherever the focus is: Ctrl+Z undoes, Ctrl+Y
// and Ctrl+Shift+Z redo, Ctrl+S saves, Ctrl+O opens; the browser's own text undo never changes
// a field behind the table's back, and leaving with unsaved changes asks first.
// `actions` holds undo, redo, save and open; `unsaved()` says whether leaving loses work.
export function listenForKeys(actions, unsaved) {
  document.addEventListener(
    'keydown',
    (event) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
      const key = event.key.toLowerCase();
      const action =
        key === 'z'
          ? event.shiftKey
            ? actions.redo
            : actions.undo
          : key === 'y'
            ? actions.redo
            : key === 's'
              ? actions.save
              : key === 'o'
                ? actions.open
                : null;
      if (!action) return;
      event.preventDefault();
      action();
    },
    true,
  );
  document.addEventListener(
    'beforeinput',
    (event) => {
      if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') event.preventDefault();
    },
    true,
  );
  window.addEventListener('beforeunload', (event) => {
    if (!unsaved()) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
