// The page's table reader and writer held to the project's reader: the same faults with the
// same messages for each file below, the same bits for each good one, and every float the
// page writes read back exactly.
//   node check-table-reader.mjs WRITE_ELEMENT_SOURCE BUILT_IN_TABLE SCRATCH_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { parseElementTable, writeElementTable } from '../../tools/designer/table/element_table.js';
import { floatBits as bitsOf, bitsFloat as floatOf } from '../../tools/designer/table/float_bits.js';

const [writer, builtInTable, scratch] = process.argv.slice(2);
fs.mkdirSync(scratch, { recursive: true });

const good = '0 0.5 0.1 10 20 30\n';
const rows16 = good.repeat(16);
const cases = [
  ['the built-in table', fs.readFileSync(builtInTable, 'latin1')],
  ['seventeen rows', rows16 + good],
  ['Windows line ends, tabs and a comment', (rows16 + good).replace(/\n/g, '\r\n').replace(/ /g, '\t') + '# end'],
  ['a UTF-8 byte-order mark', '\xef\xbb\xbf' + rows16 + good],
  ['no line end at the end', rows16 + good.trim()],
  ['literal forms', rows16 + '3 +2.5E+1 .5 5. 1e-3 -0\n'],
  ['-0 everywhere it may be', rows16 + '0 -0 -0 -0 -0 -0\n'],
  [
    'ties and near ties',
    rows16 + '0 1.000000059604644775390625 1.00000005960464477539062500000000001 1e-45 7e-46 254.99999\n',
  ],
  ['just above half the smallest subnormal', rows16 + '0 8e-46 7.01e-46 7.0064923216240862e-46 0 0\n'],
  [
    'too small for a float',
    rows16 + '0 1e-50 1e-99999999 0.0000000000000000000000000000000000000000000000000001 0 0\n',
  ],
  [
    'long digit strings and extreme exponents',
    good.repeat(15) +
      `0 0.${'0'.repeat(100001)}1e1000000 1${'0'.repeat(150000)}e-1000000 0.${'0'.repeat(100001)}1e100003 ` +
      `1${'0'.repeat(150000)}e-150000 1.000000059604644775390625${'0'.repeat(100000)}1\n` +
      `0 ${'9'.repeat(5000)}e-5000 1${'0'.repeat(150000)}e-150039 0.${'0'.repeat(1000)}1e1003 7e-46${'0'.repeat(3000)}1 0\n`,
  ],
  ['the largest float and past it', rows16 + '0 3.4028235e38 1 0 0 0\n0 3.4028236e38 1e39 0 0 0\n'],
  ['three columns', rows16 + '1 2 3\n'],
  ['one column', rows16 + '7\n'],
  [
    'bad textures',
    rows16.slice(good.length) + '4 0 0 0 0 0\n1.0 0 0 0 0 0\nx 0 0 0 0 0\n01 0 0 0 0 0\n003 0 0 0 0 0\n+1 0 0 0 0 0\n',
  ],
  ['not decimals', rows16 + '0 abc 0x10 inf nan 1e\n'],
  ['decimal commas', rows16 + '0 0,5 0,35 1,5,0 0.3,5 1e3,\n0 ,5 5, -,5 0 0\n'],
  ['negative size and channels outside 0 to 255', rows16 + '0 -1 -0.1 256 -1 255.00001\n'],
  ['eighteen rows', rows16 + good + good + good],
  ['sixteen rows', rows16],
  ['one row', good],
  ['an empty file', ''],
  ['comments only', '# nothing\n\n   \n'],
  ['UTF-16, little-endian', '\xff\xfe' + rows16],
  ['UTF-16, big-endian', '\xfe\xff' + rows16],
  ['UTF-32, little-endian', '\xff\xfe\0\0' + rows16],
  ['UTF-32, big-endian', '\0\0\xfe\xff' + rows16],
  ['a NUL byte', good + good + '0 0.5\0 0.1 10 20 30\n' + rows16],
  ['a field in UTF-8', rows16 + '0 0.5 0.1 10 20 3\xc2\xb0\n'],
  ['over 1 MiB', '#'.repeat((1 << 20) + 1)],
];

// The bits of the floats in the generated source, a row at a time.
function rowsOfSource(source) {
  const floats = (text) => {
    const m = /^(-?)0x([0-9a-f]+)(?:\.([0-9a-f]*))?p([+-]\d+)f$/.exec(text);
    const fraction = m[3] || '';
    const value = parseInt(m[2] + fraction, 16) * 2 ** (Number(m[4]) - 4 * fraction.length);
    return bitsOf(m[1] ? -value : value);
  };
  return [...source.matchAll(/\{(\d), ([^,]+), ([^,]+), ([^,]+), ([^,]+), ([^,]+), 0\}/g)].map((m) => [
    Number(m[1]),
    ...m.slice(2).map(floats),
  ]);
}

const bitsOfRows = (rows) =>
  rows.map((r) => [r.texture, ...[r.axisPosition, r.relativeSize, r.red, r.green, r.blue].map(bitsOf)]);

function project(file, bytes) {
  fs.writeFileSync(file, Buffer.from(bytes, 'latin1'));
  const out = `${file}.cpp`;
  const run = spawnSync(writer, [file, out], { encoding: 'latin1' });
  if (run.status === 0) return { rows: rowsOfSource(fs.readFileSync(out, 'latin1')) };
  return { errors: run.stderr.trim().split('\n') };
}

let failures = 0;
// Runs of one digit longer than 20 shown by their length, so that a message stays readable.
const shortened = (text) => text.replace(/(\d)\1{20,}/g, (run) => `${run[0]}{${run.length}}`);
const check = (same, what, detail) => {
  if (!same) {
    failures++;
    console.log(`FAILS ${what}: ${shortened(detail)}`);
  }
};

cases.forEach(([name, bytes], i) => {
  const file = path.join(scratch, `case-${i + 1}.txt`);
  const want = project(file, bytes);
  const got = parseElementTable(bytes, file);
  if (want.errors) {
    check(
      JSON.stringify(got.errors) === JSON.stringify(want.errors),
      name,
      `\n  page:    ${JSON.stringify(got.errors)}\n  project: ${JSON.stringify(want.errors)}`,
    );
  } else {
    check(
      got.rows && JSON.stringify(bitsOfRows(got.rows)) === JSON.stringify(want.rows),
      name,
      got.errors ? got.errors.join('; ') : 'the rows differ',
    );
  }
});
console.log(`${cases.length} files read alike by both readers` + (failures ? `, but for ${failures}` : ''));

// Written by the page, read by both: the same bits, for floats of every kind a table can hold.
let seed = 12345;
const random = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 2 ** 32;
const anyFinite = () => {
  for (;;) {
    const bits = Math.floor(random() * 2 ** 32) >>> 0;
    if (((bits >>> 23) & 0xff) !== 0xff) return floatOf(bits);
  }
};
const awkward = [0, -0, floatOf(1), floatOf(0x80000001), floatOf(0x7f7fffff), 255, floatOf(0x437effff), 0.1, 1 / 3];
const pick = (list) => list[Math.floor(random() * list.length)];
const channel = () => (random() < 0.3 ? pick([0, -0, 255, floatOf(1)]) : Math.fround(random() * 255));
const magnitude = (x) => (Math.abs(x) === 0 ? x : Math.abs(x));
for (let round = 0; round < 20; round++) {
  const rows = [];
  for (let i = 0; i < 17; i++) {
    rows.push({
      texture: Math.floor(random() * 4),
      axisPosition: random() < 0.3 ? pick(awkward) : anyFinite(),
      relativeSize: magnitude(random() < 0.3 ? pick(awkward) : anyFinite()),
      red: channel(),
      green: channel(),
      blue: channel(),
    });
  }
  const text = writeElementTable(rows);
  const file = path.join(scratch, `written-${round + 1}.txt`);
  const want = JSON.stringify(bitsOfRows(rows));
  const byProject = project(file, text);
  const byPage = parseElementTable(text, file);
  check(
    byProject.rows && JSON.stringify(byProject.rows) === want,
    `written table ${round + 1}, the project's reader`,
    byProject.errors ? byProject.errors.join('; ') : 'other bits',
  );
  check(
    byPage.rows && JSON.stringify(bitsOfRows(byPage.rows)) === want,
    `written table ${round + 1}, the page's reader`,
    byPage.errors ? byPage.errors.join('; ') : 'other bits',
  );
}
console.log('20 written tables read back exactly by both readers' + (failures ? ' or not' : ''));
process.exitCode = failures === 0 ? 0 : 1;
