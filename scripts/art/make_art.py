#!/usr/bin/env python3
"""Draws Sparkfield's sprites into assets/sprites/ and writes the palette they share.

The sprite files are plain text grids and can be touched up by hand, but they are made here: shapes, shading and
frames of motion are easier to keep consistent in code than in hundreds of typed rows. Run it from anywhere:

    python3 scripts/art/make_art.py

The animation sets in assets/animations/ are written by hand and only name the sprites made here.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the script
sys.path.insert(0, os.path.dirname(__file__))
from pixel import Canvas, rng  # noqa: E402
from ambient_art import make_ambient  # noqa: E402
from menu_art import make_menus  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
OUT = os.path.join(ROOT, 'assets', 'sprites')

# ---------------------------------------------------------------------------------------------------------------
# The palette: one character per colour. Grouped by what uses it; ramps run dark to light.
PALETTE = [
    ('Slate, darkest to lightest: the board, outlines, metal', [
        ('k', '11141c'), ('d', '1f2533'), ('g', '222838'), ('e', '2d3446'), ('n', '2a3142'), ('m', '353e53'),
        ('l', '434d65'), ('r', '5d6a84'), ('h', '58657f'), ('w', '7d8ba8'), ('H', 'a9b5cc'), ('W', 'ffffff'),
    ]),
    ('Energy: amber to pale gold', [
        ('o', 'c96a1f'), ('y', 'f2a93b'), ('Y', 'ffd84d'), ('O', 'fff5bf'),
    ]),
    ('Water: deep to foam', [
        ('c', '1d4f9c'), ('b', '2f86d6'), ('B', '62c6f2'), ('C', 'd3f4ff'),
    ]),
    ('Cream walls and wood', [
        ('T', '9a8466'), ('S', 'd3c2a0'), ('s', 'f3ead6'), ('t', '5a3a28'), ('u', '8c5c3a'), ('a', 'c4925c'),
    ]),
    ('Roof reds and warnings', [
        ('Q', '5e2030'), ('q', '9a3040'), ('R', 'd9524a'), ('A', 'ff9a4a'),
    ]),
    ('Greens: leaves, meadow ground', [
        ('J', '2c5a3a'), ('j', '3f7d45'), ('G', '6fb35a'), ('K', 'a8dc72'),
    ]),
    ('Creep: violet crystal', [
        ('v', '45246e'), ('p', '7a3fc2'), ('P', 'b977f2'), ('V', 'ead0ff'),
    ]),
    ('Stone and rock', [
        ('1', '3d3a38'), ('2', '635d57'), ('3', '8d857a'), ('4', 'bdb3a2'),
    ]),
    ('Sand and autumn ground', [
        ('7', '7d5a34'), ('6', 'a97f48'), ('5', 'd6b274'), ('8', 'eed8a0'),
    ]),
    ('Snow and night ground', [
        ('L', '3e4e72'), ('Z', '7f93b8'), ('X', 'c6d4ea'),
    ]),
    ('Warp ground', [
        ('M', '221a3a'), ('N', '34285a'),
    ]),
    ('See-through: shadows, glows, sheens', [
        ('x', '0000005c'), ('z', '0000002e'), ('i', 'ffd84d99'), ('I', 'ffd84d40'), ('f', '62c6f299'),
        ('F', '62c6f240'), ('9', 'ffffffa0'), ('0', 'ffffff50'), ('E', 'd9524aa0'), ('U', '9dff8aa8'),
        ('D', 'b977f2a0'),
    ]),
    ('Backdrop glows, faint to strong (warm, amber, violet, cyan, rose)', [
        ('(', 'ffe6a018'), (')', 'ffe6a030'), ('[', 'ffe6a04c'),
        ('{', 'ffb06018'), ('}', 'ffb06030'), ('<', 'ffb0604c'),
        ('>', 'c08aff1a'), ('/', 'c08aff34'), ('\\', 'c08aff50'),
        ('|', '8ae0ff18'), ('_', '8ae0ff30'), ('^', '8ae0ff4c'),
        ('~', 'ffd0e81c'), ('`', 'ffd0e838'), ("'", 'ffd0e858'),
    ]),
    ('Cloud vignettes, thin and thick', [
        ('+', 'f2eee866'), ('=', 'f2eee8b0'), (',', 'c8b89066'), (';', 'c8b890b0'),
        (':', '8c70c066'), ('!', '8c70c0b0'), ('?', 'aec4e066'), ('@', 'aec4e0b0'),
    ]),
]

COLOURS = {}


def write_palette():
    lines = ["# The one palette every sprite is drawn with: a character, then its colour as RRGGBB or RRGGBBAA hex.",
             "# '.' is always transparent; '#' starts a comment and is never a colour. Made by scripts/art/make_art.py.",
             ""]
    for title, entries in PALETTE:
        lines.append('# ' + title + '.')
        for ch, hexv in entries:
            assert ch not in COLOURS, ch
            COLOURS[ch] = hexv
            lines.append(f'{ch} {hexv}')
        lines.append('')
    with open(os.path.join(OUT, 'palette.txt'), 'w') as f:
        f.write('\n'.join(lines))


WRITTEN = []


def sprite(name, frames, pivot=(0.5, 0.5), about='', ppu=None):
    if isinstance(frames, Canvas):
        frames = [frames]
    w, h = frames[0].w, frames[0].h
    for fr in frames:
        assert (fr.w, fr.h) == (w, h), name
        for row in fr.rows():
            for ch in row:
                assert ch == '.' or ch in COLOURS, (name, ch)
    out = []
    if about:
        for line in about.strip().split('\n'):
            out.append('# ' + line.strip())
    out.append('# Made by scripts/art/make_art.py.')
    out.append(f'sprite {name}')
    out.append(f'pivot {pivot[0]:g} {pivot[1]:g}')
    if ppu:
        out.append(f'ppu {ppu}')
    for fr in frames:
        out.append('frame')
        out.extend(fr.rows())
    with open(os.path.join(OUT, name + '.txt'), 'w') as f:
        f.write('\n'.join(out) + '\n')
    WRITTEN.append(name)


# ---------------------------------------------------------------------------------------------------------------
# Small helpers shared by many pictures.

def crystal_shard(c, x, y, hgt, wid, ramp, lean=0):
    """One upright crystal with a pointed top; ramp is (outline, dark, mid, light, shine)."""
    k, dk, md, lt, sh = ramp
    top = y - hgt
    pts = [(x - wid / 2, y), (x - wid / 2 + lean * 0.5, top + wid * 0.6), (x + lean, top),
           (x + wid / 2 + lean * 0.5, top + wid * 0.6), (x + wid / 2, y)]
    c.poly(pts, md)
    # Left face lit, right face in shade.
    for yy in range(int(top), int(y) + 1):
        for xx in range(int(x - wid / 2), int(x + wid / 2) + 1):
            if c.get(xx, yy) == md and xx >= x + lean * (1 - (yy - top) / max(1, hgt)) + 0.5:
                c.set(xx, yy, dk)
    c.set(int(x - wid / 2 + 1 + lean * 0.5), int(top + wid * 0.6 + 1), sh)
    c.set(int(x - wid / 2 + 1), int(top + wid * 0.6 + 2), lt)


def outlined(c, col='k'):
    c.outline(col)
    return c


def shadow_ellipse(w, h, cx=None, cy=None, rx=None, ry=None):
    c = Canvas(w, h)
    c.ellipse(cx if cx is not None else w / 2, cy if cy is not None else h / 2,
              rx if rx is not None else w / 2, ry if ry is not None else h / 2, 'x')
    return c


ENERGY = ('k', 'o', 'y', 'Y', 'O')
WATER = ('k', 'c', 'b', 'B', 'C')
CREEP = ('k', 'v', 'p', 'P', 'V')

# ---------------------------------------------------------------------------------------------------------------
# The board.

TILE = [
    ".kkkkkkkkkkkkkkkkkkkkkk.",
    "kwwhhhhhhhhhhhhhhhhhhhdk",
    "kwlllllllllllllllllllndk",
    "khlmmmmmmmmmmlmlmmnmmndk",
    "khlmwrnmnmmnmmmmmmwrmndk",
    "khlmrdmmmmlmmmmmmnrdmndk",
    "khlmmlmmmlmmmlmlnmmmmndk",
    "khlmmmmgggggggggnmmlmndk",
    "khlmmmmgeeeeeeeelmmmmndk",
    "khlmmmmgeeeeeeeelmmmmndk",
    "khlmmmmgeeeeeeeelmnmmndk",
    "khlmmmmgeeeeeneelnmmmndk",
    "khlmmlmgeeeeeneelmmmmndk",
    "khlmmmmgeeeeeeeellmnmndk",
    "khlmmmmgeeeeeeenlmmmmndk",
    "khlmmmmgeeeeeeeelmmmmndk",
    "khlmmmmnlllllllllmmnmndk",
    "khlmnmmmnmmmmmmmmmmnmndk",
    "khlmwrmmmmmmmmlmmmwrmndk",
    "khlmrdmmmmmmmmmmmmrdmndk",
    "khlmmmmlmmmmnmnmmmmmmndk",
    "khnnnnnnnnnnnnnnnnnnnndk",
    "kddddddddddddddddddddddk",
    ".kkkkkkkkkkkkkkkkkkkkkk.",
]


def make_tile():
    c = Canvas(24, 24)
    c.art(0, 0, TILE)
    sprite('tile', c, about="""The board's floor tile: a bevelled slate slab with corner bolts and a recessed centre, 24 x 24
        pixels, so at 20 pixels per unit it fills one 1.2-unit board cell exactly.""")


def energy_pool(w, h, cx, cy, rx, ry, c=None):
    c = c or Canvas(w, h)
    c.ellipse(cx, cy, rx + 1, ry + 1, 'I')
    c.ellipse(cx, cy, rx, ry, 'i')
    return c


def crystal_cluster(c, cx, base, scale=1.0, ramp=ENERGY, seed=1):
    """A cluster of three crystals standing on `base`."""
    s = scale
    crystal_shard(c, cx - 3 * s, base, 6 * s, 4 * s, ramp, lean=-1)
    crystal_shard(c, cx + 3 * s, base, 7 * s, 4 * s, ramp, lean=1)
    crystal_shard(c, cx, base + 1, 10 * s, 5 * s, ramp)


def make_energy():
    c = energy_pad(22, 18, 11, 11, 9, 5.5)
    sprite('crystal', c, about="""Energy on a free tile: an amber pool with a bolt rune, crystals at its rim, a tower can
        stand on it.""")
    s = c.copy()
    for x in (4, 17):
        s.set(x, 11, 'W'); s.set(x + (1 if x < 11 else -1), 10, 'W'); s.set(x + (1 if x < 11 else -1), 12, 'W')
    sprite('crystalShift', s, about="""Energy under a shift tower: white chevrons in the pool tell the tiles will slide.""")


def make_water():
    c = pond(22, 18, 11, 11, 9, 5.5)
    sprite('water', c, about="""Water on a free tile: a round pond with a lily pad; a tower can stand in it.""")
    s = c.copy()
    for x in (4, 17):
        s.set(x, 11, 'W'); s.set(x + (1 if x < 11 else -1), 10, 'W'); s.set(x + (1 if x < 11 else -1), 12, 'W')
    sprite('waterShift', s, about="""Water under a shift tower: white chevrons in the pond tell the tiles will slide.""")


def spread(kind, name, w, spots, about):
    """A resource seen round a house: small pools at given (x, y, scale) spots."""
    c = Canvas(w, 14)
    for (x, y, sc) in spots:
        rx, ry = 3.6 * sc + 1, 2 * sc + 0.8
        if kind == 'energy':
            part = energy_pad(w, 14, x, y, rx, ry, crystals=False, rune=False)
            cl = Canvas(w, 14)
            crystal_shard(cl, x + 0.5, y, 3 + 2 * sc, 2.4, ENERGY)
            cl.outline('k')
            part.paste(cl, 0, 0)
        else:
            part = pond(w, 14, x, y, rx, ry, lily=False)
        c.paste(part, 0, 0)
    sprite(name, c, about=about)
    s = c.copy()
    for (x, y, sc) in spots[:2]:
        d = 1 if x < w / 2 else -1
        xx = int(x) - d
        s.set(xx, int(y), 'W'); s.set(xx + d, int(y) - 1, 'W'); s.set(xx + d, int(y) + 1, 'W')
    sprite(name + 'Shift', s, about=about.split(':')[0] + ', under a shift tower (white chevrons).')


def make_spreads():
    for kind, base in (('energy', 'crystalSpread'), ('water', 'waterSpread')):
        word = 'Energy' if kind == 'energy' else 'Water'
        spread(kind, base, 24, [(4.5, 8, 0.7), (19.5, 8, 0.7), (12, 11, 0.5)],
               f"{word} round a small house (size -1): pools on both sides and in front.")
        spread(kind, base + '0', 24, [(3.5, 10, 0.6), (20.5, 10, 0.6)],
               f"{word} under a house of size 1: a pool at each front corner.")
        spread(kind, base + '1', 24, [(3, 10, 0.55), (21, 10, 0.55), (12, 12, 0.35)],
               f"{word} under a house of size 2: small pools at the corners and the door.")
        spread(kind, base + '2', 24, [(2.5, 11, 0.45), (21.5, 11, 0.45)],
               f"{word} under a house of size 3: a glint at each corner of the big house.")


def ring(c, cx, cy, r, width, col):
    for y in range(c.h):
        for x in range(c.w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r - width <= d <= r:
                c.set(x, y, col)


def make_flashes():
    for name, ramp, glow, about in (
            ('powerUpFlash', ('O', 'Y', 'y'), 'i', 'Energy arriving on a tile: a burst and a ring running out.'),
            ('waterUpFlash', ('C', 'B', 'b'), 'f', 'Water arriving on a tile: a splash and a ring running out.')):
        frames = []
        for f in range(7):
            c = Canvas(28, 28)
            t = f / 6
            if f < 3:
                c.ellipse(14, 14, 4 + f * 3, 4 + f * 3, glow)
                c.ellipse(14, 14, 3 + f * 2, 3 + f * 2, ramp[1])
                c.ellipse(14, 14, 2 + f, 2 + f, ramp[0])
            r = 5 + t * 9
            ring(c, 14, 14, r, 2 if f < 5 else 1, ramp[0] if f < 3 else (ramp[1] if f < 5 else glow))
            # Sparks thrown out along the diagonals.
            for a in range(8):
                ang = a * math.pi / 4 + 0.3
                rr = r + 1.5
                if f >= 1:
                    c.set(14 + math.cos(ang) * rr, 14 + math.sin(ang) * rr, ramp[0] if f < 5 else ramp[2])
            frames.append(c)
        sprite(name, frames, about=about + ' Seven frames; played by the state "PowerUpTile".')


# --- Houses ----------------------------------------------------------------------------------------------------

def window(c, x, y, w, h, lit):
    c.rect(x, y, x + w - 1, y + h - 1, 'Y' if lit else 'e')
    if lit:
        c.rect(x, y, x + w - 1, y, 'O')
    else:
        c.set(x, y, 'l')
    # A sill under every window.
    c.rect(x, y + h, x + w - 1, y + h, 'T')


def house_body(size, lit, smoke_phase=None, creep=False):
    """A house standing on its own foundation (the tile's floor is hidden under it)."""
    W, H, x0, x1, wall, roof, floors, wins, chim = HOUSES[size]
    c = Canvas(W, H)
    base = H - 2                      # the foundation's row
    top = base - wall                 # first row of the walls
    shade_x = x1 - max(2, (x1 - x0) // 4)
    c.rect(x0, top, x1, base, 's')
    c.rect(shade_x, top, x1, base, 'S')
    c.rect(x0 - 1, base, x1 + 1, base + 1, '2')     # stone foundation
    c.rect(x0 - 1, base, x1 + 1, base, '3')
    if floors == 2:
        c.rect(x0, top + wall // 2, x1, top + wall // 2, 'T')
    # Roof: a gable for houses, a sawtooth for the workshop.
    mid = (x0 + x1 + 1) / 2
    if size == 0:
        c.rect(x0 - 1, top - 2, x1 + 1, top - 1, 'q')
        for k in range(4):
            a = x0 + k * 5.5
            c.poly([(a, top - 2), (a + 5.5, top - 2 - roof), (a + 5.5, top - 2)], 'R')
            c.line(a + 5, top - 2 - roof + 1, a + 5, top - 3, 'Q')
        c.rect(chim, 1, chim + 1, top - 3, '2')
        c.set(chim, 1, '3')
    else:
        c.rect(chim, top - roof + 1, chim + 1, top - 2, 'u')
        c.rect(chim - 0, top - roof + 1, chim + 1, top - roof + 1, 't')
        c.poly([(x0 - 2, top + 0.5), (mid, top - roof), (x1 + 3, top + 0.5)], 'R')
        c.poly([(mid, top - roof), (x1 + 3, top + 0.5), (mid, top + 0.5)], 'q')
        c.line(x0 - 1, top, x1 + 1, top, 'Q')
        if size >= 1:
            window(c, int(mid) - 1, top - roof // 2 - 1, 2, 2, lit)   # attic window
    # Windows and the door.
    floor_rows = [top + 2] if floors == 1 else [top + 2, top + wall // 2 + 2]
    for fy in floor_rows:
        for wx in wins:
            window(c, wx, fy, 2, 2 if wall < 8 else 3, lit)
    dx = int(mid) - 1 if size != 0 else 9
    dw = 3 if size != -1 else 2
    c.rect(dx, base - 4, dx + dw - 1, base - 1, 'u')
    c.rect(dx, base - 4, dx + dw - 1, base - 4, 't')
    c.set(dx + dw - 1, base - 2, 'a')
    c.outline('k')
    chimney_top = (chim, (top - roof) if size != 0 else 0)
    if lit and smoke_phase is not None:
        # A puff of smoke rising from the chimney: a lived-in, powered home.
        x, y = chimney_top
        for k, (ddx, dy, r) in enumerate([(0.5, -1, 1.0), (1.5, -3, 1.3)]):
            yy = y + dy - (smoke_phase % 3)
            if yy - r >= 0:
                c.ellipse(x + ddx + (smoke_phase % 2) * 0.5, yy, r, r, '9' if k == 0 else '0')
    if creep:
        cr = Canvas(W, H)
        rnd = rng(size + 7)
        for k in range(4):
            x = x0 + 1 + (x1 - x0 - 2) * k / 3 + rnd.uniform(-1, 1)
            crystal_shard(cr, x, base + 1, rnd.randint(4, 6), 3, CREEP, lean=rnd.choice([-1, 0, 1]))
        for k in range(3):
            x = rnd.randint(x0 + 1, x1 - 1)
            for y in range(top + 1, base):
                if c.get(x, y) not in '.k':
                    cr.set(x + (y % 3 == 0), y, 'p')
        cr.outline('k')
        c.paste(cr, 0, 0)
        c.replace({'Y': 'p', 'O': 'P'} if not lit else {'Y': 'P', 'O': 'V'})
    return c


def make_houses():
    names = {-1: 'house', 0: 'house0', 1: 'house1', 2: 'house2', 3: 'house3'}
    words = {-1: 'A small cottage (size -1): the resource shows round it.',
             0: 'A workshop that fills its tile (size 0): no resource shows under it.',
             1: 'A cottage with an attic (size 1).',
             2: 'A two-storey house (size 2).',
             3: 'A big town house (size 3).'}
    for size, name in names.items():
        frames = [house_body(size, False)] + [house_body(size, True, p) for p in range(4)] + \
                 [house_body(size, False, creep=True), house_body(size, True, creep=True)]
        H = HOUSES[size][1]
        # The foundation stands 0.45 below the tile's centre, so the markers (0.4 above it) sit on the roof.
        sprite(name, frames, pivot=(0.5, round(9 / H, 4)), about=words[size] + """
            Frames: 0 waiting for power (dark windows); 1-4 powered (lit windows, chimney smoke rising);
            5 smothered by creep; 6 powered under creep.""")


def make_markers():
    # A house's needs, one tag each on its roof, side by side 0.26 apart: drawn at 40 pixels a unit so that a tag a
    # quarter of a unit wide still has room for its symbol. Open and met differ in every way a glance can tell
    # without colour: an open need is a dark socket holding the symbol's light outline; a met need is a bright tag
    # with the symbol solid and dark on it. Energy is a bolt, water a drop, so the two kinds differ in shape too.
    # Every tag has the darkest outline, so it stands out on any roof, lit or dark.
    W, H = 10, 12
    bolt = ["....##",
            "...##.",
            "..##..",
            ".#####",
            "...##.",
            "..##..",
            ".##...",
            "##...."]
    drop = ["..##..",
            "..##..",
            ".####.",
            ".####.",
            "######",
            "######",
            "######",
            ".####."]

    def tag(face, rim):
        c = Canvas(W, H)
        c.rect(1, 0, W - 2, H - 1, 'k')
        c.rect(0, 1, W - 1, H - 2, 'k')
        c.rect(1, 1, W - 2, H - 2, rim)
        c.rect(2, 2, W - 3, H - 3, face)
        return c

    def solid(c, shape, ink):
        c.art(2, 2, shape, {'#': ink})

    def hollow(c, shape, edge):
        # The symbol's edge only; inside it the socket stays dark.
        src = Canvas(W, H)
        src.art(2, 2, shape, {'#': '#'})
        for y in range(H):
            for x in range(W):
                if src.get(x, y) == '#' and not all(src.get(x + dx, y + dy) == '#'
                                                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    c.set(x, y, edge)

    on = tag('Y', 'O')
    solid(on, bolt, 't')
    sprite('powerOn', on, ppu=40, about="""A met energy need: a bright amber tag with a solid dark bolt. 40 pixels a unit,
        a quarter of a unit wide, so tags 0.26 apart never touch.""")
    off = tag('d', 'm')
    hollow(off, bolt, 'W')
    sprite('powerOff', off, ppu=40, about="An open energy need: a dark socket holding the bolt's light outline.")
    won = tag('B', 'C')
    solid(won, drop, 'c')
    sprite('waterOn', won, ppu=40, about="A met water need: a bright blue tag with a solid dark drop.")
    woff = tag('d', 'm')
    hollow(woff, drop, 'W')
    sprite('waterOff', woff, ppu=40, about="An open water need: a dark socket holding the drop's light outline.")
    # A house that takes either kind: a four-pointed spark, neither bolt nor drop. Met, its tag shows the kind that
    # came (powerOn or waterOn), so only the open socket is drawn.
    spark = ["..#...",
             "..#...",
             ".###..",
             "#####.",
             ".###..",
             "..#...",
             "..#...",
             "......"]
    aoff = tag('d', 'm')
    hollow(aoff, spark, 'W')
    sprite('anyOff', aoff, ppu=40, about="""An open need of a house that takes either kind: a dark socket holding a
        spark's light outline.""")


def bubble(face, frames_n, name, about):
    frames = []
    for f in range(frames_n):
        c = Canvas(16, 14)
        c.ellipse(8.5, 6, 7.5, 5.5, 'W')
        c.poly([(3, 9), (2, 13), (7, 10)], 'W')
        c.outline('k')
        face(c, f)
        frames.append(c)
    sprite(name, frames, pivot=(0.2, 0.2), about=about)


def smile_face(c, f):
    blink = f == 2
    if blink:
        c.set(6, 5, 'k'); c.set(7, 5, 'k'); c.set(10, 5, 'k'); c.set(11, 5, 'k')
    else:
        c.rect(6, 4, 6, 5, 'k'); c.rect(11, 4, 11, 5, 'k')
    c.set(5, 7, 'R'); c.set(12, 7, 'R')
    c.set(6, 8, 'k'); c.rect(7, 9, 10, 9, 'k'); c.set(11, 8, 'k')


def creep_face(c, f):
    # A little violet crystal with a worried look, a drip running down.
    crystal_shard(c, 8.5, 9, 6, 4, CREEP)
    c.set(7, 6, 'k'); c.set(10, 6, 'k')
    c.set(8, 8, 'k'); c.set(9, 8, 'k')
    if f >= 1:
        c.set(12, 8 + f - 1, 'P')


def make_bubbles():
    bubble(smile_face, 3, 'bubbleSmile', "A happy speech bubble over a powered house. Frames: open eyes, open eyes, blink.")
    bubble(creep_face, 3, 'bubbleCreep', "The creep bubble of the creep levels: a violet crystal face and a drip.")


def make_rocket():
    c = Canvas(16, 32)
    c.poly([(8, 1), (12, 8), (12, 24), (4, 24), (4, 8)], 's')
    c.poly([(8, 1), (12, 8), (12, 24), (9, 24), (9, 8)], 'S')
    c.poly([(8, 1), (11, 6), (5, 6)], 'R')
    c.poly([(4, 18), (0, 26), (4, 25)], 'R')
    c.poly([(12, 18), (16, 26), (12, 25)], 'q')
    c.rect(6, 24, 10, 26, '2')
    c.ellipse(8, 12, 2.6, 2.6, 'r'); c.ellipse(8, 12, 1.6, 1.6, 'B'); c.set(7, 11, 'C')
    c.rect(4, 19, 12, 19, 'R')
    c.outline('k')
    # The origin 14 pixels above the canvas foot: the fins' foot and the nozzle 0.45 below it, where a house's
    # foundation stands, so the rocket stands on its tile as a house does.
    sprite('rocket', c, pivot=(0.5, 14 / 32), about="""The house of the rocket level: a cream rocket with red fins; the
        fins' foot and the nozzle are 0.45 below its origin.""")
    frames = []
    for f in range(4):
        e = Canvas(10, 12)
        ln = 8 + (f % 2) * 3 - (f == 3)
        e.poly([(1, 0), (9, 0), (5, ln)], 'y')
        e.poly([(2.5, 0), (7.5, 0), (5, ln - 3)], 'Y')
        e.poly([(4, 0), (6, 0), (5, ln - 6)], 'O')
        frames.append(e)
    sprite('rocketExhaust', frames, pivot=(0.5, 1), about="The rocket's flame, flickering (four frames).")
    sprite('rocketShadow', shadow_ellipse(16, 5), about="The rocket's shadow on its tile, hidden at take-off.")


# --- Towers ----------------------------------------------------------------------------------------------------

def tower_base(c, off):
    """The stone-and-brass pylon every tower stands on (20 x 22, its foot on the bottom rows)."""
    c.rect(3, 19, 16, 21, '3')
    c.rect(10, 19, 16, 21, '2')
    c.rect(3, 19, 16, 19, '4')
    c.poly([(5, 19), (6.5, 10), (13.5, 10), (15, 19)], '2')
    c.poly([(10, 10), (13.5, 10), (15, 19), (10, 19)], '1')
    c.rect(5, 9, 14, 11, 'a' if not off else '3')      # brass collar under the head
    c.rect(11, 9, 14, 11, 'u' if not off else '2')
    c.rect(5, 9, 14, 9, 'O' if not off else '4')
    # The slit shows the power inside.
    c.rect(9, 13, 10, 16, 'e' if off else 'Y')
    if not off:
        c.set(9, 13, 'O')


def emblem(kind, c, off, phase):
    """The tower's head: what it does, drawn as a sign over the pylon; lit amber when on, dull grey when off."""
    Y, O, y = ('Y', 'O', 'y') if not off else ('w', 'H', 'r')
    cx, cy = 10, 5
    sign = O if not off else 'H'

    def orb():
        c.ellipse(cx, cy, 4.6, 4.6, None, lambda nx, ny, d: O if nx + ny < -0.75 else (Y if d < 0.55 else y))

    if kind == 'arc':
        orb()
        if not off:
            # An arc of sparks jumping over the coil.
            pts = [(2, 6), (2, 3), (4, 1), (7, 0), (10, 0), (13, 0), (16, 1), (18, 3), (18, 6)]
            for k, (px, py) in enumerate(pts):
                if (k + phase) % 3 != 0:
                    c.set(px, py, 'W' if k % 2 else 'O')
    elif kind == 'up':
        # A spire pointing up: its power climbs the column.
        c.poly([(cx, -0.5), (cx + 6.5, 6), (cx + 3, 6), (cx + 3, 10), (cx - 3, 10), (cx - 3, 6), (cx - 6.5, 6)], y)
        c.poly([(cx, -0.5), (cx - 6.5, 6), (cx - 3, 6), (cx - 3, 10), (cx, 10)], Y)
        c.line(cx - 1, 2, cx - 4, 5, O)
        if not off and phase == 1:
            c.set(cx, 0, 'W')
    elif kind == 'side':
        # An orb with a prong to each side: its power runs along the row.
        c.poly([(0, 5), (4, 1.5), (4, 8.5)], y)
        c.poly([(20, 5), (16, 1.5), (16, 8.5)], y)
        c.rect(3, 4, 17, 6, y)
        c.ellipse(cx, cy, 3.8, 3.8, None, lambda nx, ny, d: O if nx + ny < -0.7 else Y)
        c.set(1, 4, O); c.set(2, 3, O)
        if not off and phase == 1:
            c.set(0, 5, 'W'); c.set(19, 5, 'W')
    elif kind == 'horizontal':
        # A plate with a double arrow left-right: the row slides. Shift arrows are blue, as on the crates.
        sign = 'c' if not off else 'H'
        c.rect(1, 2, 18, 8, y)
        c.rect(2, 1, 17, 9, y)
        c.rect(2, 1, 17, 1, O if not off else 'H')
        c.art(2 + (phase == 1) - (phase == 2), 3, ["..W..........W..", ".WW..........WW.", "WWWWWWWWWWWWWWWW",
                                                   ".WW..........WW.", "..W..........W.."][0:5], {'W': sign})
    elif kind == 'vertical':
        sign = 'c' if not off else 'H'
        c.rect(6, 0, 14, 9, y)
        c.rect(5, 1, 15, 8, y)
        c.rect(6, 0, 14, 0, O if not off else 'H')
        c.art(cx - 2, 0 + (phase == 1), ["..W..", ".WWW.", "WWWWW", "..W..", "..W..", "WWWWW", ".WWW.", "..W.."],
              {'W': sign})
    elif kind == 'bomb':
        c.sphere(cx, cy + 1, 4.8, 4.8, ['k', 'e', 'l', 'r'] if not off else ['k', 'e', 'm', 'l'])
        c.set(cx - 2, cy - 1, 'H'); c.set(cx - 1, cy - 2, 'W' if not off else 'H')
        c.line(cx + 3, cy - 3, cx + 5, cy - 5, 'a' if not off else '3')
        if not off:
            c.set(cx + 6, 0, ['Y', 'O', 'W'][phase % 3])
            c.set([cx + 7, cx + 5, cx + 6][phase % 3], [1, 0, 0][phase % 3], 'O')
    elif kind == 'mine':
        # A pit head: a turning wheel over the shaft, passing power down the chain.
        c.ellipse(cx, cy, 5, 5, 'u')
        c.ellipse(cx, cy, 3.4, 3.4, '.')
        for a in range(4):
            ang = a * math.pi / 4 + phase * math.pi / 12
            c.line(cx + math.cos(ang) * 4, cy + math.sin(ang) * 4, cx - math.cos(ang) * 4, cy - math.sin(ang) * 4,
                   'a' if not off else '3')
        c.ellipse(cx, cy, 1.3, 1.3, Y)


TOWER_KINDS = [('arc', 'towerArc', 'Arc tower: powers an arc of tiles over it.'),
               ('up', 'towerUp', 'Up tower: powers the tiles above it.'),
               ('side', 'towerSide', 'Side tower: powers the tiles to both sides.'),
               ('horizontal', 'towerHorizontal', 'Horizontal shift tower: slides its row.'),
               ('vertical', 'towerVertical', 'Vertical shift tower: slides its column.'),
               ('bomb', 'towerBomb', 'Bomb tower: clears the obstacles around it.'),
               ('mine', 'mine', 'Mine: a tower that passes power on when power reaches it.')]


def tower_frame(kind, off, phase):
    c = Canvas(20, 22)
    tower_base(c, off)
    head = Canvas(20, 22)
    emblem(kind, head, off, phase)
    c.paste(head, 0, 0)
    c.outline('k')
    return c


def make_towers():
    shadow = ["....xxxxxxxxxxxx....",
              "..xxxxxxxxxxxxxxxx..",
              ".xxxxxxxxxxxxxxxxxx.",
              "..xxxxxxxxxxxxxxxx..",
              "....xxxxxxxxxxxx...."]
    for i, (kind, name, about) in enumerate(TOWER_KINDS):
        frames = [tower_frame(kind, False, p) for p in range(3)] + [tower_frame(kind, True, 0)]
        # The foot stands 0.35 below the tower's origin, over the tile's resource.
        sprite(name + 'Body', frames, pivot=(0.5, round(7 / 22, 4)), about=about + """
            Frames 0-2 standing and powered (its light flickers); 3 the "off" look, dull and unlit.""")
        sh = Canvas(20, 5)
        sh.art(0, 0, shadow)
        sprite(name + 'Shadow', sh, pivot=(0.5, 0.5), about=f"""The shadow under the {kind} tower, hidden while it is
            carried; it belongs 0.35 below the tower's origin.""")


BOX_NAMES = ['towerArc_0', 'towerUp_1', 'towerSide_2', 'towerHorizontal_3', 'towerVertical_4', 'towerBomb_5']


def make_boxes():
    for (kind, name, about), box in zip(TOWER_KINDS, BOX_NAMES):
        c = Canvas(14, 14)
        c.rect(0, 0, 13, 13, 'u')
        c.rect(0, 0, 13, 0, 'a')
        c.rect(2, 2, 11, 11, 's')
        c.rect(2, 11, 11, 11, 'S')
        for (x, y) in ((1, 1), (12, 1), (1, 12), (12, 12)):
            c.set(x, y, 't')
        ink = {'A': 'o' if kind not in ('bomb',) else 'Y', 'B': 'l' if kind != 'bomb' else 'e', 'W': 'H'}
        if kind in ('horizontal', 'vertical'):
            ink['A'] = 'b'
        c.art(3, 3, BOX_GLYPHS[kind], ink)
        c.frame(0, 0, 13, 13, 'k')
        sprite(box, c, about=f"The crate on the belt carrying a {kind} tower: {about.split(':')[0].lower()}; its label "
               "shows what the tower does.")


MINE_LABEL_KINDS = ['arc', 'up', 'side', 'horizontal', 'vertical']


def make_mine_labels():
    # The crate's label, small, on a mine that spreads another tower's pattern: the player reads the borrowed pattern
    # on the board as on the belt. At 40 pixels a unit, like the houses' need markers.
    for kind in MINE_LABEL_KINDS:
        c = Canvas(12, 12)
        c.rect(0, 0, 11, 11, 's')
        c.rect(0, 11, 11, 11, 'S')
        ink = {'A': 'b' if kind in ('horizontal', 'vertical') else 'o', 'B': 'l'}
        c.art(2, 2, BOX_GLYPHS[kind], ink)
        c.frame(0, 0, 11, 11, 'k')
        sprite('mineLabel_' + kind, c, ppu=40, about=f"""The label on a mine that spreads the {kind} tower's pattern
            instead of its own: the {kind} crate's label, small.""")


def make_belt():
    for f in range(4):
        c = Canvas(18, 70)
        c.rect(1, 0, 16, 69, 'e')
        c.rect(2, 0, 15, 69, 'm')
        for y in range(-4, 70, 4):
            yy = y + f
            c.rect(3, yy, 14, yy, 'l')
        c.rect(0, 0, 1, 69, '2'); c.rect(16, 0, 17, 69, '1')
        for y in range(3, 70, 10):
            c.set(0, y, '4'); c.set(17, y, '2')
        frames = c
        sprite(f'belt{f}', frames, about=f"The conveyor belt the tower crates ride on; frame {f} of 4 (treads run down).")


def make_gate():
    c = Canvas(24, 24)
    c.rect(0, 2, 23, 23, '2')
    c.rect(2, 4, 21, 21, 'k')
    c.rect(3, 5, 20, 20, 'd')
    c.rect(0, 0, 23, 3, '3')
    c.rect(0, 0, 23, 0, '4')
    for x in (1, 22):
        c.rect(x, 4, x, 22, '1')
    for (x, y) in ((1, 1), (22, 1), (1, 22), (22, 22)):
        c.set(x, y, 'a')
    c.frame(0, 0, 23, 23, 'k')
    sprite('gate', c, about="The gate the next tower is dragged from: a stone frame round a dark opening.")
    lid = Canvas(20, 20)
    lid.rect(0, 0, 19, 19, 'u')
    for y in range(2, 19, 4):
        lid.rect(1, y, 18, y, 't')
    lid.rect(0, 0, 19, 0, 'a')
    lid.rect(0, 9, 19, 10, '3'); lid.rect(0, 9, 19, 9, '4')
    lid.set(2, 2, '3'); lid.set(17, 2, '3'); lid.set(2, 17, '3'); lid.set(17, 17, '3')
    lid.frame(0, 0, 19, 19, 'k')
    sprite('gate_lid', lid, about="The wooden lid over the gate while it is locked; it pops off when a tower is ready.")
    fl = Canvas(20, 6)
    fl.rect(0, 2, 19, 3, '0')
    fl.rect(2, 2, 17, 3, '9')
    fl.rect(5, 2, 14, 2, 'W')
    sprite('gate_flare', fl, about="The shine that sweeps down the open gate to say a tower is waiting.")


def round_control(pressed):
    """The round metal face of a control beside the belt, sunk a pixel when pressed."""
    c = Canvas(20, 20)
    c.ellipse(10, 10 + pressed, 9.5, 9.5 - pressed * 0.5, 'k')
    c.sphere(10, 9 + pressed, 8.5, 8.5, ['l', 'r', 'w', 'H'] if not pressed else ['m', 'l', 'r', 'w'])
    if not pressed:
        c.rect(2, 17, 17, 18, 'e')
    return c


def make_restart():
    def icon(pressed):
        c = round_control(pressed)
        if not pressed:
            c.ellipse(10, 10, 9.5, 9.5, None, lambda nx, ny, d: None)
        # A curved arrow turning back.
        col = 'W' if not pressed else 'H'
        for a in range(30, 300, 8):
            ang = math.radians(a)
            c.set(10 + math.cos(ang) * 4.6, 9 + pressed + math.sin(ang) * 4.6, col)
            c.set(10 + math.cos(ang) * 3.8, 9 + pressed + math.sin(ang) * 3.8, col)
        c.art(12, 2 + pressed, ["WWW.", ".WW.", "W.W."], {'W': col})
        return c
    sprite('restart', icon(0), about="The restart control: tap to undo a turn, hold to undo them all.")
    sprite('restart_pressed', icon(1), about="The restart control held down.")
    fr = Canvas(26, 26)
    ring(fr, 13, 13, 12.5, 2.5, 'i')
    ring(fr, 13, 13, 11, 1, 'Y')
    for a in range(0, 360, 45):
        fr.set(13 + math.cos(math.radians(a)) * 12.5, 13 + math.sin(math.radians(a)) * 12.5, 'O')
    sprite('restart_flare', fr, about="The hint round the restart control when the level can no longer be won.")


def make_hint():
    def icon(pressed):
        c = round_control(pressed)
        # A light bulb.
        bulb = [".kkkk.", "kYOOYk", "kYYOYk", "kYYYYk", ".kYYk.", "..kk..", ".kHHk.", ".kHHk.", "..kk.."]
        c.art(7, 4 + pressed, bulb, {})
        return c
    sprite('hint', icon(0), about="The hint control on phones: shows where the next tower should go.")
    sprite('hint_pressed', icon(1), about="The hint control held down.")


def make_board_cursor():
    frames = []
    for p in range(2):                                  # a slow pulse: the brackets breathe in by a pixel
        c = Canvas(28, 28)
        corners(c, 'k', 7, p)
        corners(c, 'k', 7, p + 2)
        corners(c, 'O' if p == 0 else 'W', 6, p + 1)
        for (x, y) in ((p + 1, p + 1), (26 - p, p + 1), (p + 1, 26 - p), (26 - p, 26 - p)):
            c.set(x, y, 'Y')
        frames.append(c)
    sprite('boardCursor', frames, about="""The keyboard's cursor over a board tile: gold brackets round the cell, a little larger
        than the tile so the build marker still shows inside them. Frames 0-1 pulse.""")


# --- The desktop icon -------------------------------------------------------------------------------------------

# The icon's lightning bolt at each size, drawn by hand: at these sizes every pixel of the zigzag matters.
ICON_BOLTS = {
    16: [
        "......kkkk",
        ".....kOYYk",
        "....kOYYk.",
        "...kOYYk..",
        "..kOYYYkk.",
        "..kkkYYYk.",
        "....kYYk..",
        "...kYyk...",
        "...kyk....",
        "..kyk.....",
        "..kk......",
    ],
    24: [
        ".........kkkkk",
        "........kOOYYk",
        ".......kOYYYk.",
        "......kOYYYk..",
        ".....kOYYYk...",
        "....kOYYYYkkk.",
        "...kOYYYYYYYk.",
        "...kkkkkYYYyk.",
        ".......kYYyk..",
        "......kYYyk...",
        ".....kYYyk....",
        ".....kYyk.....",
        "....kYyk......",
        "....kyk.......",
        "....kk........",
    ],
    32: [
        ".............kkkkkk",
        "............kOOOOYk",
        "...........kOYYYYk.",
        "..........kOYYYYk..",
        ".........kOYYYYk...",
        "........kOYYYYk....",
        ".......kOYYYYk.....",
        "......kOYYYYYkkkkk.",
        ".....kOYYYYYYYYYYk.",
        "....kOYYYYYYYYYYyk.",
        "....kkkkkkkYYYYyk..",
        "..........kYYYyk...",
        ".........kYYYyk....",
        "........kYYYyk.....",
        ".......kYYYyk......",
        "......kYYyyk.......",
        "......kYyyk........",
        ".....kYyyk.........",
        ".....kYyk..........",
        "....kyyk...........",
        "....kyk............",
        "....kk.............",
    ],
}


def icon(n):
    """The game's icon at n x n pixels: a bevelled slate board tile with a spark of energy rising from its pool."""
    c = Canvas(n, n)
    # The slab, its corners cut like the floor tile's.
    c.rect(1, 0, n - 2, n - 1, 'k')
    c.rect(0, 1, n - 1, n - 2, 'k')
    c.rect(1, 1, n - 2, n - 2, 'm')
    c.rect(1, 1, n - 2, 1, 'w')
    c.rect(1, 2, 1, n - 3, 'h')
    c.rect(n - 2, 2, n - 2, n - 2, 'd')
    c.rect(2, n - 2, n - 2, n - 2, 'd')
    c.rect(2, n - 3, n - 3, n - 3, 'n')
    if n >= 24:
        b = 3 if n >= 32 else 2
        for (x, y) in ((b, b), (n - 2 - b, b), (b, n - 3 - b), (n - 2 - b, n - 3 - b)):
            c.set(x, y, 'w')
            c.set(x + 1, y + 1, 'd')
    # The amber pool, lit from the top left, and its glow on the slab.
    cx, cy = n / 2, n / 2
    c.ellipse(cx, cy, n * 0.35, n * 0.35, 'l')
    c.ellipse(cx, cy, n * 0.29, n * 0.29, 'e')
    c.ellipse(cx, cy, n * 0.29, n * 0.29, None, lambda nx, ny, d: None if d <= 0.55 else ('y' if nx + ny < -0.6 else 'o'))
    bolt = ICON_BOLTS[n]
    c.art((n - len(bolt[0])) // 2, (n - len(bolt)) // 2, bolt)
    # Sparks round it.
    if n >= 24:
        for (x, y) in ((0.22, 0.24), (0.79, 0.72), (0.80, 0.22)):
            sx, sy = round(x * n), round(y * n)
            c.set(sx, sy, 'W')
            for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.set(sx + dx, sy + dy, 'O')
    return c


def make_icons():
    for n in (16, 24, 32):
        sprite(f'icon{n}', icon(n), about=f"""The desktop icon drawn for {n} x {n} pixels; the install scales it by whole numbers to
            the icon sizes (16 to 512) it divides.""")


# --- Effects ---------------------------------------------------------------------------------------------------

def make_explosions():
    frames = []
    for f in range(8):
        c = Canvas(32, 32)
        r = 3 + f * 2.2
        if f == 0:
            c.ellipse(16, 16, 5, 5, 'W')
        elif f < 5:
            c.ellipse(16, 16, r + 1, r + 1, 'y' if f < 3 else 'o')
            c.ellipse(16, 16 - f * 0.3, r - 1, r - 1.4, 'A' if f < 3 else 'y')
            c.ellipse(15, 15 - f * 0.4, max(1, r - 4), max(1, r - 4.5), 'O' if f < 3 else 'Y')
        else:
            # Smoke breaking up.
            rnd = rng(f)
            for k in range(7):
                ang = k * 2 * math.pi / 7 + f * 0.2
                rr = r - 2
                pr = max(1.0, 4.5 - (f - 5) * 1.3)
                c.ellipse(16 + math.cos(ang) * rr, 16 + math.sin(ang) * rr - (f - 4), pr, pr,
                          '2' if (k + f) % 2 else '3')
        if 1 <= f <= 5:
            for k in range(10):
                ang = k * 2 * math.pi / 10
                rr = r + 3
                c.set(16 + math.cos(ang) * rr, 16 + math.sin(ang) * rr, 'Y' if f < 4 else 'o')
        c.outline('k') if f < 5 else None
        frames.append(c)
    sprite('bombExplosion', frames, about="A bomb clearing a tile: flash, fireball, smoke. Eight frames; played "
           "backwards (\"reverse\") when the bombing is undone.")

    frames = []
    for f in range(6):
        c = Canvas(26, 26)
        rnd = rng(40 + f)
        for k in range(6):
            ang = k * math.pi / 3 + 0.4
            rr = 3 + f * 1.8
            pr = max(1.0, 4 - f * 0.6)
            c.ellipse(13 + math.cos(ang) * rr, 13 + math.sin(ang) * rr, pr, pr, 'H' if f < 3 else 'w')
        if f < 2:
            c.ellipse(13, 13, 5 - f * 2, 5 - f * 2, 'W')
        for k in range(4):
            ang = k * math.pi / 2 + f * 0.3
            c.set(13 + math.cos(ang) * (6 + f * 2), 13 + math.sin(ang) * (6 + f * 2), 'Y')
        frames.append(c)
    sprite('towerExplosion', frames, about="A puff where a placed tower is taken back by an undo (six frames).")

    frames = []
    for f in range(6):
        c = Canvas(34, 14)
        for side in (-1, 1):
            for k in range(3):
                x = 17 + side * (5 + f * 2.2 + k * 3.2)
                y = 10 - k * 1.2 - f * 0.5
                r = max(0.0, 3.2 - f * 0.45 - k * 0.55)
                if r >= 0.8:
                    c.ellipse(x, y, r * 1.25, r, '3')
                    c.ellipse(x - 0.6 * side, y - 0.5, r * 0.9, r * 0.7, '4')
        frames.append(c)
    sprite('towerDust', frames, pivot=(0.5, 0.3), about="Dust kicked out sideways when a tower lands (six frames).")

    frames = []
    rnd = rng(70)
    clumps = [(rnd.uniform(-1, 1) * 2.2, -rnd.uniform(2.2, 4.2), rnd.choice('5567')) for _ in range(14)]
    for f in range(6):
        c = Canvas(30, 24)
        t = f + 0.6
        if f < 4:
            c.ellipse(15, 20, 6 + f * 1.5, 2.6 - f * 0.3, '6')
            c.ellipse(15, 19.6, 4.5 + f * 1.2, 1.6 - f * 0.2, '5')
        for (vx, vy, col) in clumps:
            x = 15 + vx * t * 1.5
            y = 19 + vy * t * 1.5 + 0.55 * t * t
            if y < 22:
                c.set(x, y, col)
                if f < 3:
                    c.set(x + 1, y, col); c.set(x, y + 1, '7')
        frames.append(c)
    sprite('sandExplosion', frames, pivot=(0.5, 0.2), about="The burst of sand where a worm's head comes up (six frames).")


def corners(c, col, length=5, inset=1):
    n = c.w - 1 - inset
    i = inset
    for a in range(length):
        for (x, y) in ((i + a, i), (i, i + a), (n - a, i), (n, i + a), (i + a, n), (i, n - a), (n - a, n), (n, n - a)):
            c.set(x, y, col)


def make_build_markers():
    frames = []
    frames.append(Canvas(24, 24))                       # 0 off
    for p in range(2):                                  # 1-2 allow, a soft pulse
        c = Canvas(24, 24)
        corners(c, '9' if p == 0 else 'W', 4, 1 + p)
        frames.append(c)
    c = Canvas(24, 24)                                  # 3 disallow: a broken outline round a cross, unlike any
    for a in range(1, 23):                              #   other frame in shape as well as in colour
        if (a // 2) % 2 == 0:
            for (x, y) in ((a, 1), (a, 22), (1, a), (22, a)):
                c.set(x, y, 'E')
    corners(c, 'R', 3, 1)
    for i in range(8):
        for x in (8 + i, 15 - i):
            c.set(x, 8 + i, 'R')
            c.set(x + 1, 8 + i, 'R')
    frames.append(c)
    for p in range(2):                                  # 4-5 place
        c = Canvas(24, 24)
        c.rect(1, 1, 22, 22, 'U')
        c.rect(2 + p, 2 + p, 21 - p, 21 - p, '.')
        corners(c, 'K' if p == 0 else 'W', 7, 0)
        frames.append(c)
    for p in range(2):                                  # 6-7 allow on a warp tile
        c = Canvas(24, 24)
        corners(c, 'P' if p == 0 else 'V', 5, 1 + p)
        frames.append(c)
    for p in range(2):                                  # 8-9 the hint: a golden glow breathing
        c = Canvas(24, 24)
        c.rect(2, 2, 21, 21, 'I' if p == 0 else 'i')
        c.rect(4, 4, 19, 19, '.' if p == 0 else 'I')
        corners(c, 'Y' if p == 0 else 'O', 7, 1)
        frames.append(c)
    sprite('buildMarker', frames, about="""The marker over each tile while a tower is dragged. Frames: 0 nothing; 1-2 the tile can
        take the tower; 3 it cannot (red, a broken outline round a cross); 4-5 the tower would land here; 6-7 a warp gate waits here; 8-9 the hint:
        the next tower goes here.""")

    frames = []

    def glyph(rows, colours):
        c = Canvas(24, 24)
        c.art(12 - len(rows[0]) // 2, 12 - len(rows) // 2, rows, colours)
        return c
    bolt = [".....kkk", "....kOYk", "...kOYk.", "..kYYk..", ".kYYYYYk", "..kkYYk.", "..kYYk..",
            ".kYYk...", ".kYk....", "kkk....."]
    drop = ["...kk...", "...kk...", "..kBBk..", "..kCBk..", ".kBCBBk.", "kBCBBBbk", "kBBBBBbk", "kbBBBbbk",
            ".kbbbbk.", "..kkkk.."]
    for p in range(2):                                   # 0-1 energy would come here
        c = Canvas(24, 24)
        c.ellipse(12, 12, 7.5, 7.5, 'x')
        c.ellipse(12, 12, 6.5 + p, 6.5 + p, 'I')
        c.paste(glyph(bolt, {}), 0, -p)
        frames.append(c)
    for p in range(2):                                   # 2-3 water would come here
        c = Canvas(24, 24)
        c.ellipse(12, 12, 7.5, 7.5, 'x')
        c.ellipse(12, 12, 6.5 + p, 6.5 + p, 'F')
        c.paste(glyph(drop, {}), 0, -p)
        frames.append(c)
    cross = ["kk......kk", "kRk....kRk", "kRRk..kRRk", ".kRRkkRRk.", "..kRRRRk..", "..kRRRRk..",
             ".kRRkkRRk.", "kRRk..kRRk", "kRk....kRk", "kk......kk"]
    frames.append(glyph(cross, {}))                      # 4 blocked
    arrow_up = [".....kk.....", "....kWWk....", "...kWWWWk...", "..kWWWWWWk..", ".kWWWWWWWWk.", "kWWWWWWWWWWk",
                "kkkkWWWWkkkk", "...kWWWWk...", "...kWWWWk...", "...kWWWWk...", "...kWWWWk...", "...kkkkkk..."]
    up = glyph(arrow_up, {})
    left = Canvas(24, 24)
    for y in range(24):
        for x in range(24):
            left.p[y][x] = up.p[x][y]
    arrows = [(up, (0, -1)), (up.flip_y(), (0, 1)), (left, (-1, 0)), (left.flip_x(), (1, 0))]
    for a, (dx, dy) in arrows:                           # 5-12 up, down, left, right: each nudges its way
        frames.append(a)
        frames.append(a.shifted(dx, dy))
    for a, _ in arrows:                                  # 13-16 the same arrows where the tower cannot stand
        g = a.copy()
        g.replace({'W': 'w'})
        frames.append(g)
    for p in range(2):                                   # 17-18 a bomb would hit here
        t = Canvas(24, 24)
        ring(t, 12, 12, 9 - p, 2, 'R')
        ring(t, 12, 12, 4, 1.5, 'A')
        for d in range(3):
            for (x, y) in ((12, 1 + d + p), (12, 22 - d - p), (1 + d + p, 12), (22 - d - p, 12)):
                t.set(x, y, 'R')
        t.outline('k')
        frames.append(t)
    g = frames[17].copy()
    g.replace({'R': 'w', 'A': 'r'})
    frames.append(g)                                     # 19 a bomb target where the tower cannot stand
    sprite('willPowerMarker', frames, about="""What the dragged tower would do to this tile. Frames: 0-1 energy comes; 2-3 water
        comes; 4 the tower cannot stand where the finger is; 5-12 the tile slides up, down, left, right (two
        frames each); 13-16 the same arrows greyed (the tower cannot stand there); 17-18 a bomb hits here; 19 the same
        greyed.""")


# --- Rocks and enemies -----------------------------------------------------------------------------------------

def boulder(c, cx, cy, rx, ry):
    c.sphere(cx, cy, rx, ry, ['1', '2', '3', '4'])


def make_rocks():
    c = Canvas(24, 22)
    c.ellipse(12, 19, 11, 3, 'x')
    boulder(c, 8, 13, 6, 6)
    boulder(c, 16, 14, 6.5, 5.5)
    boulder(c, 12, 9, 5.5, 5)
    c.outline('k')
    c.set(7, 11, '4'); c.set(11, 6, '4'); c.set(15, 12, '4')
    c.set(17, 16, '1'); c.set(9, 16, '1')
    sprite('rocks', c, pivot=(0.5, 0.45), about="A pile of boulders blocking a tile.")

    # Toggle rocks: stone spikes that rise out of holes in the tile and sink back (frame 0 down ... 4 up).
    frames = []
    spikes = [(6, 12, 5, 9), (12, 11, 6, 12), (18, 12, 5, 9), (8.5, 18, 5, 8), (15.5, 18, 5, 8)]
    for f in range(5):
        t = Canvas(24, 24)
        grow = [0, 0.3, 0.65, 0.9, 1][f]
        for (x, base, w, hgt) in spikes:
            t.ellipse(x, base, w / 2 + 1, 1.7, '3')
            t.ellipse(x, base + 0.3, w / 2, 1.2, '1')
            hh = hgt * grow
            if hh >= 1:
                sp = Canvas(24, 24)
                sp.poly([(x - w / 2, base + 0.5), (x - 0.5, base - hh), (x + 0.5, base - hh), (x + w / 2, base + 0.5)],
                        '3')
                sp.poly([(x, base - hh), (x + 0.5, base - hh), (x + w / 2, base + 0.5), (x, base + 0.5)], '2')
                sp.set(x - 1, base - hh + 2, '4')
                sp.set(x - 1.5, base - hh + 4, '4')
                sp.outline('k')
                t.paste(sp, 0, 0)
        frames.append(t)
    sprite('toggleRocks', frames, pivot=(0.5, 0.5), about="""Rocks that switch every turn: stone spikes in the tile.
        Frames: 0 sunk (the tile is open), 1-3 rising, 4 up (the tile is blocked).""")

    frames = []
    for f in range(6):
        c = Canvas(24, 26)
        c.ellipse(12, 23, 10, 2.6, 'x')
        crystal_shard(c, 7, 23, 10, 6, CREEP, lean=-2)
        crystal_shard(c, 17, 23, 11, 6, CREEP, lean=2)
        crystal_shard(c, 12, 24, 18, 8, CREEP)
        c.outline('k')
        if f in (1, 2):
            c.set(9 + f, 8 + f * 2, 'W')                      # a glint running down
        if f >= 3:
            # The warning: a red pulse round the crystal.
            c.replace({'P': 'R' if f % 2 else 'A', 'V': 'A' if f % 2 else 'O'})
        frames.append(c)
    sprite('enemyCrystal', frames, pivot=(0.5, 0.4), about="""An enemy crystal: a permanent violet rock that forbids any tower
        whose power would reach it. Frames: 0 still, 1-2 a glint, 3-5 the red warning ("explode").""")

    # Creep: frame 0 at rest; 1-3 a pulse of light running through the shards as the creep spreads on.
    shards = ((5, 19, 6), (10, 13, 5), (15, 20, 7), (19, 14, 5), (9, 21, 4))
    rnd = rng(5)
    leans = [rnd.choice([-1, 0, 1]) for _ in shards]
    frames = []
    for f in range(4):
        creep = Canvas(24, 24)
        creep.ellipse(12, 14, 11 + (1 if f == 2 else 0), 8, 'D')
        cl = Canvas(24, 24)
        for k, ((x, b, h), lean) in enumerate(zip(shards, leans)):
            grow = 1 if f in (1, 2) and k % 2 == f % 2 else 0
            crystal_shard(cl, x, b, h + grow, 3, CREEP, lean=lean)
        cl.outline('k')
        if f:
            lit = [(5, 19), (15, 20), (9, 21)] if f == 1 else [(10, 13), (19, 14)] if f == 2 else [(15, 20)]
            for (x, b) in lit:
                cl.set(x, b - 3, 'W')
                cl.set(x, b - 2, 'V')
        creep.paste(cl, 0, 0)
        frames.append(creep)
    sprite('creep', frames, about="""Creep spread over a tile: violet crystals pushing through a purple stain. Frames: 0 at
        rest, 1-3 a pulse of light through the shards when the creep spreads on ("spread").""")
    tc = Canvas(24, 10)
    tc.ellipse(12, 6, 11, 3.5, 'D')
    cl = Canvas(24, 10)
    for (x, b, h) in ((3, 8, 4), (20, 8, 4), (8, 9, 3), (16, 9, 3)):
        crystal_shard(cl, x, b, h, 3, CREEP)
    cl.outline('k')
    tc.paste(cl, 0, 0)
    sprite('towerCreep', tc, pivot=(0.5, 0.6), about="Creep round the foot of a tower in the creep levels.")

    panel = []
    for f in range(4):
        c = Canvas(40, 14)
        c.rect(1, 1, 38, 12, 'v')
        c.rect(2, 2, 37, 11, 'p' if f % 2 == 0 else 'P')
        c.rect(2, 2, 37, 2, 'P' if f % 2 == 0 else 'V')
        crystal_shard(c, 7, 11, 7, 4, ('k', 'v', 'P', 'V', 'W'))
        for k in range(4):
            x = 14 + k * 6
            c.rect(x, 5, x + 3, 8, 'V' if k <= f else 'v')
        c.frame(0, 0, 39, 13, 'k')
        panel.append(c)
    sprite('creeped_panel', panel, about="The creep panel of the creep-interface levels; its bars fill as it opens.")


def berry(broken=False):
    c = Canvas(12, 13)
    flesh, seed, leaf = ('q', 'R', 'J') if broken else ('R', 'O', 'G')
    c.poly([(1, 4), (11, 4), (6, 12)], flesh)
    c.ellipse(6, 5.5, 5, 3, flesh)
    for (x, y) in ((3, 5), (6, 6), (8, 4), (5, 8), (7, 9), (9, 6)):
        c.set(x, y, seed)
    if broken:
        c.poly([(2, 3), (4, 2), (6, 4)], leaf)          # the leaves wilt
        c.poly([(10, 3), (8, 2), (6, 4)], leaf)
        c.set(9, 8, '.'); c.set(8, 9, '.'); c.set(10, 7, '.')   # a bite out of its side
    else:
        c.poly([(3, 3), (6, 1), (9, 3), (6, 4)], leaf)
        c.set(6, 0, 'j')
    c.outline('k')
    if not broken:
        c.set(3, 4, 'A')
    return c


def sparkle(c, x, y, size, col='W'):
    c.set(x, y, col)
    for k in range(1, size + 1):
        for (dx, dy) in ((k, 0), (-k, 0), (0, k), (0, -k)):
            c.set(x + dx, y + dy, col if k < size else '9')


def make_strawberry_warp_stone():
    # The berry sits at the foot of a taller canvas so that the "got" frames can lift it off the tile; the pivot keeps
    # the berry's middle on its node. Frames: 0 at rest, 1 a glint, 2 broken (after two minutes on the level), 3-6
    # collected: it hops up, sparkles and is gone.
    frames = []
    for f in range(7):
        c = Canvas(16, 24)
        if f <= 2:
            b = berry(broken=f == 2)
            if f == 1:
                b.set(4, 5, 'W'); b.set(3, 6, 'O')
            c.paste(b, 2, 11)
        else:
            lift = (3, 7, 10)[f - 3] if f < 6 else 0
            if f < 6:
                b = berry()
                if f == 5:
                    b.replace({'R': 'A', 'O': 'W', 'G': 'K'})
                c.paste(b, 2, 11 - lift)
            for (x, y, size) in (((2, 10, 1), (13, 14, 1)), ((1, 6, 2), (14, 9, 1), (8, 2, 1)),
                                 ((3, 2, 2), (13, 4, 2), (8, 12, 1)), ((8, 6, 2), (4, 12, 1), (12, 10, 1)))[f - 3]:
                sparkle(c, x, y, size)
        frames.append(c)
    sprite('strawberry', frames, pivot=(0.5, 0.27), about="""A strawberry hidden on a tile: taken when a tower is built there.
        Frames: 0 at rest, 1 a glint, 2 broken (it has waited too long), 3-6 collected: it hops up in sparkles and is
        gone.""")
    frames = []
    for f in range(4):
        w = Canvas(24, 24)
        w.ellipse(12, 12, 10, 10, 'v')
        for k in range(3):
            for a in range(0, 300, 6):
                ang = math.radians(a + k * 120 + f * 30)
                rr = a / 300 * 9
                w.set(12 + math.cos(ang) * rr, 12 + math.sin(ang) * rr, 'P' if k else 'V')
        w.ellipse(12, 12, 2, 2, 'W')
        w.outline('k')
        frames.append(w)
    sprite('warp', frames, about="A warp gate on a tile: a violet swirl turning (four frames).")
    st = []
    for lit in (False, True):
        s = Canvas(16, 18)
        s.ellipse(8, 16, 7, 2, 'x')
        s.sphere(8, 10, 6, 7, ['1', '2', '3', '4'])
        s.outline('k')
        glyph = 'Y' if lit else '1'
        for (x, y) in ((8, 6), (7, 8), (9, 8), (8, 10), (6, 11), (10, 11), (8, 13)):
            s.set(x, y, glyph)
        if lit:
            s.set(8, 9, 'O')
        st.append(s)
    sprite('stone', st, pivot=(0.5, 0.4), about="An easter-egg stone: frame 0 plain, 1 lit once power reached it.")

    # The final switch: an altar with four sockets for the four easter-egg stones, a rune in its face.
    c = Canvas(24, 20)
    c.ellipse(12, 17, 11, 2.5, 'x')
    c.rect(3, 8, 20, 16, '2')
    c.rect(3, 8, 20, 9, '3')
    c.rect(1, 5, 22, 8, '3')
    c.rect(1, 5, 22, 5, '4')
    c.rect(4, 16, 19, 17, '1')
    for k in range(4):
        x = 4 + k * 5
        c.ellipse(x + 0.5, 6.5, 1.8, 1.2, '1')
        c.set(x, 6, 'v')
    for (x, y) in ((11, 11), (12, 11), (10, 12), (13, 12), (11, 13), (12, 13), (11, 14), (12, 14)):
        c.set(x, y, 'P')
    c.outline('k')
    sprite('finalSwitch', c, pivot=(0.5, 0.4), about="""The final level's switch: an altar with a socket for each of the
        four easter-egg stones.""")

    # A teleporter: a wisp of light that wanders round the board. Frames 0-3 its glow breathing, 4-7 a twinkle round
    # it, 8-11 a slow turn of its tail; the animation set picks one of the three for the "idle" it is given.
    frames = []
    for f in range(12):
        c = Canvas(16, 16)
        pulse = (0, 0.5, 1, 0.5)[f % 4] if f < 4 else 0.5
        c.ellipse(8, 8, 5 + pulse, 5 + pulse, 'F')
        c.ellipse(8, 8, 3.5 + pulse * 0.5, 3.5 + pulse * 0.5, 'f')
        c.ellipse(8, 8, 2.2, 2.2, 'B')
        c.ellipse(7.6, 7.6, 1.2, 1.2, 'C')
        c.set(7, 7, 'W')
        if 4 <= f < 8:
            ang = math.radians((f - 4) * 90 + 45)
            sparkle(c, 8 + math.cos(ang) * 6, 8 + math.sin(ang) * 6, 1)
        if f >= 8:
            for k in range(3):
                ang = math.radians((f - 8) * 30 + 150 + k * 18)
                c.set(8 + math.cos(ang) * (4 + k), 8 + math.sin(ang) * (4 + k), 'C' if k < 2 else 'B')
        frames.append(c)
    sprite('teleporter', frames, about="""A teleporter: a wisp of light that wanders round the board. Frames 0-3 its glow
        breathing, 4-7 a twinkle circling it, 8-11 its tail turning.""")


# --- Backdrops -------------------------------------------------------------------------------------------------

GROUNDS = [
    ('ground0', 'A spring meadow under the first levels (0 to 40).', ['J', 'j', 'j', 'j', 'G'], ['K', 'G', 'Y', 'W']),
    ('ground1', 'Warm autumn sand under levels 41 to 66.', ['7', '6', '6', '6', '5'], ['8', '5', 'A', 'u']),
    ('ground2', 'The night-violet ground of the warp levels.', ['M', 'M', 'N', 'N', 'v'], ['P', 'V', 'W', 'B']),
    ('ground3', 'Snowfields under the last levels (67 and above).', ['Z', 'X', 'X', 'X', 'X'], ['W', 'W', 'Z', 'B']),
]


def make_grounds():
    # Wide enough for screens up to 2.5:1 (15 units) and high enough for 4:3 (6.75 of the 7.2 units); a phone held
    # upright shows it at a whole multiple (ViewCover).
    W, H = 300, 144
    for idx, (name, about, base, spots) in enumerate(GROUNDS):
        c = Canvas(W, H)
        rnd = rng(100 + idx)
        # Large soft patches of the ground's shades, then tufts, flowers or stars scattered on top.
        for y in range(H):
            for x in range(W):
                v = (math.sin(x * 0.07 + idx) + math.sin(y * 0.11 + x * 0.03) + math.sin((x + y) * 0.045)) / 3
                i = int((v + 1) / 2 * len(base))
                c.p[y][x] = base[max(0, min(len(base) - 1, i))]
        for _ in range(330):
            x, y = rnd.randrange(W), rnd.randrange(H)
            kind = rnd.random()
            if idx == 2:
                c.set(x, y, spots[rnd.randrange(len(spots))] if kind < 0.35 else 'N')
            elif kind < 0.55:
                col = spots[0] if idx != 3 else spots[1]
                c.set(x, y, col); c.set(x + 1, y - 1, col); c.set(x + 2, y, col)   # a tuft
            else:
                c.set(x, y, spots[1 + rnd.randrange(len(spots) - 1)])
        sprite(name, c, about=about + " Drawn behind the board.")


def make_blooms():
    ramps = [('(', ')', '['), ('{', '}', '<'), ('>', '/', '\\'), ('|', '_', '^'), ('~', '`', "'")]
    about = ['warm gold (levels 0 to 40)', 'amber (levels 41 to 66)', 'violet (warp levels)',
             'cool cyan (levels 67 and above)', 'rose (the fake ending)']
    for i, ramp in enumerate(ramps):
        c = Canvas(40, 40)
        for y in range(40):
            for x in range(40):
                d = math.hypot((x + 0.5 - 20) / 20, (y + 0.5 - 20) / 20)
                # Ordered dithering between the three steps keeps the falloff smooth.
                dither = ((x * 3 + y * 5) % 4) / 4 * 0.12
                v = 1 - d + dither
                if v > 0.75:
                    c.p[y][x] = ramp[2]
                elif v > 0.42:
                    c.p[y][x] = ramp[1]
                elif v > 0.1:
                    c.p[y][x] = ramp[0]
        sprite(f'bloom{i}', c, ppu=40, about=f"The glow behind the board, {about[i]}; stretched over the view.")


def make_vignettes():
    # As wide as the grounds: the side clouds run in from the edge of a view as wide as 2.5:1, and show from 21:9 on.
    W, H = 300, 132
    cols = [('+', '='), (',', ';'), (':', '!'), ('?', '@')]
    about = ['white clouds (levels 0 to 40)', 'dusty clouds (41 to 66)', 'violet mist (warp levels)',
             'cold mist (67 and above)']
    for i, (thin, thick) in enumerate(cols):
        c = Canvas(W, H)
        rnd = rng(300 + i)
        puffs = []
        for k in range(44):
            x = (k + rnd.random()) * W / 44
            puffs.append((x, rnd.uniform(-4, 5), rnd.uniform(6, 12)))
            puffs.append((x, H - rnd.uniform(-4, 5), rnd.uniform(6, 12)))
        for k in range(24):
            y = (k + rnd.random()) * H / 24
            puffs.append((rnd.uniform(-2, 30), y, rnd.uniform(6, 12)))
            puffs.append((W - rnd.uniform(-2, 30), y, rnd.uniform(6, 12)))
        for (x, y, r) in puffs:
            c.ellipse(x, y, r + 3, r * 0.8 + 3, thin)
        for (x, y, r) in puffs:
            c.ellipse(x, y, r, r * 0.8, thick)
        # The vignette sits at (-0.2, -1) from the view's centre: move the pivot so the frame still rings the view.
        sprite(f'vignette{i}', c, pivot=(round(0.5 - 0.2 / (W / 20), 4), round(0.5 - 1 / (H / 20), 4)),
               about=f"The cloud vignette round the view, {about[i]}. Clear in the middle.")


def make_misc():
    c = Canvas(4, 4, 'W')
    sprite('white', c, about="Plain white: the full-screen tint and other stretched fills.")
    def star(lit):
        st = Canvas(11, 11)
        st.poly([(5.5, 1), (7, 4.3), (10, 4.5), (7.6, 6.6), (8.4, 10), (5.5, 8.1), (2.6, 10), (3.4, 6.6), (1, 4.5),
                 (4, 4.3)], 'Y' if lit else 'l')
        if lit:
            st.set(5, 4, 'O'); st.set(5, 5, 'O')
        return st
    for i in range(1, 6):
        s = Canvas(5 * 11, 11)
        for k in range(5):
            part = star(k < i)
            part.outline('o' if k < i else 'k')
            s.paste(part, k * 11, 0)
        sprite(f'year_marker{i}', s, about=f"""The stars under the level title of the last levels: {i} of five lit, one
            more for each level nearer the end.""")
    for side, (w, h) in (('left', (6, 96)), ('right', (6, 96)), ('top', (120, 6)), ('bottom', (120, 6))):
        c = Canvas(w, h)
        for y in range(h):
            for x in range(w):
                along = y if w < h else x
                across = x if w < h else y
                if across in (2, 3):
                    c.p[y][x] = 'P' if along % 8 < 5 else 'V'
                elif across in (1, 4) and along % 8 < 5:
                    c.p[y][x] = 'D'
        sprite(f'edgeTeleporter_{side}', c, about=f"The glowing seam on the board's {side} edge in levels that wrap.")
    hands = []
    for f in range(3):
        c = Canvas(16, 18)
        press = 1 if f == 1 else 0
        c.rect(5, 1 + press, 7, 9 + press, 'W')                         # pointing finger
        c.rect(3, 8 + press, 12, 15, 'W')
        c.rect(8, 6 + press, 12, 9 + press, 'W')
        c.rect(3, 15, 11, 16, 'H')
        c.outline('k')
        if f == 1:
            ring(c, 6, 2, 3.5, 1, '9')
        hands.append(c)
    sprite('ghost_hand', hands, pivot=(0.35, 0.9), about="The tutorial hand of the first level: points, presses, drags.")


def make_intermissions():
    """Five postcards shown over the white of a won level before the next set of levels: the meadow at dawn, a night
    in the village, an autumn dusk, a snowfall and the stars the last levels reach."""
    W, H = 64, 40

    def card(sky_top, sky_low, ground, ground_dark, seed):
        c = Canvas(W, H)
        for y in range(H):
            c.rect(0, y, W - 1, y, sky_top if y < 14 else sky_low)
        rnd = rng(seed)
        base = [27 + int(3 * math.sin(x / 9.0 + seed) + 2 * math.sin(x / 4.0)) for x in range(W)]
        for x in range(W):
            c.rect(x, base[x], x, H - 1, ground)
            c.set(x, base[x], ground_dark)
        for _ in range(18):
            x, y = rnd.randrange(W), rnd.randrange(30, H)
            c.set(x, y, ground_dark)
        return c, base

    def cottage(c, x, base, lit):
        c.rect(x, base - 6, x + 7, base, 's')
        c.poly([(x - 1, base - 6), (x + 3.5, base - 11), (x + 8, base - 6)], 'R')
        c.rect(x + 2, base - 3, x + 3, base, 'u')
        c.rect(x + 5, base - 5, x + 6, base - 4, 'Y' if lit else 'c')

    def framed(c):
        c.frame(0, 0, W - 1, H - 1, 'k')
        c.frame(1, 1, W - 2, H - 2, 'a')
        c.frame(2, 2, W - 3, H - 3, 'u')
        return c

    pics = []
    c, base = card('B', 'C', 'G', 'j', 1)                              # dawn on the meadow
    c.ellipse(48, 16, 5, 5, 'Y'); c.ellipse(48, 16, 3, 3, 'O')
    cottage(c, 14, base[14] + 1, False)
    for x in (30, 38):
        c.rect(x, base[x] - 5, x, base[x], 't'); c.ellipse(x, base[x] - 7, 3, 3, 'j')
    pics.append(framed(c))
    c, base = card('M', 'L', 'J', 'k', 2)                              # night in the village
    c.ellipse(12, 10, 4, 4, 'X'); c.ellipse(13.5, 9, 3, 3, 'L')
    rnd = rng(7)
    for _ in range(16):
        c.set(rnd.randrange(4, W - 4), rnd.randrange(4, 22), 'W')
    for x in (22, 34, 46):
        cottage(c, x, base[x] + 1, True)
    pics.append(framed(c))
    c, base = card('A', 'y', '6', '7', 3)                              # autumn dusk: the sun sinks behind the dunes
    c.ellipse(32, 25, 6, 6, 'Y')
    for x in range(W):
        c.rect(x, base[x], x, H - 1, '6'); c.set(x, base[x], '7')
    for x in (12, 50):
        c.rect(x, base[x] - 8, x + 1, base[x], 't')
        c.ellipse(x + 0.5, base[x] - 10, 4, 3.5, 'o'); c.set(x - 1, base[x] - 11, 'y'); c.set(x + 2, base[x] - 9, 'Q')
    cottage(c, 28, base[28] + 1, True)
    pics.append(framed(c))
    c, base = card('Z', 'X', 'X', 'Z', 4)                              # snowfall
    cottage(c, 26, base[26] + 1, True)
    for x in range(25, 35):
        c.set(x, base[26] - 11 + abs(x - 29) // 2, 'W')
    rnd = rng(9)
    for _ in range(30):
        c.set(rnd.randrange(3, W - 3), rnd.randrange(3, 36), 'W')
    pics.append(framed(c))
    c = Canvas(W, H, 'M')                                              # the stars
    rnd = rng(11)
    for _ in range(40):
        c.set(rnd.randrange(W), rnd.randrange(H), rnd.choice(['W', 'X', 'V']))
    c.sphere(44, 22, 9, 9, ['v', 'p', 'P', 'V'], light=(0.55, 0.65))  # lit from the sun at the top left
    c.rect(34, 22, 54, 22, 'D')
    c.ellipse(16, 14, 3, 3, 'Y'); c.set(15, 13, 'O')
    c.rect(22, 24, 25, 30, 's')                                        # a rocket far off, climbing
    c.poly([(21.5, 24), (23.5, 20), (25.5, 24)], 'R')
    c.rect(21, 29, 21, 31, 'R'); c.rect(26, 29, 26, 31, 'R')
    c.set(23, 26, 'b'); c.set(24, 26, 'b')
    c.rect(23, 31, 24, 32, 'Y'); c.set(23, 33, 'A'); c.set(24, 34, 'A')
    pics.append(framed(c))
    for i, pic in enumerate(pics):
        sprite(f'intermission{i}', pic, about=f"Intermission picture {i}: " + (
            "dawn on the meadow.", "night in the village.", "an autumn dusk.", "a snowfall.", "the stars.")[i] +
            " Shown over the white of a won level before the next levels.")


# --- Titles, the loader and the endings ------------------------------------------------------------------------

SKY = ['k', 'M', 'N', 'L']  # night, top to horizon


def dithered_gradient(c, x0, y0, x1, y1, ramp, edge=1.0):
    """Fills a rectangle with `ramp` from top to bottom. Each step is mixed into the next by an ordered dither over
    the last `edge` of its band (1: all of it; less leaves solid bands with dithered seams)."""
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    bands = len(ramp)
    for y in range(y0, y1 + 1):
        t = (y - y0 + 0.5) / (y1 - y0 + 1) * bands
        i = min(bands - 1, int(t))
        frac = t - i
        mix = max(0.0, (frac - (1 - edge)) / edge) if edge > 0 else 0
        for x in range(x0, x1 + 1):
            step = i + 1 if i + 1 < bands and mix > (bayer[y % 4][x % 4] + 0.5) / 16.0 else i
            c.set(x, y, ramp[step])


def starfield(c, count, seed, cols=('W', 'X', 'H'), top=0, bottom=None, twinkles=0, clear=None):
    """Scattered stars and a few twinkles; `clear` (cx, cy, rx, ry) keeps an ellipse free of them for text."""
    rnd = rng(seed)
    bottom = c.h - 1 if bottom is None else bottom

    def free(x, y):
        return clear is None or ((x - clear[0]) / clear[2]) ** 2 + ((y - clear[1]) / clear[3]) ** 2 > 1
    for _ in range(count):
        x, y = rnd.randrange(c.w), rnd.randrange(top, bottom + 1)
        if free(x, y):
            c.set(x, y, rnd.choice(cols))
    for _ in range(twinkles):
        x, y = rnd.randrange(4, c.w - 4), rnd.randrange(top + 2, bottom - 1)
        if free(x, y):
            sparkle(c, x, y, 1)


def night_cottage(c, x, base, w=9, lit=True):
    """A village house against the night: dark walls, a red roof catching the last light, a lit window."""
    c.rect(x, base - 6, x + w - 1, base, 'e')
    c.rect(x, base - 6, x + w - 1, base - 6, 'm')
    c.poly([(x - 1, base - 6), (x + w / 2, base - 11), (x + w + 0.5, base - 6)], 'Q')
    c.line(x, base - 7, x + w // 2, base - 11, 'q')
    c.rect(x + 1, base - 3, x + 2, base, 'n')
    c.rect(x + w - 4, base - 5, x + w - 3, base - 4, 'Y' if lit else 'd')
    if lit:
        c.set(x + w - 4, base - 5, 'O')


def make_titles():
    # The splash's backdrop: a night sky at the art's own size (14 x 7 units, wide enough for 21:9) over a plain fill
    # of its top colour, with the stars and the village skyline over it.
    sky = Canvas(280, 140)
    dithered_gradient(sky, 0, 0, 279, 139, SKY, edge=0.45)
    sprite('splash_sky', sky, about="""The level title's night sky, from black at the top to the blue over the horizon,
        14 x 7 units; the stars and the skyline are drawn over it.""")
    stars = Canvas(280, 140)
    starfield(stars, 170, 21, top=0, bottom=110, twinkles=10, clear=(140, 72, 95, 38))
    sprite('splash_stars', stars, about="The stars over the level title, 14 x 7 units: wide enough for 21:9.")
    W, H = 280, 40
    sk = Canvas(W, H)
    far = [22 + int(5 * math.sin(x / 23.0 + 1.3) + 3 * math.sin(x / 9.0)) for x in range(W)]
    near = [30 + int(4 * math.sin(x / 31.0 + 4) + 2 * math.sin(x / 7.0 + 2)) for x in range(W)]
    for x in range(W):
        sk.rect(x, far[x], x, H - 1, 'n')
    for x in range(W):
        sk.rect(x, near[x], x, H - 1, 'J')
        sk.set(x, near[x], 'j')
    for x in (34, 58, 196, 232):
        night_cottage(sk, x, near[x + 4] + 1, 9, True)
    for x in (90, 168):
        night_cottage(sk, x, far[x + 4] + 1, 7, x == 168)
    # A tower on the hill in the middle, its spark alight: the game's one emblem.
    tx = 140
    ty = near[tx] + 1
    sk.rect(tx - 2, ty - 12, tx + 2, ty, 'l')
    sk.rect(tx - 1, ty - 12, tx - 1, ty, 'r')
    sk.rect(tx - 4, ty - 2, tx + 4, ty, 'm')
    sk.rect(tx - 3, ty - 14, tx + 3, ty - 13, 'r')
    sk.ellipse(tx + 0.5, ty - 17, 3, 3, 'Y')
    sk.ellipse(tx + 0.5, ty - 17, 1.5, 1.5, 'O')
    sparkle(sk, tx, ty - 17, 2)
    for x in range(W):
        if (x * 7) % 23 == 0:
            sk.set(x, near[x] - 1, 'G')          # grass tufts catching the starlight
    sprite('splash_skyline', sk, pivot=(0.5, 0), about="""The skyline under the level title: dark hills, the village with
        its lit windows and a tower with its spark on the hill in the middle; the pivot is its foot.""")

    # The loader's bar.
    for name, fill, about in (('loader_track', None, "The title's load bar: its empty track, 3 x 0.25 units."),
                              ('loader_fill', 'y', "The title's load bar: its amber fill, drawn from the left.")):
        c = Canvas(60, 5)
        if fill:
            c.rect(1, 1, 58, 3, 'y')
            c.rect(1, 1, 58, 1, 'Y')
            c.rect(1, 3, 58, 3, 'o')
        else:
            c.rect(0, 0, 59, 4, 'k')
            c.rect(1, 1, 58, 3, 'd')
            c.rect(1, 3, 58, 3, 'e')
        sprite(name, c, about=about)

    # The ending of the last level: deep space fading in, and the figure that grows out of it.
    sp = Canvas(140, 80)
    dithered_gradient(sp, 0, 0, 139, 79, ['k', 'M', 'M', 'k'], edge=0.5)
    neb = rng(41)
    for _ in range(14):
        cx, cy = neb.randrange(10, 130), neb.randrange(8, 72)
        sp.ellipse(cx, cy, neb.randrange(6, 16), neb.randrange(3, 8), None,
                   lambda nx, ny, d: ('N' if d < 0.35 else ('v' if (int(nx * 9) + int(ny * 7)) % 3 else None)))
    starfield(sp, 120, 43, cols=('W', 'X', 'V', 'H'), twinkles=6)
    sprite('space_overlay', sp, ppu=10, about="""Deep space over the last level's board as its ending plays: 14 x 8 units
        at 10 pixels a unit, faded in over a minute.""")
    frames = []
    for f in range(4):
        c = Canvas(24, 24)
        glow = [0, 1, 2, 1][f]
        c.ellipse(12, 12, 11 + glow * 0.4, 11 + glow * 0.4, 'D')
        c.ellipse(12, 12, 10, 10, 'v')
        c.ellipse(12, 12, 9, 9, None, lambda nx, ny, d: 'p' if d > 0.55 else None)
        # The figure, curled up: head, a closed eye, an arm round its knees.
        body = Canvas(24, 24)
        body.ellipse(14, 10, 4.2, 4.2, 'S')
        body.ellipse(14.5, 9.5, 3.4, 3.4, 's')
        body.rect(14, 10, 16, 10, 't')
        body.ellipse(10.5, 14.5, 4.5, 3.5, 'S')
        body.ellipse(10.5, 14, 3.6, 2.6, 's')
        body.rect(8, 13, 13, 13, 'S')
        body.outline('t')
        c.paste(body, 0, 0)
        for (x, y) in ((5, 6), (18, 18), (19, 5))[: 1 + f % 3]:
            sparkle(c, x, y, 1)
        c.set(7, 6, 'V'); c.set(17, 19, 'V')
        frames.append(c)
    sprite('spaceBaby', frames, pivot=(0.625, 0.5625), about="""The figure of the ending: a child of light curled up in a
        violet bubble, breathing (frames 0-3); it grows to fill the sky. The pivot is its closed eye, which the growing
        figure keeps in the middle of the view.""")

    # The fake ending: a star shining over the night, then a painted level whose tower carries the game on.
    frames = []
    for f in range(6):
        c = Canvas(40, 40)
        spin = f * math.pi / 12
        r = 9 + [0, 1, 2, 3, 2, 1][f]
        for k in range(8):
            ang = spin + k * math.pi / 4
            ln = (r + 8) if k % 2 == 0 else (r + 3)
            c.line(20, 20, 20 + math.cos(ang) * ln, 20 + math.sin(ang) * ln, 'i' if k % 2 else 'Y')
        c.ellipse(20, 20, r * 0.75, r * 0.75, 'I')
        c.ellipse(20, 20, 6, 6, 'y')
        c.ellipse(20, 20, 4.5, 4.5, 'Y')
        c.ellipse(19, 19, 2.5, 2.5, 'O')
        c.set(18, 18, 'W')
        frames.append(c)
    sprite('fakeend_star', frames, about="""The star of the fake ending: its rays turn and its glow breathes (frames 0-5).""")
    PW, PH = 132, 100
    pl = Canvas(PW, PH)
    pl.rect(0, 0, PW - 1, PH - 1, 'u')
    pl.frame(0, 0, PW - 1, PH - 1, 'k')
    pl.frame(2, 2, PW - 3, PH - 3, 'a')
    pl.frame(3, 3, PW - 4, PH - 4, 'Y')
    pl.rect(5, 5, PW - 6, PH - 6, 's')
    IW, IH = PW - 12, PH - 12
    inner = Canvas(IW, IH, 'C')
    inner.rect(0, 0, IW - 1, 9, 'B')
    for x in range(IW):                                  # broad strokes where the blue meets the pale sky
        if (x * 5) % 7 < 3:
            inner.set(x, 10, 'B')
    inner.ellipse(96, 14, 6, 6, 'Y'); inner.ellipse(96, 14, 3.5, 3.5, 'O')
    for x in range(IW):
        top = 30 + int(3 * math.sin(x / 11.0) + 2 * math.sin(x / 5.0 + 1))
        inner.rect(x, top, x, IH - 1, 'G')
        inner.set(x, top, 'K')
    # The board as a painter would: soft tiles with brushed edges, energy pools and houses waiting for power.
    for gy in range(3):
        for gx in range(5):
            x0, y0 = 8 + gx * 21, 38 + gy * 16
            inner.rect(x0, y0, x0 + 18, y0 + 13, 'S' if (gx + gy) % 2 else '4')
            inner.rect(x0, y0 + 13, x0 + 18, y0 + 13, 'T')
            inner.rect(x0, y0, x0 + 18, y0, 's')
    for (gx, gy) in ((0, 2), (1, 1), (3, 2), (4, 0)):
        x0, y0 = 8 + gx * 21, 38 + gy * 16
        inner.ellipse(x0 + 9.5, y0 + 7, 6.5, 4.5, 'y'); inner.ellipse(x0 + 8.5, y0 + 6, 4, 2.5, 'Y')
    for (gx, gy) in ((1, 0), (3, 0)):
        x0, y0 = 8 + gx * 21, 38 + gy * 16
        inner.rect(x0 + 5, y0 + 3, x0 + 13, y0 + 11, 's')
        inner.poly([(x0 + 3, y0 + 4), (x0 + 9.5, y0 - 3), (x0 + 16, y0 + 4)], 'R')
        inner.rect(x0 + 10, y0 + 6, x0 + 11, y0 + 7, 'c')
    brush = rng(51)
    for _ in range(220):
        x, y = brush.randrange(IW), brush.randrange(IH)
        if inner.get(x, y) in ('G', 'K'):
            inner.set(x, y, brush.choice(['K', 'j']))
    pl.paste(inner, 6, 6)
    sprite('painted_level', pl, about="""The fake ending's painted level: a board painted in a gilded frame, 6.6 x 5
        units; a real tower stands on its middle tile (0.45 below the picture's centre) to be tapped.""")
    c = Canvas(22, 22)
    c.ellipse(11, 11.5, 10.5, 10.5, 'k')
    c.sphere(11, 11, 9.5, 9.5, ['o', 'y', 'Y', 'O'])
    c.art(7, 6, ["..W.....", "..WW....", "..WWW...", "..WWWW..", "..WWWWW.", "..WWWW..", "..WWW...",
                 "..WW....", "..W....."], {'W': 'k'})
    sprite('continue_button', c, about="The review scene's continue control: an amber button with a play arrow.")


def energy_pad(w, h, cx, cy, rx, ry, crystals=True, rune=True):
    """A flat pool of liquid light a tower can stand in: amber, with a bolt rune and a few small crystals."""
    c = Canvas(w, h)
    c.ellipse(cx, cy, rx + 1.4, ry + 1.2, 'I')
    p = Canvas(w, h)
    p.ellipse(cx, cy, rx, ry, 'o')
    p.ellipse(cx, cy - 0.6, rx - 1, ry - 1.1, 'y')
    p.ellipse(cx - 1, cy - 1.2, rx - 3.5, ry - 2.6, 'Y')
    for dx in range(-2, 2):
        p.set(cx - 2 + dx, cy - ry + 2, 'O')
    p.set(cx + rx - 3, cy + 1, 'O')
    if rune:
        p.art(int(cx) - 2, int(cy) - 2, ["..WW", ".WW.", "WWWW", ".WW.", "WW.."])
    if crystals:
        cl = Canvas(w, h)
        crystal_shard(cl, cx + rx - 3, cy - 1, 4, 2.6, ENERGY, lean=1)
        crystal_shard(cl, cx + rx - 1, cy, 3, 2.2, ENERGY, lean=1)
        crystal_shard(cl, cx - rx + 2, cy - 1, 3, 2.2, ENERGY, lean=-1)
        p.paste(cl, 0, 0)
    p.outline('k')
    c.paste(p, 0, 0)
    return c


def pond(w, h, cx, cy, rx, ry, lily=True):
    c = Canvas(w, h)
    c.ellipse(cx, cy, rx + 1.4, ry + 1.2, 'F')
    p = Canvas(w, h)
    p.ellipse(cx, cy, rx, ry, 'c')
    p.ellipse(cx, cy - 0.6, rx - 1, ry - 1.1, 'b')
    p.ellipse(cx - 1, cy - 1.2, rx - 3.5, ry - 2.6, 'B')
    for dx in range(-2, 2):
        p.set(cx - 2 + dx, cy - ry + 2, 'C')
    p.set(cx + rx - 3, cy + 1, 'C'); p.set(cx + rx - 4, cy + 1, 'C')
    if lily:
        p.ellipse(cx + rx - 3, cy - 1.5, 2, 1.3, 'G')
        p.set(cx + rx - 3, cy - 2, 'K'); p.set(cx + rx - 2, cy - 1, 'j')
    p.outline('k')
    c.paste(p, 0, 0)
    return c


HOUSES = {
    # size: (canvas w, h, wall x0, x1, wall height, roof height, floors, windows per floor, chimney x)
    -1: (16, 16, 3, 12, 6, 7, 1, [4], 10),
    0: (24, 18, 1, 22, 9, 5, 1, [3, 16], 19),
    1: (20, 18, 2, 17, 7, 8, 1, [4, 13], 13),
    2: (22, 20, 2, 19, 11, 8, 2, [4, 15], 5),
    3: (24, 22, 1, 22, 13, 8, 2, [3, 8, 15, 19], 18),
}


BOX_GLYPHS = {
    # 8 x 8 labels: what the tower does, in the crate's ink. A: bright, B: dark, k: outline.
    'arc': ["...AA...",
            ".A.AA.A.",
            ".A....A.",
            "........",
            "...BB...",
            "..BBBB..",
            "..BBBB..",
            ".BBBBBB."],
    'up': ["...AA...",
           "..AAAA..",
           ".AAAAAA.",
           "...AA...",
           "...AA...",
           "...AA...",
           "...AA...",
           "..BBBB.."],
    'side': ["........",
             "..B..B..",
             ".AB..BA.",
             "AAB..BAA",
             "AAB..BAA",
             ".AB..BA.",
             "..B..B..",
             "........"],
    'horizontal': ["........",
                   "..A..A..",
                   ".AA..AA.",
                   "AAAAAAAA",
                   "AAAAAAAA",
                   ".AA..AA.",
                   "..A..A..",
                   "........"],
    'vertical': ["...AA...",
                 "..AAAA..",
                 ".AAAAAA.",
                 "...AA...",
                 "...AA...",
                 ".AAAAAA.",
                 "..AAAA..",
                 "...AA..."],
    'bomb': ["......A.",
             ".....B..",
             "..BBBB..",
             ".BBBBBB.",
             ".BWBBBB.",
             ".BBBBBB.",
             ".BBBBBB.",
             "..BBBB.."],
}


def worm_piece(head, phase, attack=0):
    c = Canvas(22, 20)
    # A sand mound round the piece's hole.
    c.ellipse(11, 16, 10, 3.4, '6')
    c.ellipse(11, 15.6, 8.5, 2.4, '5')
    c.ellipse(11, 16, 6, 1.6, '7')
    body = Canvas(22, 20)
    bob = [0, 1, 0, -1][phase % 4] if not attack else -attack
    cy = (9 if head else 11) + bob * 0.5
    r = 7 if head else 6
    body.sphere(11, cy, r, r * 0.9, ['v', 'p', 'P', 'V'])
    if not head:
        for k in (-1, 1):
            y = int(cy + k * 2.5)
            for x in range(22):
                if body.get(x, y) != '.':
                    body.set(x, y, 'v')
    else:
        ey = int(cy - 2)
        for ex in (7, 14):
            body.rect(ex, ey, ex + 1, ey + 1, 'W')
            body.set(ex + 1, ey + 1, 'k')
        if attack:
            # The mouth opens wide to bite the field away.
            mw = 1 + attack
            body.ellipse(11, cy + 2.5, mw + 0.5, mw * 0.7 + 0.4, 'k')
            for tx in range(int(11 - mw), int(11 + mw) + 1, 2):
                body.set(tx, int(cy + 2.5 - mw * 0.7), 'W')
        else:
            body.rect(9, int(cy + 2), 12, int(cy + 2), 'v')
    body.outline('k')
    c.paste(body, 0, 0)
    # Sand in front of the piece: it comes up out of the ground.
    c.ellipse(11, 17.4, 7, 1.4, '6')
    return c


def make_ending_close_up():
    # The ending's last moment: the figure's face so near that it fills the sky, drawn for that size (the figure
    # itself, grown 24 times, would show a few flat blocks). 15 x 6 units at 20 pixels a unit: the whole view from
    # 4:3 to 2.5:1 at the art's own size. The middle of the picture is the closed eye, where the growing figure keeps
    # its own, so the one gives way to the other in place.
    W, H = 300, 120
    cx, cy = 150, 60
    c = Canvas(W, H)
    # The inside of the bubble round the head: violet, a sheen sweeping through it, specks of light.
    dithered_gradient(c, 0, 0, W - 1, H - 1, ['v', 'p', 'v'], edge=0.6)
    c.ellipse(40, 10, 70, 26, None, lambda nx, ny, d: 'P' if d > 0.82 and ny > 0 else None)
    c.ellipse(262, 112, 60, 30, None, lambda nx, ny, d: 'P' if d > 0.85 and ny < 0 else None)
    for (x, y, k) in ((14, 22, 2), (38, 96, 1), (268, 14, 2), (286, 70, 1), (24, 60, 1), (250, 40, 1)):
        sparkle(c, x, y, k, 'V')
    # The head, lit from the top left, with its dark rim.
    c.ellipse(cx, cy + 10, 138, 84, 't')
    c.sphere(cx, cy + 10, 135, 81, ['T', 'S', 'S', 's', 's', 's', 's', 'O'], light=(0.55, 0.65))
    # The brow, a soft crease above the eye.
    for x in range(cx - 30, cx + 31):
        u = (x - cx) / 30
        y = cy - 22 - 5 * (1 - u * u)
        c.set(x, y, 'S')
        if abs(u) < 0.8:
            c.set(x, y + 1, 'S')
    # The closed eye: a lid line bowed down, thick in the middle, and its lashes.
    for x in range(cx - 34, cx + 35):
        u = (x - cx) / 34
        y = cy + 8 * (1 - u * u)
        thick = 3 if abs(u) < 0.6 else 2
        for k in range(thick):
            c.set(x, round(y) - 1 + k, 't')
    for u in (-0.75, -0.4, 0, 0.4, 0.75):
        x = cx + 34 * u
        y = cy + 8 * (1 - u * u) + 2
        c.line(x, y, x + 4 * u, y + 5, 't')
    # The light on the lid.
    c.ellipse(cx - 8, cy - 6, 18, 4, None, lambda nx, ny, d: 'O' if (int(nx * 18) + int(ny * 4)) % 2 == 0 else None)
    for (x, y, k) in ((cx - 70, cy - 40, 2), (cx + 80, cy - 30, 1)):
        sparkle(c, x, y, k, 'W')
    sprite('endingCloseUp', c, about="""The ending's last moment: the figure's sleeping face filling the view, drawn for
        that size, its closed eye in the middle; 15 x 6 units, the whole view from 4:3 to 2.5:1.""")


def make_worms():
    frames = [worm_piece(True, p) for p in range(4)] + [worm_piece(True, 0, a) for a in (1, 3, 4, 2)]
    sprite('wormHead', frames, pivot=(0.5, 0.35), about="""A worm's head coming up out of the sand. Frames: 0-3 at rest,
        breathing; 4-7 biting (the mouth opens and closes).""")
    frames = [worm_piece(False, p) for p in (0, 2)] + [worm_piece(False, p) for p in (1, 3, 1, 0)]
    sprite('wormBody', frames, pivot=(0.5, 0.35), about="""A worm's body segment in its sand hole. Frames: 0-1 at rest;
        2-5 catching up with the piece ahead.""")
    frames = []
    for phase in range(2):
        c = Canvas(24, 24)
        # Two chevrons pointing up, the leading one brighter in turn: the tile the head crawls onto next turn.
        for k, top in enumerate((6, 12)):
            col = 'W' if k == phase else '9'
            for d in range(5):
                for w in range(3):
                    c.set(12 - d - w, top + d, col)
                    c.set(11 + d + w, top + d, col)
        c.outline('x')
        frames.append(c)
    sprite('wormNext', frames, about="""Where a worm's head crawls next turn: two faint chevrons pointing up,
        turned to the way the head goes and laid on that tile. Frames: 0-1 the chevrons pulsing in turn.""")


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith('.txt'):
            os.remove(os.path.join(OUT, f))
    write_palette()
    make_tile()
    make_energy()
    make_water()
    make_spreads()
    make_flashes()
    make_houses()
    make_markers()
    make_bubbles()
    make_rocket()
    make_towers()
    make_boxes()
    make_mine_labels()
    make_belt()
    make_gate()
    make_restart()
    make_hint()
    make_explosions()
    make_build_markers()
    make_board_cursor()
    make_rocks()
    make_strawberry_warp_stone()
    make_worms()
    make_grounds()
    make_blooms()
    make_vignettes()
    make_misc()
    make_intermissions()
    make_icons()
    make_titles()
    make_ending_close_up()
    make_menus(sprite, berry)
    make_ambient(sprite)
    print(f'{len(WRITTEN)} sprites written to {OUT}')


if __name__ == '__main__':
    main()
