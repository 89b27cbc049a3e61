// A float's 32 bits and back: floats cross to the module, into the browser's storage and into
// the traces as their bits, so that -0 and every last digit come back as they were.
const buffer = new ArrayBuffer(4);
const asFloat = new Float32Array(buffer);
const asBits = new Uint32Array(buffer);

export function floatBits(value) {
  asFloat[0] = value;
  return asBits[0];
}

export function bitsFloat(bits) {
  asBits[0] = bits;
  return asFloat[0];
}
