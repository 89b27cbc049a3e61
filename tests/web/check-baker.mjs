// The page's baker held to flarebake on the same DLLs: the shipped one, one with a checksum,
// one over 64 KiB with a checksum, and sections that are no table to replace. Each is baked to
// the same bytes by both, or refused by both for the same reason.
//   node check-baker.mjs FLAREBAKE DLL TABLE PE_FILE SCRATCH_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { bakeTable } from '../../tools/designer/table/flare_dll.js';
import { parseElementTable } from '../../tools/designer/table/element_table.js';

const [flarebake, dll, tablePath, peFile, scratch] = process.argv.slice(2);
fs.mkdirSync(scratch, { recursive: true });
const rows = parseElementTable(fs.readFileSync(tablePath, 'latin1'), tablePath).rows;

const at = (name) => path.join(scratch, name);
const pe = (...args) => {
  const run = spawnSync('python3', [peFile, ...args], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`pe_file.py ${args.join(' ')}: ${run.stderr}`);
};
const padded = Buffer.concat([fs.readFileSync(dll), Buffer.alloc(60000, 0x55)]);
fs.writeFileSync(at('padded.dll'), padded);

const cases = [
  ['the shipped DLL', () => fs.copyFileSync(dll, at('case.dll'))],
  ['a checksum', () => pe('set-checksum', dll, at('case.dll'))],
  ['a checksum over 64 KiB', () => pe('set-checksum', at('padded.dll'), at('case.dll'))],
  ['a section at offset 0', () => pe('set-section-raw', dll, at('case.dll'), '.flare', '0', '512')],
  ['a section over the code', () => pe('set-section-raw', dll, at('case.dll'), '.flare', 'text', '512')],
  ['a section of no bytes in the file', () => pe('set-section-raw', dll, at('case.dll'), '.flare', 'text', '0')],
  ['a section beyond the file', () => pe('set-section-raw', dll, at('case.dll'), '.flare', '99999999', '512')],
  ['a section of another size', () => pe('set-section-size', dll, at('case.dll'), '.flare', '448')],
];

let failures = 0;
for (const [name, make] of cases) {
  make();
  fs.rmSync(at('out.dll'), { force: true });
  const run = spawnSync(flarebake, [tablePath, '--dll', at('case.dll'), '--out', at('out.dll')], { encoding: 'utf8' });
  const theirs = run.status === 0 ? fs.readFileSync(at('out.dll')) : null;
  const reason =
    run.status === 0
      ? null
      : run.stderr.trim().replace(/^flarebake: [^:]*: (.*?)(, so its table cannot be replaced)?$/, '$1');
  let mine = null;
  let refusal = null;
  try {
    mine = Buffer.from(bakeTable(fs.readFileSync(at('case.dll')), rows));
  } catch (error) {
    refusal = error.message;
  }
  const same = theirs
    ? mine !== null && mine.equals(theirs)
    : refusal !== null && refusal.replace(/^it is /, 'is ') === reason.replace(/^it is /, 'is ');
  if (!same) {
    failures++;
    console.log(
      `FAILS ${name}: flarebake ${theirs ? 'baked it' : `refused it: ${reason}`}; ` +
        `the page ${mine ? 'baked it' + (theirs ? ' to other bytes' : '') : `refused it: ${refusal}`}`,
    );
  }
}
console.log(
  `${cases.length} DLLs baked alike or refused alike by the page and flarebake` +
    (failures ? `, but for ${failures}` : ''),
);
process.exit(failures ? 1 : 0);
