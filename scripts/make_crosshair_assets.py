#!/usr/bin/env python3
"""Draws Pinmark's crosshair images into assets/crosshairs/: white shapes with a dark outline
on a transparent background, anti-aliased by 4 x 4 supersampling. The renderer uses them as
masks: alpha gives the shape, dark pixels stay black, the rest takes the crosshair colour.

Needs only Python 3 (zlib, struct). Run from anywhere: scripts/make_crosshair_assets.py
"""
import math
import os
import struct
import zlib

OUTLINE = 2.0  # outline width in pixels
DARK = 16  # outline grey level
SUB = 4  # supersamples per axis


# Signed distances: negative inside the shape.
def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def box(x0, y0, x1, y1):
    def d(x, y):
        dx = max(x0 - x, 0.0, x - x1)
        dy = max(y0 - y, 0.0, y - y1)
        if dx == 0 and dy == 0:
            return -min(x - x0, x1 - x, y - y0, y1 - y)
        return math.hypot(dx, dy)
    return d


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def union(*parts):
    return lambda x, y: min(p(x, y) for p in parts)


def render(w, h, shape):
    rows = []
    for py in range(h):
        row = bytearray()
        for px in range(w):
            white = dark = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    d = shape(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
                    if d <= 0:
                        white += 1
                    elif d <= OUTLINE:
                        dark += 1
            n = white + dark
            if n == 0:
                row += bytes(4)
                continue
            grey = round((255 * white + DARK * dark) / n)
            row += bytes([grey, grey, grey, round(255 * n / (SUB * SUB))])
        rows.append(bytes(row))
    return rows


def png(w, h, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shapes():
    c = 32.0
    arm = 1.5  # half width of an arm
    yield "Simple.png", 64, 64, union(
        capsule(c, 8, c, 24, arm), capsule(c, 40, c, 56, arm),
        capsule(8, c, 24, c, arm), capsule(40, c, 56, c, arm))
    yield "Dot.png", 24, 24, disc(12, 12, 6)
    yield "Circle.png", 64, 64, union(ring(c, c, 20, 1.75), disc(c, c, 2.5))
    yield "Chevron.png", 48, 32, union(capsule(8, 24, 24, 8, 2), capsule(24, 8, 40, 24, 2))
    yield "T.png", 64, 64, union(
        capsule(8, c, 24, c, arm), capsule(40, c, 56, c, arm), capsule(c, 40, c, 56, arm),
        box(c - 1.5, c - 1.5, c + 1.5, c + 1.5))


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "crosshairs")
    os.makedirs(out_dir, exist_ok=True)
    for name, w, h, shape in shapes():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(png(w, h, render(w, h, shape)))


if __name__ == "__main__":
    main()
