// A renderer that hands every call to another but breaks one thing, as
// tools/lib/preview_world/faulty_renderer.cpp does for the native programs: for the tests that show a
// picture comparison catches a wrong renderer.
//   'not-additive'          blending never switched on (the native programs' fault of that name)
//   'next-texture'          each textured triangle drawn with the next texture
//   'depth-always-written'  depth written whatever the state says
import { RS } from '../direct3d.js';

const kFaults = ['not-additive', 'next-texture', 'depth-always-written'];

class FaultyRenderer {
  constructor(renderer, fault, textureCount) {
    if (!kFaults.includes(fault)) throw new Error(`no fault ${fault}: ${kFaults.join(', ')}`);
    this.renderer = renderer;
    this.fault = fault;
    this.textureCount = textureCount;
  }

  LoadTexture(name) {
    return this.renderer.LoadTexture(name);
  }

  SetRenderState(state, value) {
    if (this.fault === 'not-additive' && state === RS.ALPHABLENDENABLE) return this.renderer.SetRenderState(state, 0);
    if (this.fault === 'depth-always-written' && state === RS.ZWRITEENABLE)
      return this.renderer.SetRenderState(state, 1);
    return this.renderer.SetRenderState(state, value);
  }

  GetRenderState(state) {
    return this.renderer.GetRenderState(state);
  }

  DrawTriangle(vertices, texture) {
    const next = this.fault === 'next-texture' && texture >= 0 ? (texture + 1) % this.textureCount : texture;
    return this.renderer.DrawTriangle(vertices, next);
  }

  BeginFrame(r, g, b) {
    this.renderer.BeginFrame(r, g, b);
  }
  EndFrame() {
    this.renderer.EndFrame();
  }
  DrawBackdrop() {
    this.renderer.DrawBackdrop();
  }
}

export { FaultyRenderer };
