// The page's module linker and the Direct3D numbers it writes: modules run once each, after
// what they import, with the names they import; what the linker cannot link it refuses,
// naming the file; a header pair that disagrees on a number stops the build.
//   node check-page-linker.mjs SOURCE_FOLDER SCRATCH_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { linkModules } from '../../tools/designer/page_build/link_modules.js';
import { direct3dModule } from '../../tools/designer/page_build/direct3d_module.js';

const [source, scratch] = process.argv.slice(2);
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAILS'}     ${what}${detail ? `: ${detail}` : ''}`);
  if (!ok) failures++;
}

// A folder of modules from { name: text }, linked from main.js: { ran } or { refused }.
function link(name, files) {
  const folder = path.join(scratch, name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  for (const [file, text] of Object.entries(files)) fs.writeFileSync(path.join(folder, file), text);
  try {
    const script = linkModules(path.join(folder, 'main.js'), (file) => fs.readFileSync(file, 'utf8'));
    const ran = [];
    vm.runInNewContext(script, { ran });
    return { ran };
  } catch (error) {
    return { refused: error.message };
  }
}

const shared = "export const kName = 'shared';\nran.push(kName);\n";
const linked = link('order', {
  'main.js':
    "import * as Right from './right.js';\nimport { left, left2 as shared } from './left.js';\n" +
    "import table from './table.json' with { type: 'json' };\n" +
    'ran.push(`main ${typeof left} ${Right.right} ${shared} ${table.rows}`);\n',
  'left.js':
    "import { kName } from './shared.js';\nexport function left() {}\nexport { kName as left2 };\nran.push('left');\n",
  'right.js': "import * as Shared from './shared.js';\nexport const right = Shared.kName;\nran.push('right');\n",
  'shared.js': shared,
  'table.json': '{ "rows": 17 }',
});
check(
  JSON.stringify(linked.ran) === JSON.stringify(['shared', 'right', 'left', 'main function shared shared 17']),
  'each module runs once, after what it imports, in the order it imports them',
  JSON.stringify(linked),
);

const refusals = [
  [
    'a circle',
    { 'main.js': "import { a } from './a.js';\n", 'a.js': "import { b } from './main.js';\nexport const a = 1;\n" },
    'a.js: imports main.js, which imports it back',
  ],
  [
    'a name not exported',
    { 'main.js': "import { nope } from './shared.js';\n", 'shared.js': shared },
    'main.js: imports nope, which ./shared.js does not export',
  ],
  [
    'a default export',
    { 'main.js': 'export default 1;\n' },
    'main.js: "export default 1;" is not a form this page\'s modules are linked in',
  ],
  [
    'a default import of a script',
    { 'main.js': "import shared from './shared.js';\n", 'shared.js': shared },
    "main.js: \"import shared from './shared.js';\" is not a form this page's modules are linked in",
  ],
  [
    'a dynamic import',
    { 'main.js': "const later = import('./shared.js');\n" },
    'main.js: "import(" is not a form this page\'s modules are linked in',
  ],
  ['a missing module', { 'main.js': "import { kName } from './absent.js';\n" }, 'ENOENT'],
];
for (const [name, files, expected] of refusals) {
  const got = link(name.replace(/ /g, '-'), files);
  check(got.refused !== undefined && got.refused.includes(expected), `${name} is refused`, got.refused || 'it linked');
}

const read = (file) => [file, fs.readFileSync(path.join(source, file), 'utf8')];
const numbers = {};
vm.runInNewContext(
  direct3dModule([read('host/renderer.h'), read('tools/lib/preview_world/scene_renderer.h')]).replace(
    /^export const (\w+)/gm,
    'numbers.$1',
  ),
  { numbers },
);
check(
  numbers.RS.ZENABLE === 7 &&
    numbers.RS.ALPHABLENDENABLE === 27 &&
    numbers.RS.FOGCOLOR === 34 &&
    numbers.BLEND.ONE === 2 &&
    numbers.BLEND.INVSRCALPHA === 6,
  'the Direct3D numbers as the C++ headers declare them',
  JSON.stringify(numbers),
);
const stopped = (headers) => {
  try {
    direct3dModule(headers);
    return '';
  } catch (error) {
    return error.message;
  }
};
check(
  stopped([
    ['a.h', 'RS_FOGENABLE = 28,'],
    ['b.h', 'RS_FOGENABLE = 29,'],
  ]) === 'b.h: RS_FOGENABLE is 29, where another header has 28',
  'two headers that disagree stop the build',
);
check(
  stopped([
    ['a.h', 'RS_FOGENABLE = 28,'],
    ['empty.h', '#pragma once'],
  ]) === 'empty.h: declares no RS_ or BLEND_ number',
  'a header that declares no number stops the build',
);

process.exitCode = failures === 0 ? 0 : 1;
