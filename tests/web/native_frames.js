// The page's frames played again by the native host simulator: the camera, light and ray
// answers the page gave, and the DrawTriangle calls the native module makes for them.
'use strict';

const fs = require('fs');
const path = require('path');
const { run } = require('./page_pictures.js');

function nativeTriangles(o, camera, frames) {
  const hex = (bits) => '0x' + (bits >>> 0).toString(16).padStart(8, '0');
  const bits = (value) => {
    const b = new Float32Array([value]);
    return new Uint32Array(b.buffer)[0];
  };
  const lines = [
    'host texture-base 0',
    `camera position ${camera.position.map((v) => hex(bits(v))).join(' ')}`,
    `camera angles ${[camera.pitch, camera.yaw, camera.roll].map((v) => hex(bits(v))).join(' ')}`,
    `camera viewport ${camera.viewportLeft} ${camera.viewportTop} ${camera.viewportRight} ${camera.viewportBottom}`,
    `camera scale ${hex(bits(camera.projectionScale))}`,
    'create',
    'init',
  ];
  for (const f of frames) {
    if (f.rays.length > 1) throw new Error('a frame with more than one ray test');
    lines.push(
      `ray ${hex(f.rays.length ? f.rays[0] : 0)}`,
      `light ${f.light.map(hex).join(' ')}`,
      `timestep ${f.milliseconds}`,
      'render',
    );
  }
  const scene = path.join(o.work, 'frames.scene');
  fs.writeFileSync(scene, lines.join('\n') + '\n');
  const result = run(o.hostsim, [scene]);
  if (result.status !== 0) throw new Error(`hostsim ${scene}: ${result.stderr.trim()}`);
  const native = [];
  let triangle = null;
  for (const line of result.stdout.split('\n')) {
    if (line === 'render') native.push([]);
    const draw = /^ {2}renderer\.DrawTriangle\(texture (-?\d+)\)/.exec(line);
    if (draw) native[native.length - 1].push((triangle = { texture: Number(draw[1]), words: [] }));
    else if (line.startsWith('    x '))
      triangle.words.push([...line.matchAll(/0x([0-9a-f]{8})/g)].map((m) => parseInt(m[1], 16)));
  }
  return native;
}

module.exports = { nativeTriangles };
