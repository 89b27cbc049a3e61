// The designer page built from a source folder reached through a symbolic link, as a checkout
// under a linked home folder is: it must be the page the build made, byte for byte.
//   node check-page-through-link.mjs SOURCE_FOLDER SCRATCH_FOLDER PAGE -- MAKE_PAGE_OPTIONS...
// MAKE_PAGE_OPTIONS are the build's own, without --entry and --out; those under SOURCE_FOLDER
// are given through the link.
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

const [source, scratch, page, separator, ...options] = process.argv.slice(2);
if (separator !== '--') {
  process.stderr.write('usage: check-page-through-link.mjs SOURCE_FOLDER SCRATCH_FOLDER PAGE -- OPTIONS...\n');
  process.exit(2);
}
fs.rmSync(scratch, { recursive: true, force: true });
fs.mkdirSync(scratch, { recursive: true });
const link = path.join(scratch, 'checkout');
fs.symlinkSync(path.resolve(source), link, 'dir');
const throughLink = (value) =>
  path.isAbsolute(value) && value.startsWith(path.resolve(source) + path.sep)
    ? path.join(link, path.relative(path.resolve(source), value))
    : value;

const out = path.join(scratch, 'page.html');
const run = spawnSync(
  process.execPath,
  [
    path.join(link, 'tools', 'designer', 'page_build', 'make-page.js'),
    '--entry',
    path.join(link, 'tools', 'designer', 'designer.js'),
    ...options.map(throughLink),
    '--out',
    out,
  ],
  { encoding: 'utf8' },
);
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAILS'}     ${what}${!ok && detail ? `: ${detail}` : ''}`);
  if (!ok) failures++;
}
check(run.status === 0, 'the page builds from the linked folder', `${run.stderr}`.trim());
if (run.status === 0) {
  check(
    Buffer.compare(fs.readFileSync(out), fs.readFileSync(page)) === 0,
    'it is the page the build made',
    `${out} differs from ${page}`,
  );
}
process.exit(failures === 0 ? 0 : 1);
