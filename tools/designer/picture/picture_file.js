// Whether a file the author opens as a picture is one whole: a browser decodes what it can of
// a PNG cut short or one whose data is damaged, and draws the rest as nothing, or as white.
// PNG: the signature, every chunk inside the file with its CRC right, ending with IEND. JPEG:
// the start-of-image marker, and the end-of-image marker last (zeros after it are padding).
const kPictureType = /^image\/(png|jpeg)$/;
const kPictureName = /\.(png|jpe?g)$/i;
const kPngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const kChunkOverhead = 12; // length, type and CRC around a chunk's data
const kCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes, start, end) {
  let c = 0xffffffff;
  for (let i = start; i < end; i++) c = kCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function pngProblem(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = kPngSignature.length;
  for (;;) {
    if (at + kChunkOverhead > bytes.length) return 'the PNG file is cut short';
    const length = view.getUint32(at);
    const end = at + kChunkOverhead + length;
    if (end > bytes.length) return 'the PNG file is cut short';
    if (view.getUint32(end - 4) !== crc32(bytes, at + 4, end - 4))
      return 'the PNG file is damaged: a checksum is wrong';
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    if (type === 'IEND') return '';
    at = end;
  }
}

function jpegProblem(bytes) {
  let last = bytes.length;
  while (last > 2 && bytes[last - 1] === 0) last--;
  return bytes[last - 2] === 0xff && bytes[last - 1] === 0xd9 ? '' : 'the JPEG file is cut short';
}

// '' for a whole PNG or JPEG file, else what is wrong with it.
export function pictureFileProblem(bytes) {
  if (kPngSignature.every((byte, i) => bytes[i] === byte)) return pngProblem(bytes);
  if (bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) return jpegProblem(bytes);
  return 'not a PNG or JPEG picture';
}

// Whether a file chosen is a PNG or a JPEG by its type or, where the browser gives none, its name.
export function namedAsPicture(file) {
  return kPictureType.test(file.type) || kPictureName.test(file.name);
}
