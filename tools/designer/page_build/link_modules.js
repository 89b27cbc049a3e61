// Links the page's ES modules into one classic script, for a page opened from a file, where
// a browser loads no module beside it: each module's body runs in a function of its own, in
// the order its imports give, and hands its exports to the modules that import it.
// It takes the forms the page's modules are written in and refuses any other, naming the file:
//   import { a, b as c } from './file.js';
//   import * as Name from './file.js';
//   import name from './file.json' with { type: 'json' };
//   export function | async function | class | const NAME ...
//   export { a, b };
import path from 'node:path';

const kImport = /^import\s+([^'"]+?)\s+from\s*'([^']+)'(\s+with\s*\{\s*type:\s*'json'\s*\})?;[ \t]*$/gm;
const kNamed = /^\{([^}]*)\}$/;
const kWhole = /^\*\s*as\s+([A-Za-z_$][\w$]*)$/;
const kDeclared = /^export\s+((?:async\s+)?function\*?|class|const)\s+([A-Za-z_$][\w$]*)/gm;
const kListed = /^export\s*\{([^}]*)\};[ \t]*$/gm;
const kIdentifier = /^[A-Za-z_$][\w$]*$/;

class LinkError extends Error {}

function names(list, file) {
  return list
    .split(',')
    .map((item) => item.trim())
    .filter((item) => item !== '')
    .map((item) => {
      const [name, as = name, ...rest] = item.split(/\s+as\s+/);
      if (rest.length > 0 || !kIdentifier.test(name) || !kIdentifier.test(as)) {
        throw new LinkError(`${file}: cannot read the name list { ${list.trim()} }`);
      }
      return { name, as };
    });
}

// One import statement's clause and source, as { from, bindings | whole | json }.
function importOf(file, line, clause, from, json) {
  const named = kNamed.exec(clause);
  const whole = kWhole.exec(clause);
  if (json && kIdentifier.test(clause) && from.endsWith('.json')) return { from, json: clause };
  if (!json && named && from.endsWith('.js')) return { from, bindings: names(named[1], file) };
  if (!json && whole && from.endsWith('.js')) return { from, whole: whole[1] };
  throw new LinkError(`${file}: "${line.trim()}" is not a form this page's modules are linked in`);
}

// The module's imports in their order, its exports and its body with neither.
function parse(file, text) {
  const imports = [];
  const exports = [];
  let body = text
    .replace(kImport, (line, clause, from, json) => {
      imports.push(importOf(file, line, clause, from, json));
      return '';
    })
    .replace(kListed, (line, list) => {
      exports.push(...names(list, file));
      return '';
    })
    .replace(kDeclared, (line, kind, name) => {
      exports.push({ name, as: name });
      return `${kind} ${name}`;
    });
  const left = body.match(/^\s*(import|export)\b.*$/m) || body.match(/\bimport\s*\(|\bimport\.meta\b/);
  if (left) throw new LinkError(`${file}: "${left[0].trim()}" is not a form this page's modules are linked in`);
  body = body.replace(/^\s*'use strict';\s*$/m, '');
  return { imports, exports, body };
}

// One script that runs `entry` after every module it imports, each once.
// `read(file)` gives a file's text; `generated` maps a file's path to the text the build made.
export function linkModules(entry, read, generated = new Map()) {
  const root = path.dirname(entry);
  const modules = new Map(); // path -> { variable, exports }
  const parts = [];
  const visiting = new Set();
  const taken = new Set();
  const variableOf = (file) => {
    const base = `module_${path.basename(file).replace(/[^\w]/g, '_')}`;
    let name = base;
    for (let k = 2; taken.has(name); k++) name = `${base}_${k}`;
    taken.add(name);
    return name;
  };

  function visit(file, from) {
    if (modules.has(file)) return modules.get(file);
    const shown = path.relative(root, file);
    if (visiting.has(file)) throw new LinkError(`${from}: imports ${shown}, which imports it back`);
    visiting.add(file);
    const text = generated.has(file) ? generated.get(file) : read(file);
    const variable = variableOf(file);
    if (file.endsWith('.json')) {
      let value;
      try {
        value = JSON.parse(text);
      } catch (error) {
        throw new LinkError(`${shown}: not JSON (${error.message})`);
      }
      parts.push(`// ${shown}\nconst ${variable} = { default: ${JSON.stringify(value)} };`);
      modules.set(file, { variable, exports: new Set(['default']) });
      visiting.delete(file);
      return modules.get(file);
    }
    const { imports, exports, body } = parse(shown, text);
    const lines = imports.map((item) => {
      const target = visit(path.resolve(path.dirname(file), item.from), shown);
      if (item.whole) return `const ${item.whole} = ${target.variable};`;
      if (item.json) return `const ${item.json} = ${target.variable}.default;`;
      for (const { name } of item.bindings) {
        if (!target.exports.has(name))
          throw new LinkError(`${shown}: imports ${name}, which ${item.from} does not export`);
      }
      return (
        `const { ${item.bindings.map(({ name, as }) => (name === as ? name : `${name}: ${as}`)).join(', ')} } = ` +
        `${target.variable};`
      );
    });
    const returned = exports.map(({ name, as }) => (name === as ? name : `${as}: ${name}`)).join(', ');
    parts.push(
      `// ${shown}\nconst ${variable} = (() => {\n${lines.join('\n')}\n${body.trim()}\n` +
        `return Object.freeze({ ${returned} });\n})();`,
    );
    modules.set(file, { variable, exports: new Set(exports.map(({ as }) => as)) });
    visiting.delete(file);
    return modules.get(file);
  }

  visit(path.resolve(entry), 'the page');
  return `(() => {\n'use strict';\n${parts.join('\n\n')}\n})();\n`;
}

export { LinkError };
