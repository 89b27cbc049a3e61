// What the page's tests drive: frames at fixed steps, the calls a frame makes, the picture, and
// the parts a test puts together on its own canvas.
import { RS } from '../direct3d.js';
import { floatBits } from '../table/float_bits.js';
import { shortestOf } from '../table/float_text.js';
import { projectWorld } from '../picture/world.js';
import { WebGLRenderer } from '../picture/webgl_renderer.js';
import { FaultyRenderer } from './faulty_renderer.js';
import { copyRows } from '../table/element_table.js';
import { asBytes } from '../page/bytes.js';

const radians = (degrees) => Math.fround((degrees * Math.PI) / 180);

export function testHooks({ view, history, size, builtIn, textureCount, recipes }) {
  const { renderer } = view;
  return {
    parts: { WebGLRenderer, FaultyRenderer, RS, shortestOf },
    rendererName: () => renderer.rendererName(),
    largestPicture: () => renderer.largestPicture(),
    // What a driver reset does to the page, and undoes: WEBGL_lose_context.
    contextLoss: () => renderer.gl.getExtension('WEBGL_lose_context'),
    contextLost: () => renderer.isLost(),
    pause: () => {
      view.running = false;
    },
    resume: () => {
      view.running = true;
      view.wake();
    },
    camera: () => view.camera,
    // The WebGL draw calls the page makes in the next `milliseconds`.
    countDraws: async (milliseconds) => {
      const gl = renderer.gl;
      const draw = gl.drawArrays;
      let count = 0;
      gl.drawArrays = function (...values) {
        count++;
        return draw.apply(this, values);
      };
      await new Promise((done) => setTimeout(done, milliseconds));
      gl.drawArrays = draw;
      return count;
    },
    rows: () => copyRows(history.rows),
    textureRecipes: () => copyRows(recipes.history.rows),
    // Texture `slot` as the PNG file "Save PNG files" gives, base64.
    texturePng: (slot) => btoa(asBytes(recipes.maker.png(recipes.recipes(), slot).buffer)),
    builtInRows: () => copyRows(builtIn),
    sunOnScreen: () => projectWorld(view.camera, view.sunPosition),
    drawFrame: () => view.frame(0),
    holdSize: (width, height) => size.hold(width, height),
    // The sun at azimuth and elevation in degrees, then `frames` frames of `milliseconds`.
    showSun: (azimuth, elevation, frames, milliseconds) => {
      view.sun = { azimuth: radians(azimuth), elevation: radians(elevation) };
      for (let i = 0; i < frames; i++) view.frame(milliseconds);
    },
    // Frames as `showSun` draws them, each with the light, the ray answers and the triangles.
    recordFrames: (frames, milliseconds) => {
      const recorded = [];
      for (let i = 0; i < frames; i++) {
        view.recording = { triangles: [], rays: [] };
        view.frame(milliseconds);
        recorded.push({ light: view.sunPosition.map(floatBits), milliseconds, ...view.recording });
        view.recording = null;
      }
      return recorded;
    },
    // A new entity with the current table, as a host that loads its world again.
    restart: () => {
      view.attach();
      view.writeRows(history.rows);
      if (!view.enabled) view.enable(false);
    },
    plantFault: (fault) => {
      view.drawing = fault ? new FaultyRenderer(renderer, fault, textureCount) : renderer;
    },
    pixels: () => {
      const { gl, canvas } = renderer;
      const data = new Uint8Array(canvas.width * canvas.height * 4);
      gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, data);
      return btoa(asBytes(data.buffer));
    },
  };
}
