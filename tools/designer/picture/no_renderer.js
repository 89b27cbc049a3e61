// What the module draws through where the browser gives the page no WebGL: nothing, with the
// render states kept, so that the table, the files and the DLL still work.
import { flareTextureIndex } from './flare_textures.js';
import { WebGLRenderer } from './webgl_renderer.js';

export class NoRenderer {
  constructor(textureCount) {
    this.textureCount = textureCount;
    this.states = new Map();
  }

  rendererName() {
    return 'none';
  }
  resize() {}
  LoadTexture(name) {
    return flareTextureIndex(name, this.textureCount);
  }
  SetRenderState(state, value) {
    this.states.set(state, value >>> 0);
    return 0;
  }
  GetRenderState(state) {
    return this.states.get(state) || 0;
  }
  DrawTriangle() {
    return 0;
  }
  BeginFrame() {}
  EndFrame() {}
  largestPicture() {
    return 0;
  }
  isLost() {
    return false;
  }
  setTexture() {}
  setBackdrop() {
    return 'this browser gives the page no WebGL, so nothing is drawn';
  }
  DrawBackdrop() {}
}

// The WebGL renderer, or a NoRenderer and why there is no picture.
export function makeRenderer(canvas, textures, context) {
  try {
    return { renderer: new WebGLRenderer(canvas, textures, context), problem: '' };
  } catch (error) {
    return { renderer: new NoRenderer(textures.length), problem: error.message };
  }
}
