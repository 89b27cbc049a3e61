// The page's picture beside the software preview's: how far apart they are, read with the
// browser's own PNG reader (no PNG code of the tests' own).
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const kWidth = 640;
const kHeight = 360;
// The preview draws its caption bar over the bottom of the picture; the page writes it below.
const kCaptionBar = 16;
// Measured between the page and the software preview for the suns the tests use: on
// SwiftShader (Chromium) a mean of 0.043 to 0.056 levels, where the GPU's fixed-point
// blending and texture filtering round differently, and 0.010% to 0.015% of pixels more than
// 8 levels apart, on the buildings' edges; on llvmpipe (Firefox) a mean of 0.010 to 0.020 and
// 0.002% to 0.003%. Against that, blending left off gives a mean of 39.6 and
// 27.7% far pixels, each square drawn with the next texture a mean of 3.2 and 15.5%, a row
// 0.05 larger a mean of 0.75 and 5.4%.
const kFarDifference = 8;
const kMostMeanDifference = 0.15;
const kMostFarShare = 0.0005;

function run(program, args, how = {}) {
  const result = spawnSync(program, args, { encoding: 'latin1', maxBuffer: 1 << 28, ...how });
  if (result.error) throw new Error(`${program}: ${result.error.message}`);
  return result;
}

// Mean channel difference and share of far pixels between two RGB pictures, above the caption bar.
function compare(a, b) {
  let total = 0,
    far = 0;
  const pixels = kWidth * (kHeight - kCaptionBar);
  for (let i = 0; i < pixels; i++) {
    let largest = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a[i * 3 + c] - b[i * 3 + c]);
      total += d;
      largest = Math.max(largest, d);
    }
    if (largest > kFarDifference) far++;
  }
  const mean = total / (pixels * 3);
  const farShare = far / pixels;
  return {
    agrees: mean <= kMostMeanDifference && farShare <= kMostFarShare,
    text:
      `mean ${mean.toFixed(3)} (at most ${kMostMeanDifference}), far pixels ${(farShare * 100).toFixed(3)}% ` +
      `(at most ${kMostFarShare * 100}%)`,
  };
}

// The canvas, held at kWidth x kHeight, as RGB rows from the top.
async function pagePicture(page) {
  const rgba = Buffer.from(await page.evaluate(async () => (await window.designer).pixels()), 'base64');
  if (rgba.length !== kWidth * kHeight * 4) throw new Error("the page's picture is not held at 640x360");
  const rgb = Buffer.alloc(kWidth * kHeight * 3);
  for (let y = 0; y < kHeight; y++) {
    for (let x = 0; x < kWidth; x++) {
      const from = ((kHeight - 1 - y) * kWidth + x) * 4;
      rgba.copy(rgb, (y * kWidth + x) * 3, from, from + 3);
    }
  }
  return rgb;
}

// PNG bytes decoded by the browser's own PNG reader: { width, height, rgb } with RGB rows from
// the top.
async function decodedPng(page, bytes) {
  const decoded = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
      colorSpaceConversion: 'none',
      premultiplyAlpha: 'none',
    });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: bitmap.width, height: bitmap.height, rgb: btoa(text) };
  }, bytes.toString('base64'));
  return { width: decoded.width, height: decoded.height, rgb: Buffer.from(decoded.rgb, 'base64') };
}

// The software preview's still of the sun at `sun`, as RGB rows from the top, decoded by the
// browser's own PNG reader.
async function previewPicture(page, o, sun, extra = []) {
  const folder = path.join(o.work, `preview-${sun.join('_')}${extra.length ? '-own' : ''}`);
  const result = run(o.preview, ['--sun', sun.join(','), '--out', folder, ...extra]);
  if (result.status !== 0) throw new Error(`preview --sun ${sun}: ${result.stderr.trim()}`);
  const decoded = await decodedPng(page, fs.readFileSync(path.join(folder, 'sun.png')));
  if (decoded.width !== kWidth || decoded.height !== kHeight) throw new Error('the preview drew another size');
  return decoded.rgb;
}

// Pixels of `a` unlike `b`; with `colour`, only those of that colour.
function differingPixels(a, b, colour = null) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) {
    const differs = a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2];
    if (differs && (!colour || (a[i] === colour[0] && a[i + 1] === colour[1] && a[i + 2] === colour[2]))) n++;
  }
  return n;
}

module.exports = { kWidth, kHeight, run, compare, pagePicture, previewPicture, decodedPng, differingPixels };
