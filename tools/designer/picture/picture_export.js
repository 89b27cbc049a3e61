// The picture as drawn, saved as a PNG named after the table's file: at the view's size, or,
// over a picture of the author's own, at that picture's size.
import { download } from '../table/table_files.js';
import { say } from '../page/status_line.js';

const pngName = (tableName) => `${tableName.replace(/\.[^.]*$/, '')}.png`;

// The canvas's picture as PNG bytes, taken at once, before anything draws it again.
const pngOf = (canvas) => new Promise((done) => canvas.toBlob(done, 'image/png'));

export async function savePicture(view, tableName) {
  const { canvas, renderer } = view;
  if (renderer.largestPicture() === 0) {
    say('no picture to save: this browser gives the page no WebGL', true);
    return;
  }
  const [width, height] = [canvas.width, canvas.height];
  // The look, without the outline of the row being edited.
  const editing = view.editing;
  view.editing = -1;
  if (view.backdrop) view.setDrawingSize(view.backdrop.width, view.backdrop.height);
  view.frame(0);
  const taken = pngOf(canvas);
  view.setDrawingSize(width, height);
  view.editing = editing;
  view.frame(0);
  const [savedWidth, savedHeight] = view.backdrop ? [view.backdrop.width, view.backdrop.height] : [width, height];
  const png = await taken;
  if (!png) {
    say('the browser could not make a PNG of the picture', true);
    return;
  }
  const name = pngName(tableName);
  download(name, png, 'image/png');
  say(`saved the picture as ${name}, ${savedWidth}x${savedHeight}`);
}
