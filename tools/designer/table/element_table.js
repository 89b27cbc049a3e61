// The flare's element table as a text file, read by the same rules and with the same messages
// as the project's reader, and written so that every float reads back exactly.
// Mirrors tools/lib/elements/element_table.cpp; tests/web/check-table-reader.mjs holds the two to
// the same messages and bits.

import contract from '../../../host/dll_contract.json' with { type: 'json' };
import { floatBits, bitsFloat } from './float_bits.js';
import * as FloatText from './float_text.js';

const kRows = contract.elementTableRows;
const kColumns = 6;
const kLastTextureIndex = contract.flareTextureCount - 1;
const kLargestChannel = contract.largestChannel;
const kLargestFile = 1 << 20;
const kColumnNames = ['texture', 'axis-position', 'relative-size', 'red', 'green', 'blue'];
const kFloatFields = ['axisPosition', 'relativeSize', 'red', 'green', 'blue'];
const kFields = ['texture', ...kFloatFields];
const kUtf8Mark = '\xef\xbb\xbf';

// Each row's fields as whole numbers, the floats as their bits, so that -0 and every last digit
// are told apart and kept as they are.
const rowBits = (rows) => rows.map((row) => kFields.map((name, i) => (i === 0 ? row[name] : floatBits(row[name]))));
const sameRows = (a, b) => JSON.stringify(rowBits(a)) === JSON.stringify(rowBits(b));
const copyRows = (rows) => rows.map((row) => ({ ...row }));

// "LINE:COLUMN: what is wrong" for bytes no table can be read from, or ''.
function encodingProblem(file) {
  // UTF-32's little-endian mark begins as UTF-16's does, so it is looked for first.
  const wide = [
    ['\xff\xfe\0\0', 'UTF-32 text (little-endian)'],
    ['\0\0\xfe\xff', 'UTF-32 text (big-endian)'],
    ['\xff\xfe', 'UTF-16 text (little-endian)'],
    ['\xfe\xff', 'UTF-16 text (big-endian)'],
  ].find(([mark]) => file.startsWith(mark));
  if (wide) return `1: the file is ${wide[1]}; save it as UTF-8 or ANSI`;
  const nul = file.indexOf('\0');
  if (nul < 0) return '';
  const before = file.slice(0, nul);
  const line = before.split('\n').length;
  const column = nul - (before.lastIndexOf('\n') + 1) + 1;
  return `${line}:${column}: a NUL byte, which no text holds; save the file as UTF-8 or ANSI text`;
}

// The line's fields before any comment, each with where it lies in the line.
function fieldsOf(line) {
  const comment = line.indexOf('#');
  const data = comment >= 0 ? line.slice(0, comment) : line;
  return [...data.matchAll(/[^ \t\r]+/g)].map((match) => ({ text: match[0], start: match.index }));
}

// A row's faults, each as "what is wrong"; fills `row`.
function parseRow(fields, row) {
  if (fields.length !== kColumns) {
    return [
      `${fields.length} ${fields.length === 1 ? 'column' : 'columns'} where a row has ${kColumns}: ` +
        kColumnNames.join(' '),
    ];
  }
  const faults = [];
  const texture = fields[0];
  if (/^[0-9]$/.test(texture) && Number(texture) <= kLastTextureIndex) row.texture = Number(texture);
  else faults.push(`texture "${texture}" is not an integer from 0 to ${kLastTextureIndex}`);
  for (let i = 1; i < kColumns; i++) {
    const quoted = `${kColumnNames[i]} "${fields[i]}"`;
    const read = FloatText.parseDecimal(fields[i]);
    // A decimal comma, as many countries write it: a table keeps the point for every reader.
    const commas = fields[i].split(',').length - 1;
    const pointed = fields[i].replace(',', '.');
    if (read === null && commas === 1 && FloatText.parseDecimal(pointed) !== null) {
      faults.push(`${quoted}: write it with a decimal point, ${pointed}`);
      continue;
    }
    if (read === null) {
      faults.push(`${quoted} is not a decimal number`);
      continue;
    }
    if (read.beyondFloat) {
      faults.push(`${quoted} is beyond the range of a float, about 3.4e38`);
      continue;
    }
    const value = bitsFloat(read.bits);
    row[kFloatFields[i - 1]] = value;
    if (i === 2 && value < 0) faults.push(`${quoted} is negative`);
    else if (i >= 3 && (value < 0 || value > kLargestChannel))
      faults.push(`${quoted} is outside 0 to ${kLargestChannel}`);
  }
  return faults;
}

// `file`: the file's bytes, one character each. { rows, places } when it is a table, with
// each row's fields as [start, end) in the file; { errors } with each fault as
// "FILE:LINE: what is wrong" when it is not.
function parseElementTable(file, fileName) {
  if (file.length > kLargestFile) return { errors: [`${fileName}: over 1 MiB, too large for an element table`] };
  const problem = encodingProblem(file);
  if (problem) return { errors: [`${fileName}:${problem}`] };
  const text = file.startsWith(kUtf8Mark) ? file.slice(kUtf8Mark.length) : file;
  const lines = text.split('\n');
  if (text.endsWith('\n') || text === '') lines.pop();
  const errors = [];
  const rows = [];
  const places = [];
  let count = 0;
  let lineStart = file.length - text.length;
  lines.forEach((line, i) => {
    const fields = fieldsOf(line);
    const start = lineStart;
    lineStart += line.length + 1;
    if (fields.length === 0) return;
    const where = `${fileName}:${i + 1}: `;
    if (++count > kRows) {
      if (count === kRows + 1) errors.push(`${where}row ${count}, but the table has exactly ${kRows} rows`);
      return;
    }
    const row = { texture: 0, axisPosition: 0, relativeSize: 0, red: 0, green: 0, blue: 0 };
    for (const fault of parseRow(
      fields.map((field) => field.text),
      row,
    ))
      errors.push(where + fault);
    rows.push(row);
    places.push(fields.map((field) => [start + field.start, start + field.start + field.text.length]));
  });
  if (count < kRows) {
    errors.push(
      `${fileName}:${lines.length > 0 ? lines.length : 1}: ${count} ${count === 1 ? 'row' : 'rows'}` +
        `, but the table has exactly ${kRows} rows`,
    );
  }
  return errors.length > 0 ? { errors } : { rows, places };
}

// What a table file could not hold of a row given as its values, each fault as the reader
// states it ('relative-size "-1" is negative', 'red "1000" is outside 0 to 255'); none for a
// row a file can hold.
function rowFaults(row) {
  const text = (value) => (Number.isFinite(value) ? FloatText.shortest(floatBits(value)) : String(value));
  return parseRow([String(row.texture), ...kFloatFields.map((name) => text(row[name]))], {});
}

// The fault of one field's text as the reader would state it, or '' when it reads.
function fieldProblem(column, text) {
  const fields = kColumnNames.map((name, i) => (i === column ? text : '0'));
  const faults = parseRow(fields, {});
  return faults.length > 0 ? faults[0] : '';
}

// A number typed into a field of `column` (1 to 5): { value } as the reader reads it, a
// decimal comma read as a point, or { problem } quoting the text as typed.
function readTypedNumber(column, typed) {
  const text = typed.trim();
  const decimal = /^[^.,]*,[^.,]*$/.test(text) ? text.replace(',', '.') : text;
  const problem = fieldProblem(column, decimal);
  if (problem) {
    const readAs = `${kColumnNames[column]} "${decimal}"`;
    return { problem: `${kColumnNames[column]} "${text}"${problem.slice(readAs.length)}` };
  }
  const row = {};
  parseRow(
    kColumnNames.map((name, i) => (i === column ? decimal : '0')),
    row,
  );
  return { value: row[kFloatFields[column - 1]] };
}

const kHeader = [
  "# The flare's seventeen elements, in drawing order, one a line:",
  '#   texture  0 glow, 1 ring, 2 disc, 3 star',
  '#   axis-position  1 at the light, 0 at the centre, negative past it',
  "#   relative-size  the square's side as a fraction of the view's width",
  '#   red green blue  its colour at full brightness, 0 to 255',
  '',
  '# texture  axis-position  relative-size  red  green  blue',
];

// The table as a file, with Windows line ends; every float as the shortest decimal that
// reads back as it, -0 included.
function writeElementTable(rows) {
  const text = (value) => FloatText.shortest(floatBits(value));
  const lines = rows.map((row) => [String(row.texture), ...kFloatFields.map((name) => text(row[name]))].join('  '));
  return [...kHeader, ...lines, ''].join('\r\n');
}

// `file` (bytes, one character each) with its rows `read` by parseElementTable, written again
// holding `rows`: each field whose value changed is written in its place, every other byte
// stays as it was.
function rewriteElementTable(file, read, rows) {
  const text = (value) => FloatText.shortest(floatBits(value));
  const changes = [];
  rows.forEach((row, r) => {
    const was = read.rows[r];
    if (row.texture !== was.texture) changes.push([read.places[r][0], String(row.texture)]);
    kFloatFields.forEach((name, k) => {
      if (!Object.is(row[name], was[name])) changes.push([read.places[r][k + 1], text(row[name])]);
    });
  });
  let written = '';
  let at = 0;
  for (const [[start, end], replacement] of changes) {
    written += file.slice(at, start) + replacement;
    at = end;
  }
  return written + file.slice(at);
}

export { parseElementTable, writeElementTable, fieldProblem, readTypedNumber, rewriteElementTable, rowFaults };
export { rowBits, sameRows, copyRows };
export { kFields, kFloatFields, kRows, kLastTextureIndex, kLargestChannel, kLargestFile, kColumnNames };
