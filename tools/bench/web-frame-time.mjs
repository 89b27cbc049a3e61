// Time of a frame of the web build in Node's V8 against the floor of that frame, in the
// benchmarks' scene: viewport 1024 by 768, the light on screen at (900, 100), a host whose
// functions only answer. Drawn (17 squares, 34 triangles), hidden (the ray blocked, faded out)
// and disabled frames. The floor makes the frame's calls into JavaScript from values recorded
// beforehand (tools/bench/web/floor_exports.cpp); the module and the floor run in one instance,
// in rounds of a batch of each, the order turned every round, and the medians are printed.
//   node web-frame-time.mjs FLOOR_WASM
import fs from 'node:fs';
import { floatBits } from '../designer/table/float_bits.js';

const kFramesPerBatch = 20000;
const kRounds = 15;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

// The host's answers; `heard(name)`, when given, is told of every call.
function hostOf(kind, heard) {
  const rayBits = floatBits(kind === 'hidden' ? 0.5 : 2);
  const answers = {
    LookupId: 42,
    FindEntity: 7,
    SendFlag: 0,
    GetSubsystem: 0x5150,
    HasRenderer: 1,
    HasCamera: 1,
    LoadTexture: 0,
    DrawTriangle: 0,
    SetRenderState: 0,
    GetRenderState: 0,
    RayTest: rayBits,
  };
  const host = {};
  for (const [name, answer] of Object.entries(answers)) {
    host[name] = heard
      ? () => {
          heard(name);
          return answer;
        }
      : () => answer;
  }
  return host;
}

// The module's flare in the scene, its floor recorded from the frame it draws next.
async function sceneOf(wasm, kind, heard) {
  const { instance } = await WebAssembly.instantiate(wasm, { host: hostOf(kind, heard) });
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
  if (e.RecordFloor(entity) !== 1) throw new Error(`the ${kind} frame makes more calls than the floor holds`);
  return { moduleFrame: () => e.Render(entity), floorFrame: () => e.RenderFloor() };
}

// Fails unless the floor's frame makes the module's calls, in their order.
async function checkFloor(wasm, kind) {
  let calls = [];
  const { moduleFrame, floorFrame } = await sceneOf(wasm, kind, (name) => calls.push(name));
  const callsOf = (frame) => {
    calls = [];
    frame();
    // Runs of one call written once: "SetRenderState x5".
    const runs = [];
    for (const name of calls) {
      const last = runs[runs.length - 1];
      if (last && last.name === name) last.count++;
      else runs.push({ name, count: 1 });
    }
    return runs.map(({ name, count }) => (count > 1 ? `${name} x${count}` : name)).join(', ');
  };
  const moduleCalls = callsOf(moduleFrame);
  const floorCalls = callsOf(floorFrame);
  if (floorCalls !== moduleCalls) {
    throw new Error(
      `the floor's ${kind} frame calls ${floorCalls || 'nothing'}, the module's ${moduleCalls || 'nothing'}`,
    );
  }
}

async function measure(wasm, kind) {
  await checkFloor(wasm, kind);
  const { moduleFrame, floorFrame } = await sceneOf(wasm, kind, null);
  const batch = (frame) => {
    const start = process.hrtime.bigint();
    for (let i = 0; i < kFramesPerBatch; i++) frame();
    return Number(process.hrtime.bigint() - start) / kFramesPerBatch;
  };
  const module = [];
  const floor = [];
  const ratios = [];
  for (let round = 0; round < kRounds; round++) {
    let m, f;
    if (round % 2 === 0) {
      m = batch(moduleFrame);
      f = batch(floorFrame);
    } else {
      f = batch(floorFrame);
      m = batch(moduleFrame);
    }
    module.push(m);
    floor.push(f);
    ratios.push(m / f);
  }
  return { module: median(module), floor: median(floor), ratio: median(ratios) };
}

(async () => {
  if (process.argv.length !== 3) throw new Error('usage: node web-frame-time.mjs FLOOR_WASM');
  const file = process.argv[2];
  let wasm;
  try {
    wasm = fs.readFileSync(file);
  } catch (error) {
    throw new Error(`${file}: cannot read it (${error.code === 'ENOENT' ? 'no such file' : error.message})`);
  }
  console.log(
    `== web build, wasm32 in Node ${process.versions.node} (V8 ${process.versions.v8}): wall time, median of ` +
      `${kRounds} rounds of ${kFramesPerBatch} frames each, module and floor in turn:`,
  );
  const column = (text, width) => text.padStart(width);
  console.log(`${'frame'.padEnd(9)} ${column('module', 13)} ${column('floor', 13)} ${column('ratio', 7)}`);
  for (const kind of ['drawn', 'hidden', 'disabled']) {
    const { module, floor, ratio } = await measure(wasm, kind);
    console.log(
      `${kind.padEnd(9)} ${column(module.toFixed(1), 10)} ns ${column(floor.toFixed(1), 10)} ns ` +
        `${column(ratio.toFixed(2), 7)}`,
    );
  }
})().catch((error) => {
  console.error(`web-frame-time: ${error.message}`);
  process.exitCode = 1;
});
