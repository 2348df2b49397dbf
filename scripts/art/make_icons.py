#!/usr/bin/env python3
"""Writes the web build's app icons (icon-192.png, icon-512.png, icon-maskable-512.png) into a folder.

The icon is the game's own art: a lit house beside an arc tower, each on a floor tile, read from assets/sprites/ and
scaled up by whole pixels over the game's background, so nothing binary is committed.
Usage: make_icons.py OUT_DIR
"""

import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SPRITES = ROOT / 'assets' / 'sprites'
BACKGROUND = (0x14, 0x17, 0x1f, 0xff)


def palette():
    colours = {'.': (0, 0, 0, 0)}
    for line in (SPRITES / 'palette.txt').read_text().splitlines():
        line = line.split('#', 1)[0].strip() if not line.startswith('#') else ''
        if not line:
            continue
        ch, hexa = line.split()[:2]
        rgba = [int(hexa[i:i + 2], 16) for i in range(0, len(hexa), 2)]
        colours[ch] = tuple(rgba + [255] * (4 - len(rgba)))
    return colours


def frame(name, index=0):
    """The rows of frame `index` of a sprite."""
    frames, rows = [], None
    for line in (SPRITES / (name + '.txt')).read_text().splitlines():
        if line.startswith('frame'):
            rows = []
            frames.append(rows)
        elif rows is not None and line and not line.startswith('#') and ' ' not in line:
            rows.append(line)
    return frames[index]


def compose(size, margin):
    """The picture at `size` pixels, the art filling all but `margin` of each side."""
    colours = palette()
    tile, house, tower = frame('tile'), frame('house1', 1), frame('towerArcBody')
    art_w = max(2 * len(tile[0]), len(house[0]) + len(tower[0]))
    art_h = max(len(house), len(tower)) + len(tile) // 2
    layer = [[None] * art_w for _ in range(art_h)]

    def put(rows, left, top):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                c = colours.get(ch, (0, 0, 0, 0))
                if c[3] and 0 <= top + y < art_h and 0 <= left + x < art_w:
                    layer[top + y][left + x] = c

    # Two floor tiles, the house standing on the left one, the tower on the right.
    put(tile, 0, art_h - len(tile))
    put(tile, art_w - len(tile[0]), art_h - len(tile))
    put(house, (len(tile[0]) - len(house[0])) // 2, art_h - len(tile) // 2 - len(house))
    put(tower, art_w - len(tile[0]) + (len(tile[0]) - len(tower[0])) // 2, art_h - len(tile) // 2 - len(tower))
    scale = max(1, (size - 2 * margin) // max(art_w, art_h))
    left = (size - art_w * scale) // 2
    top = (size - art_h * scale) // 2
    pixels = [[BACKGROUND] * size for _ in range(size)]
    for y in range(art_h * scale):
        for x in range(art_w * scale):
            c = layer[y // scale][x // scale]
            if c:
                a = c[3] / 255
                b = BACKGROUND
                pixels[top + y][left + x] = tuple(round(c[i] * a + b[i] * (1 - a)) for i in range(3)) + (255,)
    return pixels


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b''.join(b'\x00' + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    path.write_bytes(png)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make_icons.py OUT_DIR')
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / 'icon-192.png', compose(192, 12))
    write_png(out / 'icon-512.png', compose(512, 32))
    # A maskable icon may be cut to a circle: the art stays inside the middle 80%.
    write_png(out / 'icon-maskable-512.png', compose(512, 80))


if __name__ == '__main__':
    main()
