#!/usr/bin/env python3
"""A PE reader of the tests' own, apart from the tools': a section's bytes, the checksum stored
and computed, and an element table file packed as the DLL's rows.

usage: pe_file.py section DLL NAME        the section's bytes, as hex
       pe_file.py table TABLE             the table's 17 rows as FlareElement bytes, as hex
       pe_file.py checksum DLL            the stored checksum, then the computed one
       pe_file.py set-checksum IN OUT     IN with its checksum made right
       pe_file.py set-section-size IN OUT NAME SIZE   IN with the section's size changed
       pe_file.py set-machine IN OUT MACHINE          IN with the file header's machine changed
       pe_file.py set-section-raw IN OUT NAME OFFSET SIZE
                                          IN with the section's place in the file changed; an
                                          OFFSET of "text" is the .text section's, "same" its own
       pe_file.py set-row IN OUT ROW FIELD VALUE      IN with one field (0 texture, 1 to 5 the
                                          floats, "nan" and "inf" too) of .flare's row ROW,
                                          from 1, changed
       pe_file.py set-directory IN OUT INDEX ADDRESS  IN with data directory INDEX (0 the
                                          exports) at another address
       pe_file.py version FILE            the file version of its version resource, as 1.2.0.0
       pe_file.py sections FILE           its sections' names, one a line
"""
import struct
import sys


def headers(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0", "no PE header"
    count, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    sections = []
    for i in range(count):
        at = optional + optional_size + 40 * i
        name = data[at:at + 8].rstrip(b"\0").decode()
        virtual_size, _, raw_size, raw_offset = struct.unpack_from("<IIII", data, at + 8)
        sections.append((name, at, virtual_size, raw_size, raw_offset))
    return pe, optional + 64, sections


def checksum(data, field):
    total = 0
    for i in range(0, len(data), 2):
        if field <= i < field + 4:
            continue
        total += data[i] | ((data[i + 1] << 8) if i + 1 < len(data) else 0)
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def table(path):
    rows = []
    for line in open(path, encoding="utf-8"):
        fields = line.split("#")[0].split()
        if fields:
            texture, *floats = fields
            rows.append(struct.pack("<i5fI", int(texture), *map(float, floats), 0))
    assert len(rows) == 17, "a table has 17 rows"
    return b"".join(rows)


def main(command, *arguments):
    if command == "table":
        print(table(arguments[0]).hex())
        return
    data = bytearray(open(arguments[0], "rb").read())
    pe, field, sections = headers(data)
    if command == "section":
        for name, _, virtual_size, _, raw_offset in sections:
            if name == arguments[1]:
                print(bytes(data[raw_offset:raw_offset + virtual_size]).hex())
                return
        sys.exit("no section " + arguments[1])
    if command == "version":
        at = data.find(bytes.fromhex("bd04effe"))
        assert at >= 0, "no version resource"
        high, low = struct.unpack_from("<II", data, at + 8)
        print("%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF))
        return
    if command == "sections":
        for section in sections:
            print(section[0])
        return
    if command == "checksum":
        print("%08x %08x" % (struct.unpack_from("<I", data, field)[0], checksum(data, field)))
        return
    if command == "set-checksum":
        struct.pack_into("<I", data, field, checksum(data, field))
    elif command == "set-section-size":
        for name, at, _, _, _ in sections:
            if name == arguments[2]:
                struct.pack_into("<I", data, at + 8, int(arguments[3]))
    elif command == "set-section-raw":
        offset = arguments[3]
        if offset in ("text", "same"):
            offset = next(raw for name, _, _, _, raw in sections if name == (".text" if offset == "text" else arguments[2]))
        for name, at, _, _, _ in sections:
            if name == arguments[2]:
                struct.pack_into("<II", data, at + 16, int(arguments[4]), int(offset))
    elif command == "set-row":
        row, column, value = int(arguments[2]), int(arguments[3]), arguments[4]
        offset = next(raw for name, _, _, _, raw in sections if name == ".flare") + 28 * (row - 1) + 4 * column
        struct.pack_into("<i" if column == 0 else "<f", data, offset, int(value) if column == 0 else float(value))
    elif command == "set-directory":
        struct.pack_into("<I", data, field + 32 + 8 * int(arguments[2]), int(arguments[3], 0))
    elif command == "set-machine":
        struct.pack_into("<H", data, pe + 4, int(arguments[2], 0))
    open(arguments[1], "wb").write(data)


if __name__ == "__main__":
    main(*sys.argv[1:])
