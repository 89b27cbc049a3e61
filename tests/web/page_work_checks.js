// What the author did is never lost or changed behind their back: two tabs of the designer
// in one browser keep each other's work, and a command that replaces the table first ends
// the typing in a field.
'use strict';

const {
  check,
  clickButton,
  rows,
  message,
  fieldValue,
  typeInto,
  openTab,
  loaded,
  download,
} = require('./page_driving.js');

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
  // Taken once the tab holds the lock on the kept work.
  const taken = await shows(stale, 'the newer work', 2, 'red', 33);
  check(
    taken && (await keptRevision(stale)) === before,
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
  // keep its own, shows both, its own on top, keeps them at once, and Undo gives the other's.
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
  await deaf.close();
  await reopened.close();
  const after = await openTab(page, o);
  const both = await rows(after);
  await clickButton(after, '#undo');
  const theirs = await rows(after);
  check(
    said &&
      shown[5].red === 66 &&
      shown[6].red === 77 &&
      both[5].red === 66 &&
      both[6].red === 77 &&
      theirs[5].red === 66 &&
      theirs[6].red !== 77,
    "a tab's change that clashes with newer work: both are shown and kept, its own on top, and Undo gives the other's",
    `shown: row 6 ${shown[5].red}, row 7 ${shown[6].red}; kept: ${both[5].red}, ${both[6].red}; ` +
      `undone: ${theirs[5].red}, ${theirs[6].red}`,
  );

  // A number being typed, not yet entered, when another tab keeps its change: it is kept with
  // the other's, and a tab opened after this one is closed has both.
  const typing = await openTab(page, o);
  await typeInto(typing, 'row 9: red', '88', { commit: false });
  await typeInto(after, 'row 10: red', '99');
  await shows(typing, "the other tab's change", 9, 'red', 99);
  await typing.close();
  const next = await openTab(page, o);
  const typed = await rows(next);
  check(
    typed[8].red === 88 && typed[9].red === 99,
    'a number being typed when another tab keeps its change is kept with it, and outlives the tab',
    `row 9's red ${typed[8].red}, row 10's ${typed[9].red}`,
  );

  // Two tabs keeping at the same moment: both changes survive; on one field, the later on top
  // and the earlier a step of Undo away.
  const fields = [
    ['row 11: green', 'row 12: green', 10, 11, 'green'],
    ['row 13: blue', 'row 13: blue', 12, 12, 'blue'],
  ];
  for (const [first, second, r1, r2, field] of fields) {
    const revision = await keptRevision(after);
    await Promise.all([typeInto(after, first, '101'), typeInto(next, second, '102')]);
    await keptAfter(after, revision + 1);
    await new Promise((done) => setTimeout(done, 1000));
    const fresh = await openTab(page, o);
    const top = await rows(fresh);
    await clickButton(fresh, '#undo');
    const below = await rows(fresh);
    await fresh.close();
    const sameField = r1 === r2;
    const ok = sameField
      ? [101, 102].includes(top[r1][field]) &&
        [101, 102].includes(below[r1][field]) &&
        top[r1][field] !== below[r1][field]
      : top[r1][field] === 101 && top[r2][field] === 102;
    check(
      ok,
      sameField
        ? 'two tabs changing one field at the same moment: the later is kept, the earlier one step of Undo away'
        : 'two tabs keeping changes of two fields at the same moment: both are kept',
      `kept ${top[r1][field]} and ${top[r2][field]}; after Undo ${below[r1][field]} and ${below[r2][field]}`,
    );
  }
  await next.close();
  await after.close();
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

// The bits of a float, as the kept work holds them.
const bitsOf = (value) => {
  const buffer = Buffer.alloc(4);
  buffer.writeFloatLE(value);
  return buffer.readUInt32LE();
};

// Kept work this page cannot use, of each kind: nothing impossible is shown; it is said, kept
// apart byte for byte, offered for download, and left so by the next edit, which keeps anew.
// Storage too full to copy unusable kept work apart: it stays where it is, no edit writes over
// it, it is offered for download, and once it is discarded the page's work is kept again.
async function tooFullToSetApart(page, good) {
  const unusable = JSON.stringify({ ...good, format: 3 });
  await page.evaluate(
    ([key, value]) => {
      window.localStorage.setItem(key, value);
      for (const size of [1 << 16, 1 << 10, 16]) {
        try {
          for (let i = 0; ; i++) window.localStorage.setItem(`test-filler-${size}:${i}`, 'x'.repeat(size));
        } catch (error) {
          /* full at this size: the next fills what is left */
        }
      }
    },
    [kKeptWork, unusable],
  );
  await page.reload();
  await loaded(page);
  const said = await message(page);
  const offered = await page.evaluate(() => !document.querySelector('#set-aside').hidden);
  const downloaded = offered ? await download(page, () => page.click('#download-set-aside')) : null;
  await typeInto(page, 'row 5: red', '56');
  await page.evaluate(() => new Promise((done) => setTimeout(done, 1000)));
  const left = (await page.evaluate((key) => window.localStorage.getItem(key), kKeptWork)) === unusable;
  await page.evaluate(() => {
    for (const name of Object.keys(window.localStorage)) {
      if (name.startsWith('test-filler-')) window.localStorage.removeItem(name);
    }
  });
  await clickButton(page, '#discard-set-aside');
  const keptAgain = await page
    .waitFor(
      "the page's work kept",
      (key) => JSON.parse(window.localStorage.getItem(key) || '{}').format === 2,
      kKeptWork,
    )
    .then(
      () => true,
      () => false,
    );
  check(
    said.includes('could not copy it apart') &&
      downloaded !== null &&
      downloaded.bytes.toString('utf8') === unusable &&
      left &&
      keptAgain,
    'with no room to copy it apart, unusable kept work stays where it is, untouched by an edit, offered, ' +
      'and once discarded the page keeps its own',
    `said "${said}"; offered ${offered}; left ${left}; kept again ${keptAgain}`,
  );
}

async function keptWorkUnusable(page) {
  const kept = () => page.evaluate((key) => window.localStorage.getItem(key), kKeptWork);
  const apart = () =>
    page.evaluate(() =>
      Object.keys(window.localStorage)
        .filter((key) => key.startsWith('lensflare-designer-work-set-aside:'))
        .map((key) => window.localStorage.getItem(key)),
    );
  // No change of the page's own is waiting to be kept when the kept work is replaced.
  const revision = await keptRevision(page);
  await typeInto(page, 'row 2: green', String(((await rows(page))[1].green + 1) % 256));
  await keptAfter(page, revision);
  const good = JSON.parse(await kept());
  const builtIn = await page.evaluate(async () => (await window.designer).builtInRows());
  const withRow = (row, field, value) => {
    const record = structuredClone(good);
    record.rows[row][field] = bitsOf(value);
    return JSON.stringify(record);
  };
  const cases = [
    ['a format of another release', JSON.stringify({ ...good, format: 3 }), 'it is in format 3'],
    [
      'a revision past the largest safe integer',
      JSON.stringify(good).replace(/"revision":\d+/, '"revision":9007199254740993'),
      'its revision, 9007199254740992, is no count',
    ],
    [
      'a file text that no longer reads as a table',
      JSON.stringify({ ...good, fileText: 'not a table' }),
      'the file it came from no longer reads as a table',
    ],
    ['a NaN axis position', withRow(0, 1, NaN), 'its table, row 1: axis-position "NaN" is not a decimal number'],
    ['a negative size', withRow(1, 2, -1), 'its table, row 2: relative-size "-1" is negative'],
    ['red 1000', withRow(2, 3, 1000), 'its table, row 3: red "1000" is outside 0 to 255'],
    ['an infinite position', withRow(3, 1, Infinity), 'its table, row 4: axis-position "Infinity" is not a decimal'],
    ['no JSON', '{"format":2,', 'it is not the JSON the page writes'],
  ];
  for (const [what, text, reason] of cases) {
    await page.evaluate(
      ([key, value]) => {
        for (const name of Object.keys(window.localStorage)) {
          if (name.startsWith(`${key}-set-aside:`)) window.localStorage.removeItem(name);
        }
        window.localStorage.setItem(key, value);
      },
      [kKeptWork, text],
    );
    await page.reload();
    await loaded(page);
    const said = await message(page);
    const shown = await rows(page);
    const setApart = await apart();
    const offered = await page.evaluate(() => !document.querySelector('#set-aside').hidden);
    const downloaded = offered ? await download(page, () => page.click('#download-set-aside')) : null;
    await typeInto(page, 'row 5: red', '55');
    await page.waitFor('the edit kept', ([key, was]) => window.localStorage.getItem(key) !== was, [kKeptWork, text]);
    const afterEdit = await apart();
    check(
      said.startsWith('the work this browser kept cannot be used here: ') &&
        said.includes(reason) &&
        JSON.stringify(shown) === JSON.stringify(builtIn) &&
        setApart.length === 1 &&
        setApart[0] === text &&
        downloaded !== null &&
        downloaded.bytes.toString('utf8') === text &&
        JSON.stringify(afterEdit) === JSON.stringify(setApart),
      `kept work with ${what} is said, not shown, kept apart as it was, offered, and left by the next edit`,
      `said "${said}"; ${setApart.length} kept apart, the same: ${setApart[0] === text}; offered ${offered}; ` +
        `the table shown is the built-in one: ${JSON.stringify(shown) === JSON.stringify(builtIn)}`,
    );
  }
  await clickButton(page, '#discard-set-aside');
  check(
    (await apart()).length === 0 && (await page.evaluate(() => document.querySelector('#set-aside').hidden)),
    'Discard forgets the work kept apart, and the offer goes',
  );
  await tooFullToSetApart(page, good);
}

// A number typed without Enter is part of the work when the page is reloaded or its tab
// closed.
async function typingKeptOnLeaving(page, o) {
  await typeInto(page, 'row 8: blue', '81', { commit: false });
  await page.reload();
  await loaded(page);
  const reloaded = (await rows(page))[7].blue;
  const tab = await openTab(page, o);
  await typeInto(tab, 'row 8: blue', '82', { commit: false });
  await tab.close();
  const reopened = await openTab(page, o);
  const closed = (await rows(reopened))[7].blue;
  await reopened.close();
  check(
    reloaded === 81 && closed === 82,
    'a number typed without Enter is kept over a reload and over a closed tab',
    `after the reload row 8's blue is ${reloaded}, after the closed tab ${closed}`,
  );
}

// The undo history holds the last 200 steps: past that the oldest is let go, never the newest.
const kUndoSteps = 200;

async function undoLimit(page) {
  const steps = kUndoSteps + 5;
  const result = await page.evaluate(
    async ([count, kept]) => {
      // Typed into the red of rows 1 and 2 in turn, so that no two steps are one change.
      const type = (row, value) => {
        const field = document.querySelector(`[aria-label="row ${row}: red"]`);
        field.focus();
        field.value = String(value);
        field.dispatchEvent(new Event('input', { bubbles: true }));
        field.dispatchEvent(new Event('change', { bubbles: true }));
      };
      let oldest = null;
      for (let i = 0; i < count; i++) {
        type(1 + (i % 2), 1 + i);
        if (i === count - kept - 1) oldest = window.started.rows();
      }
      const undo = document.querySelector('#undo');
      let undone = 0;
      while (!undo.disabled && undone <= count) {
        undo.click();
        undone++;
      }
      return { oldest, undone, last: window.started.rows() };
    },
    [steps, kUndoSteps],
  );
  const sameRows = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  check(
    result.undone === kUndoSteps && sameRows(result.last, result.oldest),
    `after ${steps} steps Undo takes back the last ${kUndoSteps}, the oldest let go`,
    `${result.undone} undone; the last undo shows row 1 red ${result.last[0].red}, row 2 red ${result.last[1].red}`,
  );
  await page.click('#reset');
}

module.exports = { twoTabs, typingEnds, keptWorkUnusable, typingKeptOnLeaving, undoLimit };
