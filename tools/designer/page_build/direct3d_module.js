// direct3d.js, the module the page's renderer and world take Direct3D's numbers from, written
// from the C++ headers that declare them: every `RS_NAME = N` as RS.NAME, every
// `BLEND_NAME = N` as BLEND.NAME.
const kEnumerator = /^\s*(RS|BLEND)_([A-Z]+)\s*=\s*(\d+),?\s*$/gm;

// The module's text, from the headers' texts by their names; throws when one declares none.
export function direct3dModule(headers) {
  const numbers = { RS: {}, BLEND: {} };
  for (const [name, text] of headers) {
    const found = [...text.matchAll(kEnumerator)];
    if (found.length === 0) throw new Error(`${name}: declares no RS_ or BLEND_ number`);
    for (const [, kind, state, value] of found) {
      if (state in numbers[kind] && numbers[kind][state] !== Number(value)) {
        throw new Error(`${name}: ${kind}_${state} is ${value}, where another header has ${numbers[kind][state]}`);
      }
      numbers[kind][state] = Number(value);
    }
  }
  const names = headers.map(([name]) => name).join(' and ');
  return (
    `// Written by the build from ${names}.\n` +
    `export const RS = Object.freeze(${JSON.stringify(numbers.RS)});\n` +
    `export const BLEND = Object.freeze(${JSON.stringify(numbers.BLEND)});\n`
  );
}
