// A renderer that draws as Direct3D 9 does for pre-transformed vertices, on WebGL: pixel
// centres on whole coordinates, the diffuse colour modulating the texture, fog from the
// specular alpha, and the blend, depth and fog render states by their Direct3D numbers.
(function (exports) {
  'use strict';

  const { RS, BLEND } = typeof module !== 'undefined' ? require('./world.js') : window.World;
  // Direct3D's defaults for the states this renderer reads.
  const kDefaultStates = [[RS.ZENABLE, 1], [RS.ZWRITEENABLE, 1], [RS.ALPHABLENDENABLE, 0], [RS.SRCBLEND, BLEND.ONE],
    [RS.DESTBLEND, BLEND.ZERO], [RS.FOGENABLE, 0], [RS.FOGCOLOR, 0]];
  // Direct3D 9 samples a pre-transformed pixel at its whole coordinates, WebGL at its middle.
  // Half a pixel less one of the rasteriser's sub-pixel steps keeps an edge through a pixel
  // centre on Direct3D's side: 1/16 on SwiftShader (4 sub-pixel bits); on llvmpipe (8 bits)
  // 1/64, as 1/256 loses its top row.
  const kHalfPixel = 0.5;
  const kFewestSubpixelBits = 4;
  const kMostSubpixelBits = 6;
  const kBytesPerVertex = 28; // x y z, r g b a, fog and three spare bytes, u v
  const kMostVertices = 3 * 4096;
  const kContract = typeof module !== 'undefined' ? require('../../host/dll_contract.json') : window.DllContract;
  // The texture names the module asks for: the contract's format with its number.
  const [kTextureNameStart, kTextureNameEnd] = kContract.textureNameFormat.split('%d');

  // The texture of a name the module asks for, 0 to `count` - 1, or -1 for any other name.
  function flareTextureIndex(name, count) {
    if (typeof name !== 'string' || !name.startsWith(kTextureNameStart) || !name.endsWith(kTextureNameEnd)) return -1;
    const digits = name.slice(kTextureNameStart.length, name.length - kTextureNameEnd.length);
    return /^[0-9]$/.test(digits) && Number(digits) < count ? Number(digits) : -1;
  }
  // The batch that samples the backdrop, a picture behind everything the host draws.
  const kBackdropBatch = -2;
  const kOpaqueWhite = 0xffffffff;
  const kNoFog = 0xff000000;

  const vertexShader = `
    attribute vec3 position; attribute vec4 colour; attribute float fog; attribute vec2 texel;
    uniform vec2 size; uniform float shift;
    varying vec4 vColour; varying float vFog; varying vec2 vTexel;
    void main() {
      vec2 p = (position.xy + shift) / size;
      gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, position.z * 2.0 - 1.0, 1.0);
      vColour = colour; vFog = fog; vTexel = texel;
    }`;
  const fragmentShader = `
    precision highp float;
    uniform sampler2D picture; uniform bool textured; uniform bool fogged; uniform vec3 fogColour;
    varying vec4 vColour; varying float vFog; varying vec2 vTexel;
    void main() {
      vec4 c = vColour;
      if (textured) c.rgb *= texture2D(picture, vTexel).rgb;
      if (fogged) c.rgb = c.rgb * vFog + fogColour * (1.0 - vFog);
      gl_FragColor = c;
    }`;

  function compile(gl, type, source) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
    return shader;
  }

  // A picture as an RGB texture sampled bilinearly, clamped at its edges.
  function makeTexture(gl, image) {
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGB, gl.UNSIGNED_BYTE, image);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return texture;
  }

  class WebGLRenderer {
    // `textures`: the four flare pictures (images), by the digit of their names.
    constructor(canvas, textures) {
      const gl = canvas.getContext('webgl', { antialias: false, preserveDrawingBuffer: true, alpha: false,
        premultipliedAlpha: false });
      if (!gl) throw new Error('this browser gives the page no WebGL');
      this.gl = gl;
      this.width = canvas.width;
      this.height = canvas.height;
      const program = gl.createProgram();
      gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, vertexShader));
      gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragmentShader));
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
      gl.useProgram(program);
      this.uniform = (name) => gl.getUniformLocation(program, name);
      gl.uniform2f(this.uniform('size'), this.width, this.height);
      const subpixelBits = Math.min(kMostSubpixelBits, Math.max(kFewestSubpixelBits, gl.getParameter(gl.SUBPIXEL_BITS)));
      gl.uniform1f(this.uniform('shift'), kHalfPixel - 1 / 2 ** subpixelBits);
      this.data = new ArrayBuffer(kMostVertices * kBytesPerVertex);
      this.floats = new Float32Array(this.data);
      this.bytes = new Uint8Array(this.data);
      this.count = 0;
      this.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
      gl.bufferData(gl.ARRAY_BUFFER, this.data.byteLength, gl.DYNAMIC_DRAW);
      const attribute = (name, size, type, normalised, offset) => {
        const at = gl.getAttribLocation(program, name);
        gl.enableVertexAttribArray(at);
        gl.vertexAttribPointer(at, size, type, normalised, kBytesPerVertex, offset);
      };
      attribute('position', 3, gl.FLOAT, false, 0);
      attribute('colour', 4, gl.UNSIGNED_BYTE, true, 12);
      attribute('fog', 1, gl.UNSIGNED_BYTE, true, 16);
      attribute('texel', 2, gl.FLOAT, false, 20);
      gl.disable(gl.CULL_FACE);
      gl.depthFunc(gl.LEQUAL);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      this.textures = textures.map((image) => makeTexture(gl, image));
      this.states = new Map(kDefaultStates);
      this.batchTexture = null;
      this.backdrop = null;
      this.blendFactors = new Map([[BLEND.ZERO, gl.ZERO], [BLEND.ONE, gl.ONE], [BLEND.SRCCOLOR, gl.SRC_COLOR],
        [BLEND.INVSRCCOLOR, gl.ONE_MINUS_SRC_COLOR], [BLEND.SRCALPHA, gl.SRC_ALPHA],
        [BLEND.INVSRCALPHA, gl.ONE_MINUS_SRC_ALPHA]]);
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

    // `picture` (an image, or null for none) shown by DrawBackdrop.
    setBackdrop(picture) {
      const gl = this.gl;
      if (this.backdrop) gl.deleteTexture(this.backdrop.texture);
      this.backdrop = null;
      if (!picture) return;
      this.backdrop = { texture: makeTexture(gl, picture), aspect: picture.width / picture.height };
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
      const [a, b, c, d] = [corner(0, 0, u0, v0), corner(this.width, 0, u1, v0),
        corner(this.width, this.height, u1, v1), corner(0, this.height, u0, v1)];
      const states = this.states;
      this.states = new Map([[RS.ZENABLE, 0], [RS.ZWRITEENABLE, 0], [RS.ALPHABLENDENABLE, 0], [RS.FOGENABLE, 0]]);
      this.batchTexture = kBackdropBatch;
      for (const v of [a, b, c, a, c, d]) this.addVertex(v);
      this.flush();
      this.states = states;
    }

    LoadTexture(name) { return flareTextureIndex(name, this.textures.length); }

    SetRenderState(state, value) {
      if (this.states.get(state) !== value) this.flush();
      this.states.set(state, value >>> 0);
      return 0;
    }

    GetRenderState(state) { return this.states.get(state) || 0; }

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

    EndFrame() { this.flush(); }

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

  exports.WebGLRenderer = WebGLRenderer;
  exports.flareTextureIndex = flareTextureIndex;
})(typeof module !== 'undefined' ? module.exports : (window.WebGLRendererModule = {}));
