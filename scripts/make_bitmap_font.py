#!/usr/bin/env python3
"""Converts the X11 misc-fixed 7x13 font (public domain) into Pinmark's built-in glyph table.

Usage: scripts/make_bitmap_font.py PATH/7x13.pcf.gz > src/ui/bitmap_font_7x13.cpp

The font comes from Debian's xfonts-base package:
    cd /tmp && apt-get download xfonts-base && dpkg -x xfonts-base_*.deb x
    scripts/make_bitmap_font.py x/usr/share/fonts/X11/misc/7x13.pcf.gz > src/ui/bitmap_font_7x13.cpp

Each printable ASCII character (32..126) becomes 13 rows of 7 pixels placed in a 7 x 13 cell
with the baseline below row 10 (ascent 11), one byte per row, the leftmost pixel in bit 7.
"""
import gzip
import struct
import sys

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_COMPRESSED_METRICS = 0x100

CELL_W, CELL_H, ASCENT = 7, 13, 11


class Reader:
    def __init__(self, data, offset, fmt):
        self.data = data
        self.pos = offset
        self.big = bool(fmt & (1 << 2))

    def _unpack(self, code, size):
        value = struct.unpack_from(('>' if self.big else '<') + code, self.data, self.pos)[0]
        self.pos += size
        return value

    def u8(self):
        return self._unpack('B', 1)

    def i16(self):
        return self._unpack('h', 2)

    def u16(self):
        return self._unpack('H', 2)

    def i32(self):
        return self._unpack('i', 4)


def read_tables(data):
    if data[:4] != b'\x01fcp':
        raise SystemExit('not a PCF font')
    count = struct.unpack_from('<I', data, 4)[0]
    tables = {}
    for i in range(count):
        kind, fmt, size, offset = struct.unpack_from('<IIII', data, 8 + 16 * i)
        tables[kind] = (fmt, size, offset)
    return tables


def table_reader(data, tables, kind):
    _, _, offset = tables[kind]
    fmt = struct.unpack_from('<I', data, offset)[0]  # each table repeats its format, little-endian
    return Reader(data, offset + 4, fmt), fmt


def read_metrics(data, tables):
    r, fmt = table_reader(data, tables, PCF_METRICS)
    metrics = []
    if fmt & PCF_COMPRESSED_METRICS:
        count = r.i16()
        for _ in range(count):
            lsb, rsb, width, asc, desc = (r.u8() - 0x80 for _ in range(5))
            metrics.append((lsb, rsb, width, asc, desc))
    else:
        count = r.i32()
        for _ in range(count):
            lsb, rsb, width, asc, desc = (r.i16() for _ in range(5))
            r.u16()  # attributes
            metrics.append((lsb, rsb, width, asc, desc))
    return metrics


def read_bitmaps(data, tables, metrics):
    r, fmt = table_reader(data, tables, PCF_BITMAPS)
    count = r.i32()
    offsets = [r.i32() for _ in range(count)]
    sizes = [r.i32() for _ in range(4)]
    pad = 1 << (fmt & 3)
    unit = 1 << ((fmt >> 4) & 3)
    msb_bit_first = bool(fmt & (1 << 3))
    msb_byte_first = bool(fmt & (1 << 2))
    base = r.pos
    blob = data[base:base + sizes[fmt & 3]]
    glyphs = []
    for index, (lsb, rsb, _, asc, desc) in enumerate(metrics):
        w, h = rsb - lsb, asc + desc
        stride = ((w + 7) // 8 + pad - 1) // pad * pad
        rows = []
        for y in range(h):
            row = bytearray(blob[offsets[index] + y * stride:offsets[index] + (y + 1) * stride])
            if not msb_byte_first and unit > 1:  # swap bytes inside each scan unit
                for u in range(0, len(row), unit):
                    row[u:u + unit] = row[u:u + unit][::-1]
            bits = []
            for x in range(w):
                byte = row[x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if msb_bit_first else (byte >> (x % 8)) & 1
                bits.append(bit)
            rows.append(bits)
        glyphs.append(rows)
    return glyphs


def read_encodings(data, tables):
    r, _ = table_reader(data, tables, PCF_BDF_ENCODINGS)
    min_col, max_col, min_row, max_row, default = (r.i16() for _ in range(5))
    cols = max_col - min_col + 1
    count = cols * (max_row - min_row + 1)
    indices = [r.u16() for _ in range(count)]

    def lookup(code):
        row, col = code >> 8, code & 0xFF
        if not (min_row <= row <= max_row and min_col <= col <= max_col):
            return None
        index = indices[(row - min_row) * cols + (col - min_col)]
        return None if index == 0xFFFF else index

    return lookup


def cell_rows(metric, bitmap):
    lsb, _, _, asc, _ = metric
    rows = [0] * CELL_H
    for y, bits in enumerate(bitmap):
        cy = ASCENT - asc + y
        for x, bit in enumerate(bits):
            cx = lsb + x
            if bit and 0 <= cy < CELL_H and 0 <= cx < CELL_W:
                rows[cy] |= 0x80 >> cx
    return rows


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    path = sys.argv[1]
    raw = open(path, 'rb').read()
    data = gzip.decompress(raw) if path.endswith('.gz') else raw
    tables = read_tables(data)
    metrics = read_metrics(data, tables)
    bitmaps = read_bitmaps(data, tables, metrics)
    lookup = read_encodings(data, tables)

    out = []
    out.append('// The built-in 7 x 13 bitmap face: printable ASCII glyphs, one byte per row, leftmost')
    out.append('// pixel in bit 7. Generated by scripts/make_bitmap_font.py from the public-domain X11')
    out.append('// misc-fixed 7x13 font; do not edit by hand.')
    out.append('#include "ui/bitmap_font_7x13.h"')
    out.append('')
    out.append('namespace pinmark {')
    out.append('')
    out.append('const uint8_t kBitmapFont7x13[95][13] = {')
    for code in range(32, 127):
        index = lookup(code)
        rows = [0] * CELL_H if index is None else cell_rows(metrics[index], bitmaps[index])
        body = ', '.join('0x%02X' % v for v in rows)
        shown = {32: 'space', 92: 'backslash'}.get(code, chr(code))
        out.append('    {%s},  // %s' % (body, shown))
    out.append('};')
    out.append('')
    out.append('}  // namespace pinmark')
    print('\n'.join(out))


if __name__ == '__main__':
    main()
