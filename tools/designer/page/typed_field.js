// A number field that is the author's while they type: Enter or leaving it commits what is
// typed, Escape puts back the value held, and a value its reader refuses is said, marked and
// replaced by the value held. A subclass gives `held()` (the text of the value held),
// `read(text)` ({ value } or { problem }), `take(value)` and `refused(problem)` (the words said).
import { say } from './status_line.js';

// The field of each input element, for a command to find the one being typed in.
const fields = new WeakMap();

export class TypedField {
  constructor(name, className = '') {
    this.typing = false;
    const input = document.createElement('input');
    Object.assign(input, { type: 'text', inputMode: 'decimal', spellcheck: false, autocomplete: 'off' });
    input.className = `number ${className}`.trim();
    input.setAttribute('aria-label', name);
    input.addEventListener('input', () => {
      this.typing = true;
      this.markRefused(false);
    });
    input.addEventListener('change', () => this.commit());
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') this.commit();
      if (event.key === 'Escape' && this.typing) {
        event.preventDefault();
        this.cancel();
      }
    });
    this.input = input;
    fields.set(input, this);
  }

  // The field of `element`, or undefined when it is none.
  static of(element) {
    return element ? fields.get(element) : undefined;
  }

  // The value held, unless the author is typing.
  show() {
    if (!this.typing) this.input.value = this.held();
  }

  commit() {
    if (!this.typing) return;
    this.typing = false;
    const { input } = this;
    if (input.value === this.held()) return;
    const read = this.read(input.value);
    if (read.problem) {
      say(this.refused(read.problem), true);
      input.value = this.held();
      this.markRefused(true);
      return;
    }
    this.markRefused(false);
    say('');
    this.take(read.value);
    input.value = this.held();
  }

  cancel() {
    this.typing = false;
    this.input.value = this.held();
    this.markRefused(false);
  }

  markRefused(refused) {
    this.input.classList.toggle('refused', refused);
    if (refused) this.input.setAttribute('aria-invalid', 'true');
    else this.input.removeAttribute('aria-invalid');
  }
}
