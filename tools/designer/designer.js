// The flare designer: the module's own frame drawn over the preview's world or a picture of
// the author's own, its element table edited live, kept over a reload, saved, opened and
// baked into the DLL. The build links this module and those it imports into the page.
import { instantiate } from './page/lensflare_module.js';
import * as WorkStore from './table/work_store.js';
import { asBytes, decodeBase64 } from './page/bytes.js';
import { $, say } from './page/status_line.js';
import { makeRenderer } from './picture/no_renderer.js';
import { FlareView } from './picture/flare_view.js';
import { PictureSize } from './picture/picture_size.js';
import { TableHistory } from './table/table_history.js';
import { TableEditor, commitTyping } from './table/table_editor.js';
import { TableFiles, download } from './table/table_files.js';
import { listenForKeys } from './page/page_keys.js';
import { listenForSun } from './picture/sun_controls.js';
import { listenForBackdrop } from './picture/backdrop.js';
import { OwnTextures } from './picture/own_textures.js';
import { savePicture } from './picture/picture_export.js';
import { ViewRecovery } from './picture/view_recovery.js';
import { TextureMaker } from './textures/texture_maker.js';
import { RecipeWork } from './textures/recipe_work.js';

const assets = window.DesignerAssets;

function loadImage(source) {
  const image = new Image();
  image.src = source;
  return image.decode().then(() => image);
}

function showNoPicture(canvas, problem) {
  canvas.hidden = true;
  $('no-picture').style.display = 'block';
  $('no-picture').textContent = `No picture: ${problem}. The table, Open, Save and Download still work.`;
}

// The table, its history and its file as they were before a reload, when the browser kept
// them; the revision of the work kept, 0 for none. Kept work this page cannot use is moved
// apart first, untouched, and said.
function restoreWork(history, files) {
  const kept = WorkStore.readKept();
  if (kept && kept.problem) {
    saySetApart(WorkStore.setAsideUnusable());
    return 0;
  }
  if (kept && files.restore(kept.work.fileName, kept.work.fileText)) history.restore(kept.work);
  return kept ? kept.work.revision : 0;
}

function saySetApart({ problem, failure }) {
  const where = failure
    ? `The browser could not copy it apart (${failure}), so it is left as it was and this page keeps ` +
      'nothing over it until it is discarded'
    : 'It is kept apart as it was';
  say(`the work this browser kept cannot be used here: ${problem}. ${where}: "Download the kept work" saves it`, true);
  showSetAside();
}

// The bar that offers the work set apart, newest first, while there is some.
function showSetAside() {
  const records = WorkStore.setAside();
  $('set-aside').hidden = records.length === 0;
  $('set-aside-count').textContent =
    records.length === 1
      ? 'Work this page could not use is kept apart.'
      : `${records.length} works this page could not use are kept apart; the newest first.`;
}

// `discarded()` is told when the work left in place is discarded: the page's own may be kept now.
function listenForSetAside(discarded) {
  const newest = () => WorkStore.setAside().pop();
  $('download-set-aside').addEventListener('click', () => {
    const record = newest();
    if (record) download('lensflare-designer-work-kept-apart.json', record.text, 'application/json');
  });
  $('discard-set-aside').addEventListener('click', () => {
    const record = newest();
    if (record) WorkStore.discardSetAside(record.key);
    if (record && record.inPlace) discarded();
    showSetAside();
    say(WorkStore.setAside().length > 0 ? 'discarded the newest work kept apart' : 'discarded the work kept apart');
  });
  showSetAside();
}

// The buttons and the keys, each acting on the table, its files or the picture; the keys act on
// the textures' recipes while the focus is in their panel.
function listenForTools({ view, history, editor, files, keeper, builtIn, recipes }) {
  // After an undo or a redo every field shows the table, the focused one too.
  const step = (which) => () => {
    commitTyping();
    history[which]();
    editor.clearRefused();
  };
  const save = () => {
    commitTyping();
    files.save();
    keeper.soon();
  };
  const open = () => {
    commitTyping();
    $('open').click();
  };
  $('undo').addEventListener('click', step('undoStep'));
  $('redo').addEventListener('click', step('redoStep'));
  $('reset').addEventListener('click', () => {
    commitTyping();
    history.setApart(builtIn);
    say('the built-in table');
  });
  $('save').addEventListener('click', save);
  $('download').addEventListener('click', () => {
    commitTyping();
    files.downloadDll(decodeBase64(assets.dll));
  });
  $('toggle').addEventListener('click', () => {
    view.enable(!view.enabled);
    $('toggle').textContent = view.enabled ? 'Flare off' : 'Flare on';
  });
  $('open-table').addEventListener('click', open);
  $('save-picture').addEventListener('click', () => savePicture(view, files.file.name));
  $('open').addEventListener('change', () => {
    const chosen = $('open').files[0];
    $('open').value = '';
    if (chosen) files.open(chosen);
  });
  const inPanel = (table, panel) => () => (recipes.panel.has(document.activeElement) ? panel() : table());
  listenForKeys(
    {
      undo: inPanel(step('undoStep'), () => recipes.undo()),
      redo: inPanel(step('redoStep'), () => recipes.redo()),
      save: inPanel(save, () => recipes.save()),
      open,
    },
    () => history.unsaved() || recipes.history.unsaved(),
  );
}

function listenForTextures(own, recipes) {
  $('built-in-textures').disabled = true;
  $('open-textures').addEventListener('click', () => $('textures').click());
  $('textures').addEventListener('change', () => {
    const chosen = [...$('textures').files];
    $('textures').value = '';
    if (chosen.length > 0) own.open(chosen);
  });
  $('built-in-textures').addEventListener('click', () => {
    own.useBuiltIn();
    recipes.useBuiltIn();
    own.showState();
  });
  $('save-textures').addEventListener('click', () => recipes.savePngs((slot) => own.own[slot]?.name));
}

async function start() {
  const canvas = document.querySelector('#picture canvas');
  const textures = await Promise.all(assets.textures.map(loadImage));
  const recovery = new ViewRecovery();
  const { renderer, problem } = makeRenderer(canvas, textures, {
    lost: () => recovery.lost(),
    restored: () => recovery.restored(),
  });
  if (problem) showNoPicture(canvas, problem);
  // A browser may bring back a control's state from before a reload; the page's own is this.
  $('built-in-world').disabled = true;
  const view = new FlareView(canvas, renderer, $('caption'), $('state'));
  recovery.view = view;
  const flare = await instantiate(decodeBase64(assets.wasm), view.host());
  const builtIn = flare.builtInElements();
  view.start(flare);

  let editor = null;
  let keeper = null;
  const history = new TableHistory(builtIn, () => {
    view.writeRows(history.rows);
    showTable();
    keeper.soon();
  });
  const files = new TableFiles(history, asBytes(decodeBase64(assets.starter)), commitTyping);
  listenForSetAside(() => keeper.soon());
  const revision = restoreWork(history, files);
  keeper = new WorkStore.WorkKeeper({
    revision,
    work: () => ({
      rows: history.rows,
      clean: history.clean,
      undo: history.undo,
      redo: history.redo,
      fileName: files.file.name,
      fileText: files.file.text,
    }),
    settle: commitTyping,
    take: (kept, base) => {
      if (!files.restore(kept.fileName, kept.fileText)) return false;
      const clash = history.take(kept, base);
      editor.clearRefused();
      say(
        clash
          ? 'another tab changed the table while this one did: this tab shows both, its own changes on top, ' +
              "and Undo brings back the other tab's table"
          : 'the table as another tab changed it',
        clash,
      );
      return clash;
    },
    problem: (why) => say(`the browser does not keep this work over a reload: ${why}`, true),
    setApart: saySetApart,
  });
  editor = new TableEditor($('rows'), history, assets.textures, (row) => {
    view.editing = row;
  });
  function showTable() {
    editor.show();
    $('undo').disabled = history.undo.length === 0;
    $('redo').disabled = history.redo.length === 0;
  }
  listenForBackdrop(view);
  let recipes = null;
  // A slot shows the author's own file when there is one, else its recipe's texture.
  const own = new OwnTextures(
    assets.textures,
    () => renderer.largestPicture(),
    (slot, url, picture) => {
      renderer.setTexture(slot, picture || recipes.pictureFor(slot) || textures[slot]);
      view.wake();
      editor.showTexture(slot, picture ? url : recipes.urlFor(slot));
      recipes.panel.show();
    },
  );
  const maker = new TextureMaker(flare.exports);
  recipes = new RecipeWork({
    maker,
    builtInUrls: assets.textures,
    shown: (slot, edited, work) => {
      if (edited && own.own[slot]) own.drop(slot);
      if (own.own[slot]) return;
      renderer.setTexture(slot, work.pictureFor(slot) || textures[slot]);
      view.wake();
      editor.showTexture(slot, work.urlFor(slot));
      own.showState();
    },
  });
  own.recipesBuiltIn = () => recipes.isBuiltIn();
  listenForTools({ view, history, editor, files, keeper, builtIn, recipes });
  listenForTextures(own, recipes);
  await own.restore();
  own.showState();
  listenForSun(view);

  showTable();
  view.writeRows(history.rows);
  const size = new PictureSize(view, $('picture'), () => editor.keepEditedInView());
  size.fit();
  view.run();
  return { view, history, size, builtIn, textureCount: textures.length, recipes };
}

// The running page's parts, for the page the tests drive (test/test_page.js); the page as it
// ships hands them to nobody.
export const running = start().catch((error) => {
  say(`the designer cannot start: ${error.message}`, true);
  $('caption').textContent = 'not running';
  throw error;
});
