// The WebGL side of the page's renderer: the shaders that draw a pre-transformed vertex as
// Direct3D 9 does, the vertex lay-out they read, and the pictures as textures.
// Direct3D 9 samples a pre-transformed pixel at its whole coordinates, WebGL at its middle.
// Half a pixel less one of the rasteriser's sub-pixel steps keeps an edge through a pixel
// centre on Direct3D's side: 1/16 on SwiftShader (4 sub-pixel bits); on llvmpipe (8 bits)
// 1/64, as 1/256 loses its top row.
const kHalfPixel = 0.5;
const kFewestSubpixelBits = 4;
const kMostSubpixelBits = 6;
export const kBytesPerVertex = 28; // x y z, r g b a, fog and three spare bytes, u v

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
export function makeTexture(gl, image) {
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGB, gl.UNSIGNED_BYTE, image);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  return texture;
}

// The program the renderer draws with, in use, its vertices read from ARRAY_BUFFER.
export function makeProgram(gl, width, height) {
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, vertexShader));
  gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragmentShader));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
  gl.useProgram(program);
  gl.uniform2f(gl.getUniformLocation(program, 'size'), width, height);
  const subpixelBits = Math.min(kMostSubpixelBits, Math.max(kFewestSubpixelBits, gl.getParameter(gl.SUBPIXEL_BITS)));
  gl.uniform1f(gl.getUniformLocation(program, 'shift'), kHalfPixel - 1 / 2 ** subpixelBits);
  return program;
}

// The vertex lay-out: x y z, r g b a, fog and three spare bytes, u v.
export function bindVertexLayout(gl, program) {
  const attribute = (name, size, type, normalised, offset) => {
    const at = gl.getAttribLocation(program, name);
    gl.enableVertexAttribArray(at);
    gl.vertexAttribPointer(at, size, type, normalised, kBytesPerVertex, offset);
  };
  attribute('position', 3, gl.FLOAT, false, 0);
  attribute('colour', 4, gl.UNSIGNED_BYTE, true, 12);
  attribute('fog', 1, gl.UNSIGNED_BYTE, true, 16);
  attribute('texel', 2, gl.FLOAT, false, 20);
}
