// The web build of the lens flare module: instantiates it with a host whose functions the
// module calls, and reads what its addresses point at. Floats cross as their bits.
import { floatBits, bitsFloat } from '../table/float_bits.js';

const kVertexWords = 8; // x y z rhw diffuse specular u v

// Reads a vertex's fields: the floats as numbers and every field's bits.
function readVertex(words, floats, first) {
  const bits = Array.from(words.subarray(first, first + kVertexWords));
  return {
    x: floats[first],
    y: floats[first + 1],
    z: floats[first + 2],
    rhw: floats[first + 3],
    diffuse: bits[4],
    specular: bits[5],
    u: floats[first + 6],
    v: floats[first + 7],
    bits,
  };
}

// What the module reads through its addresses, in `memory()`'s current buffer.
function memoryReader(memory) {
  const u32 = () => new Uint32Array(memory().buffer);
  return {
    u32,
    f32: () => new Float32Array(memory().buffer),
    text: (address) => {
      if (address === 0) return null;
      const bytes = new Uint8Array(memory().buffer);
      let end = address;
      while (end < bytes.length && bytes[end] !== 0 && end - address < 256) end++;
      return String.fromCharCode(...bytes.subarray(address, end));
    },
    point: (address) => {
      const words = u32();
      return [0, 1, 2].map((i) => words[(address >>> 2) + i]);
    },
  };
}

// The module's imports: each call handed to `host` with what its addresses point at.
function hostImports(host, { u32, f32, text, point }) {
  return {
    LookupId: (name, kind) => host.LookupId(text(name), text(kind), name === kind) | 0,
    FindEntity: (name, zero) => host.FindEntity(text(name), zero) | 0,
    SendFlag: (code, target, zero, format, flag) =>
      host.SendFlag(code, target, zero, text(format), flag >>> 0, u32()[flag >>> 2] | 0) | 0,
    GetSubsystem: (which) => host.GetSubsystem(which) >>> 0,
    HasRenderer: (subsystem) => (host.HasRenderer(subsystem >>> 0) ? 1 : 0),
    HasCamera: (which) => (host.HasCamera(which) ? 1 : 0),
    LoadTexture: (name) => host.LoadTexture(text(name)) | 0,
    DrawTriangle: (vertices, texture) => {
      const words = u32();
      const floats = f32();
      const first = vertices >>> 2;
      const triangle = [0, 1, 2].map((i) => readVertex(words, floats, first + i * kVertexWords));
      return host.DrawTriangle(triangle, texture) | 0;
    },
    SetRenderState: (state, value) => host.SetRenderState(state, value >>> 0) | 0,
    // The host answers the value, or undefined when it cannot read the state.
    GetRenderState: (state, valueAddress) => {
      const value = host.GetRenderState(state);
      if (value === undefined) return -1;
      u32()[valueAddress >>> 2] = value >>> 0;
      return 0;
    },
    // The host answers the bits of its float.
    RayTest: (from, to, scratchA, scratchB, scratchC, scratchPoint, zero, ids) => {
      const words = u32();
      const idWords = [words[ids >>> 2] | 0, words[(ids >>> 2) + 1] | 0];
      return (
        host.RayTest({
          from: point(from),
          to: point(to),
          fromAddress: from >>> 0,
          oneScratch: scratchA === scratchB && scratchB === scratchC,
          hasScratchPoint: scratchPoint !== 0,
          zero,
          ids: idWords,
        }) >>> 0
      );
    },
  };
}

// The module's exports as the page calls them, floats as numbers.
function moduleCalls(e) {
  return {
    exports: e,
    memory: () => e.memory,
    create: () => e.Create() >>> 0,
    destroy: (entity) => e.Destroy(entity),
    init: (entity, withHost = true) => e.Init(entity, withHost ? 1 : 0),
    setTimeStep: (entity, milliseconds) => e.SetTimeStep(entity, milliseconds >>> 0),
    render: (entity) => e.Render(entity),
    sendLight: (entity, x, y, z) => e.SendLight(entity, floatBits(x), floatBits(y), floatBits(z)),
    sendMessage: (entity, code, data) => e.SendMessage(entity, code, data >>> 0),
    enable: (entity, on) => e.Enable(entity, on ? 1 : 0),
    cameraPosition: () => e.CameraPosition() >>> 0,
    setCamera: (camera) => {
      e.SetCameraPosition(...camera.position.map(floatBits));
      e.SetCameraAngles(floatBits(camera.pitch), floatBits(camera.yaw), floatBits(camera.roll));
      e.SetCameraViewport(camera.viewportLeft, camera.viewportTop, camera.viewportRight, camera.viewportBottom);
      e.SetCameraScale(floatBits(camera.projectionScale));
    },
    // rows: [{texture, axisPosition, relativeSize, red, green, blue}], floats as numbers.
    writeElements: (entity, rows) => {
      rows.forEach((row, i) =>
        e.WriteElement(
          entity,
          i,
          row.texture,
          floatBits(row.axisPosition),
          floatBits(row.relativeSize),
          floatBits(row.red),
          floatBits(row.green),
          floatBits(row.blue),
        ),
      );
    },
    builtInElements: () => {
      const rows = [];
      for (let i = 0; i < e.ElementCount(); i++) {
        const field = (f) => bitsFloat(e.BuiltInElementField(i, f));
        rows.push({
          texture: e.BuiltInElementField(i, 0) | 0,
          axisPosition: field(1),
          relativeSize: field(2),
          red: field(3),
          green: field(4),
          blue: field(5),
        });
      }
      return rows;
    },
  };
}

// `host` answers the module's calls; see hostImports for what each gets and returns.
async function instantiate(wasmBytes, host) {
  let memory = null;
  const imports = {
    host: hostImports(
      host,
      memoryReader(() => memory),
    ),
  };
  const { instance } = await WebAssembly.instantiate(wasmBytes, imports);
  memory = instance.exports.memory;
  return moduleCalls(instance.exports);
}

export { instantiate };
