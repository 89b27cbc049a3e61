// A renderer that draws as Direct3D 9 does for pre-transformed vertices, on WebGL: pixel
// centres on whole coordinates, the diffuse colour modulating the texture, fog from the
// specular alpha, and the blend, depth and fog render states by their Direct3D numbers.
import { RS, BLEND } from '../direct3d.js';
import { flareTextureIndex } from './flare_textures.js';
import { kBytesPerVertex, makeProgram, bindVertexLayout, makeTexture } from './webgl_program.js';

// Direct3D's defaults for the states this renderer reads.
const kDefaultStates = [
  [RS.ZENABLE, 1],
  [RS.ZWRITEENABLE, 1],
  [RS.ALPHABLENDENABLE, 0],
  [RS.SRCBLEND, BLEND.ONE],
  [RS.DESTBLEND, BLEND.ZERO],
  [RS.FOGENABLE, 0],
  [RS.FOGCOLOR, 0],
];
const kMostVertices = 3 * 4096;
// The batch that samples the backdrop, a picture behind everything the host draws.
const kBackdropBatch = -2;
const kOpaqueWhite = 0xffffffff;
const kNoFog = 0xff000000;

class WebGLRenderer {
  // `textures`: the four flare pictures (images), by the digit of their names. A context the
  // browser loses (a driver reset) is made again when it is restored: `lost()` and
  // `restored()` are told.
  constructor(canvas, textures, { lost = () => {}, restored = () => {} } = {}) {
    this.told = { lost, restored };
    this.width = canvas.width;
    this.height = canvas.height;
    this.data = new ArrayBuffer(kMostVertices * kBytesPerVertex);
    this.floats = new Float32Array(this.data);
    this.bytes = new Uint8Array(this.data);
    this.count = 0;
    this.pictures = [...textures];
    this.backdropPicture = null;
    this.states = new Map(kDefaultStates);
    this.batchTexture = null;
    this.drawOn(canvas);
    const gl = this.gl;
    this.blendFactors = new Map([
      [BLEND.ZERO, gl.ZERO],
      [BLEND.ONE, gl.ONE],
      [BLEND.SRCCOLOR, gl.SRC_COLOR],
      [BLEND.INVSRCCOLOR, gl.ONE_MINUS_SRC_COLOR],
      [BLEND.SRCALPHA, gl.SRC_ALPHA],
      [BLEND.INVSRCALPHA, gl.ONE_MINUS_SRC_ALPHA],
    ]);
  }

  // Draws on `canvas` from now on, through a context of its own, with everything this one
  // shows: a lost context that the browser does not give back is left for a new canvas.
  drawOn(canvas) {
    const gl = canvas.getContext('webgl', {
      antialias: false,
      preserveDrawingBuffer: true,
      alpha: false,
      premultipliedAlpha: false,
    });
    if (!gl || gl.isContextLost()) throw new Error('this browser gives the page no WebGL');
    this.canvas = canvas;
    this.gl = gl;
    this.count = 0;
    this.build();
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();
      if (canvas !== this.canvas) return;
      this.count = 0;
      this.told.lost();
    });
    canvas.addEventListener('webglcontextrestored', () => {
      if (canvas !== this.canvas) return;
      this.build();
      this.told.restored();
    });
  }

  // The program, the buffer and the textures, as a new context needs them.
  build() {
    const gl = this.gl;
    const program = makeProgram(gl, this.width, this.height);
    this.uniform = (name) => gl.getUniformLocation(program, name);
    this.buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
    gl.bufferData(gl.ARRAY_BUFFER, this.data.byteLength, gl.DYNAMIC_DRAW);
    bindVertexLayout(gl, program);
    gl.viewport(0, 0, this.width, this.height);
    gl.disable(gl.CULL_FACE);
    gl.depthFunc(gl.LEQUAL);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    this.textures = this.pictures.map((image) => makeTexture(gl, image));
    this.backdrop = null;
    if (this.backdropPicture) this.setBackdrop(this.backdropPicture);
  }

  // `picture` as the flare texture `slot` from now on.
  setTexture(slot, picture) {
    this.flush();
    this.gl.deleteTexture(this.textures[slot]);
    this.pictures[slot] = picture;
    this.textures[slot] = makeTexture(this.gl, picture);
  }

  // Whether the browser took the context away: nothing is drawn until it gives it back.
  isLost() {
    return this.gl.isContextLost();
  }

  // The largest picture's side a texture takes here.
  largestPicture() {
    return this.gl.getParameter(this.gl.MAX_TEXTURE_SIZE) || 0;
  }

  // The GPU's name for itself, to tell a software rasteriser from a fallback.
  rendererName() {
    const info = this.gl.getExtension('WEBGL_debug_renderer_info');
    return info ? this.gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : this.gl.getParameter(this.gl.RENDERER);
  }

  // Draws into a picture of `width` x `height` pixels from now on.
  resize(width, height) {
    this.flush();
    this.width = width;
    this.height = height;
    this.gl.viewport(0, 0, width, height);
    this.gl.uniform2f(this.uniform('size'), width, height);
  }

  // `picture` (an image no larger than largestPicture(), or null for none) shown by
  // DrawBackdrop; '' when it is, else why not.
  setBackdrop(picture) {
    const gl = this.gl;
    if (this.backdrop) gl.deleteTexture(this.backdrop.texture);
    this.backdrop = null;
    this.backdropPicture = picture;
    if (!picture) return '';
    while (gl.getError() !== gl.NO_ERROR && !gl.isContextLost());
    const texture = makeTexture(gl, picture);
    const error = gl.getError();
    if (error !== gl.NO_ERROR && !gl.isContextLost()) {
      gl.deleteTexture(texture);
      this.backdropPicture = null;
      return `the graphics card does not take it (WebGL error ${error})`;
    }
    this.backdrop = { texture, aspect: picture.width / picture.height };
    return '';
  }

  // The backdrop over the whole picture, its middle scaled to cover it, without depth, blend
  // or fog; the host's states stay as they were.
  DrawBackdrop() {
    if (!this.backdrop) return;
    this.flush();
    const view = this.width / this.height;
    const keepU = Math.min(1, view / this.backdrop.aspect);
    const keepV = Math.min(1, this.backdrop.aspect / view);
    const [u0, u1, v0, v1] = [(1 - keepU) / 2, (1 + keepU) / 2, (1 - keepV) / 2, (1 + keepV) / 2];
    const corner = (x, y, u, v) => ({ x, y, z: 0, diffuse: kOpaqueWhite, specular: kNoFog, u, v });
    const [a, b, c, d] = [
      corner(0, 0, u0, v0),
      corner(this.width, 0, u1, v0),
      corner(this.width, this.height, u1, v1),
      corner(0, this.height, u0, v1),
    ];
    const states = this.states;
    this.states = new Map([
      [RS.ZENABLE, 0],
      [RS.ZWRITEENABLE, 0],
      [RS.ALPHABLENDENABLE, 0],
      [RS.FOGENABLE, 0],
    ]);
    this.batchTexture = kBackdropBatch;
    for (const v of [a, b, c, a, c, d]) this.addVertex(v);
    this.flush();
    this.states = states;
  }

  LoadTexture(name) {
    return flareTextureIndex(name, this.textures.length);
  }

  SetRenderState(state, value) {
    if (this.states.get(state) !== value) this.flush();
    this.states.set(state, value >>> 0);
    return 0;
  }

  GetRenderState(state) {
    return this.states.get(state) || 0;
  }

  DrawTriangle(vertices, texture) {
    const sampled = texture >= 0 && texture < this.textures.length ? texture : -1;
    if (sampled !== this.batchTexture || this.count + 3 > kMostVertices) this.flush();
    this.batchTexture = sampled;
    for (const v of vertices) this.addVertex(v);
    return 0;
  }

  addVertex(v) {
    const at = this.count * kBytesPerVertex;
    const word = at / 4;
    this.floats[word] = v.x;
    this.floats[word + 1] = v.y;
    this.floats[word + 2] = v.z;
    // 0xAARRGGBB as r g b a bytes, and the fog factor from the specular alpha.
    this.bytes[at + 12] = (v.diffuse >>> 16) & 0xff;
    this.bytes[at + 13] = (v.diffuse >>> 8) & 0xff;
    this.bytes[at + 14] = v.diffuse & 0xff;
    this.bytes[at + 15] = v.diffuse >>> 24;
    this.bytes[at + 16] = v.specular >>> 24;
    this.floats[word + 5] = v.u;
    this.floats[word + 6] = v.v;
    this.count++;
  }

  BeginFrame(r, g, b) {
    const gl = this.gl;
    this.states = new Map(kDefaultStates);
    gl.depthMask(true);
    gl.clearColor(r / 255, g / 255, b / 255, 1);
    gl.clearDepth(1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  }

  EndFrame() {
    this.flush();
  }

  flush() {
    if (this.count === 0) return;
    const gl = this.gl;
    const state = (s) => this.states.get(s) || 0;
    if (state(RS.ZENABLE)) gl.enable(gl.DEPTH_TEST);
    else gl.disable(gl.DEPTH_TEST);
    gl.depthMask(state(RS.ZWRITEENABLE) !== 0);
    if (state(RS.ALPHABLENDENABLE)) {
      gl.enable(gl.BLEND);
      const factor = (value) => (this.blendFactors.has(value) ? this.blendFactors.get(value) : gl.ONE);
      gl.blendFunc(factor(state(RS.SRCBLEND)), factor(state(RS.DESTBLEND)));
    } else {
      gl.disable(gl.BLEND);
    }
    const fog = state(RS.FOGCOLOR);
    gl.uniform1i(this.uniform('fogged'), state(RS.FOGENABLE) ? 1 : 0);
    gl.uniform3f(this.uniform('fogColour'), ((fog >>> 16) & 255) / 255, ((fog >>> 8) & 255) / 255, (fog & 255) / 255);
    const texture = this.batchTexture === kBackdropBatch ? this.backdrop.texture : this.textures[this.batchTexture];
    gl.uniform1i(this.uniform('textured'), texture ? 1 : 0);
    if (texture) {
      gl.activeTexture(gl.TEXTURE0);
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.uniform1i(this.uniform('picture'), 0);
    }
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, new Uint8Array(this.data, 0, this.count * kBytesPerVertex));
    gl.drawArrays(gl.TRIANGLES, 0, this.count);
    this.count = 0;
  }
}

export { WebGLRenderer };
