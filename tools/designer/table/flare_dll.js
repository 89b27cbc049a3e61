// A lens flare DLL with another element table: the rows replaced in its .flare section and
// its checksum made right again, as the project's baker writes it.
// Mirrors tools/lib/dll_file/pe_image.cpp and flare_section.cpp with tools/flarebake; the names come
// from host/dll_contract.json. tests/web/check-baker.mjs holds it to flarebake byte for byte.
import contract from '../../../host/dll_contract.json' with { type: 'json' };
import { kFloatFields } from './element_table.js';

const kSectionName = contract.elementTableSection;
const kRowBytes = contract.elementRowBytes; // texture, five floats, a spare word
const kRows = contract.elementTableRows;
const kSectionBytes = kRowBytes * kRows;
const kPeSignature = 0x00004550; // "PE\0\0"
const kMachineI386 = 0x14c;
const kCharacteristicDll = 0x2000;
const kChecksumInOptionalHeader = 64;
const kSectionHeaderBytes = 40;
const kHeadersSizeInOptionalHeader = 60;

// Where the section's rows lie in the file, and where its checksum does; throws what the
// file is instead of a 32-bit DLL with a table.
function locateTable(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const fail = (what) => {
    throw new Error(what);
  };
  if (bytes.length < 64 || view.getUint16(0, true) !== 0x5a4d) fail('it is not a Windows DLL: it has no PE header');
  const pe = view.getUint32(0x3c, true);
  if (pe + 24 > bytes.length || view.getUint32(pe, true) !== kPeSignature)
    fail('it is not a Windows DLL: it has no PE header');
  if (view.getUint16(pe + 4, true) !== kMachineI386) fail('it is not a 32-bit x86 Windows DLL');
  if ((view.getUint16(pe + 22, true) & kCharacteristicDll) === 0) fail('it is a Windows program, not a DLL');
  const sections = view.getUint16(pe + 6, true);
  const optional = pe + 24;
  const headersSize = view.getUint32(optional + kHeadersSizeInOptionalHeader, true);
  const table = optional + view.getUint16(pe + 20, true);
  const places = [];
  let flare = null;
  for (let i = 0; i < sections; i++) {
    const at = table + i * kSectionHeaderBytes;
    if (at + kSectionHeaderBytes > bytes.length) break;
    const name = String.fromCharCode(...bytes.subarray(at, at + 8)).replace(/\0+$/, '');
    const place = {
      name,
      virtualSize: view.getUint32(at + 8, true),
      rawSize: view.getUint32(at + 16, true),
      rawOffset: view.getUint32(at + 20, true),
    };
    if (place.rawOffset + place.rawSize > bytes.length)
      fail(`it is not a Windows DLL: its section ${name} lies beyond the end of the file`);
    if (name === kSectionName) flare = place;
    places.push(place);
  }
  if (flare) {
    const section = `its ${kSectionName} section`;
    if (flare.virtualSize !== kSectionBytes) {
      fail(`${section} holds ${flare.virtualSize} bytes, not the ${kSectionBytes} of an element table`);
    }
    if (flare.rawSize < kSectionBytes) {
      fail(`${section} holds ${flare.rawSize} bytes in the file, not the ${kSectionBytes} of an element table`);
    }
    if (flare.rawOffset === 0 || flare.rawOffset < headersSize) fail(`${section} lies over the file's headers`);
    for (const other of places) {
      if (other === flare || other.rawSize === 0) continue;
      const apart =
        other.rawOffset + other.rawSize <= flare.rawOffset || flare.rawOffset + kSectionBytes <= other.rawOffset;
      if (!apart) fail(`${section} overlaps the section ${other.name}`);
    }
    return { rows: flare.rawOffset, checksum: optional + kChecksumInOptionalHeader };
  }
  return fail(`it has no ${kSectionName} section`);
}

// The sum of the file's 16-bit words, the checksum left out, folded to 16 bits, plus its length.
function peChecksum(bytes, checksumOffset) {
  let sum = 0;
  for (let i = 0; i < bytes.length; i += 2) {
    if (i >= checksumOffset && i < checksumOffset + 4) continue;
    sum += bytes[i] | (i + 1 < bytes.length ? bytes[i + 1] << 8 : 0);
    sum = (sum & 0xffff) + (sum >>> 16);
  }
  sum = (sum & 0xffff) + (sum >>> 16);
  return (sum + bytes.length) >>> 0;
}

// A copy of `dll` with `rows` ([{texture, axisPosition, relativeSize, red, green, blue}]) baked in.
function bakeTable(dll, rows) {
  const bytes = new Uint8Array(dll);
  const where = locateTable(bytes);
  const view = new DataView(bytes.buffer);
  rows.forEach((row, i) => {
    const at = where.rows + i * kRowBytes;
    view.setInt32(at, row.texture, true);
    kFloatFields.forEach((field, k) => view.setFloat32(at + 4 + 4 * k, row[field], true));
    view.setUint32(at + 24, 0, true);
  });
  if (view.getUint32(where.checksum, true) !== 0)
    view.setUint32(where.checksum, peChecksum(bytes, where.checksum), true);
  return bytes;
}

export { bakeTable };
