// The DLL the designer page downloads, made by the page's own baker from an author's table,
// passes hostsim.exe --check under Wine from a folder with a name in three scripts.
//   node check-designer-dll.mjs WINE_RUN HOSTSIM_EXE DLL TABLE WORK
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { bakeTable } from '../../tools/designer/table/flare_dll.js';
import { parseElementTable } from '../../tools/designer/table/element_table.js';

const kPassed = /^([0-9]+) of \1 scenes and 2000 of 2000 random scenes match; element table: its own/;

const [wineRun, hostsim, dll, table, work] = process.argv.slice(2);
const read = parseElementTable(fs.readFileSync(table, 'latin1'), table);
if (!read.rows) {
  console.error(`check-designer-dll: ${read.errors.join('; ')}`);
  process.exit(2);
}
const folder = path.join(work, 'José Ёжик 日本');
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(folder, { recursive: true });
const baked = path.join(folder, 'lensflare.dll');
fs.writeFileSync(baked, bakeTable(fs.readFileSync(dll), read.rows));
const checked = spawnSync(wineRun, [hostsim, '--check', baked], { encoding: 'utf8' });
const last = (checked.stdout || '').trim().split(/\r?\n/).pop();
const passed = checked.status === 0 && kPassed.test(last);
console.log(`${passed ? 'ok  ' : 'FAILS'}     hostsim.exe --check passes the page's DLL under Wine: ${last}`);
if (!passed) process.stderr.write(checked.stderr || '');
process.exitCode = passed ? 0 : 1;
