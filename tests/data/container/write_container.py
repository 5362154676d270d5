#!/usr/bin/env python3
"""Writes a compressed file container with Python's own zlib, independently of
the program: count, then per entry name length, Windows-1251 name, inflated
size and one zlib stream (all integers 32-bit little-endian).

usage: write_container.py OUTPUT NAME=HEXCONTENT...   (an empty HEXCONTENT is an empty file)
"""
import struct
import sys
import zlib


def main():
    output, entries = sys.argv[1], sys.argv[2:]
    with open(output, "wb") as out:
        out.write(struct.pack("<i", len(entries)))
        for entry in entries:
            name, _, hex_content = entry.partition("=")
            content = bytes.fromhex(hex_content)
            raw_name = name.encode("cp1251")
            out.write(struct.pack("<i", len(raw_name)))
            out.write(raw_name)
            out.write(struct.pack("<i", len(content)))
            out.write(zlib.compress(content, 9))


if __name__ == "__main__":
    main()
