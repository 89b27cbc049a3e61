// The web build's calls, bit for bit: every committed scene's trace, and the traces of random
// scenes against the native host simulator's.
//   node check-web-traces.mjs WASM SCENE_FOLDER HOSTSIM FIRST_SEED COUNT
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { ScenePlayer, traceHash } from './scene_player.mjs';

function firstDifference(got, want) {
  const a = got.split('\n');
  const b = want.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    if (a[i] !== b[i]) return `line ${i + 1}:\n  web:    ${a[i]}\n  native: ${b[i]}`;
  }
  return 'the same lines';
}

async function main() {
  const [wasmPath, sceneFolder, hostsim, first, count] = process.argv.slice(2);
  const wasm = fs.readFileSync(wasmPath);
  let failures = 0;
  const scenes = fs
    .readdirSync(sceneFolder)
    .filter((name) => name.endsWith('.scene'))
    .sort();
  for (const name of scenes) {
    const scene = path.join(sceneFolder, name);
    const want = fs.readFileSync(scene.replace(/\.scene$/, '.trace'), 'latin1');
    const got = (await ScenePlayer.create(wasm)).play(fs.readFileSync(scene, 'latin1'), scene);
    if (got !== want) {
      failures++;
      console.log(`FAILS ${name}: ${firstDifference(got, want)}`);
    }
  }
  console.log(`${scenes.length - failures} of ${scenes.length} committed scenes match`);

  const parity = execFileSync(hostsim, ['--parity', first, count], { encoding: 'latin1', maxBuffer: 1 << 26 });
  const lines = parity.trim().split('\n');
  let randomFailures = 0;
  for (const line of lines) {
    const [seed, hash] = line.split(' ');
    const scene = execFileSync(hostsim, ['--random-scene', seed], { encoding: 'latin1' });
    const trace = (await ScenePlayer.create(wasm)).play(scene, `random scene ${seed}`);
    if (traceHash(trace) !== hash) {
      if (++randomFailures <= 3) {
        const want = execFileSync(hostsim, ['--random-trace', seed], { encoding: 'latin1', maxBuffer: 1 << 26 });
        console.log(`FAILS random scene ${seed}: ${firstDifference(trace, want)}`);
      }
    }
  }
  console.log(`${lines.length - randomFailures} of ${lines.length} random scenes match`);
  failures += randomFailures;
  if (lines.length !== Number(count)) failures++;
  process.exitCode = failures === 0 ? 0 : 1;
}

main().catch((error) => {
  console.error(`check-web-traces: ${error.message}`);
  process.exitCode = 1;
});
