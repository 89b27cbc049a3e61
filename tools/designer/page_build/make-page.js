// Writes the designer as one page that runs from a double-click, offline: its modules linked
// into one script, the module's WebAssembly, the textures, the DLL and the starter table (with
// Windows line ends, as the kit has it) inlined beside them.
// ENTRY is the module the page starts from: designer.js for the page that ships, test/test_page.js
// for the one the tests drive.
//   node make-page.js --entry ENTRY --wasm FILE --dll FILE --textures DIR --starter FILE --version VERSION
//                     --out FILE --direct3d HEADER [--direct3d HEADER ...]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { linkModules } from './link_modules.js';
import { direct3dModule } from './direct3d_module.js';

const kOptions = ['entry', 'wasm', 'dll', 'textures', 'starter', 'version', 'out', 'direct3d'];
// Options that may be given more than once: the C++ headers of the Direct3D numbers.
const kRepeated = ['direct3d'];
const here = path.dirname(fileURLToPath(import.meta.url));
const designer = path.dirname(here);
const root = path.resolve(designer, '..', '..');

function fail(message) {
  process.stderr.write(`make-page: ${message}\n`);
  process.exit(1);
}

function cannotRead(file, error) {
  return fail(`${file}: cannot read it (${error.code === 'ENOENT' ? 'no such file' : error.message})`);
}

function read(file) {
  try {
    return fs.readFileSync(file);
  } catch (error) {
    return cannotRead(file, error);
  }
}

// Node gives this script's own path with links resolved; the entry and the headers are taken
// the same way, so that every file has one name whatever path reached the folder.
function realPath(file) {
  try {
    return fs.realpathSync(path.resolve(file));
  } catch (error) {
    return cannotRead(file, error);
  }
}

function options(argv) {
  const o = {};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!kOptions.includes(name) || i + 1 >= argv.length) {
      fail(`unknown option or missing value: ${argv[i]}`);
    }
    if (kRepeated.includes(name)) o[name] = [...(o[name] || []), argv[i + 1]];
    else o[name] = argv[i + 1];
  }
  for (const name of kOptions) if (!o[name]) fail(`--${name} is missing`);
  return o;
}

function linkedScript(entry, headerFiles) {
  const headers = headerFiles.map((file) => [path.relative(root, realPath(file)), read(file).toString('utf8')]);
  try {
    const generated = new Map([[path.join(designer, 'direct3d.js'), direct3dModule(headers)]]);
    return linkModules(realPath(entry), (file) => read(file).toString('utf8'), generated);
  } catch (error) {
    return fail(error.message);
  }
}

const o = options(process.argv.slice(2));
const contract = JSON.parse(read(path.join(root, 'host', 'dll_contract.json')).toString('utf8'));
const textures = [];
for (let k = 0; k < contract.flareTextureCount; k++) {
  textures.push('data:image/png;base64,' + read(path.join(o.textures, `lensflare${k}.png`)).toString('base64'));
}
const starter = Buffer.from(read(o.starter).toString('latin1').replace(/\r?\n/g, '\r\n'), 'latin1');
const assets = {
  version: o.version,
  wasm: read(o.wasm).toString('base64'),
  dll: read(o.dll).toString('base64'),
  textures,
  starter: starter.toString('base64'),
};
const script = `window.DesignerAssets = ${JSON.stringify(assets)};\n${linkedScript(o.entry, o.direct3d)}`;
// A closing script tag inside the script would end it early.
if (/<\/script/i.test(script)) fail('the linked script holds a closing script tag');
const page = read(path.join(designer, 'designer.html'))
  .toString('utf8')
  .replace(/@VERSION@/g, o.version)
  .replace('@SCRIPTS@', () => `\n${script}`);

const temporary = `${o.out}.${process.pid}.part`;
try {
  fs.mkdirSync(path.dirname(o.out), { recursive: true });
  fs.writeFileSync(temporary, page, { flag: 'wx' });
  fs.renameSync(temporary, o.out);
} catch (error) {
  if (error.code !== 'EEXIST') {
    try {
      fs.unlinkSync(temporary);
    } catch (ignored) {
      /* nothing was left */
    }
  }
  fail(`${o.out}: cannot write it (${error.message})`);
}
