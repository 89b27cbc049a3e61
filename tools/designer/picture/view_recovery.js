// A WebGL context the browser takes away (a driver reset, a graphics card out of memory) is
// said; when the browser does not give it back, the author is offered a view made anew, on a
// new canvas with a context of its own, without a reload and so without losing anything.
import { $, say } from '../page/status_line.js';

// How long the browser is given to restore the context before the new view is offered.
const kRestoreWait = 3000;

export class ViewRecovery {
  constructor() {
    this.view = null; // told once the view exists
    this.waiting = 0;
    $('rebuild-view').addEventListener('click', () => this.rebuild());
  }

  lost() {
    say(
      'the graphics card stopped drawing the picture (its WebGL context is lost); it comes back ' +
        'when the browser gives the context back',
      true,
    );
    clearTimeout(this.waiting);
    this.waiting = setTimeout(() => this.offer(), kRestoreWait);
  }

  offer() {
    if (!this.view.renderer.isLost()) return;
    $('rebuild-view').hidden = false;
    say('the browser has not given the WebGL context back: "Rebuild the view" draws the picture anew', true);
  }

  restored() {
    clearTimeout(this.waiting);
    $('rebuild-view').hidden = true;
    this.shown('the picture is drawn again: the browser gave the WebGL context back');
  }

  rebuild() {
    const { view } = this;
    const old = view.canvas;
    const canvas = old.cloneNode(false);
    old.replaceWith(canvas);
    try {
      view.renderer.drawOn(canvas);
    } catch (error) {
      canvas.replaceWith(old);
      say(`the view cannot be rebuilt: ${error.message}; a reload of the page may bring it back`, true);
      return;
    }
    view.canvas = canvas;
    $('rebuild-view').hidden = true;
    canvas.focus();
    this.shown('the view is rebuilt: a new WebGL context draws the picture');
  }

  shown(text) {
    this.view.frame(0);
    this.view.wake();
    say(text);
  }
}
