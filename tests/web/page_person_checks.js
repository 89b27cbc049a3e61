// What a person does with the designer's table and picture: drags the sun, moves sliders,
// types numbers as they write them, presses the keys they know, and tabs through it all.
'use strict';

const { compare, pagePicture, differingPixels } = require('./page_pictures.js');
const {
  inView,
  check,
  clickButton,
  same,
  label,
  rows,
  message,
  caption,
  fieldValue,
  typeInto,
  showSun,
} = require('./page_driving.js');

// The outline the page draws around the square of the row being edited.
const kHighlight = [0xff, 0xd1, 0x66];
const kHighOverTheTower = [-5, 14];
const f = Math.fround;

async function dragAndSlider(page) {
  const box = await page.boundingBox('#picture canvas');
  const border = await page.evaluate(() => document.querySelector('#picture canvas').clientLeft);
  await page.evaluate(async () => (await window.designer).resume());
  const to = [520, 60];
  await page.mouse.move(box.x + border + 200, box.y + border + 100);
  await page.mouse.down();
  await page.mouse.move(box.x + border + to[0], box.y + border + to[1], { steps: 8 });
  await page.mouse.up();
  await page
    .waitFor(
      'a frame with the sun under the pointer',
      ([x, y]) => {
        const seen = window.started.sunOnScreen();
        return Math.abs(seen.x - x) < 0.5 && Math.abs(seen.y - y) < 0.5;
      },
      to,
    )
    .then(
      () => check(true, 'dragging puts the sun under the pointer'),
      (error) => check(false, 'dragging puts the sun under the pointer', error.message),
    );
  check((await caption(page)).startsWith('sun visible'), 'the caption says the sun is visible', await caption(page));
  await page.evaluate(async () => (await window.designer).pause());

  // A slider changes the table and the picture; its square is outlined while it is edited.
  const before = await rows(page);
  await showSun(page, kHighOverTheTower);
  const unchanged = await pagePicture(page);
  await page.focus(label('row 1: relative-size slider'));
  for (let i = 0; i < 10; i++) await page.press('ArrowRight');
  await showSun(page, kHighOverTheTower);
  const highlighted = await pagePicture(page);
  await page.evaluate(() => document.activeElement.blur());
  await showSun(page, kHighOverTheTower);
  const after = await pagePicture(page);
  const outlined = (picture) => differingPixels(picture, Buffer.alloc(picture.length, 0), kHighlight);
  const slid = await rows(page);
  check(
    slid[0].relativeSize === f(before[0].relativeSize + 0.05) ||
      Math.abs(slid[0].relativeSize - before[0].relativeSize - 0.05) < 1e-7,
    'ten steps of the slider make row 1 0.05 larger',
    `${before[0].relativeSize} to ${slid[0].relativeSize}`,
  );
  check(!compare(unchanged, after).agrees, 'the picture changes with the slider', compare(unchanged, after).text);
  check(
    outlined(highlighted) > 100 && outlined(after) === 0,
    "the row's square is outlined while the row is edited",
    `${outlined(highlighted)} pixels of the outline's colour while edited, ${outlined(after)} after`,
  );
  await clickButton(page, '#undo');
  const undone = await rows(page);
  await clickButton(page, '#redo');
  const redone = await rows(page);
  await clickButton(page, '#undo');
  check(
    same(undone, before) && same(redone, slid) && same(await rows(page), before),
    'slider, undo, redo, undo: the table before the slider, after it, before it',
  );
  await clickButton(page, '#redo');
  return { before, slid };
}

// Typed texts, each kind of field: the value the table holds and the field shows, or why the
// text is refused.
const kTyped = [
  ['row 2: axis-position', '0,45', '0.45'],
  ['row 2: axis-position', '  1.25 ', '1.25'],
  ['row 2: axis-position', '-2.5e-1', '-0.25'],
  ['row 2: axis-position', '1.2.3', 'is not a decimal number'],
  ['row 2: axis-position', '', 'is not a decimal number'],
  ['row 2: axis-position', '1e39', 'is beyond the range of a float, about 3.4e38'],
  ['row 2: axis-position', '0.5 5', 'is not a decimal number'],
  ['row 2: relative-size', '0,041', '0.041'],
  ['row 2: relative-size', ',5', '0.5'],
  ['row 2: relative-size', '5,', '5'],
  ['row 2: relative-size', '1,5,0', 'is not a decimal number'],
  ['row 2: relative-size', 'abc', 'is not a decimal number'],
  ['row 2: relative-size', '-0,1', 'is negative'],
  ['row 2: red', '255', '255'],
  ['row 2: red', '256', 'is outside 0 to 255'],
  ['row 2: green', '12,5', '12.5'],
  ['row 2: blue', '0x10', 'is not a decimal number'],
  ['row 2: blue', '1.000,5', 'is not a decimal number'],
];
const kFieldNames = {
  'axis-position': 'axisPosition',
  'relative-size': 'relativeSize',
  red: 'red',
  green: 'green',
  blue: 'blue',
};

async function typedNumbers(page) {
  for (const [name, text, expected] of kTyped) {
    const field = kFieldNames[name.split(': ')[1]];
    const was = (await rows(page))[1][field];
    const shownBefore = await fieldValue(page, name);
    await typeInto(page, name, text);
    const now = (await rows(page))[1][field];
    const shown = await fieldValue(page, name);
    const said = await message(page);
    if (!expected.startsWith('is ')) {
      check(
        now === f(Number(expected)) && shown === expected,
        `typed "${text}" into ${name}: the table holds ${expected}`,
        `${now}, the field shows ${shown}`,
      );
    } else {
      const want =
        `${name.split(': ')[0]}: ${name.split(': ')[1]} "${text.trim()}" ${expected}; ` +
        `the table keeps ${shownBefore}`;
      const marked = await page.evaluate((n) => {
        const field = document.querySelector(`[aria-label="${n}"]`);
        return field.classList.contains('refused') && field.getAttribute('aria-invalid') === 'true';
      }, name);
      check(
        said === want && Object.is(now, was) && shown === shownBefore && marked,
        `typed "${text}" into ${name}: refused, quoted, the old value back in the marked field`,
        `${JSON.stringify(said)}, the field shows ${shown}`,
      );
    }
  }
  // After an undo every field shows the table, and none is said to be invalid.
  await typeInto(page, 'row 2: red', 'lots');
  await clickButton(page, '#undo');
  const stillMarked = await page.evaluate(() =>
    [...document.querySelectorAll('input.number')]
      .filter((f) => f.classList.contains('refused') || f.hasAttribute('aria-invalid'))
      .map((f) => f.getAttribute('aria-label')),
  );
  check(stillMarked.length === 0, 'an undo clears the refused mark and aria-invalid', stillMarked.join(', '));
  await clickButton(page, '#redo');
  // The field shows what the table holds once it is left.
  await typeInto(page, 'row 2: relative-size', '0.30000001');
  await page.press('Tab');
  check(
    (await fieldValue(page, 'row 2: relative-size')) === '0.3' && (await rows(page))[1].relativeSize === f(0.3),
    "a field left shows the table's value",
    await fieldValue(page, 'row 2: relative-size'),
  );
}

async function slidersKeepTypedValues(page) {
  await typeInto(page, 'row 3: relative-size', '0.041');
  await page.focus(label('row 3: relative-size slider'));
  await page.press('Shift');
  await page.press('Tab');
  check((await rows(page))[2].relativeSize === f(0.041), "a typed 0.041 survives the slider's focus");
  await page.focus(label('row 3: relative-size slider'));
  await page.press('ArrowRight');
  const stepped = (await rows(page))[2].relativeSize;
  await page.press('ArrowLeft');
  check(
    stepped === f(0.046) &&
      (await rows(page))[2].relativeSize === f(0.041) &&
      (await fieldValue(page, 'row 3: relative-size')) === '0.041',
    "one step right and one left bring 0.041 back, not a grid's 0.04",
    `${stepped}, then ${(await rows(page))[2].relativeSize}`,
  );
  // A step from the number the field shows, not from its float's noise: 0.004 is
  // 0.0040000002 as a float, and a step from that reads as 0.0090000005, not 0.009.
  await typeInto(page, 'row 3: relative-size', '0.004');
  await page.focus(label('row 3: relative-size slider'));
  await page.press('ArrowRight');
  check(
    (await rows(page))[2].relativeSize === f(0.009) && (await fieldValue(page, 'row 3: relative-size')) === '0.009',
    'a step right from a typed 0.004 gives 0.009, the number shown and a step',
    String((await rows(page))[2].relativeSize),
  );
  await typeInto(page, 'row 3: axis-position', '2.5');
  await page.focus(label('row 3: axis-position slider'));
  await page.press('ArrowRight');
  await page.press('PageUp');
  check(
    (await rows(page))[2].axisPosition === 2.5,
    'a slider at its end does not move a value beyond it',
    String((await rows(page))[2].axisPosition),
  );
}

async function keys(page) {
  const field = 'row 4: relative-size';
  const start = await rows(page);
  // After typing.
  await typeInto(page, field, '0.5');
  const typed = await rows(page);
  await page.press('Control+z');
  const undone = await rows(page);
  await page.press('Control+y');
  const redone = await rows(page);
  await page.press('Control+z');
  await page.press('Control+Shift+z');
  check(
    same(undone, start) &&
      same(redone, typed) &&
      same(await rows(page), typed) &&
      (await fieldValue(page, field)) === '0.5',
    'Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z after typing, in the field',
  );
  // A new change after an undo leaves nothing to redo; edits of one field a while apart are
  // steps of their own.
  await typeInto(page, field, '0.125');
  await page.press('Control+z');
  await typeInto(page, field, '0.375');
  const changed = await rows(page);
  await page.press('Control+y');
  check(
    same(await rows(page), changed) && (await page.evaluate(() => document.querySelector('#redo').disabled)),
    'after an undo, a new change leaves nothing to redo',
    String((await rows(page))[3].relativeSize),
  );
  await page.evaluate(() => new Promise((done) => setTimeout(done, 1100)));
  await typeInto(page, field, '0.625');
  await page.press('Control+z');
  check(
    (await rows(page))[3].relativeSize === 0.375,
    'two edits of one field a second apart are two undo steps',
    String((await rows(page))[3].relativeSize),
  );
  await typeInto(page, field, '0.5');
  await page.evaluate(() => new Promise((done) => setTimeout(done, 1100)));
  // Inside a field being typed in: the text is taken first, then undone.
  await typeInto(page, field, '0.25', { commit: false });
  await page.press('Control+z');
  check(
    same(await rows(page), typed) && (await fieldValue(page, field)) === '0.5',
    'Ctrl+Z while typing takes the text, then undoes it: table and field agree',
    `the field shows ${await fieldValue(page, field)}`,
  );
  await page.press('Control+y');
  check((await rows(page))[3].relativeSize === 0.25, 'and Ctrl+Y gives the typed text back');
  // After a slider and after a texture picked, with the focus outside any field.
  await page.focus(label('row 4: axis-position slider'));
  const beforeSlider = await rows(page);
  await page.press('ArrowLeft');
  await page.evaluate(() => document.activeElement.blur());
  await page.press('Control+z');
  check(same(await rows(page), beforeSlider), 'Ctrl+Z after a slider, the focus on the page');
  const beforePick = await rows(page);
  const other = (beforePick[3].texture + 1) % 4;
  await inView(page, `#rows tr:nth-child(4) img[title^="${other}: "]`);
  await page.click(`#rows tr:nth-child(4) img[title^="${other}: "]`);
  const picked = await rows(page);
  await page.evaluate(() => document.activeElement.blur());
  await page.press('Control+z');
  check(
    picked[3].texture === other && same(await rows(page), beforePick),
    'Ctrl+Z after a texture picked',
    `texture ${beforePick[3].texture}, picked ${picked[3].texture}, then ${(await rows(page))[3].texture}`,
  );
  // The browser's own text undo never runs: every field shows the table.
  for (let i = 0; i < 3; i++) await page.press('Control+z');
  const disagreeing = await page.evaluate(async () => {
    const d = await window.designer;
    const table = d.rows();
    const text = d.parts.shortestOf;
    return [...document.querySelectorAll('#rows input.number')]
      .filter((input) => {
        const [, r, column] = /^row (\d+): (.*)$/.exec(input.getAttribute('aria-label'));
        const name = { 'axis-position': 'axisPosition', 'relative-size': 'relativeSize' }[column] || column;
        return input.value !== text(table[r - 1][name]);
      })
      .map((input) => input.getAttribute('aria-label'));
  });
  check(disagreeing.length === 0, 'after Ctrl+Z, again and again, every field shows the table', disagreeing.join(', '));
  // The colour picker.
  await page.evaluate(() => {
    const picker = document.querySelector('[aria-label="row 5: colour"]');
    picker.value = '#ff0000';
    picker.dispatchEvent(new Event('input', { bubbles: true }));
  });
  const coloured = (await rows(page))[4];
  check(
    coloured.red === 255 && coloured.green === 0 && coloured.blue === 0,
    'picking #ff0000 sets red 255, green 0, blue 0',
    `${coloured.red} ${coloured.green} ${coloured.blue}`,
  );
}

// Tab from the picture reaches every control, in reading order, each with a visible focus.
async function tabbing(page) {
  await page.focus('#picture canvas');
  const expected = await page.evaluate(async () => {
    const d = await window.designer;
    const names = ['picture'];
    for (const button of document.querySelectorAll('#tools button')) if (!button.disabled) names.push(button.id);
    // The texture panel: the chosen texture, its shape and size, its settings, its tools.
    names.push(document.querySelector('input[name=texture-slot]:checked').getAttribute('aria-label'));
    names.push('texture-shape', 'texture-size');
    for (const input of document.querySelectorAll('#texture-settings input'))
      names.push(input.getAttribute('aria-label'));
    for (const button of document.querySelectorAll('#texture-tools button'))
      if (!button.disabled) names.push(button.id);
    d.rows().forEach((row, i) => {
      const at = `row ${i + 1}: `;
      names.push(
        `${at}texture ${row.texture}, ${['glow', 'ring', 'disc', 'star'][row.texture]}`,
        `${at}axis-position slider`,
        `${at}axis-position`,
        `${at}relative-size slider`,
        `${at}relative-size`,
        `${at}colour`,
        `${at}red`,
        `${at}green`,
        `${at}blue`,
      );
    });
    return names;
  });
  const seen = [];
  const unmarked = [];
  for (let i = 1; i < expected.length; i++) {
    await page.press('Tab');
    const focused = await page.evaluate(() => {
      const e = document.activeElement;
      const shown = e.type === 'radio' ? e.nextElementSibling : e;
      const style = getComputedStyle(shown);
      return {
        name: e.id || e.getAttribute('aria-label'),
        visible: style.outlineStyle !== 'none' && style.outlineWidth !== '0px',
      };
    });
    seen.push(focused.name);
    if (!focused.visible) unmarked.push(focused.name);
  }
  const first = seen.findIndex((name, i) => name !== expected[i + 1]);
  check(
    first < 0,
    `Tab reaches all ${expected.length} controls in reading order`,
    first < 0 ? '' : `step ${first + 1}: ${seen[first]} where ${expected[first + 1]} was expected`,
  );
  check(unmarked.length === 0, 'each shows that it has the focus', unmarked.slice(0, 5).join(', '));
}

async function arrowKeys(page) {
  await page.focus('#picture canvas');
  const sunAt = () =>
    page.evaluate(async () => {
      const d = await window.designer;
      d.drawFrame();
      return d.sunOnScreen();
    });
  const start = await sunAt();
  for (let i = 0; i < 4; i++) await page.press('ArrowRight');
  const right = await sunAt();
  await page.press('ArrowUp');
  const up = await sunAt();
  await page.press('Shift+ArrowLeft');
  const far = await sunAt();
  const step = (right.x - start.x) / 4;
  check(
    step > 1 && up.y < right.y && Math.abs(right.x - far.x - 10 * step) < step,
    'with the picture focused the arrow keys move the sun, Shift ten times as far',
    `right 4: ${(right.x - start.x).toFixed(1)} px, up: ${(up.y - right.y).toFixed(1)} px, Shift+left: ` +
      `${(far.x - right.x).toFixed(1)} px`,
  );
}

module.exports = { dragAndSlider, typedNumbers, slidersKeepTypedValues, keys, tabbing, arrowKeys };
