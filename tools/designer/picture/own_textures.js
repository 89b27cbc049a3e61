// The author's own flare textures, in place of the built-in four: shown in the picture and in
// each row's choices at once, and kept in this browser over a reload. The table and the DLL
// do not change: the host loads the textures, turned into its own format by its own tools.
import { $, say } from '../page/status_line.js';
import { fitted } from './backdrop.js';
import { decodeBase64 } from '../page/bytes.js';
import { pictureFileProblem, namedAsPicture } from './picture_file.js';

const kKey = 'lensflare-designer-textures';
const kSlots = 4;
// A file named for its slot goes there, as the kit's lensflare0.png to lensflare3.png do.
const kSlotName = /^lensflare([0-3])\.[a-z]+$/i;
// The largest side a texture is kept at: a flare's square is never drawn larger than the view
// is high, and a larger one only costs the graphics card memory.
const kLargestTexture = 2048;

function readAsDataUrl(file) {
  return new Promise((done, failed) => {
    const reader = new FileReader();
    reader.onload = () => done(reader.result);
    reader.onerror = () => failed(reader.error);
    reader.readAsDataURL(file);
  });
}

class Broken extends Error {}

// The picture at the data URL `url`, decoded whole: a file cut short or damaged is refused
// before a browser draws what it could read of it.
async function decoded(url) {
  const comma = url.indexOf(',');
  const problem =
    url.startsWith('data:') && url.slice(0, comma).endsWith(';base64')
      ? pictureFileProblem(decodeBase64(url.slice(comma + 1)))
      : 'not a PNG or JPEG picture';
  if (problem) throw new Broken(problem);
  const image = new Image();
  image.src = url;
  await image.decode();
  return image;
}

// The slot of each file chosen: its own by its name, else the next one no file named.
function slotsOf(files) {
  const named = files.map((file) => kSlotName.exec(file.name));
  const free = [...Array(kSlots).keys()].filter((slot) => !named.some((m) => m && Number(m[1]) === slot));
  return named.map((m) => (m ? Number(m[1]) : free.shift()));
}

export class OwnTextures {
  // `builtIn`: the four built-in pictures' URLs. `show(slot, url, picture)` puts a picture in
  // a slot everywhere it is seen.
  constructor(builtIn, largest, show) {
    Object.assign(this, { builtIn, largest, show });
    this.own = Array(kSlots).fill(null); // { name, url } of each slot of the author's own
    // Whether the textures made in the page are the built-in ones, so that "Built-in textures"
    // has nothing more to give back.
    this.recipesBuiltIn = () => true;
  }

  // The author's file of `slot` given up, for the texture made in the page.
  drop(slot) {
    this.own[slot] = null;
    this.keep();
    this.showState();
  }

  // The textures kept from before a reload.
  async restore() {
    let kept = null;
    try {
      kept = JSON.parse(window.localStorage.getItem(kKey));
    } catch (error) {
      kept = null;
    }
    if (!Array.isArray(kept) || kept.length !== kSlots) return;
    const lost = [];
    for (let slot = 0; slot < kSlots; slot++) {
      const texture = kept[slot];
      if (!texture || typeof texture.name !== 'string' || typeof texture.url !== 'string') continue;
      try {
        await this.put(slot, texture.name, texture.url);
      } catch (error) {
        this.own[slot] = null;
        lost.push(`${texture.name}, texture ${slot}, was kept from before, but this browser cannot read it now`);
      }
    }
    if (lost.length > 0) {
      // Kept no longer, so that the next reload does not say it again.
      const unkept = this.keep();
      const instead =
        lost.length === 1
          ? 'the built-in texture is shown in its place; open the file again to use it'
          : 'the built-in textures are shown in their places; open the files again to use them';
      say([...lost, instead, unkept].filter((line) => line !== '').join('\n'), true);
    }
    this.showState();
  }

  async put(slot, name, url) {
    const picture = fitted(await decoded(url), Math.min(this.largest(), kLargestTexture));
    this.own[slot] = { name, url };
    this.show(slot, url, picture);
  }

  async open(chosen) {
    const files = [...chosen].slice(0, kSlots);
    const slots = slotsOf(files);
    const done = [];
    const refused = [];
    for (let i = 0; i < files.length; i++) {
      const file = files[i];
      try {
        if (!namedAsPicture(file)) throw new Error('');
        await this.put(slots[i], file.name, await readAsDataUrl(file));
        done.push(`${file.name} is texture ${slots[i]}`);
      } catch (error) {
        const broken = error instanceof Broken && error.message !== 'not a PNG or JPEG picture';
        refused.push(
          `${file.name}: ${broken ? `${error.message}, so it is not taken` : 'not a PNG or JPEG picture this browser can read'}`,
        );
      }
    }
    if (chosen.length > kSlots) refused.push(`only the first ${kSlots} files are taken`);
    const kept = this.keep();
    const said = [...done, ...refused];
    if (done.length > 0) said.push('the table and the DLL are unchanged: the host loads the textures');
    if (kept) said.push(kept);
    say(said.join('\n'), refused.length > 0 || kept !== '');
    this.showState();
  }

  useBuiltIn() {
    for (let slot = 0; slot < kSlots; slot++) {
      if (this.own[slot]) this.show(slot, this.builtIn[slot], null);
    }
    this.own.fill(null);
    this.keep();
    this.showState();
    say('the built-in textures');
  }

  // '' when the textures are kept over a reload, else why not.
  keep() {
    try {
      if (this.own.every((texture) => !texture)) window.localStorage.removeItem(kKey);
      else window.localStorage.setItem(kKey, JSON.stringify(this.own));
      return '';
    } catch (error) {
      return (
        `these textures are shown but not kept over a reload: the browser's storage for this page is full ` +
        `(${error.message || error})`
      );
    }
  }

  showState() {
    $('built-in-textures').disabled = this.own.every((texture) => !texture) && this.recipesBuiltIn();
  }
}
