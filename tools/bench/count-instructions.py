#!/usr/bin/env python3
"""How many times the instructions of one mnemonic ran, from a callgrind profile made with
--dump-instr=yes --dump-line=no --compress-pos=no and the program's own disassembly.

usage: count-instructions.py PROGRAM CALLGRIND_OUT FRAMES MNEMONIC...
Prints each mnemonic's executions per frame, one per line: "MNEMONIC COUNT"."""
import re
import subprocess
import sys


def addresses(program, mnemonics):
    """The address of every instruction of each mnemonic in the program."""
    found = {m: set() for m in mnemonics}
    text = subprocess.run(['objdump', '-d', '--no-show-raw-insn', program], check=True, capture_output=True,
                          text=True).stdout
    for line in text.splitlines():
        match = re.match(r'\s*([0-9a-f]+):\s+(\S+)', line)
        if match and match.group(2) in found:
            found[match.group(2)].add(int(match.group(1), 16))
    return found


def executions(profile):
    """Executions of each instruction address, the cost lines of calls left out."""
    counts = {}
    after_call = False
    with open(profile) as lines:
        for line in lines:
            if line.startswith('calls='):
                after_call = True
                continue
            match = re.match(r'(0x[0-9a-fA-F]+|\d+)\s+(\d+)', line)
            if not match:
                continue
            if after_call:
                after_call = False
                continue
            address = int(match.group(1), 0)
            counts[address] = counts.get(address, 0) + int(match.group(2))
    return counts


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    program, profile, frames, mnemonics = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    counts = executions(profile)
    for mnemonic, places in addresses(program, mnemonics).items():
        total = sum(counts.get(address, 0) for address in places)
        print(f'{mnemonic} {total / frames:g}')


main()
