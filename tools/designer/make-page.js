// Writes the designer as one page that runs from a double-click, offline: the module, the
// textures, the DLL and the starter table (with Windows line ends, as the kit has it) inlined
// beside the scripts.
//   node make-page.js --wasm FILE --dll FILE --textures DIR --starter FILE --version VERSION --out FILE
'use strict';

const fs = require('fs');
const path = require('path');

const kScripts = ['float_text.js', 'lensflare_module.js', 'world.js', 'webgl_renderer.js', 'faulty_renderer.js',
  'element_table.js', 'flare_dll.js', 'work_store.js', 'designer.js'];
const kTextureCount = 4;
const kOptions = ['wasm', 'dll', 'textures', 'starter', 'version', 'out'];

function fail(message) {
  process.stderr.write(`make-page: ${message}\n`);
  process.exit(1);
}

function read(file) {
  try {
    return fs.readFileSync(file);
  } catch (error) {
    return fail(`${file}: cannot read it (${error.code === 'ENOENT' ? 'no such file' : error.message})`);
  }
}

function options(argv) {
  const o = {};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!kOptions.includes(name) || i + 1 >= argv.length) {
      fail(`unknown option or missing value: ${argv[i]}`);
    }
    o[name] = argv[i + 1];
  }
  for (const name of kOptions) if (!o[name]) fail(`--${name} is missing`);
  return o;
}

const o = options(process.argv.slice(2));
const here = __dirname;
const textures = [];
for (let k = 0; k < kTextureCount; k++) {
  textures.push('data:image/png;base64,' + read(path.join(o.textures, `lensflare${k}.png`)).toString('base64'));
}
const starter = Buffer.from(read(o.starter).toString('latin1').replace(/\r?\n/g, '\r\n'), 'latin1');
const assets = { version: o.version, wasm: read(o.wasm).toString('base64'), dll: read(o.dll).toString('base64'), textures,
  starter: starter.toString('base64') };
// A closing script tag inside a script would end it early; none of these holds one.
// The names the DLL is found by, as the C++ and the linker have them.
const contract = JSON.stringify(JSON.parse(read(path.join(here, '..', '..', 'host', 'dll_contract.json')).toString('utf8')));
const scripts = kScripts.map((name) => read(path.join(here, name)).toString('utf8'));
if (scripts.some((text) => /<\/script/i.test(text))) fail('a script holds a closing script tag');
const page = read(path.join(here, 'designer.html')).toString('utf8')
  .replace(/@VERSION@/g, o.version)
  .replace('@SCRIPTS@', () => `\nwindow.DesignerAssets = ${JSON.stringify(assets)};\nwindow.DllContract = ${contract};\n` +
    scripts.join('\n'));

const temporary = `${o.out}.part`;
try {
  fs.mkdirSync(path.dirname(o.out), { recursive: true });
  fs.writeFileSync(temporary, page);
  fs.renameSync(temporary, o.out);
} catch (error) {
  try { fs.unlinkSync(temporary); } catch (ignored) { /* nothing was left */ }
  fail(`${o.out}: cannot write it (${error.message})`);
}
