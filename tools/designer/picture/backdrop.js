// A picture of the author's own behind the flare, in place of the preview's world: a PNG or a
// JPEG the browser reads. Nothing of it goes into the table or the DLL.
import { $, say, kRestoring } from '../page/status_line.js';
import { pictureFileProblem, namedAsPicture } from './picture_file.js';
import { kAspect, kLargestWidth } from './picture_size.js';

// The largest backdrop kept: the most pixels the view draws. A larger one only costs the
// graphics card memory, and a software renderer loses its context over one of 9000x9000.
const kMostBackdropPixels = kLargestWidth * Math.round(kLargestWidth / kAspect);

// `picture` scaled down to at most `largest` pixels on its longer side and `most` pixels in
// all, when it is larger (and a largest is known).
export function fitted(picture, largest, most = Infinity) {
  const scale = Math.min(
    largest / Math.max(picture.width, picture.height),
    Math.sqrt(most / (picture.width * picture.height)),
  );
  if (!largest || scale >= 1) return picture;
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.floor(picture.width * scale));
  canvas.height = Math.max(1, Math.floor(picture.height * scale));
  canvas.getContext('2d').drawImage(picture, 0, 0, canvas.width, canvas.height);
  return canvas;
}

async function openBackdrop(view, chosen) {
  if (view.renderer.isLost()) {
    say(`${chosen.name}: ${kRestoring}; open the picture again once it is back`, true);
    return;
  }
  const card = view.renderer.largestPicture();
  if (card === 0) {
    say(`${chosen.name}: this browser gives the page no WebGL, so no picture is drawn; the picture is unchanged`, true);
    return;
  }
  let picture;
  try {
    if (!namedAsPicture(chosen)) throw new Error('');
    // A file cut short or damaged is refused whole: a browser draws what it could read of it.
    const problem = pictureFileProblem(new Uint8Array(await chosen.arrayBuffer()));
    if (problem && problem !== 'not a PNG or JPEG picture') {
      say(`${chosen.name}: ${problem}; the picture is unchanged`, true);
      return;
    }
    if (problem) throw new Error(problem);
    picture = await createImageBitmap(chosen);
  } catch (error) {
    say(`${chosen.name}: not a PNG or JPEG picture this browser can read; the picture is unchanged`, true);
    return;
  }
  const shown = fitted(picture, Math.min(card, kLargestWidth), kMostBackdropPixels);
  const [width, height] = [picture.width, picture.height];
  if (shown !== picture) picture.close();
  const problem = view.setBackdrop(shown, chosen.name);
  if (problem) {
    view.setBackdrop(null);
    $('built-in-world').disabled = true;
    say(`${chosen.name}: ${problem}; the built-in world is shown`, true);
    return;
  }
  $('built-in-world').disabled = false;
  const scaled =
    shown === picture
      ? ''
      : ` (${width}x${height} scaled to ${shown.width}x${shown.height}, ` +
        (card < kLargestWidth ? 'the largest picture this graphics card takes)' : 'the most the view draws)');
  say(`${chosen.name} behind the flare${scaled}; it is not saved into the table or the DLL`);
}

export function listenForBackdrop(view) {
  $('open-backdrop').addEventListener('click', () => $('backdrop').click());
  $('backdrop').addEventListener('change', () => {
    const chosen = $('backdrop').files[0];
    $('backdrop').value = '';
    if (chosen) openBackdrop(view, chosen);
  });
  $('built-in-world').addEventListener('click', () => {
    view.setBackdrop(null);
    $('built-in-world').disabled = true;
    say('the built-in world');
  });
}
