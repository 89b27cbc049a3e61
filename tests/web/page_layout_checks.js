// The page in a small window or at a large zoom: one column that scrolls, with the picture at
// its aspect and every control large enough to hit, inside the window and reached by Tab.
'use strict';

const { check, holdSize } = require('./page_driving.js');

// 200 % zoom on a 1366x768 laptop (the browser's bars take the rest), and 400 % on a large
// screen, in CSS pixels.
const kSmallWindows = [
  [683, 342],
  [320, 640],
];
// The least a control takes each way, in CSS pixels.
const kSmallestTarget = 24;

// Each control's target, by name, smaller than `smallest` either way.
const smallTargets = (page) =>
  page.evaluate((smallest) => {
    const small = [];
    for (const control of document.querySelectorAll('button, input, select, canvas')) {
      if (control.closest('[hidden]') || control.disabled || control.type === 'file') continue;
      // A texture's radio button is hit through its picture.
      const target = control.type === 'radio' ? control.nextElementSibling : control;
      const box = target.getBoundingClientRect();
      const name = control.id || control.getAttribute('aria-label');
      if (box.width < smallest || box.height < smallest) small.push(`${name} ${box.width}x${box.height}`);
    }
    return small;
  }, kSmallestTarget);

// At a laptop's and a desktop's sizes every control is a target large enough to hit.
async function desktopTargets(page, windows, restore) {
  await holdSize(page, null);
  const small = [];
  for (const [width, height] of windows) {
    await page.setViewport(width, height);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    small.push(...(await smallTargets(page)).map((target) => `${target} at ${width}x${height}`));
  }
  await page.setViewport(...restore);
  check(
    small.length === 0,
    `at ${windows.map((w) => w.join('x')).join(', ')} every control is ${kSmallestTarget} pixels or more each way`,
    `small: ${small.slice(0, 4).join(', ')}${small.length > 4 ? ` and ${small.length - 4} more` : ''}`,
  );
}

async function smallWindows(page, restore) {
  await holdSize(page, null);
  for (const [width, height] of kSmallWindows) {
    await page.setViewport(width, height);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const seen = await page.evaluate(async (smallest) => {
      const root = document.documentElement;
      const controls = [...document.querySelectorAll('button, input, select, canvas')].filter(
        (e) => !e.closest('[hidden]') && !e.disabled && e.type !== 'file',
      );
      const small = [];
      const outside = [];
      for (const control of controls) {
        // A texture's radio button is hit through its picture.
        const target = control.type === 'radio' ? control.nextElementSibling : control;
        const box = target.getBoundingClientRect();
        const name = control.id || control.getAttribute('aria-label');
        if (box.width < smallest || box.height < smallest) small.push(`${name} ${box.width}x${box.height}`);
        control.focus();
        const shown = target.getBoundingClientRect();
        if (shown.left < 0 || shown.right > window.innerWidth || shown.top < 0 || shown.bottom > window.innerHeight) {
          outside.push(`${name} at ${Math.round(shown.left)},${Math.round(shown.top)}`);
        }
      }
      // Each number field's name is seen beside it, where the table's headings are not.
      const unnamed = [...document.querySelectorAll('#rows input.number')]
        .filter((field) => {
          const name = field.closest('td').querySelector('.field-name');
          const wanted = field
            .getAttribute('aria-label')
            .replace(/^row \d+: /, '')
            .replace('-', ' ');
          return !name || name.getBoundingClientRect().width === 0 || name.textContent !== wanted;
        })
        .map((field) => field.getAttribute('aria-label'));
      const canvas = document.querySelector('#picture canvas').getBoundingClientRect();
      return {
        unnamed,
        small,
        outside,
        count: controls.length,
        scrolls: root.scrollHeight > window.innerHeight,
        wide: root.scrollWidth - window.innerWidth,
        picture: [canvas.width, canvas.height],
      };
    }, kSmallestTarget);
    const aspect = seen.picture[0] / seen.picture[1];
    check(
      seen.scrolls &&
        seen.wide <= 0 &&
        seen.small.length === 0 &&
        seen.outside.length === 0 &&
        seen.unnamed.length === 0 &&
        Math.abs(aspect - 16 / 9) < 0.02 &&
        seen.picture[0] <= width,
      `at ${width}x${height} CSS pixels the page is one column that scrolls, and each of its ${seen.count} controls ` +
        `is ${kSmallestTarget} pixels or more and in the window when focused, each number field named beside it`,
      `${seen.wide} pixels too wide, picture ${seen.picture.map(Math.round).join('x')}, small: ` +
        `${seen.small.slice(0, 3).join(', ') || 'none'}, outside: ${seen.outside.slice(0, 3).join(', ') || 'none'}, ` +
        `unnamed: ${seen.unnamed.slice(0, 3).join(', ') || 'none'}`,
    );
  }
  await page.setViewport(...restore);
}

module.exports = { smallWindows, desktopTargets };
