// The table's files: the one it is saved into (the file opened, or the starter file), opening
// an author's table, and the downloads of the table and of the DLL with the table baked in.
import contract from '../../../host/dll_contract.json' with { type: 'json' };
import { parseElementTable, rewriteElementTable, kLargestFile } from './element_table.js';
import { bakeTable } from './flare_dll.js';
import { asBytes, bytesOf, shown, nameBytes } from '../page/bytes.js';
import { say } from '../page/status_line.js';

const kStarterName = 'lensflare-elements.txt';
const kModuleFileName = contract.moduleFileName;
const kDownloadKeptMilliseconds = 10000;
// The mistakes of a file that are named, so that the message stays short enough to be seen.
const kMistakesListed = 5;

// The browser's download of `bytes` under `name`.
export function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), kDownloadKeptMilliseconds);
}

export class TableFiles {
  // `starter` is the starter file's bytes, one character each; `settle()` ends what the author
  // is typing, before a file opened replaces the table.
  constructor(history, starter, settle) {
    this.history = history;
    this.settle = settle;
    this.file = { name: kStarterName, text: starter, read: parseElementTable(starter, kStarterName) };
    if (!this.file.read.rows) throw new Error(`the starter table: ${this.file.read.errors[0]}`);
  }

  // The file a reload brings back, when it still reads as a table.
  restore(name, text) {
    const read = parseElementTable(text, nameBytes(name));
    if (!read.rows) return false;
    this.file = { name, text, read };
    return true;
  }

  // The table written into its file: every byte as it was but the numbers that changed.
  save() {
    const { file, history } = this;
    download(file.name, bytesOf(rewriteElementTable(file.text, file.read, history.rows)), 'text/plain');
    history.markSaved();
    say(`saved the table as ${file.name}`);
  }

  async open(chosen) {
    if (chosen.size > kLargestFile) {
      say(`${chosen.name}: over 1 MiB, too large for an element table\nthe table is unchanged`, true);
      return;
    }
    let bytes;
    try {
      bytes = asBytes(await chosen.arrayBuffer());
    } catch (error) {
      say(`${chosen.name}: cannot read it (${error.message}); the table is unchanged`, true);
      return;
    }
    const read = parseElementTable(bytes, nameBytes(chosen.name));
    if (read.errors) {
      const listed = read.errors.slice(0, kMistakesListed).map(shown);
      const more = read.errors.length - listed.length;
      if (more > 0) listed.push(`and ${more} more mistake${more === 1 ? '' : 's'}`);
      say(`${listed.join('\n')}\nthe table is unchanged`, true);
      return;
    }
    // What is being typed belongs to the table it was typed into, not to the one opened.
    this.settle();
    this.file = { name: chosen.name, text: bytes, read };
    this.history.markSaved(read.rows);
    this.history.setApart(read.rows);
    say(`opened ${chosen.name}`);
  }

  downloadDll(dll) {
    try {
      download(kModuleFileName, bakeTable(dll, this.history.rows), 'application/octet-stream');
      say(`${kModuleFileName} with this table built in`);
    } catch (error) {
      say(`${kModuleFileName}: ${error.message}`, true);
    }
  }
}
