// Plays a host scene through the web build of the module as the native host simulator plays it
// through the native one, and writes the same trace: every call the module makes, its
// arguments and what the host answered.
// Mirrors tools/lib/scene_player/scene_file.cpp, simulator.cpp and trace_host.cpp; check-web-traces.mjs
// holds its traces to the committed ones and to hostsim --parity's hashes.
import { instantiate } from '../../tools/designer/page/lensflare_module.js';
import { parseDecimal, nineDigits } from '../../tools/designer/table/float_text.js';
import { floatBits as bitsOf, bitsFloat as floatOf } from '../../tools/designer/table/float_bits.js';

const kSubsystemHandle = 0x5150;
const kRenderStates = 256;
const kLowestMappedAddress = 0x10000;
const kLightMessage = 14;
const kEnableMessage = 1000;
const kMaxFrames = 100000;
// The entities a scene may keep alive at once, as the host simulator does.
const kMostEntities = 64;
const kQuietNan = 0x7fc00000;
const kInfinity = 0x7f800000;
const kSign = 0x80000000;

const hex = (value) => '0x' + (value >>> 0).toString(16).padStart(8, '0');
const float = (bits) => `${nineDigits(bits)} (${hex(bits)})`;
const quoted = (text) => `"${text === null ? '' : text.slice(0, 256)}"`;

function parseInteger(text) {
  if (/^0[xX][0-9a-fA-F]{1,8}$/.test(text)) return BigInt(text);
  if (!/^[-+]?\d+$/.test(text)) return null;
  const value = BigInt(text);
  const magnitude = value < 0n ? -value : value;
  return magnitude > 1n << 62n ? null : value;
}

// A float's bits: 0x and its pattern, nan, inf, or a decimal, as the simulator reads them.
function parseFloat(text) {
  if (/^0[xX][0-9a-fA-F]{1,8}$/.test(text)) return Number(BigInt(text));
  const negative = text[0] === '-';
  const body = negative || text[0] === '+' ? text.slice(1) : text;
  const sign = negative ? kSign : 0;
  if (body === 'nan') return (kQuietNan | sign) >>> 0;
  if (body === 'inf') return (kInfinity | sign) >>> 0;
  if (body === '' || body[0] === '-' || body[0] === '+') return null;
  const read = parseDecimal(body);
  if (read === null) return null;
  return ((read.beyondFloat ? kInfinity : read.bits) ^ sign) >>> 0;
}

class ScenePlayer {
  static async create(wasmBytes) {
    const player = new ScenePlayer();
    player.module = await instantiate(wasmBytes, player.hostFunctions());
    return player;
  }

  constructor() {
    this.lines = [];
    this.script = {
      hasRenderer: true,
      hasCamera: true,
      refuseTexture: -1,
      textureBase: 100,
      meteoId: 7,
      modelId: 42,
      rayResult: 0x40000000,
      drawResult: 0,
      readsStates: true,
    };
    this.states = new Uint32Array(kRenderStates);
    this.camera = { position: [0, 0, 0], pitch: 0, yaw: 0, roll: 0, viewport: [0, 0, 640, 480], scale: 0x3f800000 };
    // Up to kMostEntities alive at once; the steps work on the current one.
    this.entities = new Array(kMostEntities).fill(0);
    this.current = 0;
  }

  get entity() {
    return this.entities[this.current];
  }

  set entity(value) {
    this.entities[this.current] = value;
  }

  out(line) {
    this.lines.push(line);
  }

  hostFunctions() {
    const s = this.script;
    return {
      LookupId: (name, kind, oneText) => {
        this.out(
          `  host.LookupId(${quoted(name)}, ${quoted(kind)}, ${oneText ? 'one text' : 'two texts'}) -> ${s.modelId}`,
        );
        return s.modelId;
      },
      FindEntity: (name, zero) => {
        this.out(`  host.FindEntity(${quoted(name)}, ${zero}) -> ${s.meteoId}`);
        return s.meteoId;
      },
      SendFlag: (code, target, zero, format, flag, value) => {
        const offset = (flag - this.entity) >>> 0;
        this.out(
          `  host.SendEntityMessage(${code}, ${target}, ${zero}, ${quoted(format)}, entity+${offset} holding ${value}) -> 0`,
        );
        return 0;
      },
      GetSubsystem: (which) => {
        this.out(`  host.GetSubsystem(${which}) -> ${hex(kSubsystemHandle)}`);
        return kSubsystemHandle;
      },
      HasRenderer: (subsystem) => {
        this.out(`  host.GetRenderer(${hex(subsystem)}) -> ${s.hasRenderer ? 'renderer' : 'null'}`);
        return s.hasRenderer;
      },
      HasCamera: (which) => {
        this.out(`  host.GetCamera(${which}) -> ${s.hasCamera ? 'camera' : 'null'}`);
        return s.hasCamera;
      },
      LoadTexture: (name) => {
        const match = /^lensflare([0-9])\.tf$/.exec(name || '');
        const index = match ? Number(match[1]) : -1;
        const handle = index === s.refuseTexture ? -1 : (s.textureBase + index) | 0;
        this.out(`  renderer.LoadTexture(${quoted(name)}) -> ${handle}`);
        return handle;
      },
      DrawTriangle: (vertices, texture) => {
        this.out(`  renderer.DrawTriangle(texture ${texture}) -> ${s.drawResult}`);
        for (const v of vertices) {
          const b = v.bits;
          this.out(
            `    x ${float(b[0])} y ${float(b[1])} z ${float(b[2])} rhw ${float(b[3])} diffuse ${hex(b[4])}` +
              ` specular ${hex(b[5])} u ${float(b[6])} v ${float(b[7])}`,
          );
        }
        return s.drawResult;
      },
      SetRenderState: (state, value) => {
        this.out(`  renderer.SetRenderState(${state}, ${value}) -> 0`);
        this.states[state & 255] = value;
        return 0;
      },
      GetRenderState: (state) => {
        if (!s.readsStates) {
          this.out(`  renderer.GetRenderState(${state}) -> -1, nothing written`);
          return undefined;
        }
        const value = this.states[state & 255];
        this.out(`  renderer.GetRenderState(${state}) -> 0, value ${value}`);
        return value;
      },
      RayTest: (ray) => {
        const p = (xyz) => `(${xyz.map(float).join(', ')})`;
        this.out(
          `  renderer.RayTest(from ${p(ray.from)}${ray.fromAddress === this.module.cameraPosition() ? ' camera position' : ' copy'}` +
            `, to ${p(ray.to)}${ray.oneScratch ? ', one scratch float x3' : ', three scratch floats'}` +
            `${ray.hasScratchPoint ? ', scratch point, ' : ', no scratch point, '}${ray.zero}` +
            `, ids {${ray.ids[0]}, ${ray.ids[1]}}) -> ${float(s.rayResult)}`,
        );
        return s.rayResult;
      },
    };
  }

  pushCamera() {
    const e = this.module.exports;
    const c = this.camera;
    e.SetCameraPosition(...c.position);
    e.SetCameraAngles(c.pitch, c.yaw, c.roll);
    e.SetCameraViewport(...c.viewport);
    e.SetCameraScale(c.scale);
  }

  result(value) {
    this.out(`  = ${value}`);
  }

  // The scene's trace; throws "NAME:LINE: what is wrong" for a step it cannot play.
  play(text, name) {
    const sourceLines = text.split('\n');
    sourceLines.forEach((raw, i) => {
      const words = raw
        .replace(/#.*/, '')
        .replace(/[\t\r]/g, ' ')
        .split(' ')
        .filter((w) => w !== '');
      if (words.length === 0) return;
      this.out(words.join(' '));
      try {
        this.step(words[0], words.slice(1));
      } catch (error) {
        throw new Error(`${name}:${i + 1}: ${error.message}`);
      }
    });
    for (this.current = 0; this.current < this.entities.length; this.current++) {
      if (this.entity !== 0) this.module.exports.Destroy(this.entity);
      this.entity = 0;
    }
    return this.lines.join('\n') + '\n';
  }

  step(step, a) {
    const int = (i, low = -(2n ** 31n), high = 2n ** 32n - 1n) => {
      const value = parseInteger(a[i]);
      if (value === null || value < low || value > high) throw new Error(`no integer: ${a[i]}`);
      return Number(BigInt.asIntN(32, value));
    };
    const flt = (i) => {
      const bits = parseFloat(a[i]);
      if (bits === null) throw new Error(`no number: ${a[i]}`);
      return bits;
    };
    const s = this.script;
    const e = this.module.exports;
    const entity = this.entity;
    switch (step) {
      case 'host': {
        const yes = () => a[1] === 'yes';
        const settings = {
          renderer: () => (s.hasRenderer = yes()),
          camera: () => (s.hasCamera = yes()),
          'reads-states': () => (s.readsStates = yes()),
          'refuse-texture': () => (s.refuseTexture = int(1, -1n, 3n)),
          'texture-base': () => (s.textureBase = int(1)),
          meteo: () => (s.meteoId = int(1)),
          model: () => (s.modelId = int(1)),
          'draw-result': () => (s.drawResult = int(1)),
          // The web has no floating-point control state to hand over.
          x87: () => int(1, 0n, 0xffffn),
          mxcsr: () => int(1, 0n, 0xffffn),
        };
        if (!settings[a[0]]) throw new Error(`unknown host setting ${a[0]}`);
        settings[a[0]]();
        return;
      }
      case 'camera': {
        const c = this.camera;
        if (a[0] === 'position') c.position = [flt(1), flt(2), flt(3)];
        else if (a[0] === 'angles') [c.pitch, c.yaw, c.roll] = [flt(1), flt(2), flt(3)];
        else if (a[0] === 'viewport') c.viewport = [int(1), int(2), int(3), int(4)];
        else if (a[0] === 'scale') c.scale = flt(1);
        else throw new Error(`unknown camera setting ${a[0]}`);
        this.pushCamera();
        return;
      }
      case 'ray':
        s.rayResult = flt(0);
        return;
      case 'state':
        this.states[int(0, 0n, 255n)] = int(1) >>> 0;
        return;
      case 'entity':
        this.current = int(0, 0n, BigInt(kMostEntities - 1));
        return;
      case 'create':
        if (this.entity !== 0) throw new Error('an entity already');
        this.pushCamera();
        this.entity = this.module.create();
        this.out(this.entity !== 0 ? '  = entity' : '  = null');
        return;
      default:
        break;
    }
    if (entity === 0) throw new Error(`no entity for ${step}`);
    const light = (x, y, z) => this.result(e.SendLight(entity, x, y, z));
    switch (step) {
      case 'init':
        this.result(e.Init(entity, a[0] === 'null' ? 0 : 1));
        return;
      case 'render': {
        const frames = a.length === 1 ? int(0, 0n, BigInt(kMaxFrames)) : 1;
        for (let i = 0; i < frames; i++) this.result(e.Render(entity));
        return;
      }
      case 'sweep': {
        const ends = [0, 1, 2, 3, 4, 5].map((i) => floatOf(flt(i)));
        const frames = int(6, 1n, BigInt(kMaxFrames));
        const f = Math.fround;
        for (let k = 0; k < frames; k++) {
          const t = frames === 1 ? 0 : f(f(k) / f(frames - 1));
          const xyz = [0, 1, 2].map((i) => bitsOf(f(ends[i] + f(f(ends[i + 3] - ends[i]) * t))));
          this.out(`  light ${xyz.map(float).join(' ')}`);
          light(...xyz);
          this.result(e.Render(entity));
        }
        return;
      }
      case 'timestep':
        this.result(e.SetTimeStep(entity, int(0, 0n, 2n ** 32n - 1n) >>> 0));
        return;
      case 'light':
        light(flt(0), flt(1), flt(2));
        return;
      case 'enable':
        this.result(e.SendMessage(entity, kEnableMessage, int(0) >>> 0));
        return;
      case 'message': {
        if (a[0] === 'null') {
          this.result(e.SendNullMessage(entity));
          return;
        }
        const code = int(0);
        const data = int(1) >>> 0;
        if (code === kLightMessage && data >= kLowestMappedAddress) throw new Error('a light block address');
        this.result(e.SendMessage(entity, code, data));
        return;
      }
      case 'param':
        this.result(e.SetParam(entity, int(0), flt(1)));
        return;
      case 'params':
        this.result(e.SetParams(entity, ...[0, 1, 2, 3, 4, 5].map(flt)));
        return;
      case 'command':
        this.result(e.OnCommand(entity, int(0), int(1), int(2)));
        return;
      case 'destroy':
        e.Destroy(entity);
        this.entity = 0;
        return;
      default:
        throw new Error(`unknown step ${step}`);
    }
  }
}

// The 64-bit FNV-1a hash of a trace, as the simulator's parity lines give it.
function traceHash(trace) {
  let hash = 0xcbf29ce484222325n;
  const bytes = Buffer.from(trace, 'latin1');
  for (const byte of bytes) hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * 0x100000001b3n);
  return '0x' + hash.toString(16).padStart(16, '0');
}

export { ScenePlayer, traceHash };
