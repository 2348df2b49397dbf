"""The ambience's pictures: the ground's motes, the drifting cloud shadows and the small crystals of the clusters laid
round the board.

They are small and quiet, so they never compete with the pieces in play: the motes are a few pixels of
light, the cloud shadows the palette's faintest see-through black, the crystals pale quartz. Called by
make_art.py, which owns the palette and writes the files.
"""

import math

from pixel import Canvas, rng


def make_ground_motes(sprite):
    # Two ways a speck of the ground comes alive ("idleid"): 0 a mote of pollen lifting off and fading, 1 a glint
    # that flashes where it lies. The pivot is at the foot, on the particle's ground point.
    W, H = 7, 12
    frames = []
    rise = [(3, 11, '0'), (3, 10, '9'), (4, 8, '9'), (3, 6, 'O'), (4, 4, '9'), (3, 2, '0'), (4, 1, '0')]
    for (x, y, col) in rise:
        c = Canvas(W, H)
        c.set(x, y, col)
        if col == 'O':
            c.set(x, y + 1, '0')
        frames.append(c)
    glint = [['0'], ['9', '0'], ['O', '9'], ['9', '0'], ['0']]
    for arms in glint:
        c = Canvas(W, H)
        c.set(3, 10, arms[0])
        if len(arms) > 1:
            for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.set(3 + dx, 10 + dy, arms[1])
        frames.append(c)
    sprite('groundMote', frames, pivot=(0.5, 1 / H), about="""A speck of the ground coming alive (GroundSpawner's particle):
        frames 0-6 a mote of pollen lifting off and fading ("idleid" 0), 7-11 a glint flashing where it lies
        ("idleid" 1). The pivot is the foot: the particle's point on the ground.""")


def make_cloud_shadows(sprite):
    # Soft shadows of clouds passing over the ground, in the palette's see-through blacks.
    for i, (w, h, seed) in enumerate([(54, 24, 11), (70, 30, 12), (44, 20, 13)]):
        c = Canvas(w, h)
        rnd = rng(700 + seed)
        blobs = [(w * 0.5, h * 0.55, w * 0.42, h * 0.38)]
        for _ in range(5):
            blobs.append((rnd.uniform(w * 0.2, w * 0.8), rnd.uniform(h * 0.35, h * 0.65), rnd.uniform(w * 0.12, w * 0.22),
                          rnd.uniform(h * 0.22, h * 0.36)))
        # A faint fringe round a deeper core, as a cloud's shadow softens at its edge.
        for (x, y, rx, ry) in blobs:
            c.ellipse(x, y, rx, ry, 'z')
        for (x, y, rx, ry) in blobs:
            c.ellipse(x, y, rx - 3, ry - 2.5, 'x')
        sprite(f'cloudShadow{i}', c, about="""The shadow of a cloud drifting over the ground (CloudMove), under the
            board's tiles.""")


def make_crystal_bits(sprite):
    # One small quartz crystal of a cluster, pale so it reads as the ground's own and never as energy (amber), water
    # (blue) or creep (violet): a pointed prism lit from the left, a dark rim against the grass, its shadow at the
    # foot. Frames: 0 still, 1-3 a glint running up its edge and off the tip.
    rows = ['...l...',
            '..lWl..',
            '.lHWwl.',
            '.lHWwl.',
            '.lHHwl.',
            '.lHhwl.',
            '.lhhrl.',
            '..xxx..']
    base = Canvas(7, 8)
    base.art(0, 0, rows)
    frames = [base]
    for y in (5, 3, 1):
        c = base.copy()
        c.set(2, y, 'W')
        if y == 1:
            c.set(3, 0, 'O')
        frames.append(c)
    sprite('crystalBit', frames, pivot=(0.5, 1 / 8), about="""One small quartz crystal of the clusters laid round the board
        (RandomCrystalCluster): 0 still, 1-3 a glint running up its edge and off the tip. The pivot is its foot.""")


def make_ambient(sprite):
    make_ground_motes(sprite)
    make_cloud_shadows(sprite)
    make_crystal_bits(sprite)
