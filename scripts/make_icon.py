#!/usr/bin/env python3
"""Draws Pinmark's program icon into assets/pinmark.ico: a cyan ring with four crosshair
ticks and a centre dot on a dark rounded tile, anti-aliased by 4 x 4 supersampling, at
16, 20, 24, 32, 40, 48 and 64 pixels as 32-bit bitmaps with alpha and at 256 pixels as a PNG.

Needs only Python 3 (zlib, struct). Run from anywhere: scripts/make_icon.py
"""
import math
import os
import struct
import zlib

SUB = 4  # supersamples per axis
CYAN = (0, 180, 255)
TILE = (24, 28, 38)
BMP_SIZES = (16, 20, 24, 32, 40, 48, 64)
PNG_SIZE = 256


# Signed distances on the unit square (0..1): negative inside the shape.
def rounded_box(cx, cy, half, radius):
    def d(x, y):
        qx = abs(x - cx) - half + radius
        qy = abs(y - cy) - half + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def bar(x0, y0, x1, y1):
    def d(x, y):
        dx = max(x0 - x, 0.0, x - x1)
        dy = max(y0 - y, 0.0, y - y1)
        if dx == 0 and dy == 0:
            return -min(x - x0, x1 - x, y - y0, y1 - y)
        return math.hypot(dx, dy)
    return d


def union(*parts):
    return lambda x, y: min(p(x, y) for p in parts)


def mark(size):
    # Strokes grow a little at small sizes so they stay at least about a pixel and a half wide.
    w = max(0.055, 1.6 / size)
    tick = union(
        bar(0.5 - w / 2, 0.12, 0.5 + w / 2, 0.36), bar(0.5 - w / 2, 0.64, 0.5 + w / 2, 0.88),
        bar(0.12, 0.5 - w / 2, 0.36, 0.5 + w / 2), bar(0.64, 0.5 - w / 2, 0.88, 0.5 + w / 2))
    return union(ring(0.5, 0.5, 0.3, w / 2), tick, disc(0.5, 0.5, max(0.05, 1.2 / size)))


def render(size):
    """Rows of straight RGBA bytes, top row first."""
    tile = rounded_box(0.5, 0.5, 0.47, 0.16)
    shape = mark(size)
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            in_tile = in_mark = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / size
                    y = (py + (sy + 0.5) / SUB) / size
                    if tile(x, y) <= 0:
                        in_tile += 1
                        if shape(x, y) <= 0:
                            in_mark += 1
            n = SUB * SUB
            a = in_tile / n
            if in_tile == 0:
                row += bytes(4)
                continue
            m = in_mark / in_tile  # share of the tile's coverage that is the mark
            rgb = [round(TILE[i] * (1 - m) + CYAN[i] * m) for i in range(3)]
            row += bytes(rgb + [round(a * 255)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(size, rows):
    """An icon image as a Windows bitmap: header (double height), BGRA rows bottom-up, then
    the 1-bit AND mask (all zero: the alpha channel decides)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for r in reversed(rows):
        for i in range(0, len(r), 4):
            pixels += bytes((r[i + 2], r[i + 1], r[i], r[i + 3]))
    mask_row = ((size + 31) // 32) * 4
    return header + bytes(pixels) + bytes(mask_row * size)


def main():
    images = [(s, dib(s, render(s))) for s in BMP_SIZES]
    images.append((PNG_SIZE, png(PNG_SIZE, render(PNG_SIZE))))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pinmark.ico")
    with open(path, "wb") as f:
        f.write(out)
    print("wrote", os.path.normpath(path), len(out), "bytes")


if __name__ == "__main__":
    main()
