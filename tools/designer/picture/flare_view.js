// The picture: the module's frame over the preview's world or a picture of the author's own,
// drawn through the host the module is instantiated with, the sun where the author put it and
// the square of the row being edited outlined.
import * as World from './world.js';
import { RS } from '../direct3d.js';
import { floatBits, bitsFloat } from '../table/float_bits.js';
import { kRestoring } from '../page/status_line.js';

const kSubsystemHandle = 0x5150;
const kMeteoId = 7;
const kModelId = 42;
// The longest time step a frame hands the module: a page in the background resumes calmly.
const kLongestStep = 100;
const kHighlightColour = 0xffd166;
// Where the sun starts: the preview's first still, high over the tower's left.
const kStartAt = { x: 0.45, y: 0.2 };
// Where no building is met: the ray reaches the sun.
const kRayMeetsNothing = 2;
// Frames of time in a row with the same fade after which the picture rests: drawn again only
// once something changes.
const kSettledFrames = 3;

export class FlareView {
  // `caption` shows each frame's figures; `status` is told only when the sun or the flare
  // changes, for a screen reader to say.
  constructor(canvas, renderer, caption, status) {
    this.canvas = canvas;
    this.renderer = renderer;
    this.drawing = renderer; // the renderer, or a broken one a test has planted
    this.caption = caption;
    this.status = status;
    this.camera = World.previewCamera(canvas.width, canvas.height);
    this.direction = World.directionAtScreen(this.camera, kStartAt.x * canvas.width, kStartAt.y * canvas.height);
    this.sunPosition = World.sunPosition(this.direction);
    this.sunVisible = false;
    this.backdrop = null; // { name } while a picture of the author's own is shown
    this.recording = null; // the frame's DrawTriangle calls and ray answers, while a test records
    this.editedRow = -1;
    this.enabled = true;
    this.running = true;
    this.entity = 0;
    this.fade = NaN;
    this.settled = 0; // frames of time in a row whose fade was the one before
    this.tick = null; // the animation frame's callback, while the view runs
    this.resting = false;
  }

  get sun() {
    return this.direction;
  }
  set sun(direction) {
    this.direction = direction;
    this.wake();
  }
  // The row whose square is outlined, -1 for none.
  get editing() {
    return this.editedRow;
  }
  set editing(row) {
    if (row !== this.editedRow) this.wake();
    this.editedRow = row;
  }

  // Something the picture shows changed: frames are drawn again until the fade settles.
  wake() {
    this.settled = 0;
    if (!this.resting || !this.tick) return;
    this.resting = false;
    this.last = performance.now();
    requestAnimationFrame(this.tick);
  }

  // The host the module calls: the preview's world, or nothing in the way over a backdrop.
  host() {
    return {
      LookupId: () => kModelId,
      FindEntity: () => kMeteoId,
      SendFlag: (code, target, zero, format, flag, value) => {
        this.sunVisible = value !== 0;
        return 0;
      },
      GetSubsystem: () => kSubsystemHandle,
      HasRenderer: () => true,
      HasCamera: () => true,
      LoadTexture: (name) => this.drawing.LoadTexture(name),
      DrawTriangle: (vertices, texture) => {
        if (this.recording) this.recording.triangles.push({ texture, words: vertices.map((v) => v.bits) });
        return this.drawing.DrawTriangle(vertices, texture);
      },
      SetRenderState: (state, value) => this.drawing.SetRenderState(state, value),
      GetRenderState: (state) => this.drawing.GetRenderState(state),
      RayTest: (ray) => {
        const ratio = this.backdrop
          ? kRayMeetsNothing
          : World.occlusionRatio(ray.from.map(bitsFloat), ray.to.map(bitsFloat));
        const bits = floatBits(ratio);
        if (this.recording) this.recording.rays.push(bits);
        return bits;
      },
    };
  }

  // The module, instantiated with `host()`, given the camera and an entity.
  start(flare) {
    this.flare = flare;
    flare.setCamera(this.camera);
    this.attach();
  }

  // A new entity, attached as the host attaches one.
  attach() {
    if (this.entity !== 0) this.flare.destroy(this.entity);
    this.entity = this.flare.create();
    if (this.entity === 0 || this.flare.init(this.entity) !== 1) throw new Error('the flare did not attach');
  }

  writeRows(rows) {
    this.flare.writeElements(this.entity, rows);
    this.wake();
  }

  enable(enabled) {
    this.enabled = enabled;
    this.flare.enable(this.entity, enabled);
    this.wake();
  }

  // '' when `picture` is shown behind the flare (or none, for null), else why not.
  setBackdrop(picture, name) {
    const problem = this.renderer.setBackdrop(picture);
    this.backdrop = picture && !problem ? { name, width: picture.width, height: picture.height } : null;
    this.wake();
    return problem;
  }

  frame(milliseconds) {
    const { flare, entity, drawing } = this;
    // Nothing is drawn, and nothing is said of the sun, until the browser gives WebGL back.
    if (this.renderer.isLost()) {
      this.caption.textContent = kRestoring;
      if (this.status.textContent !== kRestoring) this.status.textContent = kRestoring;
      return;
    }
    this.sunPosition = World.sunPosition(this.direction);
    flare.sendLight(entity, ...this.sunPosition);
    flare.setTimeStep(entity, milliseconds);
    drawing.BeginFrame(0, 0, 0);
    World.setHostStates(drawing);
    if (this.backdrop) drawing.DrawBackdrop();
    else World.drawWorld(drawing, this.camera, this.sunPosition);
    flare.render(entity);
    if (this.editedRow >= 0) this.outline(this.editedRow);
    drawing.EndFrame();
    const fade = bitsFloat(flare.exports.Fade(entity));
    if (milliseconds > 0) this.settled = Object.is(fade, this.fade) ? this.settled + 1 : 0;
    this.fade = fade;
    const [sun, flareState] = [this.sunVisible ? 'sun visible' : 'sun hidden', `flare ${this.enabled ? 'on' : 'off'}`];
    this.caption.textContent =
      `${sun}   fade ${fade.toFixed(2)}   ${flareState}` +
      (this.backdrop ? `   over ${this.backdrop.name}: nothing hides the sun` : '');
    const state = `${sun}, ${flareState}`;
    if (this.status.textContent !== state) this.status.textContent = state;
  }

  // A frame of lines around the square of the row being edited.
  outline(row) {
    const { renderer, flare } = this;
    const at = flare.exports.ElementSquare(this.entity, row) >>> 2;
    const [x, y, side] = new Float32Array(flare.memory().buffer, at * 4, 3);
    const h = Math.max(side / 2, 3);
    const vertex = (vx, vy) => ({
      x: vx,
      y: vy,
      z: 0,
      rhw: 1,
      diffuse: (0xff000000 | kHighlightColour) >>> 0,
      specular: 0xff000000,
      u: 0,
      v: 0,
    });
    const bar = (x0, y0, x1, y1) => {
      renderer.DrawTriangle([vertex(x0, y0), vertex(x1, y0), vertex(x1, y1)], -1);
      renderer.DrawTriangle([vertex(x0, y0), vertex(x1, y1), vertex(x0, y1)], -1);
    };
    World.setHostStates(renderer);
    renderer.SetRenderState(RS.FOGENABLE, 0);
    renderer.SetRenderState(RS.ZENABLE, 0);
    bar(x - h - 1, y - h - 1, x + h + 1, y - h);
    bar(x - h - 1, y + h, x + h + 1, y + h + 1);
    bar(x - h - 1, y - h, x - h, y + h);
    bar(x + h, y - h, x + h + 1, y + h);
  }

  // The picture at `width` x `height` drawing pixels: the module's viewport follows it.
  setDrawingSize(width, height) {
    const { canvas } = this;
    if (width === canvas.width && height === canvas.height) return;
    canvas.width = width;
    canvas.height = height;
    this.renderer.resize(width, height);
    this.camera = World.previewCamera(width, height);
    this.flare.setCamera(this.camera);
    this.frame(0);
    this.wake();
  }

  // A frame at every animation frame of the browser, with the time since the last, while running
  // and until the fade has settled; then none until something changes (wake).
  run() {
    this.last = performance.now();
    this.tick = (now) => {
      if (this.running) this.frame(Math.round(Math.min(Math.max(now - this.last, 0), kLongestStep)));
      this.last = now;
      if (this.running && this.settled >= kSettledFrames) this.resting = true;
      else requestAnimationFrame(this.tick);
    };
    this.frame(0);
    requestAnimationFrame(this.tick);
  }
}
