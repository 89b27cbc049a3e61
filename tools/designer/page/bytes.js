// Bytes as the page handles them: a file as one character a byte, as the table reader takes
// it, and back; the inlined assets from base64.
export const decodeBase64 = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));

export function asBytes(buffer) {
  const bytes = new Uint8Array(buffer);
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return text;
}

export const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
// A message made of such bytes, shown as the UTF-8 text it holds.
export const shown = (text) => new TextDecoder().decode(bytesOf(text));
// A file's name as the reader's messages name it: its UTF-8 bytes.
export const nameBytes = (name) => asBytes(new TextEncoder().encode(name));
