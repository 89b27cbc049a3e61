// Time of a frame of the web build in Node's V8, in the benchmarks' scene: viewport 1024 by 768,
// the light on screen at (900, 100), a host whose functions only answer. Drawn (17 squares,
// 34 triangles), hidden (the ray blocked, faded out) and disabled frames, the best of three runs.
//   node web-frame-time.mjs WASM
import fs from 'node:fs';
import { floatBits } from '../designer/float_bits.js';

const kFrames = 200000;
const kRuns = 3;

async function frameTime(wasm, kind) {
  let rayBits = floatBits(kind === 'hidden' ? 0.5 : 2);
  const host = {
    LookupId: () => 42,
    FindEntity: () => 7,
    SendFlag: () => 0,
    GetSubsystem: () => 0x5150,
    HasRenderer: () => 1,
    HasCamera: () => 1,
    LoadTexture: () => 0,
    DrawTriangle: () => 0,
    SetRenderState: () => 0,
    GetRenderState: () => 0,
    RayTest: () => rayBits,
  };
  const { instance } = await WebAssembly.instantiate(wasm, { host });
  const e = instance.exports;
  e.SetCameraViewport(0, 0, 1024, 768);
  e.SetCameraScale(floatBits(1));
  const entity = e.Create();
  e.Init(entity, 1);
  e.SendLight(entity, floatBits(388), floatBits(284), floatBits(512));
  e.SetTimeStep(entity, 400);
  e.Render(entity);
  e.Render(entity);
  if (kind === 'disabled') e.Enable(entity, 0);
  let best = Infinity;
  for (let run = 0; run < kRuns; run++) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < kFrames; i++) e.Render(entity);
    best = Math.min(best, Number(process.hrtime.bigint() - start) / kFrames);
  }
  return best;
}

(async () => {
  if (process.argv.length !== 3) throw new Error('usage: node web-frame-time.mjs WASM');
  const wasm = fs.readFileSync(process.argv[2]);
  const rows = [];
  for (const kind of ['drawn', 'hidden', 'disabled'])
    rows.push(`${kind} ${(await frameTime(wasm, kind)).toFixed(1)} ns`);
  console.log(`web build in Node ${process.versions.node} (V8 ${process.versions.v8}): ${rows.join(', ')} a frame`);
})().catch((error) => {
  console.error(`web-frame-time: ${error.message}`);
  process.exitCode = 1;
});
