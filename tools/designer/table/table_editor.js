// The table on the page: a row of controls for each element, every control showing what the
// table holds, and the row being edited marked (the picture outlines its square).
import { keepFocusedWholeInView } from '../page/whole_in_view.js';
import { kRows, kLargestChannel } from './element_table.js';
import { textureChoices, NumberField, slider, colourPicker } from './row_controls.js';

const kTextureNames = ['glow', 'ring', 'disc', 'star'];
const kChannels = ['red', 'green', 'blue'];
const kFirstChannelColumn = 3;
const hex2 = (value) =>
  Math.min(kLargestChannel, Math.max(0, Math.round(value)))
    .toString(16)
    .padStart(2, '0');

export class TableEditor {
  // `editRow(row)` is told the row being edited, or -1.
  constructor(tbody, history, texturePictures, editRow) {
    this.tbody = tbody;
    this.history = history;
    this.editRow = editRow;
    const table = {
      change: (row, fields) => history.change(row, fields),
      held: (row, field) => history.rows[row][field],
    };
    this.controls = [];
    for (let i = 0; i < kRows; i++) this.controls.push(this.buildRow(table, i, texturePictures));
    keepFocusedWholeInView(tbody);
    tbody.addEventListener('pointerleave', () => {
      if (!tbody.contains(document.activeElement)) this.edit(-1);
    });
  }

  buildRow(table, i, texturePictures) {
    const tr = document.createElement('tr');
    // A number field's cell also names its column, seen where the table's headings are not (one
    // column).
    const cell = (heading, ...children) => {
      const td = document.createElement('td');
      if (heading) {
        const name = document.createElement('span');
        name.className = 'field-name';
        name.setAttribute('aria-hidden', 'true');
        name.textContent = heading;
        td.append(name);
      }
      td.append(...children);
      tr.append(td);
    };
    cell('', String(i + 1));
    const textures = textureChoices(table, i, texturePictures, kTextureNames);
    cell('', textures.element);
    const positionSlider = slider(table, i, 'axisPosition', 1, -2, 2);
    const position = new NumberField(table, i, 'axisPosition', 1);
    const sizeSlider = slider(table, i, 'relativeSize', 2, 0, 0.5);
    const size = new NumberField(table, i, 'relativeSize', 2);
    cell('axis position', positionSlider, ' ', position.input);
    cell('relative size', sizeSlider, ' ', size.input);
    const picker = colourPicker(table, i);
    cell('', picker);
    const channels = kChannels.map((field, k) => {
      const number = new NumberField(table, i, field, kFirstChannelColumn + k, 'channel');
      cell(field, number.input);
      return number;
    });
    tr.addEventListener('focusin', () => this.edit(i));
    tr.addEventListener('pointerenter', () => {
      if (!tr.contains(document.activeElement)) this.edit(i);
    });
    tr.addEventListener('focusout', (event) => {
      if (!tr.contains(event.relatedTarget)) this.edit(-1);
    });
    this.tbody.append(tr);
    return { tr, choices: textures.choices, positionSlider, position, sizeSlider, size, picker, channels };
  }

  edit(row) {
    this.controls.forEach((c, i) => c.tr.classList.toggle('editing', i === row));
    this.editRow(row);
  }

  // Every control shows the table; a number field being typed in keeps its text until it is
  // committed.
  show() {
    this.history.rows.forEach((row, i) => {
      const c = this.controls[i];
      c.choices.forEach((input, t) => {
        input.checked = t === row.texture;
      });
      c.positionSlider.value = String(row.axisPosition);
      c.position.show();
      c.sizeSlider.value = String(row.relativeSize);
      c.size.show();
      c.picker.value = `#${hex2(row.red)}${hex2(row.green)}${hex2(row.blue)}`;
      for (const channel of c.channels) channel.show();
    });
  }

  // The picture `url` on every row's choice of texture `slot`.
  showTexture(slot, url) {
    for (const c of this.controls) c.choices[slot].nextElementSibling.src = url;
  }

  // No field marked refused: after an undo or a redo every field shows the table.
  clearRefused() {
    for (const c of this.controls) {
      for (const number of [c.position, c.size, ...c.channels]) number.markRefused(false);
    }
  }

  // The row being edited stays in view when the window changes.
  keepEditedInView() {
    if (this.tbody.contains(document.activeElement)) document.activeElement.scrollIntoView({ block: 'nearest' });
  }
}

// A number field being typed in takes its text before a key or a button acts on the table.
export function commitTyping() {
  NumberField.of(document.activeElement)?.commit();
}
