// A picture of the author's own behind the flare, in place of the preview's world: a PNG or a
// JPEG the browser reads. Nothing of it goes into the table or the DLL.
import { $, say } from './messages.js';

const kPictureType = /^image\/(png|jpeg)$/;
const kPictureName = /\.(png|jpe?g)$/i;

async function openBackdrop(view, chosen) {
  let picture;
  try {
    if (!kPictureType.test(chosen.type) && !kPictureName.test(chosen.name)) throw new Error('');
    picture = await createImageBitmap(chosen);
  } catch (error) {
    say(`${chosen.name}: not a PNG or JPEG picture this browser can read; the picture is unchanged`, true);
    return;
  }
  view.setBackdrop(picture, chosen.name);
  $('built-in-world').disabled = false;
  say(`${chosen.name} behind the flare; it is not saved into the table or the DLL`);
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
