// What the author did is never lost or changed behind their back: two tabs of the designer
// in one browser keep each other's work, and a command that replaces the table first ends
// the typing in a field.
'use strict';

const { check, clickButton, rows, message, fieldValue, typeInto, openTab } = require('./page_driving.js');

const f = Math.fround;
const kKeptWork = 'lensflare-designer-work';

// In every document of a tab: another tab's storage events never arrive, as when a browser
// holds them back from a tab in the background.
function deafToOtherTabs() {
  window.addEventListener('storage', (event) => event.stopImmediatePropagation(), true);
}

// The page told it went into the background, and then came back, as a switch of tabs does.
const hideAndShow = (tab) =>
  tab.evaluate(() => {
    for (const state of ['hidden', 'visible']) {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
      document.dispatchEvent(new Event('visibilitychange'));
    }
  });

const keptRevision = (tab) =>
  tab.evaluate((key) => JSON.parse(window.localStorage.getItem(key) || '{}').revision || 0, kKeptWork);

// Waits until the work kept is newer than `revision`.
const keptAfter = (tab, revision) =>
  tab.waitFor(
    'the change kept',
    ([key, was]) => (JSON.parse(window.localStorage.getItem(key) || '{}').revision || 0) > was,
    [kKeptWork, revision],
  );

const shows = (tab, what, row, field, value) =>
  tab
    .waitFor(what, ([r, name, v]) => window.started.rows()[r][name] === v, [row, field, value])
    .then(
      () => true,
      () => false,
    );

async function twoTabs(page, o) {
  // A tab that hears nothing of the other: hidden and shown again it takes the newer work, and
  // closed untouched it writes nothing over it.
  const a = await openTab(page, o);
  const stale = await openTab(page, o, [deafToOtherTabs]);
  const was = (await rows(a))[2].red;
  const revision = await keptRevision(a);
  await typeInto(a, 'row 3: red', '33');
  await keptAfter(a, revision);
  await a.close();
  const before = await keptRevision(stale);
  await hideAndShow(stale);
  check(
    (await rows(stale))[2].red === 33 && (await keptRevision(stale)) === before,
    'a tab with no change of its own, shown again, takes the newer work another tab kept and writes nothing',
    `row 3's red ${(await rows(stale))[2].red} (was ${was}), revision ${before} then ${await keptRevision(stale)}`,
  );
  await stale.close();
  const reopened = await openTab(page, o);
  check(
    (await rows(reopened))[2].red === 33,
    'the page opened again has the last change, made in a tab closed first',
    `row 3's red is ${(await rows(reopened))[2].red}`,
  );

  // Two tabs in step: each shows the other's change at once, and each undoes what it shows.
  const other = await openTab(page, o);
  await typeInto(reopened, 'row 4: green', '44');
  check(await shows(other, "the other tab's change", 3, 'green', 44), 'a change in one tab shows in the other at once');
  await typeInto(other, 'row 5: blue', '55');
  check(
    await shows(reopened, "the other tab's change", 4, 'blue', 55),
    'and back',
    `the first tab's message: ${await message(reopened)}`,
  );
  await clickButton(reopened, '#undo');
  const undone = await rows(reopened);
  check(
    undone[4].blue !== 55 && undone[3].green === 44 && (await shows(other, 'the undo', 4, 'blue', undone[4].blue)),
    "Undo in a tab steps back over the other tab's change first, and the other tab follows",
    `row 5's blue ${undone[4].blue}, row 4's green ${undone[3].green}`,
  );
  await other.close();

  // Changes that clash: a tab that heard nothing of the other's newer work, when it comes to
  // keep its own, shows the newer work and keeps its own change in its Undo.
  const deaf = await openTab(page, o, [deafToOtherTabs]);
  const kept = await keptRevision(reopened);
  await typeInto(reopened, 'row 6: red', '66');
  await keptAfter(reopened, kept);
  await typeInto(deaf, 'row 7: red', '77');
  const said = await deaf
    .waitFor('the clash said', () =>
      document.querySelector('#message').textContent.startsWith('another tab changed the table'),
    )
    .then(
      () => true,
      () => false,
    );
  const shown = await rows(deaf);
  await clickButton(deaf, '#undo');
  const own = await rows(deaf);
  check(
    said && shown[5].red === 66 && shown[6].red !== 77 && own[6].red === 77,
    "a tab's change that clashes with newer work: the newer work is shown, and Undo brings back the tab's own",
    `shown: row 6 ${shown[5].red}, row 7 ${shown[6].red}; undone: row 7 ${own[6].red}`,
  );
  await deaf.close();
  await reopened.close();
}

// Escape puts a field's old value back; a table opened while typing takes the typing into the
// table it was typed into first, and the field then shows the opened table.
async function typingEnds(page, o) {
  const name = 'row 1: axis-position';
  const before = await rows(page);
  const held = await fieldValue(page, name);
  await typeInto(page, name, '0.77', { commit: false });
  await page.press('Escape');
  check(
    (await fieldValue(page, name)) === held && (await rows(page))[0].axisPosition === before[0].axisPosition,
    'Escape in a field being typed in puts back what the table holds',
    await fieldValue(page, name),
  );
  await typeInto(page, name, '0.77', { commit: false });
  await page.evaluate(() => {
    document.querySelector('#message').textContent = '';
  });
  // The file arrives as the dialog that Ctrl+O opens gives it, the field still being typed in.
  await page.chooseFile('#open', o.starter);
  await page.waitFor('the table opened', () => document.querySelector('#message').textContent.startsWith('opened'));
  const opened = await rows(page);
  const shown = await fieldValue(page, name);
  await clickButton(page, '#undo');
  const typedInto = (await rows(page))[0].axisPosition;
  await clickButton(page, '#redo');
  check(
    shown !== '0.77' && f(Number(shown)) === opened[0].axisPosition && typedInto === f(0.77),
    'a table opened while typing: the number typed goes into the table it was typed in, the field shows the opened one',
    `the field shows ${shown}, the opened table holds ${opened[0].axisPosition}, undone ${typedInto}`,
  );
}

module.exports = { twoTabs, typingEnds };
