// The controls of one row of the table, each reading what the author gives it by the table's
// own rules and handing the row's change to `table.change(row, fields)`; `table.held(row,
// field)` is the value the table holds.
import { readTypedNumber, kColumnNames } from './element_table.js';
import { readFloat, shortestOf } from './float_text.js';
import { TypedField } from '../page/typed_field.js';

// A slider's step; Shift, Page Up and Page Down take ten.
const kSliderStep = 0.005;
export const kLargeStep = 10;
const kSliderKeys = {
  ArrowRight: 1,
  ArrowUp: 1,
  ArrowLeft: -1,
  ArrowDown: -1,
  PageUp: kLargeStep,
  PageDown: -kLargeStep,
};

const label = (row, what) => `row ${row + 1}: ${what}`;

// One radio button a texture, each showing its picture.
export function textureChoices(table, row, pictures, names) {
  const span = document.createElement('span');
  span.className = 'textures';
  const choices = names.map((name, t) => {
    const choice = document.createElement('label');
    const input = document.createElement('input');
    input.type = 'radio';
    input.name = `texture-${row}`;
    input.value = String(t);
    input.setAttribute('aria-label', label(row, `texture ${t}, ${name}`));
    input.addEventListener('change', () => table.change(row, { texture: t }));
    const image = document.createElement('img');
    image.src = pictures[t];
    image.alt = '';
    image.title = `${t}: ${name}`;
    choice.append(input, image);
    span.append(choice);
    return input;
  });
  return { element: span, choices };
}

// A number as typed, read by the table's reader; what it refuses is named and the field shows
// the table's value again.
export class NumberField extends TypedField {
  constructor(table, row, field, column, className = '') {
    super(label(row, kColumnNames[column]), className);
    Object.assign(this, { table, row, field, column });
  }

  held() {
    return shortestOf(this.table.held(this.row, this.field));
  }
  read(text) {
    return readTypedNumber(this.column, text);
  }
  take(value) {
    this.table.change(this.row, { [this.field]: value });
  }
  refused(problem) {
    return `row ${this.row + 1}: ${problem}; the table keeps ${this.held()}`;
  }
}

// A slider that moves in steps from the value the table holds, never to a grid.
export function slider(table, row, field, column, min, max) {
  const input = document.createElement('input');
  input.type = 'range';
  Object.assign(input, { min, max, step: 'any' });
  input.setAttribute('aria-label', label(row, `${kColumnNames[column]} slider`));
  input.addEventListener('input', () => table.change(row, { [field]: readFloat(input.value) }));
  input.addEventListener('keydown', (event) => {
    const steps = kSliderKeys[event.key];
    if (steps === undefined) return;
    event.preventDefault();
    const held = table.held(row, field);
    if ((steps > 0 && held >= max) || (steps < 0 && held <= min)) return;
    const moved = Number(shortestOf(held)) + steps * (event.shiftKey ? kLargeStep : 1) * kSliderStep;
    const next = Math.min(max, Math.max(min, Number(moved.toPrecision(12))));
    table.change(row, { [field]: readFloat(String(next)) });
  });
  return input;
}

export function colourPicker(table, row) {
  const picker = document.createElement('input');
  picker.type = 'color';
  picker.setAttribute('aria-label', label(row, 'colour'));
  picker.addEventListener('input', () => {
    const value = parseInt(picker.value.slice(1), 16);
    table.change(row, { red: (value >> 16) & 255, green: (value >> 8) & 255, blue: value & 255 });
  });
  return picker;
}
