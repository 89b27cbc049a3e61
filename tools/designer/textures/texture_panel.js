// The texture panel: the four textures the flare loads, each made from a recipe the author
// tunes with a shape, a size and sliders or typed numbers; the view shows each change at once.
// Typed numbers commit on Enter or on leaving the field and Escape puts back the recipe's
// value, as the table's do; every change goes through the recipes' history.
import { $ } from '../page/status_line.js';
import { TypedField } from '../page/typed_field.js';
import { keepFocusedWholeInView } from '../page/whole_in_view.js';

const kThumbnailSide = 64;

// A setting's thousandths as the recipe file writes them: 720 as "0.72".
export function thousandthsText(value) {
  const sign = value < 0 ? '-' : '';
  const whole = Math.trunc(Math.abs(value) / 1000);
  const fraction = String(Math.abs(value) % 1000)
    .padStart(3, '0')
    .replace(/0+$/, '');
  return `${sign}${whole}${fraction ? `.${fraction}` : ''}`;
}

// A typed number as thousandths of `rule`, or { problem }. A decimal comma is taken as a point.
export function readSetting(rule, typed) {
  const text = typed.trim().replace(',', '.');
  if (!/^(\d+\.?\d*|\.\d+)$/.test(text)) return { problem: `${JSON.stringify(typed)} is not a number` };
  const value = Math.round(Number(text) * 1000);
  const range = `${thousandthsText(rule.least)} to ${thousandthsText(rule.most)}`;
  if (value < rule.least || value > rule.most) return { problem: `${typed} is outside ${range}` };
  if (value % rule.step !== 0) {
    return { problem: `${typed} is not ${rule.step === 2000 ? 'an even number' : 'a whole number'}` };
  }
  return { value };
}

// The number field of a setting of the chosen texture.
class SettingField extends TypedField {
  constructor(panel, rule) {
    super(`texture ${panel.slot}: ${rule.word}`);
    Object.assign(this, { panel, rule, slot: panel.slot });
  }

  held() {
    return thousandthsText(this.panel.row()[this.rule.word]);
  }
  read(text) {
    return readSetting(this.rule, text);
  }
  take(value) {
    this.panel.change({ [this.rule.word]: value });
  }
  refused(problem) {
    return `texture ${this.slot}, ${this.rule.word}: ${problem}; it keeps ${this.held()}`;
  }
}

export class TexturePanel {
  // `history` holds the four recipes as rows; `pictureOf(slot)` the
  // URL a slot's choice shows.
  constructor({ maker, history, pictureOf }) {
    Object.assign(this, { maker, history, pictureOf, slot: 0, fields: [], shownShape: null });
    this.root = $('texture-panel');
    keepFocusedWholeInView(this.root);
    const shapes = $('texture-shape');
    for (const shape of maker.rules.shapes) shapes.append(new Option(shape.name, shape.word));
    for (const size of maker.rules.sizes) $('texture-size').append(new Option(`${size} × ${size}`, String(size)));
    shapes.addEventListener('change', () => {
      const shape = maker.shape(shapes.value);
      this.change({ shape: shape.word, ...shape.defaults });
    });
    $('texture-size').addEventListener('change', () => this.change({ size: Number($('texture-size').value) }));
    for (const input of this.root.querySelectorAll('input[name=texture-slot]')) {
      input.addEventListener('change', () => this.choose(Number(input.value)));
    }
  }

  row() {
    return this.history.rows[this.slot];
  }

  change(fields) {
    this.history.change(this.slot, fields);
  }

  choose(slot) {
    this.commit();
    this.slot = slot;
    this.shownShape = null;
    this.show();
  }

  // The field being typed in, committed.
  commit() {
    for (const field of this.fields) field.commit();
  }
  has(element) {
    return this.root.contains(element);
  }

  // The controls of the chosen texture's shape, each showing the recipe.
  show() {
    const row = this.row();
    this.root.querySelector(`input[name=texture-slot][value="${this.slot}"]`).checked = true;
    for (let slot = 0; slot < this.history.rows.length; slot++)
      $(`texture-slot-picture-${slot}`).src = this.pictureOf(slot);
    $('texture-shape').value = row.shape;
    $('texture-size').value = String(row.size);
    if (this.shownShape !== `${this.slot}:${row.shape}`) this.build(row);
    for (const field of this.fields) field.show();
    for (const slider of this.sliders) slider.value = String(row[slider.dataset.setting]);
    $('undo-texture').disabled = this.history.undo.length === 0;
    $('redo-texture').disabled = this.history.redo.length === 0;
  }

  build(row) {
    this.shownShape = `${this.slot}:${row.shape}`;
    const list = $('texture-settings');
    list.replaceChildren();
    this.fields = [];
    this.sliders = [];
    for (const word of this.maker.shape(row.shape).settings) {
      const rule = this.maker.setting(word);
      const line = document.createElement('div');
      line.className = 'texture-setting';
      const name = document.createElement('span');
      name.className = 'setting-name';
      name.textContent = word;
      name.title = rule.meaning;
      const slider = document.createElement('input');
      Object.assign(slider, { type: 'range', min: rule.least, max: rule.most, step: rule.step });
      slider.dataset.setting = word;
      slider.setAttribute('aria-label', `texture ${this.slot}: ${word} slider`);
      slider.title = rule.meaning;
      slider.addEventListener('input', () => this.change({ [word]: Number(slider.value) }));
      const field = new SettingField(this, rule);
      this.fields.push(field);
      this.sliders.push(slider);
      line.append(name, slider, field.input);
      list.append(line);
    }
  }
}

// A slot's texture as the renderer takes it, and a small picture of it for the choices.
export function textureImages(brightness, size) {
  const rgba = new Uint8ClampedArray(size * size * 4);
  for (let i = 0; i < size * size; i++) {
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = brightness[i];
    rgba[4 * i + 3] = 255;
  }
  const picture = new ImageData(rgba, size, size);
  const full = document.createElement('canvas');
  full.width = full.height = size;
  full.getContext('2d').putImageData(picture, 0, 0);
  const small = document.createElement('canvas');
  small.width = small.height = kThumbnailSide;
  const context = small.getContext('2d');
  context.imageSmoothingQuality = 'high';
  context.drawImage(full, 0, 0, kThumbnailSide, kThumbnailSide);
  return { picture, url: small.toDataURL('image/png') };
}
